// A program of the machine starts, through the NT driver's program guard: a malicious start
// (nt_program_guard.h) is refused when ActionOnMaliciousAccess is 0 or 1 ("Fail it"), or held
// for Halvask's question when it is 2 ("Prompt"), and logged when bLogToFile is 1
// (nt_guard_log.h). An allowed program is started with its arguments and waited for.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sim/drivers/nt/nt_access_attempt.h"

namespace simnt {

struct RunRequest {
    std::string program;    // a Windows path, or a bare name searched as CreateProcessA does
    std::string arguments;  // the rest of the command line
    std::string process = kDefaultAccessProcess;  // the program that starts it
    std::chrono::milliseconds timeout{60000};     // for the user's answer
};

struct RunOutcome {
    bool allowed = false;
    bool started = false;
    std::uint32_t exitCode = 0;  // of the started program
    std::string verdict;         // "allowed: ..." or "refused: ...", one line
    std::string logProblem;      // why the log line could not be written, if it could not
};

class NtProgramRun {
  public:
    // The simulated platform over the machine must be installed. Without the driver loaded
    // nothing guards the start.
    explicit NtProgramRun(std::filesystem::path machineDir, bool driverLoaded = true);

    // Nothing with `error` set when the start cannot be played (no machine, an unreadable
    // driver state, a program path too long for a request).
    std::optional<RunOutcome> Run(const RunRequest& request, std::string& error);

  private:
    std::filesystem::path machineDir_;
    bool driverLoaded_;
};

}  // namespace simnt
