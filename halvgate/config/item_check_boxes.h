// The check boxes and action radio buttons that show one item's mask in an item editor, named
// by what they mean. The protected items window gives its controls through an adapter
// (halvgate/mainwindow/protected_items_check_boxes.h), so that the item conversions know no
// window and no control id.
#pragma once

#include <cstddef>

namespace halvgate {

enum class ItemCheckBox {
    Invisible,
    Recursive,  // Windows 9x layout only
    ActionPrompt,
    ActionAskPassword,
    ActionDisable,
};

class ItemCheckBoxes {
  public:
    virtual ~ItemCheckBoxes() = default;

    // The box of the access right halvern::kAccessRights[right].
    virtual bool IsRightChecked(std::size_t right) const = 0;
    virtual void CheckRight(std::size_t right, bool checked) = 0;
    virtual bool IsChecked(ItemCheckBox box) const = 0;
    virtual void Check(ItemCheckBox box, bool checked) = 0;
};

}  // namespace halvgate
