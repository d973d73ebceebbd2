// What the NT driver reads of its service key for the program guard: where the installation
// directory (and with it SAFEMOD.CFG) is, the action on a malicious access and the log file.
#pragma once

#include <cstdint>
#include <string>

namespace winsim {
class Machine;
}

namespace simnt {

struct NtGuardSettings {
    static constexpr std::uint32_t kFailIt = 1;
    static constexpr std::uint32_t kPrompt = 2;

    std::string applicationPath;  // ApplicationPath, "" when absent
    std::uint32_t action = 0;     // ActionOnMaliciousAccess: 0 none, 1 fail it, 2 prompt
    bool logToFile = false;       // bLogToFile == 1
    std::string logFileName;      // LogFileName

    // Absent or unreadable values keep the defaults above.
    static NtGuardSettings Read(const winsim::Machine& machine);
    // ApplicationPath, a backslash unless it ends in one, SAFEMOD.CFG; the bare name when the
    // value is empty.
    std::string SafeModuleFile() const;
};

}  // namespace simnt
