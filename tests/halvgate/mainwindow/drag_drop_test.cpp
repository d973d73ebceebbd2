// Moving rows of the item list by dragging them, through the framework's drag notifications.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "tests/halvgate/mainwindow/main_window_fixture.h"
#include "ui/list_view.h"

namespace halvgate_test {
namespace {

using DragDropTest = MainWindowTest;

// Rows makes count items with the paths C:\R0 … C:\R<count-1>, each with 1 in its second field and
// kNothingRestricted, so every row can be told apart by its number after a drag. A count of 0
// gives an empty vector.
std::vector<FileItem> Rows(int count) {
    std::vector<FileItem> items;
    for (int i = 0; i < count; ++i) {
        items.push_back({"C:\\R" + std::to_string(i), 1, kNothingRestricted});
    }
    return items;
}

// Order reads column 0 of each row from top to bottom and drops its first three characters, so
// "C:\R5" becomes "R5". It fits only the paths Rows makes, since any other path is cut the same
// way.
std::vector<std::string> Order(ui::ListView& list) {
    std::vector<std::string> order;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        order.push_back(list.GetItemText(row, 0).substr(3));
    }
    return order;
}

// One parameter set: how many rows to write, the single drag step to play, and the row names
// expected afterwards, from top to bottom.
struct DragCase {
    int rows;
    const char* step;
    std::vector<std::string> order;
};

// googletest finds this PrintTo for DragCase and names each case in its output, e.g. "10 rows,
// drag IDC_ITEM_LIST 5 to 2", instead of printing raw bytes.
void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.rows << " rows, " << c.step;
}

class DragOrderTest : public MainWindowTest, public ::testing::WithParamInterface<DragCase> {};

// Trace of "5 to 2" with 10 rows: R5 is taken out and put in before R2, giving R0 R1 R5 R2 R3 R4
// R6…. "3 to 7" puts R3 before R7, so after R6. "2 to 2" and "2 to 3" both put R2 back where it
// already was.
TEST_P(DragOrderTest, MovesTheRowBeforeTheRowUnderThePointer) {
    const DragCase& c = GetParam();
    WriteItemFile(Rows(c.rows));
    auto script = Steps(c.step);
    std::vector<std::string> order;
    // This runs inside the script while the dialog is open, right after the drag step. The order
    // is only captured here and compared after Run, so a failing case reports both the transcript
    // and the order.
    script.Call([&](ui::Dialog& dialog) {
        order = Order(dialog.List(halvgate::protected_items_dlg::IDC_ITEM_LIST));
        // Every drop marks the list changed, even one that moved nothing.
        EXPECT_TRUE(Window(dialog).ChangesPending());
    });
    // Apply and Reload must be enabled even after a drop that moved nothing. The close is then
    // followed by an "answer no" step, which the right-button test below, with Apply still
    // disabled, leaves out.
    script.Append(
        "expect enabled IDC_APPLY\nexpect enabled IDC_RELOAD\nclick IDC_CLOSE\nanswer no");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(order, c.order);
}

// Five drops: moving up, moving down, past the last row with "end", onto the row itself, and onto
// the next row.
INSTANTIATE_TEST_SUITE_P(
    Drops, DragOrderTest,
    ::testing::Values(DragCase{10,
                               "drag IDC_ITEM_LIST 5 to 2",
                               {"R0", "R1", "R5", "R2", "R3", "R4", "R6", "R7", "R8", "R9"}},
                      DragCase{10,
                               "drag IDC_ITEM_LIST 3 to 7",
                               {"R0", "R1", "R2", "R4", "R5", "R6", "R3", "R7", "R8", "R9"}},
                      DragCase{5, "drag IDC_ITEM_LIST 1 to end", {"R0", "R2", "R3", "R4", "R1"}},
                      DragCase{5, "drag IDC_ITEM_LIST 2 to 2", {"R0", "R1", "R2", "R3", "R4"}},
                      DragCase{5, "drag IDC_ITEM_LIST 2 to 3", {"R0", "R1", "R2", "R3", "R4"}}));

// Row 3 becomes a different item, with 0 in its second field and kNoAccessPrompt. A file is
// written under C:\FOLDER so that the folder exists on the machine.
TEST_F(DragDropTest, TheWholeRowTravelsWithItsPictureDataAndState) {
    auto items = Rows(4);
    items[3] = {"C:\\FOLDER", 0, kNoAccessPrompt};
    WriteItemFile(items);
    pc_.WriteFile("C:\\FOLDER\\x.txt", "x");
    auto script = Steps("select IDC_ITEM_LIST 3\n");
    script.Call([](ui::Dialog& dialog) {
        // The value 77 exists only in the list and not in the item file. Finding it at row 1 after
        // the drop shows that the row's data was carried over, not rebuilt from the item.
        dialog.List(halvgate::protected_items_dlg::IDC_ITEM_LIST).SetItemData(3, 77);
    });
    script.Append(R"(
drag IDC_ITEM_LIST 3 to 1
expect cell IDC_ITEM_LIST 1 0 "C:\\FOLDER"
expect cell IDC_ITEM_LIST 1 1 Inactive
expect cell IDC_ITEM_LIST 1 2 Prompt
expect cell IDC_ITEM_LIST 1 4 No
expect cell IDC_ITEM_LIST 1 12 Yes
expect selected IDC_ITEM_LIST 1
)");
    script.Call([](ui::Dialog& dialog) {
        auto& list = dialog.List(halvgate::protected_items_dlg::IDC_ITEM_LIST);
        EXPECT_EQ(list.GetItemImage(1), 0);
        // Row 2 now holds R1, which was row 1 before the drop, so its picture has to have moved
        // down with it.
        EXPECT_EQ(list.GetItemImage(2), 5);
        EXPECT_EQ(list.GetItemData(1), 77u);
        // The focus, like the selection checked above, has to follow the moved row.
        EXPECT_NE(list.GetItemState(1, ui::LVIS_FOCUSED), 0u);
    });
    // Apply writes the list to the item file. The file is then read back to check that the moved
    // item sits at index 1 with all three fields unchanged.
    script.Append("click IDC_APPLY\nanswer ok\nclick IDC_CLOSE");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    const auto file = ReadItemFile();
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->size(), 4u);
    EXPECT_EQ((*file)[1], (FileItem{"C:\\FOLDER", 0, kNoAccessPrompt}));
}

// The final true passed to UserBeginDrag starts this drag. The following move and left-button
// release over row 0 must change nothing and must not leave the mouse captured.
TEST_F(DragDropTest, ARightButtonDragDoesNothing) {
    WriteItemFile(Rows(4));
    auto script = Steps("");
    script.Call([](ui::Dialog& dialog) {
        auto& list = dialog.List(halvgate::protected_items_dlg::IDC_ITEM_LIST);
        const ui::Rect bounds = list.Bounds();
        dialog.UserBeginDrag(halvgate::protected_items_dlg::IDC_ITEM_LIST, 3, list.CellPoint(3, 0),
                             true);
        const ui::Point target = list.CellPoint(0, 0);
        // CellPoint gives a point relative to the list. Adding the list's bounds turns it into the
        // dialog coordinates that UserMouseMove and UserLButtonUp take.
        const ui::Point inDialog{bounds.left + target.x, bounds.top + target.y};
        dialog.UserMouseMove(inDialog);
        dialog.UserLButtonUp(inDialog);
        EXPECT_EQ(Order(list), (std::vector<std::string>{"R0", "R1", "R2", "R3"}));
        EXPECT_FALSE(dialog.HasCapture());
    });
    // No change is pending, so Apply stays disabled.
    script.Append("expect disabled IDC_APPLY\nclick IDC_CLOSE");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
}

TEST_F(DragDropTest, ARowReleasedOutsideTheListStaysWhereItWas) {
    WriteItemFile(Rows(4));
    auto script = Steps("");
    script.Call([](ui::Dialog& dialog) {
        auto& list = dialog.List(halvgate::protected_items_dlg::IDC_ITEM_LIST);
        const ui::Rect bounds = list.Bounds();
        // A normal drag takes the mouse capture at once, which is checked next.
        dialog.UserBeginDrag(halvgate::protected_items_dlg::IDC_ITEM_LIST, 2, list.CellPoint(2, 0));
        EXPECT_TRUE(dialog.HasCapture());
        // The move first goes over row 0 (20 pixels in, 2 pixels below the row's top), so the drag
        // has passed over a target in the list before it is released elsewhere.
        const ui::Point overList{bounds.left + 20, bounds.top + list.GetItemRect(0).top + 2};
        dialog.UserMouseMove(overList);
        // Released over the Close button, far from the list.
        const ui::Rect close = dialog.Item(halvgate::protected_items_dlg::IDC_CLOSE).Bounds();
        dialog.UserLButtonUp(ui::Point{close.left + 2, close.top + 2});
        EXPECT_FALSE(dialog.HasCapture());
        EXPECT_EQ(Order(list), (std::vector<std::string>{"R0", "R1", "R2", "R3"}));
    });
    // Even though nothing moved, this script still answers "no" after the close.
    script.Append("click IDC_CLOSE\nanswer no");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
}

}  // namespace
}  // namespace halvgate_test
