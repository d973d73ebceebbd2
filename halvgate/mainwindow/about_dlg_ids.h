// Ids of the About box (CAboutDlg) and its controls.
#pragma once

#include "ui/dialog_template.h"

namespace halvgate::about_dlg {

constexpr int IDD = 100;

UI_CONTROL_ID(IDC_WEB_ADDRESS, 1000);
UI_CONTROL_ID(IDC_GO, 1001);

}  // namespace halvgate::about_dlg
