// The main window's item list control seen as item rows: each call goes straight to the
// control, which stays the only store of the items.
#pragma once

#include <cstdint>
#include <string>

#include "common/item_rows.h"
#include "ui/list_view.h"

namespace halvgate {

class ListViewItemRows : public halvern::ItemRows {
  public:
    explicit ListViewItemRows(ui::ListView& list) : list_(list) {}

    int InsertColumn(int index, const std::string& heading, int width) override {
        return list_.InsertColumn(index, heading, ui::LVCFMT_CENTER, width);
    }
    int ColumnCount() const override { return list_.GetColumnCount(); }
    int RowCount() const override { return list_.GetItemCount(); }
    int InsertRow(int index, const std::string& text, int picture) override {
        return list_.InsertItem(index, text, picture);
    }
    bool DeleteAllRows() override { return list_.DeleteAllItems(); }
    std::string CellText(int row, int column) const override {
        return list_.GetItemText(row, column);
    }
    bool SetCellText(int row, int column, const std::string& text) override {
        return list_.SetItemText(row, column, text);
    }
    int Picture(int row) const override { return list_.GetItemImage(row); }
    std::uintptr_t ItemData(int row) const override { return list_.GetItemData(row); }
    bool SetItemData(int row, std::uintptr_t data) override { return list_.SetItemData(row, data); }
    bool IsSelected(int row) const override {
        return list_.GetItemState(row, ui::LVIS_SELECTED) != 0;
    }
    bool SetSelected(int row, bool selected) override {
        // The control takes row -1 as every row; a row interface names one row only.
        return row >= 0 &&
               list_.SetItemState(row, selected ? ui::LVIS_SELECTED : 0u, ui::LVIS_SELECTED);
    }

  private:
    ui::ListView& list_;
};

}  // namespace halvgate
