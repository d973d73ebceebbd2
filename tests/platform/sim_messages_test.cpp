// The thread message queue of the simulated PC: what a program posts to itself, the filters,
// and WM_QUIT once the machine's session has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/win32_api.h"
#include "tests/support/test_machine.h"

namespace {

using halvern_test::TestMachine;

TEST(SimMessages, PostedThreadMessagesComeBackInOrderOnceEach) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    // Thread messages are sent to the current process id. Any other id, as with self + 1 below, is
    // rejected as an invalid thread.
    const win::DWORD self = win::GetCurrentProcessId();
    ASSERT_TRUE(win::PostThreadMessageA(self, win::WM_USER, 1, 2));
    ASSERT_TRUE(win::PostThreadMessageA(self, win::WM_USER + 5, 3, 4));
    EXPECT_FALSE(win::PostThreadMessageA(self + 1, win::WM_USER, 0, 0));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_THREAD_ID);

    win::MSG msg{};
    // A filter that leaves the first out finds the second; PM_NOREMOVE leaves it queued.
    ASSERT_TRUE(
        win::PeekMessageA(&msg, nullptr, win::WM_USER + 1, win::WM_USER + 9, win::PM_NOREMOVE));
    EXPECT_EQ(msg.message, win::WM_USER + 5);
    // Thread messages carry no window, so a filter naming any window matches none of them and
    // nothing is removed.
    EXPECT_FALSE(win::PeekMessageA(&msg, reinterpret_cast<win::HWND>(0x1234), 0, 0, win::PM_REMOVE))
        << "no window has thread messages";
    // The range 0..0 means no filter, so the oldest message comes out first: WM_USER with 1 and 2.
    ASSERT_TRUE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_USER);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.lParam, 2);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(win::TranslateMessage(&msg));
    // With no window to receive it, dispatching the thread message returns 0.
    EXPECT_EQ(win::DispatchMessageA(&msg), 0);
    ASSERT_TRUE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_USER + 5);
    // Each posted message has now been removed once, so the queue is empty.
    EXPECT_FALSE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
}

TEST(SimMessages, TheEndOfTheSessionIsOneWmQuitAfterThePostedMessages) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    win::PostThreadMessageA(win::GetCurrentProcessId(), win::WM_USER, 0, 0);
    std::filesystem::create_directories(pc.Directory() / "session");
    // This marker file in the machine's directory is what the queue treats as the end of the
    // session.
    std::ofstream(pc.Directory() / "session" / "ended") << "ended\n";
    win::MSG msg{};
    ASSERT_TRUE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_USER);
    // Messages posted before the session ended still come first; only then does WM_QUIT appear,
    // and PM_NOREMOVE leaves it queued.
    ASSERT_TRUE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_NOREMOVE));
    EXPECT_EQ(msg.message, win::WM_QUIT);
    // A range that leaves WM_QUIT out gets nothing, even though WM_QUIT is still pending.
    EXPECT_FALSE(win::PeekMessageA(&msg, nullptr, win::WM_USER, win::WM_USER, win::PM_REMOVE));
    ASSERT_TRUE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_QUIT);
    EXPECT_FALSE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) << "taken once";
}

TEST(SimMessages, AMachineThatIsGoneEndsTheSession) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    // Moving machine.ini aside makes the machine look gone, which the queue reports as WM_QUIT.
    std::filesystem::rename(pc.Directory() / "machine.ini", pc.Directory() / "machine.ini.away");
    win::MSG msg{};
    ASSERT_TRUE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_QUIT);
    // Puts machine.ini back so the machine's directory ends the test as it began.
    std::filesystem::rename(pc.Directory() / "machine.ini.away", pc.Directory() / "machine.ini");
}

}  // namespace
