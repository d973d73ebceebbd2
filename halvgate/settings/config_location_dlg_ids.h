// Ids of the Configuration Directory Location dialog (CConfigLocationDlg) and its controls.
#pragma once

#include "halvgate/settings/settings_control_id.h"

namespace halvgate::config_location_dlg {

constexpr int IDD = 140;

SETTINGS_CONTROL_ID(IDC_PATH, 1000);
SETTINGS_CONTROL_ID(IDC_BROWSE, 1001);
SETTINGS_CONTROL_ID(IDC_APPLY, 1002);
SETTINGS_CONTROL_ID(IDC_CLOSE, 1003);
SETTINGS_CONTROL_ID(IDC_REFLECT, 1007);  // hidden, never read or written
SETTINGS_CONTROL_ID(IDC_DEFAULT, 1039);
SETTINGS_CONTROL_ID(IDC_CUSTOM, 1040);

}  // namespace halvgate::config_location_dlg
