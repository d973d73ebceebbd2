// Reflection on Windows 9x: when the setup asked for it, the driver's configuration file is
// copied to the custom location with protection off, the driver reloads, and the switch is put
// back; otherwise nothing reaches the driver.
#include "halvgate/settings/config_reflection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "common/vxd_protocol.h"
#include "platform/sim/fault_injecting_system.h"
#include "tests/support/switch_and_copy_driver.h"
#include "tests/support/test_machine.h"

namespace {

using halvern_test::SwitchAndCopyDriver;
using halvern_test::TestMachine;
using Strings = std::vector<std::string>;

// Target of the reflected copy on drive D. It starts as "older copy" so that each test can tell
// whether it was replaced.
constexpr const char* kCopy = "D:\\CFG\\HVCFG.CFG";

// Writes through the legacy binary call with the exact byte count, so callers decide terminators
// and lengths themselves.
void SetValue(const char* name, const std::string& bytes) {
    halvern::CRegistryStore().WriteLegacyBinaryValue(name, bytes.data(),
                                                     static_cast<win::DWORD>(bytes.size()));
}

// Sets the three values reflection reads: the code and the modifiable flag as one byte each, and
// the location with a terminating zero.
void SetReflection(std::uint8_t code, std::uint8_t modifiable, const std::string& location) {
    SetValue(halvern::reg::kLocationCode, std::string(1, static_cast<char>(code)));
    SetValue(halvern::reg::kCustomModifiable, std::string(1, static_cast<char>(modifiable)));
    SetValue(halvern::reg::kCustomLocation, location + std::string(1, '\0'));
}

// Fixture: a Win9x machine with the switch-and-copy driver registered as the VxD, plus the
// driver's file and an older copy in place.
class ConfigReflectionTest : public testing::Test {
  protected:
    ConfigReflectionTest() {
        // Maps drive D to a folder so that kCopy resolves.
        pc_.EditSettings([](winsim::MachineSettings& s) { s.drives['D'] = {"drives/d"}; });
        pc_.System().RegisterDevice(halvern::kVxdDeviceName, driver_, winsim::Family::Win9x);
        pc_.WriteFile(SwitchAndCopyDriver::kDriverFile, "driver's configuration");
        pc_.WriteFile(kCopy, "older copy");
    }
    static int Reflect() { return halvgate::CConfigReflection().ReflectToCustomLocation(); }

    TestMachine pc_{winsim::Family::Win9x};
    // Declared after pc_, so pc_ is already constructed when it is passed to the driver.
    std::shared_ptr<SwitchAndCopyDriver> driver_ = std::make_shared<SwitchAndCopyDriver>(pc_);
};

TEST_F(ConfigReflectionTest, CopiesTheDriversFileWithProtectionOffThenReloadsAndRestores) {
    // Runs with protection on and then off, to show the switch is restored to the value read
    // rather than forced on.
    for (const bool wasOn : {true, false}) {
        SCOPED_TRACE(wasOn);
        pc_.WriteFile(SwitchAndCopyDriver::kDriverFile, std::string(600, wasOn ? 'N' : 'F'));
        // Code 2 together with modifiable 2 is what asks for reflection.
        SetReflection(2, 2, kCopy);
        driver_->ClearRecord();
        driver_->switchOn = wasOn;
        EXPECT_EQ(Reflect(), 1);
        // The order is: ask for the path, read the switch, turn it off, reload after the copy,
        // then set it back.
        EXPECT_EQ(driver_->codes, (Strings{"NOLX_GET_CONFIG_PATH", "NOLX_GET_SWITCH",
                                           "NOLX_SET_SWITCH", "NOLX_RELOAD", "NOLX_SET_SWITCH"}));
        // The first set turns protection off for the copy; the second puts back the value read
        // before.
        EXPECT_EQ(driver_->switchesSet, (std::vector<int>{0, wasOn ? 1 : 0}));
        // 600 bytes of one letter per pass show that the whole file arrived and which pass wrote
        // it.
        EXPECT_EQ(pc_.ReadFile(kCopy), std::string(600, wasOn ? 'N' : 'F'));
        // The copy is written beside the target; no file with the .new suffix may remain
        // afterwards.
        EXPECT_FALSE(pc_.Exists(std::string(kCopy) + ".new"));
    }
}

// Every unmet precondition returns 1 without sending any request to the driver.
TEST_F(ConfigReflectionTest, WithoutBothTwosNothingIsDoneAndTheResultIsOne) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    // In the last case, 3 + 177 characters plus the terminator are 181 bytes, one over the
    // 180-byte read.
    const Case cases[] = {
        {"nothing set", [] {}},
        {"custom location (1)", [] { SetReflection(1, 2, kCopy); }},
        {"not modifiable", [] { SetReflection(2, 1, kCopy); }},
        {"no location text",
         [] {
             // Only the code and the flag are written; the location value is absent.
             SetValue(halvern::reg::kLocationCode, "\x02");
             SetValue(halvern::reg::kCustomModifiable, "\x02");
         }},
        {"location code of two bytes",
         [] {
             SetReflection(2, 2, kCopy);
             // Replaces the code with two bytes, which is not accepted even though the first byte
             // is 2.
             SetValue(halvern::reg::kLocationCode, std::string("\x02\0", 2));
         }},
        {"location text too long for the 180-byte read",
         [] { SetReflection(2, 2, "D:\\" + std::string(177, 'X')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own machine and driver, so every driver record starts empty.
        TestMachine pc(winsim::Family::Win9x);
        auto driver = std::make_shared<SwitchAndCopyDriver>(pc);
        pc.System().RegisterDevice(halvern::kVxdDeviceName, driver, winsim::Family::Win9x);
        pc.WriteFile(SwitchAndCopyDriver::kDriverFile, "driver's configuration");
        c.prepare();
        EXPECT_EQ(halvgate::CConfigReflection().ReflectToCustomLocation(), 1);
        EXPECT_TRUE(driver->codes.empty());
    }
}

// A failed path request returns 0 after that single request and leaves protection on.
TEST_F(ConfigReflectionTest, NoPathFromTheDriverGivesZeroAndTouchesNothing) {
    SetReflection(2, 2, kCopy);
    driver_->failPathRequest = true;
    EXPECT_EQ(Reflect(), 0);
    EXPECT_EQ(driver_->codes, Strings{"NOLX_GET_CONFIG_PATH"});
    EXPECT_TRUE(driver_->switchOn);

    // Wraps the machine's system so that faults can be injected; ScopedSystem installs the wrapper
    // for the rest of the test.
    winsim::FaultInjectingSystem faults(pc_.System());
    const win::ScopedSystem installed(faults);
    // With the driver not loaded, reflection also returns 0 and the copy keeps its old content.
    faults.DeviceNotLoaded(halvern::kVxdDeviceName);
    EXPECT_EQ(Reflect(), 0);
    EXPECT_EQ(pc_.ReadFile(kCopy), "older copy");
}

// The copy goes beside the custom copy: a failure keeps the older copy and the driver's file,
// skips the reload and still restores protection.
TEST_F(ConfigReflectionTest, AFailedCopyKeepsTheOlderCopyAndRestoresProtection) {
    struct Case {
        const char* name;
        std::function<void(winsim::FaultInjectingSystem&)> fault;
    };
    const Case cases[] = {
        {"disk full", [](winsim::FaultInjectingSystem& f) { f.DiskFullAfter(50, "D:\\CFG\\*"); }},
        {"destination cannot be created",
         [](winsim::FaultInjectingSystem& f) { f.FailOpen("D:\\CFG\\*"); }},
        {"driver's file cannot be read",
         [](winsim::FaultInjectingSystem& f) { f.FailOpen("*NOLX.CFG"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the driver's file, the values, the driver's record and the switch for each case.
        pc_.WriteFile(SwitchAndCopyDriver::kDriverFile, std::string(600, 'N'));
        SetReflection(2, 2, kCopy);
        driver_->ClearRecord();
        driver_->switchOn = true;
        // The fault wrapper lives inside the loop, so each case's fault ends with its iteration.
        winsim::FaultInjectingSystem faults(pc_.System());
        const win::ScopedSystem installed(faults);
        c.fault(faults);
        EXPECT_EQ(Reflect(), 0);
        // There is no NOLX_RELOAD between the two switch sets: the reload is skipped after a
        // failed copy.
        EXPECT_EQ(driver_->codes, (Strings{"NOLX_GET_CONFIG_PATH", "NOLX_GET_SWITCH",
                                           "NOLX_SET_SWITCH", "NOLX_SET_SWITCH"}));
        EXPECT_TRUE(driver_->switchOn);
        EXPECT_EQ(pc_.ReadFile(kCopy), "older copy");
        // The driver's own file is left untouched by the failed copy.
        EXPECT_EQ(pc_.ReadFile(SwitchAndCopyDriver::kDriverFile), std::string(600, 'N'));
        EXPECT_FALSE(pc_.Exists(std::string(kCopy) + ".new"));
    }
}

}  // namespace
