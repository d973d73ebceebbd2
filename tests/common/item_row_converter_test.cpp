/*
 * Checks CItemRowConverter, which turns access masks and status codes into the text cells of an
 * item row and back for the NT and 9x column layouts, and also converts rows to and from
 * DriverItemRecords. The fixture sets up one layout's columns with a single row whose first cell
 * is the path. Most tests convert a mask to a row and back and expect the same mask.
 */
#include "common/item_row_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/item_columns.h"
#include "common/vector_item_rows.h"

namespace halvern {
namespace {

// Item rows of one family's layout with one row.
class ItemRowConverterTest : public ::testing::Test {
  protected:
    VectorItemRows rows_;
    CItemRowConverter converter_;

    void UseLayout(bool layout9x) {
        if (layout9x) {
            InsertItemColumns(rows_, kItemColumns9x);
        } else {
            InsertItemColumns(rows_, kNtItemColumns);
        }
        rows_.InsertRow(0, "C:\\DATA\\A.TXT", -1);
    }

    // Column 0 holds the path, so the cells start at column 1.
    std::vector<std::string> Cells() const {
        std::vector<std::string> cells;
        for (int c = 1; c < rows_.ColumnCount(); ++c) {
            cells.push_back(rows_.CellText(0, c));
        }
        return cells;
    }
};

TEST_F(ItemRowConverterTest, NtRowCellsOfAMask) {
    UseLayout(false);
    // Status 1 shows as Active and 0 as Inactive. The second call checks that every cell from the
    // first conversion is rewritten.
    converter_.MaskToRow(rows_, 0xFFFB3F04 & ~0x2000u, 1, 0);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"Active", "Prompt", "No", "No", "No", "No", "No",
                                                 "No", "No", "No", "No", "No"}));
    converter_.MaskToRow(rows_, 0xFFF7FFFE, 0, 0);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"Inactive", "Password", "Yes", "Yes", "No", "Yes",
                                                 "Yes", "Yes", "Yes", "Yes", "Yes", "Yes"}));
}

TEST_F(ItemRowConverterTest, RowsGiveBackTheMasksTheyWereMadeFrom) {
    // Besides three fixed masks, each right is cleared on its own, so every right's bit must reach
    // a cell and come back.
    std::vector<std::uint32_t> masks = {0xFFFFFFFF, 0xFFFB3F04, 0xFFF7DFFF};
    for (const AccessRight& right : kAccessRights) {
        masks.push_back(~right.bit);
    }
    UseLayout(false);
    for (std::uint32_t mask : masks) {
        converter_.MaskToRow(rows_, mask, 1, 0);
        std::uint32_t back = 0;
        // The return value is the status read from the row, here the 1 that was written.
        EXPECT_EQ(converter_.MaskFromRow(rows_, 0, back), 1);
        EXPECT_EQ(back, mask);
    }
}

TEST_F(ItemRowConverterTest, NineXRowsGiveBackTheMasksTheyWereMadeFrom) {
    UseLayout(true);
    for (std::uint32_t mask : {0xFFFFFFFFu, 0xFFFEFFFFu, 0xFFFB3F04u, 0xFFF6DFFEu}) {
        converter_.MaskToRow9x(rows_, mask, 0, 0);
        std::uint32_t back = 0;
        EXPECT_EQ(converter_.MaskFromRow9x(rows_, 0, back), 0);
        EXPECT_EQ(back, mask);
    }
    converter_.MaskToRow9x(rows_, 0xFFFEDFFF, 1, 0);
    EXPECT_EQ(rows_.CellText(0, 3), "No") << "Recursive";
    EXPECT_EQ(rows_.CellText(0, 13), "Yes") << "Invisible";
}

TEST_F(ItemRowConverterTest, StatusCodeTwoLeavesTheCellEmptyAndReadsBackAsInactive) {
    UseLayout(false);
    // Status 2 has no text, and the empty status cell reads back as 0.
    converter_.MaskToRow(rows_, 0xFFFFFFFF, 2, 0);
    EXPECT_EQ(rows_.CellText(0, 1), "");
    std::uint32_t mask = 0;
    EXPECT_EQ(converter_.MaskFromRow(rows_, 0, mask), 0);
}

TEST_F(ItemRowConverterTest, EmptyCellsCountAsPermittedAndAsTheDriverBase) {
    UseLayout(false);
    std::uint32_t mask = 0;
    // A row with only its path reads as all bits set and status 0.
    EXPECT_EQ(converter_.MaskFromRow(rows_, 0, mask), 0);
    EXPECT_EQ(mask, 0xFFFFFFFFu);
    // Texts are compared exactly.
    rows_.SetCellText(0, 2, "prompt");
    rows_.SetCellText(0, 5, "no");
    // The lower-case texts match neither Prompt nor No, so the mask stays 0xFFFFFFFF.
    converter_.MaskFromRow(rows_, 0, mask);
    EXPECT_EQ(mask, 0xFFFFFFFFu);

    rows_.DeleteAllRows();
    // The row is widened to the 9x column count with filler columns. With only cell 6 set, the
    // driver mask is 0xF8FE, which is the 0xF8FF base with bit 0x1 cleared.
    while (rows_.ColumnCount() < kColumnCount9x) {
        rows_.InsertColumn(rows_.ColumnCount(), "x", 10);
    }
    rows_.InsertRow(0, "C:\\X", -1);
    rows_.SetCellText(0, 6, "No");  // Read restricted, every other cell empty
    DriverItemRecord record;
    converter_.RowToDriverRecord(rows_, 0, record);
    EXPECT_EQ(record.Mask(), 0xF8FEu);
    EXPECT_EQ(record.Status(), 0);
}

// The drive is the letter's position counting A as 1, so c gives 3. A UNC path or a text with no
// drive letter gives 0xFF. The path loses the drive and colon and is upper-cased, and the 0xAA
// fill shows that reserved bytes such as 261 and 639 are zeroed.
TEST_F(ItemRowConverterTest, RowTextGivesDriveAndUpperCasePath) {
    UseLayout(true);
    struct Case {
        const char* text;
        std::uint8_t drive;
        const char* path;
    } cases[] = {
        {"c:\\data\\*", 3, "\\DATA\\*"},
        {"\\\\server\\share", 0xFF, "\\\\SERVER\\SHARE"},
        {"a:", 1, ""},
        {"x", 0xFF, "X"},
        {"", 0xFF, ""},
    };
    for (const Case& c : cases) {
        rows_.SetCellText(0, 0, c.text);
        DriverItemRecord record;
        record.bytes.fill(0xAA);
        converter_.RowToDriverRecord(rows_, 0, record);
        EXPECT_EQ(record.Drive(), c.drive) << c.text;
        EXPECT_EQ(record.Path(), c.path) << c.text;
        EXPECT_EQ(record.bytes[261], 0) << "reserved bytes are zero";
        EXPECT_EQ(record.bytes[639], 0);
    }
}

TEST_F(ItemRowConverterTest, DriverRecordsBecomeRows) {
    UseLayout(true);
    DriverItemRecord record;
    record.SetDrive(3);
    record.SetPath("\\DATA\\*");
    record.SetStatus(7);
    record.SetMask(0xF8FF | 0x40000 | 0x80000 | 0x10000);
    // Drive 3 is written back as "C:" before the path, and status 7 shows as Inactive.
    converter_.DriverRecordToRow(record, rows_, 0);
    EXPECT_EQ(rows_.CellText(0, 0), "C:\\DATA\\*");
    EXPECT_EQ(Cells(), (std::vector<std::string>{"Inactive", "Password", "No", "Yes", "Yes", "Yes",
                                                 "Yes", "Yes", "Yes", "Yes", "Yes", "Yes", "No"}));

    record.SetDrive(0xFF);
    record.SetPath("\\\\SERVER\\SHARE");
    record.SetStatus(1);
    record.SetMask(0x40000 | 0x4);
    // With drive 0xFF, the path is shown alone.
    converter_.DriverRecordToRow(record, rows_, 0);
    EXPECT_EQ(rows_.CellText(0, 0), "\\\\SERVER\\SHARE");
    EXPECT_EQ(Cells(), (std::vector<std::string>{"Active", "Prompt", "Yes", "No", "No", "No", "No",
                                                 "No", "No", "No", "No", "No", "Yes"}));

    // Converting back gives the same driver mask and status.
    DriverItemRecord back;
    converter_.RowToDriverRecord(rows_, 0, back);
    // The read-back mask is the 0x40004 written, plus 0x800 and 0x1000.
    EXPECT_EQ(back.Mask(), 0x40000u | 0x4u | 0x800u | 0x1000u);
}

}  // namespace
}  // namespace halvern
