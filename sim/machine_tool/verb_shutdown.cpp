// halvern-machine shutdown: the session of the machine ends. The activation library makes
// GetQuit report the end; Halvidle ends, and its exit code is reported.
#include <signal.h>

#include <cstdio>

#include "sim/machine_tool/machine_session.h"
#include "sim/machine_tool/verbs.h"
#include "sim/zuvud/zuvud_input.h"

namespace halvern_machine {
namespace {

// How long the library may take to answer the quit request before shutdown moves on.
constexpr std::chrono::milliseconds kLibraryPatience{2000};
// How long shutdown waits for Halvidle's exit code before killing it; the message after the kill
// says 10 s and has to follow this value.
constexpr std::chrono::milliseconds kExitPatience{10000};

int RunShutdown(const Arguments& args) {
    if (!args.empty()) {
        return UsageError("shutdown", "takes no arguments, found \"" + args.front() + "\"");
    }
    const std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitFailed;
    }
    const MachineSession session(*machine);
    const std::optional<RunningProgram> halvidle = session.Halvidle();
    std::string error;
    // Without a running Halvidle the session is still marked ended. MarkEnded's error is not
    // checked here, and the verb fails with Halvidle's state.
    if (!halvidle) {
        session.MarkEnded(error);
        return Failure("shutdown: Halvidle is " + session.HalvidleState() +
                       "; the session is marked ended");
    }
    // First the library: its GetQuit is the agent's way to learn of the end.
    simzuvud::ZuvudInput quit;
    quit.kind = simzuvud::ZuvudInput::Kind::Quit;
    const std::optional<std::string> answer =
        simzuvud::ZuvudChannel(machine->Directory()).Post(quit, kLibraryPatience);
    // A missing answer within kLibraryPatience is not fatal, because the session end below still
    // reaches Halvidle.
    if (answer) {
        std::printf("zuvud.dll: %s.\n", answer->c_str());
    } else {
        std::printf(
            "zuvud.dll did not answer (missing, or without GetQuit): the end of the "
            "session reaches Halvidle as WM_QUIT.\n");
    }
    // Then the session itself, which every program's message queue sees as WM_QUIT.
    if (!session.MarkEnded(error)) {
        // If the session cannot be marked ended, shutdown neither waits for Halvidle nor kills it.
        return Failure("shutdown: " + error);
    }
    // Blocks for up to kExitPatience; an empty result means no exit code arrived in time.
    const std::optional<int> code = session.WaitForHalvidleExit(kExitPatience);
    if (!code) {
        ::kill(static_cast<pid_t>(halvidle->pid), SIGKILL);
        // SIGKILL went to the pid read before the session was ended, and the result of kill is not
        // checked.
        return Failure("shutdown: Halvidle (pid " + std::to_string(halvidle->pid) +
                       ") did not end within 10 s and was killed");
    }
    std::printf("Halvidle ended with exit code %d.\n", *code);
    return kExitOk;
}

}  // namespace

extern const Verb kShutdownVerb = {
    "shutdown", "end the session: GetQuit reports the end, Halvidle ends with its exit code",
    "Usage: halvern-machine shutdown\n"
    "Ends the session of the machine, as shutting Windows down does:\n"
    "  - the activation library (zuvud.dll in Halvidle) makes GetQuit report the end;\n"
    "  - the session is marked ended: every program's message queue finds WM_QUIT, which is\n"
    "    how Halvidle learns of the end when zuvud.dll or its GetQuit is missing;\n"
    "  - shutdown waits for Halvidle to end and prints its exit code (Halvidle ends with 1).\n"
    "A Halvidle that has not ended after 10 s is killed and reported.\n"
    "Exit codes: 0 Halvidle ended, 1 it was not running or had to be killed.\n",
    RunShutdown};

}  // namespace halvern_machine
