// Ids of the Configuration Directory Location dialog (CConfigLocationDlg) and its controls.
#pragma once

#include "ui/dialog_template.h"

namespace halvgate::config_location_dlg {

constexpr int IDD = 140;

UI_CONTROL_ID(IDC_PATH, 1000);
UI_CONTROL_ID(IDC_BROWSE, 1001);
UI_CONTROL_ID(IDC_APPLY, 1002);
UI_CONTROL_ID(IDC_CLOSE, 1003);
UI_CONTROL_ID(IDC_REFLECT, 1007);  // hidden, never read or written
UI_CONTROL_ID(IDC_DEFAULT, 1039);
UI_CONTROL_ID(IDC_CUSTOM, 1040);

}  // namespace halvgate::config_location_dlg
