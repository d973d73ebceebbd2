// Two Halvgates on one Windows 9x machine, as two processes: the driver's session keeps the
// second out while the first is open, and lets the next one in once the first has gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Win9xRoad : public testing::Test {
  protected:
    Win9xRoad() {
        const char* build = std::getenv("HALVERN_BUILD_DIR");
        bin_ =
            build != nullptr ? fs::path(build) / "bin" : halvern_test::TestMachine::BinDirectory();
        std::string pattern = (fs::temp_directory_path() / "halvern-9x-road-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        machine_ = dir_ / "machine";
        EXPECT_EQ(Shell(Tool() + " init --family 9x > " + Quoted((dir_ / "init.out").string())), 0)
            << ReadText(dir_ / "init.out");
    }
    ~Win9xRoad() override {
        if (std::getenv("HALVERN_KEEP_TEST_MACHINE") == nullptr) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }

    int Shell(const std::string& command) const {
        const std::string line =
            "export HALVERN_MACHINE=" + Quoted(machine_.string()) + "; " + command;
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Tool() const { return Quoted((bin_ / "halvern-machine").string()); }
    std::string Halvgate() const { return Quoted((bin_ / "halvgate").string()); }

    // Plays a script in a headless Halvgate; its transcript.
    std::string PlayHalvgate(const std::string& name, const std::string& script) const {
        const fs::path file = dir_ / (name + ".script");
        const fs::path transcript = dir_ / (name + ".transcript");
        std::ofstream(file) << script;
        EXPECT_EQ(Shell("HALVERN_UI=headless HALVERN_SCRIPT=" + Quoted(file.string()) +
                        " HALVERN_TRANSCRIPT=" + Quoted(transcript.string()) + " " + Halvgate() +
                        " > /dev/null 2>&1"),
                  0)
            << ReadText(transcript);
        return ReadText(transcript);
    }

    Json Show() const {
        const fs::path out = dir_ / "show.json";
        EXPECT_EQ(Shell(Tool() + " show --json > " + Quoted(out.string())), 0);
        return Json::parse(ReadText(out), nullptr, false);
    }

    fs::path bin_;
    fs::path dir_;
    fs::path machine_;
};

TEST_F(Win9xRoad, ASecondHalvgateIsRefusedWhileOneIsOpenAndAdmittedAfterIt) {
    // The first Halvgate stays open in the Qt backend, with nobody to close it.
    const fs::path pidFile = dir_ / "first.pid";
    ASSERT_EQ(Shell("HALVERN_UI=qt QT_QPA_PLATFORM=offscreen " + Halvgate() + " > " +
                    Quoted((dir_ / "first.out").string()) + " 2>&1 & echo $! > " +
                    Quoted(pidFile.string())),
              0);
    const pid_t first = static_cast<pid_t>(std::stol(ReadText(pidFile)));
    bool held = false;
    for (int i = 0; i < 200 && !held; ++i) {
        held = Show()["session"]["inUse"] == true;
        if (!held) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_TRUE(held) << ReadText(dir_ / "first.out");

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
