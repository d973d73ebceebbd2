// The registry calls of the simulated PC: the documented rules, the .reg hive files behind them,
// a hand-edited file with an error, and two processes writing one hive at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/sim/host_file.h"
#include "platform/win32_api.h"
#include "tests/support/test_machine.h"

namespace {

using halvern_test::TestMachine;
// The service parameters key, relative to HKEY_LOCAL_MACHINE and without a leading backslash,
// because a path that starts with one is refused with ERROR_BAD_PATHNAME (see
// LeadingBackslashIsBadPathname).
constexpr const char* kServiceKey = "System\\CurrentControlSet\\Services\\Halvgate\\Parameters";

// Returns the text of one hive file under the machine's registry directory, or an empty string
// when the file cannot be read, so a find() on a hive that was never written still gives npos
// instead of failing the read.
std::string HiveText(const TestMachine& pc, const char* file = "HKLM.reg") {
    return winsim::ReadWholeFile(pc.Directory() / "registry" / file).value_or("");
}

// A failed open must not create the key on the way: the name must stay absent from the HKLM hive
// file, as a file that was never written reads as empty.
TEST(SimRegistry, OpenOfAMissingKeyFailsAndCreatesNothing) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    win::HKEY key = nullptr;
    EXPECT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, "Software\\Nothing", &key),
              static_cast<win::LONG>(win::ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(HiveText(pc).find("Nothing"), std::string::npos);
}

// One create call must build every missing level of the path, and later lookups must match key
// names whatever their case.
TEST(SimRegistry, CreateMakesEveryPartAndOpenIgnoresCase) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, kServiceKey, &key), 0);
    EXPECT_EQ(win::RegCloseKey(key), 0);
    // A handle is valid only until its first close, so closing it a second time is refused with
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(win::RegCloseKey(key), static_cast<win::LONG>(win::ERROR_INVALID_HANDLE));
    // The same path in mixed case opens the key created above.
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE,
                               "SYSTEM\\currentcontrolset\\SERVICES\\halvgate\\parameters", &key),
              0);
    win::RegCloseKey(key);
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, kServiceKey, &key), 0);  // exists: fine
    win::RegCloseKey(key);
    // The intermediate key Services has its own section in the hive file, which shows the create
    // wrote every level of the path and not only the last one.
    EXPECT_NE(HiveText(pc).find("[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services]"),
              std::string::npos);
}

// Open and create must both reject the leading backslash, and neither reports a missing key in its
// place.
TEST(SimRegistry, LeadingBackslashIsBadPathname) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    win::HKEY key = nullptr;
    EXPECT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, "\\System", &key),
              static_cast<win::LONG>(win::ERROR_BAD_PATHNAME));
    EXPECT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, "\\System", &key),
              static_cast<win::LONG>(win::ERROR_BAD_PATHNAME));
}

TEST(SimRegistry, ValuesKeepExactlyTheGivenBytes) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, kServiceKey, &key), 0);
    // sizeof text counts the terminating NUL, so the stored size is the string length plus one,
    // and the query below expects exactly that size back.
    const char text[] = "C:\\Program Files\\Halvern\\";
    ASSERT_EQ(win::RegSetValueExA(key, "ApplicationPath", 0, win::REG_SZ,
                                  reinterpret_cast<const win::BYTE*>(text), sizeof text),
              0);
    // Twenty bytes: the eight given, including zeros and bytes above 0x7F in the middle, and
    // twelve more zero-filled by the initializer, so the value must be kept as raw bytes of the
    // full given length and not cut at a zero.
    const win::BYTE rescue[20] = {0, 1, 2, 0xFF, 0x80, 0, 0, 7};
    ASSERT_EQ(win::RegSetValueExA(key, "Rescue", 0, win::REG_BINARY, rescue, sizeof rescue), 0);
    const win::BYTE flag = 1;
    ASSERT_EQ(win::RegSetValueExA(key, "bLogToFile", 0, win::REG_BINARY, &flag, 1), 0);

    win::BYTE buffer[250];
    win::DWORD size = sizeof buffer;
    win::DWORD type = 0;
    // The name is queried in lower case, so value names must also match without regard to case.
    ASSERT_EQ(win::RegQueryValueExA(key, "applicationpath", nullptr, &type, buffer, &size), 0);
    EXPECT_EQ(size, sizeof text);
    EXPECT_EQ(type, win::REG_SZ);
    EXPECT_EQ(std::memcmp(buffer, text, sizeof text), 0);
    size = sizeof buffer;
    ASSERT_EQ(win::RegQueryValueExA(key, "Rescue", nullptr, &type, buffer, &size), 0);
    EXPECT_EQ(size, 20u);
    EXPECT_EQ(std::memcmp(buffer, rescue, 20), 0);
    std::uint32_t wide = 0;  // a 1-byte flag read into a 4-byte variable
    // The buffer offers four bytes but the value has one; because wide starts at zero, the three
    // bytes the query leaves alone stay zero, and size must come back as the stored length of 1.
    size = sizeof wide;
    ASSERT_EQ(win::RegQueryValueExA(key, "bLogToFile", nullptr, nullptr,
                                    reinterpret_cast<win::BYTE*>(&wide), &size),
              0);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(wide, 1u);
    win::RegCloseKey(key);
}

TEST(SimRegistry, QueryBufferRules) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, "Software\\Test", &key), 0);
    const win::BYTE data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(win::RegSetValueExA(key, "Ten", 0, win::REG_BINARY, data, 10), 0);

    win::BYTE buffer[16];
    // Filling with 0xEE marks every byte the query did not write.
    std::memset(buffer, 0xEE, sizeof buffer);
    // Four bytes is less than the ten stored, so the query must answer ERROR_MORE_DATA, report the
    // needed 10 in size and leave the buffer unwritten rather than partly filled.
    win::DWORD size = 4;
    EXPECT_EQ(win::RegQueryValueExA(key, "Ten", nullptr, nullptr, buffer, &size),
              static_cast<win::LONG>(win::ERROR_MORE_DATA));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(buffer[0], 0xEE);  // untouched

    // With no data buffer the call only reports the size, and the 0 passed in is not an error.
    size = 0;
    EXPECT_EQ(win::RegQueryValueExA(key, "Ten", nullptr, nullptr, nullptr, &size), 0);
    EXPECT_EQ(size, 10u);

    // With a 16-byte buffer only the ten stored bytes are written, so buffer[10] keeps its 0xEE
    // marker.
    size = sizeof buffer;
    EXPECT_EQ(win::RegQueryValueExA(key, "Ten", nullptr, nullptr, buffer, &size), 0);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(buffer[10], 0xEE);  // nothing past the stored size

    EXPECT_EQ(win::RegQueryValueExA(key, "Missing", nullptr, nullptr, buffer, &size),
              static_cast<win::LONG>(win::ERROR_FILE_NOT_FOUND));
    // Deleting matches the name without regard to case; once deleted, a second delete and a query
    // both report ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(win::RegDeleteValueA(key, "ten"), 0);
    EXPECT_EQ(win::RegDeleteValueA(key, "ten"), static_cast<win::LONG>(win::ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(win::RegQueryValueExA(key, "Ten", nullptr, nullptr, buffer, &size),
              static_cast<win::LONG>(win::ERROR_FILE_NOT_FOUND));
    win::RegCloseKey(key);
}

TEST(SimRegistry, TheSuiteSetupValuesAreThere) {
    TestMachine pc;  // NT, as halvern-machine init makes it
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, kServiceKey, &key), 0);
    char buffer[250];
    win::DWORD size = sizeof buffer;
    ASSERT_EQ(win::RegQueryValueExA(key, "ApplicationPath", nullptr, nullptr,
                                    reinterpret_cast<win::BYTE*>(buffer), &size),
              0);
    EXPECT_STREQ(buffer, "C:\\Program Files\\Halvern\\");
    // The reported size counts the terminating NUL, so it is the string length plus one.
    EXPECT_EQ(size, std::strlen(buffer) + 1);
    win::RegCloseKey(key);

    // HKEY_CLASSES_ROOT is a root of its own, and a null value name reads the key's default value.
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_CLASSES_ROOT, "http\\shell\\open\\command", &key), 0);
    size = sizeof buffer;
    ASSERT_EQ(win::RegQueryValueExA(key, nullptr, nullptr, nullptr,
                                    reinterpret_cast<win::BYTE*>(buffer), &size),
              0);
    EXPECT_STREQ(buffer, "\"C:\\Program Files\\Web Browser\\browser.exe\"");
    win::RegCloseKey(key);

    // The NT setup has no VxD key; the 9x setup below has it as well as the service key.
    EXPECT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE,
                               "System\\CurrentControlSet\\Services\\VxD\\nolx", &key),
              static_cast<win::LONG>(win::ERROR_FILE_NOT_FOUND));
}

TEST(SimRegistry, NineXSetupHasTheVxdKey) {
    TestMachine pc(winsim::Family::Win9x);
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE,
                               "System\\CurrentControlSet\\Services\\VxD\\nolx", &key),
              0);
    win::RegCloseKey(key);
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, kServiceKey, &key), 0);
    win::RegCloseKey(key);
}

TEST(SimRegistry, AHandEditedErrorIsReportedAndTheFileIsNeverOverwritten) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    const std::string broken =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Test]\r\n"
        "\"Good\"=dword:00000001\r\n"
        "\"Bad\"=dword:xyz\r\n";
    const auto file = pc.Directory() / "registry/HKLM.reg";
    std::string error;
    // ReplaceFile returns false and fills error when it cannot write the file.
    ASSERT_TRUE(winsim::ReplaceFile(file, broken, error));

    win::HKEY key = nullptr;
    // The parse error is reported on standard error, so it is captured here to check the file name
    // and line.
    testing::internal::CaptureStderr();
    EXPECT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, "Software\\Test", &key),
              static_cast<win::LONG>(win::ERROR_BADDB));
    // A broken hive refuses a create as well as an open, so nothing is written back into the
    // hand-edited file.
    EXPECT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, "Software\\Other", &key),
              static_cast<win::LONG>(win::ERROR_BADDB));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("HKLM.reg:5"), std::string::npos) << said;
    // The file must still hold exactly the hand-edited text, byte for byte.
    EXPECT_EQ(winsim::ReadWholeFile(file).value_or(""), broken);
    // The other hive is not affected.
    EXPECT_EQ(win::RegCreateKeyA(win::HKEY_CLASSES_ROOT, "txtfile", &key), 0);
    win::RegCloseKey(key);
}

TEST(SimRegistry, AHiveFileIsValidRegeditText) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, "Software\\B", &key), 0);
    const win::BYTE one[4] = {1, 0, 0, 0};
    // The DWORD 1 is given as its four bytes, least significant first, and must appear as
    // dword:00000001 in the file.
    win::RegSetValueExA(key, "Count", 0, win::REG_DWORD, one, 4);
    win::RegCloseKey(key);
    // Software\A is created after Software\B, yet the expected text lists A first, so the file is
    // written sorted by key name and not in creation order.
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, "Software\\A", &key), 0);
    win::RegCloseKey(key);
    // Each key, the parent Software included, has its own section headed by a blank line, its
    // values follow it, lines end in CR LF, and the file ends with a blank line.
    EXPECT_EQ(HiveText(pc),
              "Windows Registry Editor Version 5.00\r\n"
              "\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n"
              "\r\n[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
              "\r\n[HKEY_LOCAL_MACHINE\\Software\\B]\r\n"
              "\"Count\"=dword:00000001\r\n"
              "\r\n");
}

TEST(SimRegistry, TwoProcessesWritingOneHiveLoseNothing) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    constexpr int kWrites = 40;
    // After the fork both processes run the same loop, each writing its own key, Software\child or
    // Software\parent, into one HKLM hive file at the same time.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const char* const who = child == 0 ? "child" : "parent";
    for (int i = 0; i < kWrites; ++i) {
        win::HKEY key = nullptr;
        const std::string path = std::string("Software\\") + who;
        // A gtest failure in the child stays in the child's copy of the process, so the child
        // reports any failed call through exit code 1, which the parent checks after waitpid.
        if (win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, path.c_str(), &key) != 0) {
            if (child == 0) {
                ::_exit(1);
            }
            ADD_FAILURE() << "create failed";
            continue;
        }
        const std::string name = "v" + std::to_string(i);
        // Each value holds its own index, 0 to 39, so a value overwritten or mixed up with another
        // shows in the byte read back.
        const win::BYTE byte = static_cast<win::BYTE>(i);
        if (win::RegSetValueExA(key, name.c_str(), 0, win::REG_BINARY, &byte, 1) != 0 &&
            child == 0) {
            ::_exit(1);
        }
        win::RegCloseKey(key);
    }
    // _exit ends the child at once, without going on through the rest of the test program or
    // running the destructors of its copies, such as pc.
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    // The child must have ended normally with code 0, meaning every create and set it made
    // succeeded.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // All 40 values of both processes must be present: a write lost while the other process
    // rewrote the hive would show here as a failed query.
    for (const char* name : {"child", "parent"}) {
        win::HKEY key = nullptr;
        ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE,
                                   (std::string("Software\\") + name).c_str(), &key),
                  0);
        for (int i = 0; i < kWrites; ++i) {
            win::BYTE byte = 0;
            // Exactly one byte is asked for, the size every value was stored with.
            win::DWORD size = 1;
            ASSERT_EQ(win::RegQueryValueExA(key, ("v" + std::to_string(i)).c_str(), nullptr,
                                            nullptr, &byte, &size),
                      0)
                << name << " v" << i;
            EXPECT_EQ(byte, i);
        }
        win::RegCloseKey(key);
    }
}

}  // namespace
