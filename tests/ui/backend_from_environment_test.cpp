/*
 * Tests how env::CreateBackend picks a UI backend from HALVERN_UI, HALVERN_SCRIPT and
 * HALVERN_TRANSCRIPT, and the exit code ExitCodeOfRun gives a run. Variables come from the vars_
 * map through a lookup lambda, not from the process environment. Each test gets its own temporary
 * folder for script and transcript files, made in SetUp and removed in TearDown.
 */
#include "ui/env/backend_from_environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/ui/sample_dialog.h"
#include "ui/headless/headless_backend.h"
#ifdef HALVERN_HAVE_WIN32
#include "ui/win32/win32_backend.h"
#endif

namespace ui::test {
namespace {

using ::testing::HasSubstr;

class BackendFromEnvironment : public ::testing::Test {
  protected:
    std::unique_ptr<Backend> Create() {
        error_.clear();
        // A one-entry argv, as at a program start, for backends that take the command line.
        int argc = 1;
        char name[] = "test";
        char* argv[] = {name, nullptr};
        return env::CreateBackend(
            [this](const char* variable) -> const char* {
                const auto found = vars_.find(variable);
                return found == vars_.end() ? nullptr : found->second.c_str();
            },
            argc, argv, error_);
    }
    std::filesystem::path File(const std::string& name, const std::string& content) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    void SetUp() override {
        // The random seed and the test name go into the folder name, so each test writes into a
        // folder of its own.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("halvern-ui-env-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::map<std::string, std::string> vars_;
    std::string error_;
    std::filesystem::path dir_;
};

TEST_F(BackendFromEnvironment, ScriptAloneChoosesHeadlessAndTheTranscriptIsWrittenAtTheEnd) {
    vars_["HALVERN_SCRIPT"] = File("run.script", "# a comment\nescape\n").string();
    const auto transcript = dir_ / "out.txt";
    vars_["HALVERN_TRANSCRIPT"] = transcript.string();
    {
        auto backend = Create();
        ASSERT_NE(backend, nullptr) << error_;
        ASSERT_NE(dynamic_cast<headless::HeadlessBackend*>(backend.get()), nullptr);
        ScopedBackend installed(*backend);
        SampleDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(std::filesystem::exists(transcript));
    }
    std::ifstream in(transcript);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "open 100 \"Sample\"\nstep 2: escape\nclose 100 -> 2\n");
}

// The program's own code stays in the low bits; a failed script adds the flag.
TEST_F(BackendFromEnvironment, AFailedScriptAddsItsFlagToTheProgramsExitCode) {
    // The program's own code comes through unchanged for a fully played script and for a null
    // backend. A run with a step left over adds kExitScriptFailed, for example 1 +
    // kExitScriptFailed.
    for (const int own : {0, 1, 2}) {
        headless::HeadlessBackend good(*headless::Script::Parse("escape\n"));
        {
            ScopedBackend installed(good);
            SampleDialog dialog;
            dialog.DoModal();
        }
        EXPECT_EQ(env::ExitCodeOfRun(&good, own), own);

        // A step never played is only known once the run ends.
        headless::HeadlessBackend leftOver(*headless::Script::Parse("escape\nescape\n"));
        {
            ScopedBackend installed(leftOver);
            SampleDialog dialog;
            dialog.DoModal();
        }
        EXPECT_FALSE(leftOver.GetTranscript().HasFailures());
        EXPECT_EQ(env::ExitCodeOfRun(&leftOver, own), own + env::kExitScriptFailed);
        EXPECT_EQ(env::ExitCodeOfRun(nullptr, own), own);
    }
}

TEST_F(BackendFromEnvironment, ErrorsSayWhatIsWrong) {
    vars_["HALVERN_UI"] = "gtk";
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(error_, "unknown HALVERN_UI value 'gtk': use headless, qt or win32");

    vars_["HALVERN_UI"] = "headless";
    vars_["HALVERN_SCRIPT"] = (dir_ / "missing.script").string();
    EXPECT_EQ(Create(), nullptr);
    EXPECT_THAT(error_, HasSubstr("cannot read the script HALVERN_SCRIPT names: "));

    // A folder is no script, as a missing file is none.
    vars_["HALVERN_SCRIPT"] = dir_.string();
    // error_ is cleared so the exact message for the folder is compared without what the earlier
    // case left.
    error_.clear();
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(error_, "cannot read the script HALVERN_SCRIPT names: " + dir_.string());

    const auto bad = File("bad.script", "click IDOK\n\nclik IDOK\n");
    vars_["HALVERN_SCRIPT"] = bad.string();
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(error_, bad.string() + ": line 3: unknown step 'clik'");
}

TEST_F(BackendFromEnvironment, QtWithoutADisplayTellsHowToRunIt) {
    vars_["HALVERN_UI"] = "qt";
    EXPECT_EQ(Create(), nullptr);
#ifdef HALVERN_HAVE_QT
    EXPECT_THAT(error_, HasSubstr("xvfb-run -a"));
#else
    EXPECT_THAT(error_, HasSubstr("this build has no Qt backend"));
#endif
}

#ifdef HALVERN_HAVE_WIN32
TEST_F(BackendFromEnvironment, NothingSetMeansWin32InTheWindowsBuild) {
    const auto backend = Create();
    EXPECT_NE(dynamic_cast<win32::Win32Backend*>(backend.get()), nullptr) << error_;
}
#else
// Outside the Windows build, leaving every variable unset gives no backend, and the error points
// to HALVERN_UI=qt.
TEST_F(BackendFromEnvironment, NothingSetMeansQt) {
    EXPECT_EQ(Create(), nullptr);
    EXPECT_THAT(error_, HasSubstr("HALVERN_UI=qt"));
}

TEST_F(BackendFromEnvironment, Win32IsOnlyInTheWindowsBuild) {
    vars_["HALVERN_UI"] = "win32";
    EXPECT_EQ(Create(), nullptr);
    EXPECT_THAT(error_, HasSubstr("only the Windows build has the Win32 backend"));
}
#endif

}  // namespace
}  // namespace ui::test
