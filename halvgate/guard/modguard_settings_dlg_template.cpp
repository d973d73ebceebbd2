/*
 * Builds the layout of the program guard's settings dialog once and hands out that single copy.
 * Build fills a ui::DialogTemplate with the dialog id, caption, size and control list. Template
 * keeps the result in a function-local static, so every caller shares one object built on the
 * first call. The controls fall into groups: file and folder protection, Windows configuration
 * protection, what to do on a malicious access together with the log file row, the user response
 * options, and the Apply, Close and Default buttons.
 */
#include "halvgate/guard/modguard_settings_dlg.h"
#include "halvgate/guard/modguard_settings_dlg_ids.h"

namespace halvgate {
namespace {

using namespace modguard_settings_dlg;
using ui::ControlKind;
namespace S = ui::Style;

// Style shared by every check box and radio button; the first control of each group adds S::Group
// to it.
constexpr auto kCheck = S::Auto | S::TabStop;
constexpr auto kButton = S::TabStop;

ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    // The id under which the dialog is known, IDD from the ids header.
    t.id = IDD;
    t.caption = "Modguard Setting";
    t.cx = 330;
    t.cy = 296;
    // Each entry gives id, kind, text, x, y, width, height and, for most, a style; the group boxes
    // use ui::IDC_STATIC and no style. S::Group marks the first control of a group, so Fail it and
    // Prompt, the two keep modes and the two keep scopes each form a separate pair of radio
    // buttons.
    t.controls = {
        {ui::IDC_STATIC, ControlKind::GroupBox, "File / Folder Protection", 7, 5, 316, 58},
        {IDC_PROTECT_FILE_ACCESS, ControlKind::CheckBox,
         "Protect from malicious file / folder access ( overwrite, delete, rename )", 14, 17, 300,
         10, kCheck | S::Group},
        {IDC_PROTECT_FILE_CREATION, ControlKind::CheckBox,
         "Protect from malicious file creation ( such as executable files )", 14, 31, 250, 10,
         kCheck},
        {IDC_DEFINE_CREATION, ControlKind::PushButton, "Define...", 268, 29, 48, 13, kButton},
        {IDC_PROTECT_FILE_MODIFICATION, ControlKind::CheckBox,
         "Protect from malicious file modification ( such as executable files )", 14, 46, 250, 10,
         kCheck},
        {IDC_DEFINE_MODIFICATION, ControlKind::PushButton, "Define...", 268, 44, 48, 13, kButton},

        {ui::IDC_STATIC, ControlKind::GroupBox, "Windows Configuration Protection", 7, 67, 316, 52},
        {IDC_PROTECT_AUTORUN, ControlKind::CheckBox,
         "Protect list of \"Auto Run\" registry entries", 14, 79, 200, 10, kCheck | S::Group},
        {IDC_SAVE_ENTRIES, ControlKind::PushButton, "Save current entries...", 230, 77, 86, 13,
         kButton},
        {IDC_PROTECT_INI_FILES, ControlKind::CheckBox,
         "Protect Windows INI files from malicious changes", 14, 92, 250, 10, kCheck},
        {IDC_PROTECT_STARTUP_FILES, ControlKind::CheckBox,
         "Protect CONFIG.SYS and AUTOEXEC.BAT from malicious changes", 14, 105, 250, 10, kCheck},

        {ui::IDC_STATIC, ControlKind::GroupBox, "On Malicious Access", 7, 123, 316, 64},
        {IDC_LOG_TO_FILE, ControlKind::CheckBox, "Log it to a log file", 14, 135, 100, 10,
         kCheck | S::Group},
        {IDC_LOG_PATH, ControlKind::Edit, "", 14, 148, 200, 13,
         S::AutoHScroll | S::Border | S::TabStop},
        {IDC_BROWSE_LOG, ControlKind::PushButton, "...", 218, 148, 18, 13, kButton},
        {IDC_VIEW_LOG, ControlKind::PushButton, "View", 240, 148, 36, 13, kButton},
        {IDC_DELETE_LOG, ControlKind::PushButton, "Del", 280, 148, 36, 13, kButton},
        {IDC_FAIL_IT, ControlKind::RadioButton, "Fail it", 14, 169, 60, 10, kCheck | S::Group},
        {IDC_PROMPT, ControlKind::RadioButton, "Prompt", 80, 169, 60, 10, kCheck},

        {IDC_BRING_RESPONSE, ControlKind::CheckBox,
         "Bring user response to configuration file changes (keep user response)", 14, 194, 300, 10,
         kCheck | S::Group},
        {IDC_KEEP_RESPONSE, ControlKind::CheckBox, "Keep user response", 14, 208, 100, 10, kCheck},
        {IDC_PERMANENTLY, ControlKind::RadioButton, "permanently (change configuration file)", 26,
         221, 150, 10, kCheck | S::Group},
        {IDC_TEMPORARILY, ControlKind::RadioButton, "temporarily (only on that session)", 180, 221,
         140, 10, kCheck},
        {IDC_PER_CRITERIA, ControlKind::RadioButton, "Keep user response per criterias / items", 26,
         234, 150, 10, kCheck | S::Group},
        {IDC_PER_FILE, ControlKind::RadioButton, "Keep user response per file / folder", 180, 234,
         140, 10, kCheck},

        {IDC_APPLY, ControlKind::PushButton, "Apply", 155, 272, 50, 14,
         S::Default | S::TabStop | S::Group},
        {IDC_CLOSE, ControlKind::PushButton, "Close", 211, 272, 50, 14, kButton},
        {IDC_DEFAULT, ControlKind::PushButton, "Default", 267, 272, 50, 14, kButton},
    };
    return t;
}

}  // namespace

const ui::DialogTemplate& ModguardSettingsDialog::Template() {
    // Initialized on the first call only; later calls return the same object.
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
