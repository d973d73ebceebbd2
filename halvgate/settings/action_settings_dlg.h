// Action Settings (dialog 151): how often the protection asks again for the same item, the
// prompt action (header offset 90) and the password action (offset 94). It edits the Settings
// dialog's working copy of the header, which reaches the item file only when Settings applies.
//
//   CActionSettingsDlg dialog;
//   dialog.SetUp(&workingCopy, &changed);  // copies `changed` into the dialog's own flag
//   dialog.DoModal();                      // OK stores the choices when anything changed
#pragma once

#include "common/nt_protocol.h"
#include "platform/win32_types.h"
#include "ui/dialog.h"

namespace halvgate {

class CActionSettingsDlg : public ui::Dialog {
  public:
    CActionSettingsDlg();

    // The dialog's template (action_settings_dlg_template.cpp); its ids are in
    // action_settings_dlg_ids.h.
    static const ui::DialogTemplate& Template();

    // Both are the Settings dialog's and must outlive this dialog.
    void SetUp(halvern::ConfigHeader* workingCopy, win::DWORD* settingsChanged);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    static const ui::MessageMapEntry<CActionSettingsDlg> kMessageMap[];

    void OnChoice();

    halvern::ConfigHeader* header_ = nullptr;
    win::DWORD* settingsChanged_ = nullptr;
    win::DWORD changed_ = 0;
};

}  // namespace halvgate
