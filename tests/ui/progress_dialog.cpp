/*
 * Shows a modeless window with a progress bar and a Stop button. A confirmed stop is reported by
 * setting a flag that the caller owns. The flag is held by reference, so it must outlive this
 * dialog; SampleDialog::OnScan polls it between pieces of work.
 */
#include "tests/ui/progress_dialog.h"

#include "tests/ui/sample_dialog.h"

namespace ui::test {
namespace {

DialogTemplate ProgressTemplate() {
    DialogTemplate tmpl;
    tmpl.id = IDD_PROGRESS;
    tmpl.caption = "Working ...";
    tmpl.cx = 200;
    tmpl.cy = 60;
    tmpl.controls = {
        {IDC_PROGRESS, ControlKind::ProgressBar, "", 4, 20, 190, 10, 0},
        {predefined::IDCANCEL, ControlKind::PushButton, "Stop", 70, 40, 50, 14, Style::TabStop},
    };
    return tmpl;
}

}  // namespace

ProgressDialog::ProgressDialog(bool& stop, Dialog* owner)
    : Dialog(ProgressTemplate(), owner), stop_(stop) {}

void ProgressDialog::OnCancel() {
    // Only a Yes answer sets the flag. The window is then hidden rather than closed, since the
    // base OnCancel is not called here.
    if (MessageBox("Are you sure to stop now ?", "Warning", MB_YESNOCANCEL) == IDYES) {
        stop_ = true;
        ShowWindow(false);
    }
}

void ProgressDialog::OnDestroy() {
    destroyed = true;
}

}  // namespace ui::test
