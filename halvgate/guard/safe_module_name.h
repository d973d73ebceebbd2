// The safe-module record of SAFEMOD.CFG as the scan builds it from a file name, and the name
// order that sorting, compaction and the add-mode test share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/nt_protocol.h"

namespace halvgate {

// The layout is the record's of common/nt_protocol.h.
using SafeModuleLayout = halvern::SafeModuleRecord;

using SafeModuleBytes = decltype(halvern::SafeModuleRecord::bytes);

// Builds the record of a file found by the scan. False (no record) for a name without a dot,
// an extension other than EXE or COM in any case, or a name too long for the name field.
bool MakeSafeModuleRecord(std::string_view fileName, SafeModuleBytes& record);

// Name order of two records: their name fields compared byte by byte as unsigned values with
// A to Z folded to lower case, up to the first zero byte (or the end of the field).
int CompareModuleNames(const std::uint8_t* a, const std::uint8_t* b);

// The folded name of a record, the key under which equal names (in name order) meet.
std::string FoldedModuleName(const std::uint8_t* record);

}  // namespace halvgate
