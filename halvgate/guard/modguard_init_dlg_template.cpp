/*
 * Builds the initialization dialog's layout once: the explanatory labels in two group boxes, a
 * grid of drive check boxes, and the Full Init, Add Programs, Refresh and Close buttons.
 * Template() keeps the result for every dialog created.
 */
#include <string>

#include "halvgate/guard/modguard_init_dlg.h"
#include "halvgate/guard/modguard_init_dlg_ids.h"

namespace halvgate {
namespace {

using namespace modguard_init_dlg;
using ui::ControlKind;
namespace S = ui::Style;

ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    t.id = IDD;
    t.caption = "Initialize Modguard";
    t.cx = 316;
    t.cy = 246;
    // Labels are unaddressed statics 8 units high, by default at x 14 and 288 wide.
    const auto text = [](const char* caption, int y, int x = 14,
                         int cx = 288) -> ui::ControlTemplate {
        return {ui::IDC_STATIC, ControlKind::Static, caption, x, y, cx, 8};
    };
    t.controls = {
        {ui::IDC_STATIC, ControlKind::GroupBox, "First Step", 7, 5, 302, 160},
        text("If this is the first time, you'll need to do full initialization to get all "
             "programs in your local storage",
             17),
        text("If you have already done full initialization before, you may consider just add "
             "programs.",
             27),
        text("Modguard will get all modules in your local storage to be marked as safe modules.",
             41),
        text("Please select the drive[s] now ...", 55),
    };
    // Boxes run 8 to a row; for example, box 9 (L:) has column 1 and row 1, giving x 24+35 = 59
    // and y 67+12 = 79.
    for (std::size_t i = 0; i < kDriveBoxes.size(); ++i) {
        const int column = static_cast<int>(i % 8);
        const int row = static_cast<int>(i / 8);
        const std::string caption = std::string(1, static_cast<char>('C' + i)) + ":";
        t.controls.push_back(ui::ControlTemplate{kDriveBoxes[i], ControlKind::CheckBox, caption,
                                                 24 + column * 35, 67 + row * 12, 30, 10,
                                                 S::Auto | S::TabStop | (i == 0 ? S::Group : 0u)});
    }
    // These controls are appended after the drive boxes, so they follow the boxes in tab order.
    const std::vector<ui::ControlTemplate> rest = {
        {IDC_FULL_INIT, ControlKind::PushButton, "Full Init", 14, 110, 60, 14,
         S::TabStop | S::Group},
        text("Full init will get all modules in the drives selected and overwrite", 108, 82, 220),
        text("the old modules configuration if any.", 117, 82, 220),
        {IDC_ADD_PROGRAMS, ControlKind::PushButton, "Add Programs", 14, 136, 60, 14, S::TabStop},
        text("Add programs will get modules not yet listed in the configuration file", 134, 82,
             220),
        text("and does not overwrite the old module configuration.", 143, 82, 220),
        {ui::IDC_STATIC, ControlKind::GroupBox, "Second Step", 7, 170, 302, 46},
        text("Now, you need to refresh Modguard to load the new configuration file settings.", 183),
        {IDC_REFRESH, ControlKind::PushButton, "Refresh", 14, 196, 60, 14, S::TabStop},
        {IDC_CLOSE, ControlKind::PushButton, "Close", 252, 225, 57, 14, S::TabStop},
    };
    t.controls.insert(t.controls.end(), rest.begin(), rest.end());
    return t;
}

}  // namespace

const ui::DialogTemplate& ModguardInitDialog::Template() {
    // The function-local static is built on the first call and shared by every dialog after that.
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
