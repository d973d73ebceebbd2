// The configuration location template: the choice, the path and its browse button, the hidden
// reflection switch, Apply and Close.
#include "halvgate/settings/config_location_dlg.h"

#include <gtest/gtest.h>

#include "tests/support/dialog_template_check.h"

namespace halvgate_test {
namespace {

// Checks the configuration location dialog's resource template without running the dialog: its id,
// its caption and each control found by id.
TEST(ConfigLocationDlgTemplateTest, HasEveryControlAndATidyLayout) {
    using K = ui::ControlKind;
    const ui::DialogTemplate& location = halvgate::CConfigLocationDlg::Template();
    EXPECT_EQ(location.id, 140);
    EXPECT_EQ(location.caption, "Configuration Directory Location");
    // The reflection check box (1007) is the only control expected to be created hidden. The edit
    // has an empty caption because the path is filled in when the dialog opens.
    halvern_test::ExpectControls(location,
                                 {{1039, K::RadioButton, "Default"},
                                  {1040, K::RadioButton, "Custom"},
                                  {1000, K::Edit, ""},
                                  {1001, K::PushButton, "..."},
                                  {1007, K::CheckBox, "Reflect configuration file changes", true},
                                  {1002, K::PushButton, "Apply"},
                                  {1003, K::PushButton, "Close"}});
    halvern_test::ExpectControlsAddressable(location);
    halvern_test::ExpectTidyLayout(location);
}

}  // namespace
}  // namespace halvgate_test
