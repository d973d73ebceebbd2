// Which build a machine's launchers and driver start: a machine made by one build folder keeps
// naming it after that folder is removed or another build is used. `info`, `rewire` and
// scripts/run use this to say so and how to mend it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/machine.h"

namespace halvern_machine {

struct Wiring {
    enum class State {
        ThisBuild,     // every launcher and the driver point into `binDir`
        OtherBuild,    // some point into another bin folder that exists
        MissingBuild,  // some point into a bin folder that does not exist (any more)
    };
    State state = State::ThisBuild;
    std::filesystem::path otherBin;      // the first other bin folder found
    std::vector<std::string> elsewhere;  // machine paths (and devices) that point elsewhere
};

// The host program a launcher of the machine starts; empty when the launcher is missing or
// not one `init` wrote.
std::filesystem::path LauncherProgram(const winsim::Machine& machine,
                                      const std::string& machinePath);
// The same from a launcher's text (LauncherScript): the `program=` line, unquoted.
std::filesystem::path LauncherProgramOf(std::string_view text);

Wiring CheckWiring(const winsim::Machine& machine, const std::filesystem::path& binDir);

// One sentence for people: where the machine points and the command that re-wires it; empty
// for ThisBuild.
std::string DescribeWiring(const Wiring& wiring, const std::filesystem::path& binDir);

}  // namespace halvern_machine
