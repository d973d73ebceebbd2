// The driver's item table and the item list: loading up to the last item index, rewriting the
// table as a whole, the per-user form, and what a failing driver leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/item_columns.h"
#include "common/item_row_converter.h"
#include "common/vector_item_rows.h"
#include "halvgate/driver/vxd_client.h"
#include "tests/halvgate/driver/vxd_test_fixture.h"

namespace halvgate_test {
namespace {

using halvern::DriverItemRecord;
using halvgate::CVxdClient;
using Strings = std::vector<std::string>;
using Codes = std::vector<win::DWORD>;

constexpr const char* kApplyError = "Error Applying @102";
constexpr const char* kDatabaseError = "Error accessing configuration database... @102";
constexpr const char* kCommError = "Error communicating with Halvern driver...";

// A drive-3 record with status 1. Drive 3 shows as "C:" once loaded into the list.
DriverItemRecord Record(std::uint32_t number, const std::string& path) {
    DriverItemRecord record;
    record.SetNumber(number);
    record.SetDrive(3);
    record.SetPath(path);
    record.SetStatus(1);
    record.SetMask(0x1F8FF);  // nothing restricted, not recursive, Disable
    return record;
}

// A driver item table on the scripted device: reads by number (error 25 past the end), the
// reset, and stores confirmed by the read without input that follows them.
class ItemTableTest : public VxdTest {
  protected:
    ItemTableTest() {
        // A read must ask for exactly one record's size, or it fails with ERROR_INVALID_PARAMETER.
        device_->On(halvern::NOLX_GET_ITEM, [this](HalvernDeviceCall& call) {
            if (call.outSize != DriverItemRecord::kSize) {
                call.error = win::ERROR_INVALID_PARAMETER;
                return false;
            }
            // A read with no 4-byte number returns the last stored record; this is how a store is
            // confirmed.
            const DriverItemRecord* record = &lastStored;
            if (call.inSize == 4) {
                std::uint32_t number = 0;
                std::memcpy(&number, call.in, 4);
                // Numbers are 1-based. 0 or any number past the table's end fails with ERROR_SEEK,
                // which is how a load finds the end.
                if (number == 0 || number > table.size()) {
                    call.error = win::ERROR_SEEK;
                    return false;
                }
                record = &table[number - 1];
            }
            std::memcpy(call.out, record->bytes.data(), DriverItemRecord::kSize);
            call.bytesReturned = DriverItemRecord::kSize;
            return true;
        });
        device_->On(halvern::NOLX_PUT_ITEM, [this](HalvernDeviceCall& call) {
            // Each store is appended, so the table keeps store order and a reset is needed to
            // rewrite it.
            std::memcpy(lastStored.bytes.data(), call.in, DriverItemRecord::kSize);
            table.push_back(lastStored);
            call.bytesReturned = 0;
            return true;
        });
        device_->On(halvern::NOLX_RESET_ITEMS, [this](HalvernDeviceCall& call) {
            table.clear();
            call.bytesReturned = 0;
            return true;
        });
    }

    // The record numbers NOLX_GET_ITEM was asked for.
    std::vector<std::uint32_t> ReadNumbers() const {
        std::vector<std::uint32_t> numbers;
        for (const auto& call : calls_.Calls()) {
            // Only numbered reads are counted, so the confirming reads after stores are left out.
            if (call.code == halvern::NOLX_GET_ITEM && call.in.size() == 4) {
                numbers.push_back(halvern::GetU32(call.in, 0));
            }
        }
        return numbers;
    }

    // A list in the 9x layout with a row per path, each "No Access", recursive, Active.
    halvern::VectorItemRows List(const std::vector<std::string>& paths) const {
        halvern::VectorItemRows rows;
        CVxdClient().InsertItemColumns(rows);
        for (const std::string& path : paths) {
            const int row = rows.InsertRow(rows.RowCount(), path, -1);
            halvern::CItemRowConverter().MaskToRow9x(rows, 0xFFFF3F04, 1, row);
        }
        return rows;
    }

    // Index i holds the record that a read for number i + 1 returns.
    std::vector<DriverItemRecord> table;
    // The record returned by a read without a number.
    DriverItemRecord lastStored;
};

TEST_F(ItemTableTest, ACapacityOfFourLoadsThreeRecordsSelectedAndWithoutPictures) {
    for (std::uint32_t n = 1; n <= 5; ++n) {
        table.push_back(Record(n, "\\R" + std::to_string(n)));
    }
    table[1].SetMask(0xF8FF & ~0x1u);  // recursive, Read restricted
    // The list starts with one old row that the load must drop.
    auto rows = List({"C:\\OLD"});
    // With a last item index of 3, records 4 and 5 are never asked for.
    CVxdClient().LoadItemsFromDriver(rows, 3);
    EXPECT_EQ(ReadNumbers(), (std::vector<std::uint32_t>{1, 2, 3}));
    // Three rows, not four, so the old row was removed before loading.
    ASSERT_EQ(rows.RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rows.CellText(row, 0), "C:\\R" + std::to_string(row + 1));
        EXPECT_TRUE(rows.IsSelected(row));
        // Each row's data is its index, and no picture is set.
        EXPECT_EQ(rows.ItemData(row), static_cast<std::uintptr_t>(row));
        EXPECT_EQ(rows.Picture(row), -1);
    }
    EXPECT_EQ(rows.CellText(0, 3), "No");
    // Record 2's changed mask shows as "Yes" in column 3 and "No" in column 6.
    EXPECT_EQ(rows.CellText(1, 3), "Yes");
    EXPECT_EQ(rows.CellText(1, 6), "No");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(calls_.VxdSizeMismatches().empty());
}

TEST_F(ItemTableTest, AShortTableIsReadOneRecordPastItsEndWithoutAMessage) {
    table = {Record(1, "\\A"), Record(2, "\\B")};
    for (const win::DWORD last : {win::DWORD{3}, win::DWORD{0}}) {
        calls_.Forget();
        halvern::VectorItemRows rows;
        CVxdClient().LoadItemsFromDriver(rows, last);
        // Both 3 and 0 read record 3. On this two-record table that read fails with ERROR_SEEK and
        // ends the load quietly with two rows.
        EXPECT_EQ(ReadNumbers(), (std::vector<std::uint32_t>{1, 2, 3})) << last;
        EXPECT_EQ(rows.RowCount(), 2);
    }
    // Record 1 is asked for even when the last item index is 1.
    calls_.Forget();
    halvern::VectorItemRows rows;
    CVxdClient().LoadItemsFromDriver(rows, 1);
    EXPECT_EQ(ReadNumbers(), (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ItemTableTest, AReadErrorOrAShortRecordEndsTheLoadKeepingTheRowsRead) {
    table = {Record(1, "\\A"), Record(2, "\\B"), Record(3, "\\C")};
    // With that read failing, the rows read before it are kept and one communication box is shown.
    calls_.FailCall(halvern::NOLX_GET_ITEM, win::ERROR_GEN_FAILURE, 2);
    halvern::VectorItemRows rows;
    CVxdClient().LoadItemsFromDriver(rows, 10);
    EXPECT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(Messages(), Strings{kCommError});

    calls_.ShortenReply(halvern::NOLX_GET_ITEM, DriverItemRecord::kSize - 1);
    // The same list is loaded again with a short first record. No row is left, so the load empties
    // the list first.
    CVxdClient().LoadItemsFromDriver(rows, 10);
    EXPECT_EQ(rows.RowCount(), 0);
    EXPECT_EQ(Messages(), (Strings{kCommError, kCommError}));
}

TEST_F(ItemTableTest, SavingAnEmptyListResetsTheTableAndStoresNothing) {
    table = {Record(1, "\\A")};
    EXPECT_TRUE(CVxdClient().SaveItemsToDriver(window_, List({}), 255));
    // Only the reset is sent, and it still counts as success.
    EXPECT_EQ(calls_.Codes(), Codes{halvern::NOLX_RESET_ITEMS});
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ItemTableTest, RowsAreStoredInListOrderEachConfirmedOnItsHandle) {
    const auto rows = List({"c:\\data\\*", "\\\\server\\share", "D:\\X"});
    ASSERT_TRUE(CVxdClient().SaveItemsToDriver(window_, rows, 255));
    // The reset (12), then for each row a store (11) followed by its confirming read (10).
    EXPECT_EQ(calls_.Codes(), (Codes{12, 11, 10, 11, 10, 11, 10}));
    EXPECT_TRUE(calls_.VxdSizeMismatches().empty());
    ASSERT_EQ(table.size(), 3u);
    // Records are numbered from 1 in list order.
    EXPECT_EQ(table[0].Number(), 1u);
    EXPECT_EQ(table[0].Drive(), 3);
    EXPECT_EQ(table[0].Path(), "\\DATA\\*");
    EXPECT_EQ(table[0].Mask(), 0x3804u);  // base, every right restricted, recursive, visible
    // A UNC path has no drive, and its path is stored in upper case, as the drive paths are.
    EXPECT_EQ(table[1].Drive(), DriverItemRecord::kNoDrive);
    EXPECT_EQ(table[1].Path(), "\\\\SERVER\\SHARE");
    EXPECT_EQ(table[2].Number(), 3u);
    EXPECT_EQ(table[2].Drive(), 4);
}

TEST_F(ItemTableTest, OneFailedStoreOfFiveIsReportedOnceAndTheOthersAreStored) {
    const auto rows = List({"C:\\1", "C:\\2", "C:\\3", "C:\\4", "C:\\5"});
    calls_.FailCall(halvern::NOLX_PUT_ITEM, win::ERROR_GEN_FAILURE, 3);
    EXPECT_FALSE(CVxdClient().SaveItemsToDriver(window_, rows, 255));
    // The failed store shows one communication box and one apply box, and saving goes on with the
    // other rows.
    EXPECT_EQ(Messages(), (Strings{kCommError, kApplyError}));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[2].Path(), "\\4");
    // The fourth row sits in slot 2 but keeps number 4, because numbers follow list position, not
    // table slots.
    EXPECT_EQ(table[2].Number(), 4u);

    // A store the driver does not confirm fails the same way.
    table.clear();
    calls_.Forget();
    // One unconfirmed store gives the same two boxes.
    calls_.FailCall(halvern::NOLX_GET_ITEM, win::ERROR_GEN_FAILURE, 5);
    EXPECT_FALSE(CVxdClient().SaveItemsToDriver(window_, rows, 255));
    EXPECT_EQ(Messages(), (Strings{kCommError, kApplyError, kCommError, kApplyError}));
}

TEST_F(ItemTableTest, TheLastItemIndexCapsTheSaveAndAnUnknownCapacityKeepsTheWholeList) {
    const auto rows = List({"C:\\1", "C:\\2", "C:\\3", "C:\\4", "C:\\5"});
    ASSERT_TRUE(CVxdClient().SaveItemsToDriver(window_, rows, 3));
    // A last item index of 3 stores only the first three rows.
    EXPECT_EQ(table.size(), 3u);
    // Without a capacity nothing is known to be too many: the table must not be emptied.
    ASSERT_TRUE(CVxdClient().SaveItemsToDriver(window_, rows, 0));
    EXPECT_EQ(table.size(), 5u);
}

TEST_F(ItemTableTest, AFailedResetWritesNothing) {
    table = {Record(1, "\\A")};
    device_->Fail(halvern::NOLX_RESET_ITEMS, win::ERROR_WRITE_FAULT);
    EXPECT_FALSE(CVxdClient().SaveItemsToDriver(window_, List({"C:\\1"}), 255));
    // A failed reset shows the communication box and the database box. No store is tried, and the
    // old table stays.
    EXPECT_EQ(Messages(), (Strings{kCommError, kDatabaseError}));
    EXPECT_EQ(calls_.Codes(), Codes{12});
    EXPECT_EQ(table.size(), 1u);
}

TEST_F(ItemTableTest, TheEmptySessionNameStoresThePerUserTableAsTheCommonOne) {
    device_->Answer(halvern::NOLX_RESET_USER_ITEMS, {1});
    const halvern::VxdUserName empty{};
    ASSERT_TRUE(
        CVxdClient().SaveItemsToDriverForUser(window_, List({"C:\\1", "C:\\2"}), empty, 255));
    // The user reset (49) is followed by common store-and-confirm pairs instead of per-user
    // stores.
    EXPECT_EQ(calls_.Codes(), (Codes{49, 11, 10, 11, 10}));
    // The empty name is sent as seventeen zero bytes.
    EXPECT_EQ(calls_.Calls()[0].in, std::vector<std::uint8_t>(17, 0));
    EXPECT_TRUE(calls_.VxdSizeMismatches().empty());
    EXPECT_EQ(table.size(), 2u);
}

TEST_F(ItemTableTest, ANamedUserGetsUserRecordsOfSixHundredSixtyOneBytes) {
    device_->Answer(halvern::NOLX_RESET_USER_ITEMS, {1});
    device_->Answer(halvern::NOLX_PUT_USER_ITEM, {1});
    const auto bob = halvern::MakeVxdUserName("BOB");
    const auto rows = List({"C:\\1", "c:\\two"});
    ASSERT_TRUE(CVxdClient().SaveItemsToDriverForUser(window_, rows, bob, 255));
    // Per-user stores (47) get no confirming read.
    EXPECT_EQ(calls_.Codes(), (Codes{49, 47, 47}));
    EXPECT_TRUE(calls_.VxdSizeMismatches().empty());
    const auto& sent = calls_.Calls()[2].in;
    ASSERT_EQ(sent.size(), 661u);
    // The second row's record begins with 1.
    EXPECT_EQ(halvern::GetU32(sent, 0), 1u);
    // The user name follows at offset 4.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[4])), "BOB");
    DriverItemRecord expected;
    halvern::CItemRowConverter().RowToDriverRecord(rows, 1, expected);
    // Record bytes from offset 4 on are copied after the seventeen name bytes, starting at 21.
    EXPECT_TRUE(std::equal(expected.bytes.begin() + 4, expected.bytes.end(), sent.begin() + 21));
    // The last four bytes are zero.
    EXPECT_EQ(std::vector<std::uint8_t>(sent.end() - 4, sent.end()),
              std::vector<std::uint8_t>(4, 0));
}

TEST_F(ItemTableTest, APerUserResetOrStoreAnsweredWithZeroFails) {
    const auto bob = halvern::MakeVxdUserName("BOB");
    const auto rows = List({"C:\\1", "C:\\2"});
    device_->Answer(halvern::NOLX_RESET_USER_ITEMS, {0});
    EXPECT_FALSE(CVxdClient().SaveItemsToDriverForUser(window_, rows, bob, 255));
    // A reset answered 0 ends the save: no store is sent, and only the database box is shown.
    EXPECT_EQ(calls_.Codes(), Codes{49});
    EXPECT_EQ(Messages(), Strings{kDatabaseError});

    device_->Answer(halvern::NOLX_RESET_USER_ITEMS, {1});
    device_->Answer(halvern::NOLX_PUT_USER_ITEM, {0});
    EXPECT_FALSE(CVxdClient().SaveItemsToDriverForUser(window_, rows, bob, 255));
    // Stores answered 0 add two apply boxes for the two rows, and no communication box.
    EXPECT_EQ(Messages(), (Strings{kDatabaseError, kApplyError, kApplyError}));
}

}  // namespace
}  // namespace halvgate_test
