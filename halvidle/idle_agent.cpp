#include "halvidle/idle_agent.h"

#include "common/activation_library.h"
#include "halvidle/idle_settings.h"
#include "halvidle/service_process.h"
#include "platform/win32_api.h"

namespace halvidle {
namespace {

// Takes at most one pending message of any window off the queue and dispatches it. False when
// it was WM_QUIT, which is not dispatched.
bool DispatchOneMessage() {
    win::MSG msg{};
    if (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE) == win::FALSE) {
        return true;
    }
    if (msg.message == win::WM_QUIT) {
        return false;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
    return true;
}

}  // namespace

int RunIdleAgent() {
    RegisterAsServiceProcess();

    halvern::CActivationLibrary library;
    const IdleSettings settings = ReadIdleSettings();
    library.SetIdleTime(settings.idleActivation, settings.idleSeconds);
    if (settings.valid) {
        library.StartRun();
    }

    std::uint32_t quit = 0;
    for (;;) {
        library.GetQuit(quit);
        const bool sessionGoesOn = DispatchOneMessage();
        win::Sleep(kPassMilliseconds);
        if (quit != 0 || !sessionGoesOn) {
            break;
        }
    }
    library.EndRun();
    return kIdleAgentExitCode;
}

}  // namespace halvidle
