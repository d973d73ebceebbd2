// Chooses the backend of a program from its environment, as QT_QPA_PLATFORM chooses Qt's
// platform: HALVERN_UI ("headless", "qt", or "win32" in the Windows build, where it is the
// default), HALVERN_SCRIPT (the script the headless backend plays) and HALVERN_TRANSCRIPT (where
// its transcript goes; standard output by default).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/backend.h"

namespace ui::env {

// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The backend the environment asks for, or null with `error` saying why and what to do.
std::unique_ptr<ui::Backend> CreateBackendFromEnvironment(int& argc, char** argv,
                                                          std::string& error);
// The same with the variables read through `lookup`.
std::unique_ptr<ui::Backend> CreateBackend(const EnvironmentLookup& lookup, int& argc, char** argv,
                                           std::string& error);

// A program run by a script whose transcript has a FAIL line exits with this flag added to its
// own exit code, so that a shell or CI job can tell a failed run from a good one while the
// program's own code (always below the flag) stays readable in the low bits.
constexpr int kExitScriptFailed = 8;

// The exit code of a program whose own result is `programExitCode`: ends the backend's run
// (null: nothing ran) and adds kExitScriptFailed when its script failed.
int ExitCodeOfRun(ui::Backend* backend, int programExitCode);

}  // namespace ui::env
