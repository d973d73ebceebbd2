// Settings on Windows 9x, played through the headless backend against an in-memory 9x driver:
// what the dialog shows of the driver's values, what Apply sends (and in which order), the
// per-user requests of a session user, the restrictions of named users, and Uninstall.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/password_codec.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "common/vxd_protocol.h"
#include "halvgate/settings/settings_dlg.h"
#include "platform/sim/fault_injecting_system.h"
#include "platform/win32_api.h"
#include "tests/halvgate/settings/settings_fixture.h"
#include "tests/halvgate/settings/settings_vxd.h"
#include "tests/support/device_call_recorder.h"

namespace halvgate_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Codes = std::vector<win::DWORD>;

// Builds the record the driver holds for a password. The text is cut to 16 characters inside a
// zero-filled 17-byte buffer, so Encode always gets a terminated string, and then the set flag is
// stored. Because tests compare driver bytes against a record from the same encoder, they check
// which text and flag arrived rather than the encoding itself.
halvern::PasswordRecord EncodedRecord(const char* text, std::uint8_t set) {
    std::array<char, 17> plain{};
    std::copy_n(text, ::strnlen(text, 16), plain.begin());
    halvern::PasswordRecord record;
    halvern::CPasswordCodec().Encode(plain.data(), record.bytes.data());
    record.SetSetFlag(set);
    return record;
}

class SettingsWin9xTest : public SettingsTest {
  protected:
    SettingsWin9xTest() : SettingsTest(winsim::Family::Win9x) {
        // Routes the dialog's 9x device calls in this fixture to driver_.
        pc_.System().RegisterDevice(halvern::kVxdDeviceName, driver_, winsim::Family::Win9x);
    }

    // Each run builds a fresh dialog, so only driver_ and the hook counters carry state from one
    // run to the next. The recorder is cleared first so that codes from earlier runs don't mix in.
    // The empty default user is the monitor with no session user.
    ui::headless::Transcript Run(std::string_view text, const char* user = "") {
        halvgate::CSettingsDlg settings;
        settings.SetSessionUserName(user);
        settings.SetMainWindowHooks(
            {[this] { ++keptProtectionOff_; }, [this] { ++mainWindowDestroyed_; }});
        calls_.Forget();
        return Play(settings, Steps(text));
    }
    // The codes from the first `first` on.
    Codes CodesFrom(win::DWORD first) const {
        const Codes all = calls_.Codes();
        // If `first` was never sent, find returns end and the result is empty.
        return Codes(std::find(all.begin(), all.end(), first), all.end());
    }
    // The first `count` codes of Apply: from its user count request (the last one sent, as
    // opening sends the first) on.
    Codes ApplyCodes(std::size_t count) const {
        const Codes all = calls_.Codes();
        // Search from the back to find the last user count request.
        const auto last = std::find(all.rbegin(), all.rend(), halvern::NOLX_GET_USER_COUNT);
        // std::prev(last.base()) turns the reverse iterator into a forward one at that same
        // request. For example, with codes {A, C, B, C, D} and C the count request, the range
        // starts at the second C: {C, D}. With no count request at all, the range is empty.
        Codes codes(last == all.rend() ? all.end() : std::prev(last.base()), all.end());
        // Cuts the result to count; a shorter result stays as it is.
        codes.resize(std::min(count, codes.size()));
        return codes;
    }

    // Members are built in declaration order, so driver_ exists before the constructor body
    // registers it, and calls_ exists before installed_ is built from it.
    std::shared_ptr<SettingsVxd> driver_ = std::make_shared<SettingsVxd>();
    halvern_test::DeviceCallRecorder calls_{pc_.System()};
    win::ScopedSystem installed_{calls_};
};

TEST_F(SettingsWin9xTest, ShowsTheDriversValuesWithoutTheNtOnlyControls) {
    driver_->status = 0;
    driver_->password = EncodedRecord("secret", 1);
    driver_->startActivation = 1;
    driver_->idleActivation = 1;
    driver_->idleTimeMs = 90000;  // a minute and a half shows as 1
    const auto transcript =
        Run("expect text IDC_STATUS \"Inactive\"\n"
            "expect enabled IDC_ACTIVATE\n"
            "expect disabled IDC_STOP\n"
            "expect text IDC_LOGON_PASSWORD \"secret\"\n"
            "expect text IDC_LOGON_RETYPE \"secret\"\n"
            "expect checked IDC_STARTUP_ACTIVATION\n"
            "expect checked IDC_IDLE_ACTIVATION\n"
            "expect enabled IDC_IDLE_MINUTES\n"
            "expect text IDC_IDLE_MINUTES \"1\"\n"
            "expect hidden IDC_ACTION_SETTINGS\n"
            "expect hidden IDC_FLY_PASSWORD\n"
            "expect hidden IDC_SAME_PASSWORD\n"
            "expect enabled IDC_UNINSTALL\n"
            "expect disabled IDC_APPLY\n"
            "escape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    // Read when the window shows, and again when it hides.
    EXPECT_EQ(CodesFrom(halvern::NOLX_GET_STATUS), (Codes{13, 15, 23, 25, 27, 13, 15, 23, 25, 27}));
    EXPECT_THAT(calls_.VxdSizeMismatches(), IsEmpty());

    // A zero idle time shows an empty field rather than "0".
    driver_->idleTimeMs = 0;
    const auto empty = Run("expect text IDC_IDLE_MINUTES \"\"\nescape\n");
    EXPECT_THAT(empty.Failures(), IsEmpty()) << empty.ToText();
}

// A 16-character logon password, Stop, start-up and idle activation after 2 minutes: the
// driver holds the encoded password with its set flag and 120,000 ms.
TEST_F(SettingsWin9xTest, ApplySendsEachValueToTheDriverInOrder) {
    const auto transcript =
        Run("type IDC_LOGON_PASSWORD \"ABCDEFGHIJKLMNOP\"\n"
            "type IDC_LOGON_RETYPE \"ABCDEFGHIJKLMNOP\"\n"
            "click IDC_STOP\n"
            "check IDC_STARTUP_ACTIVATION\n"
            "check IDC_IDLE_ACTIVATION\n"
            "type IDC_IDLE_MINUTES \"2\"\n"
            "click IDC_APPLY\n"
            "answer ok\n"
            "expect disabled IDC_APPLY\n"
            "expect text IDC_STATUS \"Inactive\"\n"
            "click IDC_CLOSE\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Settings had been applied successfully", "Success"));
    EXPECT_EQ(driver_->password.bytes, EncodedRecord("ABCDEFGHIJKLMNOP", 1).bytes);
    EXPECT_EQ(driver_->status, 0);
    EXPECT_EQ(driver_->startActivation, 1);
    EXPECT_EQ(driver_->idleActivation, 1);
    EXPECT_EQ(driver_->idleTimeMs, 120000u);
    // The values, then the refresh that shows what the driver now holds.
    EXPECT_EQ(ApplyCodes(11), (Codes{50, 16, 14, 24, 26, 28, 13, 15, 23, 25, 27}));
    EXPECT_THAT(calls_.VxdSizeMismatches(), IsEmpty());
}

TEST_F(SettingsWin9xTest, IdleMinutesAreTheLeadingDigitsOfFourCharacters) {
    // Each pair is the typed text and the milliseconds the driver must hold. Only the first four
    // characters count, read as digits up to the first non-digit. "12345" keeps 1234, giving 1234
    // × 60000 = 74,040,000 ms. "7x" gives 7 × 60000 = 420,000 ms. Text with no leading digit gives
    // 0.
    for (const auto& [typed, sent] :
         {std::pair{"", 0u}, std::pair{"abc", 0u}, std::pair{"12345", 1234u * 60000},
          std::pair{"7x", 420000u}}) {
        SCOPED_TRACE(typed);
        // Starting from 1 means a result of 0 proves that Apply wrote the value.
        driver_->idleTimeMs = 1;
        // No password in the driver: Apply asks to confirm that there is none.
        const auto transcript =
            Run(std::string("check IDC_IDLE_ACTIVATION\ntype IDC_IDLE_MINUTES \"") + typed +
                "\"\nclick IDC_APPLY\nanswer yes\nanswer ok\nescape\n");
        EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
        EXPECT_EQ(driver_->idleTimeMs, sent);
    }
}

TEST_F(SettingsWin9xTest, PasswordFieldsAreVerifiedAndRemovalIsAsked) {
    struct Case {
        const char* name;
        const char* steps;
        const char* message;
        // 1 means the old password stays in the driver; 0 means the removal went through.
        std::uint8_t setFlagAfter;
    };
    const Case cases[] = {
        {"retype differs", "type IDC_LOGON_RETYPE \"olx\"\nclick IDC_APPLY\nanswer ok\n",
         "Please verify password", 1},
        {"only the retype", "type IDC_LOGON_PASSWORD \"\"\nclick IDC_APPLY\nanswer ok\n",
         "Please verify password", 1},
        {"removal declined",
         "type IDC_LOGON_PASSWORD \"\"\ntype IDC_LOGON_RETYPE \"\"\nclick IDC_APPLY\nanswer no\n",
         "Are you sure to remove password ?", 1},
        {"removal confirmed",
         "type IDC_LOGON_PASSWORD \"\"\ntype IDC_LOGON_RETYPE \"\"\nclick IDC_APPLY\n"
         "answer yes\nanswer ok\n",
         "Are you sure to remove password ?", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a driver holding "old" and an active status, so any change shows
        // up.
        driver_->password = EncodedRecord("old", 1);
        driver_->status = 1;
        // Stop is clicked first, so status would reach the driver as 0 if Apply got that far.
        const auto transcript = Run(std::string("click IDC_STOP\n") + c.steps + "escape\n");
        EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
        EXPECT_TRUE(ShowsMessage(transcript, c.message, "Warning")) << transcript.ToText();
        EXPECT_EQ(driver_->password.SetFlag(), c.setFlagAfter);
        // A stopped Apply sends nothing, the status included.
        EXPECT_EQ(driver_->status, c.setFlagAfter == 0 ? 0 : 1);
        if (c.setFlagAfter == 0) {
            // A confirmed removal writes the encoding of empty text with its flag cleared.
            EXPECT_EQ(driver_->password.bytes, EncodedRecord("", 0).bytes);
        }
    }
}

TEST_F(SettingsWin9xTest, ARefusedPasswordStopsApplyBeforeAnythingElseIsSent) {
    // The recorder makes the password request fail with error 29.
    calls_.FailCall(halvern::NOLX_SET_PASSWORD, 29);
    const auto transcript =
        Run("type IDC_LOGON_PASSWORD \"new\"\ntype IDC_LOGON_RETYPE \"new\"\nclick IDC_STOP\n"
            "click IDC_APPLY\nanswer ok\nanswer ok\nexpect enabled IDC_APPLY\n"
            "escape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Error writing to configuration file...", "Error"));
    EXPECT_TRUE(ShowsMessage(transcript, "Password cannot be changed...", "Error"));
    EXPECT_EQ(ApplyCodes(3), (Codes{50, 16, 13}))
        << "nothing after the refused password but the refresh at hiding";
    // Stop was clicked, but status is still 1 because the status setter never ran.
    EXPECT_EQ(driver_->status, 1);
}

// A session user gets the per-user requests. A user whose status is off shows "Inactive", the
// word the machine-wide status and the Stop button use; only "Active" counts as active.
TEST_F(SettingsWin9xTest, ASessionUserUsesThePerUserRequests) {
    // ALICE has the tools right, status 0, start-up 0 and no password.
    driver_->users.push_back({"ALICE", true, 0, 0, ""});
    const auto transcript =
        Run("expect text IDC_STATUS \"Inactive\"\n"
            "expect enabled IDC_ACTIVATE\n"
            "click IDC_ACTIVATE\n"
            "check IDC_STARTUP_ACTIVATION\n"
            "type IDC_LOGON_PASSWORD \"pw\"\ntype IDC_LOGON_RETYPE \"pw\"\n"
            "click IDC_APPLY\nanswer ok\n"
            "expect text IDC_STATUS \"Active\"\nexpect checked IDC_STARTUP_ACTIVATION\n"
            "escape\n",
            "ALICE");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    const SettingsVxd::User& alice = *driver_->FindUser("ALICE");
    EXPECT_EQ(alice.status, 1);
    EXPECT_EQ(alice.startActivation, 1);
    EXPECT_EQ(alice.password, "pw");
    EXPECT_EQ(driver_->password.SetFlag(), 0) << "the machine-wide password is untouched";
    EXPECT_EQ(ApplyCodes(12), (Codes{50, 36, 52, 48, 41, 26, 28, 51, 15, 40, 25, 27}));
    EXPECT_THAT(calls_.VxdSizeMismatches(), IsEmpty());
    const auto& sent = calls_.Calls();
    // The per-user status request must start with the zero-terminated name and carry the new
    // status at index 17, the byte the driver's setter reads right after the name field.
    const auto statusCall = std::find_if(sent.begin(), sent.end(), [](const auto& call) {
        return call.code == halvern::NOLX_SET_USER_STATUS;
    });
    ASSERT_NE(statusCall, sent.end());
    EXPECT_EQ(std::string(statusCall->in.begin(), statusCall->in.begin() + 6),
              std::string("ALICE\0", 6));
    EXPECT_EQ(statusCall->in[17], 1);
}

TEST_F(SettingsWin9xTest, AFailedUserStatusOrReloadStopsApplyAfterThePassword) {
    // Both passes play the same steps; the two flags choose which driver answer comes back as 0.
    for (const bool statusRefused : {true, false}) {
        SCOPED_TRACE(statusRefused ? "status refused" : "reload failed");
        // Users are reset on each pass so that values from the previous pass don't carry over.
        driver_->users = {{"BOB", true, 0, 0, "old"}};
        driver_->refuseUserStatus = statusRefused;
        driver_->failReload = !statusRefused;
        const auto transcript =
            Run("click IDC_ACTIVATE\ncheck IDC_STARTUP_ACTIVATION\n"
                "type IDC_LOGON_PASSWORD \"new\"\ntype IDC_LOGON_RETYPE \"new\"\n"
                "click IDC_APPLY\nanswer ok\nexpect enabled IDC_APPLY\nescape\n",
                "BOB");
        EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
        EXPECT_TRUE(ShowsMessage(transcript,
                                 statusRefused ? "Sorry, cannot change status..."
                                               : "Sorry, cannot reload configuration files...",
                                 "Error"));
        const SettingsVxd::User& bob = *driver_->FindUser("BOB");
        EXPECT_EQ(bob.password, "new") << "stored before the status";
        EXPECT_EQ(bob.startActivation, 0) << "nothing after the status";
    }
}

// With named users the idle controls stay disabled (also with idle activation on), and a
// session user without the rights bit cannot reach the tools.
TEST_F(SettingsWin9xTest, NamedUsersRestrictTheDialog) {
    driver_->idleActivation = 1;
    // Idle activation is on in the driver, yet the idle controls must stay disabled. CAROL lacks
    // the rights bit and DAVE has it.
    driver_->users = {{"CAROL", false, 1, 0, ""}, {"DAVE", true, 1, 0, ""}};
    const auto carol =
        Run("expect disabled IDC_UNINSTALL\nexpect disabled IDC_CREATE_RESCUE_DISK\n"
            "expect disabled IDC_CONFIG_LOCATION\nexpect disabled IDC_IDLE_ACTIVATION\n"
            "expect disabled IDC_IDLE_MINUTES\nclick IDC_STOP\nexpect disabled IDC_IDLE_MINUTES\n"
            "escape\n",
            "CAROL");
    EXPECT_THAT(carol.Failures(), IsEmpty()) << carol.ToText();
    const auto dave =
        Run("expect enabled IDC_UNINSTALL\nexpect enabled IDC_CREATE_RESCUE_DISK\n"
            "expect disabled IDC_IDLE_ACTIVATION\nexpect disabled IDC_IDLE_MINUTES\nescape\n",
            "DAVE");
    EXPECT_THAT(dave.Failures(), IsEmpty()) << dave.ToText();
    // The empty session name of the monitor is no user of the driver.
    const auto monitor = Run("expect disabled IDC_UNINSTALL\nescape\n");
    EXPECT_THAT(monitor.Failures(), IsEmpty()) << monitor.ToText();
}

TEST_F(SettingsWin9xTest, ADriverThatIsNotLoadedLeavesTheStatusEmpty) {
    // The fault layer wraps the recorder, is installed for this test's scope, and reports the
    // driver's device as not loaded.
    winsim::FaultInjectingSystem faults(calls_);
    const win::ScopedSystem installed(faults);
    faults.DeviceNotLoaded(halvern::kVxdDeviceName);
    std::string steps;
    for (int i = 0; i < 5; ++i) {
        steps += "answer ok\n";  // each read reports the driver missing
    }
    // The same five acknowledgements are needed again for the reads when the window closes.
    const auto transcript = Run(steps +
                                "expect text IDC_STATUS \"\"\nexpect enabled IDC_ACTIVATE\n"
                                "expect disabled IDC_STOP\nclose\n" +
                                steps);
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Error opening Halvern driver...", "Error"));
}

// Same fixture under its own suite name for the uninstall cases.
class UninstallWin9xTest : public SettingsWin9xTest {};

TEST_F(UninstallWin9xTest, SwitchesTheDriverOffAndStartsTheUninstallerFromTheVxdKey) {
    const std::string folder = "C:\\Program Files\\Halvern\\";
    // The size includes the terminating zero, so the stored path is a complete C string.
    halvern::CRegistryStore().WriteLegacyBinaryValue(halvern::reg::kApplicationPath, folder.c_str(),
                                                     static_cast<win::DWORD>(folder.size() + 1));
    const auto transcript = Run("click IDC_UNINSTALL\nanswer yes\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Are you sure to uninstall Halvern 2001 ?", "Warning"));
    EXPECT_FALSE(driver_->switchOn);
    // Right after the driver is switched off, the next request is a read of the switch.
    const Codes codes = CodesFrom(halvern::NOLX_SET_SWITCH);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[1], halvern::NOLX_GET_SWITCH);
    EXPECT_EQ(keptProtectionOff_, 0) << "9x does not keep protection off at the window's end";
    EXPECT_EQ(mainWindowDestroyed_, 1);
}

TEST_F(UninstallWin9xTest, WithoutApplicationPathItStopsSilentlyWithProtectionOff) {
    win::HKEY key = nullptr;
    // ApplicationPath is deleted only if the 9x key opens; without the key there is nothing to
    // delete.
    if (win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, halvern::kVxdKey, &key) == win::ERROR_SUCCESS) {
        win::RegDeleteValueA(key, "ApplicationPath");
        win::RegCloseKey(key);
    }
    const auto transcript = Run("click IDC_UNINSTALL\nanswer yes\nexpect dialog 139\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    // The only message is the uninstall question.
    EXPECT_EQ(MessageCount(transcript), 1);
    EXPECT_FALSE(driver_->switchOn);
    // Protection stays off, but the main window is not destroyed.
    EXPECT_EQ(mainWindowDestroyed_, 0);
}

}  // namespace
}  // namespace halvgate_test
