// The protected items window's dialog initialisation: Halvgate's start-up.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/config_paths.h"
#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "common/vxd_protocol.h"
#include "halvgate/access/login_dlg.h"
#include "halvgate/driver/vxd_client.h"
#include "halvgate/mainwindow/item_image_list.h"
#include "halvgate/mainwindow/list_view_item_rows.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "halvgate/res/icon_resources.h"
#include "halvgate/res/string_table.h"
#include "platform/win32_api.h"
#include "ui/resources.h"

namespace halvgate {

using namespace protected_items_dlg;
namespace {

// Starting value for the instance query: if the driver does not answer, the value stays 1 and this
// instance may run.
constexpr std::uint32_t kDriverNotConsulted = 1;
// The query's answer when another instance already holds the driver; only this value stops
// start-up.
constexpr std::uint32_t kAnotherInstance = 0;
// The login dialog's DoModal result for OK: the loop shows the login again until it has verified.
constexpr int kLoginOk = 1;
// DoModal result that closes the whole program instead of retrying.
constexpr int kLoginClosed = 2;
// NOLX_SET_SWITCH and NOLX_SET_SESSION inputs.
constexpr std::uint8_t kSwitchOn = 1;
// With kSwitchOn, the byte written through NOLX_SET_SWITCH.
constexpr std::uint8_t kSwitchOff = 0;
// Passed to SetSession to take the driver's session for this window.
constexpr std::uint8_t kLock = 1;

}  // namespace

// Both start-ups can end the dialog; closeAfterStartUp_ is set only by a failed or closed login,
// and then OnClose runs at once.
bool CProtectedItemsDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();

    const std::string about = ui::LoadString(IDS_ABOUTBOX);
    // The separator and the About entry are added only when the template has a system menu and the
    // string table has the text.
    if (Template().systemMenu && !about.empty()) {
        AppendSystemMenuItem(0, "");
        AppendSystemMenuItem(IDM_ABOUTBOX, about);
    }
    SetIcon(IDR_MAINFRAME);

    // These flags are reset before either start-up, so each run of the dialog starts with nothing
    // pending and no forced close.
    noSwitchBack_ = 0;
    changesPending_ = 0;
    closeAfterStartUp_ = false;

    // Disable is the action an empty editor starts with, on both platforms.
    CheckDlgButton(IDC_ACTION_DISABLE, ui::BST_CHECKED);
    if (IsWindows9x()) {
        StartUpWindows9x();
    } else {
        StartUpNt();
    }
    if (closeAfterStartUp_) {
        OnClose();
    }
    return true;
}

// Builds the item list, loads the configuration with protection briefly off, then either runs the
// login or leaves protection off when no logon password is set.
void CProtectedItemsDlg::StartUpNt() {
    halvern::CDriverDevice driver;
    // A driver that cannot be asked lets this instance run.
    std::uint32_t mayRun = kDriverNotConsulted;
    driver.SendQuery(halvern::IOCTL_HALVGATE_QUERY_INSTANCE, mayRun);
    // noSwitchBack_ is set before the window ends, so that closing this refused instance is marked
    // apart from a normal close.
    if (mayRun == kAnotherInstance) {
        noSwitchBack_ = 1;
        MessageBox(
            "There's another instance of Halvern 2001...\r\nIf there's not, you may need to "
            "restart your computer first, then please try again",
            "Error", ui::MB_OK);
        EndDialog(ui::IDOK);
        return;
    }

    itemImages_ = std::make_unique<ui::ImageList>();
    // If the pictures cannot be built, the image list is dropped rather than half kept.
    if (!ItemImageList().Build(*itemImages_)) {
        itemImages_.reset();
    }
    InsertItemColumns();
    RefreshApplyButtons();
    RefreshListButtons();
    // Add Item starts disabled; only the editor's handlers can turn it on.
    EnableDlgItem(IDC_ADD_ITEM, false);

    // Without a Windows directory the paths stay empty: the load finds nothing and Apply
    // reports its failure.
    halvern::CConfigPaths().BuildConfigPaths(itemFilePath_, moduleFilePath_);

    // Protection is off during the load so that the driver does not block this program while it
    // reads its own item and module files.
    driver.SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_OFF);
    LoadConfiguration(itemFilePath_, moduleFilePath_, true, true, true);
    // The "All" buttons follow the rows just loaded.
    RefreshListButtons();
    driver.SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_ON);

    // With a logon password, protection goes back on and the login decides what follows. Without
    // one, the window runs with protection switched off.
    if (header_.LogonPasswordSet() != 0) {
        ReadLoginChoices();
        // Only a stored status of 1 sends the status command; any other value leaves the driver as
        // it is.
        if (header_.ProtectionStatus() == 1) {
            driver.SendCommand(halvern::IOCTL_HALVGATE_STATUS_ACTIVE);
        }
        driver.SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_ON);
        RunLogin();
    } else {
        switchOff_ = 1;
        loginOnly_ = 0;
        driver.SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_OFF);
    }
}

// The Windows 9x start-up: the driver keeps the items and the logon password, and its session
// keeps a second monitor out while this one is open.
void CProtectedItemsDlg::StartUpWindows9x() {
    EnableDlgItem(IDC_SAFE_PROGRAMS, false);
    ShowDlgItem(IDC_SAFE_PROGRAMS, false);
    EnableDlgItem(IDC_ACTION_PROMPT, false);
    ShowDlgItem(IDC_ACTION_PROMPT, false);
    EnableDlgItem(IDC_ACTION_ASK_PASSWORD, false);
    ShowDlgItem(IDC_ACTION_ASK_PASSWORD, false);
    ShowDlgItem(IDC_RIGHT_RECURSIVE, true);
    EnableDlgItem(IDC_RIGHT_RECURSIVE, true);

    // Switches protection on and takes the driver's session, refusing to run if another holder has
    // it. When the driver reports no users, it reads the capacity and password, runs the login and
    // loads the driver's items into the list.
    CVxdClient driver;
    driver.SetByteSetting(halvern::NOLX_SET_SWITCH, kSwitchOn);
    std::uint8_t status = 0;
    // The status is written back only when the read succeeds (0) and reports 1.
    if (driver.GetByteSetting(halvern::NOLX_GET_STATUS, status) == 0 && status == 1) {
        driver.SetByteSetting(halvern::NOLX_SET_STATUS, 1);
    }

    halvern::SessionReply session;
    // On failure the reply may name who holds the session; an empty name gives the general
    // message.
    if (!driver.QuerySession(session)) {
        const std::string locker = session.Locker();
        MessageBox(locker.empty() ? "Sorry, session is in use or Halvern is not active."
                                  : "Sorry, session is locked by " + locker,
                   "Error", ui::MB_OK);
        EndDialog(ui::IDOK);
        return;
    }
    driver.SetSession(kLock, halvern::VxdUserName{});
    // Set only after SetSession, so release on destruction happens only for a session this window
    // took.
    sessionHeld_ = true;

    if (!driver.GetUserCount()) {
        sessionUserName_ = halvern::VxdUserName{};
        driver.SetSession(kLock, sessionUserName_);

        std::uint32_t capacity = 0;
        // A table without slots, like a capacity the driver would not give, sets no limit.
        lastItemIndex_ = driver.GetCapacity(capacity) == 0 && capacity > 0 ? capacity - 1 : 0;
        driver.SetMonitorWindow(true);

        halvern::PasswordRecord password;
        // The stored password is copied into the header so that the login dialog, which checks
        // against header_, sees it.
        if (driver.GetLogonPassword(password) == 0 && password.SetFlag() != 0) {
            ReadLoginChoices();
            std::copy(password.Password().begin(), password.Password().end(),
                      header_.LogonPassword().begin());
            RunLogin();
        }

        // Protection stays off while the window is open, whatever the login chose.
        switchOff_ = 1;
        // Protection is switched off here even when the login ended the dialog, since the code
        // goes on to load the items.
        driver.SetByteSetting(halvern::NOLX_SET_SWITCH, kSwitchOff);

        ListViewItemRows rows(ItemList());
        driver.InsertItemColumns(rows);
        driver.LoadItemsFromDriver(rows, lastItemIndex_);
        // The freshly loaded rows match the driver, so nothing is pending and Apply starts
        // disabled.
        changesPending_ = 0;
        RefreshApplyButtons();
        RefreshListButtons();
    }
    GotoDlgCtrl(IDC_PATH);
}

// Fills loginOnly_ and switchOff_ from the service key, 4 bytes each; a missing value leaves 0 in
// place. Both at 0 is turned into switchOff_ = 1, so the login always offers a choice.
void CProtectedItemsDlg::ReadLoginChoices() {
    loginOnly_ = 0;
    switchOff_ = 0;
    halvern::CRegistryStore store;
    store.ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, halvern::reg::kLoginOnly,
                    &loginOnly_, sizeof loginOnly_);
    store.ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, halvern::reg::kDisableEnable,
                    &switchOff_, sizeof switchOff_);
    if (loginOnly_ == 0 && switchOff_ == 0) {
        switchOff_ = 1;
    }
}

// CLoginDlg is given verified and the two choices, and the loop reads verified after each run.
void CProtectedItemsDlg::RunLogin() {
    win::DWORD verified = 0;
    CLoginDlg login(header_, verified, switchOff_, loginOnly_);
    // OK without verification shows the login again; Closed or any other result ends the loop, and
    // an unverified login closes the program.
    while (verified == 0) {
        const int result = login.DoModal();
        if (result == kLoginOk) {
            continue;
        }
        if (result == kLoginClosed) {
            closeAfterStartUp_ = true;
            EndDialog(ui::IDOK);
        }
        break;
    }
    if (verified == 0) {
        closeAfterStartUp_ = true;
        EndDialog(ui::IDOK);
        return;
    }
    // The verified choices are stored so that the next start-up reads them back in
    // ReadLoginChoices.
    halvern::CRegistryStore store;
    store.WriteBinaryValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, halvern::reg::kLoginOnly,
                           &loginOnly_, sizeof loginOnly_);
    store.WriteBinaryValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                           halvern::reg::kDisableEnable, &switchOff_, sizeof switchOff_);
    if (switchOff_ != 0) {
        SwitchProtectionOff();
    }
    // Login only ends the window after the login: on Windows 9x by switching protection off, on NT
    // by the driver's login-only command.
    if (loginOnly_ != 0) {
        if (IsWindows9x()) {
            SwitchProtectionOff();
        } else {
            halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_LOGIN_ONLY);
        }
        EndDialog(ui::IDOK);
    }
}

// Each call opens a fresh driver client, so this can run without a session or device handle kept
// by the window.
void CProtectedItemsDlg::SwitchProtectionOff() {
    if (IsWindows9x()) {
        CVxdClient().SetByteSetting(halvern::NOLX_SET_SWITCH, kSwitchOff);
    } else {
        halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_OFF);
    }
}

// Mirror of SwitchProtectionOff, with the same per-call client.
void CProtectedItemsDlg::SwitchProtectionOn() {
    if (IsWindows9x()) {
        CVxdClient().SetByteSetting(halvern::NOLX_SET_SWITCH, kSwitchOn);
    } else {
        halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_ON);
    }
}

}  // namespace halvgate
