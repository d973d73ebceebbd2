// halvern-machine info: shows the machine.
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/sim/registry_hives.h"
#include "sim/machine_tool/machine_session.h"
#include "sim/machine_tool/machine_wiring.h"
#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

namespace fs = std::filesystem;

// What the stand-ins recorded when the suite started them: which program (the uninstaller,
// Notepad, the web browser), at which machine path, with which command line.
void StartedStandIns(const winsim::Machine& machine) {
    // Each line is expected to hold three tab-separated fields: program, machine path and command
    // line. A log that cannot be opened yields no lines and ends in "none".
    const fs::path log = machine.LogDirectory() / "processes.log";
    std::printf("Programs started (%s):\n", log.c_str());
    std::ifstream in(log);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        const std::size_t tab1 = line.find('\t');
        // When the first tab is missing, tab2 stays npos and the line is skipped, as is a line
        // with one tab; "notepad\tC:\N.EXE\tx.txt" prints notepad, C:\N.EXE and the command line
        // "x.txt".
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            continue;
        }
        any = true;
        std::printf("  %-11s %s  command line \"%s\"\n", line.substr(0, tab1).c_str(),
                    line.substr(tab1 + 1, tab2 - tab1 - 1).c_str(), line.substr(tab2 + 1).c_str());
    }
    if (!any) {
        std::printf("  none\n");
    }
}

int RunInfo(const Arguments& args) {
    // Any argument is rejected, and the message names the first one.
    if (!args.empty()) {
        return UsageError("info", "takes no arguments, found \"" + args.front() + "\"");
    }
    const std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitFailed;
    }
    const winsim::MachineSettings& settings = machine->Settings();
    // The family picks only the fixed version text printed on the next line.
    const bool nt = settings.family == winsim::Family::Nt;
    std::printf("Machine:   %s\n", machine->Directory().c_str());
    std::printf("Family:    %s (%s)\n", std::string(winsim::FamilyName(settings.family)).c_str(),
                nt ? "Windows NT 4.0, build 1381, platform 2" : "Windows 98, 4.10, platform 1");
    std::printf("Windows:   %s\n", settings.windowsDir.c_str());
    std::printf("System:    %s\n", settings.systemDir.c_str());
    std::printf("Boot id:   %u\n", settings.bootId);
    std::printf("Halvidle:  %s\n", MachineSession(*machine).HalvidleState().c_str());
    std::printf("Drives:\n");
    for (const auto& [letter, drive] : settings.drives) {
        std::string state;
        // Absent drives never get a note; a drive without media reads "folder missing" when Fixed
        // and "no disk" for any other kind.
        if (drive.kind != winsim::DriveKind::Absent && !machine->DriveHasMedia(letter)) {
            state = drive.kind == winsim::DriveKind::Fixed ? "  (folder missing)" : "  (no disk)";
        }
        std::printf("  %c:  %-9s  %s%s\n", letter,
                    std::string(winsim::DriveKindName(drive.kind)).c_str(),
                    machine->DriveFolder(letter).c_str(), state.c_str());
    }
    std::printf("Devices (loaded):\n");
    // The empty case prints "none", and the loop below then prints nothing.
    if (settings.devices.empty()) {
        std::printf("  none\n");
    }
    for (const auto& [name, device] : settings.devices) {
        std::error_code ec;
        // With the error_code overload an unreadable path counts as missing instead of throwing.
        const bool present = fs::exists(device.library, ec);
        std::printf("  %-10s %s  %s%s\n", name.c_str(),
                    std::string(winsim::FamilyName(device.family)).c_str(), device.library.c_str(),
                    present ? "" : "  (library missing: not built yet?)");
    }
    const std::filesystem::path binDir = BinDirectory();
    const Wiring wiring = CheckWiring(*machine, binDir);
    // Only a machine wired to this build prints quietly; otherwise the other bin folder is shown
    // as missing or another build, and DescribeWiring's text goes to stderr, keeping stdout a
    // plain listing.
    if (wiring.state == Wiring::State::ThisBuild) {
        std::printf("Build:     %s (this tool's)\n", binDir.c_str());
    } else {
        const std::string problem = DescribeWiring(wiring, binDir);
        std::printf("Build:     %s (%s)\n", wiring.otherBin.c_str(),
                    wiring.state == Wiring::State::MissingBuild ? "missing" : "another build");
        std::fprintf(stderr, "halvern-machine: %s\n", problem.c_str());
    }
    std::printf("Registry:\n");
    const winsim::RegistryHives hives(machine->RegistryDirectory());
    // Only these two hives are listed, each with its file whether or not it reads.
    for (winsim::Hive hive : {winsim::Hive::LocalMachine, winsim::Hive::ClassesRoot}) {
        winsim::RegKey root;
        std::string state;
        // A malformed file is reported on stderr by Read and named here.
        if (hives.Read(hive, root) != win::ERROR_SUCCESS) {
            // Any result other than ERROR_SUCCESS appends LastProblem's text, but the hive's file
            // is still printed.
            state = "  (unreadable: " + hives.LastProblem() + ")";
        }
        std::printf("  %-19s %s%s\n", std::string(winsim::RegistryHives::RootName(hive)).c_str(),
                    hives.FileOf(hive).c_str(), state.c_str());
    }
    StartedStandIns(*machine);
    // The exit code stays OK even when the wiring or a hive was reported as a problem above.
    return kExitOk;
}

}  // namespace

extern const Verb kInfoVerb = {"info", "show the machine: family, folders, drives, devices, hives",
                               "Usage: halvern-machine info\n"
                               "Shows the machine of $HALVERN_MACHINE: its folder, family, "
                               "Windows and system folders,\n"
                               "its boot id and whether Halvidle runs, the drives with their "
                               "types and host folders,\n"
                               "the devices listed as loaded and whether their libraries exist, "
                               "the build its\n"
                               "launchers start (with the command that re-wires a machine of "
                               "another or a missing\n"
                               "build), the registry hive files, and the programs outside the "
                               "suite that were\n"
                               "started (uninstaller, Notepad, web browser) with their command "
                               "lines.\n",
                               RunInfo};

}  // namespace halvern_machine
