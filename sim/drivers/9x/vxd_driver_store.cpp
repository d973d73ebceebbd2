/*
 * Keeps the driver's state in a fixed-size file in the machine's devices directory. Every access
 * goes through Update, which opens the machine to learn its boot id and the configuration
 * location, then edits the text payload through DriverStateFile's Update. Read is an Update whose
 * change copies the state out and keeps nothing. Install allocates the file at set-up and writes a
 * fresh configuration only when none exists.
 */
#include "sim/drivers/9x/vxd_driver_store.h"

#include <system_error>

#include "sim/drivers/9x/vxd_config_file.h"
#include "sim/drivers/common/driver_log.h"
#include "sim/drivers/common/driver_state_file.h"
#include "sim/drivers/nt/nt_driver_store.h"

namespace sim9x {
namespace fs = std::filesystem;

namespace {

constexpr const char* kStateName = "nolx.state";
constexpr const char* kDriverName = "nolx";

// A new boot: only the configuration file survives it. A file that cannot be taken up leaves
// the driver with a fresh install's configuration, and says so.
void StartForBoot(const fs::path& machineDir, const VxdConfigLocation& location, std::uint32_t boot,
                  VxdDriverState& state) {
    // Only the reload count carries over from the old state. Everything else starts from
    // VxdDriverState's defaults, so protection is on, the session is free and no monitor is
    // registered.
    VxdDriverState fresh;
    fresh.bootId = boot;
    fresh.initialized = true;
    fresh.reloads = state.reloads;
    std::string error;
    if (auto config = ReadConfigFile(location, error)) {
        fresh.config = std::move(*config);
    } else {
        simdrv::LogDriverProblem(machineDir, kDriverName,
                                 "starts without its configuration: " + error);
    }
    state = std::move(fresh);
}

}  // namespace

VxdDriverStore::VxdDriverStore(fs::path machineDir) : machineDir_(std::move(machineDir)) {}

fs::path VxdDriverStore::StateFile() const {
    return machineDir_ / "devices" / kStateName;
}

bool VxdDriverStore::Update(const std::function<bool(VxdDriverState&)>& change) {
    std::string error;
    const auto machine = winsim::Machine::Open(machineDir_, error);
    if (!machine) {
        lastError_ = error;
        return false;
    }
    const std::uint32_t boot = machine->Settings().bootId;
    // The location is refreshed on every Update, so ConfigLocation reflects the machine as it was
    // last opened.
    location_ = LocateConfigFile(*machine);
    std::error_code ec;
    // Any error here is ignored; a missing directory shows up as a failure of the state file
    // update.
    fs::create_directories(machineDir_ / "devices", ec);
    // read records whether the callback ran; without that, Update fails even if the file layer
    // reports success.
    bool read = false;
    const simdrv::DriverStateFile::Result result =
        simdrv::DriverStateFile(StateFile()).Update([&](std::string& payload) {
            read = true;
            VxdDriverState state = VxdDriverState::FromText(payload);
            // Unreadable text comes back with initialized false, so it takes the new-boot path
            // just as a changed boot id does.
            const bool newBoot = !state.initialized || state.bootId != boot;
            if (newBoot) {
                StartForBoot(machineDir_, location_, boot, state);
            }
            const VxdDriverState before = state;
            if (!change(state)) {
                // A rejected change is undone back to the post-boot state, so a new boot's reset
                // is still kept.
                state = before;
            }
            // The payload is left as read unless a boot started or the state actually changed.
            if (newBoot || !(state == before)) {
                payload = state.ToText();
            }
        });
    lastError_ = result.Ok() ? std::string() : result.error;
    return read && result.Ok();
}

std::optional<VxdDriverState> VxdDriverStore::Read() {
    std::optional<VxdDriverState> result;
    Update([&](VxdDriverState& state) {
        result = state;
        // Returning false means Read keeps no change of its own, though a new boot's fresh state
        // is still written.
        return false;
    });
    return result;
}

std::optional<std::string> VxdDriverStore::Problem() const {
    return simdrv::DriverStateFile(StateFile()).Problem();
}

bool VxdDriverStore::Install(const winsim::Machine& machine, std::uint32_t capacity,
                             std::string& error) {
    std::error_code ec;
    fs::create_directories(machine.DeviceDirectory(), ec);
    const auto result = simdrv::DriverStateFile(machine.DeviceDirectory() / kStateName).Allocate();
    // Also fails when the call succeeds but reports nothing allocated; error then holds whatever
    // result.error carries.
    if (!result.Ok() || !result.allocated) {
        error = result.error;
        return false;
    }
    // A machine set up again (rewire) keeps the configuration its driver has.
    const VxdConfigLocation location = LocateConfigFile(machine);
    // An existing configuration file is kept as it is, so Install does not overwrite the driver's
    // items or users.
    if (!location.hostPath.empty() && fs::exists(location.hostPath, ec)) {
        return true;
    }
    VxdConfig config;
    config.capacity = capacity;
    return WriteConfigFile(location, config, false, error);
}

bool VxdProcessAlive(std::uint32_t pid, std::uint64_t startTime) {
    // Process checks are shared with the NT driver's store.
    return simnt::ProcessAlive(pid, startTime);
}

std::uint64_t VxdProcessStartTime(std::uint32_t pid) {
    return simnt::ProcessStartTime(pid);
}

}  // namespace sim9x
