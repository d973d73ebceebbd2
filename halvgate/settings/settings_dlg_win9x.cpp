// The Settings dialog on Windows 9x: the logon password, the protection status, the activation
// choices and the idle time are the driver's. They are read from it each time the window is
// shown or hidden and sent back on Apply, through the machine-wide requests or, for a session
// user, the per-user ones. Uninstall switches the driver off before the uninstaller starts.
#include <array>
#include <cstdint>
#include <string>

#include "common/driver_device.h"
#include "common/password_codec.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "common/vxd_protocol.h"
#include "halvgate/driver/vxd_client.h"
#include "halvgate/settings/field_password.h"
#include "halvgate/settings/leading_number.h"
#include "halvgate/settings/settings_dlg.h"
#include "halvgate/settings/settings_dlg_ids.h"
#include "platform/win32_api.h"

namespace halvgate {

using namespace settings_dlg;

namespace {

constexpr const char* kActive = "Active";
constexpr const char* kInactive = "Inactive";
constexpr int kStatusChars = 15;
constexpr int kIdleChars = 4;
constexpr std::uint32_t kMillisecondsPerMinute = 60000;
constexpr const char* kUninstaller = "uninst.exe";
// WinExec returns a value above 31 when the program started.
constexpr win::UINT kWinExecFirstSuccess = 32;

// One per-user request with its 2-byte answer: byte 0 found, byte 1 the flag. True only when
// the whole answer came and the user was found.
bool AskUserFlag(win::DWORD code, const halvern::VxdUserName& user, std::uint8_t& flag) {
    std::array<std::uint8_t, halvern::kVxdFoundAndFlagSize> answer{};
    const win::LONG returned = halvern::CDriverDevice().CallDevice(
        halvern::kVxdDeviceName, code, user.data(), static_cast<win::DWORD>(user.size()),
        answer.data(), static_cast<win::DWORD>(answer.size()));
    if (returned < static_cast<win::LONG>(answer.size()) || answer[0] == 0) {
        return false;
    }
    flag = answer[1];
    return true;
}

// The user name, then one byte; the 1-byte answer (nonzero = done) is returned.
std::uint8_t SendUserByte(win::DWORD code, const halvern::VxdUserName& user, std::uint8_t value) {
    std::array<std::uint8_t, halvern::kVxdUserAndByteSize> request{};
    std::copy(user.begin(), user.end(), request.begin());
    request[halvern::kVxdUserNameSize] = value;
    std::uint8_t answer = 0;
    halvern::CDriverDevice().CallDevice(halvern::kVxdDeviceName, code, request.data(),
                                        static_cast<win::DWORD>(request.size()), &answer,
                                        sizeof answer);
    return answer;
}

}  // namespace

halvern::VxdUserName CSettingsDlg::SessionUser() const {
    return halvern::MakeVxdUserName(sessionUserName_.data());
}

bool CSettingsDlg::HasSessionUser() const {
    return sessionUserName_[0] != '\0';
}

void CSettingsDlg::LoadWindows9x() {
    // Windows 9x has no on-the-fly password and no action settings.
    EnableDlgItem(IDC_IDLE_ACTIVATION, true);
    ShowDlgItem(IDC_IDLE_ACTIVATION, true);
    EnableDlgItem(IDC_IDLE_MINUTES, true);
    ShowDlgItem(IDC_IDLE_MINUTES, true);
    for (int id : {IDC_ACTION_SETTINGS.value, IDC_ACTION_SETTINGS_LABEL.value,
                   IDC_FLY_PASSWORD.value, IDC_FLY_RETYPE.value, IDC_SAME_PASSWORD.value}) {
        EnableDlgItem(id, false);
        ShowDlgItem(id, false);
    }
    // The driver keeps 16 characters; longer input would be cut off silently.
    Item(IDC_LOGON_PASSWORD).LimitText(FieldPassword::kMaxChars);
    Item(IDC_LOGON_RETYPE).LimitText(FieldPassword::kMaxChars);

    CVxdClient driver;
    if (driver.GetUserCount()) {
        if (!driver.GetUserRights(SessionUser())) {
            EnableDlgItem(IDC_UNINSTALL, false);
            EnableDlgItem(IDC_CREATE_RESCUE_DISK, false);
            EnableDlgItem(IDC_CONFIG_LOCATION, false);
        }
        // The idle activation is the driver's for all its users; it stays locked, also when
        // the enabling rule would free the minutes for a checked box.
        idleLocked_ = true;
        EnableDlgItem(IDC_IDLE_ACTIVATION, false);
        EnableDlgItem(IDC_IDLE_MINUTES, false);
    }
}

void CSettingsDlg::OnShowWindow(bool show) {
    ui::Dialog::OnShowWindow(show);
    if (!IsWindows9x()) {
        return;
    }
    RefreshFromDriver();
    changed_ = 0;
    UpdateControls();
}

void CSettingsDlg::RefreshFromDriver() {
    CVxdClient driver;
    const halvern::VxdUserName user = SessionUser();

    // A user whose status is off reads "Inactive", as everywhere else in the dialog.
    if (HasSessionUser()) {
        SetDlgItemText(IDC_STATUS, "");
        std::uint8_t status = 0;
        if (AskUserFlag(halvern::NOLX_GET_USER_STATUS, user, status)) {
            SetDlgItemText(IDC_STATUS, status != 0 ? kActive : kInactive);
        }
    } else {
        std::uint8_t status = 0;
        if (driver.GetByteSetting(halvern::NOLX_GET_STATUS, status) != 0) {
            SetDlgItemText(IDC_STATUS, "");
        } else {
            SetDlgItemText(IDC_STATUS, status != 0 ? kActive : kInactive);
        }
    }

    halvern::PasswordRecord record;
    driver.GetLogonPassword(record);
    if (record.SetFlag() != 0) {
        std::array<char, halvern::CPasswordCodec::kDecodeBufferSize> plain{};
        halvern::CPasswordCodec().Decode(record.Password().data(), plain.data());
        SetDlgItemText(IDC_LOGON_PASSWORD, plain.data());
        SetDlgItemText(IDC_LOGON_RETYPE, plain.data());
        halvern::CPasswordCodec::Wipe(plain.data(), plain.size());
    }
    halvern::CPasswordCodec::Wipe(record.bytes.data(), record.bytes.size());

    std::uint8_t flag = 0;
    if (HasSessionUser()) {
        if (AskUserFlag(halvern::NOLX_GET_USER_START_ACTIVATION, user, flag)) {
            CheckDlgButton(IDC_STARTUP_ACTIVATION, flag != 0 ? ui::BST_CHECKED : ui::BST_UNCHECKED);
        }
    } else if (driver.GetByteSetting(halvern::NOLX_GET_START_ACTIVATION, flag) == 0) {
        CheckDlgButton(IDC_STARTUP_ACTIVATION, flag != 0 ? ui::BST_CHECKED : ui::BST_UNCHECKED);
    }
    if (driver.GetByteSetting(halvern::NOLX_GET_IDLE_ACTIVATION, flag) == 0) {
        CheckDlgButton(IDC_IDLE_ACTIVATION, flag != 0 ? ui::BST_CHECKED : ui::BST_UNCHECKED);
    }
    std::array<std::uint8_t, halvern::kVxdDwordSize> time{};
    if (driver.GetSetting(halvern::NOLX_GET_IDLE_TIME, time) == 0) {
        const std::uint32_t minutes = halvern::GetU32(time, 0) / kMillisecondsPerMinute;
        SetDlgItemText(IDC_IDLE_MINUTES, minutes == 0 ? "" : std::to_string(minutes));
    }
}

bool CSettingsDlg::ApplyWindows9x() {
    CVxdClient driver;
    const halvern::VxdUserName user = SessionUser();
    {
        FieldPassword logon(*this, IDC_LOGON_PASSWORD, FieldPassword::kMaxChars);
        FieldPassword retype(*this, IDC_LOGON_RETYPE, FieldPassword::kMaxChars);
        std::uint8_t setFlag = 1;
        if (!logon.Empty() ? !logon.SameAs(retype) : !retype.Empty()) {
            MessageBox("Please verify password", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
            return false;
        }
        if (logon.Empty()) {
            if (MessageBox("Are you sure to remove password ?", "Warning",
                           ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES) {
                return false;
            }
            setFlag = 0;
        }
        if (!StoreWindows9xPassword(driver, logon, setFlag)) {
            MessageBox("Password cannot be changed...", "Error", ui::MB_OK | ui::MB_ICONERROR);
            return false;
        }
    }

    const std::uint8_t active = GetDlgItemText(IDC_STATUS, kStatusChars + 1) == kActive ? 1 : 0;
    if (!HasSessionUser()) {
        driver.SetByteSetting(halvern::NOLX_SET_STATUS, active);
    } else {
        const int result = driver.SetUserStatus(user, active);
        if (result == CVxdClient::kUserStatusNotChanged) {
            MessageBox("Sorry, cannot change status...", "Error", ui::MB_OK | ui::MB_ICONERROR);
            return false;
        }
        if (result == CVxdClient::kUserStatusNotReloaded) {
            MessageBox("Sorry, cannot reload configuration files...", "Error",
                       ui::MB_OK | ui::MB_ICONERROR);
            return false;
        }
    }

    const std::uint8_t startup =
        IsDlgButtonChecked(IDC_STARTUP_ACTIVATION) == ui::BST_CHECKED ? 1 : 0;
    if (!HasSessionUser()) {
        driver.SetByteSetting(halvern::NOLX_SET_START_ACTIVATION, startup);
    } else {
        SendUserByte(halvern::NOLX_SET_USER_START_ACTIVATION, user, startup);
    }
    driver.SetByteSetting(halvern::NOLX_SET_IDLE_ACTIVATION,
                          IsDlgButtonChecked(IDC_IDLE_ACTIVATION) == ui::BST_CHECKED ? 1 : 0);
    // Four digits at most: 9999 minutes still fit the driver's 32-bit milliseconds.
    std::array<std::uint8_t, halvern::kVxdDwordSize> time{};
    halvern::PutU32(time, 0,
                    LeadingNumber(GetDlgItemText(IDC_IDLE_MINUTES, kIdleChars + 1), 9999) *
                        kMillisecondsPerMinute);
    driver.SetSetting(halvern::NOLX_SET_IDLE_TIME, time);

    RefreshFromDriver();
    MessageBox("Settings had been applied successfully", "Success",
               ui::MB_OK | ui::MB_ICONINFORMATION);
    changed_ = 0;
    UpdateControls();
    return true;
}

bool CSettingsDlg::StoreWindows9xPassword(CVxdClient& driver, const FieldPassword& logon,
                                          std::uint8_t setFlag) {
    if (driver.GetUserCount()) {
        // The user's password travels as typed; the driver encodes it itself.
        std::array<std::uint8_t, halvern::kVxdUserAndTextSize> request{};
        const halvern::VxdUserName user = SessionUser();
        std::copy(user.begin(), user.end(), request.begin());
        logon.CopyText(std::span(request).subspan(halvern::kVxdUserNameSize));
        std::uint8_t changed = 0;
        const win::LONG returned = halvern::CDriverDevice().CallDevice(
            halvern::kVxdDeviceName, halvern::NOLX_SET_USER_PASSWORD, request.data(),
            static_cast<win::DWORD>(request.size()), &changed, sizeof changed);
        halvern::CPasswordCodec::Wipe(request.data(), request.size());
        return returned > 0 && changed != 0;
    }
    halvern::PasswordRecord plain;
    logon.CopyText(plain.Password());
    plain.SetSetFlag(setFlag);
    const win::DWORD error = driver.SetLogonPassword(plain);
    halvern::CPasswordCodec::Wipe(plain.bytes.data(), plain.bytes.size());
    return error == 0;
}

void CSettingsDlg::UninstallWindows9x() {
    CVxdClient().SwitchOffProtection(halvern::NOLX_GET_SWITCH, halvern::NOLX_SET_SWITCH);
    // One byte more than the read takes, so that a full value still ends with a terminator.
    std::array<char, halvern::CRegistryStore::kLegacyReadCapacity + 1> path{};
    if (!halvern::CRegistryStore().ReadLegacyValue(halvern::reg::kApplicationPath, path.data(),
                                                   halvern::CRegistryStore::kLegacyReadCapacity)) {
        return;
    }
    const std::string command = std::string(path.data()) + kUninstaller;
    if (win::WinExec(command.c_str(), win::SW_SHOWNORMAL) < kWinExecFirstSuccess) {
        MessageBox("Sorry, cannot uninstall...", "Error", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    EndDialog(ui::IDCANCEL);
    if (mainWindow_.destroy) {
        mainWindow_.destroy();
    }
}

}  // namespace halvgate
