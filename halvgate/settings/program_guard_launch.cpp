#include "halvgate/settings/program_guard_launch.h"

#include "halvgate/guard/modguard_init_dlg.h"
#include "halvgate/guard/modguard_settings_dlg.h"

namespace halvgate {

void OpenProgramGuardSettings(ui::Dialog& owner) {
    ModguardSettingsDialog dialog(&owner);
    dialog.DoModal();
}

void OpenSafeModuleInitialization(ui::Dialog& owner) {
    ModguardInitDialog dialog(&owner);
    dialog.DoModal();
}

}  // namespace halvgate
