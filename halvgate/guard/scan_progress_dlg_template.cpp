/*
 * Builds, once, the layout of the scan progress window: a read-only status field, a progress bar
 * and a Stop button.
 */
#include "halvgate/guard/scan_progress_dlg.h"
#include "halvgate/guard/scan_progress_dlg_ids.h"

namespace halvgate {
namespace {

using namespace scan_progress_dlg;
using ui::ControlKind;
namespace S = ui::Style;

ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    t.id = IDD;
    t.caption = "Initializing ...";
    t.cx = 220;
    t.cy = 70;
    // Stop is centred: x 85 plus width 50 leaves 85 units on each side of the 220-wide window. It
    // is the default button, so Enter also reaches OnCancel.
    t.controls = {
        {IDC_STATUS, ControlKind::Edit, "", 10, 10, 200, 13,
         S::ReadOnly | S::AutoHScroll | S::Border},
        {IDC_PROGRESS, ControlKind::ProgressBar, "", 10, 30, 200, 11, S::Border},
        {IDC_STOP, ControlKind::PushButton, "Stop", 85, 50, 50, 14, S::Default | S::TabStop},
    };
    return t;
}

}  // namespace

const ui::DialogTemplate& ScanProgressDialog::Template() {
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
