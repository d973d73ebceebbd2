// halvern-machine show: what the protection driver of the machine enforces now.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/drivers/nt/nt_driver_report.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "sim/machine_tool/machine_session.h"
#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

int RunShow(const Arguments& args) {
    bool json = false;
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
    if (machine->Settings().family != winsim::Family::Nt) {
        return Failure("show: this is a Windows 9x machine; only the NT driver can be shown yet");
    }
    simnt::NtDriverStore store(machine->Directory());
    const auto state = store.Read();
    if (!state) {
        return Failure("show: the driver's state in " + machine->DeviceDirectory().string() +
                       " cannot be read: " + store.LastError());
    }
    if (const auto problem = store.Problem()) {
        // Said before anything else: what follows may not be what the driver enforces next.
        const std::string warning =
            "WARNING: the driver cannot keep its state, its changes are lost: " +
            store.StateFile().string() + ": " + *problem + "\n";
        std::fputs(warning.c_str(), json ? stderr : stdout);
    }
    const MachineSession session(*machine);
    if (!json) {
        std::fputs(simnt::NtDriverReport::ShowText(*state).c_str(), stdout);
        std::printf("\nHalvidle: %s\n", session.HalvidleState().c_str());
        return kExitOk;
    }
    nlohmann::ordered_json out =
        nlohmann::ordered_json::parse(simnt::NtDriverReport::ShowJson(*state));
    const std::optional<RunningProgram> halvidle = session.Halvidle();
    const std::optional<int> lastExit = session.LastHalvidleExit();
    out["halvidle"] = {
        {"running", halvidle.has_value()},
        {"pid", halvidle ? nlohmann::ordered_json(halvidle->pid) : nlohmann::ordered_json()},
        {"lastExitCode", lastExit ? nlohmann::ordered_json(*lastExit) : nlohmann::ordered_json()},
    };
    std::fputs((out.dump(2, ' ', true) + "\n").c_str(), stdout);
    return kExitOk;
}

}  // namespace

extern const Verb kShowVerb = {
    "show", "show what the protection driver enforces now",
    "Usage: halvern-machine show [--json]\n"
    "Shows what the NT protection driver \\\\.\\Halvgate of the machine enforces now: the\n"
    "protection switch, the commands it received in this boot (Status Active, Login Only),\n"
    "the monitor instance and the start-up loader, the settings of the configuration header\n"
    "it read at its last reload, the protected items as the protected items window lists\n"
    "them, the module lists and the access requests held in its slots, and whether\n"
    "Halvidle runs.\n"
    "--json prints the same as one JSON object; \"halvidle\" holds \"running\", \"pid\" and\n"
    "\"lastExitCode\" (null when unknown). When the machine cannot keep the driver's state, a\n"
    "WARNING line says so first (on stderr with --json).\n",
    RunShow};

}  // namespace halvern_machine
