// The boot of a simulated NT machine played from the shell: hvcheck copies a custom
// configuration into place, Halvidle hands the idle settings to zuvud.dll, the user's idle time
// and hotkeys reach the library, and shutdown ends Halvidle.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "platform/sim/sim_system.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "tests/support/shell_machine_test.h"

namespace {

namespace fs = std::filesystem;

using halvern_test::ReadHostFile;
using halvern_test::ShellQuoted;

// An item file: the default header with idle activation after 600 s, and two items.
std::string ItemFile() {
    halvern::ConfigHeader header;
    header.SetDefaults();
    header.SetIdleActivation(1);
    header.SetIdleTimeSeconds(600);
    header.StoreChecksum();
    std::string bytes(header.bytes.begin(), header.bytes.end());
    // Two records, each 402 bytes and zero-filled, are appended after the checksummed header.
    // Their on-disk size is asserted later as 906 bytes in all.
    for (const char* path : {"C:\\DATA\\*", "C:\\SECRET\\PLAN.TXT"}) {
        std::string record(402, '\0');
        // The path is copied without its terminator; the zero fill of the record supplies the NUL
        // after it.
        record.replace(0, std::strlen(path), path);
        record[384] = 1;                                // active
        record.replace(386, 4, "\x04\x3F\xFF\xFF", 4);  // No Access
        bytes += record;
    }
    return bytes;
}

class BootTest : public halvern_test::ShellMachineTest {
  protected:
    // Drive D is added to the machine settings and saved, so boot can find the custom location
    // D:\CFG that the test points the registry at.
    BootTest() : ShellMachineTest("halvern-boot") {
        std::string error;
        auto machine = winsim::Machine::Open(machine_, error);
        machine->MutableSettings().drives['D'] = {"drives/d"};
        EXPECT_TRUE(machine->Save(error)) << error;
        fs::create_directories(machine_ / "drives" / "d" / "CFG");
        std::ofstream(machine_ / "drives" / "d" / "CFG" / "DO2000IF.CFG", std::ios::binary)
            << ItemFile();
        // The length argument 9 keeps the two leading NUL bytes; without it the string would stop
        // at the first NUL and be empty. With 13 more zeros the file is 22 bytes.
        std::ofstream(machine_ / "drives" / "d" / "CFG" / "DO2000MF.CFG", std::ios::binary)
            << std::string("\0\0NOTEPAD", 9) << std::string(13, '\0');
    }
    ~BootTest() override {
        // On a machine that was never booted, shutdown exits with 1 (see the usage test); that
        // result is ignored here.
        Tool("shutdown");  // never leave a Halvidle behind
    }
    using ShellMachineTest::Tool;

    // Runs `halvern-machine ARGS` with the machine and `environment` set; its exit code. Its
    // standard output is kept for Output().
    int Tool(const std::string& args, const std::string& environment = "") {
        // Every call overwrites tool.out, so Output() holds only the most recent command's
        // combined stdout and stderr.
        const fs::path out = dir_ / "tool.out";
        const int code = Shell(environment + " " + Tool() + " " + args + " > " +
                               ShellQuoted(out.string()) + " 2>&1");
        output_ = ReadHostFile(out);
        return code;
    }
    const std::string& Output() const { return output_; }

    // Platform calls of this process on the machine (registry, driver) for one scope.
    struct OnMachine {
        // Members are initialized in declaration order: error exists before Open writes to it, and
        // system exists before installed routes this process's platform calls to it. That routing
        // lasts until the object is destroyed.
        explicit OnMachine(const fs::path& dir)
            : system(*winsim::Machine::Open(dir, error)), installed(system) {}
        std::string error;
        winsim::SimSystem system;
        win::ScopedSystem installed;
    };

    void WriteNumber(const char* name, std::uint32_t value) {
        const OnMachine on(machine_);
        halvern::CRegistryStore().WriteBinaryValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                                   name, &value, sizeof value);
    }
    void WriteText(const char* name, const std::string& text) {
        const OnMachine on(machine_);
        // The length passed includes the terminating NUL.
        halvern::CRegistryStore().WriteStringValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                                   name, text.c_str(),
                                                   static_cast<win::DWORD>(text.size() + 1));
    }
    void SwitchProtectionOff() {
        const OnMachine on(machine_);
        ASSERT_EQ(halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_OFF), 1);
    }
    bool ProtectionOn() const {
        // Reads the driver's saved state from disk; a state that cannot be read counts as
        // protection off.
        const auto state = simnt::NtDriverStore(machine_).Read();
        return state && state->protectionOn;
    }
    std::string output_;
};

TEST_F(BootTest, ACustomConfigurationIdleTimeHotkeyAndShutdown) {
    WriteNumber(halvern::reg::kConfigLoc, 1);
    WriteText(halvern::reg::kConfigLocation, "D:\\CFG");
    WriteNumber(halvern::reg::kHotkeyLogin, 1);
    // The tool and zuvud.log render this shift state together with 'L' as Alt+Ctrl+L.
    WriteNumber(halvern::reg::kHotkeyLoginShiftState, 0xC0000000);
    WriteNumber(halvern::reg::kHotkeyLoginCharacter, 'L');

    // The headless script named halvgate rides on boot's environment; the Halvgate that the login
    // hotkey starts later plays it and writes halvgate.transcript, which the test polls below.
    ASSERT_EQ(Tool("boot", Headless("halvgate", "escape\n")), 0) << Output();
    // The sizes follow from ItemFile and the constructor: DO2000IF.CFG is the header plus two
    // 402-byte records (906 bytes), and DO2000MF.CFG is 9 + 13 = 22 bytes. QUERY answering 0 is
    // followed by START, then COPY because a custom location was set, then RELOAD.
    EXPECT_NE(Output().find("It sent to \\\\.\\Halvgate:\n"
                            "  IOCTL_HALVGATE_LOADER_QUERY  (answered 0)\n"
                            "  IOCTL_HALVGATE_LOADER_START\n"
                            "  IOCTL_HALVGATE_LOADER_COPY\n"
                            "  IOCTL_HALVGATE_RELOAD_CONFIG\n"
                            "It copied into C:\\WINDOWS: DO2000IF.CFG (906 bytes), DO2000MF.CFG "
                            "(22 bytes)\n"),
              std::string::npos)
        << Output();
    EXPECT_EQ(Tool("show"), 0);
    EXPECT_NE(Output().find("Protected items (2)"), std::string::npos) << Output();
    EXPECT_NE(Output().find("C:\\SECRET\\PLAN.TXT"), std::string::npos);
    EXPECT_NE(Output().find("Idle time:                 600 seconds"), std::string::npos);
    EXPECT_NE(Output().find("Halvidle: running (pid "), std::string::npos);
    EXPECT_EQ(Tool("show --json"), 0);
    EXPECT_NE(Output().find("\"halvidle\": {\n    \"running\": true,\n    \"pid\": "),
              std::string::npos)
        << Output();

    // Protection is switched off first, so that only the idle command can switch it back on.
    SwitchProtectionOff();
    // The threshold is 600 s from the item file: 599 is below it and changes nothing, while 600 is
    // equal to it and already switches protection on.
    EXPECT_EQ(Tool("idle 599"), 0);
    EXPECT_EQ(Output(), "idle 599 s: below the idle time of 600 s: nothing done\n");
    EXPECT_FALSE(ProtectionOn());
    EXPECT_EQ(Tool("idle 600"), 0);
    EXPECT_TRUE(ProtectionOn()) << Output();

    EXPECT_EQ(Tool("hotkey login"), 0);
    EXPECT_EQ(Output(),
              "hotkey login (Alt+Ctrl+L): Halvgate started (C:\\Program "
              "Files\\Halvern\\halvgate.exe)\n");
    const fs::path transcript = dir_ / "halvgate.transcript";
    // Waits at most 1000 × 10 ms, about 10 s, for Halvgate to close its main window. The assertion
    // after the loop runs whether or not the wait ended early.
    for (int i = 0; i < 1000 && ReadHostFile(transcript).find("close 102") == std::string::npos;
         ++i) {
        std::system("sleep 0.01");
    }
    EXPECT_NE(ReadHostFile(transcript).find("open 102"), std::string::npos)
        << "Halvgate's main window opened";

    // Halvidle's exit code of 1 is kept, so info reports it after the process is gone.
    EXPECT_EQ(Tool("shutdown"), 0);
    EXPECT_NE(Output().find("Halvidle ended with exit code 1."), std::string::npos) << Output();
    EXPECT_EQ(Tool("info"), 0);
    EXPECT_NE(Output().find("Halvidle:  not running (the last one ended with exit code 1)"),
              std::string::npos);

    // The second boot, without a custom location: the loader runs again and only reloads.
    WriteNumber(halvern::reg::kConfigLoc, 0);
    // With ConfigLoc 0 there is no LOADER_COPY and nothing is copied; the loader only reloads the
    // configuration.
    ASSERT_EQ(Tool("boot"), 0) << Output();
    EXPECT_NE(Output().find("It sent to \\\\.\\Halvgate:\n"
                            "  IOCTL_HALVGATE_LOADER_QUERY  (answered 0)\n"
                            "  IOCTL_HALVGATE_LOADER_START\n"
                            "  IOCTL_HALVGATE_RELOAD_CONFIG\n"
                            "It copied into C:\\WINDOWS: nothing\n"),
              std::string::npos)
        << Output();
    EXPECT_EQ(Tool("boot"), 1) << "a running machine is not booted again";
    EXPECT_EQ(Tool("shutdown"), 0);

    // The library's log holds every call and action of both sessions.
    const std::string log = ReadHostFile(machine_ / "log" / "zuvud.log");
    // zuvud.log is appended across both boots, so lines from the first and second sessions must
    // all be present.
    for (const char* expected :
         {" SetIdleTime 1 600\n",
          " StartRun: login hotkey Alt+Ctrl+L on, activate hotkey no key off\n",
          " idle 600 s: IOCTL_HALVGATE_PROTECTION_ON sent: protection switched on\n",
          " GetQuit 1: the session ends\n", " EndRun after "}) {
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
    }
}

TEST_F(BootTest, WithoutZuvudHalvidleStillEndsAtShutdown) {
    // Without the library, idle 600 fails with 1. Shutdown must still end Halvidle, through
    // WM_QUIT, within 5 s.
    fs::remove(machine_ / "drives" / "c" / "WINDOWS" / "SYSTEM32" / "zuvud.dll");
    ASSERT_EQ(Tool("boot"), 0) << Output();
    EXPECT_EQ(Tool("idle 600"), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Tool("shutdown"), 0) << Output();
    EXPECT_NE(Output().find("WM_QUIT"), std::string::npos);
    EXPECT_NE(Output().find("Halvidle ended with exit code 1."), std::string::npos) << Output();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(BootTest, WrongUsageAndAMachineThatIsNotRunning) {
    struct Case {
        const char* args;
        int exitCode;
    };
    // Exit code 2 is for malformed use: a missing, unit-suffixed, negative or extra argument, or
    // 4294967296 = 2^32, which does not fit in 32 bits. Exit code 1 is for well-formed commands on
    // this fixture's machine, which is never booted.
    for (const Case& c :
         {Case{"idle", 2}, Case{"idle 10s", 2}, Case{"idle -1", 2}, Case{"idle 4294967296", 2},
          Case{"hotkey", 2}, Case{"hotkey help", 2}, Case{"boot now", 2}, Case{"shutdown now", 2},
          Case{"idle 600", 1}, Case{"hotkey login", 1}, Case{"shutdown", 1}}) {
        EXPECT_EQ(Tool(c.args), c.exitCode) << c.args << ": " << Output();
    }
}

}  // namespace
