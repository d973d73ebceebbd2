// The simulated NT driver's reload over any files: the first two input bytes give the length of
// the item file, the rest is the module list file and, read again, SAFEMOD.CFG. What it took up
// must survive the driver's state file unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sim/drivers/nt/nt_config_reader.h"
#include "sim/drivers/nt/nt_driver_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t itemLength = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::vector<std::uint8_t> itemFile(data + 2, data + 2 + itemLength);
    const std::vector<std::uint8_t> moduleFile(data + 2 + itemLength, data + size);

    simnt::NtDriverState state = simnt::NtDriverState::FromText("");
    simnt::NtConfigReader::TakeItemFile(&itemFile, state);
    simnt::NtConfigReader::TakeModuleFile(&moduleFile, state);
    simnt::NtConfigReader::TakeSafeModuleFile(&moduleFile, moduleFile.size(), state);
    if (state.safeModules.size() != std::min<std::size_t>(moduleFile.size() / 103, 4096) ||
        state.safeModuleRecords != moduleFile.size() / 103) {
        std::abort();
    }
    if (!state.header.ChecksumMatches()) {
        std::abort();  // a bad header is replaced by the defaults
    }
    const simnt::NtDriverState back = simnt::NtDriverState::FromText(state.ToText());
    if (back.items != state.items || back.authorizedModules != state.authorizedModules ||
        back.unauthorizedModules != state.unauthorizedModules ||
        back.safeModules != state.safeModules ||
        back.safeModuleRecords != state.safeModuleRecords || !(back.header == state.header)) {
        std::abort();
    }
    return 0;
}
