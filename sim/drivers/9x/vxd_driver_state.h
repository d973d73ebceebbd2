// What the simulated 9x driver keeps between requests: its configuration as it holds it in
// memory, and what lives only until the next boot (the protection switch, the session lock, the
// monitor's registration, the last record stored). It lives in a file of the machine
// (devices/nolx.state) so that every program of the machine sees one driver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/drivers/9x/vxd_config.h"

namespace sim9x {

struct VxdSession {
    bool inUse = false;
    std::string locker;           // user name of the locker, at most 16 characters
    std::uint32_t holderPid = 0;  // a lock whose process has gone counts as free
    std::uint64_t holderStartTime = 0;
    friend bool operator==(const VxdSession&, const VxdSession&) = default;
};

struct VxdDriverState {
    std::uint32_t bootId = 0;
    bool initialized = false;  // false until the driver first ran in this boot
    bool protectionOn = true;  // the protection switch
    VxdSession session;
    std::uint16_t monitor = 0;  // NOLX_SET_MONITOR's value; 0 when no monitor is registered
    // The record the last NOLX_PUT_ITEM stored, for the NOLX_GET_ITEM without input that
    // follows it on the same handle (so from the same process).
    std::uint32_t lastStoredPid = 0;
    std::uint32_t lastStoredNumber = 0;
    std::uint32_t reloads = 0;
    VxdConfig config;

    friend bool operator==(const VxdDriverState&, const VxdDriverState&) = default;

    // The runtime lines, then the configuration in the configuration file's own form. A text
    // that cannot be read gives a state that is not initialized (the driver then starts afresh
    // from its configuration file).
    std::string ToText() const;
    static VxdDriverState FromText(std::string_view text);
};

}  // namespace sim9x
