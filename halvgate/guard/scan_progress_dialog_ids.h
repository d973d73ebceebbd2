// Ids of the scan progress window (ScanProgressDialog) and its controls.
#pragma once

#include "halvgate/guard/guard_control_id.h"

namespace halvgate::scan_progress_dialog {

constexpr int IDD = 150;

GUARD_CONTROL_ID(IDC_STATUS, 1000);
GUARD_CONTROL_ID(IDC_PROGRESS, 1056);
GUARD_CONTROL_ID(IDC_STOP, 2);

}  // namespace halvgate::scan_progress_dialog
