/*
 * Builds the path of SAFEMOD.CFG from the ApplicationPath registry value under the family key of
 * the running platform.
 */
#include "halvgate/guard/safe_module_path.h"

#include <array>
#include <cstring>

#include "common/os_family.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"

namespace halvgate {

std::string SafeModuleFilePath() {
    const char* key = halvern::FamilyKey(halvern::COsFamily().GetPlatformId());
    std::array<char, 250> value{};
    halvern::CRegistryStore().ReadValue(win::HKEY_LOCAL_MACHINE, key,
                                        halvern::reg::kApplicationPath, value.data(),
                                        static_cast<win::DWORD>(value.size()));
    // strnlen stops at 249 bytes, so a value that fills the buffer without a terminator is cut
    // there.
    std::string path(value.data(), strnlen(value.data(), value.size() - 1));
    if (!path.empty() && path.back() != '\\') {
        path.push_back('\\');
    }
    return path + kSafeModuleFileName;
}

}  // namespace halvgate
