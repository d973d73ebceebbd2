/*
 * Runs the protected items window. A message map sends control notifications to handlers that edit
 * the item list, drag its rows and drive the item editor's check boxes. The list control is the
 * only store of items: handlers reach it through ItemList, and for conversions through
 * ListViewItemRows and ProtectedItemsCheckBoxes with CItemConverter, choosing the 9x or NT form
 * from IsWindows9x on each call. Every edit calls SetChangesPending, and RefreshApplyButtons then
 * enables Apply and Reload only while changes are pending. After the rights change, ApplyOpenLock
 * re-applies the Open lock.
 */
#include "halvgate/mainwindow/protected_items_dlg.h"

#include "common/driver_device.h"
#include "common/item_columns.h"
#include "common/nt_protocol.h"
#include "common/os_family.h"
#include "common/registry_keys.h"
#include "halvgate/config/item_converter.h"
#include "halvgate/mainwindow/about_dlg.h"
#include "halvgate/mainwindow/item_image_list.h"
#include "halvgate/mainwindow/item_list_helper.h"
#include "halvgate/mainwindow/item_list_sorter.h"
#include "halvgate/mainwindow/list_view_item_rows.h"
#include "halvgate/mainwindow/protected_items_check_boxes.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "halvgate/res/icon_resources.h"
#include "halvgate/settings/settings_dlg.h"
#include "ui/common_dialogs.h"

namespace halvgate {

using namespace protected_items_dlg;

using N = ui::Notify;

// Maps a notification code and control id to a handler. Every right except Write Modify and Write
// Append shares OnRightClicked, and the list's SetFocus and KillFocus both go to OnListFocus.
// Recursive and the action buttons have no entry.
const ui::MessageMapEntry<CProtectedItemsDlg> CProtectedItemsDlg::kMessageMap[] = {
    {N::Clicked, IDC_BROWSE_FILE, &CProtectedItemsDlg::OnBrowseFile},
    {N::Clicked, IDC_SAFE_PROGRAMS, &CProtectedItemsDlg::OnDefineSafePrograms},
    {N::Clicked, IDC_BROWSE_DIR, &CProtectedItemsDlg::OnBrowseDir},
    {N::Changed, IDC_PATH, &CProtectedItemsDlg::OnPathChanged},
    {N::Clicked, IDC_PRESET_READ_ONLY, &CProtectedItemsDlg::OnPresetReadOnly},
    {N::Clicked, IDC_PRESET_NO_ACCESS, &CProtectedItemsDlg::OnPresetNoAccess},
    {N::Clicked, IDC_PRESET_FULL_HIDDEN, &CProtectedItemsDlg::OnPresetFullHidden},
    {N::Clicked, IDC_PRESET_INVISIBLE_ONLY, &CProtectedItemsDlg::OnPresetInvisibleOnly},
    {N::Clicked, IDC_CLEAR, &CProtectedItemsDlg::OnClear},
    {N::Clicked, IDC_RIGHT_CREATE, &CProtectedItemsDlg::OnRightClicked},
    {N::Clicked, IDC_RIGHT_OPEN, &CProtectedItemsDlg::OnRightClicked},
    {N::Clicked, IDC_RIGHT_READ, &CProtectedItemsDlg::OnRightClicked},
    {N::Clicked, IDC_RIGHT_WRITE_MODIFY, &CProtectedItemsDlg::OnWriteModifyClicked},
    {N::Clicked, IDC_RIGHT_WRITE_APPEND, &CProtectedItemsDlg::OnWriteAppendClicked},
    {N::Clicked, IDC_RIGHT_EXECUTE, &CProtectedItemsDlg::OnRightClicked},
    {N::Clicked, IDC_RIGHT_RENAME, &CProtectedItemsDlg::OnRightClicked},
    {N::Clicked, IDC_RIGHT_DELETE, &CProtectedItemsDlg::OnRightClicked},
    {N::Clicked, IDC_RIGHT_SET_ATTRIBUTE, &CProtectedItemsDlg::OnRightClicked},
    {N::Clicked, IDC_RIGHT_INVISIBLE, &CProtectedItemsDlg::OnRightClicked},
    {N::Clicked, IDC_ADD_ITEM, &CProtectedItemsDlg::OnAddItem},
    {N::BeginDrag, IDC_ITEM_LIST, &CProtectedItemsDlg::OnBeginDrag},
    {N::BeginRDrag, IDC_ITEM_LIST, &CProtectedItemsDlg::OnBeginRightDrag},
    {N::ColumnClick, IDC_ITEM_LIST, &CProtectedItemsDlg::OnColumnClick},
    {N::ListClick, IDC_ITEM_LIST, &CProtectedItemsDlg::OnListClick},
    {N::SetFocus, IDC_ITEM_LIST, &CProtectedItemsDlg::OnListFocus},
    {N::KillFocus, IDC_ITEM_LIST, &CProtectedItemsDlg::OnListFocus},
    {N::Clicked, IDC_DELETE, &CProtectedItemsDlg::OnDelete},
    {N::Clicked, IDC_DELETE_ALL, &CProtectedItemsDlg::OnDeleteAll},
    {N::Clicked, IDC_ACTIVATE, &CProtectedItemsDlg::OnActivate},
    {N::Clicked, IDC_ACTIVATE_ALL, &CProtectedItemsDlg::OnActivateAll},
    {N::Clicked, IDC_DEACTIVATE, &CProtectedItemsDlg::OnDeactivate},
    {N::Clicked, IDC_DEACTIVATE_ALL, &CProtectedItemsDlg::OnDeactivateAll},
    {N::Clicked, IDC_APPLY, &CProtectedItemsDlg::OnApply},
    {N::Clicked, IDC_RELOAD, &CProtectedItemsDlg::OnReload},
    {N::Clicked, IDC_CLOSE, &CProtectedItemsDlg::OnCloseButton},
    {N::Clicked, IDC_ABOUT, &CProtectedItemsDlg::OnAbout},
    {N::Clicked, IDC_SETTINGS, &CProtectedItemsDlg::OnSettings},
};

namespace {

// The nine access right boxes plus Invisible. Recursive is not in this table, so ClearRights and
// OnPresetFullHidden set it separately on Windows 9x.
constexpr int kRightIds[] = {
    IDC_RIGHT_CREATE,        IDC_RIGHT_OPEN,      IDC_RIGHT_READ,   IDC_RIGHT_WRITE_MODIFY,
    IDC_RIGHT_WRITE_APPEND,  IDC_RIGHT_EXECUTE,   IDC_RIGHT_RENAME, IDC_RIGHT_DELETE,
    IDC_RIGHT_SET_ATTRIBUTE, IDC_RIGHT_INVISIBLE,
};

// Rights that "Open" implies: checked and locked while it is checked.
constexpr int kOpenLockedIds[] = {
    IDC_RIGHT_READ,   IDC_RIGHT_WRITE_MODIFY, IDC_RIGHT_WRITE_APPEND,  IDC_RIGHT_EXECUTE,
    IDC_RIGHT_RENAME, IDC_RIGHT_DELETE,       IDC_RIGHT_SET_ATTRIBUTE,
};

// Pairs of label and pattern, each followed by '|', with an extra '|' ending the list.
constexpr const char* kFileFilter =
    "Executable Files (*.exe;*.com;*.dll;*.vxd;*.386;*.drv;*.ocx;*.vbx;*.ovr)|"
    "*.exe;*.com;*.dll;*.vxd;*.386;*.drv;*.ocx;*.vbx;*.ovr|"
    "Document Files (*.doc;*.txt)|*.doc;*.txt|"
    "Image Files (*.jpg;*.gif;*.bmp)|*.jpg;*.gif;*.bmp|"
    "All Files (*.*)|*.*||";
// The structure size older Windows versions accept.
constexpr unsigned kOpenFileNameSize = 76;

}  // namespace

// The header gets defaults here, so Settings and Apply on NT have a header even before
// LoadConfiguration reads one.
CProtectedItemsDlg::CProtectedItemsDlg(ui::Dialog* parent)
    : ui::Dialog(CProtectedItemsDlg::Template(), parent) {
    SetMessageMap<CProtectedItemsDlg>(this, kMessageMap);
    header_.SetDefaults();
}

CProtectedItemsDlg::~CProtectedItemsDlg() = default;

bool CProtectedItemsDlg::IsWindows9x() const {
    return halvern::IsWindows9x(halvern::COsFamily().GetPlatformId());
}

ui::ListView& CProtectedItemsDlg::ItemList() const {
    return List(IDC_ITEM_LIST);
}

void CProtectedItemsDlg::SetChangesPending() {
    changesPending_ = 1;
}

// The list and its buttons

void CProtectedItemsDlg::InsertItemColumns() {
    // Inserts the NT column set. The image list is attached only when itemImages_ is set.
    ui::ListView& list = ItemList();
    ListViewItemRows rows(list);
    halvern::InsertItemColumns(rows, halvern::kNtItemColumns);
    drag_.dragging = false;
    if (itemImages_) {
        ItemImageList().Attach(list, *itemImages_);
    }
}

void CProtectedItemsDlg::RefreshApplyButtons() {
    EnableDlgItem(IDC_APPLY, changesPending_ != 0);
    EnableDlgItem(IDC_RELOAD, changesPending_ != 0);
}

void CProtectedItemsDlg::RefreshListButtons() {
    const ui::ListView& list = ItemList();
    // The single-row buttons follow the selection, and the All buttons follow whether any row
    // exists.
    const bool selected = list.GetSelectedCount() > 0;
    const bool rows = list.GetItemCount() > 0;
    EnableDlgItem(IDC_DELETE, selected);
    EnableDlgItem(IDC_ACTIVATE, selected);
    EnableDlgItem(IDC_DEACTIVATE, selected);
    EnableDlgItem(IDC_DELETE_ALL, rows);
    EnableDlgItem(IDC_ACTIVATE_ALL, rows);
    EnableDlgItem(IDC_DEACTIVATE_ALL, rows);
}

void CProtectedItemsDlg::OnListClick() {
    RefreshListButtons();
    // Clicking a row loads its path and mask into the editor; with no row selected, the editor is
    // left untouched.
    const int row = CItemListHelper().FirstSelectedRow(ItemList());
    if (row < 0) {
        return;
    }
    SetDlgItemText(IDC_PATH,
                   ItemList().GetItemText(row, halvern::kPathColumn).substr(0, kPathChars));
    std::uint32_t mask = 0;
    CItemConverter converter;
    const ListViewItemRows rows(ItemList());
    ProtectedItemsCheckBoxes boxes(*this);
    if (IsWindows9x()) {
        converter.MaskFromRow9x(rows, row, mask);
        converter.MaskToCheckBoxes9x(boxes, mask);
    } else {
        converter.MaskFromRow(rows, row, mask);
        converter.MaskToCheckBoxes(boxes, mask);
    }
    // EnableRights first unlocks every right, so ApplyOpenLock locks them again only when Open is
    // checked in the loaded mask.
    EnableRights();
    ApplyOpenLock();
}

void CProtectedItemsDlg::OnListFocus() {
    RefreshListButtons();
}

void CProtectedItemsDlg::OnColumnClick(ui::NotifyInfo& info) {
    // Sorting changes the row order, which is saved, so it counts as a pending change.
    CItemListSorter().SortByColumn(ItemList(), info.column);
    SetChangesPending();
    RefreshListButtons();
    RefreshApplyButtons();
}

void CProtectedItemsDlg::OnDelete() {
    ui::ListView& list = ItemList();
    // Walks from the last row to the first so that a deletion never shifts a row not yet visited.
    // With rows 1 and 2 selected, row 2 goes first, then row 1.
    for (int row = list.GetItemCount() - 1; row >= 0; --row) {
        if (list.GetItemState(row, ui::LVIS_SELECTED) != 0) {
            list.DeleteItem(row);
            SetChangesPending();
            RefreshApplyButtons();
        }
    }
    RefreshListButtons();
}

void CProtectedItemsDlg::OnDeleteAll() {
    ItemList().DeleteAllItems();
    SetChangesPending();
    RefreshApplyButtons();
    RefreshListButtons();
}

// Writes the status text to the selected rows, or to every row. Only a row whose text actually
// changes marks changes pending, so Activate All on an all-active list adds no pending change.
void CProtectedItemsDlg::SetStatus(const char* text, bool selectedOnly) {
    ui::ListView& list = ItemList();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (selectedOnly && list.GetItemState(row, ui::LVIS_SELECTED) == 0) {
            continue;
        }
        if (list.GetItemText(row, halvern::kStatusColumn) != text) {
            list.SetItemText(row, halvern::kStatusColumn, text);
            SetChangesPending();
        }
    }
    RefreshApplyButtons();
    RefreshListButtons();
}

void CProtectedItemsDlg::OnActivate() {
    SetStatus(halvern::kTextActive, true);
}

void CProtectedItemsDlg::OnActivateAll() {
    SetStatus(halvern::kTextActive, false);
}

void CProtectedItemsDlg::OnDeactivate() {
    SetStatus(halvern::kTextInactive, true);
}

void CProtectedItemsDlg::OnDeactivateAll() {
    SetStatus(halvern::kTextInactive, false);
}

// Row drag-and-drop

void CProtectedItemsDlg::OnBeginDrag(ui::NotifyInfo& info) {
    // The drag helper starts tracking from the dragged row and point.
    drag_.BeginDrag(*this, ItemList(), info.row, info.point);
    info.result = 0;
}

void CProtectedItemsDlg::OnBeginRightDrag(ui::NotifyInfo& info) {
    // A right drag is acknowledged, but no drag is started.
    info.result = 0;
}

void CProtectedItemsDlg::OnMouseMove(ui::Point client) {
    // Mouse moves go to the drag helper first, then to the base dialog.
    drag_.Track(*this, client);
    ui::Dialog::OnMouseMove(client);
}

void CProtectedItemsDlg::OnLButtonUp(ui::Point client) {
    // EndDrag returns true when rows were moved, which is then a pending change.
    if (drag_.EndDrag(*this, ItemList(), client)) {
        SetChangesPending();
        RefreshApplyButtons();
        RefreshListButtons();
    }
    ui::Dialog::OnLButtonUp(client);
}

// The item editor

void CProtectedItemsDlg::OnPathChanged() {
    // Add is enabled only while the path box holds text.
    EnableDlgItem(IDC_ADD_ITEM, !GetDlgItemText(IDC_PATH).empty());
}

void CProtectedItemsDlg::OnBrowseFile() {
    ui::OpenFileRequest request;
    request.filter = kFileFilter;
    request.title = "Select file";
    request.initialDir = "";
    request.flags = ui::OFN_EXPLORER;
    // Uses kOpenFileNameSize instead of the full structure size.
    request.structSize = kOpenFileNameSize;
    if (ui::GetOpenFileName(this, request)) {
        SetDlgItemText(IDC_PATH, request.path);
    }
}

void CProtectedItemsDlg::OnBrowseDir() {
    ui::BrowseFolderRequest request;
    request.title = "Choose a folder / directory";
    request.rootCsidl = ui::CSIDL_DRIVES;
    request.flags = 0;
    // A folder choice that yields no path leaves the path box unchanged.
    if (ui::BrowseForFolder(this, request) && !request.path.empty()) {
        SetDlgItemText(IDC_PATH, request.path);
    }
}

void CProtectedItemsDlg::EnableRights() {
    for (int id : kRightIds) {
        EnableDlgItem(id, true);
    }
}

// Unchecks all ten rights, plus Recursive on Windows 9x, and unlocks them, so boxes that an
// earlier Open lock disabled become editable.
void CProtectedItemsDlg::ClearRights() {
    for (int id : kRightIds) {
        CheckDlgButton(id, ui::BST_UNCHECKED);
    }
    if (IsWindows9x()) {
        CheckDlgButton(IDC_RIGHT_RECURSIVE, ui::BST_UNCHECKED);
    }
    EnableRights();
}

// Acts only while Open is checked: it checks and disables the seven implied rights. It never
// re-enables them, so callers run EnableRights or ClearRights first.
void CProtectedItemsDlg::ApplyOpenLock() {
    if (IsDlgButtonChecked(IDC_RIGHT_OPEN) != ui::BST_CHECKED) {
        return;
    }
    for (int id : kOpenLockedIds) {
        CheckDlgButton(id, ui::BST_CHECKED);
        EnableDlgItem(id, false);
    }
}

void CProtectedItemsDlg::CheckPreset(std::initializer_list<int> rights) {
    ClearRights();
    for (int id : rights) {
        CheckDlgButton(id, ui::BST_CHECKED);
    }
    ApplyOpenLock();
}

void CProtectedItemsDlg::OnPresetReadOnly() {
    // Read Only leaves Open, Read, Execute and Invisible unchecked.
    CheckPreset({IDC_RIGHT_CREATE, IDC_RIGHT_WRITE_MODIFY, IDC_RIGHT_WRITE_APPEND, IDC_RIGHT_RENAME,
                 IDC_RIGHT_DELETE, IDC_RIGHT_SET_ATTRIBUTE});
}

void CProtectedItemsDlg::OnPresetNoAccess() {
    CheckPreset({IDC_RIGHT_CREATE, IDC_RIGHT_OPEN, IDC_RIGHT_READ, IDC_RIGHT_WRITE_MODIFY,
                 IDC_RIGHT_WRITE_APPEND, IDC_RIGHT_EXECUTE, IDC_RIGHT_RENAME, IDC_RIGHT_DELETE,
                 IDC_RIGHT_SET_ATTRIBUTE});
}

// Checks all ten rights and, on Windows 9x, Recursive; with Open checked, the lock then disables
// the seven implied rights.
void CProtectedItemsDlg::OnPresetFullHidden() {
    ClearRights();
    for (int id : kRightIds) {
        CheckDlgButton(id, ui::BST_CHECKED);
    }
    if (IsWindows9x()) {
        CheckDlgButton(IDC_RIGHT_RECURSIVE, ui::BST_CHECKED);
    }
    ApplyOpenLock();
}

void CProtectedItemsDlg::OnPresetInvisibleOnly() {
    CheckPreset({IDC_RIGHT_INVISIBLE});
}

void CProtectedItemsDlg::OnClear() {
    ClearRights();
}

void CProtectedItemsDlg::OnRightClicked() {
    EnableRights();
    ApplyOpenLock();
}

void CProtectedItemsDlg::OnWriteModifyClicked() {
    EnableRights();
    ApplyOpenLock();
    // Write Modify and Write Append always end in the same state: clicking one copies its state to
    // the other.
    CheckDlgButton(IDC_RIGHT_WRITE_APPEND, IsDlgButtonChecked(IDC_RIGHT_WRITE_MODIFY));
}

void CProtectedItemsDlg::OnWriteAppendClicked() {
    EnableRights();
    ApplyOpenLock();
    CheckDlgButton(IDC_RIGHT_WRITE_MODIFY, IsDlgButtonChecked(IDC_RIGHT_WRITE_APPEND));
}

// Reads the editor's check boxes into a mask that starts at zero, using the converter form for the
// platform.
std::uint32_t CProtectedItemsDlg::MaskFromEditor() {
    std::uint32_t mask = 0;
    CItemConverter converter;
    const ProtectedItemsCheckBoxes boxes(*this);
    if (IsWindows9x()) {
        converter.MaskFromCheckBoxes9x(boxes, mask);
    } else {
        converter.MaskFromCheckBoxes(boxes, mask);
    }
    return mask;
}

// Other windows

void CProtectedItemsDlg::OnAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

// NT: Settings edits the window's header and writes it into the item file; Windows 9x: the
// session user name selects the driver's requests. Uninstall from there ends the program.
void CProtectedItemsDlg::OnSettings() {
    CSettingsDlg settings;
    if (IsWindows9x()) {
        // The window's session user name is always empty.
        settings.SetSessionUserName("");
    } else {
        // On NT the Settings dialog edits this window's header_ in place.
        settings.SetUpNt(&header_, itemFilePath_);
    }
    // The first hook sets noSwitchBack_, so that OnDestroy on NT skips SwitchProtectionOn; the
    // second destroys this window.
    settings.SetMainWindowHooks({[this] { noSwitchBack_ = 1; }, [this] { DestroyWindow(); }});
    settings.DoModal();
}

void CProtectedItemsDlg::OnSysCommand(unsigned id) {
    // The system menu's About entry opens the same dialog as the About button; every other command
    // goes to the base dialog.
    if (id == IDM_ABOUTBOX) {
        OnAbout();
        return;
    }
    ui::Dialog::OnSysCommand(id);
}

}  // namespace halvgate
