// The Hotkey Settings template: the two enable switches, the six lists, Apply and Close.
#include "halvgate/settings/hotkey_dlg.h"

#include <gtest/gtest.h>

#include "tests/support/dialog_template_check.h"

namespace halvgate_test {
namespace {

// Checks the Hotkey Settings template. Close carries id 2, the standard cancel id, rather than an
// id of its own like Apply.
TEST(HotkeyDlgTemplateTest, HasEveryControlAndATidyLayout) {
    using K = ui::ControlKind;
    const ui::DialogTemplate& hotkeys = halvgate::CHotkeyDlg::Template();
    EXPECT_EQ(hotkeys.id, 148);
    EXPECT_EQ(hotkeys.caption, "Hotkey Settings");
    // The combo boxes have empty captions; their entries are filled when the dialog runs, not held
    // in the template.
    halvern_test::ExpectControls(
        hotkeys, {{1007, K::CheckBox, "Enable Hotkey to launch Halvern 2001 program"},
                  {1050, K::ComboBox, ""},
                  {1051, K::ComboBox, ""},
                  {1052, K::ComboBox, ""},
                  {1008, K::CheckBox, "Enable HotKey to re-activate Halvern 2001 protection"},
                  {1053, K::ComboBox, ""},
                  {1054, K::ComboBox, ""},
                  {1055, K::ComboBox, ""},
                  {1001, K::PushButton, "Apply"},
                  {2, K::PushButton, "Close"}});
    halvern_test::ExpectControlsAddressable(hotkeys);
    halvern_test::ExpectTidyLayout(hotkeys);
}

}  // namespace
}  // namespace halvgate_test
