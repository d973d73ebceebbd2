// halvern-machine idle and hotkey: the user of the machine is idle for a while or presses one of
// the suite's hotkeys, and the activation library in Halvidle acts on it.
#include <charconv>
#include <cstdio>

#include "sim/machine_tool/machine_session.h"
#include "sim/machine_tool/verbs.h"
#include "sim/zuvud/zuvud_input.h"

namespace halvern_machine {
namespace {

// The longest time Play waits for the library to answer a posted input.
constexpr std::chrono::milliseconds kLibraryPatience{5000};

// Hands the input to the library in the running Halvidle and prints what it did.
int Play(const char* verb, const simzuvud::ZuvudInput& input) {
    const std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitFailed;
    }
    const MachineSession session(*machine);
    // Halvidle is checked before posting, so a stopped Halvidle fails at once with its state
    // instead of waiting out kLibraryPatience.
    if (!session.Halvidle()) {
        return Failure(std::string(verb) + ": Halvidle is " + session.HalvidleState() +
                       "; nothing watches the user (`halvern-machine boot` starts it)");
    }
    // An empty result means no answer arrived within kLibraryPatience; an answer is printed
    // exactly as received.
    const std::optional<std::string> answer =
        simzuvud::ZuvudChannel(machine->Directory()).Post(input, kLibraryPatience);
    if (!answer) {
        return Failure(std::string(verb) +
                       ": the activation library did not answer (zuvud.dll or its GetQuit is "
                       "missing in Halvidle)");
    }
    std::printf("%s\n", answer->c_str());
    return kExitOk;
}

int RunIdle(const Arguments& args) {
    if (args.size() != 1) {
        return UsageError("idle", "give the idle time in seconds");
    }
    simzuvud::ZuvudInput input;
    input.kind = simzuvud::ZuvudInput::Kind::Idle;
    const std::string& text = args[0];
    // from_chars reads straight into input.idleSeconds: "90" gives 90, "90s" stops at 's' and
    // fails the end check, and a minus sign or a value too large gives an error code.
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), input.idleSeconds);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return UsageError("idle",
                          "the idle time is a whole number of seconds from 0 to "
                          "4294967295, not \"" +
                              text + "\"");
    }
    return Play("idle", input);
}

int RunHotkey(const Arguments& args) {
    // Exactly one argument, and only these two words; any other word is a usage error, so only the
    // two hotkey kinds below can be posted.
    if (args.size() != 1 || (args[0] != "login" && args[0] != "activate")) {
        return UsageError("hotkey", "give login or activate");
    }
    simzuvud::ZuvudInput input;
    input.kind = args[0] == "login" ? simzuvud::ZuvudInput::Kind::HotkeyLogin
                                    : simzuvud::ZuvudInput::Kind::HotkeyActivate;
    return Play("hotkey", input);
}

}  // namespace

extern const Verb kIdleVerb = {
    "idle", "the user has been idle SECONDS long; the activation library may switch protection on",
    "Usage: halvern-machine idle SECONDS\n"
    "Tells the activation library (zuvud.dll in the running Halvidle) that the user has not\n"
    "touched the machine for SECONDS seconds. When Halvidle started its run (StartRun) and\n"
    "the idle activation it was given is on, an idle time at least as long as the one given\n"
    "switches protection on through the NT driver. Prints what the library did.\n"
    "Exit codes: 0 the library answered, 1 Halvidle does not run or the library did not\n"
    "answer, 2 wrong usage.\n",
    RunIdle};

extern const Verb kHotkeyVerb = {
    "hotkey", "press the login hotkey (starts Halvgate) or the activate hotkey",
    "Usage: halvern-machine hotkey login|activate\n"
    "Presses one of the two hotkeys the activation library (zuvud.dll in the running\n"
    "Halvidle) watches, as it last read them from the registry (at StartRun and at each\n"
    "RefreshSettings): bHotkeyLogin, HotkeyLoginShiftState, HotkeyLoginCharacter and the\n"
    "Activate ones. When enabled, login starts Halvgate (ApplicationPath\\halvgate.exe) and\n"
    "activate switches protection on through the NT driver. Prints what the library did.\n"
    "Exit codes: 0 the library answered, 1 Halvidle does not run or the library did not\n"
    "answer, 2 wrong usage.\n",
    RunHotkey};

}  // namespace halvern_machine
