// The program guard's settings (dialog 146): what happens on a malicious access ("Fail it" or
// "Prompt"), whether it is logged and to which file, with View (in Notepad, waited for) and Del
// of that file. The three settings are registry values under the family key that the protection
// driver reads; the further protection and "keep user response" options are shown and can be
// clicked but are neither loaded nor stored.
#pragma once

#include <string>

#include "ui/dialog.h"

namespace halvgate {

class ModguardSettingsDialog : public ui::Dialog {
  public:
    static constexpr int kPathChars = 249;

    explicit ModguardSettingsDialog(ui::Dialog* parent = nullptr);

    // The dialog's template (modguard_settings_dlg_template.cpp); its ids are in
    // modguard_settings_dlg_ids.h.
    static const ui::DialogTemplate& Template();

    bool Changed() const { return changed_; }

  protected:
    bool OnInitDialog() override;
    void OnCancel() override;  // Close, Esc and the close box

  private:
    static const ui::MessageMapEntry<ModguardSettingsDialog> kMessageMap[];
    void OnMarkChanged();
    void OnLogToFile();
    void OnPathChanged();
    void OnBrowse();
    void OnView();
    void OnDelete();
    void OnApply();
    void ApplyEnablingRules();
    std::string LogPath() const;

    bool changed_ = false;
};

}  // namespace halvgate
