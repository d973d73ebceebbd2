// The access rights of a protected item and the bits that carry them, in both masks: the item
// mask (a set bit permits, stored in the NT item record) and the Windows 9x driver mask
// (inverted action and recursion bits, in the driver item record). Bit values are the
// drivers': never change one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace halvern {

struct AccessRight {
    const char* name;
    std::uint32_t bit;
    int ntColumn;  // column of the 13-column NT layout
    int column9x;  // column of the 14-column Windows 9x layout
};

constexpr std::uint32_t kCreateBit = 0x20;
constexpr std::uint32_t kOpenBit = 0x40;
constexpr std::uint32_t kReadBit = 0x1;
constexpr std::uint32_t kWriteModifyBit = 0x4000;
constexpr std::uint32_t kWriteAppendBit = 0x2;
constexpr std::uint32_t kExecuteBit = 0x8000;
constexpr std::uint32_t kRenameBit = 0x8;
constexpr std::uint32_t kDeleteBit = 0x10;
constexpr std::uint32_t kSetAttributeBit = 0x80;

// The nine access rights, in column order.
constexpr AccessRight kAccessRights[] = {
    {"Create", kCreateBit, 3, 4},
    {"Open", kOpenBit, 4, 5},
    {"Read", kReadBit, 5, 6},
    {"Write (Modify)", kWriteModifyBit, 6, 7},
    {"Write (Append)", kWriteAppendBit, 7, 8},
    {"Execute", kExecuteBit, 8, 9},
    {"Rename", kRenameBit, 9, 10},
    {"Delete", kDeleteBit, 10, 11},
    {"Set Attribute", kSetAttributeBit, 11, 12},
};
constexpr std::size_t kAccessRightCount = std::size(kAccessRights);

constexpr std::uint32_t kInvisibleBit = 0x2000;     // item mask: set = visible
constexpr std::uint32_t kRecursiveBit = 0x10000;    // item mask: set = recursive (9x only)
constexpr std::uint32_t kPromptBit = 0x40000;       // item mask: clear = action Prompt
constexpr std::uint32_t kAskPasswordBit = 0x80000;  // item mask: clear = action Ask Password

// The driver mask of a 9x driver item record starts from this value (bits 0..7 and 11..15).
constexpr std::uint32_t kDriverMaskBase = 0xF8FF;

// Status codes of both records.
constexpr std::uint16_t kStatusInactive = 0;
constexpr std::uint16_t kStatusActive = 1;

}  // namespace halvern
