/*
 * Folds the name of each SAFEMOD.CFG record into a hash set, so each Contains call is one lookup;
 * an empty set contains nothing.
 */
#include "halvgate/guard/known_modules.h"

#include "halvgate/guard/safe_module_name.h"

namespace halvgate {

KnownModules::KnownModules(const std::uint8_t* records, std::size_t count) {
    names_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        names_.insert(FoldedModuleName(records + i * SafeModuleLayout::kSize));
    }
}

bool KnownModules::Contains(const std::uint8_t* record) const {
    return !names_.empty() && names_.count(FoldedModuleName(record)) != 0;
}

}  // namespace halvgate
