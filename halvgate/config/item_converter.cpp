/*
 * Translates between an item's 32-bit mask and an editor's check boxes. A mask holds the
 * complement of the restriction value R: a checked box clears its bit. For example, with only
 * Invisible checked, R is kInvisibleBit and the mask is ~kInvisibleBit. Reading it back checks
 * Invisible only; ActionDisable is checked too, since both the prompt bit and the ask-password bit
 * are set.
 */
#include "halvgate/config/item_converter.h"

#include <cstddef>

#include "common/item_rights.h"

namespace halvgate {
namespace {

using halvern::kAccessRights;

// The restriction value R of the check boxes shared by both families.
std::uint32_t RestrictionFromCheckBoxes(const ItemCheckBoxes& boxes) {
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < halvern::kAccessRightCount; ++i) {
        if (boxes.IsRightChecked(i)) {
            r |= kAccessRights[i].bit;
        }
    }
    if (boxes.IsChecked(ItemCheckBox::Invisible)) {
        r |= halvern::kInvisibleBit;
    }
    if (boxes.IsChecked(ItemCheckBox::ActionPrompt)) {
        r |= halvern::kPromptBit;
    }
    if (boxes.IsChecked(ItemCheckBox::ActionAskPassword)) {
        r |= halvern::kAskPasswordBit;
    }
    return r;
}

void CheckBoxesFromMask(ItemCheckBoxes& boxes, std::uint32_t mask) {
    // Disable has no bit of its own. It is checked only when both the prompt bit and the
    // ask-password bit are set, which is also how a mask built with neither action checked reads
    // back.
    const bool prompt = (mask & halvern::kPromptBit) == 0;
    const bool askPassword = (mask & halvern::kAskPasswordBit) == 0;
    boxes.Check(ItemCheckBox::ActionPrompt, prompt);
    boxes.Check(ItemCheckBox::ActionAskPassword, askPassword);
    boxes.Check(ItemCheckBox::ActionDisable, !prompt && !askPassword);
    for (std::size_t i = 0; i < halvern::kAccessRightCount; ++i) {
        boxes.CheckRight(i, (mask & kAccessRights[i].bit) == 0);
    }
    boxes.Check(ItemCheckBox::Invisible, (mask & halvern::kInvisibleBit) == 0);
}

}  // namespace

int CItemConverter::MaskFromCheckBoxes(const ItemCheckBoxes& boxes, std::uint32_t& mask) {
    mask = ~RestrictionFromCheckBoxes(boxes);
    // The status returned is kStatusActive, whatever the boxes hold.
    return halvern::kStatusActive;
}

void CItemConverter::MaskToCheckBoxes(ItemCheckBoxes& boxes, std::uint32_t mask) {
    CheckBoxesFromMask(boxes, mask);
}

int CItemConverter::MaskFromCheckBoxes9x(const ItemCheckBoxes& boxes, std::uint32_t& mask) {
    std::uint32_t r = RestrictionFromCheckBoxes(boxes);
    // Recursive works the other way round from the other boxes. Unchecked, it adds kRecursiveBit
    // to R, so the mask bit is cleared; checked, it leaves the mask bit set. MaskToCheckBoxes9x
    // reads it back in the same sense.
    if (!boxes.IsChecked(ItemCheckBox::Recursive)) {
        r |= halvern::kRecursiveBit;
    }
    mask = ~r;
    return halvern::kStatusActive;
}

void CItemConverter::MaskToCheckBoxes9x(ItemCheckBoxes& boxes, std::uint32_t mask) {
    CheckBoxesFromMask(boxes, mask);
    boxes.Check(ItemCheckBox::Recursive, (mask & halvern::kRecursiveBit) != 0);
}

}  // namespace halvgate
