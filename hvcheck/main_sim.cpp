// hvcheck on the simulated PC: the machine from the environment as its Windows. It shows no
// window and takes no arguments.
#include "hvcheck/hvcheck_app.h"
#include "platform/sim/program_host.h"

int main(int argc, char** argv) {
    winsim::ProgramHost host("hvcheck", argc, argv);
    if (!host.Ready()) {
        return 1;  // no machine: the host has said how to make one
    }
    hvcheck::CHvcheckApp app;
    app.InitInstance();
    return 0;
}
