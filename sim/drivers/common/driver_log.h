// What a simulated driver has to say about itself: a line in the machine's log/NAME.log and on
// the calling program's standard error, so that a fault of the simulation is never silent.
#pragma once

#include <filesystem>
#include <string_view>

namespace simdrv {

void LogDriverProblem(const std::filesystem::path& machineDir, std::string_view driverName,
                      std::string_view message);

}  // namespace simdrv
