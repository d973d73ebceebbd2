// CreateFileA on \\.\NAME and DeviceIoControl: registered devices, driver libraries, families.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/win32_api.h"
#include "tests/support/test_machine.h"

namespace {

using halvern_test::TestMachine;

// The driver library built beside the test binaries; device entries in the machine settings point
// at this path.
const std::string kLibrary = (TestMachine::BinDirectory() / "libhalvern_test_library.so").string();

// An in-process device: code 1 answers with four bytes, others fail with ERROR_GEN_FAILURE.
class Answering : public winsim::IDevice {
  public:
    // Counts every call, failing ones included, so tests can check how many requests reached the
    // device.
    bool Control(HalvernDeviceCall& call) override {
        ++calls;
        // An output buffer under 4 bytes is also refused, so nothing is copied past a short
        // buffer.
        if (call.code != 1 || call.outSize < 4) {
            call.error = win::ERROR_GEN_FAILURE;
            return false;
        }
        std::memcpy(call.out, "ABCD", 4);
        call.bytesReturned = 4;
        return true;
    }
    int calls = 0;
};

// Opens with read and write access and OPEN_EXISTING, the form the tests use for NT devices.
win::HANDLE OpenNt(const char* name) {
    return win::CreateFileA(name, win::GENERIC_READ | win::GENERIC_WRITE, 0, nullptr,
                            win::OPEN_EXISTING, 0, nullptr);
}

// Opens with no access, no creation mode and FILE_FLAG_DELETE_ON_CLOSE, the form the tests use for
// Win9x devices.
win::HANDLE Open9x(const char* name) {
    return win::CreateFileA(name, 0, 0, nullptr, 0, win::FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

TEST(SimDevices, ARegisteredDeviceAnswersAndFailuresLeaveBytesReturnedAlone) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    auto device = std::make_shared<Answering>();
    pc.System().RegisterDevice("Test", device);
    // Device names match without regard to case: the device is registered as "Test" and opened as
    // "test".
    win::HANDLE handle = OpenNt("\\\\.\\test");
    ASSERT_NE(handle, win::INVALID_HANDLE_VALUE);
    char out[8] = {};
    // Preset so the test can see that the call overwrites it.
    win::DWORD returned = 99;
    EXPECT_TRUE(win::DeviceIoControl(handle, 1, nullptr, 0, out, sizeof out, &returned, nullptr));
    EXPECT_EQ(returned, 4u);
    EXPECT_EQ(std::string(out, 4), "ABCD");
    returned = 77;
    // The failed request must leave returned at 77 and not write 0 over it.
    EXPECT_FALSE(win::DeviceIoControl(handle, 2, nullptr, 0, out, sizeof out, &returned, nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_GEN_FAILURE);
    EXPECT_EQ(returned, 77u);
    EXPECT_TRUE(win::CloseHandle(handle));
    // A second close fails, and the closed handle no longer reaches the device, which is why calls
    // stays at 2.
    EXPECT_FALSE(win::CloseHandle(handle));
    EXPECT_FALSE(win::DeviceIoControl(handle, 1, nullptr, 0, out, sizeof out, &returned, nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    EXPECT_EQ(device->calls, 2);
}

TEST(SimDevices, ADeviceNotListedIsNotThere) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    EXPECT_EQ(OpenNt("\\\\.\\Halvgate"), win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
}

TEST(SimDevices, ADriverLibraryListedInTheMachineRunsInTheCallingProcess) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.EditSettings([](winsim::MachineSettings& settings) {
        // Each entry maps a device name to a library path and the family it serves.
        settings.devices["Echo"] = {kLibrary, winsim::Family::Nt};
    });
    win::HANDLE handle = OpenNt("\\\\.\\ECHO");
    ASSERT_NE(handle, win::INVALID_HANDLE_VALUE);
    char in[5] = "ping";
    char out[5] = {};
    win::DWORD returned = 0;
    EXPECT_TRUE(win::DeviceIoControl(handle, 1, in, 4, out, sizeof out, &returned, nullptr));
    EXPECT_EQ(returned, 4u);
    EXPECT_STREQ(out, "ping");
    returned = 5;
    EXPECT_FALSE(win::DeviceIoControl(handle, 2, in, 4, out, sizeof out, &returned, nullptr));
    // The test expects error 1234 from the library for code 2 to reach GetLastError unchanged,
    // with returned left at 5.
    EXPECT_EQ(win::GetLastError(), 1234u);
    EXPECT_EQ(returned, 5u);
    win::CloseHandle(handle);
    // Opening a library device leaves echo.lock in the machine's devices folder, named in
    // lowercase although listed as "Echo".
    EXPECT_TRUE(std::filesystem::exists(pc.Directory() / "devices/echo.lock"));
}

// On each family, a device listed for the other family fails to open, while the device listed for
// the machine's own family opens.
TEST(SimDevices, EachFamilyOpensOnlyItsOwnDevices) {
    {
        TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
        pc.EditSettings([](winsim::MachineSettings& settings) {
            settings.devices["nolx"] = {kLibrary, winsim::Family::Win9x};
            settings.devices["Halvgate"] = {kLibrary, winsim::Family::Nt};
        });
        EXPECT_EQ(Open9x("\\\\.\\nolx"), win::INVALID_HANDLE_VALUE);
        win::HANDLE handle = OpenNt("\\\\.\\Halvgate");
        EXPECT_NE(handle, win::INVALID_HANDLE_VALUE);
        win::CloseHandle(handle);
    }
    {
        TestMachine pc(winsim::Family::Win9x, TestMachine::Setup::Bare);
        pc.EditSettings([](winsim::MachineSettings& settings) {
            settings.devices["nolx"] = {kLibrary, winsim::Family::Win9x};
            settings.devices["Halvgate"] = {kLibrary, winsim::Family::Nt};
        });
        EXPECT_EQ(OpenNt("\\\\.\\Halvgate"), win::INVALID_HANDLE_VALUE);
        win::HANDLE handle = Open9x("\\\\.\\nolx");
        EXPECT_NE(handle, win::INVALID_HANDLE_VALUE);
        win::CloseHandle(handle);
    }
}

// Without Bare, the suite setup lists Halvgate on the NT machine and nolx on the Win9x machine,
// the latter marked for Win9x.
TEST(SimDevices, TheSuiteSetupListsTheFamilyDriver) {
    TestMachine nt;
    ASSERT_NE(nt.Machine().Settings().FindDevice("Halvgate"), nullptr);
    EXPECT_EQ(nt.Machine().Settings().FindDevice("nolx"), nullptr);
    TestMachine nine(winsim::Family::Win9x);
    ASSERT_NE(nine.Machine().Settings().FindDevice("nolx"), nullptr);
    EXPECT_EQ(nine.Machine().Settings().FindDevice("nolx")->family, winsim::Family::Win9x);
}

}  // namespace

namespace {

// The trace the machine tool reads to report what a program sent: one line per request, the
// 32-bit answer of a four-byte reply, the error of a failed request.
TEST(SimDevices, TheDeviceTraceHasALinePerRequest) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.System().RegisterDevice("Test", std::make_shared<Answering>());
    const std::filesystem::path trace = pc.Directory() / "trace.txt";
    // The trace path is set before the handle is opened; both requests below are recorded.
    pc.System().SetDeviceTrace(trace);
    win::HANDLE handle = OpenNt("\\\\.\\Test");
    char out[4] = {};
    win::DWORD returned = 0;
    // The reply "ABCD" read as a little-endian 32-bit number is 0x44434241, which is 1145258561 in
    // the expected line.
    win::DeviceIoControl(handle, 1, nullptr, 0, out, sizeof out, &returned, nullptr);
    // Answering refuses any code but 1, so this line is traced as failed with 31, the value of
    // ERROR_GEN_FAILURE, and with no byte count.
    win::DeviceIoControl(handle, 0x88890044, nullptr, 0, nullptr, 0, &returned, nullptr);
    win::CloseHandle(handle);
    std::ifstream in(trace);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, "Test 0x00000001 ok 4 1145258561\nTest 0x88890044 failed 31\n");
}

}  // namespace
