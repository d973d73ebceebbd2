// halvern-machine on a 9x machine: init with its capacity, show over what other processes gave
// the driver, rewire, users and access.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "common/registry_keys.h"
#include "common/vxd_protocol.h"
#include "platform/sim/host_file.h"
#include "platform/win32_api.h"
#include "tests/sim/vxd_driver/vxd_test_machine.h"

namespace {

using halvern_test::TestMachine;
using halvern_test::TestVxdMachine;
using Json = nlohmann::json;

// exitCode stays -1 when the pipe cannot be opened or the tool does not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// args are appended unquoted, so the shell splits them and honours their single quotes, as the
// access cases rely on. The 2>&1 merges stderr into output, so Has checks see messages from either
// stream.
ToolRun Tool(const std::filesystem::path& machine, const std::string& args) {
    const std::string line = "HALVERN_MACHINE='" + machine.string() + "' '" +
                             (TestMachine::BinDirectory() / "halvern-machine").string() + "' " +
                             args + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    // Chunks are read until fread returns 0, and exactly n bytes are appended each time.
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    // pclose waits for the tool. A tool killed by a signal gives -1, otherwise its own exit
    // status, such as 2 for the usage errors below.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A failed exit is recorded without stopping. Parsing with exceptions off turns bad output into a
// discarded value, so the caller's field checks fail instead of throwing.
Json ShowJson(const std::filesystem::path& machine) {
    const ToolRun run = Tool(machine, "show --json");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Json::parse(run.output, nullptr, false);
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The directory name joins the pid and the test name so concurrent runs do not collide. It is
// wiped before and after each test so init always starts from nothing.
class VxdMachineToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vxd-tool-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(VxdMachineToolTest, InitTakesTheCapacityOfTheItemTable) {
    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    // Each rejected case must exit 2 without writing machine.ini. 0 and 4097 sit just outside the
    // accepted range 1 to 4096.
    for (const Case& c : {
             Case{"init --family 9x --capacity 0", 2, "from 1 to 4096"},
             Case{"init --family 9x --capacity 4097", 2, "from 1 to 4096"},
             Case{"init --family 9x --capacity 12x", 2, "not \"12x\""},
             Case{"init --family 9x --capacity", 2, "needs a number"},
             Case{"init --capacity 4", 2, "with --family 9x"},
         }) {
        SCOPED_TRACE(c.args);
        const ToolRun run = Tool(dir_, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE(Has(run.output, c.says)) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "machine.ini"));
    }

    // The accepted case uses the --capacity=4 spelling while the rejected ones use a separate
    // word, so both spellings are exercised.
    ASSERT_EQ(Tool(dir_, "init --family 9x --capacity=4").exitCode, 0);
    const Json shown = ShowJson(dir_);
    EXPECT_EQ(shown["capacity"], 4);
    EXPECT_EQ(shown["configFile"], "C:\\WINDOWS\\SYSTEM\\NOLX.CFG");
    EXPECT_EQ(shown["status"], 1);
    EXPECT_EQ(shown["protectionOn"], true);
    EXPECT_EQ(shown["passwordSet"], false);
    EXPECT_EQ(shown["session"]["inUse"], false);
    EXPECT_TRUE(shown["items"].empty());
    EXPECT_TRUE(shown["users"].empty());

    // The legacy values a fresh 9x install leaves in the driver's key.
    const std::string hive = *winsim::ReadWholeFile(dir_ / "registry" / "HKLM.reg");
    // The hive is plain text, one "name"=hex:bytes entry per value.
    EXPECT_TRUE(Has(hive, "\"LocationCode\"=hex:00")) << hive;
    EXPECT_TRUE(Has(hive, "\"CustomModifiable\"=hex:00")) << hive;
    EXPECT_FALSE(Has(hive, "\"CustomLocation\"")) << hive;

    // Re-init with --force and no --capacity gives 256, so the earlier 4 is not kept.
    ASSERT_EQ(Tool(dir_, "init --family 9x --force").exitCode, 0);
    EXPECT_EQ(ShowJson(dir_)["capacity"], 256);
}

// This test process plays the other process: it feeds the driver through DeviceIoControl, then a
// separate tool process reads the same machine.
TEST_F(VxdMachineToolTest, ShowReportsWhatAnotherProcessGaveTheDriver) {
    TestVxdMachine pc;
    halvern::DriverItemRecord record;
    record.SetNumber(1);
    record.SetDrive(3);
    record.SetPath("\\DATA\\*");
    record.SetStatus(1);
    // 0x10000 + 0x2000 + 0x1800 + 0x4 = 0x13804, the mask expected in both the JSON and the text
    // output.
    record.SetMask(0x10000 | 0x2000 | 0x1800 | 0x4);  // No Access, not recursive
    ASSERT_TRUE(
        TestVxdMachine::Call(halvern::NOLX_PUT_ITEM, {record.bytes.begin(), record.bytes.end()}, 0)
            .ok);
    // Byte 0 set to 1 marks the session as locked, and "desk" goes in as the locker's name from
    // offset 1. The call asks for 1 byte back.
    std::vector<std::uint8_t> lock(halvern::kVxdUserAndByteSize, 0);
    lock[0] = 1;
    halvern::PutText(lock, 1, 17, 16, "desk");
    ASSERT_TRUE(TestVxdMachine::Call(halvern::NOLX_SET_SESSION, lock, 1).ok);
    // Switch 0 turns protection off, seen as protectionOn false below.
    ASSERT_TRUE(TestVxdMachine::Call(halvern::NOLX_SET_SWITCH, {0}, 0).ok);
    // The password bytes run 0xA0 upward, and the set flag is 1. show prints the record as hex: a0
    // to af, then 01.
    std::vector<std::uint8_t> password(halvern::PasswordRecord::kSize, 0);
    for (std::size_t i = 0; i < halvern::PasswordRecord::kPasswordSize; ++i) {
        password[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    password[halvern::PasswordRecord::kSetOffset] = 1;
    ASSERT_TRUE(TestVxdMachine::Call(halvern::NOLX_SET_PASSWORD, password, 0).ok);

    const Json shown = ShowJson(pc.Directory());
    EXPECT_EQ(shown["passwordSet"], true);
    EXPECT_EQ(shown["passwordRecord"], "a0fa668c8141018d228b5ee24420a4262b");
    ASSERT_EQ(shown["items"].size(), 1u);
    const Json& item = shown["items"][0];
    EXPECT_EQ(item["number"], 1);
    EXPECT_EQ(item["drive"], 3);
    EXPECT_EQ(item["path"], "\\DATA\\*");
    EXPECT_EQ(item["status"], 1);
    EXPECT_EQ(item["mask"], 0x13804);
    // Drive 3 is shown as C: in the row form.
    EXPECT_EQ(item["row"]["File"], "C:\\DATA\\*");
    EXPECT_EQ(item["row"]["Recursive"], "No");
    EXPECT_EQ(item["row"]["Read"], "No");
    EXPECT_EQ(item["row"]["Invisible"], "No");
    EXPECT_EQ(shown["protectionOn"], false);
    EXPECT_EQ(shown["session"]["inUse"], true);
    EXPECT_EQ(shown["session"]["locker"], "desk");
    EXPECT_EQ(shown["session"]["running"], true) << "this test process holds it";

    // The plain show output must carry the same facts in text form.
    const ToolRun text = Tool(pc.Directory(), "show");
    EXPECT_TRUE(Has(text.output,
                    "record 1: drive 0x03, path \"\\DATA\\*\", status 1, driver mask "
                    "0x00013804"))
        << text.output;
    EXPECT_TRUE(Has(text.output, "Session:                   locked by \"desk\"")) << text.output;
    EXPECT_TRUE(Has(text.output,
                    "Logon password:            set (record "
                    "a0fa668c8141018d228b5ee24420a4262b)"))
        << text.output;

    // A new boot starts the driver afresh; the table stays.
    pc.EditSettings([](winsim::MachineSettings& settings) { ++settings.bootId; });
    // After the boot id changes, protection is back on and the session is free, but the single
    // item is still there.
    const Json after = ShowJson(pc.Directory());
    EXPECT_EQ(after["protectionOn"], true);
    EXPECT_EQ(after["session"]["inUse"], false);
    EXPECT_EQ(after["items"].size(), 1u);
}

// Set up again for this build, a machine keeps its driver's configuration and the choices made
// in the driver's registry key.
TEST_F(VxdMachineToolTest, RewireKeepsTheDriversConfigurationAndRegistryValues) {
    // LocationCode is set to 01, unlike the 00 a fresh init writes. Reading hex:01 after rewire
    // shows the registry value was not reset.
    TestVxdMachine pc;
    ASSERT_TRUE(
        TestVxdMachine::Call(halvern::NOLX_PUT_ITEM, halvern_test::ItemRecord(1, "\\KEEP"), 0).ok);
    // The key is written from this process into the simulated HKLM hive, which the tool reads from
    // its file.
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, halvern::kVxdKey, &key),
              win::ERROR_SUCCESS);
    const win::BYTE custom = 1;
    ASSERT_EQ(win::RegSetValueExA(key, "LocationCode", 0, win::REG_BINARY, &custom, 1),
              win::ERROR_SUCCESS);
    win::RegCloseKey(key);
    // This snapshot must match the config file text exactly after rewire.
    const std::string before = pc.ConfigFile();

    const ToolRun run = Tool(pc.Directory(), "rewire");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(pc.ConfigFile(), before);
    const std::string hive = *winsim::ReadWholeFile(pc.Directory() / "registry" / "HKLM.reg");
    EXPECT_TRUE(Has(hive, "\"LocationCode\"=hex:01")) << hive;
    EXPECT_EQ(ShowJson(pc.Directory())["items"].size(), 1u);
}

// The cases run in order and build on one another. ALICE collides with the earlier alice, so names
// compare without case, and bob is added and then removed as BOB. Exit 0 means done, 1 means
// refused by the machine's state, 2 means a usage error.
TEST_F(VxdMachineToolTest, UsersAddAndRemoveTheDriversNamedUsers) {
    TestVxdMachine pc;
    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    for (const Case& c : {
             // The 17-character name is one over the 16-character limit. --rights grants the tools
             // right checked further down.
             Case{"users add alice --rights", 0, "Added user alice (may uninstall"},
             Case{"users add 'Jean Dupont'", 0, "Added user Jean Dupont"},
             Case{"users add ALICE", 1, "has a user ALICE already"},
             Case{"users add abcdefghijklmnopq", 2, "1 to 16 characters"},
             Case{"users add", 2, "give the user's name"},
             Case{"users add a b", 2, "one name only"},
             Case{"users list", 2, "say add or remove"},
             Case{"users remove --rights x", 2, "unknown option"},
             Case{"users add bob", 0, "Added user bob"},
             Case{"users remove BOB", 0, "Removed user BOB"},
             Case{"users remove carol", 1, "has no user carol"},
         }) {
        SCOPED_TRACE(c.args);
        const ToolRun run = Tool(pc.Directory(), c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE(Has(run.output, c.says)) << run.output;
    }

    // The driver answers for them in this process, and its file keeps them.
    const auto count = TestVxdMachine::Call(halvern::NOLX_GET_USER_COUNT, {}, 4);
    EXPECT_EQ(halvern::GetU32(count.out, 0), 2u);
    // Looking up "Alice" finds alice, so the driver also matches names without case.
    const auto alice =
        TestVxdMachine::Call(halvern::NOLX_GET_USER, halvern_test::UserName("Alice"), 512);
    EXPECT_EQ(alice.out[halvern::UserRecord::kFoundOffset], 1);
    EXPECT_EQ(alice.out[halvern::UserRecord::kRightsOffset], halvern::UserRecord::kToolsRight);
    const auto jean =
        TestVxdMachine::Call(halvern::NOLX_GET_USER, halvern_test::UserName("jean dupont"), 512);
    EXPECT_EQ(jean.out[halvern::UserRecord::kRightsOffset], 0);
    // In the config file, the space in the name is written as %20.
    EXPECT_TRUE(Has(pc.ConfigFile(), "user =Jean%20Dupont 0 1 0 =")) << pc.ConfigFile();

    const Json users = ShowJson(pc.Directory())["users"];
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]["name"], "alice");
    EXPECT_EQ(users[0]["mayUseTools"], true);

    // A plain TestMachine is checked as well: the tool must refuse the users command there with
    // exit 1 and mention the NT machine.
    TestMachine nt;
    const ToolRun onNt = Tool(nt.Directory(), "users add alice");
    EXPECT_EQ(onNt.exitCode, 1);
    EXPECT_TRUE(Has(onNt.output, "NT machine")) << onNt.output;
}

// The 9x driver decides from its table alone, following each item's Recursive flag.
TEST_F(VxdMachineToolTest, AccessIsDecidedByTheTableAndTheRecursiveFlag) {
    TestVxdMachine pc;
    // 0x2000 | 0x1804 = 0x3804.
    constexpr std::uint32_t kNoAccess = 0x2000 | 0x1804;  // every right restricted, visible
    constexpr std::uint32_t kNotRecursive = 0x10000;
    constexpr std::uint32_t kPrompt = 0x40000;
    // put replaces the item with the same number. It defaults to drive 3 (C:) and status 1
    // (active).
    auto put = [](std::uint32_t number, const std::string& path, std::uint32_t mask,
                  std::uint8_t status = 1, std::uint8_t drive = 3) {
        ASSERT_TRUE(
            TestVxdMachine::Call(halvern::NOLX_PUT_ITEM,
                                 halvern_test::ItemRecord(number, path, drive, status, mask), 0)
                .ok);
    };
    // Item 1 is not recursive; item 2 is. Item 3 has status 0. Item 4's mask is 0xF8FF & ~0x1 =
    // 0xF8FE plus Prompt. Item 5's mask is 0xF8FF & ~0x4000 = 0xB8FF, and its drive 0xFF matches
    // the A: path.
    put(1, "\\DATA\\*", kNoAccess | kNotRecursive);
    put(2, "\\TREE", kNoAccess);
    put(3, "\\OFF.TXT", kNoAccess, 0);
    put(4, "\\ASK\\*.TXT", (0xF8FF & ~0x1u) | kPrompt | kNotRecursive);
    put(5, "\\ANY\\*", (0xF8FF & ~0x4000u) | kNotRecursive, 1, 0xFF);

    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    for (const Case& c : {
             Case{"access read 'C:\\DATA\\A.TXT'", 1, "item 1 C:\\DATA\\* restricts Read"},
             Case{"access read 'c:\\data\\sub\\b.txt'", 0, "no active item restricts Read"},
             Case{"access delete 'C:\\DATA'", 0, "allowed"},
             Case{"access write 'C:\\TREE\\SUB\\DEEP\\X.DOC'", 1, "item 2"},
             Case{"access cd 'C:\\TREE'", 0, "no item right restricts cd"},
             Case{"access read 'C:\\OFF.TXT'", 0, "allowed"},
             Case{"access read 'C:\\ASK\\Q.TXT'", 1, "action Prompt; the 9x side has no one"},
             Case{"access write 'C:\\ASK\\Q.TXT'", 0, "allowed"},
             Case{"access write 'A:\\ANY\\F'", 1, "item 5 \\ANY\\* restricts Write (Modify)"},
             Case{"access read 'NOWHERE'", 0, "allowed"},
             Case{"access read '\\\\server\\share'", 3, "names no drive"},
         }) {
        SCOPED_TRACE(c.args);
        const ToolRun run = Tool(pc.Directory(), c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE(Has(run.output, c.says)) << run.output;
    }

    // Recursive on, the sub-folder is covered; protection switched off, nothing is.
    put(1, "\\DATA\\*", kNoAccess);
    EXPECT_EQ(Tool(pc.Directory(), "access read 'C:\\DATA\\SUB\\B.TXT'").exitCode, 1);
    ASSERT_TRUE(TestVxdMachine::Call(halvern::NOLX_SET_SWITCH, {0}, 0).ok);
    const ToolRun off = Tool(pc.Directory(), "access read 'C:\\DATA\\A.TXT'");
    EXPECT_EQ(off.exitCode, 0);
    EXPECT_TRUE(Has(off.output, "switched off")) << off.output;
    ASSERT_TRUE(TestVxdMachine::Call(halvern::NOLX_SET_SWITCH, {1}, 0).ok);
    // With the switch back on, setting status 0 also lets the same read through.
    ASSERT_TRUE(TestVxdMachine::Call(halvern::NOLX_SET_STATUS, {0}, 0).ok);
    EXPECT_EQ(Tool(pc.Directory(), "access read 'C:\\DATA\\A.TXT'").exitCode, 0);
}

}  // namespace
