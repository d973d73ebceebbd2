/*
 * Checks how the item converter translates between the protected-items window's check boxes, a
 * 32-bit item mask, list rows and the driver's item record, in both the NT and the 9x layouts. The
 * fixture builds the window from its template, an empty row list, a check-box view bound to that
 * window, and the converter. Each test first calls UseLayout to give the list its columns and its
 * single row. It then either sets boxes with SetBoxes and reads a mask, or feeds a mask in and
 * reads back box states, cells or the record.
 */
#include "halvgate/config/item_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/item_columns.h"
#include "common/vector_item_rows.h"
#include "halvgate/mainwindow/protected_items_check_boxes.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "ui/dialog.h"

namespace halvgate {

using namespace protected_items_dlg;
namespace {

// The nine rights boxes. Invisible and Recursive are kept out of this list, so the "all" case
// checks every right but neither of those two.
constexpr int kRightBoxes[] = {
    IDC_RIGHT_CREATE,       IDC_RIGHT_OPEN,         IDC_RIGHT_READ,
    IDC_RIGHT_WRITE_MODIFY, IDC_RIGHT_WRITE_APPEND, IDC_RIGHT_EXECUTE,
    IDC_RIGHT_RENAME,       IDC_RIGHT_DELETE,       IDC_RIGHT_SET_ATTRIBUTE};

// The protected items window, and item rows of one family's layout holding one row.
class ItemConverterTest : public ::testing::Test {
  protected:
    ui::Dialog window_{CProtectedItemsDlg::Template()};
    halvern::VectorItemRows rows_;
    // This member must be declared after window_. Members are built in declaration order, so
    // moving it above window_ would bind it to a window not yet constructed.
    ProtectedItemsCheckBoxes boxes_{window_};
    CItemConverter converter_;

    // Gives rows_ the column set of one family and then inserts a single row at index 0. That row
    // is the one MaskToRow, MaskToRow9x and RowToDriverRecord work on below.
    void UseLayout(bool layout9x) {
        if (layout9x) {
            halvern::InsertItemColumns(rows_, halvern::kItemColumns9x);
        } else {
            halvern::InsertItemColumns(rows_, halvern::kNtItemColumns);
        }
        rows_.InsertRow(0, "C:\\DATA\\A.TXT", -1);
    }

    // Clears every rights box, Invisible and Recursive before checking the listed ids. Without
    // this, boxes checked by an earlier case in the same loop would leak into the next mask.
    // Exactly one action radio button ends up checked, the one equal to action; an id matching
    // none of the three leaves all three cleared.
    void SetBoxes(std::vector<int> checked, int action) {
        for (int id : kRightBoxes) {
            window_.CheckDlgButton(id, ui::BST_UNCHECKED);
        }
        window_.CheckDlgButton(IDC_RIGHT_INVISIBLE, ui::BST_UNCHECKED);
        window_.CheckDlgButton(IDC_RIGHT_RECURSIVE, ui::BST_UNCHECKED);
        for (int id : checked) {
            window_.CheckDlgButton(id, ui::BST_CHECKED);
        }
        for (int id : {IDC_ACTION_DISABLE, IDC_ACTION_PROMPT, IDC_ACTION_ASK_PASSWORD}) {
            window_.CheckDlgButton(id, id == action ? ui::BST_CHECKED : ui::BST_UNCHECKED);
        }
    }
};

TEST_F(ItemConverterTest, CheckBoxesGiveTheItemMasksOfTheExamples) {
    UseLayout(false);
    std::vector<int> all(std::begin(kRightBoxes), std::end(kRightBoxes));
    struct Case {
        std::vector<int> checked;
        int action;
        std::uint32_t mask;
    } cases[] = {
        {{IDC_RIGHT_READ}, IDC_ACTION_DISABLE, 0xFFFFFFFE},
        {all, IDC_ACTION_DISABLE, 0xFFFF3F04},
        {all, IDC_ACTION_PROMPT, 0xFFFB3F04},
        {{IDC_RIGHT_INVISIBLE}, IDC_ACTION_ASK_PASSWORD, 0xFFF7DFFF},
        {{}, IDC_ACTION_DISABLE, 0xFFFFFFFF},
    };
    // All cases share one window, which is why SetBoxes resets every box first.
    for (const Case& c : cases) {
        SetBoxes(c.checked, c.action);
        std::uint32_t mask = 0;
        // The call returns 1 in each case, even with no box checked, where the mask stays all
        // ones.
        EXPECT_EQ(converter_.MaskFromCheckBoxes(boxes_, mask), 1);
        EXPECT_EQ(mask, c.mask);
    }
}

TEST_F(ItemConverterTest, UncheckedRecursiveOn9xGivesItsMaskAndDriverMask) {
    UseLayout(true);
    SetBoxes({}, IDC_ACTION_DISABLE);
    std::uint32_t mask = 0;
    // Here only Recursive differs from the all-ones mask read at the end. With it unchecked the
    // mask is 0xFFFEFFFF; with it checked it is 0xFFFFFFFF. So in the 9x mask an unchecked
    // Recursive box clears bit 0x10000.
    EXPECT_EQ(converter_.MaskFromCheckBoxes9x(boxes_, mask), 1);
    EXPECT_EQ(mask, 0xFFFEFFFFu);

    converter_.MaskToRow9x(rows_, mask, 1, 0);
    EXPECT_EQ(rows_.CellText(0, 2), "Disable");
    EXPECT_EQ(rows_.CellText(0, 3), "No");
    halvern::DriverItemRecord record;
    // The record is built from row 0 as MaskToRow9x left it. Its number comes out as 1 for that
    // row.
    converter_.RowToDriverRecord(rows_, 0, record);
    EXPECT_EQ(record.Mask(), 0x1F8FFu);
    EXPECT_EQ(record.Status(), 1);
    EXPECT_EQ(record.Number(), 1u);

    SetBoxes({IDC_RIGHT_RECURSIVE}, IDC_ACTION_DISABLE);
    // The return value is not checked here; only the mask is compared.
    converter_.MaskFromCheckBoxes9x(boxes_, mask);
    EXPECT_EQ(mask, 0xFFFFFFFFu);
}

TEST_F(ItemConverterTest, MaskWithBothActionBitsClearChecksPromptAndAskPassword) {
    UseLayout(false);
    // 0xFFF3FFFE clears both action bits, and the boxes show that by checking Prompt and Ask
    // Password together while Disable stays clear.
    converter_.MaskToCheckBoxes(boxes_, 0xFFF3FFFE);
    EXPECT_EQ(window_.IsDlgButtonChecked(IDC_ACTION_PROMPT), ui::BST_CHECKED);
    EXPECT_EQ(window_.IsDlgButtonChecked(IDC_ACTION_ASK_PASSWORD), ui::BST_CHECKED);
    EXPECT_EQ(window_.IsDlgButtonChecked(IDC_ACTION_DISABLE), ui::BST_UNCHECKED);
    EXPECT_EQ(window_.IsDlgButtonChecked(IDC_RIGHT_READ), ui::BST_CHECKED);
    EXPECT_EQ(window_.IsDlgButtonChecked(IDC_RIGHT_OPEN), ui::BST_UNCHECKED);
    EXPECT_EQ(window_.IsDlgButtonChecked(IDC_RIGHT_INVISIBLE), ui::BST_UNCHECKED);

    // For the same mask the row shows one action, Prompt, where the boxes showed two.
    converter_.MaskToRow(rows_, 0xFFF3FFFE, 1, 0);
    EXPECT_EQ(rows_.CellText(0, 2), "Prompt");

    // Beside the Recursive bit cleared in 0xFFFEFFFF, this mask also clears 0x2000. That checks
    // Invisible, the same bit the Invisible case of the first test clears.
    converter_.MaskToCheckBoxes9x(boxes_, 0xFFFEDFFF);
    EXPECT_EQ(window_.IsDlgButtonChecked(IDC_ACTION_DISABLE), ui::BST_CHECKED);
    EXPECT_EQ(window_.IsDlgButtonChecked(IDC_RIGHT_INVISIBLE), ui::BST_CHECKED);
    EXPECT_EQ(window_.IsDlgButtonChecked(IDC_RIGHT_RECURSIVE), ui::BST_UNCHECKED);
}

}  // namespace
}  // namespace halvgate
