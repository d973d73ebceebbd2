#include "halvgate/settings/hotkey_dlg.h"
#include "halvgate/settings/hotkey_dlg_ids.h"

namespace halvgate {
namespace {

using namespace hotkey_dlg;
using ui::ControlKind;
namespace S = ui::Style;

// A drop-down list's height holds its open list.
constexpr int kListHeight = 120;

ui::ControlTemplate Plus(int x, int y) {
    return {ui::IDC_STATIC, ControlKind::Static, "+", x, y, 8, 8, S::Center};
}

ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    t.id = IDD;
    t.caption = "Hotkey Settings";
    t.cx = 250;
    t.cy = 112;
    t.controls = {
        {IDC_LOGIN_ENABLE, ControlKind::CheckBox, "Enable Hotkey to launch Halvern 2001 program", 7,
         7, 236, 10, S::Auto | S::TabStop},
        {IDC_LOGIN_MODIFIER1, ControlKind::ComboBox, "", 17, 21, 62, kListHeight, S::TabStop},
        Plus(82, 23),
        {IDC_LOGIN_MODIFIER2, ControlKind::ComboBox, "", 93, 21, 62, kListHeight, S::TabStop},
        Plus(158, 23),
        {IDC_LOGIN_KEY, ControlKind::ComboBox, "", 169, 21, 62, kListHeight, S::TabStop},
        {IDC_ACTIVATE_ENABLE, ControlKind::CheckBox,
         "Enable HotKey to re-activate Halvern 2001 protection", 7, 44, 236, 10,
         S::Auto | S::TabStop},
        {IDC_ACTIVATE_MODIFIER1, ControlKind::ComboBox, "", 17, 58, 62, kListHeight, S::TabStop},
        Plus(82, 60),
        {IDC_ACTIVATE_MODIFIER2, ControlKind::ComboBox, "", 93, 58, 62, kListHeight, S::TabStop},
        Plus(158, 60),
        {IDC_ACTIVATE_KEY, ControlKind::ComboBox, "", 169, 58, 62, kListHeight, S::TabStop},
        {IDC_APPLY, ControlKind::PushButton, "Apply", 130, 91, 54, 14,
         S::Default | S::Group | S::TabStop},
        {ui::predefined::IDCANCEL, ControlKind::PushButton, "Close", 189, 91, 54, 14, S::TabStop},
    };
    return t;
}

}  // namespace

const ui::DialogTemplate& CHotkeyDlg::Template() {
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
