/*
 * Runs the program guard's initialization dialog. On opening, one check box per drive letter from
 * C: is shown only for fixed drives, and the Windows drive is pre-checked. "Full Init" or "Add
 * Programs" asks for confirmation, then RunScan scans each checked drive in turn with one
 * SafeModuleScanner into SAFEMOD.CFG. The progress window shares a stop flag with the scanner.
 * When the last drive scanned returns kWalked, the file is sorted and compacted. "Refresh" sends
 * the reload request to the driver.
 */
#include "halvgate/guard/modguard_init_dlg.h"

#include <array>

#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "halvgate/guard/modguard_init_dlg_ids.h"
#include "halvgate/guard/safe_module_path.h"
#include "halvgate/guard/safe_module_scanner.h"
#include "halvgate/guard/scan_progress_dlg.h"
#include "platform/win32_api.h"

namespace halvgate {

using namespace modguard_init_dlg;

const ui::MessageMapEntry<ModguardInitDialog> ModguardInitDialog::kMessageMap[] = {
    {ui::Notify::Clicked, IDC_FULL_INIT, &ModguardInitDialog::OnFullInit},
    {ui::Notify::Clicked, IDC_ADD_PROGRAMS, &ModguardInitDialog::OnAddPrograms},
    {ui::Notify::Clicked, IDC_REFRESH, &ModguardInitDialog::OnRefresh},
};

ModguardInitDialog::ModguardInitDialog(ui::Dialog* parent) : ui::Dialog(Template(), parent) {
    SetMessageMap<ModguardInitDialog>(this, kMessageMap);
}

bool ModguardInitDialog::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    // The bitmask has bit 0 for A:, so drive C: is bit 2.
    const win::DWORD drives = win::GetLogicalDrives();
    std::array<char, win::MAX_PATH> windowsDir{};
    win::GetWindowsDirectoryA(windowsDir.data(), static_cast<win::UINT>(windowsDir.size()));
    // Only the drive letter of the Windows directory is used; lowercase is raised so it can match
    // the uppercase letters below.
    char windowsDrive = windowsDir[0];
    if (windowsDrive >= 'a' && windowsDrive <= 'z') {
        windowsDrive = static_cast<char>(windowsDrive - 'a' + 'A');
    }
    for (std::size_t i = 0; i < kDriveBoxes.size(); ++i) {
        // Box i stands for drive 'C' + i; for example, box 3 is F:.
        const char letter = static_cast<char>('C' + i);
        const char root[] = {letter, ':', '\\', '\0'};
        // A box stays hidden and disabled unless its drive exists and is fixed.
        const bool fixed =
            (drives & (1u << (letter - 'A'))) != 0 && win::GetDriveTypeA(root) == win::DRIVE_FIXED;
        ShowDlgItem(kDriveBoxes[i], fixed);
        EnableDlgItem(kDriveBoxes[i], fixed);
        // The Windows drive is checked even if its box is hidden.
        if (letter == windowsDrive) {
            CheckDlgButton(kDriveBoxes[i], ui::BST_CHECKED);
        }
    }
    return true;
}

void ModguardInitDialog::OnFullInit() {
    // Only Yes starts the scan; No and Cancel do nothing.
    if (MessageBox("Configuration file already exists. This file will be overwritten if you "
                   "continue. Continue ?",
                   "Confirmation", ui::MB_YESNOCANCEL) == ui::IDYES) {
        RunScan(SafeModuleScanner::kModeFull);
    }
}

void ModguardInitDialog::OnAddPrograms() {
    if (MessageBox("Add programs to the configuration file ?", "Confirmation",
                   ui::MB_YESNOCANCEL) == ui::IDYES) {
        RunScan(SafeModuleScanner::kModeAdd);
    }
}

// The dialog asks the user to refresh so that the protection loads the new file: the driver's
// reload request is how this system has the driver read its configuration files again.
void ModguardInitDialog::OnRefresh() {
    halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG);
}

void ModguardInitDialog::RunScan(int mode) {
    const std::string path = SafeModuleFilePath();
    if (mode == SafeModuleScanner::kModeFull) {
        // Full mode deletes the old file so the scan starts from nothing; add mode keeps it.
        win::_unlink(path.c_str());
    }
    // The number of checked boxes divides the progress total below.
    int checked = 0;
    for (const ui::ControlId box : kDriveBoxes) {
        checked += IsDlgButtonChecked(box) == ui::BST_CHECKED ? 1 : 0;
    }
    // The progress window is owned by the topmost dialog, or has no owner when this dialog is
    // itself the top.
    ui::Dialog* mainWindow = this;
    while (mainWindow->Parent() != nullptr) {
        mainWindow = mainWindow->Parent();
    }
    EnableWindow(false);
    bool stop = false;
    ScanProgressDialog progress(mainWindow == this ? nullptr : mainWindow);
    progress.Create();
    progress.SetCaption("Initializing ...");
    progress.SetRange(0, 100);
    progress.SetStopFlag(&stop);
    progress.ShowWindow(true);

    SafeModuleScanner scanner;
    int result = SafeModuleScanner::kNothingListed;
    int total = 0;
    for (std::size_t i = 0; i < kDriveBoxes.size(); ++i) {
        if (IsDlgButtonChecked(kDriveBoxes[i]) != ui::BST_CHECKED) {
            continue;
        }
        const char letter = static_cast<char>('C' + i);
        // Progress example: with 3 drives checked, the position is 100/3 = 33 after the first
        // drive, 66 after the second and 100 after the third.
        total += 100;
        progress.SetStatusText(std::string("Scanning drive : ") + letter + " ...");
        result = scanner.ScanDrive(path, letter - 'A' + 1, stop, mode);
        progress.SetPos(total / checked);
        // A stop or a failed append ends the loop, with `result` still holding that value, so no
        // sort and no message follow.
        if (result == SafeModuleScanner::kStopped || result == SafeModuleScanner::kAppendFailed) {
            break;
        }
    }
    // Only the result of the last drive scanned decides whether the file is sorted.
    if (result == SafeModuleScanner::kWalked) {
        const int sorted = scanner.SortAndCompact(path);
        if (sorted == SafeModuleScanner::kSorted) {
            MessageBox("Initialization compeletes ...", "Success !", ui::MB_OK);
        } else if (sorted == SafeModuleScanner::kShortWrite) {
            MessageBox("Error : Disk may be full", "Error !", ui::MB_OK);
        } else {
            MessageBox("Error initializing ...", "Error !", ui::MB_OK);
        }
    } else if (result == SafeModuleScanner::kNothingListed && mode == SafeModuleScanner::kModeAdd) {
        MessageBox("Error : Configuration file not found, please do full initialization first !",
                   "Error !", ui::MB_OK);
    }
    // The dialog is enabled again before the progress window goes, whatever the scan's outcome.
    EnableWindow(true);
    progress.DestroyWindow();
}

}  // namespace halvgate
