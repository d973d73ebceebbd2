// The Action Settings template: the two radio groups with their captions, OK and Cancel.
#include "halvgate/settings/action_settings_dlg.h"

#include <gtest/gtest.h>

#include "tests/support/dialog_template_check.h"

namespace halvgate_test {
namespace {

// Four prompt radios (1040, 1069, 1070, 1039) and three password radios (1071 to 1073) must appear
// with these exact captions, next to OK as id 1 and Cancel as id 2.
TEST(ActionSettingsDlgTemplateTest, HasEveryControlAndATidyLayout) {
    using K = ui::ControlKind;
    const ui::DialogTemplate& actions = halvgate::CActionSettingsDlg::Template();
    // The template's id must be 151.
    EXPECT_EQ(actions.id, 151);
    EXPECT_EQ(actions.caption, "Action Settings");
    halvern_test::ExpectControls(
        actions,
        {{1040, K::RadioButton, "Always prompt"},
         {1069, K::RadioButton, "Prompt only once per protected file / folder for Yes"},
         {1070, K::RadioButton, "Prompt only once per protected file / folder for No"},
         {1039, K::RadioButton, "Prompt only once per protected file / folder for Yes or No"},
         {1071, K::RadioButton, "Always ask for password"},
         {1072, K::RadioButton, "Ask for password only once per protected file / folder"},
         {1073, K::RadioButton, "Ask for password only once for all items"},
         {1, K::PushButton, "OK"},
         {2, K::PushButton, "Cancel"}});
    halvern_test::ExpectControlsAddressable(actions);
    halvern_test::ExpectTidyLayout(actions);
}

}  // namespace
}  // namespace halvgate_test
