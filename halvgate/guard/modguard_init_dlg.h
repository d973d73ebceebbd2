// The program guard's initialization (dialog 149): the fixed drives to scan, "Full Init" that
// builds SAFEMOD.CFG anew, "Add Programs" that adds the modules not yet listed, and "Refresh"
// that makes the protection driver load the new file. The scan runs here, on the one thread,
// with the modeless progress window on top.
#pragma once

#include "ui/dialog.h"

namespace halvgate {

class ModguardInitDialog : public ui::Dialog {
  public:
    explicit ModguardInitDialog(ui::Dialog* parent = nullptr);

    // The dialog's template (modguard_init_dlg_template.cpp); its ids are in
    // modguard_init_dlg_ids.h.
    static const ui::DialogTemplate& Template();

  protected:
    bool OnInitDialog() override;

  private:
    static const ui::MessageMapEntry<ModguardInitDialog> kMessageMap[];
    void OnFullInit();
    void OnAddPrograms();
    void OnRefresh();
    void RunScan(int mode);
};

}  // namespace halvgate
