/*
 * Keeps item rows in two vectors, columns_ and rows_, and follows the list control's rules for
 * them. A row stores only the cells set so far. A missing cell reads as an empty string, and
 * SetCellText grows the row when it writes one. A negative index fails, and an index past the end
 * is clamped, so the new column or row is appended.
 */
#include "common/vector_item_rows.h"

#include <algorithm>

namespace halvern {

int VectorItemRows::InsertColumn(int index, const std::string& heading, int width) {
    if (index < 0) {
        return -1;
    }
    // An index past the end appends: with 3 columns, InsertColumn(9, ...) returns 3.
    const int at = std::min(index, ColumnCount());
    columns_.insert(columns_.begin() + at, Column{heading, width});
    for (Row& row : rows_) {
        // Cell 0 never shifts, so a row keeps its first text at column 0. A row with no more than
        // `at` cells needs no new cell, because the cells it lacks already read as empty.
        if (static_cast<int>(row.cells.size()) > at && at > 0) {
            row.cells.insert(row.cells.begin() + at, std::string());
        }
    }
    return at;
}

const std::string& VectorItemRows::Heading(int column) const {
    return columns_.at(static_cast<std::size_t>(column)).heading;
}

int VectorItemRows::Width(int column) const {
    return columns_.at(static_cast<std::size_t>(column)).width;
}

int VectorItemRows::InsertRow(int index, const std::string& text, int picture) {
    if (index < 0) {
        return -1;
    }
    const int at = std::min(index, RowCount());
    Row row;
    row.cells.push_back(text);
    row.picture = picture;
    rows_.insert(rows_.begin() + at, std::move(row));
    return at;
}

bool VectorItemRows::DeleteAllRows() {
    rows_.clear();
    return true;
}

// Gives null for an out-of-range row, so the setters return false.
VectorItemRows::Row* VectorItemRows::At(int row) {
    return ValidRow(row) ? &rows_[static_cast<std::size_t>(row)] : nullptr;
}

std::string VectorItemRows::CellText(int row, int column) const {
    if (!ValidRow(row) || column < 0) {
        return {};
    }
    const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)]
                                                   : std::string();
}

bool VectorItemRows::SetCellText(int row, int column, const std::string& text) {
    Row* target = At(row);
    // Column 0 is writable even when no column exists. With 2 columns, column 1 succeeds and
    // column 2 fails.
    if (target == nullptr || column < 0 || (column > 0 && column >= ColumnCount())) {
        return false;
    }
    if (column >= static_cast<int>(target->cells.size())) {
        // Fills the gap with empty strings: a row of 1 cell written at column 3 grows to 4 cells.
        target->cells.resize(static_cast<std::size_t>(column) + 1);
    }
    target->cells[static_cast<std::size_t>(column)] = text;
    return true;
}

int VectorItemRows::Picture(int row) const {
    return ValidRow(row) ? rows_[static_cast<std::size_t>(row)].picture : -1;
}

std::uintptr_t VectorItemRows::ItemData(int row) const {
    return ValidRow(row) ? rows_[static_cast<std::size_t>(row)].data : 0;
}

bool VectorItemRows::SetItemData(int row, std::uintptr_t data) {
    Row* target = At(row);
    if (target == nullptr) {
        return false;
    }
    target->data = data;
    return true;
}

bool VectorItemRows::IsSelected(int row) const {
    return ValidRow(row) && rows_[static_cast<std::size_t>(row)].selected;
}

bool VectorItemRows::SetSelected(int row, bool selected) {
    Row* target = At(row);
    if (target == nullptr) {
        return false;
    }
    target->selected = selected;
    return true;
}

std::vector<std::string> VectorItemRows::Cells(int row) const {
    std::vector<std::string> cells;
    // Gives at least one cell when no column exists, so the first text still appears. An invalid
    // row gives empty strings.
    for (int c = 0; c < std::max(ColumnCount(), 1); ++c) {
        cells.push_back(CellText(row, c));
    }
    return cells;
}

}  // namespace halvern
