// The dialog manager's keyboard on the sample dialog, played by `key` steps: tab stops, the
// arrows within a group, Space and Alt+letter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/sample_dialog.h"
#include "tests/ui/script_run.h"

namespace ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Tab enters the radio group at its checked button, Gamma, not at Alpha; the next Tab leaves the
// group for Delta, and Shift+Tab retraces the path. The log holds only Gamma's click, so Tab moved
// the focus without choosing anything.
TEST(Keyboard, TabLandsOnTheCheckedRadioButtonOfAGroup) {
    ScriptRun run(
        "click IDC_GAMMA\n"
        "focus IDC_PLAIN\n"
        "key tab\n"
        "expect focused IDC_GAMMA\n"  // not Alpha, the group's first button
        "key tab\n"
        "expect focused IDC_DELTA\n"
        "key shift-tab\n"
        "expect focused IDC_GAMMA\n"
        "key shift-tab\n"
        "expect focused IDC_PLAIN\n"
        "expect checked IDC_GAMMA\n"
        "escape\n");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(run.Failures(), IsEmpty());
    // Tab moved the focus and clicked nothing.
    EXPECT_THAT(dialog.log, ElementsAre("init", "clicked 1006 check 1", "destroy"));
}

// When no button of the group is checked, Tab lands on Alpha and checks it, which logs as a click
// on 1004.
TEST(Keyboard, TabIntoAGroupWithoutAChoiceTakesItsTabStopAndChoosesIt) {
    ScriptRun run(
        "focus IDC_PLAIN\nkey tab\nexpect focused IDC_ALPHA\nexpect checked IDC_ALPHA\n"
        "escape\n");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(run.Failures(), IsEmpty());
    EXPECT_THAT(dialog.log, ElementsAre("init", "clicked 1004 check 1", "destroy"));
}

// From IDC_COMBO, Tab passes over the hidden IDC_SECRET and the disabled IDC_LOCKED; from IDCANCEL
// it wraps to IDC_NAME, and Shift+Tab wraps back.
TEST(Keyboard, TabSkipsDisabledAndHiddenControlsAndWraps) {
    ScriptRun run(
        "focus IDC_COMBO\n"
        "key tab\n"
        "expect focused IDC_NUMBER\n"  // IDC_SECRET is hidden, IDC_LOCKED disabled
        "focus IDCANCEL\n"
        "key tab\n"
        "expect focused IDC_NAME\n"
        "key shift-tab\n"
        "expect focused IDCANCEL\n"
        "escape\n");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(run.Failures(), IsEmpty());
}

// Log trace: click Gamma (1006), right wraps to Alpha (1004), left returns to Gamma (1006), up
// goes to Beta (1005); once Alpha is disabled, up skips it and wraps to Gamma (1006), and down
// wraps past Alpha to Beta (1005). Each arrow move both focuses and checks, so each one logs a
// click.
TEST(Keyboard, ArrowsMoveWithinTheGroupWrappingAndChooseAutomaticRadioButtons) {
    headless::Script script = ParseScript(
        "click IDC_GAMMA\n"
        "key right\n"  // past the end of the group: back to its first button
        "expect focused IDC_ALPHA\n"
        "expect checked IDC_ALPHA\n"
        "expect unchecked IDC_GAMMA\n"
        "expect unchecked IDC_DELTA\n"  // another group
        "key left\n"
        "expect focused IDC_GAMMA\n"
        "expect checked IDC_GAMMA\n"
        "key up\n");
    script.Call([](Dialog& dialog) { dialog.EnableDlgItem(IDC_ALPHA, false); });
    script.Append(
        "key up\n"  // Alpha is disabled: skipped, on to the group's end
        "expect focused IDC_GAMMA\n"
        "key down\n"
        "expect focused IDC_BETA\n"
        "expect checked IDC_BETA\n"
        "escape\n");
    ScriptRun run(std::move(script));
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(run.Failures(), IsEmpty());
    EXPECT_THAT(dialog.log, ElementsAre("init", "clicked 1006 check 1", "clicked 1004 check 1",
                                        "clicked 1006 check 1", "clicked 1005 check 1",
                                        "clicked 1006 check 1", "clicked 1005 check 1", "destroy"));
}

// Arrows stay with the focused control: the edit keeps its focus and text, the list moves its
// selection from none to 0 to 1, then stays at 0 after two ups, and the combo changes its text to
// "Prompt". Only the tail of the log is pinned.
TEST(Keyboard, EditsListsAndDropDownListsKeepTheirArrows) {
    ScriptRun run(
        "focus IDC_NAME\n"
        "key down\n"
        "expect focused IDC_NAME\n"
        "expect text IDC_NAME \"initial\"\n"
        "focus IDC_LIST\n"
        "key down\n"
        "expect selected IDC_LIST 0\n"
        "key down\n"
        "expect selected IDC_LIST 1\n"
        "key up\n"
        "key up\n"
        "expect selected IDC_LIST 0\n"
        "focus IDC_COMBO\n"
        "key down\n"
        "expect text IDC_COMBO \"Prompt\"\n"
        "expect focused IDC_COMBO\n"
        "escape\n");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(run.Failures(), IsEmpty());
    EXPECT_EQ(dialog.log.back(), "destroy");
    EXPECT_EQ(dialog.log[dialog.log.size() - 2], "selchange 1");
}

// Space clicks a focused check box and presses a focused push button; on the edit it is typed and
// adds no log entry.
TEST(Keyboard, SpacePressesTheFocusedButton) {
    ScriptRun run(
        "focus IDC_REMEMBER\n"
        "key space\n"
        "expect checked IDC_REMEMBER\n"
        "focus IDC_NAME\n"
        "key space\n"  // typed into the edit: no button
        "focus IDC_APPLY\n"
        "key space\n"
        "escape\n");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(run.Failures(), IsEmpty());
    EXPECT_THAT(dialog.log, ElementsAre("init", "clicked 1002 check 1", "apply", "destroy"));
}

// Step numbers: focus 1, alt+n 2, expect 3, alt+R 4, expects 5 and 6, alt+a 7, alt+q 8, hence
// refused 8. alt+R still finds "&Remember", and a label's mnemonic moves the focus to the control
// after it instead of clicking.
TEST(Keyboard, AltAndAMnemonicPressesItsButtonOrFocusesWhatALabelNames) {
    ScriptRun run(
        "focus IDC_LIST\n"
        "key alt+n\n"  // the label "&Name:" hands the focus to the edit after it
        "expect focused IDC_NAME\n"
        "key alt+R\n"
        "expect checked IDC_REMEMBER\n"
        "expect focused IDC_REMEMBER\n"
        "key alt+a\n"
        "key alt+q\n"
        "escape\n");
    SampleDialog dialog;
    dialog.DoModal();
    EXPECT_THAT(run.Failures(), IsEmpty());
    EXPECT_THAT(dialog.log, ElementsAre("init", "clicked 1002 check 1", "apply", "destroy"));
    EXPECT_THAT(run.Transcript(), HasSubstr("step 8: key alt+q\nbeep\nrefused 8: key alt+q: no "
                                            "control has the mnemonic q\n"));
}

// Each case holds a one-line script and either its canonical rendering or the exact error text.
struct KeyParseCase {
    const char* text;
    const char* result;  // the canonical step, or the error
};

// The modifier word must be the lower-case alt, while the letter may be either case and is
// lower-cased in the canonical form; a digit is also accepted after alt+. Errors start with the
// line number, which is 1 for these one-line scripts.
TEST(Keyboard, KeyStepsParseToTheirCanonicalFormOrSayWhatIsWrong) {
    const KeyParseCase cases[] = {
        {"key tab", "key tab"},
        {"key shift-tab", "key shift-tab"},
        {"key Alt+X",
         "line 1: 'Alt+X' is no key (left, right, up, down, tab, shift-tab, space, "
         "alt+LETTER)"},
        {"key alt+X", "key alt+x"},
        {"key alt+7", "key alt+7"},
        {"key alt+",
         "line 1: 'alt+' is no key (left, right, up, down, tab, shift-tab, space, "
         "alt+LETTER)"},
        {"key f1",
         "line 1: 'f1' is no key (left, right, up, down, tab, shift-tab, space, "
         "alt+LETTER)"},
        {"key \"tab\"", "line 1: key: name the key with a bare word"},
        {"key",
         "line 1: 'key' needs a key (left, right, up, down, tab, shift-tab, space, "
         "alt+LETTER)"},
        {"key down down", "line 1: unexpected 'down' after the step"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Parse returns an empty result and fills error when a line is bad; on success the first
        // step is rendered back with StepText.
        const auto script = headless::Script::Parse(c.text, &error);
        const std::string result =
            script ? headless::StepText(script->Steps().at(0), false) : error;
        EXPECT_EQ(result, c.result) << c.text;
    }
}

}  // namespace
}  // namespace ui::test
