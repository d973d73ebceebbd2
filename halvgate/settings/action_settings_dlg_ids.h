// Ids of the Action Settings dialog (CActionSettingsDlg) and its controls.
#pragma once

#include "ui/dialog_template.h"

namespace halvgate::action_settings_dlg {

constexpr int IDD = 151;

// Prompt action, in the order of the values 1 to 4.
UI_CONTROL_ID(IDC_PROMPT_ALWAYS, 1040);
UI_CONTROL_ID(IDC_PROMPT_ONCE_YES, 1069);
UI_CONTROL_ID(IDC_PROMPT_ONCE_NO, 1070);
UI_CONTROL_ID(IDC_PROMPT_ONCE_YES_OR_NO, 1039);
// Password action, in the order of the values 1 to 3.
UI_CONTROL_ID(IDC_PASSWORD_ALWAYS, 1071);
UI_CONTROL_ID(IDC_PASSWORD_ONCE_PER_ITEM, 1072);
UI_CONTROL_ID(IDC_PASSWORD_ONCE_FOR_ALL, 1073);

}  // namespace halvgate::action_settings_dlg
