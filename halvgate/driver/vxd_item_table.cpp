// The driver's item table: loading it into the item list, and rewriting it from the list as a
// whole, row i as record i + 1.
#include <algorithm>
#include <array>

#include "common/driver_device.h"
#include "common/item_columns.h"
#include "common/item_row_converter.h"
#include "halvgate/driver/vxd_client.h"
#include "halvgate/driver/vxd_device_handle.h"
#include "ui/dialog.h"
#include "ui/types.h"

namespace halvgate {
namespace {

// Buffer sizes as the device calls take them.
template <class Buffer>
constexpr win::DWORD SizeOf(const Buffer& buffer) {
    return static_cast<win::DWORD>(buffer.size());
}

using halvern::DriverItemRecord;

constexpr const char* kDatabaseError = "Error accessing configuration database...";
constexpr const char* kApplyError = "Error Applying";

// How many rows a save writes: all of them, but no more than the table holds. Without a known
// capacity (last item index 0) the list is written whole: writing none would empty the
// driver's table of everything the user sees.
int RowsToWrite(const halvern::ItemRows& rows, win::DWORD lastItemIndex) {
    const int count = rows.RowCount();
    if (lastItemIndex == 0) {
        return count;
    }
    // For example, 5 rows with last index 3 write 3 rows, and 2 rows with last index 10 write 2.
    return static_cast<int>(std::min<win::DWORD>(static_cast<win::DWORD>(count), lastItemIndex));
}

}  // namespace

void CVxdClient::InsertItemColumns(halvern::ItemRows& rows) {
    halvern::InsertItemColumns(rows, halvern::kItemColumns9x);
}

void CVxdClient::LoadItemsFromDriver(halvern::ItemRows& rows, win::DWORD lastItemIndex) {
    // The list is cleared first, so a failed request leaves the rows loaded before it.
    rows.DeleteAllRows();
    // Lasts example: index 5 loads records 1 to 5, while index 0 loads at most 0x10000 records.
    const win::DWORD last = lastItemIndex != 0 ? lastItemIndex : kLoadLimitWithoutCapacity;
    halvern::CItemRowConverter converter;
    // Record 1 is always asked for, whatever the last item index.
    for (win::DWORD number = 1;; ++number) {
        std::array<std::uint8_t, halvern::kVxdDwordSize> input{};
        halvern::PutU32(input, 0, number);
        DriverItemRecord record;
        win::DWORD error = 0;
        {
            // Each record gets its own handle, closed at the end of the block before the row is
            // filled.
            VxdDeviceHandle device;
            error = device.Request(halvern::NOLX_GET_ITEM, input.data(), SizeOf(input),
                                   record.bytes.data(), DriverItemRecord::kSize,
                                   VxdFailureMessages::SilentWhenMissing);
        }
        // Error 25 (no such entry) ends the load without a box and marks the end of the table; any
        // other failure shows the communicating box first.
        if (error != 0) {
            return;
        }
        // Record n goes to row n - 1; a negative row means the insert failed, and the load stops
        // there.
        const int row =
            rows.InsertRow(static_cast<int>(number - 1), converter.DriverRecordText(record), -1);
        if (row < 0) {
            return;
        }
        converter.DriverRecordToRow(record, rows, row);
        // The item data keeps the zero-based record index, and every loaded row is left selected.
        rows.SetItemData(row, number - 1);
        rows.SetSelected(row, true);
        // The check comes after the row is added, so the record numbered `last` is still loaded.
        if (number >= last) {
            return;
        }
    }
}

bool CVxdClient::StoreItem(DriverItemRecord& record) {
    VxdDeviceHandle device;
    // A failed open has already shown its box; returning here skips both requests.
    if (device.OpenError() != 0) {
        return false;
    }
    if (device.Request(halvern::NOLX_PUT_ITEM, record.bytes.data(), DriverItemRecord::kSize,
                       nullptr, 0, VxdFailureMessages::Communicating) != 0) {
        return false;
    }
    // The driver confirms the store by handing the record back on the same handle.
    return device.Request(halvern::NOLX_GET_ITEM, nullptr, halvern::kVxdGetItemAfterStoreInSize,
                          record.bytes.data(), DriverItemRecord::kSize,
                          VxdFailureMessages::Communicating) == 0;
}

// Empties the driver's table, then stores rows 0 to count - 1 one at a time, each through its own
// handle. A failed reset shows the device's box and then the database box on `window`, and writes
// nothing. A failed row shows "Error Applying", the later rows are still written, and the result
// is false.
bool CVxdClient::SaveItemsToDriver(ui::Dialog& window, const halvern::ItemRows& rows,
                                   win::DWORD lastItemIndex) {
    {
        // The reset's handle closes before the stores open theirs.
        VxdDeviceHandle device;
        if (device.Request(halvern::NOLX_RESET_ITEMS, nullptr, 0, nullptr, 0,
                           VxdFailureMessages::Communicating) != 0) {
            window.MessageBox(kDatabaseError, "Error", ui::MB_OK);
            return false;
        }
    }
    const int count = RowsToWrite(rows, lastItemIndex);
    halvern::CItemRowConverter converter;
    bool allStored = true;
    for (int row = 0; row < count; ++row) {
        DriverItemRecord record;
        converter.RowToDriverRecord(rows, row, record);
        if (!StoreItem(record)) {
            window.MessageBox(kApplyError, "Error", ui::MB_OK);
            allStored = false;
        }
    }
    return allStored;
}

// Goes through one CDriverDevice and reports only through `window`. The reset must return the
// whole flag byte with a nonzero value, or nothing is written. Rows are then stored as in
// SaveItemsToDriver, and a failed row does not stop the rest.
bool CVxdClient::SaveItemsToDriverForUser(ui::Dialog& window, const halvern::ItemRows& rows,
                                          const halvern::VxdUserName& userName,
                                          win::DWORD lastItemIndex) {
    halvern::CDriverDevice device;
    std::array<std::uint8_t, halvern::kVxdFlagSize> accepted{};
    const win::LONG returned =
        device.CallDevice(halvern::kVxdDeviceName, halvern::NOLX_RESET_USER_ITEMS, userName.data(),
                          SizeOf(userName), accepted.data(), SizeOf(accepted));
    if (returned < static_cast<win::LONG>(accepted.size()) || accepted[0] == 0) {
        window.MessageBox(kDatabaseError, "Error", ui::MB_OK);
        return false;
    }
    const int count = RowsToWrite(rows, lastItemIndex);
    halvern::CItemRowConverter converter;
    bool allStored = true;
    for (int row = 0; row < count; ++row) {
        DriverItemRecord record;
        converter.RowToDriverRecord(rows, row, record);
        bool stored = false;
        // A user name whose first byte is 0 sends the records through StoreItem, the reporting
        // path, instead of the per-user request.
        if (userName[0] == 0) {
            stored = StoreItem(record);
        } else {
            // The per-user record carries the row index, the user name at its fixed offset and
            // then the item record.
            halvern::UserItemRecord userItem;
            userItem.SetRow(static_cast<std::uint32_t>(row));
            std::copy(userName.begin(), userName.end(),
                      userItem.bytes.begin() + halvern::UserItemRecord::kUserNameOffset);
            userItem.SetItem(record);
            std::array<std::uint8_t, halvern::kVxdFlagSize> done{};
            const win::LONG got = device.CallDevice(
                halvern::kVxdDeviceName, halvern::NOLX_PUT_USER_ITEM, userItem.bytes.data(),
                halvern::UserItemRecord::kSize, done.data(), SizeOf(done));
            // Success needs a reply that fills the flag, and a nonzero flag.
            stored = got >= static_cast<win::LONG>(done.size()) && done[0] != 0;
        }
        if (!stored) {
            window.MessageBox(kApplyError, "Error", ui::MB_OK);
            allStored = false;
        }
    }
    return allStored;
}

}  // namespace halvgate
