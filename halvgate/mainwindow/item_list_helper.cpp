/*
 * Two row lookups on a list view: the lowest selected row, and the first case-blind name match.
 */
#include "halvgate/mainwindow/item_list_helper.h"

#include "platform/ascii_case.h"
#include "ui/types.h"

namespace halvgate {

int CItemListHelper::FirstSelectedRow(const ui::ListView& list) {
    return list.GetNextItem(-1, ui::LVNI_SELECTED);
}

int CItemListHelper::FindRowByName(const ui::ListView& list, const std::string& text) {
    for (int row = 0; row < list.GetItemCount(); ++row) {
        // Only the first kPathChars characters of the cell are compared.
        if (ascii::EqualsNoCase(list.GetItemText(row, 0).substr(0, kPathChars), text)) {
            return row;
        }
    }
    return -1;
}

}  // namespace halvgate
