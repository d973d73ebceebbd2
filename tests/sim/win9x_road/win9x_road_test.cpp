// Two Halvgates on one Windows 9x machine, as two processes: the driver's session keeps the
// second out while the first is open, and lets the next one in once the first has gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/support/shell_machine_test.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class Win9xRoad : public halvern_test::ShellMachineTest {
  protected:
    Win9xRoad() : ShellMachineTest("halvern-9x-road", "--family 9x") {}

    std::string Halvgate() const { return Program("halvgate"); }

    // Plays a script in a headless Halvgate; its transcript.
    std::string PlayHalvgate(const std::string& name, const std::string& script) const {
        EXPECT_EQ(Shell(Headless(name, script) + " " + Halvgate() + " > /dev/null 2>&1"), 0)
            << Transcript(name);
        return Transcript(name);
    }

    Json Show() const {
        const fs::path out = dir_ / "show.json";
        EXPECT_EQ(Shell(Tool() + " show --json > " + halvern_test::ShellQuoted(out.string())), 0);
        return Json::parse(halvern_test::ReadHostFile(out), nullptr, false);
    }
};

TEST_F(Win9xRoad, ASecondHalvgateIsRefusedWhileOneIsOpenAndAdmittedAfterIt) {
    // The first Halvgate stays open in the Qt backend, with nobody to close it.
    const fs::path pidFile = dir_ / "first.pid";
    ASSERT_EQ(Shell("HALVERN_UI=qt QT_QPA_PLATFORM=offscreen " + Halvgate() + " > " +
                    halvern_test::ShellQuoted((dir_ / "first.out").string()) +
                    " 2>&1 & echo $! > " + halvern_test::ShellQuoted(pidFile.string())),
              0);
    const pid_t first = static_cast<pid_t>(std::stol(halvern_test::ReadHostFile(pidFile)));
    bool held = false;
    for (int i = 0; i < 200 && !held; ++i) {
        held = Show()["session"]["inUse"] == true;
        if (!held) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_TRUE(held) << halvern_test::ReadHostFile(dir_ / "first.out");

    const std::string refused = PlayHalvgate("second", "answer ok\n");
    EXPECT_NE(
        refused.find("message \"Sorry, session is in use or Halvern is not active.\" \"Error\" ok"),
        std::string::npos)
        << refused;
    EXPECT_EQ(refused.find("FAIL"), std::string::npos) << refused;
    EXPECT_EQ(Show()["session"]["inUse"], true);

    ASSERT_EQ(::kill(first, SIGTERM), 0);
    for (int i = 0; i < 100 && ::kill(first, 0) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The first one's session went with its process: the next Halvgate is admitted.
    const std::string admitted = PlayHalvgate("third", "expect dialog 102\nclick IDC_CLOSE\n");
    EXPECT_EQ(admitted.find("FAIL"), std::string::npos) << admitted;
    EXPECT_EQ(admitted.find("message"), std::string::npos) << admitted;
    EXPECT_EQ(Show()["session"]["inUse"], false);
}

}  // namespace
