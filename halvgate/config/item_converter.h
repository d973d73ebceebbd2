// Conversions between an item's masks and the rights check boxes and action radios of an item
// editor (the protected items window), on top of the row conversions every item list shares. The
// list is the only store of items, so a row is read or written whenever an item is converted. The
// plain names serve the NT layout; the names ending in 9x serve the Windows 9x layout with its
// Recursive check box.
#pragma once

#include <cstdint>

#include "common/item_row_converter.h"
#include "halvgate/config/item_check_boxes.h"

namespace halvgate {

class CItemConverter : public halvern::CItemRowConverter {
  public:
    // Returns 1, the status code of a freshly added or modified item.
    int MaskFromCheckBoxes(const ItemCheckBoxes& boxes, std::uint32_t& mask);
    void MaskToCheckBoxes(ItemCheckBoxes& boxes, std::uint32_t mask);

    int MaskFromCheckBoxes9x(const ItemCheckBoxes& boxes, std::uint32_t& mask);
    void MaskToCheckBoxes9x(ItemCheckBoxes& boxes, std::uint32_t mask);
};

}  // namespace halvgate
