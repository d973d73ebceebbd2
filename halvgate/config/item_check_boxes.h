// The check boxes of the protected items window that show an item's access rights, in the
// order of halvern::kAccessRights.
#pragma once

#include <iterator>

#include "common/item_rights.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"

namespace halvgate {

constexpr int kRightCheckBoxIds[] = {
    protected_items_dlg::IDC_RIGHT_CREATE,        protected_items_dlg::IDC_RIGHT_OPEN,
    protected_items_dlg::IDC_RIGHT_READ,          protected_items_dlg::IDC_RIGHT_WRITE_MODIFY,
    protected_items_dlg::IDC_RIGHT_WRITE_APPEND,  protected_items_dlg::IDC_RIGHT_EXECUTE,
    protected_items_dlg::IDC_RIGHT_RENAME,        protected_items_dlg::IDC_RIGHT_DELETE,
    protected_items_dlg::IDC_RIGHT_SET_ATTRIBUTE,
};
static_assert(std::size(kRightCheckBoxIds) == halvern::kAccessRightCount);

}  // namespace halvgate
