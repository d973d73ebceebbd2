// The modeless progress window of the safe-module scan (dialog 150): a status line, a progress
// bar and Stop, which asks before it sets the scan's stop flag and hides the window. The scan
// runs on the same thread and pumps a message per directory, which is when the window repaints
// and takes the click.
#pragma once

#include <string>

#include "ui/dialog.h"

namespace halvgate {

class ScanProgressDialog : public ui::Dialog {
  public:
    explicit ScanProgressDialog(ui::Dialog* owner);

    // The dialog's template (scan_progress_dlg_template.cpp); its ids are in
    // scan_progress_dlg_ids.h.
    static const ui::DialogTemplate& Template();

    void SetCaption(const std::string& caption) { SetWindowText(caption); }
    void SetStatusText(const std::string& text);
    void SetRange(int lower, int upper);
    void SetPos(int pos);
    // The flag Stop sets; owned by the scan, which reads it at each directory.
    void SetStopFlag(bool* stop) { stop_ = stop; }

  protected:
    void OnCancel() override;  // Stop, Esc and the close box

  private:
    bool* stop_ = nullptr;
};

}  // namespace halvgate
