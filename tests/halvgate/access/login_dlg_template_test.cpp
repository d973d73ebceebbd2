/*
 * Checks the login dialog's template, the static description the dialog is built from, without
 * showing the dialog. For each addressed control it checks the kind, the caption, the required
 * style bits and the name. It also checks the template's id and title, that no button is the
 * default and none carries the standard OK or Cancel ids, and the static texts in their order.
 * Find walks the template's control list for the cases that look a control up by id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvgate/access/login_dlg.h"
#include "halvgate/access/login_dlg_ids.h"
#include "tests/support/dialog_template_check.h"
#include "ui/types.h"

namespace halvgate {
namespace {

using namespace login_dlg;

namespace S = ui::Style;

// Linear search that returns the first control carrying the id, or nullptr when none does; the
// caller asserts on nullptr, so a missing control stops only its own case.
const ui::ControlTemplate* Find(int id) {
    for (const auto& control : CLoginDlg::Template().controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

TEST(LoginDlgTemplateTest, EveryControlWithItsKindCaptionAndStyle) {
    struct Case {
        int id;
        ui::ControlKind kind;
        const char* caption;
        // Style bits the control must have; other bits may be set as well, and 0 demands nothing.
        std::uint32_t required;
        const char* name;
    };
    const Case cases[] = {
        {IDC_PASSWORD, ui::ControlKind::Edit, "", S::Password, "IDC_PASSWORD"},
        {IDC_DISABLE_PROTECTION, ui::ControlKind::RadioButton, "", S::Group,
         "IDC_DISABLE_PROTECTION"},
        {IDC_LOGIN_ONLY, ui::ControlKind::RadioButton, "", 0, "IDC_LOGIN_ONLY"},
        {IDC_OK, ui::ControlKind::PushButton, "OK", 0, "IDC_OK"},
        {IDC_RESCUE_DISK, ui::ControlKind::PushButton, "Rescue Disk", 0, "IDC_RESCUE_DISK"},
        {IDC_CLOSE, ui::ControlKind::PushButton, "Close", 0, "IDC_CLOSE"},
        {IDC_DISABLE_CHECK, ui::ControlKind::CheckBox,
         "Disable all protections when in Halvern Monitor", S::Hidden, "IDC_DISABLE_CHECK"},
        {IDC_LOGIN_ONLY_CHECK, ui::ControlKind::CheckBox, "Login Only", S::Hidden,
         "IDC_LOGIN_ONLY_CHECK"},
    };
    for (const Case& c : cases) {
        // Labels every failure in this iteration with the control's name, since the expectations
        // alone do not say which case failed.
        SCOPED_TRACE(c.name);
        const ui::ControlTemplate* control = Find(c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, c.kind);
        EXPECT_EQ(control->caption, c.caption);
        // Masking keeps only the required bits, so S::Hidden passes whatever else is set, and a
        // required value of 0 always passes.
        EXPECT_EQ(control->style & c.required, c.required);
        EXPECT_EQ(control->name, c.name);
        // Plain buttons: the handlers decide, and clicks on the hidden boxes change nothing.
        EXPECT_EQ(control->style & S::Auto, 0u);
    }
    EXPECT_EQ(CLoginDlg::Template().id, 142);
    EXPECT_EQ(CLoginDlg::Template().caption, "Login to Halvern 2001");
}

// Enter and Escape end the dialog unchecked only while no button is the default one and none
// carries the standard OK and Cancel ids.
TEST(LoginDlgTemplateTest, NoDefaultButtonAndNoStandardIds) {
    for (const auto& control : CLoginDlg::Template().controls) {
        EXPECT_EQ(control.style & S::Default, 0u) << control.name;
        EXPECT_NE(control.id, ui::IDOK) << control.name;
        EXPECT_NE(control.id, ui::IDCANCEL) << control.name;
    }
}

TEST(LoginDlgTemplateTest, TheLabelsAndExplanations) {
    std::vector<std::string> texts;
    for (const auto& control : CLoginDlg::Template().controls) {
        // Every label shares IDC_STATIC, so the captions are gathered in template order and
        // compared as one sequence; a reordered, missing or extra label fails.
        if (control.id == ui::IDC_STATIC) {
            texts.push_back(control.caption);
        }
    }
    const std::vector<std::string> expected = {
        "Password Required",
        "Disable all protection when in Halvern Monitor",
        "If this option is checked, you can access protected files / ",
        "folders when in Halvern Monitor",
        "Login Only",
        "If this option is checked, you're just logging in. Usually",
        "you check this option if you would like to access all",
        "protected files / folders, and don't want to change settings.",
    };
    EXPECT_EQ(texts, expected);
}

// The login's long explanations are measured by the Qt test (HalvgateWindowsTest.LoginDialog),
// which sees the real font; the estimate of ExpectTidyLayout would cut one of them.
TEST(LoginDlgTemplateTest, EveryAddressedControlHasAnIdAndANameOfItsOwn) {
    halvern_test::ExpectControlsAddressable(CLoginDlg::Template());
}

}  // namespace
}  // namespace halvgate
