// Ids of the Hotkey Settings dialog (CHotkeyDlg) and its controls.
#pragma once

#include "ui/dialog_template.h"

namespace halvgate::hotkey_dlg {

constexpr int IDD = 148;

UI_CONTROL_ID(IDC_APPLY, 1001);
UI_CONTROL_ID(IDC_LOGIN_ENABLE, 1007);
UI_CONTROL_ID(IDC_ACTIVATE_ENABLE, 1008);
UI_CONTROL_ID(IDC_LOGIN_MODIFIER1, 1050);
UI_CONTROL_ID(IDC_LOGIN_MODIFIER2, 1051);
UI_CONTROL_ID(IDC_LOGIN_KEY, 1052);
UI_CONTROL_ID(IDC_ACTIVATE_MODIFIER1, 1053);
UI_CONTROL_ID(IDC_ACTIVATE_MODIFIER2, 1054);
UI_CONTROL_ID(IDC_ACTIVATE_KEY, 1055);

}  // namespace halvgate::hotkey_dlg
