// halvern-machine boot: Windows starts on the machine. The drivers see a new boot, hvcheck runs
// once, and Halvidle starts and stays running in the background.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/nt_protocol.h"
#include "common/vxd_protocol.h"
#include "platform/sim/host_file.h"
#include "platform/sim/sim_system.h"
#include "platform/win32_api.h"
#include "sim/drivers/9x/vxd_config_file.h"
#include "sim/machine_tool/machine_session.h"
#include "sim/machine_tool/verbs.h"
#include "sim/zuvud/zuvud_input.h"

namespace halvern_machine {
namespace {

namespace fs = std::filesystem;

// One minute, as the timeout message says.
constexpr win::DWORD kHvcheckPatienceMs = 60000;
// The files hvcheck may replace: the NT configuration files in the Windows folder, or the 9x
// driver's configuration file in the system folder.
struct ConfigFolder {
    std::string folder;  // a Windows path
    std::vector<std::string> names;
};

// On 9x one file is watched in the system folder, on NT two in the Windows folder; RunHvcheck
// indexes its before-stamps by this order.
ConfigFolder ConfigFiles(const winsim::Machine& machine) {
    const winsim::MachineSettings& settings = machine.Settings();
    if (settings.family == winsim::Family::Win9x) {
        return {settings.systemDir, {sim9x::kConfigFileName}};
    }
    return {settings.windowsDir, {"DO2000IF.CFG", "DO2000MF.CFG"}};
}

// What identifies one version of a file: a copy renamed into place is a new file.
struct FileStamp {
    bool exists = false;
    // The inode tells apart a file renamed into place, even when its time and size are unchanged.
    ino_t inode = 0;
    std::int64_t modified = 0;
    std::int64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp Stamp(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    // The modification time is kept in nanoseconds: 2 s and 5 ns give 2000000005. A failed stat
    // gives all zeros with exists false, so two missing files compare equal.
    return {true, info.st_ino,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::int64_t>(info.st_size)};
}

fs::path HostFile(const winsim::Machine& machine, const std::string& windowsPath) {
    winsim::HostPath where;
    // Resolve's status is not checked: whatever path it leaves is stamped, and a path that cannot
    // be stat'ed reads as a missing file.
    machine.Resolve(windowsPath, "C:\\", where);
    return where.path;
}

// One line of the device trace as the report shows it: the code's name, and the answer of a
// query or the error of a failed request.
std::string DescribeTraceLine(const std::string& line) {
    // The 9x driver's codes are its own small integers.
    const bool vxd = line.rfind(std::string(halvern::kVxdDeviceName) + " ", 0) == 0;
    std::istringstream words(line);
    std::string device;
    std::string code;
    std::string outcome;
    std::string number;
    std::string answer;
    // The words are device, hexadecimal code, outcome, number and answer; missing words stay
    // empty.
    words >> device >> code >> outcome >> number >> answer;
    // An unparseable code reads as 0; a code with no known name is shown as the raw text.
    const unsigned long value = std::strtoul(code.c_str(), nullptr, 16);
    const char* name = nullptr;
    if (vxd) {
        const auto* entry = halvern::FindVxdControlCode(static_cast<win::DWORD>(value));
        name = entry != nullptr ? entry->name : nullptr;
    } else {
        const auto* entry = halvern::FindNtControlCode(static_cast<win::DWORD>(value));
        name = entry != nullptr ? entry->name : nullptr;
    }
    std::string text = "  " + (name != nullptr ? std::string(name) : code);
    // "failed" shows the number as the error; otherwise a fifth word is shown as the answer, and a
    // line with neither shows only the name.
    if (outcome == "failed") {
        text += "  (failed, error " + number + ")";
    } else if (!answer.empty()) {
        text += "  (answered " + answer + ")";
    }
    return text;
}

// Runs hvcheck once and reports what it sent to the driver and which configuration files it
// replaced (in the Windows folder on NT, the 9x driver's file in the system folder on 9x). False
// when it could not be run.
bool RunHvcheck(const fs::path& machineDir) {
    std::string error;
    // The machine is opened afresh from its folder, because the SimSystem below takes it over by
    // move.
    std::optional<winsim::Machine> machine = winsim::Machine::Open(machineDir, error);
    if (!machine) {
        Failure("boot: " + error);
        return false;
    }
    const ConfigFolder files = ConfigFiles(*machine);
    // One stamp per name in ConfigFiles' order, compared by index after hvcheck ends.
    std::vector<FileStamp> before;
    for (const std::string& name : files.names) {
        before.push_back(Stamp(HostFile(*machine, files.folder + "\\" + name)));
    }
    const fs::path trace = machine->SessionDirectory() / "hvcheck.trace";
    std::error_code ec;
    // Removing an old trace keeps the report to this run's requests; a missing file is ignored
    // through ec.
    fs::remove(trace, ec);

    // The copy serves for resolving paths and reading the family after the move.
    const winsim::Machine copy = *machine;
    winsim::SimSystem system(std::move(*machine));
    const win::ScopedSystem installed(system);
    ::setenv("HALVERN_DEVICE_TRACE", trace.c_str(), 1);
    // The quotes keep the path, which contains a blank, as one word.
    std::string commandLine = std::string("\"") + kHvcheckPath + "\"";
    win::STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    win::PROCESS_INFORMATION info{};
    // HALVERN_DEVICE_TRACE is set only around this start and removed right after, whether or not
    // the start succeeded.
    const bool started =
        win::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, win::FALSE, 0, nullptr,
                            nullptr, &startup, &info) != win::FALSE;
    ::unsetenv("HALVERN_DEVICE_TRACE");
    if (!started) {
        Failure("boot: " + std::string(kHvcheckPath) + " cannot be started (error " +
                std::to_string(win::GetLastError()) + ")");
        return false;
    }
    // A timeout or failed wait closes both handles and reports that hvcheck could not be run.
    if (win::WaitForSingleObject(info.hProcess, kHvcheckPatienceMs) != win::WAIT_OBJECT_0) {
        win::CloseHandle(info.hProcess);
        win::CloseHandle(info.hThread);
        Failure("boot: hvcheck did not end within a minute");
        return false;
    }
    win::DWORD code = 0;
    win::GetExitCodeProcess(info.hProcess, &code);
    win::CloseHandle(info.hProcess);
    win::CloseHandle(info.hThread);

    std::printf("hvcheck ran (exit code %u).\n", code);
    const std::optional<std::string> lines = winsim::ReadWholeFile(trace);
    // A missing or empty trace means no request reached a driver.
    if (!lines || lines->empty()) {
        std::printf("It sent nothing to a driver.\n");
    } else {
        // The family is read from the copy, as the machine itself has been moved.
        const bool vxd = copy.Settings().family == winsim::Family::Win9x;
        std::printf("It sent to \\\\.\\%s:\n", vxd ? halvern::kVxdDeviceName : "Halvgate");
        std::istringstream in(*lines);
        for (std::string line; std::getline(in, line);) {
            std::printf("%s\n", DescribeTraceLine(line).c_str());
        }
    }
    std::string copied;
    for (std::size_t i = 0; i < files.names.size(); ++i) {
        const FileStamp after = Stamp(HostFile(copy, files.folder + "\\" + files.names[i]));
        // A file is reported when it exists now and its stamp changed; one that hvcheck deleted is
        // not listed.
        if (after.exists && !(after == before[i])) {
            copied += std::string(copied.empty() ? "" : ", ") + files.names[i] + " (" +
                      std::to_string(after.size) + " bytes)";
        }
    }
    std::printf("It copied into %s: %s\n", files.folder.c_str(),
                copied.empty() ? "nothing" : copied.c_str());
    // Any exit code of hvcheck counts as having run; it is only printed.
    return true;
}

// Steps in order: refuse a running session, start a new boot, clear the Zuvud channel, run
// hvcheck, start Halvidle.
int RunBoot(const Arguments& args) {
    if (!args.empty()) {
        return UsageError("boot", "takes no arguments, found \"" + args.front() + "\"");
    }
    std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitFailed;
    }
    const MachineSession session(*machine);
    // A Halvidle still running means the previous session has not ended, so nothing is changed.
    if (const auto running = session.Halvidle()) {
        return Failure("boot: the machine runs (Halvidle, pid " + std::to_string(running->pid) +
                       "); end the session first with `halvern-machine shutdown`");
    }
    std::string error;
    // NewBoot must succeed before anything runs; otherwise the drivers would not see a new boot.
    if (!session.NewBoot(*machine, error)) {
        return Failure("boot: " + error);
    }
    // The channel is cleared before any program of the new boot starts.
    simzuvud::ZuvudChannel(machine->Directory()).Clear();
    std::printf("Boot %u of %s: the drivers see a new boot.\n", machine->Settings().bootId,
                machine->Directory().c_str());
    // Flushing puts this line before anything hvcheck prints.
    std::fflush(stdout);

    // A failed hvcheck does not stop Halvidle from starting; `ok` only remembers it for the exit
    // code.
    bool ok = RunHvcheck(machine->Directory());
    RunningProgram halvidle;
    if (session.StartHalvidle(halvidle, error)) {
        std::printf("Halvidle runs (pid %u).\n", halvidle.pid);
    } else {
        Failure("boot: Halvidle: " + error);
        ok = false;
    }
    // Exit 1 when either step failed, as the usage text says.
    return ok ? kExitOk : kExitFailed;
}

}  // namespace

// The verb's name, summary, usage text and run function, listed in kVerbs.
extern const Verb kBootVerb = {
    "boot", "start Windows: a new boot for the drivers, hvcheck once, Halvidle in the background",
    "Usage: halvern-machine boot\n"
    "Starts Windows on the machine, as after switching the PC on:\n"
    "  - the boot id in machine.ini counts up, so the drivers see a new boot (the NT driver\n"
    "    starts afresh: protection on, no monitor, no loader started in this boot);\n"
    "  - C:\\Program Files\\Halvern\\hvcheck.exe runs once; boot prints the requests it sent to\n"
    "    the driver and the configuration files it replaced in the Windows folder;\n"
    "  - C:\\Program Files\\Halvern\\halvidle.exe starts and stays running in the background,\n"
    "    detached from the terminal (its output goes to log/session.log of the machine).\n"
    "A machine whose Halvidle still runs is not booted again: `halvern-machine shutdown`\n"
    "ends the session first. Programs started in the session inherit boot's environment\n"
    "(HALVERN_UI, HALVERN_SCRIPT, ... for a Halvgate that a hotkey starts).\n"
    "Exit codes: 0 booted, 1 hvcheck or Halvidle could not run (the rest still happened).\n",
    RunBoot};

}  // namespace halvern_machine
