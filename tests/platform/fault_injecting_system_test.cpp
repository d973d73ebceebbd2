// The fault injector: each kind of fault, and everything else passing through.
#include "platform/sim/fault_injecting_system.h"

#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>

#include "platform/win32_api.h"
#include "tests/support/test_machine.h"

namespace {

using halvern_test::TestMachine;
using winsim::FaultInjectingSystem;

// The pattern is matched without regard to case and, with no folder in it, still matches the full
// path. Both the open and the create fail with the chosen error in GetLastError, and each counts
// as one fault; the other file opens normally. Clear removes the rule, so the same open then
// succeeds.
TEST(FaultInjectingSystem, FailsTheOpenOfAMatchingPath) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\WINDOWS\\DO2000IF.CFG", "x");
    pc.WriteFile("C:\\WINDOWS\\other.txt", "x");
    FaultInjectingSystem faults(pc.System());
    win::ScopedSystem installed(faults);
    faults.FailOpen("do2000if.cfg", win::ERROR_SHARING_VIOLATION);
    EXPECT_EQ(win::_lopen("C:\\WINDOWS\\DO2000IF.CFG", win::OF_READ), win::HFILE_ERROR);
    EXPECT_EQ(win::GetLastError(), win::ERROR_SHARING_VIOLATION);
    EXPECT_EQ(win::_lcreat("C:\\WINDOWS\\do2000if.cfg", 0), win::HFILE_ERROR);
    const win::HFILE other = win::_lopen("C:\\WINDOWS\\other.txt", win::OF_READ);
    EXPECT_NE(other, win::HFILE_ERROR);
    win::_lclose(other);
    EXPECT_EQ(faults.FaultsInjected(), 2);
    faults.Clear();
    const win::HFILE again = win::_lopen("C:\\WINDOWS\\DO2000IF.CFG", win::OF_READ);
    EXPECT_NE(again, win::HFILE_ERROR);
    win::_lclose(again);
}

// Each write call stores at most 3 bytes and returns that count: 6 requested gives 3, and 2
// requested gives 2. The dropped "def" is never written later, so the file holds "abcgh". The
// uppercase pattern matches f.bin.
TEST(FaultInjectingSystem, ShortWritesTakeOnlyNBytes) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    FaultInjectingSystem faults(pc.System());
    win::ScopedSystem installed(faults);
    faults.ShortWrites(3, "C:\\*.BIN");
    const win::HFILE file = win::_lcreat("C:\\f.bin", 0);
    EXPECT_EQ(win::_lwrite(file, "abcdef", 6), 3u);
    EXPECT_EQ(win::_lwrite(file, "gh", 2), 2u);
    win::_lclose(file);
    EXPECT_EQ(pc.ReadFile("C:\\f.bin"), "abcgh");
}

// With a 5-byte limit, the 3-byte write succeeds. The 4-byte write fails with ERROR_DISK_FULL, yet
// its first 2 bytes ("de") still reach the file, bringing it to exactly 5 bytes. Every later write
// fails.
TEST(FaultInjectingSystem, TheDiskFillsAfterNBytes) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    FaultInjectingSystem faults(pc.System());
    win::ScopedSystem installed(faults);
    faults.DiskFullAfter(5);
    const win::HFILE file = win::_lcreat("C:\\f.bin", 0);
    EXPECT_EQ(win::_lwrite(file, "abc", 3), 3u);
    EXPECT_EQ(win::_lwrite(file, "defg", 4), static_cast<win::UINT>(win::HFILE_ERROR));
    EXPECT_EQ(win::GetLastError(), win::ERROR_DISK_FULL);
    EXPECT_EQ(win::_lwrite(file, "h", 1), static_cast<win::UINT>(win::HFILE_ERROR));
    win::_lclose(file);
    EXPECT_EQ(pc.ReadFile("C:\\f.bin"), "abcde");
}

// One fault of each kind gives FaultsInjected 4: the device, the library, the export and the
// registry write. Device and library names match without regard to case, and "ZUVUD" matches
// zuvud.dll without its extension.
TEST(FaultInjectingSystem, DevicesLibrariesExportsAndRegistryWrites) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    // The same test library is copied to two DLL names and also serves as the Halvgate device, so
    // every lookup finds a real file and only the injected fault decides the result.
    const auto library = TestMachine::BinDirectory() / "libhalvern_test_library.so";
    std::filesystem::copy_file(library, pc.HostPath("C:\\WINDOWS\\SYSTEM32\\zuvud.dll"));
    std::filesystem::copy_file(library, pc.HostPath("C:\\WINDOWS\\SYSTEM32\\qtdrv.dll"));
    pc.EditSettings([&](winsim::MachineSettings& settings) {
        settings.devices["Halvgate"] = {library.string(), winsim::Family::Nt};
    });
    FaultInjectingSystem faults(pc.System());
    win::ScopedSystem installed(faults);

    faults.DeviceNotLoaded("halvgate");
    EXPECT_EQ(win::CreateFileA("\\\\.\\Halvgate", win::GENERIC_READ | win::GENERIC_WRITE, 0,
                               nullptr, win::OPEN_EXISTING, 0, nullptr),
              win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);

    faults.MissingLibrary("ZUVUD");
    EXPECT_EQ(win::LoadLibraryA("zuvud.dll"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_MOD_NOT_FOUND);

    // Only the named export is hidden; the library still loads, and HalvernDeviceControl still
    // resolves.
    faults.MissingExport("qtdrv.dll", "HalvernTestAdd");
    win::HMODULE qtdrv = win::LoadLibraryA("qtdrv.dll");
    ASSERT_NE(qtdrv, nullptr);
    EXPECT_EQ(win::GetProcAddress(qtdrv, "HalvernTestAdd"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_PROC_NOT_FOUND);
    EXPECT_NE(win::GetProcAddress(qtdrv, "HalvernDeviceControl"), nullptr);
    win::FreeLibrary(qtdrv);

    // The rule blocks "rescue" without regard to case and returns ERROR_ACCESS_DENIED. The blocked
    // value is never stored, so reading it back gives ERROR_FILE_NOT_FOUND, while "Other" is
    // written normally.
    faults.FailRegistryWrite("Rescue");
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, "Software\\T", &key), 0);
    const win::BYTE byte = 1;
    EXPECT_EQ(win::RegSetValueExA(key, "rescue", 0, win::REG_BINARY, &byte, 1),
              static_cast<win::LONG>(win::ERROR_ACCESS_DENIED));
    EXPECT_EQ(win::RegSetValueExA(key, "Other", 0, win::REG_BINARY, &byte, 1), 0);
    win::DWORD size = 1;
    win::BYTE read = 0;
    EXPECT_EQ(win::RegQueryValueExA(key, "Rescue", nullptr, nullptr, &read, &size),
              static_cast<win::LONG>(win::ERROR_FILE_NOT_FOUND));
    win::RegCloseKey(key);
    EXPECT_EQ(faults.FaultsInjected(), 4);
}

// A wrapper that overrides one call sees every other call reach the platform it wraps.
class FixedTickSystem : public win::ForwardingSystem {
  public:
    using ForwardingSystem::ForwardingSystem;
    win::DWORD GetTickCount() override { return 42; }
};

// The fault layer wraps FixedTickSystem, which wraps the machine. With no fault armed,
// GetTickCount comes from the middle layer, everything else reaches the machine, and the fault
// counter stays 0.
TEST(ForwardingSystem, OverridesOneCallAndPassesTheRestThrough) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    FixedTickSystem ticks(pc.System());
    FaultInjectingSystem faults(ticks);
    win::ScopedSystem installed(faults);
    EXPECT_EQ(win::GetTickCount(), 42u);
    const win::HFILE file = win::_lcreat("C:\\pass.txt", 0);
    ASSERT_NE(file, win::HFILE_ERROR);
    EXPECT_EQ(win::_lwrite(file, "through", 7), 7u);
    // The read uses the handle the write used, so it must seek back to 0 to see the 7 bytes just
    // written.
    EXPECT_EQ(win::_llseek(file, 0, win::FILE_BEGIN), 0);
    char read[8] = {};
    EXPECT_EQ(win::_lread(file, read, 7), 7u);
    EXPECT_STREQ(read, "through");
    win::_lclose(file);
    EXPECT_EQ(pc.ReadFile("C:\\pass.txt"), "through");
    char windows[64] = {};
    EXPECT_EQ(win::GetWindowsDirectoryA(windows, sizeof windows), std::strlen("C:\\WINDOWS"));
    EXPECT_STREQ(windows, "C:\\WINDOWS");
    win::OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(win::GetVersionExA(&version));
    EXPECT_EQ(version.dwPlatformId, win::VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(faults.FaultsInjected(), 0);
}

}  // namespace
