/*
 * Keeps a drop-down list's strings and the index of its selected string, and tells the backend
 * after every change to the rows or to the selection. Insertions and deletions shift the selected
 * index so that it keeps naming the same string. SetCurSel also sets the control's text to the
 * selected string, or to empty text when nothing is selected.
 */
#include "ui/combo_box.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace ui {

int ComboBox::AddString(const std::string& text) {
    items_.push_back(text);
    NotifyBackend(Change::Rows);
    return GetCount() - 1;
}

int ComboBox::InsertString(int index, const std::string& text) {
    if (index == -1) {
        return AddString(text);
    }
    if (index < 0 || index > GetCount()) {
        return CB_ERR;
    }
    items_.insert(items_.begin() + index, text);
    // A row inserted at or above the selection pushes the selected string down one, e.g. selection
    // 2, insert at 1, selection becomes 3.
    if (current_ >= index) {
        ++current_;
    }
    NotifyBackend(Change::Rows);
    return index;
}

int ComboBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) {
        return CB_ERR;
    }
    items_.erase(items_.begin() + index);
    NotifyBackend(Change::Rows);
    // Deleting the selected row clears the selection and the shown text; deleting a row above it
    // moves the index up one.
    if (current_ == index) {
        SetCurSel(-1);
    } else if (current_ > index) {
        --current_;
    }
    return GetCount();
}

void ComboBox::ResetContent() {
    items_.clear();
    NotifyBackend(Change::Rows);
    SetCurSel(-1);
}

int ComboBox::SetCurSel(int index) {
    const bool valid = index >= 0 && index < GetCount();
    current_ = valid ? index : -1;
    // A drop-down list shows the selected string as its text.
    SetText(valid ? items_[static_cast<std::size_t>(index)] : std::string());
    NotifyBackend(Change::Selection);
    return valid ? index : CB_ERR;
}

std::string ComboBox::GetLBText(int index) const {
    if (index < 0 || index >= GetCount()) {
        return {};
    }
    return items_[static_cast<std::size_t>(index)];
}

int ComboBox::FindStringExact(int start, const std::string& text) const {
    // Searches after `start` to the end, then from the top back to `start`.
    const int count = GetCount();
    // The search starts just after `start` and wraps around: with 4 rows and start 2 it checks 3,
    // 0, 1, 2. An empty list skips the loop, so it never takes the modulo of zero.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int i = 0; i < count; ++i) {
        const int index = (first + i) % count;
        if (ascii::EqualsNoCase(items_[static_cast<std::size_t>(index)], text)) {
            return index;
        }
    }
    return CB_ERR;
}

}  // namespace ui
