// Halvask on Windows: the real Win32 API as its platform, the message box from the backend the
// environment chooses (Win32 by default, headless with a script), and the request line from the
// process's command line as WinMain gets it.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "halvask/ask_for_access.h"
#include "platform/win32/program_host.h"
#include "ui/backend.h"
#include "ui/env/backend_from_environment.h"

int main(int argc, char** argv) {
    const winnative::ProgramHost host;
    std::string error;
    std::unique_ptr<ui::Backend> backend = ui::env::CreateBackendFromEnvironment(argc, argv, error);
    std::optional<ui::ScopedBackend> installed;
    if (backend) {
        installed.emplace(*backend);
    } else {
        // Without a backend the message box fails, which refuses the access: the driver still
        // gets its answer instead of holding the access for ever.
        std::fprintf(stderr, "halvask: %s\n", error.c_str());
    }
    return halvern::RunAskForAccess(host.CommandLine());
}
