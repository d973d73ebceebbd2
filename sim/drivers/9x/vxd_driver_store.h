// The 9x driver's state in the machine (devices/nolx.state, a DriverStateFile: fixed size,
// rewritten in place), read and changed under the file's lock so that the requests of several
// processes and the machine tool never interleave. A new boot of the machine starts the driver
// afresh: protection switched on, the session free, no monitor, and the configuration taken up
// from its configuration file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "sim/drivers/9x/vxd_config_location.h"
#include "sim/drivers/9x/vxd_driver_state.h"

namespace sim9x {

class VxdDriverStore {
  public:
    explicit VxdDriverStore(std::filesystem::path machineDir);

    std::filesystem::path StateFile() const;
    // Where the configuration file is; valid after an Update or Read.
    const VxdConfigLocation& ConfigLocation() const { return location_; }

    // Runs `change` on the state under the lock and keeps the state when `change` returns true
    // (a change that returns false leaves the state as it was, apart from a new boot's start).
    // False when the state could not be read or kept (LastError() says why).
    bool Update(const std::function<bool(VxdDriverState&)>& change);
    std::optional<VxdDriverState> Read();

    const std::string& LastError() const { return lastError_; }
    // Nothing when the machine can keep the driver's state, else why not.
    std::optional<std::string> Problem() const;

    // Machine set-up: the state file at its full size, and, unless the machine has one, the
    // configuration file of a fresh install with the given item capacity.
    static bool Install(const winsim::Machine& machine, std::uint32_t capacity, std::string& error);

  private:
    std::filesystem::path machineDir_;
    VxdConfigLocation location_;
    std::string lastError_;
};

// Whether a process still runs and started at `startTime` (0: any start time).
bool VxdProcessAlive(std::uint32_t pid, std::uint64_t startTime);
std::uint64_t VxdProcessStartTime(std::uint32_t pid);

}  // namespace sim9x
