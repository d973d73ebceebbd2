// Item rows held in plain vectors, following the list control's rules: for everything that
// formats or reads rows away from a window (the simulated driver's report, fuzz targets,
// tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/item_rows.h"

namespace halvern {

class VectorItemRows : public ItemRows {
  public:
    int InsertColumn(int index, const std::string& heading, int width) override;
    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    const std::string& Heading(int column) const;
    int Width(int column) const;

    int RowCount() const override { return static_cast<int>(rows_.size()); }
    int InsertRow(int index, const std::string& text, int picture) override;
    bool DeleteAllRows() override;
    std::string CellText(int row, int column) const override;
    bool SetCellText(int row, int column, const std::string& text) override;
    int Picture(int row) const override;
    std::uintptr_t ItemData(int row) const override;
    bool SetItemData(int row, std::uintptr_t data) override;
    bool IsSelected(int row) const override;
    bool SetSelected(int row, bool selected) override;

    // Every cell of a row, one per column.
    std::vector<std::string> Cells(int row) const;

  private:
    struct Column {
        std::string heading;
        int width = 0;
    };
    struct Row {
        std::vector<std::string> cells;
        int picture = -1;
        std::uintptr_t data = 0;
        bool selected = false;
    };
    bool ValidRow(int row) const { return row >= 0 && row < RowCount(); }
    Row* At(int row);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
};

}  // namespace halvern
