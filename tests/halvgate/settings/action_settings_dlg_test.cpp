// Action Settings: the buttons the header's values open with, and what OK and Cancel leave in
// the working copy and in the Settings dialog's changed flag.
#include "halvgate/settings/action_settings_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/halvgate/settings/settings_fixture.h"

namespace halvgate_test {
namespace {

using ::testing::IsEmpty;

// Stored prompt and password values, and the name of the button each one must show checked.
struct OpenCase {
    std::uint32_t prompt;
    std::uint32_t password;
    const char* promptButton;
    const char* passwordButton;
};

// Runs ChecksTheButtonOfEachValue once for each OpenCase in the Values list.
class ActionSettingsOpen : public SettingsTest, public ::testing::WithParamInterface<OpenCase> {};

// The header starts from its defaults with the two values overwritten. `enter` presses OK without
// any click.
TEST_P(ActionSettingsOpen, ChecksTheButtonOfEachValue) {
    const OpenCase& c = GetParam();
    halvern::ConfigHeader working;
    working.SetDefaults();
    working.SetPromptAction(c.prompt);
    working.SetPasswordAction(c.password);
    win::DWORD changed = 0;
    halvgate::CActionSettingsDlg dialog;
    dialog.SetUp(&working, &changed);
    const auto transcript = Play(
        dialog, Steps(std::string("expect dialog \"Action Settings\"\n") + "expect checked " +
                      c.promptButton + "\n" + "expect checked " + c.passwordButton + "\nenter\n"));
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    // OK without a click changes nothing, not even a value no button stands for.
    EXPECT_EQ(working.PromptAction(), c.prompt);
    EXPECT_EQ(working.PasswordAction(), c.password);
    EXPECT_EQ(changed, 0u);
}

// Values 1 to 4 map to their own buttons. A prompt of 0 or 7 shows the button for 2, and so does a
// password of 0, 7 or 4.
INSTANTIATE_TEST_SUITE_P(
    Values, ActionSettingsOpen,
    ::testing::Values(OpenCase{1, 1, "IDC_PROMPT_ALWAYS", "IDC_PASSWORD_ALWAYS"},
                      OpenCase{2, 2, "IDC_PROMPT_ONCE_YES", "IDC_PASSWORD_ONCE_PER_ITEM"},
                      OpenCase{3, 3, "IDC_PROMPT_ONCE_NO", "IDC_PASSWORD_ONCE_FOR_ALL"},
                      OpenCase{4, 0, "IDC_PROMPT_ONCE_YES_OR_NO", "IDC_PASSWORD_ONCE_PER_ITEM"},
                      OpenCase{0, 7, "IDC_PROMPT_ONCE_YES", "IDC_PASSWORD_ONCE_PER_ITEM"},
                      OpenCase{7, 4, "IDC_PROMPT_ONCE_YES", "IDC_PASSWORD_ONCE_PER_ITEM"}));

// Every Run opens a new dialog on the same working_ and changed_.
class ActionSettingsTest : public SettingsTest {
  protected:
    ui::headless::Transcript Run(const char* script) {
        halvgate::CActionSettingsDlg dialog;
        dialog.SetUp(&working_, &changed_);
        return Play(dialog, Steps(script));
    }
    // 7 and 0 have no button of their own and show as ONCE_YES and ONCE_PER_ITEM, the buttons for
    // 2.
    halvern::ConfigHeader working_ = [] {
        halvern::ConfigHeader header;
        header.SetDefaults();
        header.SetPromptAction(7);
        header.SetPasswordAction(0);
        return header;
    }();
    win::DWORD changed_ = 0;
};

// Only the prompt is clicked, yet OK stores both fields and sets the flag to 1.
TEST_F(ActionSettingsTest, AClickAndOkStoresTheSelectionsAndSetsTheChangedFlag) {
    const auto transcript = Run("click IDC_PROMPT_ONCE_NO\nclick \"OK\"\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_EQ(working_.PromptAction(), 3u);
    EXPECT_EQ(working_.PasswordAction(), 2u);  // the shown selection of the other field
    EXPECT_EQ(changed_, 1u);
}

// With unapplied changes in Settings, OK stores what is shown even without a click.
TEST_F(ActionSettingsTest, OkWithChangesPendingStoresTheShownSelections) {
    changed_ = 1;
    const auto transcript = Run("enter\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_EQ(working_.PromptAction(), 2u);
    EXPECT_EQ(working_.PasswordAction(), 2u);
    EXPECT_EQ(changed_, 1u);
}

// Cancel, escape and close each run on the same working_. The stored values and the flag must stay
// 7, 0 and 0 after every one of them.
TEST_F(ActionSettingsTest, CancelAfterClicksLeavesBothAsTheyWere) {
    for (const char* cancel : {"click \"Cancel\"\n", "escape\n", "close\n"}) {
        const auto transcript =
            Run((std::string("click IDC_PROMPT_ALWAYS\nclick IDC_PASSWORD_ONCE_FOR_ALL\n") + cancel)
                    .c_str());
        EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
        EXPECT_EQ(working_.PromptAction(), 7u) << cancel;
        EXPECT_EQ(working_.PasswordAction(), 0u) << cancel;
        EXPECT_EQ(changed_, 0u) << cancel;
    }
}

}  // namespace
}  // namespace halvgate_test
