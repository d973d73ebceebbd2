/*
 * Builds the sample dialog that the Qt tests drive and records what it sees. QtSampleTemplate lays
 * out the controls with their positions, sizes and styles. The constructor binds control
 * notifications to handlers through a static message map and fills a two-image list. OnInitDialog
 * then fills the list, combo box and progress bar and empties `log`, so the tests compare only the
 * entries made by their own input. A row drag runs from OnList's BeginDrag case through
 * OnMouseMove to OnLButtonUp, which share `dragging_`, `dragged_`, `dragImage_` and `pointer_`.
 */
#include "tests/ui_qt/qt_sample_dialog.h"

#include <array>

#include "ui/resources.h"

namespace ui::qttest {
namespace {

// Fills a size × size bitmap with white and paints the inner square from 2 to size - 3; for 16
// this gives a 12 × 12 coloured square inside a 2-pixel white border.
Bitmap Square(int size, std::uint32_t colour) {
    Bitmap bitmap;
    bitmap.width = size;
    bitmap.height = size;
    bitmap.pixels.assign(static_cast<std::size_t>(size * size), 0xFFFFFFFF);
    // A coloured square inside a white border, which an image list makes transparent.
    for (int y = 2; y < size - 2; ++y) {
        for (int x = 2; x < size - 2; ++x) {
            bitmap.pixels[static_cast<std::size_t>(y * size + x)] = colour;
        }
    }
    return bitmap;
}

// Gives each list notification the word it is logged under; codes without a case are logged as
// "other".
const char* NotifyName(Notify code) {
    switch (code) {
        case Notify::ListClick:
            return "listclick";
        case Notify::ListDblClick:
            return "listdblclick";
        case Notify::ColumnClick:
            return "columnclick";
        case Notify::BeginDrag:
            return "begindrag";
        case Notify::BeginRDrag:
            return "beginrdrag";
        default:
            return "other";
    }
}

}  // namespace

// The Group style starts a new group. IDC_FIRST and IDC_SECOND form one radio group, closed by
// IDC_CHOICE. IDC_MANUAL lacks Auto, so a click is only reported and the box keeps its state.
// "&Name:" comes just before IDC_NAME, which is how Alt+N reaches that edit.
DialogTemplate QtSampleTemplate() {
    using namespace Style;
    DialogTemplate t;
    t.id = IDD_QT_SAMPLE;
    t.caption = "Qt Sample";
    t.cx = 320;
    t.cy = 220;
    t.iconId = IDI_SAMPLE;
    t.controls = {
        {IDC_GROUP, ControlKind::GroupBox, "&Person", 4, 4, 160, 62, 0},
        {IDC_LABEL, ControlKind::Static, "&Name:", 10, 18, 36, 8, 0},
        {IDC_NAME, ControlKind::Edit, "", 50, 16, 108, 12, TabStop | Border},
        {IDC_SECRET, ControlKind::Edit, "", 50, 32, 108, 12, TabStop | Password | Border},
        {IDC_AUTO, ControlKind::CheckBox, "Automatic", 10, 50, 60, 10, TabStop | Auto},
        {IDC_MANUAL, ControlKind::CheckBox, "Manual", 80, 50, 60, 10, TabStop},
        {IDC_FIRST, ControlKind::RadioButton, "First", 172, 8, 50, 10, Group | TabStop | Auto},
        {IDC_SECOND, ControlKind::RadioButton, "Second", 230, 8, 50, 10, Auto},
        {IDC_CHOICE, ControlKind::ComboBox, "", 172, 24, 100, 60, Group | TabStop},
        {IDC_PICTURE, ControlKind::Icon, std::to_string(IDI_SAMPLE), 284, 22, 20, 20, 0},
        {IDC_NOTES, ControlKind::Edit, "", 172, 42, 140, 24, TabStop | Multiline | Border},
        {IDC_LIST, ControlKind::ListView, "", 4, 72, 312, 100, TabStop | Border},
        {IDC_PROGRESS, ControlKind::ProgressBar, "", 4, 178, 150, 10, 0},
        {IDC_HIDDEN, ControlKind::PushButton, "Hidden", 160, 176, 40, 14, TabStop | Hidden},
        {IDC_LOCKED, ControlKind::PushButton, "Locked", 160, 198, 40, 14, TabStop | Disabled},
        {IDC_ADD, ControlKind::PushButton, "&Add", 206, 198, 50, 14, TabStop | Default},
        {predefined::IDCANCEL, ControlKind::PushButton, "Cancel", 262, 198, 50, 14, TabStop},
    };
    return t;
}

void RegisterSampleIcon() {
    // Registered under IDI_SAMPLE, the id that both the template's iconId and IDC_PICTURE's text
    // name.
    RegisterIcon(IDI_SAMPLE, Square(32, 0xFF2060C0));
}

QtSampleDialog::QtSampleDialog(Dialog* parent) : Dialog(QtSampleTemplate(), parent) {
    using Self = QtSampleDialog;
    // Static, so the map is built once and shared by every instance; each entry sends one
    // notification code from one control id to one handler.
    static const std::array<MessageMapEntry<Self>, 12> kMap{{
        {Notify::Clicked, IDC_ADD, &Self::OnAdd},
        {Notify::Changed, IDC_NAME, &Self::OnNameChanged},
        {Notify::Clicked, IDC_AUTO, &Self::OnButton},
        {Notify::Clicked, IDC_MANUAL, &Self::OnButton},
        {Notify::Clicked, IDC_FIRST, &Self::OnButton},
        {Notify::Clicked, IDC_SECOND, &Self::OnButton},
        {Notify::ListClick, IDC_LIST, &Self::OnList},
        {Notify::ListDblClick, IDC_LIST, &Self::OnList},
        {Notify::ColumnClick, IDC_LIST, &Self::OnList},
        {Notify::BeginDrag, IDC_LIST, &Self::OnList},
        {Notify::BeginRDrag, IDC_LIST, &Self::OnList},
        {Notify::SelChange, IDC_CHOICE, &Self::OnChoice},
    }};
    SetMessageMap<Self>(this, kMap);
    images_.Create(16, 16, true, 2, 2);
    // White is the mask colour and the background is CLR_NONE, so each square's border draws
    // transparent; the list test reads alpha 0 at (0, 0) and 0xFF008000 at (8, 8) of image 1.
    images_.SetBkColor(CLR_NONE);
    images_.Add(Square(16, 0xFFE0C000), RGB(255, 255, 255));
    images_.Add(Square(16, 0xFF008000), RGB(255, 255, 255));
}

bool QtSampleDialog::OnInitDialog() {
    ListView& list = List(IDC_LIST);
    list.InsertColumn(0, "Path", LVCFMT_LEFT, 150);
    list.InsertColumn(1, "Status", LVCFMT_CENTER, 80);
    list.InsertColumn(2, "Action", LVCFMT_LEFT, 70);
    list.SetImageList(&images_, LVSIL_SMALL);
    // Odd rows get image 1 and even rows image 0; "Inactive" goes to rows 0, 3, 6 and 9, where row
    // % 3 == 0.
    for (int row = 0; row < 12; ++row) {
        list.InsertItem(row, "C:\\DATA\\FILE" + std::to_string(row) + ".TXT", row % 2);
        list.SetItemText(row, 1, row % 3 == 0 ? "Inactive" : "Active");
        list.SetItemText(row, 2, "Disable");
    }
    ComboBox& choice = Combo(IDC_CHOICE);
    choice.AddString("Deny");
    choice.AddString("Prompt");
    choice.AddString("Password");
    choice.SetCurSel(0);
    Progress(IDC_PROGRESS).SetRange(0, 10);
    Progress(IDC_PROGRESS).SetPos(4);
    CheckDlgButton(IDC_FIRST, BST_CHECKED);
    AppendSystemMenuItem(0, "");
    AppendSystemMenuItem(IDM_ABOUT_SAMPLE, "&About Sample...");
    // Drops any entries made by the setup above, so each test's expected log starts empty.
    log.clear();
    return true;
}

void QtSampleDialog::OnCancel() {
    log.push_back("cancel");
    Dialog::OnCancel();
}

void QtSampleDialog::OnClose() {
    log.push_back("close");
    Dialog::OnClose();
}

void QtSampleDialog::OnAdd() {
    log.push_back("add");
}

void QtSampleDialog::OnNameChanged() {
    log.push_back("changed " + GetDlgItemText(IDC_NAME));
}

// The state is read after the click, so an Auto radio button logs "check 1" while Manual, which is
// not Auto, logs its unchanged "check 0".
void QtSampleDialog::OnButton(NotifyInfo& info) {
    log.push_back("clicked " + std::to_string(info.id) + " check " +
                  std::to_string(IsDlgButtonChecked(info.id)));
}

// Logs "code row column", for example "listclick -1 -1" for a click below the last row.
void QtSampleDialog::OnList(NotifyInfo& info) {
    log.push_back(std::string(NotifyName(info.code)) + ' ' + std::to_string(info.row) + ' ' +
                  std::to_string(info.column));
    // Starts a drag: builds the row's image with its hotspot at (8, 8), shows it at the pointer,
    // and takes the capture so later moves and the release reach this dialog.
    if (info.code == Notify::BeginDrag) {
        dragging_ = true;
        dragged_ = info.row;
        dragImage_ = List(IDC_LIST).CreateDragImage(info.row);
        ImageList::BeginDrag(*dragImage_, 0, {8, 8});
        // `info.point` is relative to the list, so adding the list's top-left corner gives client
        // coordinates for ClientToScreen.
        const Rect bounds = List(IDC_LIST).Bounds();
        ImageList::DragEnter(
            ClientToScreen({bounds.left + info.point.x, bounds.top + info.point.y}));
        SetCapture();
    }
}

void QtSampleDialog::OnChoice() {
    log.push_back("selchange " + std::to_string(Combo(IDC_CHOICE).GetCurSel()));
}

void QtSampleDialog::OnSysCommand(unsigned id) {
    log.push_back("syscommand " + std::to_string(id));
    Dialog::OnSysCommand(id);
}

// `lastMove` records every move; only during a drag does the image follow and `pointer_` track the
// list-relative point.
void QtSampleDialog::OnMouseMove(Point client) {
    lastMove = client;
    if (!dragging_) {
        return;
    }
    ImageList::DragMove(ClientToScreen(client));
    pointer_ = ClientToControl(IDC_LIST, client);
}

void QtSampleDialog::OnLButtonUp(Point client) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    ReleaseCapture();
    // The capture is released and the image is taken down before the drop row is worked out.
    ImageList::DragLeave();
    ImageList::EndDrag();
    pointer_ = ClientToControl(IDC_LIST, client);
    ListView& list = List(IDC_LIST);
    // The hit test is 10 pixels below the pointer: a release 10 pixels above row 5's middle hits
    // row 5's middle, giving "drop 1 at 5"; a miss drops after the last row, at the item count.
    dropIndex = list.HitTest({pointer_.x, pointer_.y + 10});
    if (dropIndex < 0) {
        dropIndex = list.GetItemCount();
    }
    log.push_back("drop " + std::to_string(dragged_) + " at " + std::to_string(dropIndex));
}

}  // namespace ui::qttest
