// Ids of the scan progress window (ScanProgressDialog) and its controls.
#pragma once

#include "ui/dialog_template.h"

namespace halvgate::scan_progress_dlg {

constexpr int IDD = 150;

UI_CONTROL_ID(IDC_STATUS, 1000);
UI_CONTROL_ID(IDC_PROGRESS, 1056);
UI_CONTROL_ID(IDC_STOP, 2);

}  // namespace halvgate::scan_progress_dlg
