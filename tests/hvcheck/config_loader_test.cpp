// hvcheck on simulated NT and 9x machines: what it sends to the driver, and what it copies, for
// the registry choices of the configuration location.
#include "hvcheck/config_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/nt_protocol.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "common/vxd_protocol.h"
#include "hvcheck/hvcheck_app.h"
#include "platform/sim/device.h"
#include "platform/sim/fault_injecting_system.h"
#include "sim/drivers/nt/nt_driver.h"
#include "tests/support/switch_and_copy_driver.h"
#include "tests/support/test_machine.h"

namespace {

using namespace halvern;
using halvern_test::TestMachine;

constexpr const char* kWindowsItems = "C:\\WINDOWS\\DO2000IF.CFG";
constexpr const char* kWindowsModules = "C:\\WINDOWS\\DO2000MF.CFG";

// The machine's NT driver with each request recorded on the way through, together with what
// the item file in the Windows folder held when the request arrived.
class RecordingDriver : public winsim::IDevice {
  public:
    // The driver keeps a reference to the machine, so the machine must outlive it; in the fixture
    // pc_ is declared before driver_, so it is built first and destroyed last.
    explicit RecordingDriver(const TestMachine& pc) : pc_(pc) {}
    // The name and the item file are recorded before the request is forwarded, so each entry shows
    // the state the request found, and a request is recorded even if the driver then fails it. A
    // code missing from the NT table is recorded as "?", which makes any exact comparison of the
    // sequence fail.
    bool Control(HalvernDeviceCall& call) override {
        const NtControlCode* entry = FindNtControlCode(call.code);
        codes.push_back(entry != nullptr ? entry->name : "?");
        itemFileSeen.push_back(pc_.ReadFile(kWindowsItems));
        // The result the loader sees is the one from the simulated NT driver's own handling;
        // recording changes nothing it returns.
        return simnt::NtDriver::Control(call);
    }
    // codes and itemFileSeen grow together, one entry per request, so the same index pairs a
    // request with the item file it found. Tests clear both before a run they index into.
    std::vector<std::string> codes;
    std::vector<std::string> itemFileSeen;

  private:
    const TestMachine& pc_;
};

// Drive D: (fixed, drives/d of the machine) for the custom directory.
void AddDriveD(TestMachine& pc) {
    // Every test keeps its custom directory under D:\CFG, so each machine it builds needs this
    // drive first.
    pc.EditSettings([](winsim::MachineSettings& s) { s.drives['D'] = {"drives/d"}; });
}

class ConfigLoaderTest : public testing::Test {
  protected:
    // The recording driver goes in under the Halvgate device name as an NT device, so the loader's
    // requests reach it.
    ConfigLoaderTest() {
        AddDriveD(pc_);
        pc_.System().RegisterDevice(kHalvgateDeviceName, driver_, winsim::Family::Nt);
    }

    // The choice is stored as a 4-byte binary value, and the path is stored with its terminator:
    // "D:\CFG" is 6 characters, so 7 bytes are written.
    void SetLocation(std::uint32_t choice, const std::string& path) {
        CRegistryStore registry;
        registry.WriteBinaryValue(win::HKEY_LOCAL_MACHINE, kServiceKey, reg::kConfigLoc, &choice,
                                  sizeof choice);
        registry.WriteStringValue(win::HKEY_LOCAL_MACHINE, kServiceKey, reg::kConfigLocation,
                                  path.c_str(), static_cast<win::DWORD>(path.size() + 1));
    }
    // A fresh app object is built for each run, so only the machine's state (files, registry, boot
    // id) carries over from one run to the next.
    void RunHvcheck() { hvcheck::CHvcheckApp().InitInstance(); }

    // The names become the same vector type as codes, so EXPECT_EQ compares the whole request
    // sequence, order included.
    static std::vector<std::string> Codes(std::initializer_list<const char*> names) {
        return {names.begin(), names.end()};
    }

    TestMachine pc_;
    std::shared_ptr<RecordingDriver> driver_ = std::make_shared<RecordingDriver>(pc_);
};

// Choices 0 and 2 both behave as if there were no custom location. The custom item file exists,
// but only the query, the start and the reload are sent, and the Windows item file keeps its old
// contents.
TEST_F(ConfigLoaderTest, WithoutACustomLocationOnlyTheThreeCodesAreSent) {
    pc_.WriteFile(kWindowsItems, "items of the Windows folder");
    for (const std::uint32_t choice : {0u, 2u}) {
        SCOPED_TRACE(choice);
        pc_.WriteFile("D:\\CFG\\DO2000IF.CFG", "custom items");
        SetLocation(choice, "D:\\CFG");
        driver_->codes.clear();
        // Each iteration counts as a new boot. Without the new boot id, a loader that already ran
        // this boot stops after the query (see the test below), and the second choice would send
        // only one request. The driver is registered again for the new boot.
        pc_.EditSettings([](winsim::MachineSettings& s) { ++s.bootId; });
        pc_.System().RegisterDevice(kHalvgateDeviceName, driver_, winsim::Family::Nt);
        RunHvcheck();
        EXPECT_EQ(driver_->codes,
                  Codes({"IOCTL_HALVGATE_LOADER_QUERY", "IOCTL_HALVGATE_LOADER_START",
                         "IOCTL_HALVGATE_RELOAD_CONFIG"}));
        EXPECT_EQ(pc_.ReadFile(kWindowsItems), "items of the Windows folder");
    }
}

TEST_F(ConfigLoaderTest, ACustomDirectoryIsCopiedBetweenTheCopyAndTheReload) {
    // A trailing backslash gives the same paths; the 512-byte item file is two whole blocks.
    for (const char* location : {"D:\\CFG", "D:\\CFG\\"}) {
        SCOPED_TRACE(location);
        pc_.WriteFile(kWindowsItems, "old items");
        pc_.WriteFile(kWindowsModules, "old modules");
        const std::string items(512, 'I');
        pc_.WriteFile("D:\\CFG\\DO2000IF.CFG", items);
        pc_.WriteFile("D:\\CFG\\DO2000MF.CFG", "custom modules");
        SetLocation(1, location);
        driver_->codes.clear();
        // Both records are cleared, so indexes 0 to 3 refer to this run's four requests.
        driver_->itemFileSeen.clear();
        pc_.EditSettings([](winsim::MachineSettings& s) { ++s.bootId; });
        pc_.System().RegisterDevice(kHalvgateDeviceName, driver_, winsim::Family::Nt);
        RunHvcheck();

        // ASSERT, not EXPECT: if fewer than four requests arrived, the itemFileSeen[2] and [3]
        // reads below would go out of range.
        ASSERT_EQ(driver_->codes,
                  Codes({"IOCTL_HALVGATE_LOADER_QUERY", "IOCTL_HALVGATE_LOADER_START",
                         "IOCTL_HALVGATE_LOADER_COPY", "IOCTL_HALVGATE_RELOAD_CONFIG"}));
        // The file is sampled as each request arrives. At LOADER_COPY (index 2) it is still old
        // and at RELOAD_CONFIG (index 3) it is new, so the copy happens after LOADER_COPY is sent
        // and before the reload.
        EXPECT_EQ(driver_->itemFileSeen[2], "old items") << "copied only after LOADER_COPY";
        EXPECT_EQ(driver_->itemFileSeen[3], items) << "copied before the reload";
        EXPECT_EQ(pc_.ReadFile(kWindowsItems), items);
        EXPECT_EQ(pc_.ReadFile(kWindowsModules), "custom modules");
        // After a successful copy, no file with the ".new" suffix is left next to the target.
        EXPECT_FALSE(pc_.Exists("C:\\WINDOWS\\DO2000IF.CFG.new"));
    }
}

// The first run copies the custom items. The second run, in the same boot, sends only the query
// and leaves the later change to the item file in place.
TEST_F(ConfigLoaderTest, ALoaderThatRanInThisBootMakesTheNextOneDoNothing) {
    pc_.WriteFile("D:\\CFG\\DO2000IF.CFG", "custom items");
    SetLocation(1, "D:\\CFG");
    RunHvcheck();
    pc_.WriteFile(kWindowsItems, "changed since");
    driver_->codes.clear();
    RunHvcheck();
    EXPECT_EQ(driver_->codes, Codes({"IOCTL_HALVGATE_LOADER_QUERY"}));
    EXPECT_EQ(pc_.ReadFile(kWindowsItems), "changed since");
}

// Each file missing from the custom directory leaves its Windows folder counterpart as it was,
// while any file that is present is still copied. Whatever the case, the reload is still the last
// request.
TEST_F(ConfigLoaderTest, WhatTheCustomDirectoryLacksIsKeptFromTheWindowsFolder) {
    struct Case {
        const char* name;
        bool itemsThere;
        bool modulesThere;
    };
    for (const Case& c : {Case{"folder missing", false, false}, Case{"items only", true, false},
                          Case{"modules only", false, true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own machine and driver, so files written by one case cannot satisfy
        // the next one.
        TestMachine pc;
        AddDriveD(pc);
        auto driver = std::make_shared<RecordingDriver>(pc);
        pc.System().RegisterDevice(kHalvgateDeviceName, driver, winsim::Family::Nt);
        pc.WriteFile(kWindowsItems, "old items");
        pc.WriteFile(kWindowsModules, "old modules");
        if (c.itemsThere) {
            pc.WriteFile("D:\\CFG\\DO2000IF.CFG", "new items");
        }
        if (c.modulesThere) {
            pc.WriteFile("D:\\CFG\\DO2000MF.CFG", "new modules");
        }
        SetLocation(1, "D:\\CFG");
        RunHvcheck();
        EXPECT_EQ(pc.ReadFile(kWindowsItems), c.itemsThere ? "new items" : "old items");
        EXPECT_EQ(pc.ReadFile(kWindowsModules), c.modulesThere ? "new modules" : "old modules");
        EXPECT_EQ(driver->codes.back(), "IOCTL_HALVGATE_RELOAD_CONFIG");
    }
}

// ReadNtCustomDirectory returns true and fills read only when the path fits. At 250 characters it
// returns false and leaves read empty. The registry keeps the last, 250-character path, so the run
// afterwards falls back to the three plain requests.
TEST_F(ConfigLoaderTest, ALocationTooLongForTheReadCountsAsAbsent) {
    // 249 characters and the terminator fill the 250-byte read; 250 characters do not fit.
    for (const std::size_t length : {249u, 250u}) {
        SCOPED_TRACE(length);
        // "D:\" takes three characters, so location.size() equals length.
        const std::string location = "D:\\" + std::string(length - 3, 'X');
        SetLocation(1, location);
        std::string read;
        EXPECT_EQ(hvcheck::CConfigLoader::ReadNtCustomDirectory(read), length == 249);
        EXPECT_EQ(read, length == 249 ? location : "");
    }
    driver_->codes.clear();
    RunHvcheck();
    EXPECT_EQ(driver_->codes, Codes({"IOCTL_HALVGATE_LOADER_QUERY", "IOCTL_HALVGATE_LOADER_START",
                                     "IOCTL_HALVGATE_RELOAD_CONFIG"}));
}

// Each case leaves the custom location unusable: an empty path, a choice with no path value, or a
// choice stored in 5 bytes instead of 4. In every case the loader only queries, starts and
// reloads, and nothing is copied into the Windows folder.
TEST_F(ConfigLoaderTest, AnEmptyOrUnreadableLocationOnlyReloads) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"empty path", [&] { SetLocation(1, ""); }},
        {"no path value",
         [&] {
             const std::uint32_t one = 1;
             CRegistryStore().WriteBinaryValue(win::HKEY_LOCAL_MACHINE, kServiceKey,
                                               reg::kConfigLoc, &one, sizeof one);
         }},
        {"a choice wider than 4 bytes",
         [&] {
             SetLocation(1, "D:\\CFG");
             // The first four bytes read as 1, so the value differs from a valid choice of 1 only
             // in its size.
             const std::uint8_t wide[5] = {1, 0, 0, 0, 0};
             CRegistryStore().WriteBinaryValue(win::HKEY_LOCAL_MACHINE, kServiceKey,
                                               reg::kConfigLoc, wide, sizeof wide);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine pc;
        AddDriveD(pc);
        auto driver = std::make_shared<RecordingDriver>(pc);
        pc.System().RegisterDevice(kHalvgateDeviceName, driver, winsim::Family::Nt);
        pc.WriteFile("D:\\CFG\\DO2000IF.CFG", "custom items");
        c.prepare();
        RunHvcheck();
        EXPECT_EQ(driver->codes,
                  Codes({"IOCTL_HALVGATE_LOADER_QUERY", "IOCTL_HALVGATE_LOADER_START",
                         "IOCTL_HALVGATE_RELOAD_CONFIG"}));
        EXPECT_FALSE(pc.Exists(kWindowsItems));
    }
}

// The fault layer wraps the machine's system, and ScopedSystem installs it for this scope. With
// the device marked as not loaded, no request reaches the recording driver, yet the custom item
// file still lands in the Windows folder.
TEST_F(ConfigLoaderTest, WithoutADriverTheQueryPresetLetsTheCopyHappen) {
    pc_.WriteFile("D:\\CFG\\DO2000IF.CFG", "custom items");
    SetLocation(1, "D:\\CFG");
    winsim::FaultInjectingSystem faults(pc_.System());
    const win::ScopedSystem installed(faults);
    faults.DeviceNotLoaded(kHalvgateDeviceName);
    RunHvcheck();
    EXPECT_TRUE(driver_->codes.empty());
    EXPECT_EQ(pc_.ReadFile(kWindowsItems), "custom items");
}

using Stand9xDriver = halvern_test::SwitchAndCopyDriver;

// On 9x the switch-and-copy driver answers under the VxD device name, and it starts with its own
// configuration file holding known text.
class ConfigLoaderWin9xTest : public testing::Test {
  protected:
    ConfigLoaderWin9xTest() {
        AddDriveD(pc_);
        pc_.System().RegisterDevice(kVxdDeviceName, driver_, winsim::Family::Win9x);
        pc_.WriteFile(Stand9xDriver::kDriverFile, "driver's configuration");
    }
    // The 9x choice is a one-byte code in the legacy location, and the path is stored with its
    // terminator.
    static void SetLocation(std::uint8_t code, const std::string& path) {
        CRegistryStore registry;
        registry.WriteLegacyBinaryValue(reg::kLocationCode, &code, sizeof code);
        registry.WriteLegacyBinaryValue(reg::kCustomLocation, path.c_str(),
                                        static_cast<win::DWORD>(path.size() + 1));
    }
    static std::vector<std::string> Codes(std::initializer_list<const char*> names) {
        return {names.begin(), names.end()};
    }

    // pc_ is declared before driver_, so the machine exists when the driver takes it in its
    // constructor.
    TestMachine pc_{winsim::Family::Win9x};
    std::shared_ptr<Stand9xDriver> driver_ = std::make_shared<Stand9xDriver>(pc_);
};

// Runs each combination of the switch's starting state and a location with or without the trailing
// backslash. The switch is always set to 0 first, even when it was already off, and is then
// restored to what NOLX_GET_SWITCH reported. The driver's file is sampled as each request arrives:
// still old at the first SET_SWITCH (index 2), custom at the RELOAD (index 3). The copy therefore
// happens between switching off and reloading, and HVCFG.CFG itself is left unchanged.
TEST_F(ConfigLoaderWin9xTest, CopiesHvcfgOntoTheDriversFileWithProtectionOffAndReloads) {
    // The switch is put back as it was found, on or off; D:\CFG\ gives the same source.
    for (const bool wasOn : {true, false}) {
        for (const char* location : {"D:\\CFG", "D:\\CFG\\"}) {
            SCOPED_TRACE(std::string(location) + (wasOn ? " on" : " off"));
            pc_.WriteFile(Stand9xDriver::kDriverFile, "driver's configuration");
            const std::string custom(512, 'H');
            pc_.WriteFile("D:\\CFG\\HVCFG.CFG", custom);
            SetLocation(1, location);
            driver_->ClearRecord();
            driver_->switchOn = wasOn;
            EXPECT_FALSE(hvcheck::CHvcheckApp().InitInstance());
            ASSERT_EQ(driver_->codes, Codes({"NOLX_GET_CONFIG_PATH", "NOLX_GET_SWITCH",
                                             "NOLX_SET_SWITCH", "NOLX_RELOAD", "NOLX_SET_SWITCH"}));
            EXPECT_EQ(driver_->switchesSet, (std::vector<int>{0, wasOn ? 1 : 0}));
            EXPECT_EQ(driver_->fileSeen[2], "driver's configuration") << "copied after switch off";
            EXPECT_EQ(driver_->fileSeen[3], custom) << "copied before the reload";
            EXPECT_EQ(pc_.ReadFile(Stand9xDriver::kDriverFile), custom);
            EXPECT_EQ(pc_.ReadFile("D:\\CFG\\HVCFG.CFG"), custom);
            EXPECT_FALSE(pc_.Exists(std::string(Stand9xDriver::kDriverFile) + ".new"));
        }
    }
}

// None of these cases sends any request to the driver, and the driver's file keeps its text. Code
// 2 (reflection) is not a custom directory here, and the NT registry values are ignored on 9x.
TEST_F(ConfigLoaderWin9xTest, WithoutAUsableCustomDirectoryNothingHappens) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"default location", [] { SetLocation(0, "D:\\CFG"); }},
        {"reflection (2) is not a custom directory for the loader",
         [] { SetLocation(2, "D:\\CFG\\HVCFG.CFG"); }},
        {"empty path", [] { SetLocation(1, ""); }},
        {"no path value",
         [] {
             const std::uint8_t one = 1;
             CRegistryStore().WriteLegacyBinaryValue(reg::kLocationCode, &one, 1);
         }},
        {"a choice wider than one byte",
         [] {
             SetLocation(1, "D:\\CFG");
             const std::uint8_t wide[2] = {1, 0};
             CRegistryStore().WriteLegacyBinaryValue(reg::kLocationCode, wide, sizeof wide);
         }},
        // 179 characters and the terminator fill the 180-byte read; 180 do not fit.
        {"path of 180 characters", [] { SetLocation(1, "D:\\" + std::string(177, 'X')); }},
        {"the NT values do not count",
         [] {
             const std::uint32_t one = 1;
             CRegistryStore().WriteBinaryValue(win::HKEY_LOCAL_MACHINE, kServiceKey,
                                               reg::kConfigLoc, &one, sizeof one);
             CRegistryStore().WriteStringValue(win::HKEY_LOCAL_MACHINE, kServiceKey,
                                               reg::kConfigLocation, "D:\\CFG", 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine pc(winsim::Family::Win9x);
        AddDriveD(pc);
        auto driver = std::make_shared<Stand9xDriver>(pc);
        pc.System().RegisterDevice(kVxdDeviceName, driver, winsim::Family::Win9x);
        pc.WriteFile(Stand9xDriver::kDriverFile, "driver's configuration");
        pc.WriteFile("D:\\CFG\\HVCFG.CFG", "custom");
        c.prepare();
        EXPECT_FALSE(hvcheck::CHvcheckApp().InitInstance());
        EXPECT_TRUE(driver->codes.empty());
        EXPECT_EQ(pc.ReadFile(Stand9xDriver::kDriverFile), "driver's configuration");
    }
    std::string directory;
    // "D:\" plus 176 characters makes 179 characters. With the terminator that is exactly 180
    // bytes, so this path is still read whole, while the 180-character case above is not.
    SetLocation(1, "D:\\" + std::string(176, 'X'));
    EXPECT_TRUE(hvcheck::CConfigLoader::ReadWin9xCustomDirectory(directory));
    EXPECT_EQ(directory.size(), 179u);
}

// When the path request fails, nothing follows it: the switch stays on and the driver's file keeps
// its text.
TEST_F(ConfigLoaderWin9xTest, AFailedPathRequestTouchesNothing) {
    pc_.WriteFile("D:\\CFG\\HVCFG.CFG", "custom");
    SetLocation(1, "D:\\CFG");
    driver_->failPathRequest = true;
    hvcheck::CHvcheckApp().InitInstance();
    EXPECT_EQ(driver_->codes, Codes({"NOLX_GET_CONFIG_PATH"}));
    EXPECT_TRUE(driver_->switchOn);
    EXPECT_EQ(pc_.ReadFile(Stand9xDriver::kDriverFile), "driver's configuration");

    // Without the driver at all, nothing either.
    driver_->codes.clear();
    // With the VxD device marked as not loaded, InitInstance sends no request at all.
    winsim::FaultInjectingSystem faults(pc_.System());
    const win::ScopedSystem installed(faults);
    faults.DeviceNotLoaded(kVxdDeviceName);
    hvcheck::CHvcheckApp().InitInstance();
    EXPECT_TRUE(driver_->codes.empty());
    EXPECT_EQ(pc_.ReadFile(Stand9xDriver::kDriverFile), "driver's configuration");
}

// Each case makes the copy fail: a missing source, a disk that fills after 100 bytes of the
// 700-byte source on the driver's file, writes cut to 10 bytes, or a source that cannot be opened.
// Every case still turns the switch off and back on but skips the reload. Both files keep their
// contents, and no ".new" file is left.
TEST_F(ConfigLoaderWin9xTest, AFailedCopyKeepsBothFilesSkipsTheReloadAndRestoresTheSwitch) {
    struct Case {
        const char* name;
        bool sourceThere;
        std::function<void(winsim::FaultInjectingSystem&)> fault;
    };
    const Case cases[] = {
        {"HVCFG.CFG missing", false, [](winsim::FaultInjectingSystem&) {}},
        {"disk full while copying", true,
         [](winsim::FaultInjectingSystem& f) { f.DiskFullAfter(100, "*NOLX.CFG*"); }},
        {"short write", true, [](winsim::FaultInjectingSystem& f) { f.ShortWrites(10); }},
        {"source cannot be opened", true,
         [](winsim::FaultInjectingSystem& f) { f.FailOpen("*HVCFG.CFG"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source left by the previous case is removed first, so the missing-source case really
        // has none.
        pc_.Remove("D:\\CFG\\HVCFG.CFG");
        if (c.sourceThere) {
            pc_.WriteFile("D:\\CFG\\HVCFG.CFG", std::string(700, 'H'));
        }
        SetLocation(1, "D:\\CFG");
        driver_->ClearRecord();
        driver_->switchOn = true;
        winsim::FaultInjectingSystem faults(pc_.System());
        const win::ScopedSystem installed(faults);
        c.fault(faults);
        hvcheck::CHvcheckApp().InitInstance();
        EXPECT_EQ(driver_->codes, Codes({"NOLX_GET_CONFIG_PATH", "NOLX_GET_SWITCH",
                                         "NOLX_SET_SWITCH", "NOLX_SET_SWITCH"}));
        EXPECT_EQ(driver_->switchesSet, (std::vector<int>{0, 1}));
        EXPECT_EQ(pc_.ReadFile(Stand9xDriver::kDriverFile), "driver's configuration");
        EXPECT_EQ(pc_.ReadFile("D:\\CFG\\HVCFG.CFG"), c.sourceThere ? std::string(700, 'H') : "");
        EXPECT_FALSE(pc_.Exists(std::string(Stand9xDriver::kDriverFile) + ".new"));
    }
}

}  // namespace
