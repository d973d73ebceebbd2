/*
 * Runs a dialog's life: it builds the controls from the template, has the installed backend create
 * a window, runs OnInitDialog and the first focus, and for a modal dialog disables its owner and
 * runs the backend's loop until EndDialog sets the ended flag. A shared stack of running modal
 * dialogs lets a modal dialog without a parent disable the innermost running one. Access by id
 * aborts the process when the id is unknown or the control has the wrong kind. Changes to caption,
 * icon, enabling, visibility and controls are kept in the dialog and passed to the backend window
 * only while one exists.
 */
#include "ui/dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui/backend.h"
#include "ui/message_box.h"

namespace ui {
namespace {

// The modal dialogs whose loops run now, innermost last.
std::vector<Dialog*>& RunningModals() {
    // Shared by every dialog: DoModal pushes and pops around its loop, and the destructor removes
    // a dialog destroyed while still listed.
    static std::vector<Dialog*> running;
    return running;
}

// An unknown id is a programming error: it is printed and the process stops instead of returning
// to the caller.
[[noreturn]] void MissingControl(int dialogId, int id) {
    std::fprintf(stderr, "dialog %d has no control %d\n", dialogId, id);
    std::abort();
}

// Only three kinds get their own class; every other kind is a plain Control, so List, Combo or
// Progress on such an id aborts.
std::unique_ptr<Control> MakeControl(Dialog& owner, const ControlTemplate& tmpl) {
    switch (tmpl.kind) {
        case ControlKind::ListView:
            return std::make_unique<ListView>(owner, tmpl);
        case ControlKind::ComboBox:
            return std::make_unique<ComboBox>(owner, tmpl);
        case ControlKind::ProgressBar:
            return std::make_unique<ProgressBar>(owner, tmpl);
        default:
            return std::make_unique<Control>(owner, tmpl);
    }
}

}  // namespace

Dialog::Dialog(const DialogTemplate& tmpl, Dialog* parent)
    : template_(tmpl), parent_(parent), caption_(tmpl.caption), iconId_(tmpl.iconId) {
    // Controls exist from the start so that their state can be read at any time; each
    // DoModal or Create builds them afresh from the template.
    CreateControls();
}

Dialog::~Dialog() {
    auto& running = RunningModals();
    // Removing this dialog keeps ModalTarget from returning a pointer to a destroyed dialog.
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    window_.reset();
}

void Dialog::CreateControls() {
    // byId_ holds raw pointers into controls_, so it is emptied before the controls it points at
    // are freed.
    byId_.clear();
    controls_.clear();
    for (const auto& tmpl : template_.controls) {
        controls_.push_back(MakeControl(*this, tmpl));
        // Static controls stay in controls_ for drawing and hit-testing but cannot be found by id.
        if (tmpl.id != IDC_STATIC) {
            byId_.emplace(tmpl.id, controls_.back().get());
        }
    }
}

// The parent takes precedence; otherwise the innermost running modal dialog; null when neither
// exists, and then nothing is disabled.
Dialog* Dialog::ModalTarget() {
    if (parent_ != nullptr) {
        return parent_;
    }
    const auto& running = RunningModals();
    return running.empty() ? nullptr : running.back();
}

void Dialog::Initialize() {
    // Per-run state is reset so a dialog destroyed earlier can be run again; created_ is set
    // before OnInitDialog so that ShowWindow and the input checks work inside it.
    ended_ = false;
    result_ = 0;
    focusId_ = 0;
    capture_ = false;
    windowEnabled_ = true;
    visible_ = false;
    created_ = true;
    // Focus moves only when OnInitDialog returns true and some control is a tab stop; focusId_ 0
    // means no focused control.
    if (OnInitDialog()) {
        if (const int first = FirstTabStop(); first != 0) {
            MoveFocus(first);
        }
    }
}

int Dialog::DoModal() {
    Backend* backend = InstalledBackend();
    // A dialog that is already open, modal or modeless, cannot be opened again; this gives -1, the
    // same as a missing backend.
    if (backend == nullptr || created_) {
        return -1;
    }
    // Rebuilding drops any control state left from an earlier run.
    CreateControls();
    modal_ = true;
    window_ = backend->CreateWindow(*this);
    if (window_ == nullptr) {
        modal_ = false;
        return -1;
    }
    {
        // The owner is resolved before this dialog is pushed, so a dialog never disables itself;
        // it is enabled again when this block ends, before this dialog is hidden and destroyed.
        const DisabledWhileModal ownerDisabled(ModalTarget());
        Initialize();
        // EndDialog during OnInitDialog ends the dialog before it is ever shown.
        if (!ended_) {
            ShowWindow(true);
            RunningModals().push_back(this);
            backend->RunModalLoop(*this);
            RunningModals().pop_back();
        }
    }
    // A handler may already have hidden the window.
    if (visible_) {
        ShowWindow(false);
    }
    Destroy();
    // The value passed to EndDialog; Initialize reset it to 0.
    return result_;
}

// Unlike DoModal, no owner is disabled and nothing is pushed on the running list; the window stays
// until DestroyWindow.
bool Dialog::Create() {
    Backend* backend = InstalledBackend();
    if (backend == nullptr || created_) {
        return false;
    }
    CreateControls();
    modal_ = false;
    window_ = backend->CreateWindow(*this);
    if (window_ == nullptr) {
        return false;
    }
    Initialize();
    ShowWindow(true);
    return true;
}

void Dialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
}

void Dialog::DestroyWindow() {
    // Does nothing for a dialog that is not open.
    if (!created_) {
        return;
    }
    if (modal_) {
        // A modal dialog is destroyed by its DoModal once its loop has returned.
        EndDialog(IDCANCEL);
        return;
    }
    if (visible_) {
        ShowWindow(false);
    }
    Destroy();
}

void Dialog::Destroy() {
    // OnDestroy runs while the backend window still exists; result_ and ended_ survive, so
    // Result() stays readable afterwards.
    OnDestroy();
    window_.reset();
    created_ = false;
    modal_ = false;
    capture_ = false;
}

void Dialog::SetWindowText(const std::string& caption) {
    caption_ = caption;
    if (window_ != nullptr) {
        window_->CaptionChanged();
    }
}

void Dialog::SetIcon(int iconResourceId) {
    iconId_ = iconResourceId;
    if (window_ != nullptr) {
        window_->CaptionChanged();
    }
}

void Dialog::EnableWindow(bool enable) {
    // An unchanged state makes no backend call.
    if (windowEnabled_ == enable) {
        return;
    }
    windowEnabled_ = enable;
    if (window_ != nullptr) {
        window_->WindowEnabledChanged();
    }
}

void Dialog::ShowWindow(bool show) {
    // A dialog that is not open, or already in the requested state, is left alone; OnShowWindow
    // runs before the backend shows or hides it.
    if (!created_ || visible_ == show) {
        return;
    }
    visible_ = show;
    OnShowWindow(show);
    if (window_ != nullptr) {
        window_->Show(show);
    }
}

Dialog::DisabledWhileModal::DisabledWhileModal(Dialog* owner) {
    // Only an owner that is open and enabled is disabled and recorded; with nested modal dialogs
    // on one owner, the outermost records it and is the only one to enable it again.
    if (owner != nullptr && owner->IsWindow() && owner->IsWindowEnabled()) {
        disabled_ = owner;
        owner->EnableWindow(false);
    }
}

Dialog::DisabledWhileModal::~DisabledWhileModal() {
    // The owner is enabled again only if it is still open.
    if (disabled_ != nullptr && disabled_->IsWindow()) {
        disabled_->EnableWindow(true);
    }
}

void Dialog::AppendSystemMenuItem(unsigned id, const std::string& text) {
    systemMenu_.emplace_back(id, text);
}

bool Dialog::HasItem(int id) const {
    return byId_.contains(id);
}

Control& Dialog::Item(int id) const {
    const auto found = byId_.find(id);
    if (found == byId_.end()) {
        MissingControl(template_.id, id);
    }
    return *found->second;
}

ListView& Dialog::List(int id) const {
    // dynamic_cast gives null when the control's kind has a different class, which is treated like
    // an unknown id.
    auto* list = dynamic_cast<ListView*>(&Item(id));
    if (list == nullptr) {
        MissingControl(template_.id, id);
    }
    return *list;
}

ComboBox& Dialog::Combo(int id) const {
    auto* combo = dynamic_cast<ComboBox*>(&Item(id));
    if (combo == nullptr) {
        MissingControl(template_.id, id);
    }
    return *combo;
}

ProgressBar& Dialog::Progress(int id) const {
    auto* progress = dynamic_cast<ProgressBar*>(&Item(id));
    if (progress == nullptr) {
        MissingControl(template_.id, id);
    }
    return *progress;
}

std::vector<Control*> Dialog::Controls() const {
    std::vector<Control*> all;
    all.reserve(controls_.size());
    for (const auto& control : controls_) {
        all.push_back(control.get());
    }
    return all;
}

std::string Dialog::GetDlgItemText(int id) const {
    return Item(id).GetText();
}

std::string Dialog::GetDlgItemText(int id, int maxCount) const {
    if (maxCount <= 0) {
        return {};
    }
    // A buffer of maxCount holds the terminator too: maxCount 5 and text "abcdefg" give "abcd";
    // maxCount 1 gives empty text.
    return Item(id).GetText().substr(0, static_cast<std::size_t>(maxCount - 1));
}

void Dialog::SetDlgItemText(int id, const std::string& text) {
    Item(id).SetText(text);
}

unsigned Dialog::IsDlgButtonChecked(int id) const {
    return Item(id).GetCheck();
}

void Dialog::CheckDlgButton(int id, unsigned state) {
    Item(id).SetCheck(state);
}

// Only check boxes and radio buttons with ids in the range change; a checkId outside the range
// leaves them all unchecked.
void Dialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (const auto& control : controls_) {
        const int id = control->Id();
        const bool button =
            control->Kind() == ControlKind::RadioButton || control->Kind() == ControlKind::CheckBox;
        if (button && id >= firstId && id <= lastId) {
            control->SetCheck(id == checkId ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void Dialog::EnableDlgItem(int id, bool enable) {
    Item(id).EnableWindow(enable);
}

void Dialog::ShowDlgItem(int id, bool show) {
    Item(id).ShowWindow(show);
}

void Dialog::GotoDlgCtrl(int id) {
    // An unknown id is ignored here, unlike Item, which aborts.
    if (HasItem(id)) {
        MoveFocus(id);
    }
}

void Dialog::MoveFocus(int id) {
    if (id == focusId_) {
        return;
    }
    const int previous = focusId_;
    // focusId_ changes before any notification, so handlers already see the new focus. KillFocus
    // goes to the old control, then SetFocus to the new one; a side that names no control, such as
    // 0, is skipped.
    focusId_ = id;
    for (const auto& [target, code] :
         {std::pair{previous, Notify::KillFocus}, std::pair{id, Notify::SetFocus}}) {
        if (!HasItem(target)) {
            continue;
        }
        ControlChanged(Item(target), Change::Focus);
        NotifyInfo info;
        info.id = target;
        info.code = code;
        SendNotify(info);
    }
}

int Dialog::GetDefId() const {
    // The first in template order wins.
    for (const auto& control : controls_) {
        if (control->Kind() == ControlKind::PushButton &&
            (control->Template().style & Style::Default) != 0) {
            return control->Id();
        }
    }
    return 0;
}

Point Dialog::ClientToScreen(Point client) const {
    // With the default origin {100, 100}, client (5, 7) is screen (105, 107).
    return {client.x + screenOrigin_.x, client.y + screenOrigin_.y};
}

Point Dialog::ScreenToClient(Point screen) const {
    return {screen.x - screenOrigin_.x, screen.y - screenOrigin_.y};
}

// Hidden controls are skipped; a point on no control gives 0.
int Dialog::ChildFromPoint(Point client) const {
    // The first control in template order is the topmost; group boxes let the pointer through.
    for (const auto& control : controls_) {
        if (control->IsVisible() && control->Kind() != ControlKind::GroupBox &&
            control->Bounds().Contains(client)) {
            return control->Id();
        }
    }
    return 0;
}

Point Dialog::ClientToControl(int id, Point client) const {
    if (id == 0 || !HasItem(id)) {
        return client;
    }
    // Bounds left 10 and top 20 turn client (15, 25) into (5, 5) in the control.
    const Rect bounds = Item(id).Bounds();
    return {client.x - bounds.left, client.y - bounds.top};
}

void Dialog::SetCapture() {
    capture_ = true;
}

void Dialog::ReleaseCapture() {
    capture_ = false;
}

int Dialog::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    return ui::MessageBox(this, text, caption, type);
}

void Dialog::ControlChanged(Control& control, Change what) {
    if (window_ != nullptr) {
        window_->ControlChanged(control, what);
    }
}

bool Dialog::OnInitDialog() {
    return true;
}

void Dialog::OnOK() {
    EndDialog(IDOK);
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Routing through SendCommand lets a message-map IDCANCEL handler run before OnCancel.
void Dialog::OnClose() {
    SendCommand(IDCANCEL);
}

void Dialog::OnDestroy() {}

void Dialog::OnShowWindow(bool) {}

void Dialog::OnSysCommand(unsigned id) {
    // The low four bits are masked before comparing, so SC_CLOSE with any of them set still
    // closes.
    if ((id & 0xFFF0) == SC_CLOSE) {
        OnClose();
    }
}

void Dialog::OnMouseMove(Point) {}

void Dialog::OnLButtonUp(Point) {}

}  // namespace ui
