// The check boxes of the protected items window that show an item's access rights, in the
// order of halvern::kAccessRights.
#pragma once

#include <iterator>

#include "common/item_rights.h"
#include "halvgate/res/protected_items_dialog_ids.h"

namespace halvgate {

constexpr int kRightCheckBoxIds[] = {
    IDC_RIGHT_CREATE,       IDC_RIGHT_OPEN,         IDC_RIGHT_READ,
    IDC_RIGHT_WRITE_MODIFY, IDC_RIGHT_WRITE_APPEND, IDC_RIGHT_EXECUTE,
    IDC_RIGHT_RENAME,       IDC_RIGHT_DELETE,       IDC_RIGHT_SET_ATTRIBUTE,
};
static_assert(std::size(kRightCheckBoxIds) == halvern::kAccessRightCount);

}  // namespace halvgate
