// Where the simulated 9x driver keeps its configuration file: NOLX.CFG in the system folder of
// the machine (C:\WINDOWS\SYSTEM on a 9x machine), and how it reads and replaces it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sim/machine.h"
#include "sim/drivers/9x/vxd_config.h"

namespace sim9x {

struct VxdConfigLocation {
    std::string windowsPath;         // as NOLX_GET_CONFIG_PATH reports it
    std::filesystem::path hostPath;  // empty when the system folder cannot be reached
};

VxdConfigLocation LocateConfigFile(const winsim::Machine& machine);

// Nothing, with `error`, when the file is missing, unreadable or refused by the reader.
std::optional<VxdConfig> ReadConfigFile(const VxdConfigLocation& location, std::string& error);

// Replaces the file (written beside it, then renamed over it). `writesFail` plays a disk that
// refuses the driver's writes. False with `error` when the file was not replaced.
bool WriteConfigFile(const VxdConfigLocation& location, const VxdConfig& config, bool writesFail,
                     std::string& error);

}  // namespace sim9x
