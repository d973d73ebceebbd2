// The dialog manager: what raw user input means for a dialog and its controls.
#include <algorithm>
#include <cctype>

#include "ui/backend.h"
#include "ui/dialog.h"

namespace ui {
namespace {

// A click on these kinds is accepted but leaves the focus where it is.
bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
        case ControlKind::GroupBox:
        case ControlKind::Icon:
        case ControlKind::ProgressBar:
            return false;
        default:
            return true;
    }
}

void Beep() {
    // Without an installed backend there is no sound.
    if (Backend* backend = InstalledBackend()) {
        backend->Beep();
    }
}

}  // namespace

bool Dialog::SendNotify(NotifyInfo& info) {
    // Only the first matching entry runs; later entries with the same code and id never do.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].code == info.code && handlers_[i].id == info.id) {
            // A copy: the handler may end or change this dialog.
            const auto call = handlers_[i].call;
            call(info);
            return true;
        }
    }
    return false;
}

void Dialog::SendCommand(int id) {
    NotifyInfo info;
    info.id = id;
    info.code = Notify::Clicked;
    // A message-map Clicked handler replaces OnOK or OnCancel; other ids without a handler do
    // nothing.
    if (SendNotify(info)) {
        return;
    }
    if (id == IDOK) {
        OnOK();
    } else if (id == IDCANCEL) {
        OnCancel();
    }
}

bool Dialog::WindowTakesInput() const {
    // The dialog must be open, not disabled behind a modal dialog, and visible.
    return created_ && windowEnabled_ && visible_;
}

bool Dialog::InputAllowed(int id) const {
    return WindowTakesInput() && HasItem(id) && Item(id).AcceptsInput();
}

void Dialog::ClickRadio(Control& radio) {
    // The group runs from the nearest control with Style::Group at or before the button up to
    // the next control with Style::Group, in template order.
    const auto& controls = template_.controls;
    // controls_ and template_.controls are parallel, one control per template entry in the same
    // order. Example: Group on entries 0 and 3, radio at 2: first is 0 and last is 3, so radio
    // buttons 0 to 2 other than this one are cleared.
    std::size_t at = 0;
    while (at < controls_.size() && controls_[at].get() != &radio) {
        ++at;
    }
    std::size_t first = at;
    while (first > 0 && (controls[first].style & Style::Group) == 0) {
        --first;
    }
    std::size_t last = at + 1;
    while (last < controls.size() && (controls[last].style & Style::Group) == 0) {
        ++last;
    }
    for (std::size_t i = first; i < last; ++i) {
        Control& other = *controls_[i];
        if (&other != &radio && other.Kind() == ControlKind::RadioButton) {
            other.SetCheck(BST_UNCHECKED);
        }
    }
    radio.SetCheck(BST_CHECKED);
}

bool Dialog::UserClick(int id) {
    if (!InputAllowed(id)) {
        return false;
    }
    Control& control = Item(id);
    const bool automatic = (control.Template().style & Style::Auto) != 0;
    switch (control.Kind()) {
        case ControlKind::PushButton:
            // Focus moves before the command, so KillFocus and SetFocus handlers run first; an
            // automatic button changes its check before the command so its handler reads the new
            // state.
            MoveFocus(id);
            SendCommand(id);
            break;
        case ControlKind::CheckBox:
            MoveFocus(id);
            if (automatic) {
                control.SetCheck(control.GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            }
            SendCommand(id);
            break;
        case ControlKind::RadioButton:
            MoveFocus(id);
            if (automatic) {
                ClickRadio(control);
            }
            SendCommand(id);
            break;
        default:
            if (TakesFocus(control.Kind())) {
                MoveFocus(id);
            }
            break;
    }
    return true;
}

bool Dialog::SendClickMessage(int id) {
    // Unlike UserClick this skips the window and visibility checks and moves no focus; only the
    // button's own enabled state counts.
    if (!created_ || !HasItem(id)) {
        return false;
    }
    Control& control = Item(id);
    const ControlKind kind = control.Kind();
    if ((kind != ControlKind::PushButton && kind != ControlKind::CheckBox &&
         kind != ControlKind::RadioButton) ||
        !control.IsEnabled()) {
        return false;
    }
    if ((control.Template().style & Style::Auto) != 0) {
        if (kind == ControlKind::CheckBox) {
            control.SetCheck(control.GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        } else if (kind == ControlKind::RadioButton) {
            ClickRadio(control);
        }
    }
    SendCommand(id);
    return true;
}

bool Dialog::UserType(int id, const std::string& text) {
    if (!InputAllowed(id)) {
        return false;
    }
    Control& edit = Item(id);
    if (edit.Kind() != ControlKind::Edit || (edit.Template().style & Style::ReadOnly) != 0) {
        return false;
    }
    // The whole text is replaced. With the Number style and a limit of 3, "a1b234" becomes "1234",
    // then "123"; a limit of 0 means no limit.
    std::string typed = text;
    if ((edit.Template().style & Style::Number) != 0) {
        // A digits-only edit rejects every other key.
        std::erase_if(typed, [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    }
    if (edit.GetLimitText() > 0 && static_cast<int>(typed.size()) > edit.GetLimitText()) {
        typed.resize(static_cast<std::size_t>(edit.GetLimitText()));
    }
    MoveFocus(id);
    edit.SetText(typed);
    const int end = static_cast<int>(typed.size());
    // The caret is put after the last character.
    edit.SetSel(end, end);
    return true;
}

bool Dialog::UserEnter() {
    if (!WindowTakesInput()) {
        return false;
    }
    // A focused push button that takes input gets Enter before the default button.
    if (HasItem(focusId_)) {
        Control& focused = Item(focusId_);
        if (focused.Kind() == ControlKind::PushButton && focused.AcceptsInput()) {
            SendCommand(focusId_);
            return true;
        }
    }
    // Without a default push button Enter is the IDOK command, which an OK button that cannot
    // be pressed does not give either.
    const int defId = GetDefId() != 0 ? GetDefId() : IDOK;
    // When defId names no control, the command is still sent, to a handler or OnOK.
    if (HasItem(defId) && !Item(defId).AcceptsInput()) {
        Beep();
        return false;
    }
    SendCommand(defId);
    return true;
}

bool Dialog::UserEscape() {
    if (!WindowTakesInput()) {
        return false;
    }
    SendCommand(IDCANCEL);
    return true;
}

bool Dialog::UserCloseBox() {
    return UserSysCommand(SC_CLOSE);
}

bool Dialog::UserSysCommand(unsigned id) {
    // Without a system menu in the template every command is refused; otherwise ids from 0xF000 up
    // count as standard and the rest must have been appended.
    if (!WindowTakesInput() || !template_.systemMenu) {
        return false;
    }
    // Standard commands (SC_*) and the items the program appended.
    const bool standard = id >= 0xF000;
    const bool appended = std::any_of(systemMenu_.begin(), systemMenu_.end(),
                                      [id](const auto& item) { return item.first == id; });
    if (!standard && !appended) {
        return false;
    }
    OnSysCommand(id);
    return true;
}

bool Dialog::UserSetFocus(int id) {
    if (!InputAllowed(id) || !TakesFocus(Item(id).Kind())) {
        return false;
    }
    MoveFocus(id);
    return true;
}

bool Dialog::UserSelectCombo(int id, int index) {
    if (!InputAllowed(id) || Item(id).Kind() != ControlKind::ComboBox) {
        return false;
    }
    ComboBox& combo = Combo(id);
    // An index outside the rows is refused before focus or selection change; SelChange follows the
    // new selection.
    if (index < 0 || index >= combo.GetCount()) {
        return false;
    }
    MoveFocus(id);
    combo.SetCurSel(index);
    NotifyInfo info;
    info.id = id;
    info.code = Notify::SelChange;
    SendNotify(info);
    return true;
}

bool Dialog::UserListClick(int id, int row, int column, bool toggle, bool extend) {
    return ListButtonClick(Notify::ListClick, id, row, column, toggle, extend);
}

bool Dialog::UserListDblClick(int id, int row, int column) {
    return ListButtonClick(Notify::ListDblClick, id, row, column, false, false);
}

// A click selects as the list's rules say, then notifies with the row under it (-1 below the
// last row).
bool Dialog::ListButtonClick(Notify code, int id, int row, int column, bool toggle, bool extend) {
    if (!InputAllowed(id) || Item(id).Kind() != ControlKind::ListView) {
        return false;
    }
    ListView& list = List(id);
    // A click outside the rows clears or keeps the selection as the list's UserSelect decides, and
    // the notification carries row and column -1; the point uses column 0 then.
    const bool onRow = row >= 0 && row < list.GetItemCount();
    MoveFocus(id);
    list.UserSelect(onRow ? row : -1, toggle, extend);
    NotifyInfo info;
    info.id = id;
    info.code = code;
    info.row = onRow ? row : -1;
    info.column = onRow ? column : -1;
    info.point = list.CellPoint(info.row, std::max(column, 0));
    SendNotify(info);
    return true;
}

bool Dialog::UserColumnClick(int id, int column) {
    if (!InputAllowed(id) || Item(id).Kind() != ControlKind::ListView) {
        return false;
    }
    ListView& list = List(id);
    // A header without the sort style is not a button.
    if ((list.Template().style & Style::NoSortHeader) != 0 || column < 0 ||
        column >= list.GetColumnCount()) {
        return false;
    }
    NotifyInfo info;
    info.id = id;
    info.code = Notify::ColumnClick;
    info.column = column;
    SendNotify(info);
    return true;
}

bool Dialog::UserBeginDrag(int id, int row, Point listPoint, bool rightButton) {
    if (!InputAllowed(id) || Item(id).Kind() != ControlKind::ListView) {
        return false;
    }
    ListView& list = List(id);
    if (row < 0 || row >= list.GetItemCount()) {
        return false;
    }
    // Neither the focus nor the selection changes; listPoint is passed on unchanged.
    NotifyInfo info;
    info.id = id;
    info.code = rightButton ? Notify::BeginRDrag : Notify::BeginDrag;
    info.row = row;
    info.point = listPoint;
    SendNotify(info);
    return true;
}

bool Dialog::UserMouseMove(Point client) {
    // Mouse input needs only the window to take input; no control or capture is checked here.
    if (!WindowTakesInput()) {
        return false;
    }
    OnMouseMove(client);
    return true;
}

bool Dialog::UserLButtonUp(Point client) {
    if (!WindowTakesInput()) {
        return false;
    }
    OnLButtonUp(client);
    return true;
}

}  // namespace ui
