// The program guard dialogs the Settings dialog reaches through its hidden buttons
// "Configure..." and "Initialize...".
#pragma once

namespace ui {
class Dialog;
}

namespace halvgate {

// Runs the program guard settings dialog modally over `owner`.
void OpenProgramGuardSettings(ui::Dialog& owner);
// Runs the safe-module initialization (drive scan) dialog modally over `owner`.
void OpenSafeModuleInitialization(ui::Dialog& owner);

}  // namespace halvgate
