// Hotkey Settings (dialog 148): the login hotkey, which starts Halvgate, and the activate
// hotkey, which switches protection back on; each an enable switch, up to two modifiers and a
// key. The values live in the registry (family key); Apply tells the activation library to
// take them up.
#pragma once

#include <cstdint>

#include "platform/win32_types.h"
#include "ui/dialog.h"

namespace halvgate {

class CHotkeyDlg : public ui::Dialog {
  public:
    CHotkeyDlg();

    // The dialog's template (hotkey_dlg_template.cpp); its ids are in hotkey_dlg_ids.h.
    static const ui::DialogTemplate& Template();

  protected:
    bool OnInitDialog() override;

  private:
    static const ui::MessageMapEntry<CHotkeyDlg> kMessageMap[];

    void OnChange();
    void OnApply();
    void OnCloseButton();

    void FillLists();
    // Selects the stored key and modifiers of one hotkey in its three lists.
    void ShowHotkey(std::uint32_t shiftState, std::uint32_t virtualKey, int firstList,
                    int secondList, int keyList);
    void UpdateControls();
    void Apply();
    // Windows 9x: the driver's 3-byte records of both hotkeys, into the VxD key and to the
    // driver with their enable bytes.
    void ApplyToWin9xDriver(std::uint32_t login, std::uint32_t activate);
    bool IsWindows9x() const;

    win::DWORD changed_ = 0;
};

}  // namespace halvgate
