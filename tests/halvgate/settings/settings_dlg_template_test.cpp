// The Settings dialog's template: every control with its id, kind, caption and visibility,
// the hidden ones hidden, no OK, Cancel or default button, and a tidy layout.
#include "halvgate/settings/settings_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/dialog_template_check.h"

namespace halvgate_test {
namespace {

TEST(SettingsDlgTemplateTest, HasEveryControlTheHiddenOnesHidden) {
    const ui::DialogTemplate& tmpl = halvgate::CSettingsDlg::Template();
    EXPECT_EQ(tmpl.id, 139);
    EXPECT_EQ(tmpl.caption, "Halvern 2001 Special Edition Settings");
    using K = ui::ControlKind;
    halvern_test::ExpectControls(
        tmpl,
        {{1000, K::Edit, ""},
         {1034, K::Edit, ""},
         {1077, K::Edit, ""},
         {1078, K::Edit, ""},
         {1048, K::Edit, ""},
         {1049, K::Edit, ""},
         {1010, K::CheckBox, "Use the same password  ( logon password = on the fly password )"},
         {1035, K::Edit, ""},
         {1001, K::PushButton, "Activate"},
         {1002, K::PushButton, "Stop"},
         {1007, K::CheckBox, "Activate Protection at Start-up"},
         {1008, K::CheckBox, "Activate Protection when Idle Time >="},
         {1036, K::Edit, ""},
         {1025, K::PushButton, "Action Settings..."},
         {1076, K::Edit, ""},
         {1003, K::PushButton, "Uninstall..."},
         {1004, K::PushButton, "Create Rescue Disk..."},
         {1005, K::PushButton, "Config Location...", true},
         {1024, K::PushButton, "Define..."},
         {1006, K::PushButton, "Apply"},
         {1020, K::PushButton, "Close"},
         {1009, K::CheckBox, "Inactive", true},
         {1039, K::RadioButton, "High / Standard", true},
         {1040, K::RadioButton, "Lower", true},
         {1022, K::PushButton, "Configure...", true},
         {1023, K::PushButton, "Initialize...", true}});
    for (int id : {1000, 1034, 1048, 1049}) {
        const auto& c = *std::find_if(tmpl.controls.begin(), tmpl.controls.end(),
                                      [&](const auto& t) { return t.id == id; });
        EXPECT_NE(c.style & ui::Style::Password, 0u) << id;
    }
    // No OK or Cancel button and no default button: Enter and Escape end the dialog.
    for (const auto& c : tmpl.controls) {
        EXPECT_NE(c.id, 1);
        EXPECT_NE(c.id, 2);
        EXPECT_EQ(c.style & ui::Style::Default, 0u) << c.name;
    }
    halvern_test::ExpectControlsAddressable(tmpl);
    halvern_test::ExpectTidyLayout(tmpl);
}

}  // namespace
}  // namespace halvgate_test
