/*
 * Turns item masks and Windows 9x driver records into the cell texts of an item list row and back,
 * reading and writing only the ItemRows passed in. Mask-to-row writes "Yes" for each right whose
 * bit is set. Row-to-mask collects a restriction value from the action cell and the cells reading
 * "No", then inverts it, so every bit without a column comes out set. Driver records start from
 * kDriverMaskBase and carry the action and recursion bits with the opposite sense.
 * RowToDriverRecord and DriverRecordToRow convert the same 9x columns in opposite directions.
 */
#include "common/item_row_converter.h"

#include <string>

#include "common/item_columns.h"

namespace halvern {
namespace {

// The row text of a Windows 9x driver record takes at most this many characters.
constexpr std::size_t kDriverRowTextChars = 255;

const char* YesNo(bool yes) {
    return yes ? kTextYes : kTextNo;
}

// Status and action cells, the same in both layouts.
void StatusAndActionToRow(ItemRows& rows, std::uint32_t mask, unsigned status, int row) {
    // A status other than 0 or 1 writes nothing, so the cell keeps its previous text.
    if (status == kStatusInactive) {
        rows.SetCellText(row, kStatusColumn, kTextInactive);
    } else if (status == kStatusActive) {
        rows.SetCellText(row, kStatusColumn, kTextActive);
    }
    const char* action = kTextDisable;
    // A clear Prompt bit wins: a mask with both action bits clear shows "Prompt", and "Disable"
    // needs both bits set.
    if ((mask & kPromptBit) == 0) {
        action = kTextPrompt;
    } else if ((mask & kAskPasswordBit) == 0) {
        action = kTextPassword;
    }
    rows.SetCellText(row, kActionColumn, action);
}

int StatusFromRow(const ItemRows& rows, int row) {
    // Any text other than "Active", including an empty cell, counts as inactive.
    return rows.CellText(row, kStatusColumn) == kTextActive ? 1 : 0;
}

// R from the action cell and the rights columns of one layout.
std::uint32_t RestrictionFromRow(const ItemRows& rows, int row, bool layout9x) {
    std::uint32_t r = 0;
    const std::string action = rows.CellText(row, kActionColumn);
    if (action == kTextPrompt) {
        r = kPromptBit;
    } else if (action == kTextPassword) {
        r |= kAskPasswordBit;
    }
    for (const AccessRight& right : kAccessRights) {
        // Only an exact "No" restricts a right; any other text leaves that right permitted in the
        // inverted mask.
        if (rows.CellText(row, layout9x ? right.column9x : right.ntColumn) == kTextNo) {
            r |= right.bit;
        }
    }
    if (layout9x) {
        if (rows.CellText(row, kInvisibleColumn9x) == kTextYes) {
            r |= kInvisibleBit;
        }
        if (rows.CellText(row, kRecursiveColumn9x) == kTextNo) {
            r |= kRecursiveBit;
        }
    } else if (rows.CellText(row, kNtVisibleColumn) == kTextNo) {
        r |= kInvisibleBit;
    }
    return r;
}

// A driver-mask bit from a "Yes"/"No" cell; any other text leaves the bit as it is.
void SetBitFromCell(std::uint32_t& mask, std::uint32_t bit, const std::string& cell,
                    const char* setText) {
    const char* clearText = std::string(setText) == kTextYes ? kTextNo : kTextYes;
    if (cell == setText) {
        mask |= bit;
    } else if (cell == clearText) {
        mask &= ~bit;
    }
}

}  // namespace

void CItemRowConverter::MaskToRow(ItemRows& rows, std::uint32_t mask, unsigned status, int row) {
    StatusAndActionToRow(rows, mask, status, row);
    for (const AccessRight& right : kAccessRights) {
        rows.SetCellText(row, right.ntColumn, YesNo((mask & right.bit) != 0));
    }
    rows.SetCellText(row, kNtVisibleColumn, YesNo((mask & kInvisibleBit) != 0));
    // For example, a mask with both action bits clear shows "Prompt", and the item data keeps
    // kAlsoAskPassword so that MaskFromRow can clear both bits again.
    const bool bothActions = (mask & (kPromptBit | kAskPasswordBit)) == 0;
    rows.SetItemData(row, bothActions ? kAlsoAskPassword : 0);
}

int CItemRowConverter::MaskFromRow(const ItemRows& rows, int row, std::uint32_t& mask) {
    std::uint32_t r = RestrictionFromRow(rows, row, false);
    // Restores Ask Password for a "Prompt" row whose item data records both actions, so both bits
    // come out clear after the inversion.
    if ((r & kPromptBit) != 0 && rows.ItemData(row) == kAlsoAskPassword) {
        r |= kAskPasswordBit;
    }
    mask = ~r;
    return StatusFromRow(rows, row);
}

void CItemRowConverter::MaskToRow9x(ItemRows& rows, std::uint32_t mask, unsigned status, int row) {
    StatusAndActionToRow(rows, mask, status, row);
    rows.SetCellText(row, kRecursiveColumn9x, YesNo((mask & kRecursiveBit) != 0));
    for (const AccessRight& right : kAccessRights) {
        rows.SetCellText(row, right.column9x, YesNo((mask & right.bit) != 0));
    }
    rows.SetCellText(row, kInvisibleColumn9x, YesNo((mask & kInvisibleBit) == 0));
}

int CItemRowConverter::MaskFromRow9x(const ItemRows& rows, int row, std::uint32_t& mask) {
    mask = ~RestrictionFromRow(rows, row, true);
    return StatusFromRow(rows, row);
}

void CItemRowConverter::RowToDriverRecord(const ItemRows& rows, int row, DriverItemRecord& record) {
    // The text is cut to 255 characters and upper-cased in ASCII before the drive is read. For
    // example, "c:\data" gives drive 3 ('C' 0x43 minus 0x40) and path "\DATA".
    std::string text = rows.CellText(row, kPathColumn).substr(0, kDriverRowTextChars);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // The record is zeroed first so that bytes left in it from earlier use do not carry into this
    // one.
    record.bytes.fill(0);
    record.SetNumber(static_cast<std::uint32_t>(row) + 1);
    if (text.size() >= 2 && text[1] == ':') {
        record.SetDrive(static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[0]) - 0x40));
        record.SetPath(std::string_view(text).substr(2));
    } else {
        record.SetDrive(DriverItemRecord::kNoDrive);
        record.SetPath(text);
    }

    std::uint32_t mask = kDriverMaskBase;
    const std::string action = rows.CellText(row, kActionColumn);
    // Unlike the item mask, a set bit here selects the action. "Prompt" sets only kPromptBit,
    // "Password" sets only kAskPasswordBit, and "Disable" or any other text clears both.
    mask = action == kTextPrompt ? (mask | kPromptBit) : (mask & ~kPromptBit);
    mask = action == kTextPassword ? (mask | kAskPasswordBit) : (mask & ~kAskPasswordBit);
    // Recursion is stored inverted: "No" sets the bit, "Yes" clears it, and any other text keeps
    // the base value.
    SetBitFromCell(mask, kRecursiveBit, rows.CellText(row, kRecursiveColumn9x), kTextNo);
    for (const AccessRight& right : kAccessRights) {
        SetBitFromCell(mask, right.bit, rows.CellText(row, right.column9x), kTextYes);
    }
    // "No" in the Invisible column sets the bit, so a set bit here means visible.
    SetBitFromCell(mask, kInvisibleBit, rows.CellText(row, kInvisibleColumn9x), kTextNo);
    record.SetMask(mask);
    record.SetStatus(rows.CellText(row, kStatusColumn) == kTextActive ? 1 : 0);
}

std::string CItemRowConverter::DriverRecordText(const DriverItemRecord& record) {
    std::string text;
    // Only drive numbers below kNoDrive get a letter, 0x40 plus the number, so drive 3 gives "C:".
    if (record.Drive() < DriverItemRecord::kNoDrive) {
        text.push_back(static_cast<char>(0x40 + record.Drive()));
        text.push_back(':');
    }
    return text + record.Path();
}

void CItemRowConverter::DriverRecordToRow(const DriverItemRecord& record, ItemRows& rows, int row) {
    const std::uint32_t mask = record.Mask();
    rows.SetCellText(row, kPathColumn, DriverRecordText(record));
    rows.SetCellText(row, kStatusColumn, record.Status() == 1 ? kTextActive : kTextInactive);
    const char* action = kTextDisable;
    if ((mask & kPromptBit) != 0) {
        action = kTextPrompt;
    }
    // When both action bits are set, this later test wins and the cell reads "Password".
    if ((mask & kAskPasswordBit) != 0) {
        action = kTextPassword;
    }
    rows.SetCellText(row, kActionColumn, action);
    // Turns the stored sense back, so a clear recursion bit shows "Yes", which matches
    // RowToDriverRecord.
    rows.SetCellText(row, kRecursiveColumn9x, YesNo((mask & kRecursiveBit) == 0));
    for (const AccessRight& right : kAccessRights) {
        rows.SetCellText(row, right.column9x, YesNo((mask & right.bit) != 0));
    }
    rows.SetCellText(row, kInvisibleColumn9x, YesNo((mask & kInvisibleBit) == 0));
}

}  // namespace halvern
