// halvern-machine init [--family nt|9x] [--capacity N] [--force]: creates the machine with what
// the suite's setup program leaves on a PC.
#include <charconv>
#include <cstdio>
#include <system_error>

#include "sim/machine_tool/machine_setup.h"
#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

namespace fs = std::filesystem;

int RunInit(const Arguments& args) {
    // The capacity stays empty unless given, so the check after the loop can tell an explicit
    // --capacity from the default.
    winsim::Family family = winsim::Family::Nt;
    bool force = false;
    std::optional<std::uint32_t> capacity;
    // Options may come in any order, and a later --family overrides an earlier one; "--family 9x
    // --family nt" makes an NT machine.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (arg == "--force") {
            force = true;
            continue;
        }
        // rfind with position 0 tests for a prefix, so both "--capacity 64" and "--capacity=64"
        // land here.
        if (arg == "--capacity" || arg.rfind("--capacity=", 0) == 0) {
            if (arg == "--capacity" && i + 1 == args.size()) {
                return UsageError("init", "--capacity needs a number of item slots");
            }
            // "--capacity=" is 11 characters, so substr(11) leaves "64" from "--capacity=64"; the
            // two-word form takes the next argument, and ++i keeps the loop from reading it as an
            // option.
            const std::string text = arg == "--capacity" ? args[++i] : arg.substr(11);
            std::uint32_t slots = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), slots);
            // from_chars rejects a sign or leading space, and the end check rejects trailing text
            // such as "64k"; too large a number sets an error code, and an empty "--capacity=" is
            // caught by text.empty().
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
                slots < 1 || slots > sim9x::kMaxCapacity) {
                return UsageError("init", "--capacity takes a number of item slots from 1 to " +
                                              std::to_string(sim9x::kMaxCapacity) + ", not \"" +
                                              text + "\"");
            }
            capacity = slots;
            continue;
        }
        if (arg == "--family") {
            if (i + 1 == args.size()) {
                return UsageError("init", "--family needs a value: nt or 9x");
            }
            value = args[++i];
        } else if (arg.rfind("--family=", 0) == 0) {
            value = arg.substr(9);
        } else {
            return UsageError("init", "unknown argument \"" + arg + "\"");
        }
        const auto parsed = winsim::ParseFamily(value);
        if (!parsed) {
            return UsageError("init", "the family is nt or 9x, not \"" + value + "\"");
        }
        family = *parsed;
    }
    // Checked after the loop so the order does not matter: "--capacity 64 --family 9x" is
    // accepted, while "--capacity 64" on its own is refused because the family defaults to NT.
    if (capacity && family != winsim::Family::Win9x) {
        return UsageError("init",
                          "--capacity is the 9x driver's item table: use it with --family 9x");
    }

    const fs::path dir = MachineDirectory();
    std::error_code ec;
    // An existing machine is replaced only with --force; an empty folder is reused as it is;
    // anything else, including a regular file (is_directory is false, so isEmpty is false), is
    // refused.
    if (fs::exists(dir, ec)) {
        const bool isMachine = fs::exists(dir / "machine.ini", ec);
        const bool isEmpty = fs::is_directory(dir, ec) && fs::is_empty(dir, ec);
        if (isMachine && !force) {
            return Failure("a machine already exists at " + dir.string() +
                           "; `halvern-machine init --force` makes it anew (its files are lost)");
        }
        if (!isMachine && !isEmpty) {
            return Failure(dir.string() +
                           " exists and is not a machine; choose another folder with "
                           "HALVERN_MACHINE");
        }
        if (isMachine) {
            // The whole folder is removed, including disks and hives, before Create builds a new
            // one.
            fs::remove_all(dir, ec);
            if (ec) {
                return Failure("cannot remove the old machine at " + dir.string() + ": " +
                               ec.message());
            }
        }
    }

    std::string error;
    std::optional<winsim::Machine> machine = winsim::Machine::Create(dir, family, error);
    if (!machine) {
        return Failure(error);
    }
    std::vector<std::string> notes;
    if (!InstallSuite(*machine, BinDirectory(), notes, error,
                      capacity.value_or(sim9x::kDefaultCapacity))) {
        return Failure(error);
    }
    std::printf("Created a Windows %s machine at %s\n", family == winsim::Family::Nt ? "NT" : "9x",
                dir.c_str());
    for (const std::string& note : notes) {
        std::printf("  note: %s\n", note.c_str());
    }
    std::printf("Run `halvern-machine info` to see it.\n");
    return kExitOk;
}

}  // namespace

extern const Verb kInitVerb = {
    "init", "create the machine (NT by default)",
    "Usage: halvern-machine init [--family nt|9x] [--capacity N] [--force]\n"
    "Creates the machine in $HALVERN_MACHINE (default $XDG_DATA_HOME/halvern/machine or\n"
    "~/.local/share/halvern/machine):\n"
    "drives C: (fixed) and A: (removable, no disk), C:\\WINDOWS and its system folder, the\n"
    "suite's launchers in C:\\Program Files\\Halvern\\ (halvgate, halvask, halvidle, hvcheck,\n"
    "uninst), Notepad and a web browser, the registry values a setup program leaves, the\n"
    "family's protection driver listed as loaded, and zuvud.dll and qtdrv.dll when built.\n"
    "  --family nt|9x  what GetVersionExA reports (default nt)\n"
    "  --capacity N    9x only: the driver's item table holds N items (1 to 4096, default\n"
    "                  256)\n"
    "  --force         replace an existing machine (its files are lost)\n",
    RunInit};

}  // namespace halvern_machine
