#include "halvgate/config/item_converter.h"

#include <cstddef>

#include "common/item_rights.h"
#include "halvgate/config/item_check_boxes.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "ui/dialog.h"

namespace halvgate {

using namespace protected_items_dlg;
namespace {

using halvern::kAccessRights;

bool Checked(ui::Dialog& window, int id) {
    return window.IsDlgButtonChecked(id) == ui::BST_CHECKED;
}

void Check(ui::Dialog& window, int id, bool checked) {
    window.CheckDlgButton(id, checked ? ui::BST_CHECKED : ui::BST_UNCHECKED);
}

// The restriction value R of the check boxes shared by both families.
std::uint32_t RestrictionFromCheckBoxes(ui::Dialog& window) {
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < halvern::kAccessRightCount; ++i) {
        if (Checked(window, kRightCheckBoxIds[i])) {
            r |= kAccessRights[i].bit;
        }
    }
    if (Checked(window, IDC_RIGHT_INVISIBLE)) {
        r |= halvern::kInvisibleBit;
    }
    if (Checked(window, IDC_ACTION_PROMPT)) {
        r |= halvern::kPromptBit;
    }
    if (Checked(window, IDC_ACTION_ASK_PASSWORD)) {
        r |= halvern::kAskPasswordBit;
    }
    return r;
}

void CheckBoxesFromMask(ui::Dialog& window, std::uint32_t mask) {
    const bool prompt = (mask & halvern::kPromptBit) == 0;
    const bool askPassword = (mask & halvern::kAskPasswordBit) == 0;
    Check(window, IDC_ACTION_PROMPT, prompt);
    Check(window, IDC_ACTION_ASK_PASSWORD, askPassword);
    Check(window, IDC_ACTION_DISABLE, !prompt && !askPassword);
    for (std::size_t i = 0; i < halvern::kAccessRightCount; ++i) {
        Check(window, kRightCheckBoxIds[i], (mask & kAccessRights[i].bit) == 0);
    }
    Check(window, IDC_RIGHT_INVISIBLE, (mask & halvern::kInvisibleBit) == 0);
}

}  // namespace

int CItemConverter::MaskFromCheckBoxes(ui::Dialog& window, std::uint32_t& mask) {
    mask = ~RestrictionFromCheckBoxes(window);
    return halvern::kStatusActive;
}

void CItemConverter::MaskToCheckBoxes(ui::Dialog& window, std::uint32_t mask) {
    CheckBoxesFromMask(window, mask);
}

int CItemConverter::MaskFromCheckBoxes9x(ui::Dialog& window, std::uint32_t& mask) {
    std::uint32_t r = RestrictionFromCheckBoxes(window);
    if (!Checked(window, IDC_RIGHT_RECURSIVE)) {
        r |= halvern::kRecursiveBit;
    }
    mask = ~r;
    return halvern::kStatusActive;
}

void CItemConverter::MaskToCheckBoxes9x(ui::Dialog& window, std::uint32_t mask) {
    CheckBoxesFromMask(window, mask);
    Check(window, IDC_RIGHT_RECURSIVE, (mask & halvern::kRecursiveBit) != 0);
}

}  // namespace halvgate
