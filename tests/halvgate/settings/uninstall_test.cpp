// Uninstall on NT: the question, protection switched off, the machine's uninstaller started
// from ApplicationPath, and the main window told to keep protection off and go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "common/registry_keys.h"
#include "platform/win32_api.h"
#include "tests/halvgate/settings/settings_fixture.h"

namespace halvgate_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class UninstallTest : public SettingsTest {
  protected:
    // The lines the stand-ins wrote, waiting a while for a program started detached.
    std::string StartedPrograms(bool expectOne) const {
        const auto log = pc_.Directory() / "log" / "processes.log";
        for (int i = 0; expectOne && i < 200 && !std::filesystem::exists(log); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(UninstallTest, StartsTheUninstallerWithProtectionOffAndEndsTheProgram) {
    const auto transcript = RunSettings("click IDC_UNINSTALL\nanswer yes\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Are you sure to uninstall Halvern 2001 ?", "Warning"));
    EXPECT_THAT(transcript.ToText(), HasSubstr("close 139 -> 2"));
    EXPECT_FALSE(Driver().protectionOn);
    EXPECT_EQ(keptProtectionOff_, 1);
    EXPECT_EQ(mainWindowDestroyed_, 1);
    EXPECT_EQ(StartedPrograms(true), "uninstaller\tC:\\Program Files\\Halvern\\uninst.exe\t\n");
}

TEST_F(UninstallTest, NoLeavesEverythingAsItIs) {
    const auto transcript = RunSettings("click IDC_UNINSTALL\nanswer no\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(Driver().protectionOn);
    EXPECT_EQ(keptProtectionOff_ + mainWindowDestroyed_, 0);
    EXPECT_EQ(StartedPrograms(false), "");
}

TEST_F(UninstallTest, AMissingApplicationPathEndsItSilently) {
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, &key),
              win::ERROR_SUCCESS);
    ASSERT_EQ(win::RegDeleteValueA(key, "ApplicationPath"), win::ERROR_SUCCESS);
    win::RegCloseKey(key);
    const auto transcript =
        RunSettings("click IDC_UNINSTALL\nanswer yes\nexpect dialog 139\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_EQ(MessageCount(transcript), 1);  // the question only
    EXPECT_TRUE(Driver().protectionOn);
    EXPECT_EQ(keptProtectionOff_ + mainWindowDestroyed_, 0);
}

// The uninstaller cannot be started: the error, and the program stays, so that closing it
// switches protection back on as usual.
TEST_F(UninstallTest, AFailedStartShowsTheErrorAndLetsProtectionComeBack) {
    pc_.Remove("C:\\Program Files\\Halvern\\uninst.exe");
    const auto transcript = RunSettings("click IDC_UNINSTALL\nanswer yes\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Sorry, cannot uninstall...", "Error"));
    EXPECT_EQ(keptProtectionOff_ + mainWindowDestroyed_, 0);
}

}  // namespace
}  // namespace halvgate_test
