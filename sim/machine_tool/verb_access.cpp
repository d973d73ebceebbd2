// halvern-machine access: a program of the machine attempts an access, and the protection
// driver lets it through, denies it, holds it for Halvask's question, or asks for the on-the-fly
// password.
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sim/sim_system.h"
#include "platform/sim/tracing_system.h"
#include "sim/drivers/9x/vxd_access_policy.h"
#include "sim/drivers/9x/vxd_driver_store.h"
#include "sim/drivers/nt/nt_access_attempt.h"
#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

// Exit codes of this verb; 2 for wrong usage comes from UsageError.
constexpr int kExitAllowed = 0;
constexpr int kExitDenied = 1;
constexpr int kExitNotPlayed = 3;

// Reads a line from the terminal with echo switched off; nothing without a terminal.
std::optional<std::string> AskPasswordOnTerminal() {
    // The controlling terminal is opened directly, so the prompt works while stdin and stdout are
    // redirected; without a terminal the open fails and no password is given.
    std::FILE* tty = std::fopen("/dev/tty", "r+");
    if (tty == nullptr) {
        return std::nullopt;
    }
    const int fd = ::fileno(tty);
    termios saved{};
    // When the terminal settings cannot be read, the password is still read, but with echo on.
    const bool canHide = ::tcgetattr(fd, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        // Only ECHO is cleared, so the line still arrives after Enter; TCSAFLUSH drops input typed
        // before the prompt.
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(fd, TCSAFLUSH, &hidden);
    }
    std::fputs("On-the-fly password: ", tty);
    std::fflush(tty);
    std::string typed;
    bool gotLine = false;
    // Reading stops at the first CR or LF, which is not kept, or at EOF.
    for (int c = std::fgetc(tty); c != EOF; c = std::fgetc(tty)) {
        if (c == '\n' || c == '\r') {
            gotLine = true;
            break;
        }
        typed.push_back(static_cast<char>(c));
    }
    // Echo is restored before the newline is printed, as the user's Enter was not shown.
    if (canHide) {
        ::tcsetattr(fd, TCSAFLUSH, &saved);
    }
    std::fputs("\n", tty);
    std::fclose(tty);
    // EOF with nothing typed gives no password, but an empty line gives an empty string, which
    // counts as an answer; text cut off by EOF is returned as typed.
    if (!gotLine && typed.empty()) {
        return std::nullopt;
    }
    return typed;
}

bool ParseSeconds(const std::string& text, std::chrono::milliseconds& out) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "5s", "0", negatives and NaN (which fails seconds > 0) are
    // refused, and so is anything above one day (86400).
    if (text.empty() || end == nullptr || *end != '\0' || !(seconds > 0) || seconds > 86400) {
        return false;
    }
    out = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    // 1.5 gives 1500 ms; 0.0004 truncates to 0 ms and is refused.
    return out.count() > 0;
}

// On a 9x machine the driver decides alone, from its own item table: nothing is held and no
// program is asked.
int AccessOnVxd(const winsim::Machine& machine, const simnt::AccessRequest& request) {
    // The 9x driver is the device "nolx"; when it is not listed, every access passes.
    if (machine.Settings().FindDevice("nolx") == nullptr) {
        std::puts("allowed: no protection driver is loaded");
        return kExitAllowed;
    }
    std::string path;
    if (!winsim::Machine::Normalize(request.path, "C:\\", path)) {
        Failure("access: '" + request.path + "' names no drive of the machine");
        return kExitNotPlayed;
    }
    // The driver's item table is read from the machine folder.
    sim9x::VxdDriverStore store(machine.Directory());
    const std::optional<sim9x::VxdDriverState> state = store.Read();
    if (!state) {
        Failure("access: the driver's state cannot be read: " + store.LastError());
        return kExitNotPlayed;
    }
    // The operation is not null here, because RunAccess refuses unknown operations before opening
    // the machine.
    const sim9x::VxdAccessDecision decision =
        sim9x::DecideVxdAccess(*state, *request.operation, path);
    std::printf("%s: %s\n", decision.allowed ? "allowed" : "denied", decision.reason.c_str());
    return decision.allowed ? kExitAllowed : kExitDenied;
}

int RunAccess(const Arguments& args) {
    simnt::AccessRequest request;
    std::optional<std::string> password;
    std::vector<std::string> positional;
    // Options may stand before, between or after the two positional words; each option with a
    // value takes the next argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--process" || arg == "--password" || arg == "--timeout") {
            if (!hasValue) {
                return UsageError("access", arg + " needs a value");
            }
            const std::string& value = args[++i];
            if (arg == "--process") {
                request.process = value;
            } else if (arg == "--password") {
                password = value;
            } else if (!ParseSeconds(value, request.timeout)) {
                return UsageError(
                    "access", "--timeout takes a number of seconds above 0, not \"" + value + "\"");
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            return UsageError("access", "unknown option \"" + arg + "\"");
        } else {
            positional.push_back(arg);
        }
    }
    // A third positional word usually comes from an unquoted path with blanks, so that case gets
    // its own message before the general count check.
    if (positional.size() > 2) {
        return UsageError("access", "unexpected \"" + positional[2] +
                                        "\" after the path (quote a path that has blanks)");
    }
    if (positional.size() != 2) {
        return UsageError("access", "give an operation and a path");
    }
    // On an unknown operation the message lists every known name, separated by commas.
    request.operation = simnt::FindAccessOperation(positional[0]);
    if (request.operation == nullptr) {
        std::string known;
        for (const simnt::AccessOperation& op : simnt::AccessOperations()) {
            known += std::string(known.empty() ? "" : ", ") + op.name;
        }
        return UsageError("access",
                          "there is no operation \"" + positional[0] + "\" (" + known + ")");
    }
    request.path = positional[1];

    // No machine counts as not played (3), not as a failure (1).
    std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitNotPlayed;
    }
    // The family chooses the driver: 9x decides here from the stored table, while NT runs an
    // access attempt.
    if (machine->Settings().family == winsim::Family::Win9x) {
        return AccessOnVxd(*machine, request);
    }
    // On NT the protection driver is the device "Halvgate".
    if (machine->Settings().FindDevice("Halvgate") == nullptr) {
        std::puts("allowed: no protection driver is loaded");
        return kExitAllowed;
    }
    // The folder is taken before the machine is moved into the SimSystem.
    const std::filesystem::path dir = machine->Directory();
    winsim::SimSystem system(std::move(*machine));
    const auto tracer = winsim::TracingSystem::FromEnvironment(system, "halvern-machine");
    // When FromEnvironment gives a tracer, it is installed in place of the plain system.
    const win::ScopedSystem installed(tracer ? static_cast<win::ISystem&>(*tracer) : system);
    // The callback gives the --password value when one was given, else asks on the terminal.
    simnt::NtAccessAttempt attempt(dir, [&]() -> std::optional<std::string> {
        return password ? password : AskPasswordOnTerminal();
    });
    std::string error;
    // An attempt that could not be run returns its error text and exits 3.
    const std::optional<simnt::AccessOutcome> outcome = attempt.Run(request, error);
    if (!outcome) {
        Failure("access: " + error);
        return kExitNotPlayed;
    }
    std::puts(outcome->verdict.c_str());
    // The verdict line is printed as the attempt wrote it; the exit code follows `allowed`.
    return outcome->allowed ? kExitAllowed : kExitDenied;
}

}  // namespace

extern const Verb kAccessVerb = {
    "access", "a program of the machine accesses a file; prints the driver's verdict",
    "Usage: halvern-machine access [--process NAME] [--password PW] [--timeout SECONDS]\n"
    "                              OPERATION PATH\n"
    "A program of the machine (NAME, default EXPLORER.EXE; the driver keeps 16 characters)\n"
    "attempts OPERATION on PATH (a Windows path; relative paths start at C:\\). The NT\n"
    "protection driver decides with the configuration it last loaded:\n"
    "  - protection switched off, protection status inactive, no active item that covers\n"
    "    PATH and restricts the operation's right: the access goes on;\n"
    "  - action Disable: denied;\n"
    "  - action Prompt: held in a free request slot while Halvask, started in the machine\n"
    "    with \"AskForAccess|N|\", asks the user; its answer decides. After SECONDS (default\n"
    "    60) without an answer the access is denied and stays held until it is answered;\n"
    "  - action Ask Password: allowed only with the on-the-fly password (--password, else\n"
    "    asked on the terminal without echo).\n"
    "An answer the driver keeps as the configuration's prompt and password actions say (a Yes\n"
    "or No for an item, the right password for an item or for all) decides without asking,\n"
    "until the next reload or boot; docs/driver-nt.md says which.\n"
    "Operations and the rights that restrict them: create (Create), open (Open), execute\n"
    "(Execute), read (Read), write (Write (Modify)), append (Write (Append)), rename (Rename),\n"
    "delete (Delete), setattr (Set Attribute), dir (Invisible); cd and query are restricted\n"
    "by no right. docs/access-road.md says how paths and wildcards match.\n"
    "On a 9x machine the 9x driver decides from its own item table: the first active item\n"
    "that covers PATH (following its Recursive flag: a non-recursive item covers nothing in\n"
    "sub-folders) and restricts the operation's right denies it, whatever its action, as\n"
    "the 9x side has no prompt agent; --process, --password and --timeout are not used.\n"
    "Halvask inherits the environment: HALVERN_UI, HALVERN_SCRIPT and HALVERN_TRANSCRIPT\n"
    "choose how its question is shown and answered.\n"
    "Prints one line, \"allowed: ...\" or \"denied: ...\". Exit codes: 0 allowed, 1 denied,\n"
    "2 wrong usage, 3 the access could not be played (no machine, a path without a drive\n"
    "or too long for a request).\n",
    RunAccess};

}  // namespace halvern_machine
