// The running session of a machine, as the machine tool plays it: Windows boots (the drivers
// see a new boot, hvcheck runs once, Halvidle starts and stays), and later the session ends.
// Halvidle runs under a small supervisor process of the tool, detached from the terminal, which
// records its process and, when it ends, its exit code in the machine's session folder:
//
//   session/halvidle        "PID START-TIME" while Halvidle runs
//   session/halvidle.exit   the exit code of the last Halvidle
//   session/ended           from a shutdown until the next boot (programs find WM_QUIT)
//   log/session.log         what the session's programs wrote to stdout and stderr
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sim/machine.h"

namespace halvern_machine {

constexpr const char* kHvcheckPath = "C:\\Program Files\\Halvern\\hvcheck.exe";
constexpr const char* kHalvidlePath = "C:\\Program Files\\Halvern\\halvidle.exe";

struct RunningProgram {
    std::uint32_t pid = 0;
    std::uint64_t startTime = 0;
};

class MachineSession {
  public:
    explicit MachineSession(const winsim::Machine& machine);

    // Halvidle of this machine, when it runs.
    std::optional<RunningProgram> Halvidle() const;
    // The exit code of the last Halvidle that ended.
    std::optional<int> LastHalvidleExit() const;
    // One line for info and show: "running (pid N)", "not running (the last one ended with
    // exit code 1)", "not running".
    std::string HalvidleState() const;

    // A new boot: the boot id counts up, GetTickCount starts again, and what the last session
    // left (its end, its exit code) is cleared.
    bool NewBoot(winsim::Machine& machine, std::string& error) const;
    // Starts Halvidle under a detached supervisor and waits until it runs. False with a
    // message when it could not be started.
    bool StartHalvidle(RunningProgram& started, std::string& error) const;
    // Marks the session ended: every program's message queue finds WM_QUIT.
    bool MarkEnded(std::string& error) const;
    // Waits for the supervisor to record Halvidle's exit code.
    std::optional<int> WaitForHalvidleExit(std::chrono::milliseconds timeout) const;

  private:
    std::filesystem::path HalvidleFile() const { return dir_ / "halvidle"; }
    std::filesystem::path ExitFile() const { return dir_ / "halvidle.exit"; }
    // The supervisor's part: runs in the forked process and never returns.
    [[noreturn]] void Supervise(int reportFd) const;

    std::filesystem::path machineDir_;
    std::filesystem::path dir_;
    std::filesystem::path endedFile_;
    std::filesystem::path logFile_;
};

}  // namespace halvern_machine
