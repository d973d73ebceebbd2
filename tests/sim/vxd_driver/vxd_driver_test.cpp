/*
 * Exercises the simulated 9x driver through its control codes with TestVxdMachine::Call. The tests
 * cover the size rules of the code table, the numbered item table, settings, named users, the
 * session lock, what a new boot resets, reloading, the configuration path and failed file writes.
 * pc_.State() and pc_.ConfigFile() let a test check the driver's state and its file after each
 * call, and Edit changes the state directly. Some answers depend on the calling process, so a test
 * uses InChild or fork to call as another process, and one test forks several writers at once.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/driver_device.h"
#include "common/vxd_protocol.h"
#include "platform/sim/fault_injecting_system.h"
#include "platform/win32_api.h"
#include "sim/drivers/9x/vxd_config_file.h"
#include "tests/sim/vxd_driver/vxd_test_machine.h"

namespace {

using namespace halvern;
using halvern_test::Dword;
using halvern_test::ItemRecord;
using halvern_test::TestVxdMachine;
using halvern_test::UserName;
using halvern_test::VxdReply;

class VxdDriverTest : public ::testing::Test {
  protected:
    TestVxdMachine pc_;

    static VxdReply Call(win::DWORD code, std::vector<std::uint8_t> in, std::size_t outSize) {
        return TestVxdMachine::Call(code, std::move(in), outSize);
    }
    // A request that must succeed with exactly `outSize` bytes back.
    static std::vector<std::uint8_t> Ok(win::DWORD code, std::vector<std::uint8_t> in,
                                        std::size_t outSize) {
        // A failed request only records expectation failures; the reply bytes are returned anyway,
        // so the test goes on with them.
        const VxdReply reply = Call(code, std::move(in), outSize);
        EXPECT_TRUE(reply.ok) << "code " << code << " error " << reply.error;
        EXPECT_EQ(reply.returned, outSize) << "code " << code;
        return reply.out;
    }
    // Reads a 4-byte reply through GetU32 from offset 0.
    static std::uint32_t OkDword(win::DWORD code) { return GetU32(Ok(code, {}, 4), 0); }

    // Runs `body` in a child process and returns its exit code.
    template <class F>
    static int InChild(F body) {
        // The child ends through _exit with body's value, so it never returns into the test code
        // it was forked from and runs no atexit handlers.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::_exit(body());
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Puts the user straight into the driver state rather than sending a control code, so the user
    // has only a name and rights.
    void AddUser(const std::string& name, std::uint8_t rights) {
        pc_.Edit([&](sim9x::VxdDriverState& state) {
            sim9x::VxdUser user;
            user.name = name;
            user.rights = rights;
            state.config.users.push_back(user);
        });
    }
};

// A valid input of the table's size for every code.
std::vector<std::uint8_t> ValidInput(const VxdControlCode& entry) {
    // Record 1 is stored before the loop, so reading number 1 succeeds. SET_SESSION asks for the
    // lock, with byte 0 set, under an empty name. GET_CONFIG_PATH needs the query byte, and
    // another value such as 2 is refused.
    switch (entry.code) {
        case NOLX_GET_ITEM:
            return Dword(1);
        case NOLX_PUT_ITEM:
            return ItemRecord(1, "\\DATA\\*");
        case NOLX_SET_SESSION:
            return {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        case NOLX_GET_CONFIG_PATH:
            return {kVxdConfigPathQuery};
        default:
            return std::vector<std::uint8_t>(entry.inSize, 0);
    }
}

// For each table entry, the valid input must succeed with exactly the table's output size. One
// input byte more or less is an invalid parameter, one byte less reply room is an insufficient
// buffer, and one byte more reply room is an invalid parameter.
TEST_F(VxdDriverTest, EveryCodeAnswersItsTableSizesAndRefusesOthers) {
    Ok(NOLX_PUT_ITEM, ItemRecord(1, "\\DATA\\*"), 0);  // so that record 1 can be read
    for (const VxdControlCode& entry : kVxdControlCodes) {
        SCOPED_TRACE(entry.name);
        const std::vector<std::uint8_t> in = ValidInput(entry);
        Ok(entry.code, in, entry.outSize);

        std::vector<std::uint8_t> longer = in;
        longer.push_back(0);
        EXPECT_EQ(Call(entry.code, longer, entry.outSize).error, win::ERROR_INVALID_PARAMETER);
        // Empty inputs have no shorter form; GET_ITEM is left out here, and its three-byte input
        // is checked after the loop.
        if (!in.empty() && entry.code != NOLX_GET_ITEM) {
            std::vector<std::uint8_t> shorter(in.begin(), in.end() - 1);
            EXPECT_EQ(Call(entry.code, shorter, entry.outSize).error, win::ERROR_INVALID_PARAMETER);
        }
        if (entry.outSize > 0) {
            const VxdReply reply = Call(entry.code, in, entry.outSize - 1);
            EXPECT_EQ(reply.error, win::ERROR_INSUFFICIENT_BUFFER);
            EXPECT_EQ(reply.out, std::vector<std::uint8_t>(entry.outSize - 1, 0xEE))
                << "a refused request writes nothing";
        }
        // SET_SWITCH is left out because it accepts more reply room, checked after the loop.
        if (entry.code != NOLX_SET_SWITCH) {
            EXPECT_EQ(Call(entry.code, in, entry.outSize + 1).error, win::ERROR_INVALID_PARAMETER);
        }
    }
    // The two exceptions of the protocol: reply room offered to the switch, and the read
    // without input right after a store.
    Ok(NOLX_SET_SWITCH, {1}, 0);
    // kVxdSetSwitchReplyRoom is accepted, but 3 bytes are refused.
    EXPECT_TRUE(Call(NOLX_SET_SWITCH, {1}, kVxdSetSwitchReplyRoom).ok);
    EXPECT_EQ(Call(NOLX_SET_SWITCH, {1}, 3).error, win::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Call(NOLX_GET_ITEM, {0, 0, 0}, DriverItemRecord::kSize).error,
              win::ERROR_INVALID_PARAMETER);
    // An unknown code is not supported, rather than an invalid parameter.
    EXPECT_EQ(Call(999, {}, 0).error, win::ERROR_NOT_SUPPORTED);
    EXPECT_EQ(Call(NOLX_GET_CONFIG_PATH, {2}, kVxdConfigPathSize).error,
              win::ERROR_INVALID_PARAMETER);
}

TEST_F(VxdDriverTest, OpensOnlyInTheNineXFormOnANineXMachine) {
    std::uint8_t status = 0xEE;
    // The call returns 1 on this 9x machine. Below, on the NT machine, it returns -1 and leaves
    // the status byte at 0xEE.
    EXPECT_EQ(CDriverDevice().CallDevice(kVxdDeviceName, NOLX_GET_STATUS, nullptr, 0, &status, 1),
              1);
    EXPECT_EQ(status, 1) << "a fresh install protects";

    halvern_test::TestMachine nt;  // installed last: the calls below go to it
    status = 0xEE;
    EXPECT_EQ(CDriverDevice().CallDevice(kVxdDeviceName, NOLX_GET_STATUS, nullptr, 0, &status, 1),
              -1);
    EXPECT_EQ(status, 0xEE);
}

TEST_F(VxdDriverTest, ItemTableKeepsNumberedRecordsWithinItsCapacity) {
    // A new install holds 256 slots; Edit lowers this to 4 without a control code.
    EXPECT_EQ(OkDword(NOLX_GET_CAPACITY), 256u);
    pc_.Edit([](sim9x::VxdDriverState& state) { state.config.capacity = 4; });
    EXPECT_EQ(OkDword(NOLX_GET_CAPACITY), 4u);

    // A store, then the read without input returns what was kept, reserved bytes zero.
    std::vector<std::uint8_t> record = ItemRecord(1, "\\DATA\\*", 3, 1, 0x1F8FF);
    record[300] = 0x55;  // a reserved byte the driver does not keep
    Ok(NOLX_PUT_ITEM, record, 0);
    const std::vector<std::uint8_t> back = Ok(NOLX_GET_ITEM, {}, DriverItemRecord::kSize);
    record[300] = 0;
    EXPECT_EQ(back, record);
    Ok(NOLX_PUT_ITEM, ItemRecord(2, "\\\\SERVER\\SHARE", DriverItemRecord::kNoDrive), 0);
    // After record 2 is stored, the numbered read still finds record 1 as it was stored.
    EXPECT_EQ(Ok(NOLX_GET_ITEM, Dword(1), DriverItemRecord::kSize), record);

    // Two records: the third read fails with the seek error the client takes for the end.
    EXPECT_EQ(Call(NOLX_GET_ITEM, Dword(3), DriverItemRecord::kSize).error, win::ERROR_SEEK);
    // Number 0 is no record either, because numbering starts at 1.
    EXPECT_EQ(Call(NOLX_GET_ITEM, Dword(0), DriverItemRecord::kSize).error, win::ERROR_SEEK);
    // Slots beyond the capacity do not exist.
    EXPECT_EQ(Call(NOLX_PUT_ITEM, ItemRecord(5, "\\X"), 0).error, win::ERROR_SEEK);
    EXPECT_EQ(Call(NOLX_PUT_ITEM, ItemRecord(0, "\\X"), 0).error, win::ERROR_SEEK);
    // 4 equals the capacity, so it is the last slot; the table then holds records 1, 2 and 4.
    Ok(NOLX_PUT_ITEM, ItemRecord(4, "\\LAST"), 0);
    EXPECT_EQ(pc_.State().config.items.size(), 3u);

    // The configuration file holds the table, and a reset empties both.
    EXPECT_NE(pc_.ConfigFile().find("item 2 255 1 0001f8ff =\\\\SERVER\\SHARE"), std::string::npos)
        << pc_.ConfigFile();
    Ok(NOLX_RESET_ITEMS, {}, 0);
    EXPECT_EQ(Call(NOLX_GET_ITEM, Dword(1), DriverItemRecord::kSize).error, win::ERROR_SEEK);
    EXPECT_EQ(pc_.ConfigFile().find("item "), std::string::npos);

    // The empty user name stands for the machine's own table.
    Ok(NOLX_PUT_ITEM, ItemRecord(1, "\\A"), 0);
    // The reply byte 1 reports that the reset was done.
    EXPECT_EQ(Ok(NOLX_RESET_USER_ITEMS, UserName(""), 1)[0], 1);
    EXPECT_TRUE(pc_.State().config.items.empty());
}

TEST_F(VxdDriverTest, ReadAfterStoreBelongsToTheStoringProcess) {
    Ok(NOLX_PUT_ITEM, ItemRecord(1, "\\A"), 0);
    // The child exits 0 only when its read without input is refused with an invalid parameter,
    // because the store that such a read refers to belongs to the parent.
    const int code = InChild([] {
        return TestVxdMachine::Call(NOLX_GET_ITEM, {}, DriverItemRecord::kSize).error ==
                       win::ERROR_INVALID_PARAMETER
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0) << "another process stored nothing";
}

TEST_F(VxdDriverTest, SettingsPersistInTheConfigurationFile) {
    Ok(NOLX_SET_STATUS, {0}, 0);
    Ok(NOLX_SET_START_ACTIVATION, {1}, 0);
    Ok(NOLX_SET_IDLE_ACTIVATION, {1}, 0);
    Ok(NOLX_SET_IDLE_TIME, Dword(5 * 60000), 0);
    // A password record of 'A' bytes with its set flag at kSetOffset switched on; the driver must
    // hand the same bytes back.
    std::vector<std::uint8_t> password(PasswordRecord::kSize, 0x41);
    password[PasswordRecord::kSetOffset] = 1;
    Ok(NOLX_SET_PASSWORD, password, 0);
    Ok(NOLX_SET_LOGIN_HOTKEY_ON, {1}, 0);
    Ok(NOLX_SET_LOGIN_HOTKEY, {0x26, 0x03, 0x00}, 0);
    Ok(NOLX_SET_ACTIVATE_HOTKEY_ON, {1}, 0);
    Ok(NOLX_SET_ACTIVATE_HOTKEY, {0x1E, 0x00, 0x01}, 0);

    EXPECT_EQ(Ok(NOLX_GET_STATUS, {}, 1)[0], 0);
    EXPECT_EQ(Ok(NOLX_GET_START_ACTIVATION, {}, 1)[0], 1);
    EXPECT_EQ(Ok(NOLX_GET_IDLE_ACTIVATION, {}, 1)[0], 1);
    // Five minutes: 5 × 60000 = 300000 ms.
    EXPECT_EQ(OkDword(NOLX_GET_IDLE_TIME), 300000u);
    EXPECT_EQ(Ok(NOLX_GET_PASSWORD, {}, PasswordRecord::kSize), password);

    std::string error;
    const auto file = sim9x::ParseConfigText(pc_.ConfigFile(), error);
    ASSERT_TRUE(file.has_value()) << error;
    EXPECT_EQ(*file, pc_.State().config) << "the file holds what the driver holds";
    EXPECT_EQ(file->loginHotkey, (std::array<std::uint8_t, 3>{0x26, 0x03, 0x00}));
    EXPECT_EQ(file->activateHotkey, (std::array<std::uint8_t, 3>{0x1E, 0x00, 0x01}));
}

TEST_F(VxdDriverTest, NamedUsersAnswerTheirRecordsAndFlags) {
    EXPECT_EQ(OkDword(NOLX_GET_USER_COUNT), 0u);
    AddUser("Alice", UserRecord::kToolsRight);
    AddUser("bob", 0);
    EXPECT_EQ(OkDword(NOLX_GET_USER_COUNT), 2u);

    struct Case {
        const char* name;
        std::uint8_t found;
        std::uint8_t rights;
    };
    for (const Case& c :
         {Case{"alice", 1, 1}, Case{"BOB", 1, 0}, Case{"carol", 0, 0}, Case{"", 0, 0}}) {
        SCOPED_TRACE(c.name);
        const auto record = Ok(NOLX_GET_USER, UserName(c.name), UserRecord::kSize);
        EXPECT_EQ(record[UserRecord::kFoundOffset], c.found);
        EXPECT_EQ(record[UserRecord::kRightsOffset] & UserRecord::kToolsRight, c.rights);
    }

    // Status and start-up flag: found byte, then the flag; a change answers 1.
    EXPECT_EQ(Ok(NOLX_GET_USER_STATUS, UserName("alice"), 2), (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(Ok(NOLX_SET_USER_STATUS, UserName("alice", {0}), 1)[0], 1);
    EXPECT_EQ(Ok(NOLX_GET_USER_STATUS, UserName("alice"), 2), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(Ok(NOLX_SET_USER_START_ACTIVATION, UserName("bob", {1}), 1)[0], 1);
    EXPECT_EQ(Ok(NOLX_GET_USER_START_ACTIVATION, UserName("bob"), 2),
              (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(Ok(NOLX_GET_USER_STATUS, UserName("carol"), 2), (std::vector<std::uint8_t>{0, 0}));
    // For an unknown user the get answers {0, 0} and the set answers 0.
    EXPECT_EQ(Ok(NOLX_SET_USER_STATUS, UserName("carol", {1}), 1)[0], 0);

    // The password as typed, 16 characters at most.
    std::vector<std::uint8_t> typed(kVxdUserNameSize, 0);
    PutText(typed, 0, kVxdUserNameSize, kVxdUserNameSize - 1, "sesame");
    EXPECT_EQ(Ok(NOLX_SET_USER_PASSWORD, UserName("bob", typed), 1)[0], 1);
    EXPECT_EQ(pc_.State().config.FindUser("bob")->password, "sesame");

    // Per-user items: a reset, then rows stored as record row + 1.
    EXPECT_EQ(Ok(NOLX_RESET_USER_ITEMS, UserName("alice"), 1)[0], 1);
    UserItemRecord item;
    item.SetRow(1);
    item.SetUserName("alice");
    DriverItemRecord record;
    record.SetDrive(3);
    record.SetPath("\\MINE");
    record.SetStatus(1);
    record.SetMask(0xF8FF);
    item.SetItem(record);
    EXPECT_EQ(Ok(NOLX_PUT_USER_ITEM, {item.bytes.begin(), item.bytes.end()}, 1)[0], 1);
    // Row 1 of the record is kept under key 2, the row plus one.
    const auto stored = pc_.State().config.FindUser("alice")->items;
    ASSERT_EQ(stored.count(2), 1u);
    EXPECT_EQ(stored.at(2).path, "\\MINE");
    EXPECT_EQ(stored.at(2).mask, 0xF8FFu);
    item.SetUserName("carol");
    EXPECT_EQ(Ok(NOLX_PUT_USER_ITEM, {item.bytes.begin(), item.bytes.end()}, 1)[0], 0);
    item.SetUserName("alice");
    // With the default capacity of 256, row 256 would be kept as 257, past the table, so the
    // driver answers 0.
    item.SetRow(256);  // beyond the capacity
    EXPECT_EQ(Ok(NOLX_PUT_USER_ITEM, {item.bytes.begin(), item.bytes.end()}, 1)[0], 0);
    EXPECT_EQ(Ok(NOLX_RESET_USER_ITEMS, UserName("carol"), 1)[0], 0);
}

TEST_F(VxdDriverTest, SessionLockNamesItsLockerAndFreesWithIt) {
    auto query = [] { return Ok(NOLX_QUERY_SESSION, {}, SessionReply::kSize); };
    // Byte 0 of the reply tells whether the driver is active, byte 1 whether the session is
    // locked, and the locker's name starts at byte 2.
    std::vector<std::uint8_t> reply = query();
    EXPECT_EQ(reply[0], 1) << "driver active";
    EXPECT_EQ(reply[1], 0) << "free";

    // Byte 0 asks for the lock and the name follows from byte 1; a zero byte 0 asks to unlock.
    std::vector<std::uint8_t> lock(kVxdUserAndByteSize, 0);
    lock[0] = 1;
    EXPECT_EQ(Ok(NOLX_SET_SESSION, lock, 1)[0], 1);
    reply = query();
    EXPECT_EQ(reply[1], 1);
    EXPECT_EQ(reply[2], 0) << "locked under the empty name";

    // The holder may lock again under another name; the reply carries it, cut at 16.
    PutText(lock, 1, kVxdUserNameSize, kVxdUserNameSize - 1, "a-very-long-user-name");
    EXPECT_EQ(Ok(NOLX_SET_SESSION, lock, 1)[0], 1);
    SessionReply session;
    const std::vector<std::uint8_t> locked = query();
    std::copy(locked.begin(), locked.end(), session.bytes.begin());
    // "a-very-long-user-name" has 21 characters, and the first 16 are kept.
    EXPECT_EQ(session.Locker(), "a-very-long-user");

    // Another process cannot take it while the holder runs.
    EXPECT_EQ(InChild([] {
                  std::vector<std::uint8_t> other(kVxdUserAndByteSize, 0);
                  other[0] = 1;
                  // The child's reply byte becomes its exit code, so 0 means it was refused.
                  return TestVxdMachine::Call(NOLX_SET_SESSION, other, 1).out[0];
              }),
              0);

    // Unlocking takes the locker's name.
    std::vector<std::uint8_t> unlock(kVxdUserAndByteSize, 0);
    // An unlock under the empty name answers 0 and the session stays locked. The upper-case name
    // below unlocks it, so the name match ignores case.
    EXPECT_EQ(Ok(NOLX_SET_SESSION, unlock, 1)[0], 0);
    EXPECT_EQ(query()[1], 1);
    PutText(unlock, 1, kVxdUserNameSize, kVxdUserNameSize - 1, "A-VERY-LONG-USER");
    EXPECT_EQ(Ok(NOLX_SET_SESSION, unlock, 1)[0], 1);
    EXPECT_EQ(query()[1], 0);
}

TEST_F(VxdDriverTest, SessionOfAProcessThatHasGoneIsFree) {
    // The child is reaped before its pid goes into the state, so the session names a process that
    // no longer exists and the query must report it free.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    pc_.Edit([&](sim9x::VxdDriverState& state) {
        state.session = {true, "ghost", static_cast<std::uint32_t>(gone), 1};
    });
    EXPECT_EQ(Ok(NOLX_QUERY_SESSION, {}, SessionReply::kSize)[1], 0);
}

TEST_F(VxdDriverTest, SwitchMonitorAndSessionLastUntilTheNextBoot) {
    Ok(NOLX_SET_SWITCH, {0}, 0);
    // The two input bytes are read low byte first: 0x34, 0x12 give 0x1234.
    Ok(NOLX_SET_MONITOR, {0x34, 0x12}, 0);
    std::vector<std::uint8_t> lock(kVxdUserAndByteSize, 0);
    lock[0] = 1;
    Ok(NOLX_SET_SESSION, lock, 1);
    Ok(NOLX_PUT_ITEM, ItemRecord(1, "\\KEPT"), 0);
    EXPECT_EQ(Ok(NOLX_GET_SWITCH, {}, 1)[0], 0);
    EXPECT_EQ(pc_.State().monitor, 0x1234);

    // A new boot id makes the next state read a fresh boot: the switch is on again, the session is
    // free and the monitor is 0, while the items come back from the file.
    pc_.EditSettings([](winsim::MachineSettings& settings) { ++settings.bootId; });
    const sim9x::VxdDriverState state = pc_.State();
    EXPECT_TRUE(state.protectionOn);
    EXPECT_FALSE(state.session.inUse);
    EXPECT_EQ(state.monitor, 0);
    ASSERT_EQ(state.config.items.count(1), 1u) << "the table comes back from the file";
    EXPECT_EQ(state.config.items.at(1).path, "\\KEPT");
}

TEST_F(VxdDriverTest, ReloadTakesUpTheFileOrKeepsWhatItHas) {
    Ok(NOLX_PUT_ITEM, ItemRecord(1, "\\OLD"), 0);
    std::string text = pc_.ConfigFile();
    text.replace(text.find("\\OLD"), 4, "\\NEW");
    pc_.WriteConfigFile(text);
    EXPECT_EQ(pc_.State().config.items.at(1).path, "\\OLD") << "taken up only on request";
    // The reply byte 1 marks a file that was taken up.
    EXPECT_EQ(Ok(NOLX_RELOAD, {}, 1)[0], 1);
    EXPECT_EQ(pc_.State().config.items.at(1).path, "\\NEW");

    // A second line for item 1 makes the file invalid, so the reload answers 0 and the driver
    // keeps \NEW. A missing file below is handled the same way.
    pc_.WriteConfigFile(text + "item 1 3 1 0001f8ff =\\TWICE\n");
    EXPECT_EQ(Ok(NOLX_RELOAD, {}, 1)[0], 0);
    EXPECT_EQ(pc_.State().config.items.at(1).path, "\\NEW");
    pc_.Remove("C:\\WINDOWS\\SYSTEM\\NOLX.CFG");
    EXPECT_EQ(Ok(NOLX_RELOAD, {}, 1)[0], 0);
    EXPECT_EQ(pc_.State().config.items.size(), 1u);
}

TEST_F(VxdDriverTest, ConfigPathIsWhereTheFileIs) {
    const auto reply = Ok(NOLX_GET_CONFIG_PATH, {kVxdConfigPathQuery}, kVxdConfigPathSize);
    EXPECT_EQ(GetText(reply, 0, kVxdConfigPathSize, kVxdConfigPathSize - 1),
              "C:\\WINDOWS\\SYSTEM\\NOLX.CFG");
    // The reply ends in a zero byte.
    EXPECT_EQ(reply[kVxdConfigPathSize - 1], 0);
    EXPECT_TRUE(pc_.Exists("C:\\WINDOWS\\SYSTEM\\NOLX.CFG"));
}

// A change the driver cannot write to its configuration file fails with the write fault and
// leaves both the driver and the file as they were; requests that change no file still work.
TEST_F(VxdDriverTest, UnwritableConfigurationFileFailsWithWriteFault) {
    Ok(NOLX_PUT_ITEM, ItemRecord(1, "\\BEFORE"), 0);
    AddUser("alice", 0);
    const std::string before = pc_.ConfigFile();
    {
        // The fault wrapper sits over the machine's system and is installed only for this block,
        // and DriverWritesFail makes the driver's file writes fail.
        winsim::FaultInjectingSystem faults(pc_.System());
        win::ScopedSystem installed(faults);
        ASSERT_TRUE(faults.DriverWritesFail("nolx"));
        struct Case {
            win::DWORD code;
            std::vector<std::uint8_t> in;
            std::size_t outSize;
        };
        // Each case changes something kept in the file: items, idle time, status, password, a
        // user's flag or the machine's item table.
        for (const Case& c :
             {Case{NOLX_PUT_ITEM, ItemRecord(1, "\\AFTER"), 0}, Case{NOLX_RESET_ITEMS, {}, 0},
              Case{NOLX_SET_IDLE_TIME, Dword(60000), 0}, Case{NOLX_SET_STATUS, {0}, 0},
              Case{NOLX_SET_PASSWORD, std::vector<std::uint8_t>(17, 1), 0},
              Case{NOLX_SET_USER_STATUS, UserName("alice", {0}), 1},
              Case{NOLX_RESET_USER_ITEMS, UserName(""), 1}}) {
            SCOPED_TRACE(c.code);
            EXPECT_EQ(TestVxdMachine::Call(c.code, c.in, c.outSize).error, win::ERROR_WRITE_FAULT);
        }
        // The switch lasts only until the next boot and is not written to the file, and GET_ITEM
        // only reads, so both succeed under the fault.
        EXPECT_TRUE(TestVxdMachine::Call(NOLX_SET_SWITCH, {0}, 0).ok);
        EXPECT_TRUE(TestVxdMachine::Call(NOLX_GET_ITEM, Dword(1), DriverItemRecord::kSize).ok);
    }
    EXPECT_EQ(pc_.ConfigFile(), before);
    EXPECT_EQ(pc_.State().config.items.at(1).path, "\\BEFORE");
    // 0 is the idle time from before the failed set.
    EXPECT_EQ(pc_.State().config.idleTimeMs, 0u);
    // The fault ends with the wrapper.
    Ok(NOLX_SET_IDLE_TIME, Dword(60000), 0);

    // A real failure does the same: a folder where the file should be replaced.
    pc_.Remove("C:\\WINDOWS\\SYSTEM\\NOLX.CFG");
    std::filesystem::create_directories(pc_.HostPath("C:\\WINDOWS\\SYSTEM\\NOLX.CFG") / "x");
    EXPECT_EQ(Call(NOLX_SET_STATUS, {0}, 0).error, win::ERROR_WRITE_FAULT);
    // The refused status change leaves the status at 1.
    EXPECT_EQ(Ok(NOLX_GET_STATUS, {}, 1)[0], 1);
}

// Every process sees one driver: stores made at once by several processes all arrive.
TEST_F(VxdDriverTest, StoresOfSeveralProcessesAllArrive) {
    // Four children store five records each, numbers 1 to 20 with no overlap: child c stores 1 +
    // 5c to 5 + 5c, all within the default capacity of 256.
    constexpr int kChildren = 4;
    constexpr int kEach = 5;
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int i = 0; i < kEach; ++i) {
                const auto number = static_cast<std::uint32_t>(1 + c * kEach + i);
                // A child exits 1 on its first failed store, which fails the status check below.
                if (!TestVxdMachine::Call(NOLX_PUT_ITEM, ItemRecord(number, "\\P"), 0).ok) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(pc_.State().config.items.size(), static_cast<std::size_t>(kChildren * kEach));
    std::string error;
    const auto file = sim9x::ParseConfigText(pc_.ConfigFile(), error);
    ASSERT_TRUE(file.has_value()) << error;
    // The file must hold all 20 records as well, so no child's write overwrote another's.
    EXPECT_EQ(file->items.size(), static_cast<std::size_t>(kChildren * kEach));
}

}  // namespace
