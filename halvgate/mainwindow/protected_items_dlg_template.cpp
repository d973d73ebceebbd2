/*
 * Builds the main window's dialog template and hands out one shared copy. The template holds the
 * path field with its two browse buttons and four preset buttons, each with a line of explanation.
 * It also holds the three action radios, ten right check boxes plus a hidden Recursive one with
 * Clear, the row of buttons above the list, the item list and the buttons below it. The start-up
 * code finds these controls by the ids from protected_items_dlg_ids.h, so an id changed here must
 * also change there.
 */
#include "halvgate/mainwindow/protected_items_dlg.h"

#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "halvgate/res/icon_resources.h"

namespace halvgate {
namespace {

using namespace protected_items_dlg;

using ui::ControlKind;
namespace S = ui::Style;

// Push buttons only join the tab order; the press notification needs no extra style.
constexpr std::uint32_t kButton = S::TabStop;
// Auto lets a check box toggle itself on a click, so the handlers only read its state.
constexpr std::uint32_t kCheck = S::Auto | S::TabStop;

// Runs once, through Template(); every other caller shares the result.
ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    // The window's id; the control ids below live in the same namespace.
    t.id = IDD;
    t.caption = "Halvern 2001 Special Edition";
    // With x and y at 0, the window opens at the top left of its parent.
    t.x = 0;
    t.y = 0;
    t.cx = 520;
    t.cy = 358;
    // The system menu is required: OnInitDialog adds the About entry only when this is set.
    t.systemMenu = true;
    t.minimizeBox = true;
    // The same icon that OnInitDialog sets on the window.
    t.iconId = IDR_MAINFRAME;
    // The Group flags split the controls for arrow keys: Disable starts the radio group and Create
    // ends it, so the three actions move among themselves. Recursive is hidden here and shown only
    // by the Windows 9x start-up, which also hides Prompt, Ask Password and Define safe programs.
    // The two hidden module lists sit under the item list's top-left corner and are never seen.
    t.controls = {
        // Path of the item
        {ui::IDC_STATIC, ControlKind::GroupBox, "Enter File / Folder to Protect", 7, 4, 506, 32, 0},
        {IDC_PATH, ControlKind::Edit, "", 14, 16, 390, 14, S::TabStop | S::AutoHScroll | S::Border},
        {IDC_BROWSE_FILE, ControlKind::PushButton, "File...", 410, 16, 44, 14, kButton},
        {IDC_BROWSE_DIR, ControlKind::PushButton, "Dir...", 462, 16, 44, 14, kButton},

        // Presets
        {ui::IDC_STATIC, ControlKind::GroupBox, "Choose Protection to Apply", 7, 40, 506, 84, 0},
        {IDC_PRESET_READ_ONLY, ControlKind::PushButton, "Read Only", 14, 52, 56, 14,
         kButton | S::Group},
        {ui::IDC_STATIC, ControlKind::Static,
         "Choose this if you would like the file / folder to be read only", 76, 52, 430, 16, 0},
        {IDC_PRESET_NO_ACCESS, ControlKind::PushButton, "No Access", 14, 70, 56, 14, kButton},
        {ui::IDC_STATIC, ControlKind::Static,
         "Choose this if you would like the file / folder cannot be accessed. The file / folder "
         "is still visible",
         76, 70, 430, 16, 0},
        {IDC_PRESET_FULL_HIDDEN, ControlKind::PushButton, "Full Hidden", 14, 88, 56, 14, kButton},
        {ui::IDC_STATIC, ControlKind::Static,
         "Choose this if you would like the file / folder to be invisible and cannot be accessed",
         76, 88, 430, 16, 0},
        {IDC_PRESET_INVISIBLE_ONLY, ControlKind::PushButton, "Invisible Only", 14, 106, 56, 14,
         kButton},
        {ui::IDC_STATIC, ControlKind::Static,
         "Choose this if you would like the file / folder to be invisible, but can still be "
         "accessed",
         76, 106, 430, 16, 0},

        // Individual rights and the action
        {ui::IDC_STATIC, ControlKind::GroupBox,
         "For advanced users : You can set protection settings  ( restrict file access )  "
         "manually here",
         7, 128, 506, 62, 0},
        {IDC_ACTION_DISABLE, ControlKind::RadioButton, "Disable", 16, 142, 50, 10,
         S::Auto | S::Group | S::TabStop},
        {IDC_ACTION_PROMPT, ControlKind::RadioButton, "Prompt", 76, 142, 50, 10, S::Auto},
        {IDC_ACTION_ASK_PASSWORD, ControlKind::RadioButton, "Ask Password", 136, 142, 64, 10,
         S::Auto},
        {IDC_RIGHT_CREATE, ControlKind::CheckBox, "Create", 16, 158, 76, 10, kCheck | S::Group},
        {IDC_RIGHT_OPEN, ControlKind::CheckBox, "Open", 96, 158, 76, 10, kCheck},
        {IDC_RIGHT_READ, ControlKind::CheckBox, "Read", 176, 158, 76, 10, kCheck},
        {IDC_RIGHT_WRITE_MODIFY, ControlKind::CheckBox, "Write (Modify)", 256, 158, 76, 10, kCheck},
        {IDC_RIGHT_WRITE_APPEND, ControlKind::CheckBox, "Write (Append)", 336, 158, 76, 10, kCheck},
        {IDC_RIGHT_EXECUTE, ControlKind::CheckBox, "Execute", 16, 172, 76, 10, kCheck},
        {IDC_RIGHT_RENAME, ControlKind::CheckBox, "Rename", 96, 172, 76, 10, kCheck},
        {IDC_RIGHT_DELETE, ControlKind::CheckBox, "Delete", 176, 172, 76, 10, kCheck},
        {IDC_RIGHT_SET_ATTRIBUTE, ControlKind::CheckBox, "Set Attribute", 256, 172, 76, 10, kCheck},
        {IDC_RIGHT_INVISIBLE, ControlKind::CheckBox, "Invisible", 336, 172, 76, 10, kCheck},
        {IDC_RIGHT_RECURSIVE, ControlKind::CheckBox, "Recursive", 416, 158, 60, 10,
         kCheck | S::Hidden},
        {IDC_CLEAR, ControlKind::PushButton, "Clear", 456, 170, 50, 14, kButton | S::Group},

        // Row above the list
        {IDC_SAFE_PROGRAMS, ControlKind::PushButton, "Define safe programs...", 7, 196, 96, 14,
         kButton},
        {IDC_ADD_ITEM, ControlKind::PushButton, "Add Item to List", 248, 196, 84, 14,
         kButton | S::Default},
        {IDC_SETTINGS, ControlKind::PushButton, "Settings...", 398, 196, 54, 14, kButton},
        {IDC_ABOUT, ControlKind::PushButton, "About...", 458, 196, 54, 14, kButton},

        // The protected items
        {IDC_ITEM_LIST, ControlKind::ListView, "", 7, 214, 506, 118,
         S::TabStop | S::ShowSelAlways | S::Border},

        // Below the list
        {IDC_ACTIVATE, ControlKind::PushButton, "Activate", 7, 338, 44, 14, kButton},
        {IDC_ACTIVATE_ALL, ControlKind::PushButton, "All", 53, 338, 22, 14, kButton},
        {IDC_DEACTIVATE, ControlKind::PushButton, "Deactivate", 83, 338, 48, 14, kButton},
        {IDC_DEACTIVATE_ALL, ControlKind::PushButton, "All", 133, 338, 22, 14, kButton},
        {IDC_APPLY, ControlKind::PushButton, "Apply", 226, 338, 54, 14, kButton | S::Default},
        {IDC_DELETE, ControlKind::PushButton, "Delete", 318, 338, 44, 14, kButton},
        {IDC_DELETE_ALL, ControlKind::PushButton, "All", 364, 338, 22, 14, kButton},
        {IDC_RELOAD, ControlKind::PushButton, "Reload", 400, 338, 50, 14, kButton},
        {IDC_CLOSE, ControlKind::PushButton, "Close", 458, 338, 54, 14, kButton},

        // The program guard's module lists, kept out of sight
        {IDC_AUTHORIZED_MODULES, ControlKind::ListView, "", 7, 214, 40, 20, S::Hidden},
        {IDC_UNAUTHORIZED_MODULES, ControlKind::ListView, "", 50, 214, 40, 20, S::Hidden},
    };
    // Returned by value into the static in Template(), so the copy happens only once.
    return t;
}

}  // namespace

// The dialog's constructor and OnInitDialog both reach the template through here.
const ui::DialogTemplate& CProtectedItemsDlg::Template() {
    // A function-local static is built on the first call, after other files' statics exist, and
    // C++ makes that first build happen once even across threads.
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
