/*
 * Builds the Settings dialog's layout once, as a static template. It holds a password group, an
 * activation group, the miscellaneous and hotkey groups, Apply and Close, and the hidden program
 * guard controls. Template() builds it on the first call and returns the same object on every
 * later call. Text that the program fills is held in read-only edits, while fixed text is static
 * labels that share IDC_STATIC.
 */
#include "halvgate/settings/settings_dlg.h"
#include "halvgate/settings/settings_dlg_ids.h"

namespace halvgate {
namespace {

using namespace settings_dlg;
using ui::ControlKind;
namespace S = ui::Style;

// Password edits mask their text, scroll sideways so that text longer than the box can still be
// typed, and take tab focus.
constexpr std::uint32_t kPassword = S::Password | S::AutoHScroll | S::Border | S::TabStop;
constexpr std::uint32_t kButton = S::TabStop;
// A read-only edit without a border reads as a label; the program fills it.
constexpr std::uint32_t kLabelEdit = S::ReadOnly;

// Fixed labels are 8 units tall and all share IDC_STATIC, so the code never addresses one of them.
ui::ControlTemplate Label(const char* text, int x, int y, int cx, std::uint32_t style = 0) {
    return {ui::IDC_STATIC, ControlKind::Static, text, x, y, cx, 8, style};
}

// Config Location sits at (15, 213), on top of Uninstall, and the guard buttons sit at y 241
// beside Apply; since all of them are hidden, the overlaps are never seen.
ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    t.id = IDD;
    t.caption = "Halvern 2001 Special Edition Settings";
    t.cx = 300;
    // The size holds every control: the groups reach x 293 of 300, Apply and Close end at y 255,
    // and the hidden guard radios end at y 261 of 262.
    t.cy = 262;
    // The dialog has no OK or Cancel button: Enter and Escape end it at once.
    t.controls = {
        {ui::IDC_STATIC, ControlKind::GroupBox, "Password Setting", 7, 4, 286, 94},
        Label("Logon Password to HV", 15, 19, 100),
        {IDC_LOGON_PASSWORD, ControlKind::Edit, "", 120, 17, 100, 13, kPassword},
        Label("Please retype", 15, 34, 100),
        {IDC_LOGON_RETYPE, ControlKind::Edit, "", 120, 32, 100, 13, kPassword},
        {IDC_FLY_PASSWORD_LABEL, ControlKind::Edit, "", 15, 49, 100, 10, kLabelEdit},
        {IDC_FLY_PASSWORD, ControlKind::Edit, "", 120, 47, 100, 13, kPassword},
        {IDC_FLY_RETYPE_LABEL, ControlKind::Edit, "", 15, 64, 100, 10, kLabelEdit},
        {IDC_FLY_RETYPE, ControlKind::Edit, "", 120, 62, 100, 13, kPassword},
        {IDC_SAME_PASSWORD, ControlKind::CheckBox,
         "Use the same password  ( logon password = on the fly password )", 15, 81, 270, 10,
         S::Auto | S::TabStop},

        {ui::IDC_STATIC, ControlKind::GroupBox, "Activation Status", 7, 102, 286, 94},
        Label("Current Status", 15, 117, 60),
        {IDC_STATUS, ControlKind::Edit, "", 80, 115, 60, 13, S::ReadOnly | S::Border},
        {IDC_ACTIVATE, ControlKind::PushButton, "Activate", 150, 114, 55, 14, kButton},
        {IDC_STOP, ControlKind::PushButton, "Stop", 210, 114, 55, 14, kButton},
        {IDC_STARTUP_ACTIVATION, ControlKind::CheckBox, "Activate Protection at Start-up", 15, 134,
         200, 10, S::Auto | S::TabStop},
        {IDC_IDLE_ACTIVATION, ControlKind::CheckBox, "Activate Protection when Idle Time >=", 15,
         150, 160, 10, S::Auto | S::TabStop},
        {IDC_IDLE_MINUTES, ControlKind::Edit, "", 178, 148, 30, 13,
         S::AutoHScroll | S::Border | S::TabStop},
        Label("minutes (1-60)", 212, 150, 70),
        {IDC_ACTION_SETTINGS, ControlKind::PushButton, "Action Settings...", 15, 172, 75, 14,
         kButton},
        {IDC_ACTION_SETTINGS_LABEL, ControlKind::Edit, "", 96, 175, 190, 10, kLabelEdit},

        {ui::IDC_STATIC, ControlKind::GroupBox, "Miscellaneous", 7, 200, 190, 34},
        {IDC_UNINSTALL, ControlKind::PushButton, "Uninstall...", 15, 213, 60, 14, kButton},
        {IDC_CREATE_RESCUE_DISK, ControlKind::PushButton, "Create Rescue Disk...", 82, 213, 90, 14,
         kButton},
        {IDC_CONFIG_LOCATION, ControlKind::PushButton, "Config Location...", 15, 213, 75, 14,
         kButton | S::Hidden},
        {ui::IDC_STATIC, ControlKind::GroupBox, "Hotkey", 203, 200, 90, 34},
        {IDC_HOTKEY_DEFINE, ControlKind::PushButton, "Define...", 218, 213, 60, 14, kButton},

        {IDC_APPLY, ControlKind::PushButton, "Apply", 178, 241, 55, 14, kButton},
        {IDC_CLOSE, ControlKind::PushButton, "Close", 238, 241, 55, 14, kButton},

        // The program guard: kept in the template, never shown.
        Label("Status", 7, 243, 30, S::Hidden),
        {IDC_GUARD_STATUS, ControlKind::CheckBox, "Inactive", 40, 242, 50, 10,
         S::Auto | S::Hidden | S::TabStop},
        Label("Protection level", 7, 252, 64, S::Hidden),
        {IDC_GUARD_LEVEL_HIGH, ControlKind::RadioButton, "High / Standard", 72, 251, 75, 10,
         S::Auto | S::Group | S::Hidden | S::TabStop},
        {IDC_GUARD_LEVEL_LOWER, ControlKind::RadioButton, "Lower", 150, 251, 40, 10,
         S::Auto | S::Hidden},
        {IDC_GUARD_CONFIGURE, ControlKind::PushButton, "Configure...", 60, 241, 54, 14,
         kButton | S::Group | S::Hidden},
        {IDC_GUARD_INITIALIZE, ControlKind::PushButton, "Initialize...", 118, 241, 54, 14,
         kButton | S::Hidden},
    };
    // Returned by value, straight into the static in Template().
    return t;
}

}  // namespace

const ui::DialogTemplate& CSettingsDlg::Template() {
    // A function-local static is built on the first call only, and C++ makes that first build
    // happen once even across threads.
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
