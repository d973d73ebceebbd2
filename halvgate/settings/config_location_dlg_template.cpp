#include "halvgate/settings/config_location_dlg.h"
#include "halvgate/settings/config_location_dlg_ids.h"

namespace halvgate {
namespace {

using namespace config_location_dlg;
using ui::ControlKind;
namespace S = ui::Style;

ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    t.id = IDD;
    t.caption = "Configuration Directory Location";
    t.cx = 250;
    t.cy = 96;
    t.controls = {
        {ui::IDC_STATIC, ControlKind::GroupBox, "Configuration Directory Location", 7, 7, 236, 62},
        {IDC_DEFAULT, ControlKind::RadioButton, "Default", 15, 21, 60, 10,
         S::Auto | S::Group | S::TabStop},
        {IDC_CUSTOM, ControlKind::RadioButton, "Custom", 15, 37, 45, 10, S::Auto},
        {IDC_PATH, ControlKind::Edit, "", 62, 35, 150, 13,
         S::AutoHScroll | S::Border | S::Group | S::TabStop},
        {IDC_BROWSE, ControlKind::PushButton, "...", 216, 35, 20, 13, S::TabStop},
        {IDC_REFLECT, ControlKind::CheckBox, "Reflect configuration file changes", 62, 52, 150, 10,
         S::Auto | S::Hidden | S::TabStop},
        {IDC_APPLY, ControlKind::PushButton, "Apply", 130, 75, 54, 14, S::Group | S::TabStop},
        {IDC_CLOSE, ControlKind::PushButton, "Close", 189, 75, 54, 14, S::TabStop},
    };
    return t;
}

}  // namespace

const ui::DialogTemplate& CConfigLocationDlg::Template() {
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
