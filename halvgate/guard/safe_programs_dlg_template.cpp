/*
 * Builds, once, the layout of Define Safe Programs: a group to enter a module name, with a browse
 * button, a checkbox choosing the authorized list and an Add button, then the two lists side by
 * side with arrow buttons between them, Delete and All under each list, and Reload, Apply and
 * Close along the bottom.
 */
#include "halvgate/guard/safe_programs_dlg.h"
#include "halvgate/guard/safe_programs_dlg_ids.h"

namespace halvgate {
namespace {

using namespace safe_programs_dlg;
using ui::ControlKind;
namespace S = ui::Style;

// Both list views share these styles, so the two lists sort and show their selection alike.
constexpr auto kList = S::SortAscending | S::ShowSelAlways | S::Border | S::TabStop;

ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    t.id = IDD;
    t.caption = "Define Safe Programs";
    t.cx = 376;
    t.cy = 262;
    // Each entry gives id, kind, text, position and size in dialog units, then styles. The left
    // list spans x 7 to 169 and the right list starts at 207, so the 26-wide arrow buttons at 175
    // leave 6 units on each side. Add carries Default, so it is the button Enter presses.
    t.controls = {
        {ui::IDC_STATIC, ControlKind::GroupBox, "Module / Program", 7, 5, 362, 48},
        {ui::IDC_STATIC, ControlKind::Static, "Module / file name", 14, 18, 70, 8},
        {IDC_MODULE_NAME, ControlKind::Edit, "", 86, 16, 170, 13,
         S::AutoHScroll | S::Border | S::TabStop | S::Group},
        {IDC_BROWSE, ControlKind::PushButton, "...", 260, 16, 18, 13, S::TabStop},
        {IDC_AUTHORIZED, ControlKind::CheckBox, "Authorized / safe module", 86, 35, 120, 10,
         S::Auto | S::TabStop},
        {IDC_ADD, ControlKind::PushButton, "Add Item to List", 284, 15, 78, 14,
         S::Default | S::TabStop},
        {ui::IDC_STATIC, ControlKind::Static, "Authorized / safe programs", 7, 60, 150, 8},
        {IDC_AUTHORIZED_LIST, ControlKind::ListView, "", 7, 70, 162, 150, kList},
        {IDC_TO_UNAUTHORIZED, ControlKind::PushButton, "-->", 175, 110, 26, 14, S::TabStop},
        {IDC_TO_AUTHORIZED, ControlKind::PushButton, "<--", 175, 134, 26, 14, S::TabStop},
        {ui::IDC_STATIC, ControlKind::Static, "Unauthorized / unsafe programs", 207, 60, 150, 8},
        {IDC_UNAUTHORIZED_LIST, ControlKind::ListView, "", 207, 70, 162, 150, kList},
        {IDC_DELETE_AUTHORIZED, ControlKind::PushButton, "Delete", 7, 224, 50, 14, S::TabStop},
        {IDC_DELETE_ALL_AUTHORIZED, ControlKind::PushButton, "All", 61, 224, 30, 14, S::TabStop},
        {IDC_DELETE_UNAUTHORIZED, ControlKind::PushButton, "Delete", 207, 224, 50, 14, S::TabStop},
        {IDC_DELETE_ALL_UNAUTHORIZED, ControlKind::PushButton, "All", 261, 224, 30, 14, S::TabStop},
        {IDC_RELOAD, ControlKind::PushButton, "Reload", 209, 243, 50, 14, S::TabStop},
        {IDC_APPLY, ControlKind::PushButton, "Apply", 264, 243, 50, 14, S::TabStop},
        {IDC_CLOSE, ControlKind::PushButton, "Close", 319, 243, 50, 14, S::TabStop},
    };
    return t;
}

}  // namespace

const ui::DialogTemplate& SafeProgramsDialog::Template() {
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
