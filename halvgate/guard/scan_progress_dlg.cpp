/*
 * Passes the scan's status text, progress range and position to the window's controls, and turns
 * Stop into a confirmed stop request.
 */
#include "halvgate/guard/scan_progress_dlg.h"

#include "halvgate/guard/scan_progress_dlg_ids.h"

namespace halvgate {

using namespace scan_progress_dlg;

ScanProgressDialog::ScanProgressDialog(ui::Dialog* owner) : ui::Dialog(Template(), owner) {}

void ScanProgressDialog::SetStatusText(const std::string& text) {
    SetDlgItemText(IDC_STATUS, text);
}

void ScanProgressDialog::SetRange(int lower, int upper) {
    Progress(IDC_PROGRESS).SetRange(lower, upper);
}

void ScanProgressDialog::SetPos(int pos) {
    Progress(IDC_PROGRESS).SetPos(pos);
}

void ScanProgressDialog::OnCancel() {
    // Only Yes acts; No or Cancel leave the scan running and the window shown.
    if (MessageBox("Are you sure to stop now ?", "Warning", ui::MB_YESNOCANCEL) == ui::IDYES) {
        if (stop_ != nullptr) {
            *stop_ = true;
        }
        ShowWindow(false);
    }
}

}  // namespace halvgate
