/*
 * Runs and tracks Halvidle's session on a simulated machine through files in the session folder.
 * StartHalvidle forks a detached supervisor. The supervisor opens the machine, starts Halvidle
 * through the simulated Win32 layer, writes its pid and start time to the halvidle file and
 * reports back through a pipe; it then waits for Halvidle and records the exit code. Halvidle,
 * LastHalvidleExit and WaitForHalvidleExit read those files from any later process, and Halvidle
 * checks the pid together with its recorded start time through ProcessAlive. NewBoot clears the
 * previous session's files, and MarkEnded writes the ended marker.
 */
#include "sim/machine_tool/machine_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>

#include "platform/sim/host_file.h"
#include "platform/sim/sim_system.h"
#include "platform/win32_api.h"
#include "sim/drivers/nt/nt_driver_store.h"

namespace halvern_machine {
namespace fs = std::filesystem;

namespace {

// Parses the digits at the start and ignores the rest, so "123 456\n" gives 123. Text that does
// not start with a digit, or a number past 64 bits, gives nothing.
std::optional<std::uint64_t> LeadingNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

// For example, 5 s and 250000000 ns give 5250 ms; the result becomes the boot's tick base.
std::uint64_t MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

// Loops over partial writes but stops silently on an error or a zero-byte write, including EINTR;
// the report is best effort.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

MachineSession::MachineSession(const winsim::Machine& machine)
    : machineDir_(machine.Directory()),
      dir_(machine.SessionDirectory()),
      endedFile_(machine.SessionEndedFile()),
      logFile_(machine.LogDirectory() / "session.log") {}

std::optional<RunningProgram> MachineSession::Halvidle() const {
    const std::optional<std::string> text = winsim::ReadWholeFile(HalvidleFile());
    if (!text) {
        return std::nullopt;
    }
    const std::size_t blank = text->find(' ');
    const auto pid = LeadingNumber(*text);
    const auto start =
        blank == std::string::npos ? std::nullopt : LeadingNumber(text->substr(blank + 1));
    // Rejects pid 0 and values above 0x7FFFFFFF before the cast to 32 bits. A pid whose recorded
    // start time no longer matches is treated as not running.
    if (!pid || !start || *pid == 0 || *pid > 0x7FFFFFFF ||
        !simnt::ProcessAlive(static_cast<std::uint32_t>(*pid), *start)) {
        return std::nullopt;
    }
    return RunningProgram{static_cast<std::uint32_t>(*pid), *start};
}

std::optional<int> MachineSession::LastHalvidleExit() const {
    const std::optional<std::string> text = winsim::ReadWholeFile(ExitFile());
    const auto code = text ? LeadingNumber(*text) : std::nullopt;
    // Only 0 to 255 count as an exit code; anything else reads as no record.
    if (!code || *code > 255) {
        return std::nullopt;
    }
    return static_cast<int>(*code);
}

std::string MachineSession::HalvidleState() const {
    if (const auto running = Halvidle()) {
        return "running (pid " + std::to_string(running->pid) + ")";
    }
    if (const auto code = LastHalvidleExit()) {
        return "not running (the last one ended with exit code " + std::to_string(*code) + ")";
    }
    return "not running";
}

bool MachineSession::NewBoot(winsim::Machine& machine, std::string& error) const {
    winsim::MachineSettings& settings = machine.MutableSettings();
    ++settings.bootId;
    settings.bootTickBase = MonotonicMs();
    // The settings are saved first, so a failed save leaves the last session's files in place.
    if (!machine.Save(error)) {
        return false;
    }
    std::error_code ec;
    // Errors are ignored here, since missing files are the usual case.
    fs::create_directories(dir_, ec);
    fs::remove(endedFile_, ec);
    fs::remove(ExitFile(), ec);
    fs::remove(HalvidleFile(), ec);
    return true;
}

bool MachineSession::MarkEnded(std::string& error) const {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    return winsim::ReplaceFile(endedFile_, "ended\n", error);
}

std::optional<int> MachineSession::WaitForHalvidleExit(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Once Halvidle is gone, the exit file may lag behind. It is polled 100 times at 10 ms,
        // about one second, on top of the timeout.
        if (!Halvidle()) {
            // The supervisor writes the exit code right after Halvidle ended.
            for (int i = 0; i < 100; ++i) {
                if (const auto code = LastHalvidleExit()) {
                    return code;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool MachineSession::StartHalvidle(RunningProgram& started, std::string& error) const {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    fs::create_directories(logFile_.parent_path(), ec);
    int report[2];
    // O_CLOEXEC keeps both pipe ends from being inherited across an exec.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = "cannot make a pipe for the session's supervisor";
        return false;
    }
    // Flushing stdio before the fork keeps buffered output from being written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        error = "cannot start the session's supervisor";
        return false;
    }
    if (child == 0) {
        // Detached from the tool's terminal and process group, then forked once more so that
        // the supervisor is nobody's child but init's.
        ::close(report[0]);
        ::setsid();
        // The first child exits right after this second fork, so the parent's waitpid returns
        // quickly and the supervisor is left without a parent in the tool.
        const pid_t supervisor = ::fork();
        if (supervisor != 0) {
            ::_exit(supervisor < 0 ? 1 : 0);
        }
        Supervise(report[1]);
    }
    ::close(report[1]);
    int status = 0;
    // Retries only on EINTR. This reaps the intermediate child, not the supervisor.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::string answer;
    char buffer[256];
    // Reads to end of file. That comes once the supervisor closes its report end or exits, because
    // the parent and the intermediate child have already closed theirs.
    for (;;) {
        const ssize_t n = ::read(report[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(report[0]);
    // The report begins with "started " or "failed "; for a failure, the text after the
    // 7-character "failed " is the message. An empty or other report means the supervisor died
    // before reporting.
    if (answer.rfind("started ", 0) != 0) {
        error = answer.rfind("failed ", 0) == 0 ? answer.substr(7)
                                                : "the session's supervisor ended unexpectedly";
        return false;
    }
    // The supervisor wrote the halvidle file before reporting, so it is found here unless Halvidle
    // has already ended.
    const std::optional<RunningProgram> running = Halvidle();
    if (!running) {
        // It started and ended at once: its exit code tells how.
        const auto code = LastHalvidleExit();
        error = "Halvidle ended at once" +
                (code ? " with exit code " + std::to_string(*code) : std::string()) + " (see " +
                logFile_.string() + ")";
        return false;
    }
    started = *running;
    return true;
}

void MachineSession::Supervise(int reportFd) const {
    // stdin comes from /dev/null, and stdout and stderr are appended to session.log. If either
    // open fails, the old descriptor stays.
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int log = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
    }
    if (log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
    }
    std::string error;
    std::optional<winsim::Machine> machine = winsim::Machine::Open(machineDir_, error);
    if (!machine) {
        WriteAll(reportFd, "failed " + error);
        ::_exit(1);
    }
    winsim::SimSystem system(std::move(*machine));
    // The simulated system stays installed for the supervisor's lifetime, so the Win32 calls below
    // act on this machine.
    const win::ScopedSystem installed(system);
    std::string commandLine = std::string("\"") + kHalvidlePath + "\"";
    win::STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    win::PROCESS_INFORMATION info{};
    if (win::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, win::FALSE, 0, nullptr,
                            nullptr, &startup, &info) == win::FALSE) {
        WriteAll(reportFd, "failed " + std::string(kHalvidlePath) + " cannot be started (error " +
                               std::to_string(win::GetLastError()) + ")");
        ::_exit(1);
    }
    const std::uint32_t pid = info.dwProcessId;
    std::string writeError;
    // Written before "started" is sent, so the tool's Halvidle() finds it; a write error is
    // ignored.
    winsim::ReplaceFile(
        HalvidleFile(),
        std::to_string(pid) + " " + std::to_string(simnt::ProcessStartTime(pid)) + "\n",
        writeError);
    WriteAll(reportFd, "started " + std::to_string(pid));
    ::close(reportFd);

    win::WaitForSingleObject(info.hProcess, win::INFINITE);
    win::DWORD code = 0;
    win::GetExitCodeProcess(info.hProcess, &code);
    // The exit code is written before the halvidle file is removed, so a reader that no longer
    // finds Halvidle can usually read its exit code at once.
    winsim::ReplaceFile(ExitFile(), std::to_string(code) + "\n", writeError);
    std::error_code ec;
    fs::remove(HalvidleFile(), ec);
    // Goes to session.log through the redirected stdout. It is flushed by hand because _exit skips
    // stdio's flushing.
    std::printf("halvern-machine: Halvidle (pid %u) ended with exit code %u\n", pid, code);
    std::fflush(stdout);
    ::_exit(0);
}

}  // namespace halvern_machine
