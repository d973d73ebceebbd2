// Configuration Directory Location (dialog 140): whether the configuration is kept in the
// driver's place (Default) or in a directory of the user's (Custom), from which the start-up
// loader copies it. Records the choice and the directory in the registry; it neither checks
// the directory nor copies any file.
#pragma once

#include "platform/win32_types.h"
#include "ui/dialog.h"

namespace halvgate {

class CConfigLocationDlg : public ui::Dialog {
  public:
    // The path field's text is read with this many characters at most.
    static constexpr int kPathChars = 279;

    CConfigLocationDlg();

    // The dialog's template (config_location_dlg_template.cpp); its ids are in
    // config_location_dlg_ids.h.
    static const ui::DialogTemplate& Template();

  protected:
    bool OnInitDialog() override;
    void OnClose() override;

  private:
    static const ui::MessageMapEntry<CConfigLocationDlg> kMessageMap[];

    void OnChoice();
    void OnPathChanged();
    void OnBrowse();
    void OnApply();
    void OnCloseButton();

    void UpdateControls();
    void Apply();
    bool IsWindows9x() const;

    win::DWORD changed_ = 0;
};

}  // namespace halvgate
