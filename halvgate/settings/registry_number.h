// Numbers and flags of the settings in the registry: little-endian REG_BINARY values of a fixed
// width, read into a zero-filled value so that an absent or unreadable value reads as 0, and a
// 1-byte flag as 0 or 1.
#pragma once

#include <cstdint>

#include "platform/win32_types.h"

namespace halvgate {

std::uint32_t ReadRegistryNumber(const char* key, const char* name);
// Stores the low `width` bytes (1 to 4) of `value`; the result is not examined by the settings
// dialogs, which report success whatever the registry did.
bool WriteRegistryNumber(const char* key, const char* name, std::uint32_t value,
                         win::DWORD width = 4);

}  // namespace halvgate
