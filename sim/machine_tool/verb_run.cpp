// halvern-machine run: a program of the machine starts through the NT driver's program guard.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sim/sim_system.h"
#include "sim/drivers/nt/nt_program_run.h"
#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

// Exit codes of run apart from usage errors: started, refused by the program guard, and not
// played.
constexpr int kExitStarted = 0;
constexpr int kExitRefused = 1;
constexpr int kExitNotPlayed = 3;

// Accepts a plain decimal count of seconds in (0, 86400]. strtod must consume the whole text, and
// !(seconds > 0) also rejects NaN. The result is truncated to milliseconds, so "1.5" gives 1500
// ms, while "0.0004" gives 0 ms and is refused by the final check.
bool ParseSeconds(const std::string& text, std::chrono::milliseconds& out) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !(seconds > 0) || seconds > 86400) {
        return false;
    }
    out = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    return out.count() > 0;
}

int RunProgram(const Arguments& args) {
    simnt::RunRequest request;
    std::size_t i = 0;
    // Options are read only before the program. The first argument that does not start with "--"
    // is the program, so a "--timeout" after it becomes one of the program's arguments.
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& arg = args[i];
        if (arg != "--process" && arg != "--timeout") {
            return UsageError("run", "unknown option \"" + arg + "\"");
        }
        if (i + 1 >= args.size()) {
            return UsageError("run", arg + " needs a value");
        }
        // Takes the value and moves i past it, so the loop's ++i lands on the next option.
        const std::string& value = args[++i];
        if (arg == "--process") {
            request.process = value;
        } else if (!ParseSeconds(value, request.timeout)) {
            return UsageError("run",
                              "--timeout takes a number of seconds above 0, not \"" + value + "\"");
        }
    }
    if (i >= args.size()) {
        return UsageError("run", "give the program to start");
    }
    request.program = args[i++];
    // The remaining arguments are joined with single blanks into one command line, e.g. {"a", "b
    // c"} gives "a b c".
    for (; i < args.size(); ++i) {
        request.arguments += (request.arguments.empty() ? "" : " ") + args[i];
    }

    std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitNotPlayed;
    }
    if (machine->Settings().family != winsim::Family::Nt) {
        Failure("run: this is a Windows 9x machine; the program guard is played for the NT driver");
        return kExitNotPlayed;
    }
    // Whether the Halvgate device is listed in the machine's settings is passed to the run as the
    // driver's presence.
    const bool driverLoaded = machine->Settings().FindDevice("Halvgate") != nullptr;
    // Taken before the move on the next line, which leaves *machine moved-from.
    const std::filesystem::path dir = machine->Directory();
    winsim::SimSystem system(std::move(*machine));
    // Held until RunProgram returns, so it spans the whole Run call.
    const win::ScopedSystem installed(system);
    std::string error;
    const std::optional<simnt::RunOutcome> outcome =
        simnt::NtProgramRun(dir, driverLoaded).Run(request, error);
    if (!outcome) {
        Failure("run: " + error);
        return kExitNotPlayed;
    }
    std::puts(outcome->verdict.c_str());
    // A logging problem goes through Failure, whose return value is dropped, so it does not change
    // the exit code.
    if (!outcome->logProblem.empty()) {
        Failure("run: the malicious start was not logged: " + outcome->logProblem);
    }
    if (!outcome->allowed) {
        return kExitRefused;
    }
    // An allowed program that did not start counts as not played (3), not as started.
    return outcome->started ? kExitStarted : kExitNotPlayed;
}

}  // namespace

extern const Verb kRunVerb = {
    "run", "a program of the machine starts through the driver's program guard",
    "Usage: halvern-machine run [--process NAME] [--timeout SECONDS] PROGRAM [ARGUMENT...]\n"
    "PROGRAM (a Windows path of the machine, or a name searched as Windows searches it) is\n"
    "started by NAME (default EXPLORER.EXE). The NT protection driver's program guard decides\n"
    "with the module lists of its last reload (DO2000MF.CFG; halvern-machine show lists them):\n"
    "while protection is on and active, a module (the file name without folder and extension,\n"
    "case ignored) that is in the unauthorized list, or any module when that list holds \"*\",\n"
    "and that is not in the authorized list, is a malicious start. Then\n"
    "ActionOnMaliciousAccess of the driver's service key decides:\n"
    "  - 0 or 1 (\"Fail it\"): refused;\n"
    "  - 2 (\"Prompt\"): held in a request slot while Halvask asks the user; Yes starts it. After\n"
    "    SECONDS (default 60) without an answer it is refused.\n"
    "With bLogToFile 1 each malicious start is appended to LogFileName (docs/program-guard.md).\n"
    "An allowed program is started with the arguments and waited for.\n"
    "Prints one line, \"allowed: ...\" or \"refused: ...\". Exit codes: 0 started, 1 refused,\n"
    "2 wrong usage, 3 not played (no machine, a 9x machine, a program that cannot start).\n",
    RunProgram};

}  // namespace halvern_machine
