// Conversions between an item's masks and the rights check boxes and action radios of the
// protected items window, on top of the row conversions every item list shares. The list is
// the only store of items, so a row is read or written whenever an item is converted. The
// plain names serve the NT layout; the names ending in 9x serve the Windows 9x layout with its
// Recursive check box.
#pragma once

#include <cstdint>

#include "common/item_row_converter.h"

namespace ui {
class Dialog;
}  // namespace ui

namespace halvgate {

class CItemConverter : public halvern::CItemRowConverter {
  public:
    // The window is the protected items window. Returns 1, the status code of a freshly added
    // or modified item.
    int MaskFromCheckBoxes(ui::Dialog& window, std::uint32_t& mask);
    void MaskToCheckBoxes(ui::Dialog& window, std::uint32_t mask);

    int MaskFromCheckBoxes9x(ui::Dialog& window, std::uint32_t& mask);
    void MaskToCheckBoxes9x(ui::Dialog& window, std::uint32_t mask);
};

}  // namespace halvgate
