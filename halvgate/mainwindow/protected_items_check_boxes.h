// The protected items window's rights check boxes and action radio buttons seen as item check
// boxes: each call goes straight to the control.
#pragma once

#include <cstddef>
#include <iterator>

#include "common/item_rights.h"
#include "halvgate/config/item_check_boxes.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "ui/dialog.h"

namespace halvgate {

// Lets CItemConverter read and set this window's check boxes. It holds only a reference, so the
// window must outlive it.
class ProtectedItemsCheckBoxes : public ItemCheckBoxes {
  public:
    explicit ProtectedItemsCheckBoxes(ui::Dialog& window) : window_(window) {}

    // The right index selects an entry of kRightIds. An index past the table reads as unchecked,
    // and CheckRight ignores it.
    bool IsRightChecked(std::size_t right) const override {
        return right < std::size(kRightIds) &&
               window_.IsDlgButtonChecked(kRightIds[right]) == ui::BST_CHECKED;
    }
    void CheckRight(std::size_t right, bool checked) override {
        if (right < std::size(kRightIds)) {
            window_.CheckDlgButton(kRightIds[right], checked ? ui::BST_CHECKED : ui::BST_UNCHECKED);
        }
    }
    // Invisible, Recursive and the three action buttons are reached through IdOf, not through a
    // right index.
    bool IsChecked(ItemCheckBox box) const override {
        return window_.IsDlgButtonChecked(IdOf(box)) == ui::BST_CHECKED;
    }
    void Check(ItemCheckBox box, bool checked) override {
        window_.CheckDlgButton(IdOf(box), checked ? ui::BST_CHECKED : ui::BST_UNCHECKED);
    }

  private:
    // In the order of halvern::kAccessRights.
    static constexpr int kRightIds[] = {
        protected_items_dlg::IDC_RIGHT_CREATE,        protected_items_dlg::IDC_RIGHT_OPEN,
        protected_items_dlg::IDC_RIGHT_READ,          protected_items_dlg::IDC_RIGHT_WRITE_MODIFY,
        protected_items_dlg::IDC_RIGHT_WRITE_APPEND,  protected_items_dlg::IDC_RIGHT_EXECUTE,
        protected_items_dlg::IDC_RIGHT_RENAME,        protected_items_dlg::IDC_RIGHT_DELETE,
        protected_items_dlg::IDC_RIGHT_SET_ATTRIBUTE,
    };
    // Keeps the id table the same length as the access right list, so an index cannot point past
    // it or leave a right without a box.
    static_assert(std::size(kRightIds) == halvern::kAccessRightCount);

    // Maps each check box kind to its control id.
    static int IdOf(ItemCheckBox box) {
        switch (box) {
            case ItemCheckBox::Invisible:
                return protected_items_dlg::IDC_RIGHT_INVISIBLE;
            case ItemCheckBox::Recursive:
                return protected_items_dlg::IDC_RIGHT_RECURSIVE;
            case ItemCheckBox::ActionPrompt:
                return protected_items_dlg::IDC_ACTION_PROMPT;
            case ItemCheckBox::ActionAskPassword:
                return protected_items_dlg::IDC_ACTION_ASK_PASSWORD;
            case ItemCheckBox::ActionDisable:
                return protected_items_dlg::IDC_ACTION_DISABLE;
        }
        // Reached only for a value outside the listed enumerators; the static id then names no
        // button.
        return ui::IDC_STATIC;
    }

    ui::Dialog& window_;
};

}  // namespace halvgate
