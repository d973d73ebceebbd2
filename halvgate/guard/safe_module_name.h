// The safe-module record of SAFEMOD.CFG as the scan builds it from a file name, and the name
// order that sorting, compaction and the add-mode test share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace halvgate {

struct SafeModuleLayout {
    static constexpr std::size_t kSize = 103;
    static constexpr std::size_t kNameOffset = 1;
    static constexpr std::size_t kNameSize = 64;  // name, zero, extension, zero
    static constexpr std::size_t kOptionsOffset = 65;
    static constexpr std::size_t kOptionsSize = 6;
    static constexpr std::size_t kZeroOffset = 78;
    static constexpr std::size_t kZeroSize = 25;
    // The longest file name whose name and extension fit the name field with both terminators.
    static constexpr std::size_t kMaxFileName = kNameSize - 1;
    static constexpr std::array<std::uint8_t, kOptionsSize> kOptions{2, 2, 2, 2, 2, 3};
};
static_assert(SafeModuleLayout::kZeroOffset + SafeModuleLayout::kZeroSize ==
              SafeModuleLayout::kSize);

using SafeModuleBytes = std::array<std::uint8_t, SafeModuleLayout::kSize>;

// Builds the record of a file found by the scan. False (no record) for a name without a dot,
// an extension other than EXE or COM in any case, or a name too long for the name field.
bool MakeSafeModuleRecord(std::string_view fileName, SafeModuleBytes& record);

// Name order of two records: their name fields compared byte by byte as unsigned values with
// A to Z folded to lower case, up to the first zero byte (or the end of the field).
int CompareModuleNames(const std::uint8_t* a, const std::uint8_t* b);

// The folded name of a record, the key under which equal names (in name order) meet.
std::string FoldedModuleName(const std::uint8_t* record);

}  // namespace halvgate
