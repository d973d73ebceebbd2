/*
 * Lets the user choose where the configuration lives: the default location or a custom directory.
 * OnInitDialog reads the choice and path, from the legacy store on Windows 9x or from the service
 * key otherwise. Every edit, click or browse sets changed_, which UpdateControls turns into the
 * Apply button's state. Apply writes both values back to the same store and clears changed_.
 * Closing with changes pending asks whether to apply them first.
 */
#include "halvgate/settings/config_location_dlg.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/os_family.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "halvgate/settings/config_location_dlg_ids.h"
#include "halvgate/settings/registry_number.h"
#include "ui/common_dialogs.h"

namespace halvgate {

using namespace config_location_dlg;
using N = ui::Notify;

// Both radios share OnChoice; Close reaches OnCloseButton both from its button and from OnClose.
const ui::MessageMapEntry<CConfigLocationDlg> CConfigLocationDlg::kMessageMap[] = {
    {N::Clicked, IDC_DEFAULT, &CConfigLocationDlg::OnChoice},
    {N::Clicked, IDC_CUSTOM, &CConfigLocationDlg::OnChoice},
    {N::Changed, IDC_PATH, &CConfigLocationDlg::OnPathChanged},
    {N::Clicked, IDC_BROWSE, &CConfigLocationDlg::OnBrowse},
    {N::Clicked, IDC_APPLY, &CConfigLocationDlg::OnApply},
    {N::Clicked, IDC_CLOSE, &CConfigLocationDlg::OnCloseButton},
};

namespace {

// Bytes handed to each registry read of the path; the array adds the terminator byte.
constexpr std::size_t kPathBufferSize = 300;

}  // namespace

CConfigLocationDlg::CConfigLocationDlg() : ui::Dialog(Template(), nullptr) {
    SetMessageMap<CConfigLocationDlg>(this, kMessageMap);
}

// Asked at each use, so the reads and writes always follow the running system.
bool CConfigLocationDlg::IsWindows9x() const {
    return halvern::IsWindows9x(halvern::COsFamily().GetPlatformId());
}

bool CConfigLocationDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    Item(IDC_PATH).LimitText(kPathChars);
    // One byte more than any read takes, so that the text always ends with a terminator. A
    // value longer than the read's capacity (250 bytes, 180 through the legacy read) is a
    // failed read and leaves the field empty.
    std::array<char, kPathBufferSize + 1> path{};
    // Four zeroed bytes: a missing value reads as Default, and the 9x read fills only the first
    // byte.
    std::array<std::uint8_t, 4> choice{};
    halvern::CRegistryStore store;
    if (IsWindows9x()) {
        store.ReadLegacyValue(halvern::reg::kLocationCode, choice.data(), 1);
        store.ReadLegacyValue(halvern::reg::kCustomLocation, path.data(), kPathBufferSize);
    } else {
        store.ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, halvern::reg::kConfigLoc,
                        choice.data(), static_cast<win::DWORD>(choice.size()));
        store.ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                        halvern::reg::kConfigLocation, path.data(), kPathBufferSize);
    }
    // Any non-zero byte means Custom, so a value of 1 in any of the four bytes selects it.
    const bool custom = choice != std::array<std::uint8_t, 4>{};
    CheckDlgButton(IDC_CUSTOM, custom ? ui::BST_CHECKED : ui::BST_UNCHECKED);
    CheckDlgButton(IDC_DEFAULT, custom ? ui::BST_UNCHECKED : ui::BST_CHECKED);
    // Also for Default, so that a custom directory chosen before stays visible, greyed.
    SetDlgItemText(IDC_PATH, path.data());
    changed_ = 0;
    UpdateControls();
    return true;
}

// With neither radio checked, the path field and browse button keep their last state.
void CConfigLocationDlg::UpdateControls() {
    if (IsDlgButtonChecked(IDC_DEFAULT) == ui::BST_CHECKED) {
        EnableDlgItem(IDC_PATH, false);
        EnableDlgItem(IDC_BROWSE, false);
    } else if (IsDlgButtonChecked(IDC_CUSTOM) == ui::BST_CHECKED) {
        EnableDlgItem(IDC_PATH, true);
        EnableDlgItem(IDC_BROWSE, true);
    }
    // Apply is enabled only while something is pending.
    EnableDlgItem(IDC_APPLY, changed_ != 0);
}

void CConfigLocationDlg::OnChoice() {
    changed_ = 1;
    UpdateControls();
}

void CConfigLocationDlg::OnPathChanged() {
    changed_ = 1;
    UpdateControls();
}

// The browser starts at the drives; a cancelled browse keeps the current text.
void CConfigLocationDlg::OnBrowse() {
    ui::BrowseFolderRequest request;
    request.title = "Choose a folder / directory";
    request.rootCsidl = ui::CSIDL_DRIVES;
    request.flags = 0;
    if (ui::BrowseForFolder(this, request) && !request.path.empty()) {
        SetDlgItemText(IDC_PATH, request.path);
    }
    // Also after a cancelled browser.
    changed_ = 1;
    UpdateControls();
}

// The location code is written only when a radio is checked, while the path is written every time,
// so Default keeps the last custom directory for later.
void CConfigLocationDlg::Apply() {
    const bool byDefault = IsDlgButtonChecked(IDC_DEFAULT) == ui::BST_CHECKED;
    const bool custom = IsDlgButtonChecked(IDC_CUSTOM) == ui::BST_CHECKED;
    // The limit includes the terminator, so the text holds at most kPathChars characters.
    const std::string path = GetDlgItemText(IDC_PATH, kPathChars + 1);
    // Example: a path of 6 characters is written as 7 bytes, its terminator included; an empty
    // path is written as 1 byte.
    const auto pathSize = static_cast<win::DWORD>(path.size() + 1);
    halvern::CRegistryStore store;
    if (IsWindows9x()) {
        if (byDefault || custom) {
            const std::uint8_t code = custom ? 1 : 0;
            store.WriteLegacyBinaryValue(halvern::reg::kLocationCode, &code, 1);
        }
        store.WriteLegacyBinaryValue(halvern::reg::kCustomLocation, path.c_str(), pathSize);
    } else {
        if (byDefault || custom) {
            // On NT the choice is stored as a number, where 9x stores one byte.
            WriteRegistryNumber(halvern::kServiceKey, halvern::reg::kConfigLoc, custom ? 1 : 0);
        }
        store.WriteStringValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                               halvern::reg::kConfigLocation, path.c_str(), pathSize);
    }
    // Cleared before the message box, so Apply is already greyed while the message shows.
    changed_ = 0;
    UpdateControls();
    MessageBox("Changes had been applied", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CConfigLocationDlg::OnApply() {
    Apply();
}

// Yes applies and closes, No closes without writing, and Cancel keeps the dialog open with its
// changes.
void CConfigLocationDlg::OnCloseButton() {
    if (changed_ != 0) {
        const int answer =
            MessageBox("Changes had been made. Save and apply changes before leaving ?", "Warning",
                       ui::MB_YESNOCANCEL | ui::MB_ICONWARNING);
        if (answer == ui::IDCANCEL) {
            return;
        }
        if (answer == ui::IDYES) {
            Apply();
        }
    }
    // Reset so that a later close does not ask again.
    changed_ = 0;
    EndDialog(ui::IDCANCEL);
}

// The window's close box takes the same path, so pending changes are never dropped without the
// question.
void CConfigLocationDlg::OnClose() {
    OnCloseButton();
}

}  // namespace halvgate
