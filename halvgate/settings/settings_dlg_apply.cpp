// The Settings dialog: Apply, Uninstall and Close.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "common/activation_library.h"
#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "common/os_family.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "halvgate/config/config_file.h"
#include "halvgate/settings/field_password.h"
#include "halvgate/settings/leading_number.h"
#include "halvgate/settings/registry_number.h"
#include "halvgate/settings/settings_dlg.h"
#include "halvgate/settings/settings_dlg_ids.h"
#include "platform/win32_api.h"

namespace halvgate {

using namespace settings_dlg;
using halvern::ConfigHeader;

namespace {

constexpr int kStatusChars = 15;
constexpr int kIdleChars = 15;
constexpr std::uint32_t kSecondsPerMinute = 60;
// The most minutes whose seconds still fit the header's 32-bit field.
constexpr std::uint32_t kMaxIdleMinutes = std::numeric_limits<std::uint32_t>::max() / 60;
constexpr const char* kUninstaller = "uninst.exe";
constexpr win::DWORD kApplicationPathCapacity = 250;
// WinExec returns a value above 31 when the program started.
constexpr win::UINT kWinExecFirstSuccess = 32;

void ShowError(ui::Dialog& owner, const char* text) {
    owner.MessageBox(text, "Error", ui::MB_OK | ui::MB_ICONERROR);
}

// Stores a password field pair's text into the header: encoded with its set word at 1, or,
// for an empty field, the set word at 0 and the old encoded bytes cleared, so that a removed
// password does not stay in the file.
void StorePassword(ConfigHeader& header, FieldPassword& password, std::size_t setOffset,
                   std::size_t passwordOffset) {
    const std::span<std::uint8_t, ConfigHeader::kPasswordSize> encoded(
        header.bytes.data() + passwordOffset, ConfigHeader::kPasswordSize);
    if (password.Empty()) {
        header.SetWord(setOffset, 0);
        std::fill(encoded.begin(), encoded.end(), std::uint8_t{0});
        return;
    }
    password.Encode(encoded);
    header.SetWord(setOffset, 1);
}

}  // namespace

void CSettingsDlg::OnApply() {
    Apply();
}

bool CSettingsDlg::Apply() {
    SaveProgramGuard();
    return IsWindows9x() ? ApplyWindows9x() : ApplyNt();
}

// On both families, before anything else, and whatever happens after.
void CSettingsDlg::SaveProgramGuard() {
    const char* key = halvern::FamilyKey(halvern::COsFamily().GetPlatformId());
    WriteRegistryNumber(key, halvern::reg::kModguardStatus,
                        IsDlgButtonChecked(IDC_GUARD_STATUS) == ui::BST_CHECKED ? 1 : 0);
    WriteRegistryNumber(key, halvern::reg::kModguardProtectionLevel,
                        IsDlgButtonChecked(IDC_GUARD_LEVEL_HIGH) == ui::BST_CHECKED ? 1 : 2);
}

bool CSettingsDlg::ApplyNt() {
    {
        FieldPassword logon(*this, IDC_LOGON_PASSWORD, kPasswordChars);
        FieldPassword retype(*this, IDC_LOGON_RETYPE, kPasswordChars);
        if (!logon.SameAs(retype)) {
            ShowError(*this, "Please verify password ...");
            GotoDlgCtrl(IDC_LOGON_PASSWORD);
            return false;
        }
        // An empty field removes the password; NT asks nothing first.
        StorePassword(working_, logon, ConfigHeader::kLogonPasswordSetOffset,
                      ConfigHeader::kLogonPasswordOffset);
    }
    {
        FieldPassword fly(*this, IDC_FLY_PASSWORD, kPasswordChars);
        FieldPassword retype(*this, IDC_FLY_RETYPE, kPasswordChars);
        if (!fly.SameAs(retype)) {
            // The logon password stays changed in the working copy.
            ShowError(*this, "Please verify on the fly password...");
            GotoDlgCtrl(IDC_FLY_PASSWORD);
            return false;
        }
        StorePassword(working_, fly, ConfigHeader::kFlyPasswordSetOffset,
                      ConfigHeader::kFlyPasswordOffset);
    }
    working_.SetProtectionStatus(GetDlgItemText(IDC_STATUS, kStatusChars + 1) == "Active" ? 1 : 0);
    working_.SetStartupActivation(
        IsDlgButtonChecked(IDC_STARTUP_ACTIVATION) == ui::BST_CHECKED ? 1 : 0);
    working_.SetIdleActivation(IsDlgButtonChecked(IDC_IDLE_ACTIVATION) == ui::BST_CHECKED ? 1 : 0);
    // The label's range of 1 to 60 minutes is not enforced.
    working_.SetIdleTimeSeconds(
        LeadingNumber(GetDlgItemText(IDC_IDLE_MINUTES, kIdleChars + 1), kMaxIdleMinutes) *
        kSecondsPerMinute);
    if (header_ != nullptr) {
        *header_ = working_;
    }
    ConfigHeader& written = header_ != nullptr ? *header_ : working_;
    // Written beside the item file and renamed over it, the records behind the header carried
    // over: a failed write leaves the file the driver has as it was.
    if (!CConfigFile().ReplaceHeader(itemFilePath_.c_str(), written)) {
        ShowError(*this, "Error detected when trying to apply");
        return false;
    }
    halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG);
    halvern::CActivationLibrary().SetIdleTime(written.IdleActivation(), written.IdleTimeSeconds());
    MessageBox("Changes had been applied successfully", "Success!",
               ui::MB_OK | ui::MB_ICONINFORMATION);
    changed_ = 0;
    UpdateControls();
    return true;
}

// Close, and the window's close box.
void CSettingsDlg::OnCloseButton() {
    if (changed_ != 0) {
        const int answer =
            MessageBox("Changes had been made. Save and apply changes before leaving ?", "Warning",
                       ui::MB_YESNOCANCEL | ui::MB_ICONWARNING);
        if (answer == ui::IDCANCEL) {
            return;
        }
        // An apply that stopped on its message keeps the dialog open with the edits, so that
        // the user can put them right instead of losing them.
        if (answer == ui::IDYES && !Apply()) {
            return;
        }
    }
    changed_ = 0;
    EndDialog(ui::IDCANCEL);
}

void CSettingsDlg::OnClose() {
    OnCloseButton();
}

void CSettingsDlg::OnUninstall() {
    if (MessageBox("Are you sure to uninstall Halvern 2001 ?", "Warning",
                   ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES) {
        return;
    }
    if (IsWindows9x()) {
        UninstallWindows9x();
    } else {
        UninstallNt();
    }
}

void CSettingsDlg::UninstallNt() {
    // One byte more than the read takes, so that a full value still ends with a terminator.
    std::array<char, kApplicationPathCapacity + 1> path{};
    if (!halvern::CRegistryStore().ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                             halvern::reg::kApplicationPath, path.data(),
                                             kApplicationPathCapacity)) {
        return;
    }
    const std::string command = std::string(path.data()) + kUninstaller;
    halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_OFF);
    if (win::WinExec(command.c_str(), win::SW_SHOWNORMAL) < kWinExecFirstSuccess) {
        // The program stays, so its window switches protection back on when it goes.
        ShowError(*this, "Sorry, cannot uninstall...");
        return;
    }
    // The uninstaller runs: protection stays off while it removes the driver.
    if (mainWindow_.keepProtectionOff) {
        mainWindow_.keepProtectionOff();
    }
    EndDialog(ui::IDCANCEL);
    if (mainWindow_.destroy) {
        mainWindow_.destroy();
    }
}

}  // namespace halvgate
