// The simulated 9x driver's configuration file and its state text over any bytes: the reader
// never overruns or throws, and what it accepts writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/drivers/9x/vxd_config_file.h"
#include "sim/drivers/9x/vxd_driver_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto config = sim9x::ParseConfigText(text, error)) {
        const std::string once = sim9x::ConfigText(*config);
        const auto again = sim9x::ParseConfigText(once, error);
        if (!again || !(*again == *config)) {
            std::abort();
        }
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    const sim9x::VxdDriverState state = sim9x::VxdDriverState::FromText(text);
    if (state.initialized && !(sim9x::VxdDriverState::FromText(state.ToText()) == state)) {
        std::abort();
    }
    return 0;
}
