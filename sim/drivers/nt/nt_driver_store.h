// The driver's state in the machine (devices/Halvgate.state, a DriverStateFile: fixed size,
// rewritten in place), read and changed under the file's lock so that device calls and the
// machine tool's slot operations of several processes never interleave.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "sim/drivers/nt/nt_driver_state.h"

namespace simnt {

class NtDriverStore {
  public:
    explicit NtDriverStore(std::filesystem::path machineDir);

    const std::filesystem::path& MachineDir() const { return machineDir_; }
    std::filesystem::path StateFile() const;

    // Runs `change` on the state under the lock and keeps it when `change` returns true and
    // the state differs: a request that changes nothing writes nothing. The state is brought to
    // the machine's current boot first: a new boot starts the driver afresh (switch on, nothing
    // held, configuration read from the files). False when the state could not be read or the
    // change could not be kept (LastError() says why; `change` has run on the state as read).
    bool Update(const std::function<bool(NtDriverState&)>& change);
    // The state as it is now, brought to the current boot; nothing when it cannot be read. A
    // state read from a file that cannot keep changes is returned too (Problem() tells).
    std::optional<NtDriverState> Read();

    // Why the last Update failed; empty after one that kept the state.
    const std::string& LastError() const { return lastError_; }
    // Whether the last Update read a state (possibly without keeping a change).
    bool LastRead() const { return lastRead_; }

    // Nothing when the machine can keep the driver's state, else why not.
    std::optional<std::string> Problem() const;
    // Makes the state file of a machine at its full size, and the instance lock file
    // (machine set-up), so that a disk filled later cannot take the driver's state.
    static bool Allocate(const std::filesystem::path& machineDir, std::string& error);

  private:
    std::filesystem::path machineDir_;
    std::string lastError_;
    bool lastRead_ = false;
};

// Whether a process still runs: it exists, is not a zombie, and started at `startTime`
// (0: any start time).
bool ProcessAlive(std::uint32_t pid, std::uint64_t startTime);
// A process's start time in clock ticks since boot, 0 when unknown.
std::uint64_t ProcessStartTime(std::uint32_t pid);

}  // namespace simnt
