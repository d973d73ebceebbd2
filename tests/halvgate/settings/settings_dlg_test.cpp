// The Settings dialog on NT, played as the user plays it: what it shows of the header and the
// registry, the enabling rules, Apply (the header written beside the item file, the driver's
// reload, the idle time for zuvud.dll), its refusals and failures, and Close.
#include "halvgate/settings/settings_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/registry_keys.h"
#include "halvgate/settings/settings_dlg_ids.h"
#include "platform/sim/fault_injecting_system.h"
#include "tests/halvgate/settings/settings_fixture.h"

namespace halvgate_test {
namespace {

using halvern::ConfigHeader;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
namespace ids = halvgate::settings_dlg;

// The registry key under HKEY_LOCAL_MACHINE where the dialog keeps the ModguardStatus and
// ModguardProtectionLevel numbers.
constexpr const char* kService = halvern::kServiceKey;
// Two item records that an apply of the settings must keep as they are.
const std::string kRecords = std::string(402, 'a') + std::string(402, 'b');

// Uses the fixture's default NT machine, with no extra state.
class SettingsDlgTest : public SettingsTest {};

// The dialog shows the main window's header, not the item file, so no file is written here.
TEST_F(SettingsDlgTest, OpensWithTheHeaderAndTheProgramGuardValues) {
    header_ = HeaderWith("alpha", "alpha");
    header_.SetProtectionStatus(0);
    header_.SetStartupActivation(0);
    header_.SetIdleActivation(1);
    // The idle field shows whole minutes: 150 seconds / 60 = 2, with the remainder dropped.
    header_.SetIdleTimeSeconds(150);
    // With status 1, the hidden guard checkbox starts checked and reads "Active". With level 2,
    // the Lower radio button starts checked.
    SetRegistryNumber(kService, "ModguardStatus", 1);
    SetRegistryNumber(kService, "ModguardProtectionLevel", 2);
    // The hidden controls still report their checked state and text, though a user cannot click
    // them.
    ui::headless::Script script = Steps(
        "expect dialog \"Halvern 2001 Special Edition Settings\"\n"
        "expect text IDC_STATUS \"Inactive\"\n"
        "expect enabled IDC_ACTIVATE\n"
        "expect disabled IDC_STOP\n"
        "expect unchecked IDC_STARTUP_ACTIVATION\n"
        "expect checked IDC_IDLE_ACTIVATION\n"
        "expect enabled IDC_IDLE_MINUTES\n"
        "expect text IDC_IDLE_MINUTES \"2\"\n"  // 150 seconds
        "expect checked IDC_SAME_PASSWORD\n"
        "expect disabled IDC_FLY_PASSWORD\n"
        "expect disabled IDC_FLY_RETYPE\n"
        "expect disabled IDC_APPLY\n"
        "expect text IDC_FLY_PASSWORD_LABEL \"On the Fly Password\"\n"
        "expect text IDC_FLY_RETYPE_LABEL \"Please retype\"\n"
        "expect text IDC_ACTION_SETTINGS_LABEL "
        "\"Setup action settings such as prompt action, etc.\"\n"
        "expect hidden IDC_CONFIG_LOCATION\n"
        "expect hidden IDC_GUARD_STATUS\n"
        "expect checked IDC_GUARD_STATUS\n"
        "expect text IDC_GUARD_STATUS \"Active\"\n"
        "expect checked IDC_GUARD_LEVEL_LOWER\n"
        "expect enabled IDC_GUARD_LEVEL_LOWER\n");
    // Call runs the lambda against the live dialog at this point of the script. All four password
    // fields show the decoded "alpha" from the header.
    script.Call([](ui::Dialog& dialog) {
        for (int id : {ids::IDC_LOGON_PASSWORD.value, ids::IDC_LOGON_RETYPE.value,
                       ids::IDC_FLY_PASSWORD.value, ids::IDC_FLY_RETYPE.value}) {
            EXPECT_EQ(dialog.GetDlgItemText(id), "alpha") << id;
        }
    });
    // Escape ends the dialog, so the test needs no answer to a question.
    script.Append("escape");
    const auto transcript = RunSettings(script);
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
}

// Enter and Escape end the dialog at once: no question, nothing applied.
TEST_F(SettingsDlgTest, EnterAndEscapeEndItAtOnceWithoutApplying) {
    WriteItemFile(header_, kRecords);
    const std::string before = ItemFileBytes();
    // The same edits run twice, once ended by Enter and once by Escape. Each run starts from the
    // unchanged file and header.
    for (const char* key : {"enter", "escape"}) {
        const auto transcript =
            RunSettings(std::string("click IDC_STOP\ntype IDC_IDLE_MINUTES \"7\"\n") + key);
        EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
        // Not even the "Changes had been made" question appears, although Stop and the idle field
        // changed the dialog.
        EXPECT_EQ(MessageCount(transcript), 0) << key;
        EXPECT_EQ(ItemFileBytes(), before) << key;
        // Stop changed only the dialog's working copy. The main window's header keeps its status
        // of 1.
        EXPECT_EQ(header_.ProtectionStatus(), 1) << key;
    }
    EXPECT_EQ(Driver().reloads, 1u);  // the driver's start only
    EXPECT_THAT(ZuvudCalls(), IsEmpty());
}

TEST_F(SettingsDlgTest, ApplyWritesTheHeaderBesideTheRecordsReloadsAndSetsTheIdleTime) {
    // The two records behind the header let the test check that Apply rewrites only the header.
    WriteItemFile(header_, kRecords);
    const auto transcript = RunSettings(
        "type IDC_LOGON_PASSWORD \"alpha\"\n"
        "type IDC_LOGON_RETYPE \"alpha\"\n"
        "type IDC_FLY_PASSWORD \"beta\"\n"
        "type IDC_FLY_RETYPE \"beta\"\n"
        "click IDC_STOP\n"
        "expect enabled IDC_ACTIVATE\n"
        "uncheck IDC_STARTUP_ACTIVATION\n"
        "check IDC_IDLE_ACTIVATION\n"
        "type IDC_IDLE_MINUTES \"90\"\n"
        "expect enabled IDC_APPLY\n"
        "click IDC_APPLY\n"
        "answer ok\n"
        "expect disabled IDC_APPLY\n"
        "click IDC_CLOSE\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    // The OK answer in the script dismisses this message. After it, Apply is disabled again
    // because nothing differs from the file.
    EXPECT_TRUE(ShowsMessage(transcript, "Changes had been applied successfully", "Success!"));
    EXPECT_THAT(transcript.ToText(), Not(HasSubstr("Warning")));  // nothing left to save

    // FileHeader returns nothing when the file is shorter than a header or its checksum is wrong.
    const auto file = FileHeader();
    ASSERT_TRUE(file.has_value()) << "the checksum must match";
    // Everything past the header's kSize bytes must be the same 804 record bytes as before.
    EXPECT_EQ(ItemFileBytes().substr(ConfigHeader::kSize), kRecords);
    EXPECT_EQ(file->ProtectionStatus(), 0);
    EXPECT_EQ(file->StartupActivation(), 0);
    EXPECT_EQ(file->IdleActivation(), 1);
    EXPECT_EQ(file->IdleTimeSeconds(), 5400u);  // 90 minutes, although the label says 1-60
    EXPECT_EQ(file->LogonPasswordSet(), 1);
    EXPECT_EQ(PlainPassword(file->LogonPassword()), "alpha");
    EXPECT_EQ(file->FlyPasswordSet(), 1);
    EXPECT_EQ(PlainPassword(file->FlyPassword()), "beta");
    // The script never touched the action settings, so the prompt action keeps its starting value.
    EXPECT_EQ(file->PromptAction(), 2u);
    EXPECT_EQ(header_, *file) << "the main window's header holds what was written";

    const simnt::NtDriverState driver = Driver();
    // One reload comes from the driver's start and one from this Apply.
    EXPECT_EQ(driver.reloads, 2u);
    EXPECT_EQ(driver.header, *file);
    // The driver read both 402-byte records from the rewritten file.
    EXPECT_EQ(driver.items.size(), 2u);
    // ZuvudCalls has removed the process id. The first argument is 1 here, where idle activation
    // is checked, and the second is 90 minutes × 60 = 5400 seconds.
    EXPECT_THAT(ZuvudCalls(), ElementsAre("SetIdleTime 1 5400"));
    // The program guard values are written on every apply.
    EXPECT_EQ(RegistryNumber(kService, "ModguardStatus"), 0u);
    EXPECT_EQ(RegistryNumber(kService, "ModguardProtectionLevel"), 1u);
}

// The text typed into the idle field and the seconds the header must then hold.
struct IdleCase {
    const char* typed;
    std::uint32_t seconds;
};

// A parameterized form of the fixture: each IdleCase runs the same script on a fresh machine.
class IdleField : public SettingsTest, public ::testing::WithParamInterface<IdleCase> {};

// Numbers are the leading digits; a run of digits too long for the header's seconds is held
// at the largest number of minutes that fits instead of wrapping around.
TEST_P(IdleField, StoresItsLeadingDigitsAsMinutes) {
    // The script checks idle activation, types the text, applies, dismisses the success box and
    // leaves with Escape.
    const auto transcript =
        RunSettings(std::string("check IDC_IDLE_ACTIVATION\ntype IDC_IDLE_MINUTES \"") +
                    GetParam().typed + "\"\nclick IDC_APPLY\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    ASSERT_TRUE(FileHeader().has_value());
    EXPECT_EQ(FileHeader()->IdleTimeSeconds(), GetParam().seconds);
    // zuvud.dll is told the same seconds that the file holds.
    EXPECT_THAT(ZuvudCalls(), ElementsAre("SetIdleTime 1 " + std::to_string(GetParam().seconds)));
}

// "12ab" keeps 12 minutes, which is 720 seconds. "99999999999" is held at 71582788 minutes, which
// is 4294967280 seconds, the largest multiple of 60 that fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(Texts, IdleField,
                         ::testing::Values(IdleCase{"abc", 0}, IdleCase{"90", 5400},
                                           IdleCase{"", 0}, IdleCase{"12ab", 720},
                                           IdleCase{"99999999999", 71582788u * 60}));

TEST_F(SettingsDlgTest, ClearingBothLogonFieldsRemovesThePasswordWithoutAQuestion) {
    // Both passwords start set, so the test can show that only the logon one is removed.
    header_ = HeaderWith("alpha", "beta");
    WriteItemFile(header_);
    const auto transcript = RunSettings(
        "type IDC_LOGON_PASSWORD \"\"\n"
        "type IDC_LOGON_RETYPE \"\"\n"
        "click IDC_APPLY\n"
        "answer ok\n"
        "escape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    // Clearing both logon fields counts as removing the password, not as a mismatch, so the
    // success box is the only message.
    EXPECT_EQ(MessageCount(transcript), 1);  // the success, nothing asked
    const auto file = FileHeader();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->LogonPasswordSet(), 0);
    // The removed password's encoded bytes do not stay behind in the file.
    for (std::uint8_t b : file->LogonPassword()) {
        EXPECT_EQ(b, 0);
    }
    // The on-the-fly password is a separate field and survives the removal.
    EXPECT_EQ(PlainPassword(file->FlyPassword()), "beta");
}

TEST_F(SettingsDlgTest, UseTheSamePasswordCopiesTheLogonFieldIntoBothOnTheFlyFields) {
    // Checking the box copies the current logon text into both on-the-fly fields at once and
    // disables them.
    ui::headless::Script script = Steps(
        "type IDC_LOGON_PASSWORD \"first\"\n"
        "check IDC_SAME_PASSWORD\n"
        "expect disabled IDC_FLY_PASSWORD\n"
        "expect disabled IDC_FLY_RETYPE\n");
    script.Call([](ui::Dialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(ids::IDC_FLY_PASSWORD), "first");
        EXPECT_EQ(dialog.GetDlgItemText(ids::IDC_FLY_RETYPE), "first");
    });
    // The on-the-fly fields follow the logon field as it changes. Text in the logon retype field
    // is not copied.
    script.Append(
        "type IDC_LOGON_PASSWORD \"second\"\n"
        "type IDC_LOGON_RETYPE \"other\"\n");
    script.Call([](ui::Dialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(ids::IDC_FLY_PASSWORD), "second");
        EXPECT_EQ(dialog.GetDlgItemText(ids::IDC_FLY_RETYPE), "second");
    });
    // Unchecking the box gives the on-the-fly fields back to the user.
    script.Append("uncheck IDC_SAME_PASSWORD\nexpect enabled IDC_FLY_PASSWORD\nescape\n");
    const auto transcript = RunSettings(script);
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
}

TEST_F(SettingsDlgTest, MismatchedFieldsStopApplyBeforeTheFileWithTheFocusOnTheField) {
    WriteItemFile(header_, kRecords);
    const std::string before = ItemFileBytes();
    // The dialog is built here instead of through RunSettings so that its working copy can be
    // inspected after it closes.
    halvgate::CSettingsDlg settings;
    settings.SetUpNt(&header_, kItemFile);
    // The first Apply stops on the logon mismatch and leaves Apply enabled. After the retype is
    // fixed, the second stops on the on-the-fly fields because their retype is still empty.
    const auto transcript = Play(settings, Steps("type IDC_LOGON_PASSWORD \"alpha\"\n"
                                                 "type IDC_LOGON_RETYPE \"alpah\"\n"
                                                 "click IDC_GUARD_STATUS\n"  // refused: hidden
                                                 "invoke IDC_GUARD_STATUS\n"
                                                 "click IDC_APPLY\n"
                                                 "answer ok\n"
                                                 "expect focused IDC_LOGON_PASSWORD\n"
                                                 "expect enabled IDC_APPLY\n"
                                                 "type IDC_LOGON_RETYPE \"alpha\"\n"
                                                 "type IDC_FLY_PASSWORD \"beta\"\n"
                                                 "click IDC_APPLY\n"
                                                 "answer ok\n"
                                                 "expect focused IDC_FLY_PASSWORD\n"
                                                 "escape\n"));
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Please verify password ...", "Error"));
    EXPECT_TRUE(ShowsMessage(transcript, "Please verify on the fly password...", "Error"));
    // Neither refusal reaches the item file or the driver.
    EXPECT_EQ(ItemFileBytes(), before);
    EXPECT_EQ(Driver().reloads, 1u);
    EXPECT_EQ(header_.LogonPasswordSet(), 0) << "the main window's header is untouched";
    // The logon password reached the working copy before the on-the-fly fields stopped Apply,
    // and the program guard values were written first.
    EXPECT_EQ(settings.WorkingCopy().LogonPasswordSet(), 1);
    EXPECT_EQ(PlainPassword(settings.WorkingCopy().LogonPassword()), "alpha");
    // The value 1 comes from the invoked guard checkbox. It was stored even though Apply stopped
    // before the file.
    EXPECT_EQ(RegistryNumber(kService, "ModguardStatus"), 1u);
}

// Activate then Close, answered No: nothing is applied. Cancel keeps the dialog open.
TEST_F(SettingsDlgTest, CloseAsksAboutChangesAndNoLeavesTheStatusAsItWas) {
    // The file is written before the status is set to 0, so the dialog starts from the main
    // window's header and not from the file.
    WriteItemFile(header_);
    const std::string before = ItemFileBytes();
    header_.SetProtectionStatus(0);
    const auto transcript = RunSettings(
        "click IDC_ACTIVATE\n"
        "click IDC_CLOSE\n"
        "answer cancel\n"
        "expect dialog 139\n"
        "close\n"  // the close box asks the same
        "answer no\n");
    // Cancel returned to the dialog, and the close box's No ended it with result 2 without
    // applying.
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(
        transcript, "Changes had been made. Save and apply changes before leaving ?", "Warning"));
    EXPECT_THAT(transcript.ToText(), HasSubstr("close 139 -> 2"));
    // Activate changed only the working copy, which No discarded.
    EXPECT_EQ(header_.ProtectionStatus(), 0);
    EXPECT_EQ(ItemFileBytes(), before);
}

// Close answered Yes when the retype fields do not match: the verification message, and the
// dialog stays open with the edits instead of closing and losing them.
TEST_F(SettingsDlgTest, CloseWithYesAndMismatchedFieldsKeepsTheDialogOpen) {
    WriteItemFile(header_);
    const std::string before = ItemFileBytes();
    // Yes runs Apply, which stops on the empty retype field, and its error is answered OK. The
    // second Yes applies, and the final OK dismisses the success box before the dialog closes.
    const auto transcript = RunSettings(
        "type IDC_LOGON_PASSWORD \"alpha\"\n"
        "click IDC_CLOSE\n"
        "answer yes\n"
        "answer ok\n"
        "expect dialog 139\n"
        "expect focused IDC_LOGON_PASSWORD\n"
        "type IDC_LOGON_RETYPE \"alpha\"\n"
        "click IDC_CLOSE\n"
        "answer yes\n"
        "answer ok\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Please verify password ...", "Error"));
    EXPECT_THAT(transcript.ToText(), HasSubstr("close 139 -> 2"));
    ASSERT_TRUE(FileHeader().has_value());
    // The file changed only because the second Close applied successfully.
    EXPECT_NE(ItemFileBytes(), before);
    EXPECT_EQ(PlainPassword(FileHeader()->LogonPassword()), "alpha");
}

// A header that cannot be written: the error, the previous file byte for byte, no reload and
// no call to zuvud.dll; the main window's header already holds the new values.
TEST_F(SettingsDlgTest, AFailedWriteReportsTheErrorAndLeavesEverythingAsItWas) {
    WriteItemFile(header_, kRecords);
    const std::string before = ItemFileBytes();
    // Stop makes a change for Apply to write. The OK answers the error box, and Apply stays
    // enabled because the change was not saved.
    const std::string script =
        "click IDC_STOP\nclick IDC_APPLY\nanswer ok\nexpect enabled IDC_APPLY\nescape\n";
    // The same checks serve both kinds of failure.
    const auto expectNothingApplied = [&](const ui::headless::Transcript& transcript) {
        EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
        EXPECT_TRUE(ShowsMessage(transcript, "Error detected when trying to apply", "Error"));
        EXPECT_FALSE(ShowsMessage(transcript, "Changes had been applied successfully", "Success!"));
        EXPECT_EQ(ItemFileBytes(), before);
        EXPECT_EQ(Driver().reloads, 1u);
        EXPECT_THAT(ZuvudCalls(), IsEmpty());
        // The main window's header already holds the Stop before the write fails.
        EXPECT_EQ(header_.ProtectionStatus(), 0);
    };
    {
        SCOPED_TRACE("read-only item file");
        // The host file is made read-only, so the simulated write of the item file fails.
        ASSERT_EQ(::chmod(pc_.HostPath(kItemFile).c_str(), 0444), 0);
        expectNothingApplied(RunSettings(script));
        // Restoring the permission ensures that the second case fails only through the injected
        // fault.
        ASSERT_EQ(::chmod(pc_.HostPath(kItemFile).c_str(), 0644), 0);
    }
    {
        SCOPED_TRACE("full disk");
        // The first case left the main window's header at 0. Setting it back to 1 lets Stop change
        // it again, so the check on the status means something.
        header_.SetProtectionStatus(1);
        // The faulting system wraps the machine's system and is installed only for this block, so
        // the first case ran on the plain system.
        winsim::FaultInjectingSystem faults(pc_.System());
        const win::ScopedSystem installed(faults);
        faults.DiskFullAfter(50);
        expectNothingApplied(RunSettings(script));
    }
}

// Passwords never appear in clear: not in the transcript, the item file or the zuvud log.
TEST_F(SettingsDlgTest, TypedPasswordsReachNoTranscriptLogOrFileInClear) {
    WriteItemFile(header_);
    const auto transcript = RunSettings(
        "type IDC_LOGON_PASSWORD \"Zebra77\"\n"
        "type IDC_LOGON_RETYPE \"Zebra77\"\n"
        "type IDC_FLY_PASSWORD \"Quokka88\"\n"
        "type IDC_FLY_RETYPE \"Quokka88\"\n"
        "expect text IDC_FLY_RETYPE \"wrong\"\n"  // a failed expectation shows no password
        "click IDC_APPLY\nanswer ok\nescape\n");
    // The single failure is the deliberately wrong expectation above, whose message must not show
    // the typed text.
    ASSERT_EQ(transcript.Failures().size(), 1u);
    for (const char* secret : {"Zebra77", "Quokka88"}) {
        EXPECT_THAT(transcript.ToText(), Not(HasSubstr(secret)));
        // The file holds only the encoded bytes of both passwords.
        EXPECT_THAT(ItemFileBytes(), Not(HasSubstr(secret)));
        // Each call that zuvud.dll logged is checked as well as the transcript.
        for (const std::string& call : ZuvudCalls()) {
            EXPECT_THAT(call, Not(HasSubstr(secret)));
        }
    }
    // The encoded password still decodes to what was typed.
    EXPECT_EQ(PlainPassword(FileHeader()->FlyPassword()), "Quokka88");
}

// A password field holds what the header can store: a longer text is cut at 15 characters.
TEST_F(SettingsDlgTest, TextsLongerThanAFieldAreCutAtItsCapacity) {
    const auto transcript = RunSettings(
        "type IDC_LOGON_PASSWORD \"abcdefghijklmnopqrst\"\n"
        "type IDC_LOGON_RETYPE \"abcdefghijklmnoXYZ\"\n"  // differs only past the capacity
        "click IDC_APPLY\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    ASSERT_TRUE(FileHeader().has_value());
    // Both fields are cut to their first 15 characters before they are compared, so the retype
    // matches and the cut text is stored.
    EXPECT_EQ(PlainPassword(FileHeader()->LogonPassword()), "abcdefghijklmno");
}

// A user's click on a hidden control is refused, while an invoke bypasses the hidden state, as a
// program's click does.
TEST_F(SettingsDlgTest, TheHiddenButtonsTakeNoUserClickButAProgramsClickWorks) {
    const auto transcript = RunSettings(
        "click IDC_CONFIG_LOCATION\n"
        "invoke IDC_CONFIG_LOCATION\n"
        "expect dialog 140\n"
        "escape\n"
        "expect dialog 139\n"
        "invoke IDC_GUARD_STATUS\n"
        "expect text IDC_GUARD_STATUS \"Active\"\n"
        "expect enabled IDC_GUARD_LEVEL_HIGH\n"
        "invoke IDC_GUARD_LEVEL_LOWER\n"
        "invoke IDC_GUARD_CONFIGURE\n"
        "expect dialog 146\n"
        "escape\n"
        "invoke IDC_GUARD_INITIALIZE\n"
        "expect dialog 149\n"
        "escape\n"
        "expect dialog 139\n"
        "click IDC_APPLY\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    // The numbers in these transcript lines are the step numbers of the script.
    EXPECT_THAT(transcript.ToText(),
                HasSubstr("refused 1: click IDC_CONFIG_LOCATION: the control is hidden"));
    EXPECT_THAT(transcript.ToText(), HasSubstr("bypass 2: invoke IDC_CONFIG_LOCATION"));
    // The invoked guard checkbox and the Lower radio button reach the registry through Apply as
    // status 1 and level 2.
    EXPECT_EQ(RegistryNumber(kService, "ModguardStatus"), 1u);
    EXPECT_EQ(RegistryNumber(kService, "ModguardProtectionLevel"), 2u);
}

TEST_F(SettingsDlgTest, ActionSettingsEditTheWorkingCopyThatApplyWrites) {
    // Apply is disabled until the action settings dialog, closed with Enter, changes the working
    // copy.
    const auto transcript = RunSettings(
        "expect disabled IDC_APPLY\n"
        "click IDC_ACTION_SETTINGS\n"
        "expect dialog 151\n"
        "click IDC_PROMPT_ONCE_YES_OR_NO\n"
        "click IDC_PASSWORD_ONCE_FOR_ALL\n"
        "enter\n"
        "expect enabled IDC_APPLY\n"
        "click IDC_APPLY\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    ASSERT_TRUE(FileHeader().has_value());
    EXPECT_EQ(FileHeader()->PromptAction(), 4u);
    EXPECT_EQ(FileHeader()->PasswordAction(), 3u);
    // The driver's reloaded header carries the new prompt action too.
    EXPECT_EQ(Driver().header.PromptAction(), 4u);
}

TEST_F(SettingsDlgTest, CreateRescueDiskRunsTheRescueProcedure) {
    // A blank disk must be in the drive for the rescue procedure to write to A:.
    pc_.InsertBlankDisk();
    // Yes starts the rescue procedure, and the two OK answers dismiss its message boxes.
    const auto transcript = RunSettings(
        "click IDC_CREATE_RESCUE_DISK\n"
        "answer yes\n"
        "answer ok\n"
        "answer ok\n"
        "escape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(
        ShowsMessage(transcript, "Rescue disk has been created successfully!", "Successful"));
    // The rescue file on the disk has exactly 20 bytes.
    EXPECT_EQ(pc_.ReadFile("A:\\RESCUE.BIN").size(), 20u);
    // The procedure also stores a Rescue value under the service key.
    EXPECT_TRUE(RegistryBytes(kService, "Rescue").has_value());
}

}  // namespace
}  // namespace halvgate_test
