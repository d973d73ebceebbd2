// The halvgate program itself on a machine made by the machine tool, played by a script file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_machine.h"

namespace halvgate_test {
namespace {

namespace fs = std::filesystem;

// A machine folder of its own for one test, and the programs of the build.
class HalvgateProgramTest : public ::testing::Test {
  protected:
    // Each test gets its own temporary folder. machine_ only names a path inside it; the tests
    // that need a machine first run the tool with init.
    void SetUp() override {
        bin_ = halvern_test::TestMachine::BinDirectory();
        std::string pattern = (fs::temp_directory_path() / "halvgate-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        machine_ = dir_ / "machine";
    }
    // Deletes the whole folder. The error_code overload does not throw, so a failed removal cannot
    // fail the test.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Runs a command line with the machine chosen; returns its exit status and output.
    int Run(const std::string& command, std::string* output = nullptr) const {
        // HALVERN_MACHINE is set only for this one command. Output combines stderr and is written
        // out only when the caller asks for it. The result is the exit code, or -1 when popen
        // fails or the shell did not exit normally.
        const std::string line = "HALVERN_MACHINE='" + machine_.string() + "' " + command;
        FILE* pipe = popen((line + " 2>&1").c_str(), "r");
        if (pipe == nullptr) {
            return -1;
        }
        std::string text;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            text += buffer;
        }
        const int status = pclose(pipe);
        if (output != nullptr) {
            *output = text;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // RunHalvgate reuses the same two file names on every call, so each run overwrites the
    // previous script and transcript. A missing transcript gives an empty string.
    int RunHalvgate(const std::string& script, std::string& transcript) const {
        const fs::path scriptFile = dir_ / "script.txt";
        const fs::path transcriptFile = dir_ / "transcript.txt";
        std::ofstream(scriptFile) << script;
        const int status = Run("HALVERN_UI=headless HALVERN_SCRIPT='" + scriptFile.string() +
                               "' HALVERN_TRANSCRIPT='" + transcriptFile.string() + "' '" +
                               (bin_ / "halvgate").string() + "'");
        std::ifstream in(transcriptFile);
        std::stringstream text;
        text << in.rdbuf();
        transcript = text.str();
        return status;
    }

    // Path of the machine tool, quoted for the shell.
    std::string Tool() const { return "'" + (bin_ / "halvern-machine").string() + "'"; }

    fs::path bin_;
    fs::path dir_;
    fs::path machine_;
};

TEST_F(HalvgateProgramTest, AnItemAddedAndAppliedIsEnforcedByTheDriver) {
    std::string output;
    ASSERT_EQ(Run(Tool() + " init", &output), 0) << output;
    std::string transcript;
    EXPECT_EQ(RunHalvgate(R"(type IDC_PATH "C:\\DATA\\*"
click "No Access"
click IDC_ACTION_PROMPT
click IDC_ADD_ITEM
click IDC_APPLY
answer ok
click IDC_CLOSE
)",
                          transcript),
              0);
    // The transcript has to record the success message with its title and the ok answer. A
    // transcript without FAIL lines shows that every step played.
    EXPECT_NE(transcript.find("message \"Changes had been applied successfully\" \"Success!\" ok"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(transcript.find("FAIL"), std::string::npos) << transcript;

    ASSERT_EQ(Run(Tool() + " show", &output), 0) << output;
    EXPECT_NE(output.find("Protection switch:         on"), std::string::npos) << output;
    // The item, Active, with action Prompt, every access right restricted and still visible.
    std::istringstream lines(output);
    std::string line;
    bool found = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string path;
        std::string word;
        words >> path;
        if (path != "C:\\DATA\\*") {
            continue;
        }
        found = true;
        std::string cells;
        while (words >> word) {
            cells += word + " ";
        }
        EXPECT_EQ(cells, "Active Prompt No No No No No No No No No Yes ");
    }
    EXPECT_TRUE(found) << output;
}

// A script or CI job tells a failed run by the exit code: each kind of FAIL line adds the flag 8
// to the program's own code (0 for Halvgate).
TEST_F(HalvgateProgramTest, ARunWithAFailureExitsWithTheFailureFlag) {
    // Each of the four scripts must end with status 8 and a FAIL line. "A step never played" is a
    // second close after the window is already gone; the last case never closes it.
    std::string output;
    ASSERT_EQ(Run(Tool() + " init", &output), 0) << output;
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"an expectation that does not hold", "expect dialog 999\nclick IDC_CLOSE\n"},
        {"a missing control", "click IDC_NO_SUCH_BUTTON\nclick IDC_CLOSE\n"},
        {"a step never played", "click IDC_CLOSE\nclick IDC_CLOSE\n"},
        {"the script ending with the window open", "expect dialog 102\n"},
    };
    for (const auto& failing : cases) {
        std::string transcript;
        EXPECT_EQ(RunHalvgate(failing.script, transcript), 8) << failing.what << '\n' << transcript;
        EXPECT_NE(transcript.find("FAIL"), std::string::npos) << failing.what;
    }
    std::string transcript;
    // A clean script ends with 0, so the 8 above comes only from the failures.
    EXPECT_EQ(RunHalvgate("expect dialog 102\nclick IDC_CLOSE\n", transcript), 0) << transcript;
}

// The main window's action group under the keyboard: Tab lands on the checked action, the
// arrows choose the next one and wrap.
TEST_F(HalvgateProgramTest, TabLandsOnTheCheckedActionAndArrowsChooseWithinTheGroup) {
    std::string output;
    ASSERT_EQ(Run(Tool() + " init", &output), 0) << output;
    std::string transcript;
    // Clicking Prompt first makes it the checked action. Right moves from Prompt to Ask Password
    // to Disable, checking each one on arrival, and Shift-Tab leaves the group back to the preset.
    EXPECT_EQ(RunHalvgate("click IDC_ACTION_PROMPT\n"
                          "focus IDC_PRESET_INVISIBLE_ONLY\n"
                          "key tab\n"
                          "expect focused IDC_ACTION_PROMPT\n"
                          "key right\n"
                          "expect checked IDC_ACTION_ASK_PASSWORD\n"
                          "expect unchecked IDC_ACTION_PROMPT\n"
                          "key right\n"
                          "expect focused IDC_ACTION_DISABLE\n"
                          "expect checked IDC_ACTION_DISABLE\n"
                          "key shift-tab\n"
                          "expect focused IDC_PRESET_INVISIBLE_ONLY\n"
                          "click IDC_CLOSE\n",
                          transcript),
              0)
        << transcript;
}

// HALVERN_TRACE names a file: Halvgate's calls to the driver are written there, each with its
// result.
TEST_F(HalvgateProgramTest, TheTraceFollowsTheCallsToTheDriver) {
    std::string output;
    ASSERT_EQ(Run(Tool() + " init", &output), 0) << output;
    const fs::path trace = dir_ / "calls.trace";
    const fs::path scriptFile = dir_ / "script.txt";
    std::ofstream(scriptFile) << "click IDC_CLOSE\n";
    // No transcript is asked for here; only the trace file is checked.
    ASSERT_EQ(Run("HALVERN_TRACE='" + trace.string() + "' HALVERN_UI=headless HALVERN_SCRIPT='" +
                      scriptFile.string() + "' '" + (bin_ / "halvgate").string() + "'",
                  &output),
              0)
        << output;
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    // The trace has to show a process header, the opening of the Halvgate device, the returned
    // handle, a control call and its TRUE result.
    for (const char* part : {"trace halvgate[", "CreateFileA(\"\\\\\\\\.\\\\Halvgate\"",
                             "= handle 0x", "DeviceIoControl(0x", "= TRUE"}) {
        EXPECT_NE(text.str().find(part), std::string::npos) << part << "\n" << text.str();
    }
}

// A valid hive with one key a million levels deep: the programs that read the registry name the
// file and the line, leave the file as it is and end as they normally do.
TEST_F(HalvgateProgramTest, AHiveWithAKeyAMillionLevelsDeepIsNamedAndNothingCrashes) {
    std::string output;
    ASSERT_EQ(Run(Tool() + " init", &output), 0) << output;
    const fs::path hive = machine_ / "registry" / "HKLM.reg";
    std::string text;
    {
        std::ifstream in(hive, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        text = bytes.str();
    }
    const std::size_t line =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 2;
    text += "\r\n[HKEY_LOCAL_MACHINE";
    // One million "\k" parts make a single key one million levels below HKEY_LOCAL_MACHINE,
    // followed by one value.
    for (int i = 0; i < 1000000; ++i) {
        text += "\\k";
    }
    text += "]\r\n\"v\"=\"x\"\r\n";
    std::ofstream(hive, std::ios::binary) << text;

    const fs::path script = dir_ / "close.script";
    const fs::path transcriptFile = dir_ / "close.transcript";
    // Adding an item reads the service key of HKLM.
    std::ofstream(script) << "type IDC_PATH \"C:\\\\DATA\\\\*\"\nclick \"No Access\"\n"
                             "click IDC_ADD_ITEM\nclick IDC_APPLY\nanswer ok\nclick IDC_CLOSE\n";
    const int status =
        Run("HALVERN_UI=headless HALVERN_SCRIPT='" + script.string() + "' HALVERN_TRANSCRIPT='" +
                transcriptFile.string() + "' '" + (bin_ / "halvgate").string() + "'",
            &output);
    // popen runs the program under sh, which reports a program killed by a signal as 128 or more.
    // So a status from 0 to 127 means it exited on its own, and -1 is excluded too.
    EXPECT_TRUE(status >= 0 && status < 128) << "Halvgate ended by a signal: " << status;
    std::ifstream transcript(transcriptFile);
    std::stringstream played;
    played << transcript.rdbuf();
    // "close 102" in the transcript shows that the script still closed the window.
    EXPECT_NE(played.str().find("close 102"), std::string::npos) << played.str();
    // The message is expected in the form file:line: text, with the line computed above.
    EXPECT_NE(output.find(hive.string() + ":" + std::to_string(line) +
                          ": the key is 1000000 levels deep; Windows allows 512"),
              std::string::npos)
        << output.substr(0, 2000);
    std::string askOutput;
    // Halvask, started headless with this argument, also reads the registry and must not be killed
    // by a signal either.
    const int askStatus = Run(
        "HALVERN_UI=headless '" + (bin_ / "halvask").string() + "' 'AskForAccess|0'", &askOutput);
    EXPECT_TRUE(askStatus >= 0 && askStatus < 128) << "Halvask ended by a signal: " << askOutput;
    std::ifstream in(hive, std::ios::binary);
    std::stringstream after;
    after << in.rdbuf();
    // The hive is compared byte for byte with what was written: neither program may rewrite it.
    EXPECT_TRUE(after.str() == text) << "the hive was rewritten";
}

// With no machine made by init, Halvgate has to fail and name the command that makes one.
TEST_F(HalvgateProgramTest, WithoutAMachineItSaysHowToMakeOne) {
    std::string output;
    EXPECT_NE(Run("'" + (bin_ / "halvgate").string() + "'", &output), 0);
    EXPECT_NE(output.find("halvern-machine init"), std::string::npos) << output;
}

}  // namespace
}  // namespace halvgate_test
