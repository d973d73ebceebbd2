// Ids of the login (CLoginDlg) and its controls.
#pragma once

#include "ui/dialog_template.h"

namespace halvgate::login_dlg {

constexpr int IDD = 142;

UI_CONTROL_ID(IDC_PASSWORD, 1000);
UI_CONTROL_ID(IDC_OK, 1001);
UI_CONTROL_ID(IDC_RESCUE_DISK, 1002);
UI_CONTROL_ID(IDC_CLOSE, 1003);
UI_CONTROL_ID(IDC_DISABLE_PROTECTION, 1039);
UI_CONTROL_ID(IDC_LOGIN_ONLY, 1040);
// Left in the template from an earlier layout: never shown, and clicks on them do nothing.
UI_CONTROL_ID(IDC_DISABLE_CHECK, 1007);
UI_CONTROL_ID(IDC_LOGIN_ONLY_CHECK, 1008);

}  // namespace halvgate::login_dlg
