/*
 * Checks how ProgramHost finds the arguments in a command line, and that it installs the Win32
 * system only while it exists.
 */
#include "platform/win32/program_host.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32_api.h"

namespace winnative {
namespace {

TEST(ProgramHost, TheCommandLineIsWhatFollowsTheProgram) {
    struct Case {
        const char* line;
        const char* arguments;
    };
    // The program name may be quoted. The blanks after it, tabs included, are dropped, later
    // spaces are kept, and an unclosed quote leaves nothing.
    const Case cases[] = {
        {"halvask.exe AskForAccess|3|", "AskForAccess|3|"},
        {"\"C:\\Program Files\\Halvern\\halvask.exe\"   AskForAccess|3|", "AskForAccess|3|"},
        {"\"C:\\Program Files\\Halvern\\halvask.exe\"", ""},
        {"halvgate.exe", ""},
        {"halvgate.exe\t a  b ", "a  b "},
        {"", ""},
        {"\"unterminated quote", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramHost::ArgumentsAfterProgram(c.line), c.arguments) << c.line;
    }
}

TEST(ProgramHost, InstallsTheWin32SystemForItsLifetime) {
    win::ISystem* before = win::InstalledSystem();
    {
        const ProgramHost host;
        EXPECT_NE(dynamic_cast<Win32System*>(win::InstalledSystem()), nullptr);
    }
    // Destroying the host restores whatever system was installed before.
    EXPECT_EQ(win::InstalledSystem(), before);
}

}  // namespace
}  // namespace winnative
