// The texts the simulated zuvud.dll reads from the machine, over any bytes: parsing never fails
// or overruns, and what it reads writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/zuvud/zuvud_input.h"
#include "sim/zuvud/zuvud_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const simzuvud::ZuvudSettings settings = simzuvud::ZuvudSettings::FromText(text);
    if (simzuvud::ZuvudSettings::FromText(settings.ToText()) != settings) {
        std::abort();
    }
    settings.login.Describe();

    if (const auto input = simzuvud::ZuvudInput::Parse(text)) {
        const auto again = simzuvud::ZuvudInput::Parse(input->ToText());
        if (!again || again->ToText() != input->ToText()) {
            std::abort();
        }
    }
    if (const auto answer = simzuvud::ZuvudAnswer::Parse(text)) {
        const auto again = simzuvud::ZuvudAnswer::Parse(answer->ToText());
        if (!again || again->sequence != answer->sequence) {
            std::abort();
        }
    }
    return 0;
}
