// SimSystem: the calling thread's message queue. The simulated PC has no windows below the dialog
// framework, so the queue holds only thread messages: those the process posted to itself, and
// WM_QUIT once the machine's session has ended (a shutdown, or the machine folder removed), as
// the end of a Windows session reaches every program.
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/sim/sim_system.h"
#include "platform/win32_api.h"

namespace winsim {
namespace {

// A thread message passes the filter when both bounds are 0 or it lies between them; a filter
// for one window finds none, since no window has thread messages.
bool Passes(const win::MSG& msg, win::HWND window, win::UINT filterMin, win::UINT filterMax) {
    constexpr std::intptr_t kThreadMessagesOnly = -1;
    if (window != nullptr && reinterpret_cast<std::intptr_t>(window) != kThreadMessagesOnly) {
        return false;
    }
    return (filterMin == 0 && filterMax == 0) ||
           (msg.message >= filterMin && msg.message <= filterMax);
}

std::uint64_t MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

}  // namespace

bool SimSystem::SessionEnded() {
    // Programs poll their queue often: the paths are built once.
    if (sessionEndedFile_.empty()) {
        sessionEndedFile_ = machine_.SessionEndedFile().string();
        settingsFile_ = machine_.SettingsFile().string();
    }
    if (::access(sessionEndedFile_.c_str(), F_OK) == 0) {
        return true;
    }
    // A machine folder that has gone (a test's machine removed under a running program) ends
    // the session too; looked at once a second, since programs poll their queue often.
    const std::uint64_t now = MonotonicMs();
    if (now - lastMachineCheckMs_ >= 1000) {
        lastMachineCheckMs_ = now;
        machineGone_ = ::access(settingsFile_.c_str(), F_OK) != 0 && errno == ENOENT;
    }
    return machineGone_;
}

win::BOOL SimSystem::PeekMessageA(win::MSG* msg, win::HWND window, win::UINT filterMin,
                                  win::UINT filterMax, win::UINT remove) {
    if (msg == nullptr) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return win::FALSE;
    }
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (Passes(*it, window, filterMin, filterMax)) {
            *msg = *it;
            if ((remove & win::PM_REMOVE) != 0) {
                messages_.erase(it);
            }
            return win::TRUE;
        }
    }
    win::MSG quit{};
    quit.message = win::WM_QUIT;
    if (!quitRetrieved_ && Passes(quit, window, filterMin, filterMax) && SessionEnded()) {
        quit.time = GetTickCount();
        *msg = quit;
        if ((remove & win::PM_REMOVE) != 0) {
            quitRetrieved_ = true;
        }
        return win::TRUE;
    }
    return win::FALSE;
}

win::BOOL SimSystem::TranslateMessage(const win::MSG* /*msg*/) {
    return win::FALSE;  // no keyboard messages reach a thread queue without windows
}

win::LRESULT SimSystem::DispatchMessageA(const win::MSG* /*msg*/) {
    return 0;  // thread messages have no window procedure to go to
}

win::BOOL SimSystem::PostThreadMessageA(win::DWORD threadId, win::UINT message, win::WPARAM wParam,
                                        win::LPARAM lParam) {
    // Each program has one thread, whose id is the process id; the queues of other processes
    // are out of reach.
    if (threadId != GetCurrentProcessId()) {
        win::SetLastError(win::ERROR_INVALID_THREAD_ID);
        return win::FALSE;
    }
    win::MSG msg{};
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    messages_.push_back(msg);
    return win::TRUE;
}

}  // namespace winsim
