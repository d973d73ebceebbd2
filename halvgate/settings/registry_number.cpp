/*
 * Reads and writes registry numbers under HKEY_LOCAL_MACHINE through a 4-byte buffer. The read
 * fills the buffer and decodes it with GetU32 at offset 0. The write encodes with PutU32 and
 * stores only the first width bytes.
 */
#include "halvgate/settings/registry_number.h"

#include <array>

#include "common/byte_order.h"
#include "common/registry_store.h"

namespace halvgate {

std::uint32_t ReadRegistryNumber(const char* key, const char* name) {
    std::array<std::uint8_t, 4> bytes{};
    // The read's result is ignored; the zero-filled buffer decides what a failed read returns.
    halvern::CRegistryStore().ReadValue(win::HKEY_LOCAL_MACHINE, key, name, bytes.data(),
                                        static_cast<win::DWORD>(bytes.size()));
    return halvern::GetU32(bytes, 0);
}

bool WriteRegistryNumber(const char* key, const char* name, std::uint32_t value, win::DWORD width) {
    std::array<std::uint8_t, 4> bytes{};
    halvern::PutU32(bytes, 0, value);
    // Width is clamped to 1..4, so 0 becomes 1 and 7 becomes 4, and the write never goes past the
    // 4-byte buffer.
    const win::DWORD size = width < 1 ? 1 : (width > 4 ? 4 : width);
    return halvern::CRegistryStore().WriteBinaryValue(win::HKEY_LOCAL_MACHINE, key, name,
                                                      bytes.data(), size);
}

}  // namespace halvgate
