// The dialog-manager rules on the sample dialog, played by scripts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/sample_dialog.h"
#include "tests/ui/script_run.h"
#include "ui/message_box.h"

namespace ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// One row of the Enter table: name becomes the test's suffix, defaultButton configures the
// SampleDialog, the ScriptRun plays script, and result and log are the exact DoModal return and
// the exact dialog log expected.
struct EnterCase {
    const char* name;
    DefaultButton defaultButton;
    const char* script;
    int result;
    std::vector<std::string> log;
};

class EnterTest : public ::testing::TestWithParam<EnterCase> {};

// The ScriptRun is built before the dialog and outlives DoModal; the test without any ScriptRun
// expects DoModal to return -1. Scripts that must close the dialog themselves end with a step such
// as escape, because a script that runs out while the dialog is open is recorded as a failure.
TEST_P(EnterTest, PressesTheRightButton) {
    const EnterCase& c = GetParam();
    ScriptRun run(c.script);
    SampleDialog dialog(c.defaultButton);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.log, c.log);
}

// The last argument names each instance after its case, so case names must stay unique and made
// only of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Rules, EnterTest,
    ::testing::Values(
        // The default button takes Enter; the dialog stays open.
        EnterCase{"DefaultButton",
                  DefaultButton::Apply,
                  "enter\nescape",
                  IDCANCEL,
                  {"init", "apply", "destroy"}},
        // Without a default button Enter is the IDOK command.
        EnterCase{"NoDefaultButton", DefaultButton::None, "enter", IDOK, {"init", "ok", "destroy"}},
        // A disabled default button: nothing happens.
        EnterCase{"DisabledDefaultButton",
                  DefaultButton::DisabledApply,
                  "enter\nescape",
                  IDCANCEL,
                  {"init", "destroy"}},
        // A focused push button takes Enter instead of the default one.
        EnterCase{"FocusedButton",
                  DefaultButton::Apply,
                  "focus IDOK\nenter",
                  IDOK,
                  {"init", "ok", "destroy"}},
        // A focused check box leaves Enter to the default button.
        EnterCase{"FocusedCheckBox",
                  DefaultButton::Apply,
                  "click IDC_REMEMBER\nenter\nescape",
                  IDCANCEL,
                  {"init", "clicked 1002 check 1", "apply", "destroy"}},
        // A clicked push button keeps the focus and takes the next Enter.
        EnterCase{"ClickedButton",
                  DefaultButton::None,
                  "click IDC_APPLY\nenter\nescape",
                  IDCANCEL,
                  {"init", "apply", "apply", "destroy"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Steps are numbered from 1 per script line, and a refusal carries its step's number, written here
// right after the beep. The trailing escape is what closes the dialog.
TEST(DialogManager, DisabledDefaultButtonBeepsAndIsRecordedAsRefused) {
    ScriptRun run("enter\nescape");
    SampleDialog dialog(DefaultButton::DisabledApply);
    dialog.DoModal();
    EXPECT_THAT(
        run.Transcript(),
        HasSubstr("step 1: enter\nbeep\nrefused 1: enter: the default button is disabled\n"));
}

// A Call step counts as a step, so the lambda disabling IDOK is step 1 and the appended enter is
// step 2, which is the number the refusal carries.
TEST(DialogManager, WithoutDefaultButtonADisabledOkButtonTakesNoEnter) {
    headless::Script script;
    script.Call([](Dialog& dialog) { dialog.EnableDlgItem(IDOK, false); });
    script.Append("enter\nescape");
    ScriptRun run(std::move(script));
    SampleDialog dialog(DefaultButton::None);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_THAT(dialog.log, ElementsAre("init", "destroy"));
    EXPECT_THAT(run.Transcript(),
                HasSubstr("step 2: enter\nbeep\nrefused 2: enter: the OK button is disabled\n"));
}

// Each block builds its own ScriptRun and dialog, so each pair is destroyed at its closing brace
// before the next pair is made.
TEST(DialogManager, EscapeSendsCancelAndTheCloseBoxGoesThroughOnClose) {
    {
        ScriptRun run("escape");
        SampleDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_THAT(dialog.log, ElementsAre("init", "destroy"));
    }
    {
        ScriptRun run("close");
        SampleDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // 61536 is 0xF060, the command the system-menu test sends as sysmenu 0xF060: the close box
        // goes through OnSysCommand and then OnClose, while escape in the first block reaches
        // neither.
        EXPECT_THAT(dialog.log, ElementsAre("init", "syscommand 61536", "close", "destroy"));
        EXPECT_THAT(run.Failures(), IsEmpty());
    }
}

// One control is reached three ways: by symbolic name, by quoted caption with its ampersand, and
// by the number 1002. Each logged check state is already the new one, so the toggle comes before
// the notification; IDC_PLAIN logs check 0 after its click and stays unchecked.
TEST(DialogManager, AutomaticCheckBoxTogglesBeforeItsNotification) {
    ScriptRun run(
        "click IDC_REMEMBER\n"
        "expect checked IDC_REMEMBER\n"
        "click \"&Remember\"\n"
        "expect unchecked 1002\n"
        "click IDC_PLAIN\n"
        "expect unchecked IDC_PLAIN\n"
        "escape\n");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(dialog.log, ElementsAre("init", "clicked 1002 check 1", "clicked 1002 check 0",
                                        "clicked 1003 check 0", "destroy"));
    EXPECT_THAT(run.Failures(), IsEmpty());
}

// Three steps but only two clicks: the second check finds the box already checked and sends
// nothing.
TEST(DialogManager, CheckAndUncheckClickOnlyWhenTheStateDiffers) {
    ScriptRun run("check IDC_REMEMBER\ncheck IDC_REMEMBER\nuncheck IDC_REMEMBER\nescape");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(dialog.log,
                ElementsAre("init", "clicked 1002 check 1", "clicked 1002 check 0", "destroy"));
}

// Only Alpha's and Beta's clicks (1004, 1005) reach the log. Choosing Beta clears Alpha while
// Delta stays checked, so Delta sits outside the Alpha, Beta and Gamma group.
TEST(DialogManager, AutomaticRadioButtonClearsOnlyItsGroup) {
    ScriptRun run(
        "click IDC_DELTA\n"
        "click IDC_ALPHA\n"
        "click Beta\n"  // a bare word is a symbolic name, so this one is missing
        "click \"Beta\"\n"
        "expect unchecked IDC_ALPHA\n"
        "expect checked IDC_BETA\n"
        "expect unchecked IDC_GAMMA\n"
        "expect checked IDC_DELTA\n"
        "escape\n");
    SampleDialog dialog;
    dialog.DoModal();
    // A failing step is recorded and the run goes on: the later expect steps still run, and the
    // transcript holds exactly one failure.
    EXPECT_THAT(run.Failures(), HasSubstr("FAIL 3: click Beta: dialog 100 \"Sample\" has no "
                                          "control Beta\n"));
    EXPECT_EQ(run.Backend().GetTranscript().Failures().size(), 1u);
    EXPECT_THAT(dialog.log,
                ElementsAre("init", "clicked 1004 check 1", "clicked 1005 check 1", "destroy"));
}

TEST(DialogManager, ProgrammaticTextSetNotifiesAsTypingDoes) {
    // ParseScript, Call and Append add steps in order: typing is step 1, the programmatic set step
    // 2, the expect step 3.
    headless::Script script = ParseScript("type IDC_NAME \"abc\"\n");
    script.Call([](Dialog& dialog) { dialog.SetDlgItemText(IDC_NAME, "set"); });
    script.Append("expect text IDC_NAME \"set\"\nescape");
    ScriptRun run(std::move(script));
    SampleDialog dialog;
    // Before the window exists a text set notifies nobody.
    dialog.SetDlgItemText(IDC_NAME, "early");
    EXPECT_THAT(dialog.log, IsEmpty());
    dialog.DoModal();
    // initLog is kept apart from log and holds the change notification for "initial" seen during
    // initialisation; the "early" text set before DoModal shows up in neither log.
    EXPECT_THAT(dialog.initLog, ElementsAre("changed initial"));
    EXPECT_THAT(dialog.log, ElementsAre("init", "changed abc", "changed set", "destroy"));
    EXPECT_THAT(run.Failures(), IsEmpty());
}

// Only expect steps come before escape, so an empty failure list means each check passed: IDC_NAME
// took the focus at initialisation, and the template's hidden, disabled and text settings are in
// place. The dialog matches both by id 100 and by its title.
TEST(DialogManager, InitialisationFocusesTheFirstTabStopAndBuildsControlsFromTheTemplate) {
    ScriptRun run(
        "expect focused IDC_NAME\n"
        "expect hidden IDC_SECRET\n"
        "expect disabled IDC_LOCKED\n"
        "expect text IDC_LOCKED \"locked\"\n"
        "expect enabled IDC_APPLY\n"
        "expect dialog 100\n"
        "expect dialog \"Sample\"\n"
        "escape\n");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(run.Failures(), IsEmpty());
}

// Steps 1 to 3 are refused, the Call is step 4, and once it enables IDC_LOCKED and shows
// IDC_SECRET, steps 5 and 6 go through, which the absence of refused 5 and refused 6 confirms.
TEST(DialogManager, DisabledAndHiddenControlsRefuseInput) {
    headless::Script script = ParseScript(
        "type IDC_LOCKED \"x\"\n"
        "click IDC_SECRET\n"
        "focus IDC_LOCKED\n");
    script.Call([](Dialog& dialog) {
        // The user-input calls return false for a hidden control, a disabled one and an id no
        // control has, matching the refused steps.
        EXPECT_FALSE(dialog.UserClick(IDC_SECRET));
        EXPECT_FALSE(dialog.UserType(IDC_LOCKED, "y"));
        EXPECT_FALSE(dialog.UserClick(4242));  // no such control
        dialog.EnableDlgItem(IDC_LOCKED, true);
        dialog.ShowDlgItem(IDC_SECRET, true);
    });
    script.Append("type IDC_LOCKED \"now\"\nclick IDC_SECRET\nescape");
    ScriptRun run(std::move(script));
    SampleDialog dialog;
    dialog.DoModal();
    const std::string transcript = run.Transcript();
    EXPECT_THAT(transcript,
                HasSubstr("refused 1: type IDC_LOCKED \"x\": the control is disabled\n"));
    EXPECT_THAT(transcript, HasSubstr("refused 2: click IDC_SECRET: the control is hidden\n"));
    EXPECT_THAT(transcript, HasSubstr("refused 3: focus IDC_LOCKED: the control is disabled\n"));
    EXPECT_THAT(transcript, Not(HasSubstr("refused 5")));
    EXPECT_THAT(transcript, Not(HasSubstr("refused 6")));
    // Typing replaces the text: IDC_LOCKED held "locked" from the template and ends as "now".
    EXPECT_EQ(dialog.GetDlgItemText(IDC_LOCKED), "now");
    EXPECT_THAT(run.Failures(), IsEmpty());
}

// A program's click (BM_CLICK) reaches hidden buttons, which the user cannot click, and does
// what a mouse click does to them; a disabled button and a control that is no button take none.
TEST(DialogManager, InvokeSendsAProgramsClickPastTheInputRules) {
    // Step numbers: focus 1, Call 2, the three invokes 3 to 5, the expects 6 to 9, invoke IDC_NAME
    // 10, the second Call 11, invoke IDC_GAMMA 12, escape 13.
    headless::Script script = ParseScript("focus IDC_NAME\n");
    script.Call([](Dialog& dialog) {
        dialog.ShowDlgItem(IDC_REMEMBER, false);
        dialog.ShowDlgItem(IDC_BETA, false);
        // CheckDlgButton leaves no entry in the log, so the only clicks logged are the accepted
        // invokes.
        dialog.CheckDlgButton(IDC_ALPHA, BST_CHECKED);
    });
    script.Append(
        "invoke IDC_SECRET\n"
        "invoke IDC_REMEMBER\n"
        "invoke IDC_BETA\n"
        "expect focused IDC_NAME\n"
        "expect checked IDC_REMEMBER\n"
        "expect checked IDC_BETA\n"
        "expect unchecked IDC_ALPHA\n"
        "invoke IDC_NAME\n");
    script.Call([](Dialog& dialog) {
        dialog.EnableDlgItem(IDC_GAMMA, false);
        EXPECT_FALSE(dialog.SendClickMessage(4242));
    });
    script.Append("invoke IDC_GAMMA\nescape\n");
    ScriptRun run(std::move(script));
    SampleDialog dialog;
    dialog.DoModal();
    // The three entries follow the three accepted invokes in order: IDC_SECRET as 1040,
    // IDC_REMEMBER toggled on although hidden, and the hidden IDC_BETA chosen, which clears Alpha
    // as a user click would; the focus stays on IDC_NAME throughout.
    EXPECT_THAT(dialog.log, ElementsAre("init", "clicked 1040 check 0", "clicked 1002 check 1",
                                        "clicked 1005 check 1", "destroy"));
    const std::string transcript = run.Transcript();
    EXPECT_THAT(transcript, HasSubstr("step 3: invoke IDC_SECRET\nbypass 3: invoke IDC_SECRET: a "
                                      "program's click (BM_CLICK) to a hidden control, past the "
                                      "dialog manager's input rules\n"));
    EXPECT_THAT(transcript, HasSubstr("refused 12: invoke IDC_GAMMA: the control is disabled\n"));
    // A disabled button is a refusal in the transcript, while invoking a control that is no button
    // is a script failure; the failure list holds only the latter.
    EXPECT_EQ(run.Failures(), "FAIL 10: invoke IDC_NAME: control IDC_NAME is not a button\n");
}

// Trace: the edit drops the letter a and keeps digits only until it holds four, so "12a345"
// becomes "1234" and the 5 is lost; the caret then sits at 4, after the last character.
TEST(DialogManager, TypingRespectsTheLimitAndTheDigitsOnlyStyle) {
    ScriptRun run("type IDC_NUMBER \"12a345\"\nexpect text IDC_NUMBER \"1234\"\nescape");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(run.Failures(), IsEmpty());
    EXPECT_EQ(dialog.Item(IDC_NUMBER).GetSelStart(), 4);
}

// No escape is needed: sysmenu 16 is logged but leaves the dialog open, 99 is refused as step 2,
// and 0xF060 goes through OnSysCommand and OnClose, which ends the dialog with IDCANCEL.
TEST(DialogManager, SystemMenuCommandsReachOnSysCommandAndCloseGoesThroughOnClose) {
    ScriptRun run("sysmenu 16\nsysmenu 99\nsysmenu 0xF060");
    SampleDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_THAT(dialog.log,
                ElementsAre("init", "syscommand 16", "syscommand 61536", "close", "destroy"));
    EXPECT_THAT(run.Transcript(),
                HasSubstr("refused 2: sysmenu 99: the system menu has no such command\n"));
}

// A plain Dialog on the sample template with its system menu turned off: close is refused at step
// 1 and escape then ends the dialog.
TEST(DialogManager, WithoutSystemMenuThereIsNoCloseBox) {
    DialogTemplate tmpl = SampleTemplate();
    tmpl.systemMenu = false;
    ScriptRun run("close\nescape");
    Dialog dialog(tmpl);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_THAT(run.Transcript(), HasSubstr("refused 1: close: the dialog has no system menu\n"));
}

// The only step destroys the window from inside the modal loop; DoModal still returns IDCANCEL, no
// window remains, and no failure is recorded.
TEST(DialogManager, DestroyWindowOfAModalDialogEndsItsLoop) {
    headless::Script script;
    script.Call([](Dialog& dialog) { dialog.DestroyWindow(); });
    ScriptRun run(std::move(script));
    SampleDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_THAT(run.Failures(), IsEmpty());
}

// With a single step the script runs out while the dialog is open; the run ends it with IDCANCEL
// and writes a failure without a step number, and the log shows that OnClose was never called.
TEST(DialogManager, ExhaustedScriptEndsTheDialogWithCancelWithoutOnClose) {
    ScriptRun run("type IDC_NAME \"x\"");
    SampleDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_THAT(dialog.log, ElementsAre("init", "changed x", "destroy"));
    EXPECT_EQ(run.Failures(),
              "FAIL: the script ended while dialog 100 \"Sample\" was open; it was ended with "
              "IDCANCEL\n");
}

// outer is captured by reference and set only after the script is built, so the Call step reads it
// when it runs inside the nested dialog; ASSERT_NE there returns only from the lambda.
TEST(DialogManager, NestedModalDialogDisablesItsParentUntilItCloses) {
    SampleDialog* outer = nullptr;
    headless::Script script = ParseScript("click IDC_NESTED\nexpect dialog 101\n");
    script.Call([&outer](Dialog& active) {
        EXPECT_EQ(active.TemplateId(), 101);
        ASSERT_NE(outer, nullptr);
        EXPECT_FALSE(outer->IsWindowEnabled());
        // Input reaching the parent behind the nested dialog is refused.
        EXPECT_FALSE(outer->UserClick(IDC_APPLY));
        EXPECT_FALSE(outer->UserEnter());
        EXPECT_FALSE(outer->UserEscape());
    });
    script.Append(
        "type IDC_NAME \"inner\"\n"
        "enter\n"  // no default button in the nested dialog: IDOK
        "expect dialog 100\n"
        "expect text IDC_NAME \"initial\"\n"
        "escape\n");
    ScriptRun run(std::move(script));
    SampleDialog dialog;
    outer = &dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.IsWindowEnabled());
    // The outer IDC_NAME keeps "initial" because the typing went to the nested dialog, and "nested
    // 1" matches the nested dialog's result 1.
    EXPECT_THAT(dialog.log, ElementsAre("init", "nested 1", "destroy"));
    EXPECT_THAT(run.Failures(), IsEmpty());
    const std::string transcript = run.Transcript();
    // Step numbers: click 1, expect 2, Call 3, type 4, enter 5, so the nested dialog opens right
    // after step 1 and closes with 1 just before step 6.
    EXPECT_THAT(transcript, HasSubstr("open 100 \"Sample\"\nstep 1: click IDC_NESTED\n"
                                      "open 101 \"Sample\"\n"));
    EXPECT_THAT(transcript, HasSubstr("close 101 -> 1\nstep 6: expect dialog 100\n"));
}

// No ScriptRun exists here, so each entry point fails: DoModal gives -1, Create false, MessageBox
// 0 and a user click false.
TEST(DialogManager, WithoutBackendDialogsAndBoxesFail) {
    SampleDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create());
    EXPECT_EQ(ui::MessageBox(nullptr, "text", "caption", MB_OK), 0);
    EXPECT_FALSE(dialog.UserClick(IDOK));
}

// EndDialog inside OnInitDialog makes DoModal return its code, 7, and the transcript holds only
// the open and close lines with no step run; the empty script still provides the run the dialog
// needs.
TEST(DialogManager, EndDialogDuringInitialisationNeverShowsTheDialog) {
    class EndsAtOnce : public SampleDialog {
      protected:
        bool OnInitDialog() override {
            EndDialog(7);
            return true;
        }
    };
    ScriptRun run("");
    EndsAtOnce dialog;
    EXPECT_EQ(dialog.DoModal(), 7);
    EXPECT_EQ(run.Transcript(), "open 100 \"Sample\"\nclose 100 -> 7\n");
}

}  // namespace
}  // namespace ui::test
