// Halvidle on the simulated PC: the machine from the environment as its Windows. It has no
// window and takes no arguments.
#include "halvidle/idle_agent.h"
#include "platform/sim/program_host.h"

int main(int argc, char** argv) {
    winsim::ProgramHost host("halvidle", argc, argv);
    if (!host.Ready()) {
        return 1;  // no machine: the host has said how to make one
    }
    return halvidle::RunIdleAgent();
}
