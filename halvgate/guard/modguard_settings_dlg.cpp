/*
 * Edits three protection settings kept under the platform family's key in HKEY_LOCAL_MACHINE:
 * whether to log to a file, the log file's name, and the action on a malicious access.
 * OnInitDialog loads them into the controls. Every edit sets changed_, which enables Apply.
 * OnApply writes all three back and clears changed_. Cancel offers to apply pending changes first.
 * View opens the log in Notepad and Delete removes the file.
 */
#include "halvgate/guard/modguard_settings_dlg.h"

#include <array>
#include <cstring>

#include "common/os_family.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "halvgate/guard/modguard_settings_dlg_ids.h"
#include "halvgate/guard/process_runner.h"
#include "platform/win32_api.h"
#include "ui/common_dialogs.h"

namespace halvgate {

using namespace modguard_settings_dlg;

namespace {

// Values stored under the action setting; 0 means neither radio button was checked.
constexpr win::DWORD kFailIt = 1;
constexpr win::DWORD kPrompt = 2;

const char* Key() {
    // The key depends on the running platform family, so the same dialog reads and writes
    // different keys on different families.
    return halvern::FamilyKey(halvern::COsFamily().GetPlatformId());
}

}  // namespace

const ui::MessageMapEntry<ModguardSettingsDialog> ModguardSettingsDialog::kMessageMap[] = {
    {ui::Notify::Clicked, IDC_PROTECT_AUTORUN, &ModguardSettingsDialog::OnMarkChanged},
    {ui::Notify::Clicked, IDC_PROTECT_FILE_ACCESS, &ModguardSettingsDialog::OnMarkChanged},
    {ui::Notify::Clicked, IDC_PROTECT_INI_FILES, &ModguardSettingsDialog::OnMarkChanged},
    {ui::Notify::Clicked, IDC_PROTECT_STARTUP_FILES, &ModguardSettingsDialog::OnMarkChanged},
    {ui::Notify::Clicked, IDC_PROTECT_FILE_CREATION, &ModguardSettingsDialog::OnMarkChanged},
    {ui::Notify::Clicked, IDC_PROTECT_FILE_MODIFICATION, &ModguardSettingsDialog::OnMarkChanged},
    {ui::Notify::Clicked, IDC_LOG_TO_FILE, &ModguardSettingsDialog::OnLogToFile},
    {ui::Notify::Clicked, IDC_FAIL_IT, &ModguardSettingsDialog::OnMarkChanged},
    {ui::Notify::Clicked, IDC_PROMPT, &ModguardSettingsDialog::OnMarkChanged},
    {ui::Notify::Changed, IDC_LOG_PATH, &ModguardSettingsDialog::OnPathChanged},
    {ui::Notify::Clicked, IDC_BROWSE_LOG, &ModguardSettingsDialog::OnBrowse},
    {ui::Notify::Clicked, IDC_VIEW_LOG, &ModguardSettingsDialog::OnView},
    {ui::Notify::Clicked, IDC_DELETE_LOG, &ModguardSettingsDialog::OnDelete},
    {ui::Notify::Clicked, IDC_APPLY, &ModguardSettingsDialog::OnApply},
};

ModguardSettingsDialog::ModguardSettingsDialog(ui::Dialog* parent)
    : ui::Dialog(Template(), parent) {
    SetMessageMap<ModguardSettingsDialog>(this, kMessageMap);
}

bool ModguardSettingsDialog::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    halvern::CRegistryStore store;
    const char* key = Key();
    win::DWORD logToFile = 0;
    std::array<char, halvern::CRegistryStore::kReadCapacity> logFile{};
    win::DWORD action = 0;
    // The locals start at 0 or empty, and the controls are set from whatever the reads leave in
    // them.
    store.ReadValue(win::HKEY_LOCAL_MACHINE, key, halvern::reg::kLogToFile, &logToFile,
                    sizeof logToFile);
    store.ReadValue(win::HKEY_LOCAL_MACHINE, key, halvern::reg::kLogFileName, logFile.data(),
                    static_cast<win::DWORD>(logFile.size()));
    store.ReadValue(win::HKEY_LOCAL_MACHINE, key, halvern::reg::kActionOnMaliciousAccess, &action,
                    sizeof action);
    CheckDlgButton(IDC_LOG_TO_FILE, logToFile != 0 ? ui::BST_CHECKED : ui::BST_UNCHECKED);
    // strnlen bounds the text at kPathChars even when the buffer holds no terminator within them.
    SetDlgItemText(IDC_LOG_PATH, std::string(logFile.data(), strnlen(logFile.data(), kPathChars)));
    // Stored values 0 and 1 select Fail It; anything higher selects Prompt. For example, 2 selects
    // Prompt and a missing value (0) selects Fail It.
    CheckRadioButton(IDC_FAIL_IT, IDC_PROMPT, action <= kFailIt ? IDC_FAIL_IT : IDC_PROMPT);
    // Cleared after the controls are filled, because setting the path text sends the change
    // notification that marks the dialog changed.
    changed_ = false;
    ApplyEnablingRules();
    return true;
}

// Path and Browse follow the log check box. View and Delete follow only whether the path text is
// empty, even with logging off. Apply follows changed_.
void ModguardSettingsDialog::ApplyEnablingRules() {
    const bool logging = IsDlgButtonChecked(IDC_LOG_TO_FILE) == ui::BST_CHECKED;
    EnableDlgItem(IDC_LOG_PATH, logging);
    EnableDlgItem(IDC_BROWSE_LOG, logging);
    const bool hasPath = !GetDlgItemText(IDC_LOG_PATH).empty();
    EnableDlgItem(IDC_VIEW_LOG, hasPath);
    EnableDlgItem(IDC_DELETE_LOG, hasPath);
    EnableDlgItem(IDC_APPLY, changed_);
}

std::string ModguardSettingsDialog::LogPath() const {
    // One more character than kPathChars makes room for the terminator.
    return GetDlgItemText(IDC_LOG_PATH, kPathChars + 1);
}

void ModguardSettingsDialog::OnMarkChanged() {
    changed_ = true;
    ApplyEnablingRules();
}

void ModguardSettingsDialog::OnLogToFile() {
    OnMarkChanged();
}

void ModguardSettingsDialog::OnPathChanged() {
    OnMarkChanged();
}

void ModguardSettingsDialog::OnBrowse() {
    ui::OpenFileRequest request;
    request.title = "Select file";
    request.flags = ui::OFN_EXPLORER;
    request.filter =
        "Log Files (*.log)|*.log|Document Files (*.doc;*.txt)|*.doc;*.txt|All Files (*.*)|*.*||";
    if (ui::GetOpenFileName(this, request)) {
        SetDlgItemText(IDC_LOG_PATH, request.path);  // marks changed through the notification
    }
}

void ModguardSettingsDialog::OnView() {
    std::array<char, win::MAX_PATH> windowsDir{};
    const win::UINT length =
        win::GetWindowsDirectoryA(windowsDir.data(), static_cast<win::UINT>(windowsDir.size()));
    // A zero length, or a length that does not fit the buffer, gives an empty start, so the editor
    // becomes just "\notepad.exe".
    std::string editor(windowsDir.data(), length < windowsDir.size() ? length : 0);
    // "C:\WINDOWS" gets a backslash before notepad.exe; "C:\" already ends in one.
    if (editor.empty() || editor.back() != '\\') {
        editor.push_back('\\');
    }
    editor += "notepad.exe";
    // Waits without processing messages: the dialog does not respond until Notepad is closed.
    ProcessRunner().RunAndWait(editor, LogPath(), true);
}

void ModguardSettingsDialog::OnDelete() {
    // Deleting removes only the file; the stored settings and changed_ are untouched.
    const std::string path = LogPath();
    if (MessageBox("Are you sure to delete log file " + path + " ?", "Warning",
                   ui::MB_YESNOCANCEL) == ui::IDYES) {
        win::_unlink(path.c_str());
    }
}

void ModguardSettingsDialog::OnApply() {
    halvern::CRegistryStore store;
    const char* key = Key();
    const win::DWORD logToFile = IsDlgButtonChecked(IDC_LOG_TO_FILE) == ui::BST_CHECKED ? 1 : 0;
    const std::string path = LogPath();
    // Fail It writes 1 and Prompt writes 2; when neither is checked, 0 is written, which reads
    // back as Fail It.
    const win::DWORD action = IsDlgButtonChecked(IDC_FAIL_IT) == ui::BST_CHECKED  ? kFailIt
                              : IsDlgButtonChecked(IDC_PROMPT) == ui::BST_CHECKED ? kPrompt
                                                                                  : 0;
    // Failed writes are not reported: the message below is shown all the same.
    store.WriteBinaryValue(win::HKEY_LOCAL_MACHINE, key, halvern::reg::kLogToFile, &logToFile,
                           sizeof logToFile);
    // The size counts the terminating null.
    store.WriteStringValue(win::HKEY_LOCAL_MACHINE, key, halvern::reg::kLogFileName, path.c_str(),
                           static_cast<win::DWORD>(path.size() + 1));
    store.WriteBinaryValue(win::HKEY_LOCAL_MACHINE, key, halvern::reg::kActionOnMaliciousAccess,
                           &action, sizeof action);
    MessageBox("Changes have been applied", "Information", ui::MB_OK);
    // Cleared only after all three writes, which disables Apply again.
    changed_ = false;
    ApplyEnablingRules();
}

// Yes applies and closes; No closes without writing; Cancel keeps the dialog open. With no changes
// it closes at once.
void ModguardSettingsDialog::OnCancel() {
    if (changed_) {
        const int answer = MessageBox("Changes had been made. Apply before leaving ?", "Warning",
                                      ui::MB_YESNOCANCEL);
        if (answer == ui::IDCANCEL) {
            return;
        }
        if (answer == ui::IDYES) {
            OnApply();
        }
    }
    EndDialog(ui::IDCANCEL);
}

}  // namespace halvgate
