/*
 * Template checks for the settings tests. One confirms each expected control by id, kind, caption
 * and hidden style. The other walks every control, checking its id and name, its bounds, its
 * caption width, and any overlap with the controls after it. Both only read a ui::DialogTemplate
 * and report through gtest, naming the control via SCOPED_TRACE. ExpectControls stops at the first
 * id it cannot find.
 */
#include "tests/halvgate/settings/expected_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace halvgate_test {

void ExpectControls(const ui::DialogTemplate& tmpl, const std::vector<ExpectedControl>& expected) {
    for (const ExpectedControl& e : expected) {
        SCOPED_TRACE(std::to_string(e.id) + " " + e.caption);
        // Takes the first control with the id; a repeated id is reported by ExpectTidyLayout when
        // the id is not -1.
        const auto found = std::find_if(tmpl.controls.begin(), tmpl.controls.end(),
                                        [&](const auto& c) { return c.id == e.id; });
        // A missing id ends the whole check, because ASSERT returns from this function.
        ASSERT_NE(found, tmpl.controls.end());
        EXPECT_EQ(found->kind, e.kind);
        EXPECT_EQ(found->caption, e.caption);
        EXPECT_EQ((found->style & ui::Style::Hidden) != 0, e.hidden);
    }
}

namespace {

// Height in dialog units used for a combo box, whose template height includes its drop-down list.
constexpr int kClosedComboHeight = 13;

int LaidOutHeight(const ui::ControlTemplate& c) {
    // For example, a combo box with cy 80 counts as 13, while one with cy 10 keeps 10.
    return c.kind == ui::ControlKind::ComboBox ? std::min(c.cy, kClosedComboHeight) : c.cy;
}

bool Overlap(const ui::ControlTemplate& a, const ui::ControlTemplate& b) {
    // The inequalities are strict, so controls that only touch do not overlap; one ending at x 50
    // and the next starting at 50 pass.
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + LaidOutHeight(b) &&
           b.y < a.y + LaidOutHeight(a);
}

bool Hidden(const ui::ControlTemplate& c) {
    return (c.style & ui::Style::Hidden) != 0;
}

}  // namespace

void ExpectTidyLayout(const ui::DialogTemplate& tmpl) {
    std::set<int> ids;
    std::set<std::string> names;
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const auto& a = tmpl.controls[i];
        SCOPED_TRACE(a.name + " " + a.caption);
        EXPECT_FALSE(a.name.empty());
        // Controls with id -1 are exempt from the id and name uniqueness checks.
        if (a.id != -1) {
            EXPECT_TRUE(ids.insert(a.id).second) << "id used twice";
            EXPECT_TRUE(names.insert(a.name).second) << "name used twice";
        }
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.cx, tmpl.cx);
        EXPECT_LE(a.y + LaidOutHeight(a), tmpl.cy);
        // About 4 dialog units a character; check boxes and radio buttons need their box.
        const int textWidth = 4 * static_cast<int>(a.caption.size());
        switch (a.kind) {
            case ui::ControlKind::GroupBox:
            case ui::ControlKind::PushButton:
            case ui::ControlKind::Static:
                EXPECT_LE(textWidth, a.cx) << "the caption is cut";
                break;
            case ui::ControlKind::CheckBox:
            case ui::ControlKind::RadioButton:
                EXPECT_LE(textWidth + 12, a.cx) << "the caption is cut";
                break;
            default:
                break;
        }
        // Group boxes and hidden controls are never compared for overlap, neither as a nor as b.
        if (a.kind == ui::ControlKind::GroupBox || Hidden(a)) {
            continue;
        }
        // Starting after i compares each pair exactly once.
        for (std::size_t j = i + 1; j < tmpl.controls.size(); ++j) {
            const auto& b = tmpl.controls[j];
            if (b.kind != ui::ControlKind::GroupBox && !Hidden(b)) {
                EXPECT_FALSE(Overlap(a, b)) << "covers " << b.name << " " << b.caption;
            }
        }
    }
}

}  // namespace halvgate_test
