// A stand-in for a program of the PC that is not part of the suite (the web browser, the
// uninstaller): it records how it was started (stand_in_log.h) and ends with 0.
#include "sim/stand_ins/stand_in_log.h"

int main(int argc, char** argv) {
    winsim::ProgramHost host(HALVERN_STAND_IN, argc, argv);
    if (!host.Ready()) {
        return 1;
    }
    return standin::RecordStart(HALVERN_STAND_IN, host) ? 0 : 1;
}
