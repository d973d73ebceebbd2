// The dialog manager's keyboard: Tab and Shift+Tab between tab stops, the arrow keys within a
// group, Space on buttons and Alt+letter mnemonics. Enter and Escape are in dialog_input.cpp.
#include <algorithm>
#include <cctype>

#include "ui/backend.h"
#include "ui/dialog.h"

namespace ui {
namespace {

bool TakesKeyboardFocus(ControlKind kind) {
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

bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::CheckBox ||
           kind == ControlKind::RadioButton;
}

// The letter a caption marks with '&' ("&&" is a plain ampersand), or 0.
char MnemonicOf(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') {
            continue;
        }
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

}  // namespace

std::size_t Dialog::IndexOf(int id) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i]->Id() == id && id != IDC_STATIC) {
            return i;
        }
    }
    return controls_.size();
}

bool Dialog::Focusable(std::size_t index) const {
    const Control& control = *controls_[index];
    return control.Id() != IDC_STATIC && control.AcceptsInput() &&
           TakesKeyboardFocus(control.Kind());
}

// A group runs from a control with Style::Group up to the next one, in template order.
std::pair<std::size_t, std::size_t> Dialog::GroupAround(std::size_t index) const {
    const auto& controls = template_.controls;
    std::size_t first = index;
    while (first > 0 && (controls[first].style & Style::Group) == 0) {
        --first;
    }
    std::size_t last = index + 1;
    while (last < controls.size() && (controls[last].style & Style::Group) == 0) {
        ++last;
    }
    return {first, last};
}

// The control that takes the focus when Tab reaches `index`, or controls_.size() when it is no
// tab stop. The radio buttons of a group are one stop, held by the checked one: Tab lands on
// the choice made, not on the first button.
std::size_t Dialog::TabStopAt(std::size_t index) const {
    const Control& control = *controls_[index];
    if (control.Kind() != ControlKind::RadioButton) {
        const bool stop = (control.Template().style & Style::TabStop) != 0;
        return stop && Focusable(index) ? index : controls_.size();
    }
    const auto [first, last] = GroupAround(index);
    std::size_t firstRadio = controls_.size();
    std::size_t styled = controls_.size();
    std::size_t checked = controls_.size();
    for (std::size_t i = first; i < last; ++i) {
        const Control& radio = *controls_[i];
        if (radio.Kind() != ControlKind::RadioButton) {
            continue;
        }
        firstRadio = std::min(firstRadio, i);
        if ((radio.Template().style & Style::TabStop) != 0 && styled == controls_.size()) {
            styled = i;
        }
        if (radio.GetCheck() == BST_CHECKED && Focusable(i) && checked == controls_.size()) {
            checked = i;
        }
    }
    // The stop is met once, at the group's first radio button.
    if (index != firstRadio || styled == controls_.size()) {
        return controls_.size();
    }
    if (checked != controls_.size()) {
        return checked;
    }
    if (Focusable(styled)) {
        return styled;
    }
    for (std::size_t i = first; i < last; ++i) {
        if (controls_[i]->Kind() == ControlKind::RadioButton && Focusable(i)) {
            return i;
        }
    }
    return controls_.size();
}

int Dialog::NextTabStop(int fromId, bool backward) const {
    const std::size_t count = controls_.size();
    if (count == 0) {
        return 0;
    }
    std::size_t at = IndexOf(fromId);
    if (at == count) {
        at = backward ? 0 : count - 1;  // nothing focused: from the edge of the order
    }
    // A radio button stands for its whole group: step from the group's edge.
    if (controls_[at]->Kind() == ControlKind::RadioButton) {
        const auto [first, last] = GroupAround(at);
        std::size_t edge = backward ? first : last - 1;
        for (std::size_t i = first; i < last; ++i) {
            if (controls_[i]->Kind() == ControlKind::RadioButton) {
                if (backward) {
                    edge = i;
                    break;
                }
                edge = i;
            }
        }
        at = edge;
    }
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t i = backward ? (at + count - step) % count : (at + step) % count;
        const std::size_t stop = TabStopAt(i);
        if (stop != count) {
            return controls_[stop]->Id();
        }
    }
    return 0;
}

int Dialog::FirstTabStop() const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const std::size_t stop = TabStopAt(i);
        if (stop != controls_.size()) {
            return controls_[stop]->Id();
        }
    }
    return 0;
}

int Dialog::NextInGroup(int fromId, bool backward) const {
    const std::size_t at = IndexOf(fromId);
    if (at == controls_.size()) {
        return 0;
    }
    const auto [first, last] = GroupAround(at);
    const std::size_t size = last - first;
    for (std::size_t step = 1; step < size; ++step) {
        const std::size_t offset = at - first;
        const std::size_t i =
            first + (backward ? (offset + size - step) % size : (offset + step) % size);
        if (Focusable(i)) {
            return controls_[i]->Id();
        }
    }
    return fromId;
}

// Focus given by the keyboard: a radio button that gets it unchecked is clicked (an automatic
// one checks itself first), as the button control does when the focus did not come from the
// mouse.
void Dialog::KeyboardFocus(int id) {
    if (!HasItem(id)) {
        return;
    }
    MoveFocus(id);
    Control& control = Item(id);
    if (control.Kind() == ControlKind::RadioButton && control.GetCheck() != BST_CHECKED) {
        if ((control.Template().style & Style::Auto) != 0) {
            ClickRadio(control);
        }
        SendCommand(id);
    }
}

bool Dialog::ArrowInControl(Control& focused, bool backward) {
    switch (focused.Kind()) {
        case ControlKind::Edit:
            return true;  // the caret moves; the text stays
        case ControlKind::ListView: {
            ListView& list = List(focused.Id());
            if (list.GetItemCount() == 0) {
                return true;
            }
            const int at = list.GetNextItem(-1, LVNI_FOCUSED);
            int row = at < 0 ? 0 : at + (backward ? -1 : 1);
            row = std::clamp(row, 0, list.GetItemCount() - 1);
            // The arrow keys select as a click on the row would.
            UserListClick(focused.Id(), row, 0);
            return true;
        }
        case ControlKind::ComboBox: {
            ComboBox& combo = Combo(focused.Id());
            const int index = combo.GetCurSel() + (backward ? -1 : 1);
            if (index >= 0 && index < combo.GetCount()) {
                UserSelectCombo(focused.Id(), index);
            }
            return true;
        }
        default:
            return false;
    }
}

bool Dialog::UserKey(Key key) {
    if (!WindowTakesInput()) {
        return false;
    }
    Control* focused = HasItem(focusId_) ? &Item(focusId_) : nullptr;
    switch (key) {
        case Key::Tab:
        case Key::ShiftTab: {
            const int next = NextTabStop(focusId_, key == Key::ShiftTab);
            if (next != 0 && next != focusId_) {
                KeyboardFocus(next);
            }
            return true;
        }
        case Key::Space:
            if (focused == nullptr || !IsButton(focused->Kind()) || !focused->AcceptsInput()) {
                return true;  // typed into an edit, or nothing to press
            }
            return UserClick(focusId_);
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down: {
            const bool backward = key == Key::Left || key == Key::Up;
            if (focused == nullptr) {
                return true;
            }
            // Edits, lists and drop-down lists keep the arrows; elsewhere they move within
            // the group, wrapping.
            if (ArrowInControl(*focused, backward)) {
                return true;
            }
            const int next = NextInGroup(focusId_, backward);
            if (next != 0 && next != focusId_) {
                KeyboardFocus(next);
            }
            return true;
        }
    }
    return false;
}

bool Dialog::UserMnemonic(char letter) {
    if (!WindowTakesInput() || letter == 0) {
        return false;
    }
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const std::size_t count = controls_.size();
    // Searched from the control after the focus, so that repeating the key cycles through the
    // controls that share a letter.
    const std::size_t focusAt = IndexOf(focusId_);
    const std::size_t start = focusAt == count ? 0 : focusAt + 1;
    std::size_t found = count;
    int matches = 0;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t i = (start + step) % count;
        const Control& control = *controls_[i];
        if (!control.AcceptsInput() || MnemonicOf(control.GetText()) != wanted) {
            continue;
        }
        if (found == count) {
            found = i;
        }
        ++matches;
    }
    if (found == count) {
        if (Backend* backend = InstalledBackend()) {
            backend->Beep();
        }
        return false;
    }
    Control& control = *controls_[found];
    if (!TakesKeyboardFocus(control.Kind())) {
        // A label hands the focus to the control it names: the next tab stop after it.
        for (std::size_t i = found + 1; i < count; ++i) {
            const std::size_t stop = TabStopAt(i);
            if (stop != count) {
                KeyboardFocus(controls_[stop]->Id());
                return true;
            }
        }
        return true;
    }
    if (IsButton(control.Kind()) && matches == 1) {
        return UserClick(control.Id());
    }
    // Several controls share the letter, or the control is no button: only the focus moves.
    MoveFocus(control.Id());
    return true;
}

}  // namespace ui
