// halvern-machine: creates a simulated Windows PC and plays the rest of it (docs/machine.md).
#include <cstdio>
#include <cstring>
#include <string>

#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

// Every verb of the tool. To add one: write verb_NAME.cpp defining `const Verb kNameVerb =
// {"name", "one-line summary", "usage text", RunName};` (tool.h has the exit codes and helpers),
// declare it in verbs.h and add one line here. CMake picks up every verb_*.cpp by itself.
const Verb* const kVerbs[] = {
    &kInitVerb,   &kInfoVerb,     &kShowVerb,   &kUsersVerb,    &kConfigVerb,
    &kAccessVerb, &kDiskVerb,     &kRewireVerb, &kBootVerb,     &kIdleVerb,
    &kHotkeyVerb, &kShutdownVerb, &kRunVerb,    &kLocationVerb,
};

// The name must match exactly; nullptr lets each caller print its own message and the usage.
const Verb* FindVerb(const std::string& name) {
    for (const Verb* verb : kVerbs) {
        if (name == verb->name) {
            return verb;
        }
    }
    return nullptr;
}

void PrintUsage(std::FILE* out) {
    std::fputs(
        "Usage: halvern-machine VERB [ARGUMENTS]\n"
        "Creates and drives a simulated Windows PC (a machine folder) for the Halvern suite.\n"
        "The machine is $HALVERN_MACHINE, else $XDG_DATA_HOME/halvern/machine, else\n"
        "~/.local/share/halvern/machine.\n\n"
        "Verbs:\n",
        out);
    // Names are left-aligned in 10 columns so the summaries line up.
    for (const Verb* verb : kVerbs) {
        std::fprintf(out, "  %-10s %s\n", verb->name, verb->summary);
    }
    std::fputs(
        "  help VERB  the usage of one verb\n"
        "  --version  the version of the suite and the build this tool belongs to\n\n"
        "Exit codes: 0 done, 1 failed (for example no machine), 2 wrong usage;\n"
        "access: 0 allowed, 1 denied, 2 wrong usage, 3 not played.\n"
        "`help VERB` gives each verb's own.\n",
        out);
}

int Main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    const std::string first = argv[1];
    // Bare "help" counts as a request for help, so it goes to stdout with exit 0; wrong usage goes
    // to stderr with kExitUsage.
    if (first == "--help" || first == "-h" || (first == "help" && argc == 2)) {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (first == "--version" || first == "-V") {
        if (argc > 2) {
            std::fprintf(stderr, "halvern-machine --version: takes no arguments, found \"%s\"\n",
                         argv[2]);
            return kExitUsage;
        }
        // The build reported is the parent of the bin folder.
        std::printf("halvern-machine (Halvern suite) %s\nbuild: %s\n", HALVERN_VERSION,
                    BinDirectory().parent_path().c_str());
        return kExitOk;
    }
    if (first == "help") {
        // argc is 3 or more here, because a bare "help" already returned above, so argv[2] exists.
        if (argc > 3) {
            std::fprintf(stderr, "halvern-machine help: give one verb, found \"%s\" after \"%s\"\n",
                         argv[3], argv[2]);
            return kExitUsage;
        }
        const Verb* verb = FindVerb(argv[2]);
        if (verb == nullptr) {
            std::fprintf(stderr, "halvern-machine help: there is no verb \"%s\"\n", argv[2]);
            PrintUsage(stderr);
            return kExitUsage;
        }
        std::fputs(verb->usage, stdout);
        return kExitOk;
    }
    // Any other first word must be a verb.
    const Verb* verb = FindVerb(first);
    if (verb == nullptr) {
        std::fprintf(stderr, "halvern-machine: unknown verb \"%s\"\n\n", first.c_str());
        PrintUsage(stderr);
        return kExitUsage;
    }
    // A verb sees only the words after its name.
    Arguments args(argv + 2, argv + argc);
    // A --help or -h anywhere among the verb's arguments prints its usage instead of running it,
    // even where it would be the value of an option.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(verb->usage, stdout);
            return kExitOk;
        }
    }
    return verb->run(args);
}

}  // namespace
}  // namespace halvern_machine

int main(int argc, char** argv) {
    return halvern_machine::Main(argc, argv);
}
