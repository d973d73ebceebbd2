// The protected items window: loading, applying and reloading the configuration, Close and
// the window's destruction.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "common/vxd_protocol.h"
#include "halvgate/config/config_file.h"
#include "halvgate/driver/vxd_client.h"
#include "halvgate/guard/module_list_file.h"
#include "halvgate/guard/safe_programs_dlg.h"
#include "halvgate/mainwindow/list_view_item_rows.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "halvgate/settings/config_reflection.h"

namespace halvgate {
namespace {

constexpr std::uint8_t kUnlock = 0;

}  // namespace

using namespace protected_items_dlg;

int CProtectedItemsDlg::LoadConfiguration(const std::string& itemFile,
                                          const std::string& moduleFile, bool loadHeader,
                                          bool loadItems, bool loadModuleLists) {
    CConfigFile file;
    if (loadHeader && !file.ReadHeader(itemFile.c_str(), header_)) {
        file.SetDefaultHeader(header_);
    }
    if (loadItems) {
        ListViewItemRows rows(ItemList());
        rows.DeleteAllRows();
        file.ReadItems(itemFile.c_str(), rows);
    }
    if (loadModuleLists) {
        // The hidden lists hold the program guard's module lists for the Define Safe Programs
        // dialog; a missing or short file leaves them empty.
        std::vector<std::string> authorized;
        std::vector<std::string> unauthorized;
        ModuleListFile().LoadModuleLists(moduleFile, authorized, unauthorized);
        for (const auto& [id, names] : {std::pair{IDC_AUTHORIZED_MODULES, &authorized},
                                        std::pair{IDC_UNAUTHORIZED_MODULES, &unauthorized}}) {
            ui::ListView& list = List(id);
            list.DeleteAllItems();
            for (const std::string& name : *names) {
                list.InsertItem(list.GetItemCount(), name);
            }
        }
    }
    return halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG);
}

void CProtectedItemsDlg::OnDefineSafePrograms() {
    std::vector<std::string> authorized;
    std::vector<std::string> unauthorized;
    for (const auto& [id, names] : {std::pair{IDC_AUTHORIZED_MODULES, &authorized},
                                    std::pair{IDC_UNAUTHORIZED_MODULES, &unauthorized}}) {
        const ui::ListView& list = List(id);
        for (int row = 0; row < list.GetItemCount(); ++row) {
            names->push_back(list.GetItemText(row, 0));
        }
    }
    SafeProgramsDialog dialog(this, authorized, unauthorized, moduleFilePath_);
    dialog.DoModal();
    // The dialog never writes the window's lists: they are read again from the file.
    LoadConfiguration(itemFilePath_, moduleFilePath_, false, false, true);
}

void CProtectedItemsDlg::OnReload() {
    if (IsWindows9x()) {
        ListViewItemRows rows(ItemList());
        CVxdClient().LoadItemsFromDriver(rows, lastItemIndex_);
    } else {
        LoadConfiguration(itemFilePath_, moduleFilePath_, true, true, true);
    }
    changesPending_ = 0;
    RefreshApplyButtons();
    RefreshListButtons();
}

bool CProtectedItemsDlg::ApplyNt() {
    // Written beside the old file and renamed over it: a failed write leaves the configuration
    // the driver already has intact.
    if (!CConfigFile().ReplaceItemFile(itemFilePath_.c_str(), header_,
                                       ListViewItemRows(ItemList()))) {
        MessageBox("Error detected when trying to apply", "Error", ui::MB_OK);
        return false;
    }
    halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG);
    MessageBox("Changes had been applied successfully", "Success!", ui::MB_OK);
    changesPending_ = 0;
    RefreshApplyButtons();
    RefreshListButtons();
    return true;
}

// Named users on the driver select the per-user form of the table.
bool CProtectedItemsDlg::SaveToDriver9x() {
    CVxdClient driver;
    const ListViewItemRows rows(ItemList());
    if (driver.GetUserCount()) {
        return driver.SaveItemsToDriverForUser(*this, rows, sessionUserName_, lastItemIndex_);
    }
    const bool saved = driver.SaveItemsToDriver(*this, rows, lastItemIndex_);
    // A setup that asked for reflection gets the driver's file copied to its custom location.
    // Only a whole rewrite is copied: a table the save left half-written would otherwise
    // replace the good copy there.
    if (saved) {
        CConfigReflection().ReflectToCustomLocation();
    }
    return saved;
}

void CProtectedItemsDlg::Apply9x() {
    if (SaveToDriver9x()) {
        changesPending_ = 0;
        RefreshApplyButtons();
        RefreshListButtons();
        MessageBox("Changes had been applied", "Information", ui::MB_OK);
    }
    // Whatever was stored, the driver takes up its table again.
    std::uint8_t reloaded = 0;
    const win::LONG returned = halvern::CDriverDevice().CallDevice(
        halvern::kVxdDeviceName, halvern::NOLX_RELOAD, nullptr, 0, &reloaded, sizeof reloaded);
    if (returned < static_cast<win::LONG>(sizeof reloaded) || reloaded == 0) {
        MessageBox("Sorry, cannot reload configuration files", "Error", ui::MB_OK);
    }
}

void CProtectedItemsDlg::OnApply() {
    if (IsWindows9x()) {
        Apply9x();
    } else {
        ApplyNt();
    }
}

void CProtectedItemsDlg::OnCloseButton() {
    OnClose();
}

void CProtectedItemsDlg::OnClose() {
    if (changesPending_ != 0) {
        const int answer =
            MessageBox("Changes had been made. Save and apply changes before leaving ?", "Warning",
                       ui::MB_YESNOCANCEL);
        if (answer == ui::IDCANCEL) {
            return;
        }
        if (answer == ui::IDYES) {
            OnApply();
            // A failed apply keeps the window open, so that the edits are not lost unnoticed.
            if (changesPending_ != 0) {
                return;
            }
        }
        changesPending_ = 0;
    }
    if (switchOff_ != 0) {
        SwitchProtectionOn();
    }
    EndDialog(ui::IDCANCEL);
}

// Only the session this window took is released: a session another monitor took since, under
// another name, stays with it.
void CProtectedItemsDlg::ReleaseSession9x() {
    if (!sessionHeld_) {
        return;
    }
    CVxdClient driver;
    halvern::SessionReply session;
    if (driver.QuerySession(session)) {
        return;
    }
    if (session.Locker() == halvern::VxdUserNameText(sessionUserName_)) {
        driver.SetSession(kUnlock, sessionUserName_);
        driver.SetMonitorWindow(false);
    }
    sessionHeld_ = false;
}

void CProtectedItemsDlg::OnDestroy() {
    if (IsWindows9x()) {
        ReleaseSession9x();
    } else if (noSwitchBack_ == 0) {
        SwitchProtectionOn();
    }
    ui::Dialog::OnDestroy();
}

}  // namespace halvgate
