// The templates of the protected items window and the About box: every control of the window
// with its caption, each control addressable, and a layout in which nothing leaves the dialog or
// covers another control.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "halvgate/mainwindow/about_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "tests/support/dialog_template_check.h"
#include "ui/dialog_template.h"
#include "ui/types.h"

namespace halvgate_test {
namespace {

using ui::ControlKind;

// Runs the shared addressability check on both templates.
TEST(DialogTemplatesTest, EveryAddressedControlHasAnIdAndANameOfItsOwn) {
    for (const ui::DialogTemplate* tmpl :
         {&halvgate::CProtectedItemsDlg::Template(), &halvgate::CAboutDlg::Template()}) {
        halvern_test::ExpectControlsAddressable(*tmpl);
    }
}

// Id 102 is the dialog the window scripts expect when they say expect dialog 102.
TEST(DialogTemplatesTest, TheProtectedItemsWindowHasEveryControlWithItsCaption) {
    const ui::DialogTemplate& tmpl = halvgate::CProtectedItemsDlg::Template();
    EXPECT_EQ(tmpl.id, 102);
    EXPECT_EQ(tmpl.caption, "Halvern 2001 Special Edition");
    EXPECT_EQ(tmpl.iconId, 128);
    EXPECT_TRUE(tmpl.systemMenu);
    const std::map<int, std::pair<ControlKind, std::string>> expected = {
        {1000, {ControlKind::Edit, ""}},
        {1001, {ControlKind::PushButton, "File..."}},
        {1002, {ControlKind::PushButton, "Dir..."}},
        {1003, {ControlKind::PushButton, "Read Only"}},
        {1004, {ControlKind::PushButton, "No Access"}},
        {1005, {ControlKind::PushButton, "Full Hidden"}},
        {1006, {ControlKind::PushButton, "Invisible Only"}},
        {1007, {ControlKind::CheckBox, "Create"}},
        {1008, {ControlKind::CheckBox, "Open"}},
        {1009, {ControlKind::CheckBox, "Read"}},
        {1010, {ControlKind::CheckBox, "Write (Modify)"}},
        {1011, {ControlKind::CheckBox, "Write (Append)"}},
        {1012, {ControlKind::CheckBox, "Execute"}},
        {1013, {ControlKind::CheckBox, "Rename"}},
        {1014, {ControlKind::CheckBox, "Delete"}},
        {1015, {ControlKind::CheckBox, "Set Attribute"}},
        {1016, {ControlKind::CheckBox, "Invisible"}},
        {1020, {ControlKind::PushButton, "Add Item to List"}},
        {1021, {ControlKind::ListView, ""}},
        {1022, {ControlKind::PushButton, "Activate"}},
        {1023, {ControlKind::PushButton, "Deactivate"}},
        {1024, {ControlKind::PushButton, "Delete"}},
        {1025, {ControlKind::PushButton, "Reload"}},
        {1026, {ControlKind::PushButton, "Apply"}},
        {1027, {ControlKind::PushButton, "All"}},
        {1028, {ControlKind::PushButton, "All"}},
        {1029, {ControlKind::PushButton, "All"}},
        {1030, {ControlKind::PushButton, "Close"}},
        {1031, {ControlKind::PushButton, "Settings..."}},
        {1032, {ControlKind::PushButton, "About..."}},
        {1033, {ControlKind::PushButton, "Define safe programs..."}},
        {1037, {ControlKind::PushButton, "Clear"}},
        {1039, {ControlKind::RadioButton, "Disable"}},
        {1040, {ControlKind::RadioButton, "Prompt"}},
        {1044, {ControlKind::ListView, ""}},
        {1045, {ControlKind::ListView, ""}},
        {1046, {ControlKind::CheckBox, "Recursive"}},
        {1069, {ControlKind::RadioButton, "Ask Password"}},
    };
    // Static controls share IDC_STATIC and are left out, so only addressable ids are compared.
    std::map<int, std::pair<ControlKind, std::string>> found;
    for (const auto& control : tmpl.controls) {
        if (control.id != ui::IDC_STATIC) {
            // emplace returns false for an id already seen, which reports the duplicate.
            EXPECT_TRUE(found.emplace(control.id, std::pair{control.kind, control.caption}).second)
                << "id " << control.id << " twice";
        }
    }
    // Map equality also catches ids that are missing or extra, or whose kind or caption differs.
    EXPECT_EQ(found, expected);
    for (const auto& control : tmpl.controls) {
        const bool hidden = (control.style & ui::Style::Hidden) != 0;
        // Only the two list views 1044 and 1045 and the Recursive box start hidden.
        const bool shouldHide = control.id == 1044 || control.id == 1045 || control.id == 1046;
        EXPECT_EQ(hidden, shouldHide) << control.name;
        const bool isDefault = (control.style & ui::Style::Default) != 0;
        // Exactly two buttons carry the default style: Add Item to List (1020) and Apply (1026).
        EXPECT_EQ(isDefault, control.id == 1020 || control.id == 1026) << control.name;
    }
    halvern_test::ExpectTidyLayout(tmpl);
}

TEST(DialogTemplatesTest, TheAboutBoxHasItsAddressFieldGoAndOk) {
    const ui::DialogTemplate& tmpl = halvgate::CAboutDlg::Template();
    EXPECT_EQ(tmpl.id, 100);
    std::map<int, std::string> captions;
    // Static controls overwrite one another under a shared key, which does not matter here. at()
    // checks only 1000, 1001 and IDOK, and throws if any is missing.
    for (const auto& control : tmpl.controls) {
        captions[control.id] = control.caption;
    }
    EXPECT_EQ(captions.at(1000), "");
    EXPECT_EQ(captions.at(1001), "GO");
    EXPECT_EQ(captions.at(ui::IDOK), "OK");
    halvern_test::ExpectTidyLayout(tmpl);
}

}  // namespace
}  // namespace halvgate_test
