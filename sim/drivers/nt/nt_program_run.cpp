/*
 * Plays a program start on a simulated machine through the NT driver's guard. Run opens the
 * machine, normalizes a program path and reduces it to a module name, then asks DecideProgramStart
 * using the stored driver state. Depending on the guard settings, a guarded start is either held
 * for the user through NtAccessAttempt or refused outright, and it may be logged. Only an allowed
 * start reaches StartAndWait, which launches the program through the Win32 layer and blocks until
 * it exits. The verdict is built from "; "-joined phrases and is finally prefixed with "allowed: "
 * or "refused: ".
 */
#include "sim/drivers/nt/nt_program_run.h"

#include <vector>

#include "common/nt_protocol.h"
#include "platform/sim/machine.h"
#include "platform/win32_api.h"
#include "sim/drivers/nt/access_operations.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "sim/drivers/nt/nt_guard_log.h"
#include "sim/drivers/nt/nt_guard_settings.h"
#include "sim/drivers/nt/nt_program_guard.h"

namespace simnt {
namespace {

// Starts the program and waits for it; false with the Win32 error when it cannot start.
bool StartAndWait(const RunRequest& request, std::uint32_t& exitCode, win::DWORD& error) {
    // The program is quoted so that a path with blanks stays one token; the arguments follow as
    // given.
    std::string line = "\"" + request.program + "\"";
    if (!request.arguments.empty()) {
        line += " " + request.arguments;
    }
    // CreateProcessA takes a writable command-line buffer, so it gets a zero-terminated copy of
    // the line.
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    win::STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    win::PROCESS_INFORMATION info{};
    if (!win::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, win::FALSE, 0, nullptr,
                             nullptr, &startup, &info)) {
        error = win::GetLastError();
        return false;
    }
    // Waits with no time limit. The exit code is read only after the process has ended, and both
    // handles from CreateProcessA are then closed.
    win::WaitForSingleObject(info.hProcess, win::INFINITE);
    win::DWORD code = 0;
    win::GetExitCodeProcess(info.hProcess, &code);
    exitCode = code;
    win::CloseHandle(info.hThread);
    win::CloseHandle(info.hProcess);
    return true;
}

}  // namespace

NtProgramRun::NtProgramRun(std::filesystem::path machineDir, bool driverLoaded)
    : machineDir_(std::move(machineDir)), driverLoaded_(driverLoaded) {}

std::optional<RunOutcome> NtProgramRun::Run(const RunRequest& request, std::string& error) {
    const auto machine = winsim::Machine::Open(machineDir_, error);
    if (!machine) {
        return std::nullopt;
    }
    // A path names the program; a bare name is shown as it was given.
    std::string path = request.program;
    // Only a name containing a separator or a drive colon is normalized against C:\. A bare name
    // such as "notepad.exe" is passed on unchanged so that the process search can find it.
    if (path.find_first_of("\\/:") != std::string::npos &&
        !winsim::Machine::Normalize(request.program, "C:\\", path)) {
        error = "'" + request.program + "' names no drive of the machine";
        return std::nullopt;
    }
    // Paths of up to kPathSize - 1 characters pass; one character longer is refused before any
    // guard or start.
    if (path.size() > halvern::RequestRecord::kPathSize - 1) {
        error = "the program path has " + std::to_string(path.size()) +
                " characters; a request record holds at most " +
                std::to_string(halvern::RequestRecord::kPathSize - 1);
        return std::nullopt;
    }
    const std::string module = ModuleNameOf(path);
    // Without a loaded driver, this default lets every start through and nothing is logged.
    GuardDecision decision{false, "no protection driver is loaded"};
    if (driverLoaded_) {
        // The state is read anew for each run, so the lists of the last reload apply.
        const std::optional<NtDriverState> state = NtDriverStore(machineDir_).Read();
        if (!state) {
            error = "cannot read the state of the simulated driver in " + machineDir_.string();
            return std::nullopt;
        }
        decision = DecideProgramStart(*state, module);
    }
    RunOutcome outcome;
    outcome.allowed = !decision.guarded;
    outcome.verdict = decision.reason;
    if (decision.guarded) {
        const NtGuardSettings settings = NtGuardSettings::Read(*machine);
        std::string logged;
        // Only kPrompt holds the start for the user; any other action refuses it.
        if (settings.action == NtGuardSettings::kPrompt) {
            AccessRequest held;
            held.operation = FindAccessOperation("execute");
            held.path = path;
            held.process = request.process;
            held.timeout = request.timeout;
            // The start is held as an "execute" access on the normalized path, carrying the
            // requester's process name and answer timeout.
            const AccessOutcome answer =
                NtAccessAttempt(machineDir_, nullptr).HoldForTheUser(held, path);
            outcome.allowed = answer.allowed;
            // The text after the answer's first blank is appended. If there is no blank, find
            // gives npos, npos + 1 wraps to 0, and the whole verdict is kept.
            outcome.verdict += "; " + answer.verdict.substr(answer.verdict.find(' ') + 1);
            // A Yes is logged as allowed and a "No" answer as refused by the user; anything else
            // is logged with the answer's own phrase.
            logged = answer.allowed ? "allowed by the user"
                     : answer.verdict.find("answered No") != std::string::npos
                         ? "refused by the user"
                         : "refused: " + answer.verdict.substr(answer.verdict.find(' ') + 1);
        } else {
            outcome.verdict += "; the action on a malicious access is Fail it";
            logged = "refused";
        }
        // A failed log write does not change whether the start is allowed; its message goes into
        // logProblem.
        if (settings.logToFile) {
            std::string problem;
            if (!NtGuardLog::Append(*machine, settings.logFileName,
                                    NtGuardLog::Line(module, path, logged), problem)) {
                outcome.logProblem = problem;
            }
        }
    }
    if (!outcome.allowed) {
        outcome.verdict = "refused: " + outcome.verdict;
        return outcome;
    }
    win::DWORD startError = 0;
    // A program that cannot be launched still counts as allowed: started stays false and the Win32
    // error goes into the verdict.
    outcome.started = StartAndWait(request, outcome.exitCode, startError);
    outcome.verdict =
        "allowed: " + outcome.verdict +
        (outcome.started
             ? "; " + path + " ended with exit code " + std::to_string(outcome.exitCode)
             : "; " + path + " could not be started (error " + std::to_string(startError) + ")");
    return outcome;
}

}  // namespace simnt
