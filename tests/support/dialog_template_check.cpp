/*
 * Checks dialog templates with gtest expectations, so one bad control is reported without hiding
 * the others. ExpectControls finds each expected control by id and compares its kind, caption and
 * hidden style. ExpectControlsAddressable requires ids and names to be unique apart from
 * IDC_STATIC. ExpectTidyLayout works in dialog units, checking each control's bounds and caption
 * room and each pair for overlap. Both bounds and overlap use LaidOutHeight, so a drop-down list
 * counts only its closed box.
 */
#include "tests/support/dialog_template_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

namespace halvern_test {
namespace {

using ui::ControlKind;

// A drop-down list's height in the template includes its open list; laid out, only the closed
// box takes room.
constexpr int kClosedComboHeight = 13;

int LaidOutHeight(const ui::ControlTemplate& c) {
    // A combo box 80 high in the template counts as 13, while one shorter than 13 keeps its own
    // height.
    return c.kind == ControlKind::ComboBox ? std::min(c.cy, kClosedComboHeight) : c.cy;
}

bool Overlap(const ui::ControlTemplate& a, const ui::ControlTemplate& b) {
    // The rectangles are half-open, so controls that only touch (a.x + a.cx == b.x) do not
    // overlap.
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + LaidOutHeight(b) &&
           b.y < a.y + LaidOutHeight(a);
}

// A character is about 4 dialog units wide, a line 8 high; check boxes and radio buttons need
// room for their box.
void ExpectCaptionHasRoom(const ui::ControlTemplate& a) {
    const int textWidth = 4 * static_cast<int>(a.caption.size());
    switch (a.kind) {
        case ControlKind::GroupBox:
        case ControlKind::PushButton:
            EXPECT_LE(textWidth, a.cx) << "the caption is cut";
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            // The 12 extra units are the room for the box beside the caption.
            EXPECT_LE(textWidth + 12, a.cx) << "the caption is cut";
            break;
        case ControlKind::Static:
            // Static text may wrap, so its room is the width times the number of 8-unit lines,
            // with at least one line. For example, cx 40 and cy 20 give 2 lines, a room of 80,
            // which fits 20 characters.
            EXPECT_LE(textWidth, a.cx * std::max(1, a.cy / 8)) << "the caption is cut";
            break;
        default:
            break;
    }
}

}  // namespace

void ExpectControls(const ui::DialogTemplate& tmpl, const std::vector<ExpectedControl>& expected) {
    for (const ExpectedControl& e : expected) {
        SCOPED_TRACE(std::to_string(e.id) + " " + e.caption);
        const auto found = std::find_if(tmpl.controls.begin(), tmpl.controls.end(),
                                        [&](const auto& c) { return c.id == e.id; });
        // ASSERT_NE returns from this function, so a missing control also skips the expected
        // controls listed after it.
        ASSERT_NE(found, tmpl.controls.end());
        EXPECT_EQ(found->kind, e.kind);
        EXPECT_EQ(found->caption, e.caption);
        EXPECT_EQ((found->style & ui::Style::Hidden) != 0, e.hidden);
    }
}

void ExpectControlsAddressable(const ui::DialogTemplate& tmpl) {
    SCOPED_TRACE(tmpl.caption);
    std::map<int, std::string> names;
    std::map<std::string, int> ids;
    for (const auto& control : tmpl.controls) {
        // An id of IDC_STATIC and the name "IDC_STATIC" must always come together.
        EXPECT_EQ(control.id == ui::IDC_STATIC, control.name == "IDC_STATIC") << control.name;
        if (control.id == ui::IDC_STATIC) {
            continue;
        }
        // emplace reports false when the id was already taken, and the line below does the same
        // for the name, so each repeat is flagged.
        EXPECT_TRUE(names.emplace(control.id, control.name).second) << control.name;
        EXPECT_TRUE(ids.emplace(control.name, control.id).second) << control.name;
    }
}

void ExpectTidyLayout(const ui::DialogTemplate& tmpl, CaptionRoom captions) {
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const auto& a = tmpl.controls[i];
        SCOPED_TRACE(a.name + " " + a.caption);
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.cx, tmpl.cx);
        EXPECT_LE(a.y + LaidOutHeight(a), tmpl.cy);
        EXPECT_FALSE(a.name.empty());
        if (captions == CaptionRoom::Estimated) {
            ExpectCaptionHasRoom(a);
        }
        // Group boxes and hidden controls are still checked for bounds and caption room; they are
        // left out only as overlap partners. Each pair is tested once, with j above i.
        if (a.kind == ControlKind::GroupBox || (a.style & ui::Style::Hidden) != 0) {
            continue;
        }
        for (std::size_t j = i + 1; j < tmpl.controls.size(); ++j) {
            const auto& b = tmpl.controls[j];
            if (b.kind == ControlKind::GroupBox || (b.style & ui::Style::Hidden) != 0) {
                continue;
            }
            EXPECT_FALSE(Overlap(a, b)) << "covers " << b.name << " " << b.caption;
        }
    }
}

}  // namespace halvern_test
