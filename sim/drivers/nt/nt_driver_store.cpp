/*
 * Keeps the driver's state in a fixed-size file of the machine and gives every caller the same
 * read-modify-write path. Update learns the machine's current boot, then, in the callback of
 * DriverStateFile::Update, parses the stored text, starts it afresh through StartForBoot when the
 * boot differs, runs the caller's change and writes the text back only when needed. Read is an
 * Update whose change copies the state and asks for no write. Allocate sizes the file and creates
 * the instance lock at set-up, and ProcessAlive checks through /proc whether a recorded process is
 * still the same one.
 */
#include "sim/drivers/nt/nt_driver_store.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/sim/machine.h"
#include "sim/drivers/common/driver_state_file.h"
#include "sim/drivers/nt/nt_config_reader.h"
#include "sim/drivers/nt/nt_instance_lock.h"

namespace simnt {
namespace fs = std::filesystem;

namespace {

constexpr const char* kStateName = "Halvgate.state";

// Falls back to 0 when the machine cannot be opened; that 0 is then compared like any boot id, so
// a stored state of another boot is started afresh.
std::uint32_t CurrentBoot(const fs::path& machineDir) {
    std::string error;
    const auto machine = winsim::Machine::Open(machineDir, error);
    return machine ? machine->Settings().bootId : 0;
}

// A new boot starts the driver as Windows loads it: protection on, no monitor, no loader, no
// held access, and the configuration read from the files.
void StartForBoot(const fs::path& machineDir, std::uint32_t boot, NtDriverState& state) {
    // A state that was never initialized, e.g. one parsed from an empty or unreadable text, is
    // started even if its bootId matches.
    if (state.initialized && state.bootId == boot) {
        return;
    }
    // Parsing empty text gives the field defaults plus the default config header, the same start
    // an unreadable file gets.
    NtDriverState fresh = NtDriverState::FromText("");
    fresh.bootId = boot;
    fresh.initialized = true;
    // reloads is carried across boots; the other fields start from the defaults before
    // NtConfigReader::Reload works on the state.
    fresh.reloads = state.reloads;
    NtConfigReader::Reload(machineDir, fresh);
    state = fresh;
}

}  // namespace

NtDriverStore::NtDriverStore(fs::path machineDir) : machineDir_(std::move(machineDir)) {}

fs::path NtDriverStore::StateFile() const {
    return machineDir_ / "devices" / kStateName;
}

bool NtDriverStore::Update(const std::function<bool(NtDriverState&)>& change) {
    std::error_code ec;
    fs::create_directories(machineDir_ / "devices", ec);
    const std::uint32_t boot = CurrentBoot(machineDir_);
    // Cleared before each call so LastRead reports only this Update: it turns true only when the
    // callback ran with a payload.
    lastRead_ = false;
    const simdrv::DriverStateFile::Result result =
        simdrv::DriverStateFile(StateFile()).Update([&](std::string& payload) {
            lastRead_ = true;
            NtDriverState state = NtDriverState::FromText(payload);
            // Taken before StartForBoot changes the fields, because a freshly started state must
            // be written even when change asks for no write; otherwise every later call would
            // start it afresh again.
            const bool newBoot = !state.initialized || state.bootId != boot;
            StartForBoot(machineDir_, boot, state);
            if (change(state) || newBoot) {
                payload = state.ToText();
            }
        });
    lastError_ = result.Ok() ? std::string() : result.error;
    return result.Ok();
}

std::optional<NtDriverState> NtDriverStore::Read() {
    std::optional<NtDriverState> result;
    // Returning false asks for no write, yet a new boot still writes its fresh state; result stays
    // empty when the callback never ran.
    Update([&](NtDriverState& state) {
        result = state;
        return false;
    });
    return result;
}

std::optional<std::string> NtDriverStore::Problem() const {
    return simdrv::DriverStateFile(StateFile()).Problem();
}

bool NtDriverStore::Allocate(const fs::path& machineDir, std::string& error) {
    std::error_code ec;
    fs::create_directories(machineDir / "devices", ec);
    const auto result = simdrv::DriverStateFile(machineDir / "devices" / kStateName).Allocate();
    if (!result.Ok() || !result.allocated) {
        error = result.error;
        return false;
    }
    if (!NtInstanceLock::Create(machineDir)) {
        error = "cannot create the instance lock in " + (machineDir / "devices").string();
        return false;
    }
    return true;
}

std::uint64_t ProcessStartTime(std::uint32_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name may hold spaces and parentheses: fields are counted after the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Field 3 is the state letter and field 22 the start time; counting begins at 3 because the
    // pid and the command name are fields 1 and 2.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 3 && field == "Z") {
            return 0;
        }
        if (i == 22) {
            std::uint64_t ticks = 0;
            const auto [end, ec] =
                std::from_chars(field.data(), field.data() + field.size(), ticks);
            // A value that does not parse reads as 0, i.e. unknown.
            return ec == std::errc() ? ticks : 0;
        }
    }
    return 0;
}

bool ProcessAlive(std::uint32_t pid, std::uint64_t startTime) {
    if (pid == 0) {
        return false;
    }
    // Signal 0 only probes for the process; EPERM means the pid exists under another user, so it
    // counts as present.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) {
        return false;
    }
    const std::uint64_t actual = ProcessStartTime(pid);
    if (actual == 0) {
        return false;  // a zombie, or gone in between
    }
    // Comparing start times tells a reused pid from the recorded process, e.g. recorded 12345
    // ticks and now 12400 means another process.
    return startTime == 0 || actual == startTime;
}

}  // namespace simnt
