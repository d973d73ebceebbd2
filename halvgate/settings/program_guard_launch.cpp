#include "halvgate/settings/program_guard_launch.h"

namespace halvgate {

// The program guard's dialogs are being written in halvgate/guard; until they are wired here,
// both buttons open nothing.
void OpenProgramGuardSettings(ui::Dialog&) {}

void OpenSafeModuleInitialization(ui::Dialog&) {}

}  // namespace halvgate
