// halvern-machine rewire: points a machine's launchers, driver and libraries at this build,
// keeping its drives, registry and driver state.
#include <cstdio>

#include "sim/machine_tool/machine_setup.h"
#include "sim/machine_tool/machine_wiring.h"
#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

int RunRewire(const Arguments& args) {
    if (!args.empty()) {
        return UsageError("rewire", "takes no arguments, found \"" + args.front() + "\"");
    }
    std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitFailed;
    }
    const auto binDir = BinDirectory();
    Wiring before;
    std::vector<std::string> notes;
    std::string error;
    // The setup writes the same registry values again and replaces launchers and libraries;
    // files of the drives and the driver's state stay as they are. machine.ini is changed under
    // its lock, as every tool changes it.
    const bool done = winsim::Machine::Update(
        machine->Directory(),
        [&](winsim::Machine& locked, std::string& why) {
            before = CheckWiring(locked, binDir);
            return InstallSuite(locked, binDir, notes, why);
        },
        error);
    if (!done) {
        return Failure("rewire: " + error);
    }
    if (before.state == Wiring::State::ThisBuild) {
        std::printf(
            "The machine at %s already starts this build (%s); its launchers were "
            "written again.\n",
            machine->Directory().c_str(), binDir.c_str());
    } else {
        std::printf("The machine at %s now starts this build (%s) instead of %s.\n",
                    machine->Directory().c_str(), binDir.c_str(), before.otherBin.c_str());
    }
    for (const std::string& note : notes) {
        std::printf("  note: %s\n", note.c_str());
    }
    return kExitOk;
}

}  // namespace

extern const Verb kRewireVerb = {
    "rewire", "point the machine's launchers, driver and libraries at this build",
    "Usage: halvern-machine rewire\n"
    "A machine remembers the build folder that created it: its .exe launchers, its protection\n"
    "driver and its zuvud.dll and qtdrv.dll come from there. When that folder is gone, or\n"
    "another build should run (`halvern-machine info` says so), rewire writes the launchers\n"
    "again for the build this tool belongs to, lists its driver and copies its libraries.\n"
    "Drives, registry values and the driver's state are kept.\n",
    RunRewire};

}  // namespace halvern_machine
