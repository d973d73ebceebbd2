/*
 * Holds a list control's columns and rows; each row keeps its cell texts, image index, data and
 * state bits. Geometry is computed from fixed header and row heights and topIndex_. Each change
 * calls NotifyBackend with its kind. State changes pass through ApplyState, which also sends
 * ItemChanged to the owning dialog when its window exists. anchor_ is the selection mark that
 * Shift-extension starts from; inserts and deletes shift it so it stays on the same row.
 * UserSelect plays a mouse click with Ctrl and Shift, while SetItemState is the program's route.
 */
#include "ui/list_view.h"

#include <algorithm>

#include "ui/dialog.h"

namespace ui {
namespace {

// Folds only ASCII letters, then returns the difference of the first unequal bytes, or orders the
// shorter string first. Example: "abc" against "ABD" gives -1, and "ab" against "AB" gives 0.
int CompareNoCase(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : int{c}; };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d =
            lower(static_cast<unsigned char>(a[i])) - lower(static_cast<unsigned char>(b[i]));
        if (d != 0) {
            return d;
        }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// An index past the end appends. A column inserted at 0 shifts no cells, so each row's item text
// stays in cell 0. Rows with no cell at or past `at` get no padding, since a missing cell reads as
// empty.
int ListView::InsertColumn(int index, const std::string& heading, int format, int width) {
    if (index < 0) {
        return -1;
    }
    const int at = std::min(index, GetColumnCount());
    columns_.insert(columns_.begin() + at, Column{heading, format, width});
    for (auto& row : rows_) {
        if (static_cast<int>(row.cells.size()) > at && at > 0) {
            row.cells.insert(row.cells.begin() + at, std::string());
        }
    }
    NotifyBackend(Change::Columns);
    return at;
}

int ListView::InsertItem(int index, const std::string& text, int image) {
    if (index < 0) {
        return -1;
    }
    int at = std::min(index, GetItemCount());
    if ((Template().style & Style::SortAscending) != 0) {
        // A sorted list ignores the index: the row goes after the rows whose text sorts before
        // it or equal to it, comparing without regard to case.
        at = static_cast<int>(std::upper_bound(rows_.begin(), rows_.end(), text,
                                               [](const std::string& t, const Row& r) {
                                                   // Example: with rows "apple", "Banana" and "cherry",
                                                   // the text "banana" compares 1, 0 and -1, so the new
                                                   // row goes to index 2, after the equal one.
                                                   return CompareNoCase(t, r.cells.front()) < 0;
                                               }) -
                              rows_.begin());
    }
    Row row;
    row.cells.push_back(text);
    row.image = image;
    rows_.insert(rows_.begin() + at, std::move(row));
    // An anchor at or after the insert point moves down one so it still names the same row; -1
    // stays -1.
    if (anchor_ >= at) {
        ++anchor_;
    }
    NotifyBackend(Change::Rows);
    return at;
}

bool ListView::DeleteItem(int row) {
    if (!ValidRow(row)) {
        return false;
    }
    rows_.erase(rows_.begin() + row);
    // Deleting the anchor row drops the mark. topIndex_ is pulled back inside the shorter list,
    // and set to 0 when the list empties.
    if (anchor_ == row) {
        anchor_ = -1;
    } else if (anchor_ > row) {
        --anchor_;
    }
    if (topIndex_ >= GetItemCount()) {
        topIndex_ = std::max(0, GetItemCount() - 1);
    }
    NotifyBackend(Change::Rows);
    return true;
}

bool ListView::DeleteAllItems() {
    rows_.clear();
    topIndex_ = 0;
    anchor_ = -1;
    NotifyBackend(Change::Rows);
    return true;
}

std::string ListView::GetItemText(int row, int column) const {
    if (!ValidRow(row) || column < 0) {
        return {};
    }
    const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (column >= static_cast<int>(cells.size())) {
        return {};
    }
    return cells[static_cast<std::size_t>(column)];
}

bool ListView::SetItemText(int row, int column, const std::string& text) {
    // Column 0 is allowed even with no columns, since it holds the item text. Shorter rows are
    // padded with empty cells up to the column written.
    if (!ValidRow(row) || column < 0 || (column > 0 && column >= GetColumnCount())) {
        return false;
    }
    auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (column >= static_cast<int>(cells.size())) {
        cells.resize(static_cast<std::size_t>(column) + 1);
    }
    cells[static_cast<std::size_t>(column)] = text;
    NotifyBackend(Change::Rows);
    return true;
}

int ListView::GetItemImage(int row) const {
    return ValidRow(row) ? rows_[static_cast<std::size_t>(row)].image : -1;
}

bool ListView::SetItemImage(int row, int image) {
    if (!ValidRow(row)) {
        return false;
    }
    rows_[static_cast<std::size_t>(row)].image = image;
    NotifyBackend(Change::Rows);
    return true;
}

std::uintptr_t ListView::GetItemData(int row) const {
    return ValidRow(row) ? rows_[static_cast<std::size_t>(row)].data : 0;
}

bool ListView::SetItemData(int row, std::uintptr_t data) {
    if (!ValidRow(row)) {
        return false;
    }
    rows_[static_cast<std::size_t>(row)].data = data;
    return true;
}

unsigned ListView::GetItemState(int row, unsigned mask) const {
    return ValidRow(row) ? rows_[static_cast<std::size_t>(row)].state & mask : 0;
}

bool ListView::SetItemState(int row, unsigned state, unsigned mask) {
    if (row == -1) {
        // Row -1 applies the state to every row, as LVM_SETITEMSTATE does.
        for (int r = 0; r < GetItemCount(); ++r) {
            ApplyState(r, state, mask);
        }
        return true;
    }
    if (!ValidRow(row)) {
        return false;
    }
    // Only one row holds the focus, and a single-selection list only one selected row.
    if ((mask & state & LVIS_FOCUSED) != 0) {
        // Focus set by the program also sets the selection mark, so a later Shift-click extends
        // from this row.
        MoveFocus(row);
        anchor_ = row;
    }
    // The other rows are cleared before this row changes, so their ItemChanged notifications come
    // first.
    if ((mask & state & LVIS_SELECTED) != 0 && !IsMultiSelect()) {
        for (int r = 0; r < GetItemCount(); ++r) {
            if (r != row) {
                ApplyState(r, 0, LVIS_SELECTED);
            }
        }
    }
    ApplyState(row, state, mask);
    return true;
}

// Bits outside `mask` are kept. Example: current 0x3 with state 0 and mask 0x2 gives 0x1. An
// unchanged state makes no backend call and sends no notification.
void ListView::ApplyState(int row, unsigned state, unsigned mask) {
    auto& current = rows_[static_cast<std::size_t>(row)].state;
    const unsigned next = (current & ~mask) | (state & mask);
    if (next == current) {
        return;
    }
    current = next;
    NotifyBackend(Change::Selection);
    if (Owner().IsWindow()) {
        NotifyInfo info;
        info.id = Id();
        info.code = Notify::ItemChanged;
        info.row = row;
        Owner().SendNotify(info);
    }
}

int ListView::GetSelectedCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& row) {
        return (row.state & LVIS_SELECTED) != 0;
    }));
}

// Returns the first row after `start` holding every wanted bit; a start of -1 searches from row 0.
// Other flags are dropped, so with neither bit asked for, the row after `start` matches.
int ListView::GetNextItem(int start, unsigned flags) const {
    const unsigned wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED);
    for (int row = std::max(start + 1, 0); row < GetItemCount(); ++row) {
        if ((rows_[static_cast<std::size_t>(row)].state & wanted) == wanted) {
            return row;
        }
    }
    return -1;
}

void ListView::SetTopIndex(int row) {
    topIndex_ = std::clamp(row, 0, std::max(0, GetItemCount() - 1));
    NotifyBackend(Change::Rows);
}

Rect ListView::GetItemRect(int row) const {
    if (!ValidRow(row)) {
        return {};
    }
    // Row topIndex_ sits just under the header; rows above it get tops above the header, and rows
    // below it run past the bottom.
    const int top = kHeaderHeight + (row - topIndex_) * kRowHeight;
    return {0, top, Bounds().Width(), top + kRowHeight};
}

// Returns -1 for points outside the bounds, on the header, or below the last row.
int ListView::HitTest(Point client) const {
    const Rect bounds = Bounds();
    if (client.x < 0 || client.x >= bounds.Width() || client.y < kHeaderHeight ||
        client.y >= bounds.Height()) {
        return -1;
    }
    const int row = topIndex_ + (client.y - kHeaderHeight) / kRowHeight;
    return ValidRow(row) ? row : -1;
}

// x is 2 plus the widths of the columns before `column`, and y is the middle of the row. An
// invalid row gives the slot just past the last row, where a click lands below the list.
Point ListView::CellPoint(int row, int column) const {
    int x = 2;
    for (int c = 0; c < std::min(column, GetColumnCount()); ++c) {
        x += columns_[static_cast<std::size_t>(c)].width;
    }
    const int slot = ValidRow(row) ? row : GetItemCount();
    return {x, kHeaderHeight + (slot - topIndex_) * kRowHeight + kRowHeight / 2};
}

// Any kind other than LVSIL_SMALL uses the normal slot. The previous list is returned to the
// caller.
ImageList* ListView::SetImageList(ImageList* list, int kind) {
    ImageList*& slot = kind == LVSIL_SMALL ? smallImages_ : normalImages_;
    ImageList* previous = slot;
    slot = list;
    NotifyBackend(Change::Images);
    return previous;
}

ImageList* ListView::GetImageList(int kind) const {
    return kind == LVSIL_SMALL ? smallImages_ : normalImages_;
}

// Returns null for an invalid row; otherwise the caller owns the new list. The picture is at least
// 16 pixels wide. Icon pixels are copied with their alpha, and Add gets CLR_NONE, so no colour is
// masked.
std::unique_ptr<ImageList> ListView::CreateDragImage(int row) const {
    if (!ValidRow(row)) {
        return nullptr;
    }
    // The row's icon followed by room for its first column, over a transparent ground.
    const int width = std::max(16, columns_.empty() ? 16 : columns_.front().width);
    const int height = 16;
    Bitmap picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width * height), 0);
    const int image = GetItemImage(row);
    if (smallImages_ != nullptr && image >= 0 && image < smallImages_->GetImageCount()) {
        const Bitmap& icon = smallImages_->GetImage(image);
        for (int y = 0; y < std::min(height, icon.height); ++y) {
            for (int x = 0; x < std::min(width, icon.width); ++x) {
                picture.pixels[static_cast<std::size_t>(y * width + x)] = icon.At(x, y);
            }
        }
    }
    auto drag = std::make_unique<ImageList>();
    drag->Create(width, height, true, 1, 0);
    const int index = drag->Add(picture, CLR_NONE);
    // The backend draws the row's label after the icon, as the list control's image shows it.
    drag->SetLabel(index, GetItemText(row, 0));
    return drag;
}

// There are three cases. Shift in a multi-selection list selects the range from the mark, and adds
// to the selection with Ctrl. Ctrl alone toggles one row. Anything else selects only the clicked
// row.
void ListView::UserSelect(int row, bool toggle, bool extend) {
    if (!ValidRow(row)) {
        // A click below the last row clears the selection; with Ctrl it keeps it.
        if (!toggle) {
            for (int r = 0; r < GetItemCount(); ++r) {
                ApplyState(r, 0, LVIS_SELECTED);
            }
        }
        return;
    }
    std::vector<bool> selected(rows_.size());
    for (int r = 0; r < GetItemCount(); ++r) {
        selected[static_cast<std::size_t>(r)] = GetItemState(r, LVIS_SELECTED) != 0;
    }
    // Shift in a single-selection list falls through to the plain click.
    const bool range = extend && IsMultiSelect();
    if (range) {
        // Shift extends from the selection mark: the row last clicked or given the focus.
        int from = ValidRow(anchor_) ? anchor_ : GetNextItem(-1, LVNI_FOCUSED);
        if (from < 0) {
            from = row;
        }
        if (!toggle) {
            std::fill(selected.begin(), selected.end(), false);
        }
        for (int r = std::min(from, row); r <= std::max(from, row); ++r) {
            selected[static_cast<std::size_t>(r)] = true;
        }
    } else if (toggle && IsMultiSelect()) {
        selected[static_cast<std::size_t>(row)] = !selected[static_cast<std::size_t>(row)];
    } else {
        // Ctrl-click on a selected row here leaves no row selected; the row still takes the focus
        // below.
        const bool flipOff = toggle && selected[static_cast<std::size_t>(row)];
        std::fill(selected.begin(), selected.end(), false);
        selected[static_cast<std::size_t>(row)] = !flipOff;
    }
    // A range keeps the old mark, so repeated Shift-clicks extend from the same row.
    if (!range) {
        anchor_ = row;
    }
    // One change per row, as the list control notifies: first the rows left unselected, then
    // the selected ones; the clicked row takes the focus.
    constexpr unsigned kMask = LVIS_SELECTED | LVIS_FOCUSED;
    for (const bool pass : {false, true}) {
        for (int r = 0; r < GetItemCount(); ++r) {
            if (selected[static_cast<std::size_t>(r)] != pass) {
                continue;
            }
            // Every row but the clicked one loses the focus bit in the same change as its
            // selection.
            const unsigned state = (pass ? LVIS_SELECTED : 0) | (r == row ? LVIS_FOCUSED : 0);
            ApplyState(r, state, kMask);
        }
    }
}

// Other rows lose the focus first, so the old focus row's notification comes before the new one's.
void ListView::MoveFocus(int row) {
    for (int r = 0; r < GetItemCount(); ++r) {
        if (r != row) {
            ApplyState(r, 0, LVIS_FOCUSED);
        }
    }
    ApplyState(row, LVIS_FOCUSED, LVIS_FOCUSED);
}

}  // namespace ui
