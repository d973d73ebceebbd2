// SimSystem: processes. A program of the machine is an .exe file that is a launcher: a small
// script that execs the host program behind it with "$@". It is started with posix_spawn, with
// the rest of the Windows command line as one argument (the program's main makes it lpCmdLine
// again) and HALVERN_MACHINE, HALVERN_PROGRAM and HALVERN_CWD telling it where it runs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "platform/sim/command_line.h"
#include "platform/sim/host_error.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/text.h"
#include "platform/win32_api.h"

// The current environment, copied into each spawned program's environment by StartProgram.
extern char** environ;

namespace winsim {
namespace {

constexpr win::DWORD kErrorBadExeFormat = 193;

// True only when a dot falls in the last path component. For example, "dir.d\\prog" has its dot
// before the slash, gives false, and gets ".exe" appended.
bool HasExtension(const std::string& name) {
    const std::size_t slash = name.find_last_of("\\/");
    const std::size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// A launcher script or a host executable; anything else is not a program.
bool LooksExecutable(const std::string& hostPath) {
    // Reads at most four bytes. A launcher script starts with "#!" and a host binary with the ELF
    // magic. An unreadable file, or one shorter than 2 bytes, is not a program.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char head[4] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return (n >= 2 && head[0] == '#' && head[1] == '!') || (n == 4 && std::memcmp(head,
                                                                                  "\x7f"
                                                                                  "ELF",
                                                                                  4) == 0);
}

// The WinExec result for a failure: 2, 3 or 11 as Windows documents, 0 for the rest.
win::UINT WinExecError(win::DWORD error) {
    // FILE_NOT_FOUND and PATH_NOT_FOUND pass through unchanged. Both bad-format codes become
    // ERROR_BAD_FORMAT.
    switch (error) {
        case win::ERROR_FILE_NOT_FOUND:
        case win::ERROR_PATH_NOT_FOUND:
            return error;
        case kErrorBadExeFormat:
        case win::ERROR_BAD_FORMAT:
            return win::ERROR_BAD_FORMAT;
        default:
            return 0;
    }
}

}  // namespace

// Searches the program's folder, then the current folder, then the system folder, then the Windows
// folder. A name containing a drive or a separator is tried only as given.
win::DWORD SimSystem::FindProgram(const std::string& name, Program& out) const {
    if (name.empty()) {
        return win::ERROR_FILE_NOT_FOUND;
    }
    // For example, "notepad" becomes "notepad.exe", while "tool.com" is kept as it is.
    const std::string file = HasExtension(name) ? name : name + ".exe";
    std::vector<std::string> candidates;
    if (file.find_first_of(":\\/") != std::string::npos) {
        candidates.push_back(file);
    } else {
        for (const std::string& folder :
             {WindowsFolderOf(programPath_), currentDir_, machine_.Settings().systemDir,
              machine_.Settings().windowsDir}) {
            if (!folder.empty()) {
                candidates.push_back(JoinWindowsPath(folder, file));
            }
        }
    }
    // On failure, the error from the first candidate is reported, not the last.
    win::DWORD firstError = win::ERROR_FILE_NOT_FOUND;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        HostPath where;
        win::DWORD error = machine_.Resolve(candidates[i], currentDir_, where);
        // A missing file or a directory counts as not found, so the search moves on to the next
        // folder.
        if (error == win::ERROR_SUCCESS && (!where.exists || where.isDirectory)) {
            error = win::ERROR_FILE_NOT_FOUND;
        }
        if (error == win::ERROR_SUCCESS) {
            std::string normal;
            Machine::Normalize(candidates[i], currentDir_, normal);
            // The folder comes from the normalized candidate, but the leaf comes from the
            // resolver, so it is spelled as on the host.
            out.machinePath = JoinWindowsPath(WindowsFolderOf(normal), where.leafName);
            out.hostPath = where.path.string();
            return win::ERROR_SUCCESS;
        }
        if (i == 0) {
            firstError = error;
        }
    }
    return firstError;
}

// Returns a Win32 error code and sets no last error itself. pid is written only when posix_spawn
// succeeds. When application is given, the command line supplies only the arguments.
win::DWORD SimSystem::StartProgram(win::LPCSTR application, win::LPCSTR commandLine,
                                   win::LPCSTR currentDirectory, bool detached, int& pid) {
    Program program;
    std::string arguments;
    if (application != nullptr) {
        const win::DWORD error = FindProgram(application, program);
        if (error != win::ERROR_SUCCESS) {
            return error;
        }
        arguments = ArgumentsAfterProgram(commandLine == nullptr ? "" : commandLine);
    } else {
        // Without an application, each split proposes a program and its arguments. The first split
        // whose program is found wins, in the order SplitCommandLine returns them.
        const std::vector<CommandSplit> splits =
            SplitCommandLine(commandLine == nullptr ? "" : commandLine);
        if (splits.empty()) {
            return win::ERROR_FILE_NOT_FOUND;
        }
        win::DWORD firstError = win::ERROR_SUCCESS;
        for (const CommandSplit& split : splits) {
            const win::DWORD error = FindProgram(split.program, program);
            if (error == win::ERROR_SUCCESS) {
                arguments = split.arguments;
                firstError = win::ERROR_SUCCESS;
                break;
            }
            // Keeps the error of the first failing split, reported only if no split finds a
            // program.
            if (firstError == win::ERROR_SUCCESS) {
                firstError = error;
            }
        }
        if (firstError != win::ERROR_SUCCESS) {
            return firstError;
        }
    }
    // Checked before spawning, so a file that is no program yields bad format rather than whatever
    // posix_spawn would report.
    if (!LooksExecutable(program.hostPath)) {
        return kErrorBadExeFormat;
    }
    // By default the child runs in our current folder. A given folder must exist and be a
    // directory, and it is passed on normalized.
    std::string workingDir = currentDir_;
    if (currentDirectory != nullptr) {
        HostPath where;
        if (machine_.Resolve(currentDirectory, currentDir_, where) != win::ERROR_SUCCESS ||
            !where.exists || !where.isDirectory) {
            return win::ERROR_DIRECTORY;
        }
        Machine::Normalize(currentDirectory, currentDir_, workingDir);
    }

    // The environment: ours, with the machine, the program and its current folder set.
    std::vector<std::string> variables;
    // The three HALVERN_ variables inherited from us are dropped and then set afresh for the
    // child.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.rfind("HALVERN_MACHINE=", 0) != 0 && text.rfind("HALVERN_PROGRAM=", 0) != 0 &&
            text.rfind("HALVERN_CWD=", 0) != 0) {
            variables.emplace_back(text);
        }
    }
    std::error_code ec;
    // The path is made absolute so the child finds the machine whatever its host working folder
    // is. On error, absolute returns an empty path.
    variables.push_back("HALVERN_MACHINE=" +
                        std::filesystem::absolute(machine_.Directory(), ec).string());
    variables.push_back("HALVERN_PROGRAM=" + program.machinePath);
    variables.push_back("HALVERN_CWD=" + workingDir);
    std::vector<char*> envp;
    // envp and argv point into strings owned by variables and words. Those vectors stay alive and
    // unchanged until posix_spawn returns.
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    // Detached (WinExec): a shell starts the program in the background and ends at once, so
    // the program is never our child and leaves no zombie.
    std::vector<std::string> words;
    if (detached) {
        // $0 is the program path and "$@" its arguments. The shell starts the program in the
        // background with stdin from /dev/null and exits at once.
        words = {"/bin/sh", "-c", "\"$0\" \"$@\" </dev/null &", program.hostPath};
    } else {
        words = {program.hostPath};
    }
    // The whole argument string is passed as one argv word. An empty string is left out rather
    // than passed as "".
    if (!arguments.empty()) {
        words.push_back(arguments);
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // posix_spawn does no PATH search, and the child inherits every descriptor not marked
    // close-on-exec.
    const int result = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data());
    if (result != 0) {
        // posix_spawn returns its error number instead of setting errno.
        return result == ENOEXEC ? kErrorBadExeFormat : Win32ErrorOf(result);
    }
    // This waits on the shell, which exits at once. Reaping it leaves no zombie, and the
    // background program is reparented.
    if (detached) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return win::ERROR_SUCCESS;
}

win::UINT SimSystem::WinExec(win::LPCSTR commandLine, win::UINT /*show*/) {
    // Children that have already finished are reaped first, so they leave no zombies.
    ReapOrphans();
    int pid = 0;
    const win::DWORD error = StartProgram(nullptr, commandLine, nullptr, true, pid);
    if (error != win::ERROR_SUCCESS) {
        win::SetLastError(error);
        return WinExecError(error);
    }
    // Any WinExec result above 31 means success.
    return 33;
}

win::BOOL SimSystem::CreateProcessA(win::LPCSTR application, win::LPSTR commandLine,
                                    win::SECURITY_ATTRIBUTES* /*processSecurity*/,
                                    win::SECURITY_ATTRIBUTES* /*threadSecurity*/,
                                    win::BOOL /*inheritHandles*/, win::DWORD /*flags*/,
                                    win::LPVOID /*environment*/, win::LPCSTR currentDirectory,
                                    win::STARTUPINFOA* /*startup*/,
                                    win::PROCESS_INFORMATION* info) {
    // Finished orphan children are reaped first. The inherit, flags, environment and startup
    // arguments are ignored.
    ReapOrphans();
    if (info == nullptr || (application == nullptr && commandLine == nullptr)) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return win::FALSE;
    }
    int pid = 0;
    const win::DWORD error = StartProgram(application, commandLine, currentDirectory, false, pid);
    if (error != win::ERROR_SUCCESS) {
        win::SetLastError(error);
        return win::FALSE;
    }
    // Both handles share one Child, so a wait on either sees the same exit state. The thread id
    // equals the pid, the id that PostThreadMessageA accepts.
    auto child = std::make_shared<Child>();
    child->pid = pid;
    info->hProcess = AddObject(ChildHandle{child});
    info->hThread = AddObject(ChildHandle{child});
    info->dwProcessId = static_cast<win::DWORD>(pid);
    info->dwThreadId = static_cast<win::DWORD>(pid);
    return win::TRUE;
}

// Caches the exit, since a pid can be waited for only once. block selects a blocking waitpid over
// WNOHANG, and EINTR is retried.
bool SimSystem::Poll(Child& child, bool block) {
    if (child.exited) {
        return true;
    }
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(child.pid, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    // For example, a child killed by SIGKILL (9) reports 137.
    if (result == child.pid) {
        child.exited = true;
        // A program killed by a signal ends with 128 + the signal, as a shell reports it.
        child.exitCode = WIFEXITED(status) ? static_cast<win::DWORD>(WEXITSTATUS(status))
                                           : 128u + static_cast<win::DWORD>(WTERMSIG(status));
    } else if (result < 0) {
        // exitCode is left unchanged in this case.
        child.exited = true;  // reaped elsewhere: nothing more to learn
    }
    return child.exited;
}

void SimSystem::ReapOrphans() {
    // i advances only when nothing was erased, because erase shifts the next orphan into slot i.
    for (std::size_t i = 0; i < orphans_.size();) {
        if (Poll(*orphans_[i], false)) {
            orphans_.erase(orphans_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Accepts only process and thread handles. INFINITE blocks in waitpid.
win::DWORD SimSystem::WaitForSingleObject(win::HANDLE handle, win::DWORD milliseconds) {
    Object* object = FindObject(handle);
    auto* process = object == nullptr ? nullptr : std::get_if<ChildHandle>(object);
    if (process == nullptr) {
        win::SetLastError(win::ERROR_INVALID_HANDLE);
        return win::WAIT_FAILED;
    }
    Child& child = *process->child;
    if (milliseconds == win::INFINITE) {
        Poll(child, true);
        return win::WAIT_OBJECT_0;
    }
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    // For example, a 5 ms timeout sleeps 1 ms, then 2 ms, then 2 ms (the time left), then times
    // out.
    long pause = 1;  // ms, growing to 10
    for (;;) {
        if (Poll(child, false)) {
            return win::WAIT_OBJECT_0;
        }
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // A negative nanosecond difference is offset by the seconds term.
        const long elapsed =
            (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        // A timeout of 0 polls once and returns WAIT_TIMEOUT if the child is still running.
        if (elapsed >= static_cast<long>(milliseconds)) {
            return win::WAIT_TIMEOUT;
        }
        const long left = static_cast<long>(milliseconds) - elapsed;
        const long step = pause < left ? pause : left;
        timespec rest{step / 1000, (step % 1000) * 1000000L};
        ::nanosleep(&rest, nullptr);
        if (pause < 10) {
            ++pause;
        }
    }
}

// Never blocks: while the child runs, the result is STILL_ACTIVE.
win::BOOL SimSystem::GetExitCodeProcess(win::HANDLE process, win::LPDWORD exitCode) {
    Object* object = FindObject(process);
    auto* handle = object == nullptr ? nullptr : std::get_if<ChildHandle>(object);
    if (handle == nullptr) {
        win::SetLastError(win::ERROR_INVALID_HANDLE);
        return win::FALSE;
    }
    if (exitCode == nullptr) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return win::FALSE;
    }
    *exitCode = Poll(*handle->child, false) ? handle->child->exitCode : win::STILL_ACTIVE;
    return win::TRUE;
}

}  // namespace winsim
