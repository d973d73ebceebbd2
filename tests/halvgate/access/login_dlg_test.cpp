/*
 * Drives the login dialog through scripted runs of a headless UI and checks what it hands back:
 * the dialog result, the verified flag, the two option values, the transcript of messages and any
 * script failures. RunLogin from the access fixture takes a script and optionally the stored
 * option values, and returns them in a LoginOutcome. The fixture also sets the logon password,
 * stores rescue codes in the registry and inserts simulated disks. Script steps type, click,
 * answer message boxes and expect states, and Call puts a callback at its place in the script so a
 * test can read the dialog or change the machine mid-run.
 */
#include "halvgate/access/login_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "halvgate/access/login_dlg_ids.h"
#include "platform/sim/fault_injecting_system.h"
#include "platform/system.h"
#include "tests/halvgate/access/access_fixture.h"
#include "tests/ui/script_run.h"
#include "ui/dialog.h"

namespace halvgate::test {
namespace {

using namespace login_dlg;

using ::testing::HasSubstr;
using ::testing::Not;

// Twenty-byte rescue code stored in the registry; DiskFor turns it into the file a matching disk
// holds, and the tests show that the raw code itself is not such a file.
const Rescue kCode = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA,
                      0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05};

// One script step that types the text into the password field, placed between quotes as it stands.
std::string Typed(const std::string& text) {
    return "type IDC_PASSWORD \"" + text + "\"\n";
}

class LoginDlgTest : public ::testing::Test, public AccessFixture {
  protected:
    // Each test in this fixture starts with "Secret" as the logon password the dialog compares
    // against.
    LoginDlgTest() { SetLogonPassword("Secret"); }
};

TEST_F(LoginDlgTest, OpensWithTheFocusInThePasswordFieldAndTheOptionsAsStored) {
    struct Case {
        win::DWORD switchOff, loginOnly;
        const char* disable;
        const char* only;
    };
    // Each pair of stored values maps to the two radio states, and the last case shows that both
    // start checked when both values are 1, without one being forced off.
    const Case cases[] = {{1, 0, "checked", "unchecked"},
                          {0, 1, "unchecked", "checked"},
                          {1, 1, "checked", "checked"}};
    for (const Case& c : cases) {
        const std::string script =
            std::string("expect dialog 142\nexpect dialog \"Login to Halvern 2001\"\n") +
            "expect focused IDC_PASSWORD\n" + "expect " + c.disable + " IDC_DISABLE_PROTECTION\n" +
            "expect " + c.only + " IDC_LOGIN_ONLY\n" +
            "expect hidden IDC_DISABLE_CHECK\nexpect hidden IDC_LOGIN_ONLY_CHECK\n" +
            "click IDC_CLOSE\n";
        const LoginOutcome out = RunLogin(script, c.switchOff, c.loginOnly);
        EXPECT_EQ(out.failures, "") << out.transcript;
        // Close ends the dialog with 2 whatever the options.
        EXPECT_EQ(out.result, 2);
    }
}

TEST_F(LoginDlgTest, TheRadioButtonsLeaveExactlyOneOptionChecked) {
    // Starts from both values 1, so the first click must clear the other button; after the right
    // password the values follow the final radio state, 1 and 0.
    const LoginOutcome out = RunLogin(
        "click IDC_LOGIN_ONLY\n"
        "expect unchecked IDC_DISABLE_PROTECTION\nexpect checked IDC_LOGIN_ONLY\n"
        "click IDC_DISABLE_PROTECTION\n"
        "expect checked IDC_DISABLE_PROTECTION\nexpect unchecked IDC_LOGIN_ONLY\n" +
            Typed("Secret") + "click IDC_OK\n",
        1, 1);
    EXPECT_EQ(out.failures, "") << out.transcript;
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.switchOff, 1u);
    EXPECT_EQ(out.loginOnly, 0u);
}

TEST_F(LoginDlgTest, TheRightPasswordLogsInWithTheChosenOption) {
    struct Case {
        const char* typed;
        const char* finish;
    };
    // Trailing spaces count for nothing. Enter ends the dialog unchecked, and the check when
    // the window goes away finds the right password.
    const Case cases[] = {
        {"Secret", "click IDC_OK"}, {"Secret   ", "click IDC_OK"}, {"Secret", "enter"}};
    for (const Case& c : cases) {
        const LoginOutcome out =
            RunLogin("click IDC_LOGIN_ONLY\n" + Typed(c.typed) + c.finish + "\n", 1, 0);
        SCOPED_TRACE(std::string(c.typed) + " / " + c.finish);
        EXPECT_EQ(out.failures, "") << out.transcript;
        EXPECT_EQ(out.result, 1);
        // All three endings give result 1 with the flag set; the login-only choice is written back
        // and the protection switch goes to 0.
        EXPECT_EQ(out.verified, 1u);
        EXPECT_EQ(out.switchOff, 0u);
        EXPECT_EQ(out.loginOnly, 1u);
        EXPECT_THAT(out.transcript, Not(HasSubstr("Invalid password !")));
    }
}

TEST_F(LoginDlgTest, AWrongPasswordIsReportedWithTheTextSelectedForTheNextTry) {
    // Wrong by case, by a missing or an extra last character, empty, and with a trailing tab,
    // which, unlike trailing spaces, is not dropped.
    for (const char* typed : {"secret", "SECRET", "Secre", "Secretx", "", "Secret\t"}) {
        SCOPED_TRACE(typed);
        const std::string text = typed;
        ui::headless::Script script = ui::test::ParseScript(
            Typed(text) +
            "click IDC_OK\nanswer ok\nexpect message \"Invalid password !\" \"Error\"\n"
            "expect focused IDC_PASSWORD\nexpect dialog 142\n");
        int selStart = -1, selEnd = -1;
        // Runs after the message is answered and the focus is back, while the dialog is still
        // open, to read the selection in the password field.
        script.Call([&](ui::Dialog& dialog) {
            selStart = dialog.Item(IDC_PASSWORD).GetSelStart();
            selEnd = dialog.Item(IDC_PASSWORD).GetSelEnd();
        });
        script.Append("click IDC_CLOSE\n");
        const LoginOutcome out = RunLogin(std::move(script), 1, 0);
        EXPECT_EQ(out.failures, "") << out.transcript;
        EXPECT_EQ(selStart, 0);
        // The whole typed text is selected, from 0 to its length, so the next try replaces it.
        EXPECT_EQ(selEnd, static_cast<int>(text.size()));
        EXPECT_EQ(out.result, 2);
        EXPECT_EQ(out.verified, 0u);
        EXPECT_EQ(out.switchOff, 1u) << "a failed login leaves the caller's options alone";
        EXPECT_EQ(out.loginOnly, 0u);
    }
}

TEST_F(LoginDlgTest, KeysAndCloseEndAtOnceAndTheFieldDecidesTheVerifiedFlag) {
    struct Case {
        const char* typed;
        const char* finish;
        int result;
        win::DWORD verified;
    };
    const Case cases[] = {
        {"wrong", "enter", 1, 0},             // start-up shows the dialog again, without a message
        {"Secret", "escape", 2, 1},           //
        {"Secret", "click IDC_CLOSE", 2, 1},  // the caller goes by the result first
        {"wrong", "click IDC_CLOSE", 2, 0},
        {"Secret", "close", 2, 1},
        {"", "close", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.finish);
        const LoginOutcome out =
            RunLogin("click IDC_LOGIN_ONLY\n" + Typed(c.typed) + c.finish + "\n", 1, 0);
        EXPECT_EQ(out.failures, "") << out.transcript;
        // Enter ends with 1, while Escape, the Close button and the window's close end with 2; the
        // verified flag depends only on whether the field holds the password.
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.verified, c.verified);
        EXPECT_EQ(out.loginOnly, c.verified) << "options are taken only with the password";
        // None of these endings shows a message box.
        EXPECT_THAT(out.transcript, Not(HasSubstr("Message")));
    }
}

TEST_F(LoginDlgTest, TheTypedPasswordNeverReachesTheTranscript) {
    const LoginOutcome out =
        RunLogin(Typed("Secrex") + "click IDC_OK\nanswer ok\n" + Typed("Secret") +
                 "expect text IDC_PASSWORD \"Secret\"\n"
                 "click IDC_OK\n");
    EXPECT_EQ(out.failures, "") << out.transcript;
    EXPECT_EQ(out.verified, 1u);
    // "Secre" is the common prefix of both typed strings, so its absence shows that neither try
    // was written out unmasked.
    EXPECT_THAT(out.transcript, Not(HasSubstr("Secre")));
    EXPECT_THAT(out.transcript, HasSubstr("********"));
}

TEST_F(LoginDlgTest, ARescueDiskOpensWhateverTheFieldHolds) {
    // Stored once; the disk is inserted again for each try below.
    WriteRescueValue(kCode);
    for (const char* typed : {"", "wrong"}) {
        SCOPED_TRACE(typed);
        InsertDisk(DiskFor(kCode));
        const LoginOutcome out = RunLogin("click IDC_LOGIN_ONLY\n" + Typed(typed) +
                                          "click IDC_RESCUE_DISK\nanswer ok\n");
        EXPECT_EQ(out.failures, "") << out.transcript;
        // The prompt offers OK and Cancel; answering OK reads the disk, and the result and options
        // come back as with a right password.
        EXPECT_THAT(out.transcript,
                    HasSubstr("\"Please insert your rescue disk in drive A.\\r\\nPress OK button "
                              "when ready...\" \"Information\" okcancel"));
        EXPECT_EQ(out.result, 1);
        EXPECT_EQ(out.verified, 1u) << "the check at the end keeps an accepted disk";
        EXPECT_EQ(out.switchOff, 0u);
        EXPECT_EQ(out.loginOnly, 1u);
    }
}

TEST_F(LoginDlgTest, ARescueDiskLongerThanTwentyBytesIsTakenOnItsFirstTwenty) {
    WriteRescueValue(kCode);
    // Bytes after the first twenty make no difference to the check.
    InsertDisk(DiskFor(kCode) + "trailing bytes");
    const LoginOutcome out = RunLogin("click IDC_RESCUE_DISK\nanswer ok\n");
    EXPECT_EQ(out.failures, "") << out.transcript;
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.verified, 1u);
}

TEST_F(LoginDlgTest, ARefusedRescueDiskIsReportedAndTheDialogStaysOpen) {
    struct Case {
        const char* what;
        bool codeStored;
        bool diskInserted;
        std::string disk;
        const char* message;
    };
    std::string wrong = DiskFor(kCode);
    // Flips the lowest bit of the last byte, so the file has the right length but content that
    // does not match.
    wrong[19] = static_cast<char>(wrong[19] ^ 1);
    Rescue seedAsDisk = kCode;  // the code itself is no disk
    // Mismatched content reads as a wrong password; a short, empty or absent file or no disk reads
    // as a read error; a missing registry code reads as a broken installation.
    const Case cases[] = {
        {"wrong content", true, true, wrong, "Invalid password !"},
        {"the code copied", true, true, std::string(seedAsDisk.begin(), seedAsDisk.end()),
         "Invalid password !"},
        {"nineteen bytes", true, true, DiskFor(kCode).substr(0, 19), "Error reading rescue disk !"},
        {"an empty file", true, true, "", "Error reading rescue disk !"},
        {"no file on the disk", true, true, "-", "Error reading rescue disk !"},
        {"no disk", true, false, "", "Error reading rescue disk !"},
        {"no Rescue value", false, true, DiskFor(kCode), "Halvern not installed properly !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh machine for each case, so neither the stored code nor the disk of one case
        // reaches the next.
        AccessFixture pc;
        pc.SetLogonPassword("Secret");
        if (c.codeStored) {
            pc.WriteRescueValue(kCode);
        }
        // "-" marks a disk without the file, unlike the empty string, which inserts a disk holding
        // an empty file.
        if (c.diskInserted && c.disk == "-") {
            pc.InsertBlankDisk();
        } else if (c.diskInserted) {
            pc.InsertDisk(c.disk);
        }
        // The first answer accepts the disk prompt and the second dismisses the error, after which
        // the dialog is still open with the focus in the password field.
        const LoginOutcome out = pc.RunLogin(
            Typed("wrong") + "click IDC_RESCUE_DISK\nanswer ok\nanswer ok\n" + "expect message \"" +
            c.message + "\" \"Error\"\nexpect focused IDC_PASSWORD\n" + "click IDC_CLOSE\n");
        EXPECT_EQ(out.failures, "") << out.transcript;
        EXPECT_EQ(out.result, 2);
        EXPECT_EQ(out.verified, 0u);
    }
}

TEST_F(LoginDlgTest, ADiskThatCannotBeReadIsReported) {
    WriteRescueValue(kCode);
    InsertDisk(DiskFor(kCode));
    // Wraps the machine's system so that opening the disk file fails with a read fault;
    // ScopedSystem keeps it installed for the rest of the test.
    winsim::FaultInjectingSystem faults(Pc().System());
    win::ScopedSystem installed(faults);
    faults.FailOpen("RESCUE.BIN", win::ERROR_READ_FAULT);
    const LoginOutcome out = RunLogin(
        "click IDC_RESCUE_DISK\nanswer ok\nanswer ok\n"
        "expect message \"Error reading rescue disk !\" \"Error\"\n"
        "click IDC_CLOSE\n");
    EXPECT_EQ(out.failures, "") << out.transcript;
    EXPECT_EQ(out.verified, 0u);
    // Exactly one injected fault means the file was opened once and not retried.
    EXPECT_EQ(faults.FaultsInjected(), 1);
}

TEST_F(LoginDlgTest, CancellingTheDiskPromptReadsNoDisk) {
    WriteRescueValue(kCode);
    InsertDisk(DiskFor(kCode));
    const LoginOutcome out =
        RunLogin(Typed("wrong") +
                 "click IDC_RESCUE_DISK\nanswer cancel\nexpect focused IDC_PASSWORD\n"
                 "click IDC_CLOSE\n");
    EXPECT_EQ(out.failures, "") << out.transcript;
    EXPECT_EQ(out.result, 2);
    EXPECT_EQ(out.verified, 0u);
    // Cancel returns without reading the disk, so no message with the Error caption appears.
    EXPECT_THAT(out.transcript, Not(HasSubstr("\"Error\"")));
}

// Start-up runs one dialog object again while the result is 1 and the flag is 0: a disk
// accepted in one run must not carry over into the next.
TEST_F(LoginDlgTest, EachRunStartsWithoutAnAcceptedDisk) {
    WriteRescueValue(kCode);
    InsertDisk(DiskFor(kCode));
    win::DWORD verified = 0, switchOff = 1, loginOnly = 0;
    // The flag and options are passed by reference and DoModal writes them back; the same object
    // runs twice below.
    CLoginDlg login(Header(), verified, switchOff, loginOnly);
    {
        ui::test::ScriptRun run("click IDC_RESCUE_DISK\nanswer ok\n");
        EXPECT_EQ(login.DoModal(), 1);
        EXPECT_EQ(run.Failures(), "");
        EXPECT_EQ(verified, 1u);
    }
    {
        ui::test::ScriptRun run(Typed("wrong") + "enter\n");
        EXPECT_EQ(login.DoModal(), 1);
        EXPECT_EQ(run.Failures(), "");
        // Enter with a wrong password ends with 1, and the flag drops to 0 although the first run
        // had accepted a disk.
        EXPECT_EQ(verified, 0u);
    }
}

// One sitting at the login, the machine changing between the tries: every message with its
// caption, in order, in one transcript.
TEST_F(LoginDlgTest, OneRunShowsEveryMessageWithItsCaption) {
    // The tries in order: a wrong password, then the disk prompt with no disk, a disk with no code
    // stored, a code differing in its first byte, and finally the matching code.
    ui::headless::Script script =
        ui::test::ParseScript(Typed("wrong") +
                              "click IDC_OK\nanswer ok\n"
                              "click IDC_RESCUE_DISK\nanswer ok\nanswer ok\n");  // no disk
    // Runs between tries, so the disk is present only from the second rescue attempt on.
    script.Call([&](ui::Dialog&) { InsertDisk(DiskFor(kCode)); });
    script.Append("click IDC_RESCUE_DISK\nanswer ok\nanswer ok\n");  // no Rescue value
    script.Call([&](ui::Dialog&) {
        Rescue other = kCode;
        other[0] = 0;
        WriteRescueValue(other);
    });
    script.Append("click IDC_RESCUE_DISK\nanswer ok\nanswer ok\n");  // another code
    script.Call([&](ui::Dialog&) { WriteRescueValue(kCode); });
    script.Append("click IDC_RESCUE_DISK\nanswer ok\n");
    const LoginOutcome out = RunLogin(std::move(script));
    EXPECT_EQ(out.failures, "") << out.transcript;
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.verified, 1u);
    const char* const expected[] = {
        "\"Invalid password !\" \"Error\" ok",
        "\"Please insert your rescue disk in drive A.\\r\\nPress OK button when ready...\" "
        "\"Information\" okcancel",
        "\"Error reading rescue disk !\" \"Error\" ok",
        "\"Halvern not installed properly !\" \"Error\" ok",
        "\"Invalid password !\" \"Error\" ok",
    };
    // Each message is searched from just past the previous match, so the five must appear in this
    // order; the repeated disk prompts after the first are not checked.
    std::size_t at = 0;
    for (const char* message : expected) {
        const std::size_t found = out.transcript.find(message, at);
        ASSERT_NE(found, std::string::npos) << message << "\n" << out.transcript;
        at = found + 1;
    }
}

TEST(LoginRescueKeyTest, TheRescueValueIsReadFromTheKeyOfTheFamily) {
    struct Case {
        winsim::Family family;
        const char* key;
        bool accepted;
    };
    // On NT the code is read from the service key and on Windows 9x from the VxD key; a code
    // written only to the other family's key is treated as missing.
    const Case cases[] = {{winsim::Family::Nt, halvern::kServiceKey, true},
                          {winsim::Family::Nt, halvern::kVxdKey, false},
                          {winsim::Family::Win9x, halvern::kVxdKey, true},
                          {winsim::Family::Win9x, halvern::kServiceKey, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(winsim::FamilyName(c.family)) + " " + c.key);
        AccessFixture pc(c.family);
        pc.SetLogonPassword("Secret");
        // Writes the twenty bytes straight to the key under test.
        ASSERT_TRUE(halvern::CRegistryStore().WriteBinaryValue(
            win::HKEY_LOCAL_MACHINE, c.key, halvern::reg::kRescue, kCode.data(), 20));
        pc.InsertDisk(AccessFixture::DiskFor(kCode));
        const LoginOutcome out =
            pc.RunLogin(c.accepted ? "click IDC_RESCUE_DISK\nanswer ok\n"
                                   : "click IDC_RESCUE_DISK\nanswer ok\nanswer ok\nexpect message "
                                     "\"Halvern not installed properly !\"\nclick IDC_CLOSE\n");
        EXPECT_EQ(out.failures, "") << out.transcript;
        EXPECT_EQ(out.verified, c.accepted ? 1u : 0u);
    }
}

// The Windows 9x settings take sixteen characters; the login must let them be typed.
TEST(LoginSixteenCharactersTest, ASixteenCharacterPasswordCanBeTyped) {
    AccessFixture pc(winsim::Family::Win9x);
    pc.SetLogonPassword("1234567890abcdef");
    EXPECT_EQ(pc.RunLogin(Typed("1234567890abcdef") + "click IDC_OK\n").verified, 1u);
    // One character short of the stored password is refused, so all sixteen characters take part
    // in the comparison.
    const LoginOutcome cut =
        pc.RunLogin(Typed("1234567890abcde") + "click IDC_OK\nanswer ok\nclick IDC_CLOSE\n");
    EXPECT_EQ(cut.failures, "") << cut.transcript;
    EXPECT_EQ(cut.verified, 0u);
}

}  // namespace
}  // namespace halvgate::test
