// The protected items window: "Add Item to List" with its validation rules, and modifying an
// existing item.
#include <array>
#include <cstdint>
#include <string>

#include "common/item_columns.h"
#include "common/item_rights.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "halvgate/config/item_converter.h"
#include "halvgate/mainwindow/item_list_helper.h"
#include "halvgate/mainwindow/list_view_item_rows.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "halvgate/res/icon_resources.h"
#include "platform/ascii_case.h"
#include "platform/win32_api.h"

namespace halvgate {

using namespace protected_items_dlg;
namespace {

// Buffer length, in characters, given to GetWindowsDirectoryA; a Windows directory that does not
// fit is treated as unavailable by WindowsDirectory.
constexpr win::UINT kWindowsDirChars = 250;
// Rights whose restriction would lock the user out of the program's own folder.
constexpr std::uint32_t kLockoutRights =
    halvern::kInvisibleBit | halvern::kOpenBit | halvern::kReadBit | halvern::kExecuteBit;

// True only when the path exists and is a directory; a missing path gives INVALID_FILE_ATTRIBUTES
// and so false, which makes OnAddItem show it with the file picture.
bool IsExistingDirectory(const std::string& path) {
    const win::DWORD attributes = win::GetFileAttributesA(path.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES &&
           (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The Windows directory, or empty when it cannot be had whole.
std::string WindowsDirectory() {
    std::array<char, kWindowsDirChars> buffer{};
    const win::UINT length = win::GetWindowsDirectoryA(buffer.data(), kWindowsDirChars);
    // Zero means the call failed; a result at or above the buffer length means the buffer was too
    // small and holds no usable text, so both cases return empty.
    if (length == 0 || length >= kWindowsDirChars) {
        return {};
    }
    return std::string(buffer.data(), length);
}

// ApplicationPath without one trailing backslash, or empty when it is not set.
std::string ApplicationPath() {
    // One byte more than the capacity handed to ReadValue, and zero-filled, so the string read
    // back always ends inside the buffer.
    std::array<char, halvern::CRegistryStore::kReadCapacity + 1> buffer{};
    if (!halvern::CRegistryStore().ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                             halvern::reg::kApplicationPath, buffer.data(),
                                             halvern::CRegistryStore::kReadCapacity)) {
        return {};
    }
    std::string path(buffer.data());
    // Size above 1 keeps a lone backslash intact; for example "C:\Halvern\" becomes "C:\Halvern",
    // so the prefix test in RefusedByRules also matches "C:\Halvern\x.txt".
    if (path.size() > 1 && path.back() == '\\') {
        path.pop_back();
    }
    return path;
}

}  // namespace

// Returns true when the item must not be added, after telling the user why. The checks run in a
// fixed order: empty path, bare wildcard, drive-root wildcard (confirmation only), Windows folder,
// Documents and Settings, the program's own folder. Only the last check depends on mask.
bool CProtectedItemsDlg::RefusedByRules(const std::string& path, std::uint32_t mask) {
    if (path.empty()) {
        MessageBox("Please supply file / folder to protect", "Error", ui::MB_OK);
        // Focus goes back to the path box so the user can type the missing path.
        GotoDlgCtrl(IDC_PATH);
        return true;
    }
    if (path == "*" || path == "*.*") {
        MessageBox("This item is not permitted", "Error", ui::MB_OK);
        return true;
    }
    // substr(3) skips a drive prefix such as "C:\". So "C:\*" or "D:\*.*" asks for confirmation,
    // and any answer other than Yes refuses the item.
    if (path.size() >= 4 && (path.substr(3) == "*" || path.substr(3) == "*.*")) {
        if (MessageBox("Are you sure to add this item ?", "Warning",
                       ui::MB_YESNO | ui::MB_ICONEXCLAMATION) != ui::IDYES) {
            return true;
        }
    }
    const std::string windows = WindowsDirectory();
    // The whole path is compared, ignoring case. "c:\windows" matches, but "C:\Windows\" and any
    // subfolder do not.
    if (!windows.empty() && ascii::EqualsNoCase(path, windows)) {
        MessageBox(
            "Windows folder may not be protected.\r\nYou may instead protect *.EXE, *.DLL, etc. "
            "files inside Windows folder",
            "Error", ui::MB_OK | ui::MB_ICONSTOP);
        return true;
    }
    // Only the drive letter is compared with the Windows directory's, and the text after the first
    // three characters must be exactly "Documents and Settings". With Windows on C:, "c:\documents
    // and settings" is refused.
    if (!windows.empty() && path.size() > 3 &&
        ascii::EqualsNoCase(path.substr(0, 1), windows.substr(0, 1)) &&
        ascii::EqualsNoCase(path.substr(3), "Documents and Settings")) {
        MessageBox(
            "Documents and Settings folder may not be protected.\r\nYou may instead protect "
            "MYFILE.TXT file inside this folder.",
            "Error", ui::MB_OK | ui::MB_ICONSTOP);
        return true;
    }
    // The own-folder check runs only when at least one of the four lockout bits is clear in mask.
    // A mask with all four set skips it.
    if ((~mask & kLockoutRights) != 0) {
        // An empty ApplicationPath would be a prefix of every path: it protects nothing.
        const std::string own = ApplicationPath();
        if (!own.empty() && ascii::StartsWithNoCase(path, own)) {
            MessageBox(
                "Halvern 2001 directory and files should be accessible...\r\nJust make them read "
                "only will be OK\r\nPlease change your protection...",
                "Error", ui::MB_OK);
            return true;
        }
    }
    return false;
}

void CProtectedItemsDlg::OnAddItem() {
    const std::string path = GetDlgItemText(IDC_PATH, kPathChars + 1);
    if (RefusedByRules(path, MaskFromEditor())) {
        return;
    }
    ui::ListView& list = ItemList();
    CItemListHelper helper;
    // A path already in the list is never added twice. Instead, that row is selected and the user
    // is offered a modify; No or Cancel leaves the list as it was.
    const int existing = helper.FindRowByName(list, path);
    if (existing >= 0) {
        // Clears selection and focus on every row so that the existing row is the only one
        // selected, which is the row FirstSelectedRow then finds in ModifySelectedItem.
        for (int row = 0; row < list.GetItemCount(); ++row) {
            list.SetItemState(row, 0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
        }
        list.SetItemState(existing, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                          ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
        RefreshListButtons();
        if (MessageBox("Item already exists, modify item instead ?", "Warning",
                       ui::MB_YESNOCANCEL) == ui::IDYES) {
            ModifySelectedItem();
        }
        return;
    }
    const bool windows9x = IsWindows9x();
    // On Windows 9x a nonzero lastItemIndex_ caps the row count: with lastItemIndex_ 50 and 50
    // rows, the add is refused. On NT, or when lastItemIndex_ is 0, there is no cap.
    const bool limited = windows9x && lastItemIndex_ > 0;
    if (limited && static_cast<win::DWORD>(list.GetItemCount()) >= lastItemIndex_) {
        MessageBox("The protection list is full: no more items can be added", "Error", ui::MB_OK);
        return;
    }

    const bool directory = IsExistingDirectory(path);
    // The new row is appended at the end; an existing directory gets the closed-folder picture,
    // and anything else gets the text-sheet picture.
    const int row = list.InsertItem(list.GetItemCount(), path,
                                    directory ? kPictureFolderClosed : kPictureSheetText);
    CItemConverter converter;
    ListViewItemRows rows(list);
    const std::uint32_t mask = MaskFromEditor();
    if (windows9x) {
        // The new row is filled from the editor's mask with the active status, using the converter
        // form that matches the platform.
        converter.MaskToRow9x(rows, mask, halvern::kStatusActive, row);
    } else {
        converter.MaskToRow(rows, mask, halvern::kStatusActive, row);
    }

    // A Windows 9x folder protects nothing inside it without its companion wildcard item.
    if (windows9x && directory && lastItemIndex_ > 0) {
        // The companion is added only while the table has room for one more row. With
        // lastItemIndex_ 10, a folder at row 8 gets its companion at row 9; a folder at row 9 only
        // gets the message.
        if (static_cast<win::DWORD>(row + 1) < lastItemIndex_) {
            // "C:\folder" becomes "C:\folder\*", and "C:\" becomes "C:\*".
            const std::string wildcard = path + (path.back() == '\\' ? "*" : "\\*");
            const int companion = list.InsertItem(row + 1, wildcard, kPictureSheetText);
            // The companion takes the folder's mask plus the recursive bit.
            converter.MaskToRow9x(rows, mask | halvern::kRecursiveBit, halvern::kStatusActive,
                                  companion);
        } else {
            MessageBox(
                "If you protect folder in Windows 9x, you'll also need to protect all files "
                "inside the folder, by adding '\\*'.\r\nFor example, if you protect "
                "C:\\folder_name, you'll also need to protect C:\\folder_name\\*",
                "Information", ui::MB_OK);
        }
    }
    SetChangesPending();
    RefreshApplyButtons();
    RefreshListButtons();
}

// Rewrites a row from the path box and the editor's mask. When the path already names another row,
// that row is rewritten after a Yes, and the selected row keeps its old content, so no duplicate
// path appears.
void CProtectedItemsDlg::ModifySelectedItem() {
    ui::ListView& list = ItemList();
    CItemListHelper helper;
    const int selected = helper.FirstSelectedRow(list);
    if (selected < 0) {
        MessageBox("Please select item first", "Information", ui::MB_OK);
        return;
    }
    const std::string path = GetDlgItemText(IDC_PATH, kPathChars + 1);
    int target = selected;
    const int found = helper.FindRowByName(list, path);
    if (found >= 0 && found != selected) {
        const std::string question = "Changing item to " + path +
                                     " will change protection options, since this item already "
                                     "exists. Continue ?";
        if (MessageBox(question, "Warning", ui::MB_YESNOCANCEL) != ui::IDYES) {
            return;
        }
        target = found;
    }
    list.SetItemText(target, halvern::kPathColumn, path);
    CItemConverter converter;
    ListViewItemRows rows(list);
    const std::uint32_t mask = MaskFromEditor();
    if (IsWindows9x()) {
        converter.MaskToRow9x(rows, mask, halvern::kStatusActive, target);
    } else {
        converter.MaskToRow(rows, mask, halvern::kStatusActive, target);
    }
    SetChangesPending();
    RefreshApplyButtons();
}

}  // namespace halvgate
