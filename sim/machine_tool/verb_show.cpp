// halvern-machine show: what the protection driver of the machine enforces now.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/drivers/9x/vxd_driver_report.h"
#include "sim/drivers/9x/vxd_driver_store.h"
#include "sim/drivers/nt/nt_driver_report.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "sim/machine_tool/machine_session.h"
#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

using Json = nlohmann::ordered_json;

// Builds the "halvidle" object with every key always present: pid is null when Halvidle is not
// running, and lastExitCode is null when no exit code is known.
Json HalvidleJson(const MachineSession& session) {
    const std::optional<RunningProgram> halvidle = session.Halvidle();
    const std::optional<int> lastExit = session.LastHalvidleExit();
    return {
        {"running", halvidle.has_value()},
        {"pid", halvidle ? Json(halvidle->pid) : Json()},
        {"lastExitCode", lastExit ? Json(*lastExit) : Json()},
    };
}

// Said before anything else: what follows may not be what the driver enforces next.
void WarnOfStateProblem(const std::optional<std::string>& problem,
                        const std::filesystem::path& stateFile, bool json) {
    if (problem) {
        const std::string warning =
            "WARNING: the driver cannot keep its state, its changes are lost: " +
            stateFile.string() + ": " + *problem + "\n";
        // With --json the warning goes to stderr so that stdout stays one parseable JSON object;
        // in text mode it comes first on stdout, ahead of the report.
        std::fputs(warning.c_str(), json ? stderr : stdout);
    }
}

// Reports a 9x machine from the VxD driver store. The stored state is read once, then rendered as
// text or JSON together with the Halvidle data and the Windows path of the driver's configuration
// file.
int ShowVxd(const winsim::Machine& machine, bool json) {
    sim9x::VxdDriverStore store(machine.Directory());
    const auto state = store.Read();
    // An unreadable state ends the verb before anything is printed on stdout.
    if (!state) {
        return Failure("show: the driver's state in " + machine.DeviceDirectory().string() +
                       " cannot be read: " + store.LastError());
    }
    WarnOfStateProblem(store.Problem(), store.StateFile(), json);
    const std::string configPath = store.ConfigLocation().windowsPath;
    const MachineSession session(machine);
    if (!json) {
        std::fputs(sim9x::VxdDriverReport::ShowText(*state, configPath).c_str(), stdout);
        std::printf("\nHalvidle: %s\n", session.HalvidleState().c_str());
        return kExitOk;
    }
    // The report's JSON text is parsed back so that the halvidle object can be added; ordered_json
    // keeps the report's key order and puts halvidle last.
    Json out = Json::parse(sim9x::VxdDriverReport::ShowJson(*state, configPath));
    out["halvidle"] = HalvidleJson(session);
    std::fputs((out.dump(2, ' ', true, Json::error_handler_t::replace) + "\n").c_str(), stdout);
    return kExitOk;
}

int RunShow(const Arguments& args) {
    bool json = false;
    // Any argument other than --json is a usage error; repeating --json is accepted.
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else {
            return UsageError("show", "unknown argument \"" + arg + "\"");
        }
    }
    const std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitFailed;
    }
    // Only a Win9x machine takes the VxD path; every other family is read through the NT driver
    // store below.
    if (machine->Settings().family == winsim::Family::Win9x) {
        return ShowVxd(*machine, json);
    }
    // The NT path follows the same steps as ShowVxd: read the state, warn, then print text or JSON
    // with the Halvidle data.
    simnt::NtDriverStore store(machine->Directory());
    const auto state = store.Read();
    if (!state) {
        return Failure("show: the driver's state in " + machine->DeviceDirectory().string() +
                       " cannot be read: " + store.LastError());
    }
    WarnOfStateProblem(store.Problem(), store.StateFile(), json);
    const MachineSession session(*machine);
    if (!json) {
        std::fputs(simnt::NtDriverReport::ShowText(*state).c_str(), stdout);
        std::printf("\nHalvidle: %s\n", session.HalvidleState().c_str());
        return kExitOk;
    }
    Json out = Json::parse(simnt::NtDriverReport::ShowJson(*state));
    out["halvidle"] = HalvidleJson(session);
    // Same layout as the 9x output: indent 2, non-ASCII escaped.
    std::fputs((out.dump(2, ' ', true) + "\n").c_str(), stdout);
    return kExitOk;
}

}  // namespace

extern const Verb kShowVerb = {
    "show", "show what the protection driver enforces now",
    "Usage: halvern-machine show [--json]\n"
    "On an NT machine, shows what the NT protection driver \\\\.\\Halvgate of the machine enforces "
    "now: the\n"
    "protection switch, the commands it received in this boot (Status Active, Login Only),\n"
    "the monitor instance and the start-up loader, the settings of the configuration header\n"
    "it read at its last reload, the protected items as the protected items window lists\n"
    "them, the module lists and the access requests held in its slots, and whether\n"
    "Halvidle runs.\n"
    "On a 9x machine, shows what the 9x driver \\\\.\\nolx holds: the protection switch, the\n"
    "session lock and its locker, the monitor's registration, the path of its configuration\n"
    "file, the item capacity, the settings (status, activation at start-up and when idle,\n"
    "idle time, whether a logon password is set, both hotkeys), every item record of its\n"
    "table field by field with the cells the protected items window shows for it, and the\n"
    "named users with their rights, flags and items (docs/driver-9x.md).\n"
    "--json prints the same as one JSON object; \"halvidle\" holds \"running\", \"pid\" and\n"
    "\"lastExitCode\" (null when unknown). When the machine cannot keep the driver's state, a\n"
    "WARNING line says so first (on stderr with --json).\n",
    RunShow};

}  // namespace halvern_machine
