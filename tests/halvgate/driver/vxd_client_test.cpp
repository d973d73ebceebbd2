// The Windows 9x driver client: what each operation sends, what it makes of the answer, and the
// boxes the reporting ones show for each failure.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/driver_device.h"
#include "common/password_codec.h"
#include "halvgate/driver/vxd_client.h"
#include "platform/sim/fault_injecting_system.h"
#include "tests/halvgate/driver/vxd_test_fixture.h"

namespace halvgate_test {
namespace {

using halvgate::CVxdClient;
using Strings = std::vector<std::string>;
using Codes = std::vector<win::DWORD>;

// The box texts are compared whole, so any change in wording fails these tests.
constexpr const char* kOpenError = "Error opening Halvern driver...";
constexpr const char* kCommError = "Error communicating with Halvern driver...";
constexpr const char* kWriteError = "Error writing to configuration file...";

// Each reporting operation, run once with a fixed request.
struct ReportingOp {
    // Used in failure traces and to check that the failure table below lines up with this list.
    const char* name;
    // The request code that the fixture's device is made to fail for this operation.
    win::DWORD code;
    // Returns the operation's result code so the tests can compare it with the injected error.
    std::function<win::DWORD(CVxdClient&)> run;
};

// Built once and returned by reference, so every call yields the same eight entries in the same
// order. The second test indexes this list in parallel with its own table, so the order must not
// change.
const std::vector<ReportingOp>& ReportingOps() {
    static const std::vector<ReportingOp> ops = {
        {"GetCapacity", halvern::NOLX_GET_CAPACITY,
         [](CVxdClient& c) {
             std::uint32_t capacity = 0;
             return c.GetCapacity(capacity);
         }},
        {"GetLogonPassword", halvern::NOLX_GET_PASSWORD,
         [](CVxdClient& c) {
             halvern::PasswordRecord record;
             return c.GetLogonPassword(record);
         }},
        {"SetLogonPassword", halvern::NOLX_SET_PASSWORD,
         [](CVxdClient& c) { return c.SetLogonPassword(halvern::PasswordRecord{}); }},
        {"SetByteSetting", halvern::NOLX_SET_STATUS,
         [](CVxdClient& c) { return c.SetByteSetting(halvern::NOLX_SET_STATUS, 1); }},
        {"SetSetting", halvern::NOLX_SET_IDLE_TIME,
         [](CVxdClient& c) {
             const std::array<std::uint8_t, 4> ms{0x60, 0xEA, 0, 0};
             return c.SetSetting(halvern::NOLX_SET_IDLE_TIME, ms);
         }},
        {"GetByteSetting", halvern::NOLX_GET_STATUS,
         [](CVxdClient& c) {
             std::uint8_t value = 0;
             return c.GetByteSetting(halvern::NOLX_GET_STATUS, value);
         }},
        {"GetSetting", halvern::NOLX_GET_IDLE_TIME,
         [](CVxdClient& c) {
             std::array<std::uint8_t, 4> out{};
             return c.GetSetting(halvern::NOLX_GET_IDLE_TIME, out);
         }},
        {"SetMonitorWindow", halvern::NOLX_SET_MONITOR,
         [](CVxdClient& c) {
             // SetMonitorWindow returns nothing. The lambda returns 0, and the tests skip the
             // result check for this entry by its code.
             c.SetMonitorWindow(true);
             return win::DWORD{0};
         }},
    };
    return ops;
}

using VxdClientTest = VxdTest;

TEST_F(VxdClientTest, WithoutTheDriverReportingOperationsSayItAndSilentOnesStayQuiet) {
    winsim::FaultInjectingSystem faults(calls_);
    win::ScopedSystem installed(faults);
    // With the device absent, each reporting operation must fail before any request is sent.
    faults.DeviceNotLoaded(halvern::kVxdDeviceName);
    CVxdClient client;
    for (const ReportingOp& op : ReportingOps()) {
        const win::DWORD result = op.run(client);
        // Each entry except the monitor returns ERROR_FILE_NOT_FOUND.
        if (op.code != halvern::NOLX_SET_MONITOR) {
            EXPECT_EQ(result, win::ERROR_FILE_NOT_FOUND) << op.name;
        }
    }
    // Each reporting operation shows the open error exactly once, one box per entry.
    EXPECT_EQ(Messages(), Strings(ReportingOps().size(), kOpenError));

    // QuerySession, GetUserCount, GetUserRights, SetUserStatus, SetSession and SwitchOffProtection
    // fail quietly. They return false, -1 or kUserStatusNotChanged and add no box.
    halvern::SessionReply session;
    EXPECT_FALSE(client.QuerySession(session));
    EXPECT_FALSE(client.GetUserCount());
    EXPECT_FALSE(client.GetUserRights(halvern::VxdUserName{}));
    EXPECT_EQ(client.SetUserStatus(halvern::VxdUserName{}, 1), CVxdClient::kUserStatusNotChanged);
    EXPECT_EQ(client.SetSession(1, halvern::VxdUserName{}), -1);
    client.SwitchOffProtection(halvern::NOLX_GET_SWITCH, halvern::NOLX_SET_SWITCH);
    EXPECT_EQ(Messages().size(), ReportingOps().size());
    // No device call was recorded, so none of the operations got as far as the device.
    EXPECT_TRUE(calls_.Calls().empty());
}

// The box each reporting operation shows for errors 25, 29 and any other.
TEST_F(VxdClientTest, EachFailedRequestShowsTheMessageOfItsOperationAndError) {
    struct Expected {
        const char* name;
        const char* on25;
        const char* on29;
    };
    // A nullptr means no box at all. GetCapacity stays quiet on ERROR_SEEK (25).
    const Expected table[] = {
        {"GetCapacity", nullptr, kCommError},
        {"GetLogonPassword", kCommError, kWriteError},
        {"SetLogonPassword", kCommError, kWriteError},
        {"SetByteSetting", kCommError, kWriteError},
        {"SetSetting", kCommError, kWriteError},
        {"GetByteSetting", kCommError, kCommError},
        {"GetSetting", kCommError, kCommError},
        {"SetMonitorWindow", kCommError, kCommError},
    };
    // Guards the parallel indexing below: a reordered or extra operation stops the test instead of
    // checking the wrong row.
    ASSERT_EQ(std::size(table), ReportingOps().size());
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const ReportingOp& op = ReportingOps()[i];
        ASSERT_STREQ(op.name, table[i].name);
        // ERROR_GEN_FAILURE stands for any other error, which every operation reports with the
        // communication box.
        for (const win::DWORD error :
             {win::ERROR_SEEK, win::ERROR_WRITE_FAULT, win::ERROR_GEN_FAILURE}) {
            SCOPED_TRACE(std::string(op.name) + " error " + std::to_string(error));
            // Messages() accumulates across iterations. Only the boxes added after this count
            // belong to the current operation and error.
            const std::size_t before = Messages().size();
            device_->Fail(op.code, error);
            // A fresh client per run, so nothing from the previous failure carries over.
            CVxdClient client;
            const win::DWORD result = op.run(client);
            if (op.code != halvern::NOLX_SET_MONITOR) {
                EXPECT_EQ(result, error);
            }
            const char* expected = error == win::ERROR_SEEK          ? table[i].on25
                                   : error == win::ERROR_WRITE_FAULT ? table[i].on29
                                                                     : kCommError;
            const Strings all = Messages();
            const Strings shown(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
            EXPECT_EQ(shown, expected == nullptr ? Strings{} : Strings{expected});
        }
    }
}

// A reply shorter than the code's output is no answer: nothing of it is taken.
TEST_F(VxdClientTest, ShortRepliesAreFailuresAndNothingOfThemIsRead) {
    device_->Answer(halvern::NOLX_GET_CAPACITY, {0x00, 0x01, 0x00});
    device_->Answer(halvern::NOLX_GET_USER_COUNT, {5, 0});
    // Sixteen bytes, while a password sent to the driver is seventeen.
    device_->Answer(halvern::NOLX_GET_PASSWORD, Bytes(16, {{0, 'x'}}));
    // Active, in use, locked by "BO" -- but the last byte is missing.
    device_->Answer(halvern::NOLX_QUERY_SESSION, Bytes(18, {{0, 1}, {1, 1}, {2, 'B'}, {3, 'O'}}));
    device_->Answer(halvern::NOLX_GET_USER, Bytes(154, {{0, 1}, {153, 1}}));
    device_->Answer(halvern::NOLX_GET_IDLE_TIME, {1, 2});

    CVxdClient client;
    // Prefilled with 7 so the test can see that a short reply leaves the output untouched.
    std::uint32_t capacity = 7;
    EXPECT_EQ(client.GetCapacity(capacity), win::ERROR_INVALID_DATA);
    EXPECT_EQ(capacity, 7u);
    EXPECT_FALSE(client.GetUserCount());
    halvern::PasswordRecord password;
    EXPECT_NE(client.GetLogonPassword(password), 0u);
    EXPECT_EQ(password.bytes, halvern::PasswordRecord{}.bytes);
    halvern::SessionReply session;
    EXPECT_FALSE(client.QuerySession(session));
    EXPECT_EQ(session.Locker(), "");
    EXPECT_FALSE(client.GetUserRights(halvern::MakeVxdUserName("BO")));
    // Prefilled with 9s for the same reason.
    std::array<std::uint8_t, 4> idle{9, 9, 9, 9};
    EXPECT_NE(client.GetSetting(halvern::NOLX_GET_IDLE_TIME, idle), 0u);
    EXPECT_EQ(idle, (std::array<std::uint8_t, 4>{9, 9, 9, 9}));
    // Only the three reporting operations of this test show a box: GetCapacity, GetLogonPassword
    // and GetSetting. GetUserCount, QuerySession and GetUserRights fail quietly, as in the first
    // test.
    EXPECT_EQ(Messages(), (Strings{kCommError, kCommError, kCommError}));
}

TEST_F(VxdClientTest, TheSessionIsFreeOnlyWhenTheDriverIsActiveAndNobodyHoldsIt) {
    struct Case {
        std::uint8_t active, inUse;
        const char* locker;
        bool free;
    };
    for (const Case& c : {Case{1, 0, "", true}, Case{0, 0, "", false}, Case{1, 1, "", false},
                          Case{1, 1, "SIXTEEN_CHARS_XY", false}}) {
        // Byte 0 carries the active flag and byte 1 the in-use flag. The locker name is copied
        // from byte 2 without its terminator, so the sixteen-character name fills bytes 2 to 17.
        auto reply = Bytes(19, {{0, c.active}, {1, c.inUse}});
        for (std::size_t i = 0; c.locker[i] != 0; ++i) {
            reply[2 + i] = static_cast<std::uint8_t>(c.locker[i]);
        }
        device_->Answer(halvern::NOLX_QUERY_SESSION, reply);
        halvern::SessionReply session;
        // True only for active 1 with in-use 0. Any other pair reports the session as not free.
        EXPECT_EQ(CVxdClient().QuerySession(session), c.free) << int(c.active) << int(c.inUse);
        // The locker name is returned whether or not the session is free.
        EXPECT_EQ(session.Locker(), c.locker);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(VxdClientTest, UserCountAndRightsAreTrueOnlyForAPositiveAnswer) {
    // An all-zero answer is false while {0, 1, 0, 0} is true. A nonzero byte beyond the first
    // still counts as a positive answer.
    device_->Answer(halvern::NOLX_GET_USER_COUNT, {0, 0, 0, 0});
    EXPECT_FALSE(CVxdClient().GetUserCount());
    device_->Answer(halvern::NOLX_GET_USER_COUNT, {0, 1, 0, 0});
    EXPECT_TRUE(CVxdClient().GetUserCount());
    device_->Fail(halvern::NOLX_GET_USER_COUNT, win::ERROR_GEN_FAILURE);
    EXPECT_FALSE(CVxdClient().GetUserCount());

    const auto bob = halvern::MakeVxdUserName("BOB");
    // Byte 0 and byte 153 decide the result: 1 with 0x03 is true, 1 with 0x02 is false, and 0 at
    // byte 0 is false even with 0x01 at 153.
    device_->Answer(halvern::NOLX_GET_USER, Bytes(512, {{0, 1}, {153, 0x03}}));
    EXPECT_TRUE(CVxdClient().GetUserRights(bob));
    device_->Answer(halvern::NOLX_GET_USER, Bytes(512, {{0, 1}, {153, 0x02}}));
    EXPECT_FALSE(CVxdClient().GetUserRights(bob));
    device_->Answer(halvern::NOLX_GET_USER, Bytes(512, {{0, 0}, {153, 0x01}}));
    EXPECT_FALSE(CVxdClient().GetUserRights(bob));
    // The request input is exactly the name bytes, nothing added.
    EXPECT_EQ(calls_.Calls().back().in, std::vector<std::uint8_t>(bob.begin(), bob.end()));
    EXPECT_TRUE(calls_.VxdSizeMismatches().empty());
}

TEST_F(VxdClientTest, SetUserStatusTellsANotChangedStatusFromOneNotReloaded) {
    const auto name = halvern::MakeVxdUserName("ANN");
    struct Case {
        bool setOk;
        std::uint8_t changed;
        bool reloadOk;
        std::uint8_t reloaded;
        int result;
        Codes codes;
    };
    // A failed set or a set answered 0 stops after code 52 and gives kUserStatusNotChanged. Only a
    // set answered 1 goes on to the reload (48). A reload that fails or answers 0 gives
    // kUserStatusNotReloaded.
    const Case cases[] = {
        {false, 0, true, 1, CVxdClient::kUserStatusNotChanged, {52}},
        {true, 0, true, 1, CVxdClient::kUserStatusNotChanged, {52}},
        {true, 1, false, 0, CVxdClient::kUserStatusNotReloaded, {52, 48}},
        {true, 1, true, 0, CVxdClient::kUserStatusNotReloaded, {52, 48}},
        {true, 1, true, 1, CVxdClient::kUserStatusChanged, {52, 48}},
    };
    for (const Case& c : cases) {
        // Cleared per case so that Codes() and the first call refer to this case alone.
        calls_.Forget();
        if (c.setOk) {
            device_->Answer(halvern::NOLX_SET_USER_STATUS, {c.changed});
        } else {
            device_->Fail(halvern::NOLX_SET_USER_STATUS, win::ERROR_GEN_FAILURE);
        }
        if (c.reloadOk) {
            device_->Answer(halvern::NOLX_RELOAD, {c.reloaded});
        } else {
            device_->Fail(halvern::NOLX_RELOAD, win::ERROR_WRITE_FAULT);
        }
        EXPECT_EQ(CVxdClient().SetUserStatus(name, 1), c.result);
        EXPECT_EQ(calls_.Codes(), c.codes);
        std::vector<std::uint8_t> input(name.begin(), name.end());
        input.push_back(1);
        // The set request is the name bytes followed by the status byte.
        EXPECT_EQ(calls_.Calls().front().in, input);
    }
    // None of these failures shows a box.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(VxdClientTest, SessionNamesAreCutAtSixteenCharactersAndTheLockByteComesFirst) {
    // Twenty characters go in, but only sixteen are kept, and byte 16 stays zero.
    const auto name = halvern::MakeVxdUserName("A_NAME_OF_20_CHARS__");
    EXPECT_EQ(halvern::VxdUserNameText(name), "A_NAME_OF_20_CHA");
    EXPECT_EQ(name[16], 0);
    EXPECT_EQ(CVxdClient().SetSession(1, name), 1);
    std::vector<std::uint8_t> expected{1};
    expected.insert(expected.end(), name.begin(), name.end());
    // The lock byte is sent first, then all the name bytes including the terminating zero.
    EXPECT_EQ(calls_.Calls().back().in, expected);
    EXPECT_TRUE(calls_.VxdSizeMismatches().empty());
}

TEST_F(VxdClientTest, SetLogonPasswordSendsTheEncodedTextAndTheCallersSetFlag) {
    halvern::PasswordRecord plain;  // the empty text: the password is being removed
    plain.SetSetFlag(0);
    ASSERT_EQ(CVxdClient().SetLogonPassword(plain), 0u);
    std::array<char, 17> empty{};
    // The expected bytes are made with the same codec from a zeroed seventeen-character buffer.
    std::array<win::BYTE, 16> encoded{};
    halvern::CPasswordCodec().Encode(empty.data(), encoded.data());
    std::vector<std::uint8_t> expected(encoded.begin(), encoded.end());
    // The set flag, 0 here, follows the sixteen encoded bytes.
    expected.push_back(0);
    EXPECT_EQ(calls_.Calls().back().in, expected);

    halvern::PasswordRecord secret;
    const std::string text = "secret";
    std::copy(text.begin(), text.end(), secret.bytes.begin());
    secret.SetSetFlag(1);
    const halvern::PasswordRecord before = secret;
    ASSERT_EQ(CVxdClient().SetLogonPassword(secret), 0u);
    // Encoding leaves the caller's record as it was.
    EXPECT_EQ(secret.bytes, before.bytes);
    const auto& sent = calls_.Calls().back().in;
    ASSERT_EQ(sent.size(), 17u);
    EXPECT_EQ(sent[16], 1);
    // The sent bytes must match "secret" under the codec, so the plain text is never sent.
    EXPECT_TRUE(halvern::CPasswordCodec().Matches("secret", sent.data()));
}

TEST_F(VxdClientTest, SwitchOffProtectionReadsTheSwitchOnlyAfterASuccessfulSet) {
    CVxdClient().SwitchOffProtection(halvern::NOLX_GET_SWITCH, halvern::NOLX_SET_SWITCH);
    // When the set fails below, only 22 is sent. So 22 is the set and 21 the read made after it.
    EXPECT_EQ(calls_.Codes(), (Codes{22, 21}));
    // The set sends one zero byte and expects two bytes back.
    EXPECT_EQ(calls_.Calls()[0].in, std::vector<std::uint8_t>{0});
    EXPECT_EQ(calls_.Calls()[0].outSize, 2u);
    EXPECT_TRUE(calls_.VxdSizeMismatches().empty());

    calls_.Forget();
    device_->Fail(halvern::NOLX_SET_SWITCH, win::ERROR_GEN_FAILURE);
    CVxdClient().SwitchOffProtection(halvern::NOLX_GET_SWITCH, halvern::NOLX_SET_SWITCH);
    // After a failed set the switch is not read, and no box is shown.
    EXPECT_EQ(calls_.Codes(), (Codes{22}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(VxdClientTest, TheMonitorRegistersWithANonzeroValueAndLeavesWithZero) {
    CVxdClient().SetMonitorWindow(true);
    CVxdClient().SetMonitorWindow(false);
    ASSERT_EQ(calls_.Codes(), (Codes{9, 9}));
    // Registering sends two bytes that are not both zero; leaving sends two zero bytes. Both use
    // code 9.
    EXPECT_NE(calls_.Calls()[0].in, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(calls_.Calls()[1].in, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_TRUE(calls_.VxdSizeMismatches().empty());
}

TEST(VxdCallDeviceTest, TheVirtualDeviceOpenFormReachesTheDriverOnlyOnA9xMachine) {
    for (const auto family : {winsim::Family::Win9x, winsim::Family::Nt}) {
        halvern_test::TestMachine pc(family, halvern_test::TestMachine::Setup::Bare);
        auto device = std::make_shared<ScriptedVxd>();
        device->Answer(halvern::NOLX_GET_CAPACITY, {0x00, 0x01, 0, 0});
        // The device is registered for the 9x family only, on machines of each family.
        pc.System().RegisterDevice(halvern::kVxdDeviceName, device, winsim::Family::Win9x);
        std::array<std::uint8_t, 4> out{};
        const win::LONG got = halvern::CDriverDevice().CallDevice(
            halvern::kVxdDeviceName, halvern::NOLX_GET_CAPACITY, nullptr, 0, out.data(), 4);
        // The call returns the four bytes read on 9x and -1 on NT.
        EXPECT_EQ(got, family == winsim::Family::Win9x ? 4 : -1);
    }
}

}  // namespace
}  // namespace halvgate_test
