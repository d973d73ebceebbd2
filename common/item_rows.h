// The rows of an item list as the item conversions and the configuration files see them: a
// report-style list of cell texts with a picture, item data and a selected state per row.
// Halvgate's main window gives its list control through an adapter, so that the list stays
// the only in-memory store of items; the simulated driver, the fuzz targets and the tests use
// VectorItemRows. Out-of-range rows and columns fail (false, -1, 0 or empty), as the list
// control does.
#pragma once

#include <cstdint>
#include <string>

namespace halvern {

class ItemRows {
  public:
    virtual ~ItemRows() = default;

    // A centred column of `width` pixels; returns its index, -1 for a negative one.
    virtual int InsertColumn(int index, const std::string& heading, int width) = 0;
    virtual int ColumnCount() const = 0;

    virtual int RowCount() const = 0;
    // Inserts a row whose first cell is `text` (picture -1: none); returns its index or -1.
    virtual int InsertRow(int index, const std::string& text, int picture) = 0;
    virtual bool DeleteAllRows() = 0;
    virtual std::string CellText(int row, int column) const = 0;
    // Column 0 always takes a text; a further column only when it exists.
    virtual bool SetCellText(int row, int column, const std::string& text) = 0;
    virtual int Picture(int row) const = 0;
    virtual std::uintptr_t ItemData(int row) const = 0;
    virtual bool SetItemData(int row, std::uintptr_t data) = 0;
    virtual bool IsSelected(int row) const = 0;
    virtual bool SetSelected(int row, bool selected) = 0;
};

}  // namespace halvern
