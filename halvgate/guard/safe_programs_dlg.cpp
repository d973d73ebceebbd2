/*
 * Runs the dialog that edits the program guard's authorized and unauthorized module lists. The two
 * list views hold the working state: they are filled from authorized_ and unauthorized_, changed
 * by Add, move, delete and drag, and read back row by row when Apply saves them through
 * ModuleListFile and asks the driver to reload its configuration. changed_ records unsaved edits.
 * SetChanged sets it, and the handlers end in ApplyEnablingRules, which enables Reload, Apply and
 * the per-list buttons from changed_ and from each list's selection and count. Dragging rows
 * between the lists goes through drag_, started by a list's BeginDrag, tracked on mouse moves and
 * ended when the left button is released.
 */
#include "halvgate/guard/safe_programs_dlg.h"

#include <algorithm>
#include <utility>

#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "halvgate/guard/module_list_file.h"
#include "halvgate/guard/safe_programs_dlg_ids.h"
#include "halvgate/mainwindow/item_image_list.h"
#include "halvgate/res/icon_resources.h"
#include "ui/common_dialogs.h"

namespace halvgate {

using namespace safe_programs_dlg;

namespace {

constexpr const char* kColumn = "Program / Module Name";
constexpr int kColumnWidth = 245;

// Equal when the strings have the same length and match with ASCII letters folded, so Calc matches
// CALC but not calc.exe.
bool SameName(const std::string& a, const std::string& b) {
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The file name without folder and extension.
std::string ModuleOf(const std::string& path) {
    // A colon counts as a separator too, so C:\Tools\Edit.Com and C:Edit.Com both give Edit; only
    // the last dot is cut, so a.b.exe gives a.b.
    const std::size_t slash = path.find_last_of("\\/:");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

// Clicks, focus changes, column clicks and item changes on either list all lead to OnListInput,
// because each can change the selection that the button states follow.
const ui::MessageMapEntry<SafeProgramsDialog> SafeProgramsDialog::kMessageMap[] = {
    {ui::Notify::Clicked, IDC_BROWSE, &SafeProgramsDialog::OnBrowse},
    {ui::Notify::Changed, IDC_MODULE_NAME, &SafeProgramsDialog::OnNameChanged},
    {ui::Notify::Clicked, IDC_ADD, &SafeProgramsDialog::OnAdd},
    {ui::Notify::Clicked, IDC_TO_UNAUTHORIZED, &SafeProgramsDialog::OnToUnauthorized},
    {ui::Notify::Clicked, IDC_TO_AUTHORIZED, &SafeProgramsDialog::OnToAuthorized},
    {ui::Notify::Clicked, IDC_DELETE_AUTHORIZED, &SafeProgramsDialog::OnDeleteAuthorized},
    {ui::Notify::Clicked, IDC_DELETE_ALL_AUTHORIZED, &SafeProgramsDialog::OnDeleteAllAuthorized},
    {ui::Notify::Clicked, IDC_DELETE_UNAUTHORIZED, &SafeProgramsDialog::OnDeleteUnauthorized},
    {ui::Notify::Clicked, IDC_DELETE_ALL_UNAUTHORIZED,
     &SafeProgramsDialog::OnDeleteAllUnauthorized},
    {ui::Notify::Clicked, IDC_RELOAD, &SafeProgramsDialog::OnReload},
    {ui::Notify::Clicked, IDC_APPLY, &SafeProgramsDialog::OnApply},
    {ui::Notify::Clicked, IDC_CLOSE, &SafeProgramsDialog::OnCloseButton},
    {ui::Notify::ListClick, IDC_AUTHORIZED_LIST, &SafeProgramsDialog::OnListInput},
    {ui::Notify::ListClick, IDC_UNAUTHORIZED_LIST, &SafeProgramsDialog::OnListInput},
    {ui::Notify::SetFocus, IDC_AUTHORIZED_LIST, &SafeProgramsDialog::OnListInput},
    {ui::Notify::SetFocus, IDC_UNAUTHORIZED_LIST, &SafeProgramsDialog::OnListInput},
    {ui::Notify::ColumnClick, IDC_AUTHORIZED_LIST, &SafeProgramsDialog::OnListInput},
    {ui::Notify::ColumnClick, IDC_UNAUTHORIZED_LIST, &SafeProgramsDialog::OnListInput},
    {ui::Notify::ItemChanged, IDC_AUTHORIZED_LIST, &SafeProgramsDialog::OnListInput},
    {ui::Notify::ItemChanged, IDC_UNAUTHORIZED_LIST, &SafeProgramsDialog::OnListInput},
    {ui::Notify::BeginDrag, IDC_AUTHORIZED_LIST, &SafeProgramsDialog::OnBeginDrag},
    {ui::Notify::BeginDrag, IDC_UNAUTHORIZED_LIST, &SafeProgramsDialog::OnBeginDrag},
    {ui::Notify::BeginRDrag, IDC_AUTHORIZED_LIST, &SafeProgramsDialog::OnBeginRightDrag},
    {ui::Notify::BeginRDrag, IDC_UNAUTHORIZED_LIST, &SafeProgramsDialog::OnBeginRightDrag},
};

SafeProgramsDialog::SafeProgramsDialog(ui::Dialog* opener,
                                       const std::vector<std::string>& authorized,
                                       const std::vector<std::string>& unauthorized,
                                       std::string moduleFile)
    : ui::Dialog(Template(), opener),
      authorized_(authorized),
      unauthorized_(unauthorized),
      moduleFile_(std::move(moduleFile)) {
    SetMessageMap<SafeProgramsDialog>(this, kMessageMap);
}

SafeProgramsDialog::~SafeProgramsDialog() = default;

bool SafeProgramsDialog::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    // The image list is held in images_, so it outlives this method while both list views show its
    // pictures.
    images_ = std::make_unique<ui::ImageList>();
    ItemImageList pictures;
    pictures.Build(*images_);
    for (const int id : {IDC_AUTHORIZED_LIST.value, IDC_UNAUTHORIZED_LIST.value}) {
        List(id).InsertColumn(0, kColumn, ui::LVCFMT_CENTER, kColumnWidth);
        pictures.Attach(List(id), *images_);
    }
    CheckDlgButton(IDC_AUTHORIZED, ui::BST_CHECKED);
    GotoDlgCtrl(IDC_MODULE_NAME);
    drag_ = ListDragState{};
    FillLists();
    // Filling the lists is not a user change.
    changed_ = false;
    // Add stays disabled until a name is typed; see OnNameChanged.
    EnableDlgItem(IDC_ADD, false);
    ApplyEnablingRules();
    return false;  // the focus is set
}

void SafeProgramsDialog::FillLists() {
    ui::ListView& left = List(IDC_AUTHORIZED_LIST);
    ui::ListView& right = List(IDC_UNAUTHORIZED_LIST);
    left.DeleteAllItems();
    right.DeleteAllItems();
    for (const std::string& name : authorized_) {
        left.InsertItem(left.GetItemCount(), name, kPictureProgram);
    }
    // An empty unauthorized list shows a single * row, so the list never starts empty; Apply
    // refuses an empty unauthorized list.
    if (unauthorized_.empty()) {
        right.InsertItem(0, "*", kPictureProgramDenied);
    }
    for (const std::string& name : unauthorized_) {
        right.InsertItem(right.GetItemCount(), name, kPictureProgramDenied);
    }
}

void SafeProgramsDialog::ApplyEnablingRules() {
    // Reload and Apply are enabled only while there are unsaved changes.
    EnableDlgItem(IDC_RELOAD, changed_);
    EnableDlgItem(IDC_APPLY, changed_);
    const ui::ListView& left = List(IDC_AUTHORIZED_LIST);
    const ui::ListView& right = List(IDC_UNAUTHORIZED_LIST);
    // Delete and move need a selected row; Delete all needs at least one row.
    EnableDlgItem(IDC_DELETE_AUTHORIZED, left.GetSelectedCount() > 0);
    EnableDlgItem(IDC_TO_UNAUTHORIZED, left.GetSelectedCount() > 0);
    EnableDlgItem(IDC_DELETE_ALL_AUTHORIZED, left.GetItemCount() > 0);
    EnableDlgItem(IDC_DELETE_UNAUTHORIZED, right.GetSelectedCount() > 0);
    EnableDlgItem(IDC_TO_AUTHORIZED, right.GetSelectedCount() > 0);
    EnableDlgItem(IDC_DELETE_ALL_UNAUTHORIZED, right.GetItemCount() > 0);
}

void SafeProgramsDialog::SetChanged() {
    changed_ = true;
    ApplyEnablingRules();
}

void SafeProgramsDialog::OnListInput() {
    ApplyEnablingRules();
}

void SafeProgramsDialog::OnNameChanged() {
    EnableDlgItem(IDC_ADD, !GetDlgItemText(IDC_MODULE_NAME).empty());
}

void SafeProgramsDialog::OnBrowse() {
    ui::OpenFileRequest request;
    request.title = "Select program";
    request.flags = ui::OFN_EXPLORER;
    request.filter =
        "Executable Files (*.exe;*.com;*.dll;*.vxd;*.386;*.drv;*.ocx;*.vbx;*.ovr)|"
        "*.exe;*.com;*.dll;*.vxd;*.386;*.drv;*.ocx;*.vbx;*.ovr|"
        "Document Files (*.doc;*.txt)|*.doc;*.txt|"
        "Image Files (*.jpg;*.gif;*.bmp)|*.jpg;*.gif;*.bmp|All Files (*.*)|*.*||";
    if (ui::GetOpenFileName(this, request)) {
        // Only the module name goes into the box: C:\Win\Notepad.exe gives Notepad.
        SetDlgItemText(IDC_MODULE_NAME, ModuleOf(request.path));
    }
}

// Linear search with SameName; returns the first matching row, or -1 when none matches.
int SafeProgramsDialog::FindName(int list, const std::string& name) const {
    const ui::ListView& view = List(list);
    for (int row = 0; row < view.GetItemCount(); ++row) {
        if (SameName(view.GetItemText(row, 0), name)) {
            return row;
        }
    }
    return -1;
}

// Names in view order, which is the order Apply saves them in.
std::vector<std::string> SafeProgramsDialog::Names(int list) const {
    const ui::ListView& view = List(list);
    std::vector<std::string> names;
    for (int row = 0; row < view.GetItemCount(); ++row) {
        names.push_back(view.GetItemText(row, 0));
    }
    return names;
}

void SafeProgramsDialog::OnAdd() {
    const std::string name = GetDlgItemText(IDC_MODULE_NAME, kNameChars + 1);
    if (name.empty()) {
        MessageBox("Please supply program / module name", "Error", ui::MB_OK);
        GotoDlgCtrl(IDC_MODULE_NAME);
        return;
    }
    const bool toAuthorized = IsDlgButtonChecked(IDC_AUTHORIZED) == ui::BST_CHECKED;
    const int target = toAuthorized ? IDC_AUTHORIZED_LIST : IDC_UNAUTHORIZED_LIST;
    struct Other {
        int list;
        const char* question;
    };
    const Other lists[] = {
        {IDC_AUTHORIZED_LIST,
         "Module already exists in Authorized module / program list. \r\nMove the item into "
         "unauthorized module / program list ?"},
        {IDC_UNAUTHORIZED_LIST,
         "Module already exists in Unauthorized module / program list. \r\nMove the item into "
         "authorized module / program list ?"},
    };
    // The authorized list is checked first, then the unauthorized one.
    for (const Other& other : lists) {
        const int found = FindName(other.list, name);
        if (found < 0) {
            continue;
        }
        ui::ListView& view = List(other.list);
        // The name is already in the target list: only that row is selected and focused, and
        // nothing is added.
        if (other.list == target) {
            for (int row = 0; row < view.GetItemCount(); ++row) {
                view.SetItemState(row, 0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
            }
            view.SetItemState(found, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                              ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
            ApplyEnablingRules();
            return;
        }
        // The name is in the other list. No or Cancel leaves both lists as they were; Yes removes
        // it there so it can be added to the target. For example, calc in the authorized list,
        // added with Unauthorized checked, asks the first question and on Yes ends up in the
        // unauthorized list.
        if (MessageBox(other.question, "Warning", ui::MB_YESNOCANCEL) != ui::IDYES) {
            return;
        }
        view.DeleteItem(found);
    }
    // New names go to the end of the target list.
    List(target).InsertItem(List(target).GetItemCount(), name,
                            toAuthorized ? kPictureProgram : kPictureProgramDenied);
    SetChanged();
}

void SafeProgramsDialog::MoveSelected(int from, int to, int picture) {
    ui::ListView& source = List(from);
    ui::ListView& target = List(to);
    bool moved = false;
    // Walking from the last row up keeps the rows not yet visited at their indexes when a row is
    // deleted. It also appends in reverse order: with rows 1 and 3 selected, row 3's name is
    // appended before row 1's.
    for (int row = source.GetItemCount() - 1; row >= 0; --row) {
        if (source.GetItemState(row, ui::LVIS_SELECTED) != 0) {
            const std::string name = source.GetItemText(row, 0);
            source.DeleteItem(row);
            target.InsertItem(target.GetItemCount(), name, picture);
            moved = true;
        }
    }
    // Only an actual move counts as a change; with no selection the buttons are only refreshed.
    if (moved) {
        SetChanged();
    } else {
        ApplyEnablingRules();
    }
}

void SafeProgramsDialog::OnToUnauthorized() {
    MoveSelected(IDC_AUTHORIZED_LIST, IDC_UNAUTHORIZED_LIST, kPictureProgramDenied);
}

void SafeProgramsDialog::OnToAuthorized() {
    MoveSelected(IDC_UNAUTHORIZED_LIST, IDC_AUTHORIZED_LIST, kPictureProgram);
}

void SafeProgramsDialog::DeleteSelected(int list) {
    ui::ListView& view = List(list);
    bool deleted = false;
    // Bottom-up for the same reason as in MoveSelected.
    for (int row = view.GetItemCount() - 1; row >= 0; --row) {
        if (view.GetItemState(row, ui::LVIS_SELECTED) != 0) {
            view.DeleteItem(row);
            deleted = true;
        }
    }
    if (deleted) {
        SetChanged();
    } else {
        ApplyEnablingRules();
    }
}

void SafeProgramsDialog::OnDeleteAuthorized() {
    DeleteSelected(IDC_AUTHORIZED_LIST);
}

void SafeProgramsDialog::OnDeleteUnauthorized() {
    DeleteSelected(IDC_UNAUTHORIZED_LIST);
}

void SafeProgramsDialog::OnDeleteAllAuthorized() {
    // Marks a change even when the list was already empty.
    List(IDC_AUTHORIZED_LIST).DeleteAllItems();
    SetChanged();
}

void SafeProgramsDialog::OnDeleteAllUnauthorized() {
    List(IDC_UNAUTHORIZED_LIST).DeleteAllItems();
    SetChanged();
}

void SafeProgramsDialog::OnReload() {
    // Discards the edits in the views and refills them from authorized_ and unauthorized_.
    FillLists();
    changed_ = false;
    ApplyEnablingRules();
}

bool SafeProgramsDialog::Apply() {
    // This checks the row count, so the * row that FillLists adds satisfies it.
    if (List(IDC_UNAUTHORIZED_LIST).GetItemCount() == 0) {
        MessageBox("There must be at least 1 item in unauthorized / unsafe program list", "Error",
                   ui::MB_OK);
        GotoDlgCtrl(IDC_MODULE_NAME);
        return false;
    }
    // Written beside the old file and renamed over it (no delete first): a failed save leaves
    // the lists the driver has.
    if (!ModuleListFile().SaveModuleLists(moduleFile_, Names(IDC_AUTHORIZED_LIST),
                                          Names(IDC_UNAUTHORIZED_LIST))) {
        MessageBox("Error detected when trying to apply", "Error", ui::MB_OK);
        return false;
    }
    // Sent only after a successful save, so the driver reloads the file just written.
    halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG);
    MessageBox("Changes had been applied successfully", "Success!", ui::MB_OK);
    // Cleared only on success; a failed save keeps the edits marked as unsaved.
    changed_ = false;
    ApplyEnablingRules();
    return true;
}

void SafeProgramsDialog::OnApply() {
    Apply();
}

void SafeProgramsDialog::OnCloseButton() {
    // Without changes the dialog closes at once. Cancel keeps it open, No closes without saving,
    // and Yes applies first.
    if (changed_) {
        const int answer =
            MessageBox("Changes had been made. Save and apply changes before leaving ?", "Warning",
                       ui::MB_YESNOCANCEL);
        if (answer == ui::IDCANCEL) {
            return;
        }
        if (answer == ui::IDYES) {
            Apply();  // closes whether or not the apply succeeded
        }
    }
    EndDialog(ui::IDCANCEL);
}

// OnClose takes the same path as the Close button, save prompt included.
void SafeProgramsDialog::OnClose() {
    OnCloseButton();
}

void SafeProgramsDialog::OnCancel() {
    // Ends the dialog with no save prompt and drops unsaved edits.
    EndDialog(ui::IDCANCEL);
}

void SafeProgramsDialog::OnBeginDrag(ui::NotifyInfo& info) {
    // The source list is kept for OnLButtonUp, which ends the drag against it.
    dragSource_ = info.id;
    drag_.BeginDrag(*this, List(info.id), info.row, info.point);
    info.result = 0;
}

void SafeProgramsDialog::OnBeginRightDrag(ui::NotifyInfo& info) {
    // Right-button drags start nothing.
    info.result = 0;
}

void SafeProgramsDialog::OnMouseMove(ui::Point client) {
    // Every mouse move goes to drag_.Track, whether or not a drag is in progress.
    drag_.Track(*this, client);
    ui::Dialog::OnMouseMove(client);
}

void SafeProgramsDialog::OnLButtonUp(ui::Point client) {
    // Only a drag in progress whose EndDrag returns true counts as a change.
    if (drag_.dragging && drag_.EndDrag(*this, List(dragSource_), client)) {
        SetChanged();
    }
    ui::Dialog::OnLButtonUp(client);
}

}  // namespace halvgate
