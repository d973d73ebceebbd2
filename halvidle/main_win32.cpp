// Halvidle on Windows: the real Win32 API as its platform. It has no window and takes no
// arguments.
#include "halvidle/idle_agent.h"
#include "platform/win32/program_host.h"

int main() {
    const winnative::ProgramHost host;
    return halvidle::RunIdleAgent();
}
