/*
 * Defines a test dialog whose template holds one control of each kind, and whose handlers append
 * one text line per notification to log so tests can check what arrived and in which order. The
 * constructor builds the template and installs a static message map that routes clicks, edit
 * changes, list and combo notifications to private handlers. OnInitDialog fills the controls,
 * moves anything logged so far into initLog, then restarts log with "init". A row drag spans three
 * handlers that share dragging_ and dragged_: OnList starts it, OnMouseMove follows the pointer
 * and OnLButtonUp computes the drop row.
 */
#include "tests/ui/sample_dialog.h"

#include <array>

#include "tests/ui/progress_dialog.h"
#include "ui/common_dialogs.h"

namespace ui::test {
namespace {

ControlTemplate Make(ControlId id, ControlKind kind, std::string caption, int x, int y, int cx,
                     int cy, std::uint32_t style) {
    return {id, kind, std::move(caption), x, y, cx, cy, style};
}

// Gives the word that starts each OnList log line; any code without a case here is written as
// "other".
const char* NotifyName(Notify code) {
    switch (code) {
        case Notify::Clicked:
            return "clicked";
        case Notify::ItemChanged:
            return "itemchanged";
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

DialogTemplate SampleTemplate(DefaultButton defaultButton, int id) {
    using namespace Style;
    DialogTemplate tmpl;
    tmpl.id = id;
    tmpl.caption = "Sample";
    tmpl.cx = 300;
    tmpl.cy = 200;
    // Apply always keeps TabStop. Apply adds Default, DisabledApply adds Default and Disabled, and
    // None adds neither; for example, DisabledApply yields TabStop | Default | Disabled.
    const std::uint32_t applyStyle = TabStop |
                                     (defaultButton == DefaultButton::None ? 0 : Default) |
                                     (defaultButton == DefaultButton::DisabledApply ? Disabled : 0);
    // The Group flags on Alpha and again on Delta split the radio buttons into Alpha/Beta/Gamma
    // and Delta alone, since Beta and Gamma carry no Group. Secret starts hidden and the locked
    // edit starts disabled.
    tmpl.controls = {
        Make(IDC_STATIC, ControlKind::Static, "&Name:", 4, 4, 40, 8, 0),
        Make(IDC_NAME, ControlKind::Edit, "", 50, 4, 100, 12, TabStop),
        Make(IDC_PASSWORD, ControlKind::Edit, "", 50, 20, 100, 12, TabStop | Password),
        Make(IDC_REMEMBER, ControlKind::CheckBox, "&Remember", 4, 36, 60, 10, TabStop | Auto),
        Make(IDC_PLAIN, ControlKind::CheckBox, "Plain", 70, 36, 60, 10, TabStop),
        Make(IDC_ALPHA, ControlKind::RadioButton, "Alpha", 4, 50, 40, 10, Group | TabStop | Auto),
        Make(IDC_BETA, ControlKind::RadioButton, "Beta", 50, 50, 40, 10, Auto),
        Make(IDC_GAMMA, ControlKind::RadioButton, "Gamma", 100, 50, 40, 10, Auto),
        Make(IDC_DELTA, ControlKind::RadioButton, "Delta", 150, 50, 40, 10, Group | TabStop | Auto),
        Make(IDC_LIST, ControlKind::ListView, "", 4, 64, 200, 100, TabStop | Border),
        Make(IDC_COMBO, ControlKind::ComboBox, "", 210, 64, 80, 60, TabStop),
        Make(IDC_PROGRESS, ControlKind::ProgressBar, "", 210, 130, 80, 10, 0),
        Make(IDC_SECRET, ControlKind::PushButton, "Secret", 160, 4, 50, 14, TabStop | Hidden),
        Make(IDC_LOCKED, ControlKind::Edit, "locked", 160, 20, 50, 12, TabStop | Disabled),
        Make(IDC_NUMBER, ControlKind::Edit, "", 220, 20, 30, 12, TabStop | Number),
        Make(IDC_APPLY, ControlKind::PushButton, "&Apply", 100, 180, 50, 14, applyStyle),
        Make(IDC_NESTED, ControlKind::PushButton, "&More...", 40, 180, 50, 14, TabStop),
        Make(IDC_ASK, ControlKind::PushButton, "Ask", 4, 166, 30, 12, TabStop),
        Make(IDC_FILE, ControlKind::PushButton, "File...", 40, 166, 30, 12, TabStop),
        Make(IDC_FOLDER, ControlKind::PushButton, "Dir...", 76, 166, 30, 12, TabStop),
        Make(IDC_SCAN, ControlKind::PushButton, "Scan", 112, 166, 30, 12, TabStop),
        Make(predefined::IDOK, ControlKind::PushButton, "OK", 160, 180, 50, 14, TabStop),
        Make(predefined::IDCANCEL, ControlKind::PushButton, "Cancel", 220, 180, 50, 14, TabStop),
    };
    return tmpl;
}

SampleDialog::SampleDialog(DefaultButton defaultButton, Dialog* parent, int id)
    : Dialog(SampleTemplate(defaultButton, id), parent) {
    using Self = SampleDialog;
    // The table is static, so it is built once and shared by every instance; 20 is the exact
    // number of entries listed. Delta, Password, Locked, Number, OK and Cancel have no entry, so
    // clicks on them reach no handler of this table.
    static const std::array<MessageMapEntry<Self>, 20> kMap{{
        {Notify::Clicked, IDC_ASK, &Self::OnAsk},
        {Notify::Clicked, IDC_FILE, &Self::OnFile},
        {Notify::Clicked, IDC_FOLDER, &Self::OnFolder},
        {Notify::Clicked, IDC_SCAN, &Self::OnScan},
        {Notify::Clicked, IDC_APPLY, &Self::OnApply},
        {Notify::Clicked, IDC_NESTED, &Self::OnNested},
        {Notify::Changed, IDC_NAME, &Self::OnNameChanged},
        {Notify::Clicked, IDC_REMEMBER, &Self::OnButton},
        {Notify::Clicked, IDC_PLAIN, &Self::OnButton},
        {Notify::Clicked, IDC_ALPHA, &Self::OnButton},
        {Notify::Clicked, IDC_BETA, &Self::OnButton},
        {Notify::Clicked, IDC_GAMMA, &Self::OnButton},
        {Notify::Clicked, IDC_SECRET, &Self::OnButton},
        {Notify::ItemChanged, IDC_LIST, &Self::OnList},
        {Notify::ListClick, IDC_LIST, &Self::OnList},
        {Notify::ListDblClick, IDC_LIST, &Self::OnList},
        {Notify::ColumnClick, IDC_LIST, &Self::OnList},
        {Notify::BeginDrag, IDC_LIST, &Self::OnList},
        {Notify::BeginRDrag, IDC_LIST, &Self::OnList},
        {Notify::SelChange, IDC_COMBO, &Self::OnCombo},
    }};
    SetMessageMap<Self>(this, kMap);
}

bool SampleDialog::OnInitDialog() {
    SetDlgItemText(IDC_NAME, "initial");
    // Caps the digits-only edit at 4 characters.
    Item(IDC_NUMBER).LimitText(4);
    ListView& list = List(IDC_LIST);
    list.InsertColumn(0, "Path", LVCFMT_LEFT, 150);
    list.InsertColumn(1, "Status", LVCFMT_LEFT, 80);
    // Five rows, row0 to row4, with Status "Active" on even rows and "Inactive" on odd rows, and
    // item data 100 + row; row 3, for example, is "row3", "Inactive", 103.
    for (int row = 0; row < 5; ++row) {
        list.InsertItem(row, "row" + std::to_string(row));
        list.SetItemText(row, 1, row % 2 == 0 ? "Active" : "Inactive");
        list.SetItemData(row, static_cast<std::uintptr_t>(100 + row));
    }
    ComboBox& combo = Combo(IDC_COMBO);
    combo.AddString("Deny");
    combo.AddString("Prompt");
    combo.AddString("Password");
    // The combo starts on index 0, "Deny".
    combo.SetCurSel(0);
    AppendSystemMenuItem(IDM_ABOUT, "&About...");
    // Whatever handlers logged during the set-up calls above is kept apart in initLog, so log
    // begins with "init" no matter what those calls triggered.
    initLog = log;
    log.clear();
    log.push_back("init");
    return true;
}

void SampleDialog::OnOK() {
    log.push_back("ok");
    // Logs first, then lets the base handle the button.
    Dialog::OnOK();
}

void SampleDialog::OnClose() {
    log.push_back("close");
    Dialog::OnClose();
}

void SampleDialog::OnDestroy() {
    log.push_back("destroy");
}

void SampleDialog::OnApply() {
    log.push_back("apply");
}

void SampleDialog::OnNested() {
    // The nested dialog has no parent, id IDD_SAMPLE + 1 (101) and no default button. DoModal
    // blocks until it ends; its result is kept in nestedResult and logged, for example "nested 1".
    SampleDialog nested(DefaultButton::None, nullptr, IDD_SAMPLE + 1);
    nestedResult = nested.DoModal();
    log.push_back("nested " + std::to_string(nestedResult));
}

void SampleDialog::OnNameChanged() {
    log.push_back("changed " + GetDlgItemText(IDC_NAME));
}

void SampleDialog::OnButton(NotifyInfo& info) {
    // Logs the control id with its check state as std::to_string prints it, for example "clicked
    // 1002 check 1".
    log.push_back("clicked " + std::to_string(info.id) + " check " +
                  std::to_string(IsDlgButtonChecked(info.id)));
}

void SampleDialog::OnList(NotifyInfo& info) {
    // Each list notification logs its name, row and column, for example "listclick 2 0".
    log.push_back(std::string(NotifyName(info.code)) + ' ' + std::to_string(info.row) + ' ' +
                  std::to_string(info.column));
    // Only BeginDrag starts a drag. OnMouseMove and OnLButtonUp ignore the mouse until dragging_
    // is set, and OnLButtonUp releases the capture taken here.
    if (info.code == Notify::BeginDrag) {
        dragging_ = true;
        dragged_ = info.row;
        windowUnderPointer = IDC_LIST;
        SetCapture();
    }
}

void SampleDialog::OnCombo() {
    log.push_back("selchange " + std::to_string(Combo(IDC_COMBO).GetCurSel()));
}

// Logs every system command, including IDM_ABOUT (16) that OnInitDialog appends to the system
// menu, then passes it to the base.
void SampleDialog::OnSysCommand(unsigned id) {
    log.push_back("syscommand " + std::to_string(id));
    Dialog::OnSysCommand(id);
}

void SampleDialog::OnAsk() {
    // The answer is logged as its numeric value.
    const int answer = MessageBox("Save changes ?", "Warning", MB_YESNOCANCEL | MB_ICONWARNING);
    log.push_back("answer " + std::to_string(answer));
}

void SampleDialog::OnFile() {
    OpenFileRequest request;
    request.filter = "Executable Files (*.exe)|*.exe|All Files (*.*)|*.*||";
    request.title = "Select file";
    // Only a successful pick writes request.path into the name edit; on cancel the edit keeps its
    // text.
    if (GetOpenFileName(this, request)) {
        SetDlgItemText(IDC_NAME, request.path);
    }
}

void SampleDialog::OnFolder() {
    BrowseFolderRequest request;
    request.title = "Choose a folder / directory";
    // As in OnFile, the name edit changes only when a folder was chosen.
    if (BrowseForFolder(this, request)) {
        SetDlgItemText(IDC_NAME, request.path);
    }
}

void SampleDialog::OnScan() {
    // As a long job does: a modeless window, messages pumped between pieces of work.
    bool stop = false;
    // stop is declared before progress, so it outlives the dialog that holds a reference to it.
    ProgressDialog progress(stop, this);
    progress.Create();
    // This dialog is disabled while the work runs and enabled again before the progress window is
    // destroyed.
    EnableWindow(false);
    int done = 0;
    // The loop runs five pieces at 20 each, so after piece 3 (done = 2) the bar stands at 60. A
    // stop set during a piece's pumping is only seen at the next check, so done counts the
    // finished pieces, for example "scanned 3 stopped".
    for (; done < 5 && !stop; ++done) {
        // Pending messages are drained before each piece; a Stop confirmed in the progress window
        // runs here and can set stop.
        while (PumpOneMessage()) {
        }
        progress.Progress(IDC_PROGRESS).SetPos((done + 1) * 20);
    }
    EnableWindow(true);
    progress.DestroyWindow();
    log.push_back("scanned " + std::to_string(done) + (stop ? " stopped" : ""));
}

void SampleDialog::OnMouseMove(Point client) {
    if (!dragging_) {
        return;
    }
    // pointer is kept in the coordinates of the control under it; OnLButtonUp reads it for the
    // drop.
    windowUnderPointer = ChildFromPoint(client);
    pointer = ClientToControl(windowUnderPointer, client);
}

void SampleDialog::OnLButtonUp(Point client) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    ReleaseCapture();
    windowUnderPointer = ChildFromPoint(client);
    // The row goes before the row 10 pixels below the pointer, or to the end.
    ListView& list = List(IDC_LIST);
    // pointer comes from the last OnMouseMove. The row 10 pixels below it is hit-tested; a miss
    // (-1), for example below the last of 5 rows, makes dropIndex 5, the end.
    dropIndex = list.HitTest({pointer.x, pointer.y + 10});
    if (dropIndex < 0) {
        dropIndex = list.GetItemCount();
    }
    log.push_back("drop " + std::to_string(dragged_) + " at " + std::to_string(dropIndex));
}

}  // namespace ui::test
