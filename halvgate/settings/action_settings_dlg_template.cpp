/*
 * Builds the Action Settings template once and shares it: two group boxes of radios, whose order
 * matches the values 1 to 4 and 1 to 3 that OnOK stores, with OK and Cancel below.
 */
#include "halvgate/settings/action_settings_dlg.h"
#include "halvgate/settings/action_settings_dlg_ids.h"

namespace halvgate {
namespace {

using namespace action_settings_dlg;
using ui::ControlKind;
namespace S = ui::Style;

// Auto lets the radios check themselves; Group and TabStop are added only on the first button of
// each group.
constexpr std::uint32_t kRadio = S::Auto;

// The button order inside each group must follow kPromptButtons and kPasswordButtons in
// action_settings_dlg.cpp.
ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    t.id = IDD;
    t.caption = "Action Settings";
    t.cx = 280;
    t.cy = 156;
    // The Group flag on the second group box and on Always ask for password keeps the arrow keys
    // within one field.
    t.controls = {
        {ui::IDC_STATIC, ControlKind::GroupBox, "Prompt Action", 7, 7, 266, 64},
        {IDC_PROMPT_ALWAYS, ControlKind::RadioButton, "Always prompt", 15, 20, 250, 10,
         kRadio | S::Group | S::TabStop},
        {IDC_PROMPT_ONCE_YES, ControlKind::RadioButton,
         "Prompt only once per protected file / folder for Yes", 15, 32, 250, 10, kRadio},
        {IDC_PROMPT_ONCE_NO, ControlKind::RadioButton,
         "Prompt only once per protected file / folder for No", 15, 44, 250, 10, kRadio},
        {IDC_PROMPT_ONCE_YES_OR_NO, ControlKind::RadioButton,
         "Prompt only once per protected file / folder for Yes or No", 15, 56, 250, 10, kRadio},
        {ui::IDC_STATIC, ControlKind::GroupBox, "Password Protected Action", 7, 77, 266, 52,
         S::Group},
        {IDC_PASSWORD_ALWAYS, ControlKind::RadioButton, "Always ask for password", 15, 90, 250, 10,
         kRadio | S::Group | S::TabStop},
        {IDC_PASSWORD_ONCE_PER_ITEM, ControlKind::RadioButton,
         "Ask for password only once per protected file / folder", 15, 102, 250, 10, kRadio},
        {IDC_PASSWORD_ONCE_FOR_ALL, ControlKind::RadioButton,
         "Ask for password only once for all items", 15, 114, 250, 10, kRadio},
        {ui::predefined::IDOK, ControlKind::PushButton, "OK", 160, 136, 54, 14,
         S::Default | S::Group | S::TabStop},
        {ui::predefined::IDCANCEL, ControlKind::PushButton, "Cancel", 219, 136, 54, 14, S::TabStop},
    };
    return t;
}

}  // namespace

// Returned by reference to one static, which the constructor hands to the base dialog.
const ui::DialogTemplate& CActionSettingsDlg::Template() {
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
