// Conversions between the rows of an item list and the item's masks and records: the row
// half of Halvgate's item converter, shared with the simulated driver's report so that both
// show an item in the same texts. Stateless; the plain names serve the 13-column NT layout,
// the names ending in 9x the 14-column Windows 9x layout.
#pragma once

#include <cstdint>
#include <string>

#include "common/item_rights.h"
#include "common/item_rows.h"
#include "common/vxd_protocol.h"

namespace halvern {

class CItemRowConverter {
  public:
    // The item data of an NT row whose mask clears both action bits: its action cell can
    // show only "Prompt", so the row keeps here that Ask Password is chosen too.
    static constexpr std::uintptr_t kAlsoAskPassword = kAskPasswordBit;

    virtual ~CItemRowConverter() = default;

    // Writes columns 1 to 12; a status code other than 0 or 1 leaves the status cell alone.
    void MaskToRow(ItemRows& rows, std::uint32_t mask, unsigned status, int row);
    // Returns the status code: 1 when the status cell reads "Active", else 0.
    int MaskFromRow(const ItemRows& rows, int row, std::uint32_t& mask);

    // Writes columns 1 to 13.
    void MaskToRow9x(ItemRows& rows, std::uint32_t mask, unsigned status, int row);
    int MaskFromRow9x(const ItemRows& rows, int row, std::uint32_t& mask);

    // Windows 9x driver records; row i is record number i + 1.
    void RowToDriverRecord(const ItemRows& rows, int row, DriverItemRecord& record);
    // The row text of a record: drive letter and colon (when it has a drive), then the path.
    std::string DriverRecordText(const DriverItemRecord& record);
    // Writes columns 0 to 13 of an existing row.
    void DriverRecordToRow(const DriverItemRecord& record, ItemRows& rows, int row);
};

}  // namespace halvern
