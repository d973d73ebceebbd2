// hvcheck on Windows: the real Win32 API as its platform. It shows no window and takes no
// arguments.
#include "hvcheck/hvcheck_app.h"
#include "platform/win32/program_host.h"

int main() {
    const winnative::ProgramHost host;
    hvcheck::CHvcheckApp app;
    app.InitInstance();
    return 0;
}
