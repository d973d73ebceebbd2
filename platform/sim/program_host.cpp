/*
 * Prepares a program to run on the simulated PC. The constructor joins the arguments, opens the
 * machine the environment names and wraps it in a SimSystem set up from HALVERN_PROGRAM,
 * HALVERN_CWD and HALVERN_DEVICE_TRACE. It then optionally layers a tracer over that system and
 * installs the result. If the machine cannot be opened, it prints why and leaves no system, so
 * Ready() is false.
 */
#include "platform/sim/program_host.h"

#include <cstdio>
#include <cstdlib>

namespace winsim {

// Skips argv[0] and joins the rest with single spaces, adding no quotes: {"x", "a b", "c"} gives
// "a b c".
std::string ProgramHost::JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

ProgramHost::ProgramHost(std::string_view programName, int argc, char** argv)
    : commandLine_(JoinArguments(argc, argv)) {
    std::string note;
    const std::filesystem::path dir = Machine::DefaultDirectory(&note);
    std::string error;
    std::optional<Machine> machine = Machine::Open(dir, error);
    if (!machine) {
        const std::string name(programName);
        if (!note.empty()) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), note.c_str());
        }
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return;
    }
    system_ = std::make_unique<SimSystem>(std::move(*machine));
    const char* program = std::getenv("HALVERN_PROGRAM");
    system_->SetProgramPath(program != nullptr && *program != '\0'
                                ? std::string(program)
                                : "C:\\Program Files\\Halvern\\" + std::string(programName) +
                                      ".exe");
    const char* cwd = std::getenv("HALVERN_CWD");
    if (cwd != nullptr && *cwd != '\0') {
        system_->SetCurrentDirectory(cwd);
    }
    const char* trace = std::getenv("HALVERN_DEVICE_TRACE");
    if (trace != nullptr && *trace != '\0') {
        system_->SetDeviceTrace(trace);
    }
    tracer_ = TracingSystem::FromEnvironment(*system_, std::string(programName));
    // The installed platform is the tracer when one was made, so the program's calls reach the
    // SimSystem through it.
    installed_ = std::make_unique<win::ScopedSystem>(tracer_ ? static_cast<win::ISystem&>(*tracer_)
                                                             : *system_);
}

// Members are destroyed in reverse order: the installed platform first, then the tracer, then the
// system it wraps.
ProgramHost::~ProgramHost() = default;

}  // namespace winsim
