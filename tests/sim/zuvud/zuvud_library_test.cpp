// What the simulated zuvud.dll does between StartRun and EndRun on the input the machine tool
// posts: idle time, the two hotkeys. The library runs in this process, as in Halvidle; the
// input goes through the machine's zuvud folder as the tool's does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "common/activation_library.h"
#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "sim/machine_tool/machine_setup.h"
#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using halvern::CActivationLibrary;
using halvern_test::TestMachine;

// Reads a whole host file into a string. A file that does not exist yet gives an empty stream and
// so "", which the login test's polling loop waits on.
std::string ReadHost(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test one simulated machine and one library object. The family is NT unless a subclass
// passes another, as the 9x fixture below does.
class ZuvudLibraryTest : public testing::Test {
  protected:
    explicit ZuvudLibraryTest(winsim::Family family = winsim::Family::Nt) : pc_(family) {}

    // Posts one input as the machine tool does, lets the library take it in one GetQuit call
    // and returns the library's answer text.
    std::string Deliver(const std::string& input) {
        // The folder is made first because the ofstream below cannot create it; create_directories
        // leaves an existing folder as it is.
        fs::create_directories(pc_.Directory() / "zuvud");
        // Every input carries sequence number 42, which is why the answer is checked below to
        // start with "42 ".
        std::ofstream(pc_.Directory() / "zuvud" / "input") << "42 " << input << "\n";
        // quit starts at 0 and must still be 0 afterwards, since none of the inputs these tests
        // post is a quit.
        std::uint32_t quit = 0;
        library_.GetQuit(quit);
        EXPECT_EQ(quit, 0u);
        std::string answer = ReadHost(pc_.Directory() / "zuvud" / "answer");
        // The answer file is removed once read, so the next Deliver cannot pick up this answer
        // again.
        fs::remove(pc_.Directory() / "zuvud" / "answer");
        EXPECT_EQ(answer.substr(0, 3), "42 ");
        // Drops the "42 " prefix and the last character, the newline. For example, "42 idle 0 s\n"
        // (12 bytes) gives substr(3, 8) = "idle 0 s". An answer of 4 bytes or fewer is returned
        // whole, so a failing comparison shows it as it came.
        return answer.size() > 4 ? answer.substr(3, answer.size() - 4) : answer;
    }

    bool ProtectionOn() const {
        // Reads the NT driver's stored state from the machine folder. A machine with no stored
        // state, such as the 9x one, counts as protection off.
        const auto state = simnt::NtDriverStore(pc_.Directory()).Read();
        return state && state->protectionOn;
    }
    void SwitchProtectionOff() {
        // Requires both that the command returns 1 and that the store then reads off, so each
        // later "on" check starts from a known off.
        ASSERT_EQ(halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_OFF), 1);
        ASSERT_FALSE(ProtectionOn());
    }
    void WriteHotkeyValue(const char* name, std::uint32_t value) {
        // The family decides the registry key: an NT machine uses the NT platform's key, and any
        // other family uses the Windows platform's key.
        const char* key = halvern::FamilyKey(pc_.Machine().Settings().family == winsim::Family::Nt
                                                 ? win::VER_PLATFORM_WIN32_NT
                                                 : win::VER_PLATFORM_WIN32_WINDOWS);
        // Each value is stored as 4 binary bytes, the size of the uint32_t.
        halvern::CRegistryStore().WriteBinaryValue(win::HKEY_LOCAL_MACHINE, key, name, &value,
                                                   sizeof value);
    }

    TestMachine pc_;
    CActivationLibrary library_;
};

// The threshold includes its limit: 599 s against 600 s does nothing, while 600 s sends the
// protection-on command.
TEST_F(ZuvudLibraryTest, AnIdleTimeAsLongAsTheOneGivenSwitchesProtectionOn) {
    library_.SetIdleTime(1, 600);
    library_.StartRun();
    SwitchProtectionOff();
    EXPECT_EQ(Deliver("idle 599"), "idle 599 s: below the idle time of 600 s: nothing done");
    EXPECT_FALSE(ProtectionOn());
    EXPECT_EQ(Deliver("idle 600"),
              "idle 600 s: IOCTL_HALVGATE_PROTECTION_ON sent: protection switched on");
    EXPECT_TRUE(ProtectionOn());
}

// Before StartRun, and again after EndRun, the library answers "not watched" even though idle
// activation is on. During a run, a first argument of 0 to SetIdleTime gives the "off" answer
// instead.
TEST_F(ZuvudLibraryTest, IdleTimeDoesNothingWhenOffOrBeforeStartRun) {
    library_.SetIdleTime(1, 10);
    SwitchProtectionOff();
    EXPECT_EQ(Deliver("idle 3600"), "idle 3600 s: not watched (no StartRun): nothing done");
    library_.StartRun();
    library_.SetIdleTime(0, 10);  // Halvgate's Settings switched idle activation off
    EXPECT_EQ(Deliver("idle 3600"), "idle 3600 s: idle activation is off: nothing done");
    EXPECT_FALSE(ProtectionOn());
    library_.EndRun();
    library_.SetIdleTime(1, 10);
    EXPECT_EQ(Deliver("idle 3600"), "idle 3600 s: not watched (no StartRun): nothing done");
}

TEST_F(ZuvudLibraryTest, HotkeysAreReadAtStartRunAndAtRefreshSettingsOnly) {
    WriteHotkeyValue(halvern::reg::kHotkeyActivate, 1);
    WriteHotkeyValue(halvern::reg::kHotkeyActivateShiftState, 0xA0000000);
    WriteHotkeyValue(halvern::reg::kHotkeyActivateCharacter, 114);
    library_.StartRun();
    SwitchProtectionOff();
    EXPECT_EQ(Deliver("hotkey activate"),
              "hotkey activate (Alt+Shift+F3): IOCTL_HALVGATE_PROTECTION_ON sent: protection "
              "switched on");
    EXPECT_TRUE(ProtectionOn());

    // Disabled in the registry: the library goes on with what it read until told to refresh.
    WriteHotkeyValue(halvern::reg::kHotkeyActivate, 0);
    SwitchProtectionOff();
    Deliver("hotkey activate");
    EXPECT_TRUE(ProtectionOn());
    library_.RefreshSettings();
    SwitchProtectionOff();
    EXPECT_EQ(Deliver("hotkey activate"),
              "hotkey activate (Alt+Shift+F3): not enabled: nothing done");
    EXPECT_FALSE(ProtectionOn());
    // The login hotkey was never written, so its description reads "no key" and it counts as not
    // enabled.
    EXPECT_EQ(Deliver("hotkey login"), "hotkey login (no key): not enabled: nothing done");
}

TEST_F(ZuvudLibraryTest, TheLoginHotkeyStartsHalvgate) {
    // Halvgate's launcher starts a stand-in that records how it was started.
    std::string error;
    // The Halvgate path is pointed at the halvern-notepad test program, so the test can see how it
    // was launched.
    ASSERT_TRUE(
        halvern_machine::WriteLauncher(pc_.Machine(), "C:\\Program Files\\Halvern\\halvgate.exe",
                                       TestMachine::BinDirectory() / "halvern-notepad", error))
        << error;
    WriteHotkeyValue(halvern::reg::kHotkeyLogin, 1);
    WriteHotkeyValue(halvern::reg::kHotkeyLoginShiftState, 0x40000000);
    WriteHotkeyValue(halvern::reg::kHotkeyLoginCharacter, 'H');
    library_.StartRun();
    EXPECT_EQ(Deliver("hotkey login"),
              "hotkey login (Ctrl+H): Halvgate started (C:\\Program Files\\Halvern\\halvgate.exe)");
    const fs::path started = pc_.Directory() / "log" / "processes.log";
    // The answer can arrive before the started process writes its log, so the loop polls for up to
    // 500 × 10 ms = 5 s until processes.log has content.
    for (int i = 0; i < 500 && ReadHost(started).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadHost(started), "notepad\tC:\\Program Files\\Halvern\\halvgate.exe\t\n");
}

class ZuvudLibrary9xTest : public ZuvudLibraryTest {
  protected:
    ZuvudLibrary9xTest() : ZuvudLibraryTest(winsim::Family::Win9x) {}
};

// On Windows 9x the flag is written as a single byte through WriteLegacyBinaryValue, and the
// library still reads it as enabled. With no shift state or character written, the key is
// described as "no key". The protection command fails because the 9x machine has no NT driver.
TEST_F(ZuvudLibrary9xTest, ReadsOneByteFlagsFromTheVxdKeyAndFindsNoNtDriver) {
    const std::uint8_t on = 1;
    halvern::CRegistryStore().WriteLegacyBinaryValue(halvern::reg::kHotkeyActivate, &on, 1);
    library_.StartRun();
    EXPECT_EQ(Deliver("hotkey activate"),
              "hotkey activate (no key): IOCTL_HALVGATE_PROTECTION_ON failed: the NT driver "
              "cannot be reached");
}

}  // namespace
