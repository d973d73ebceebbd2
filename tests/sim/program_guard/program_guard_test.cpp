// The program guard as the simulated NT driver plays it, on a machine with the suite installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "sim/drivers/nt/nt_driver_report.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "sim/drivers/nt/nt_program_guard.h"
#include "sim/drivers/nt/nt_program_run.h"
#include "tests/support/test_machine.h"

namespace simnt {
namespace {

// Builds one 22-byte module record: the flag's low byte at offset 0, a zero at offset 1, the name
// from offset 2 and zero padding after it. The reload test shows flag 0 listing the name among the
// authorized modules and flag 1 among the unauthorized ones.
std::string Module(std::uint16_t flag, const std::string& name) {
    std::string r(22, '\0');
    r[0] = static_cast<char>(flag);
    r.replace(2, name.size(), name);
    return r;
}

// Builds one 103-byte safe-module record: a zero at offset 0, the name from offset 1, one zero,
// then "exe". For "CALC" that is CALC at bytes 1 to 4, a zero at byte 5 and exe at bytes 6 to 8,
// with zeros after.
std::string SafeRecord(const std::string& name) {
    std::string r(103, '\0');
    r.replace(1, name.size(), name);
    r.replace(1 + name.size() + 1, 3, "exe");
    return r;
}

// Names match regardless of case: NOTEPAD is caught by "notepad" and calc is let through by
// "Calc". WRITE is in neither list and runs until "*" joins the unauthorized list, while CALC
// stays free even then, so an authorized entry outweighs the star. Setting protectionOn false, or
// a header protection status of 0, turns guarding off.
TEST(ProgramGuardDecision, UnauthorizedOrStarAndNotAuthorized) {
    NtDriverState state = NtDriverState::FromText("");
    state.authorizedModules = {"Calc"};
    state.unauthorizedModules = {"notepad"};
    struct Case {
        std::string module;
        bool guarded;
    };
    for (const Case& c : {Case{"NOTEPAD", true}, Case{"calc", false}, Case{"WRITE", false}}) {
        EXPECT_EQ(DecideProgramStart(state, c.module).guarded, c.guarded) << c.module;
    }
    state.unauthorizedModules.push_back("*");
    EXPECT_TRUE(DecideProgramStart(state, "WRITE").guarded);
    EXPECT_FALSE(DecideProgramStart(state, "CALC").guarded);
    state.protectionOn = false;
    EXPECT_FALSE(DecideProgramStart(state, "NOTEPAD").guarded);
    state.protectionOn = true;
    state.header.SetProtectionStatus(0);
    EXPECT_FALSE(DecideProgramStart(state, "NOTEPAD").guarded);

    // Only the directory and the last extension are cut: "data.tar.com" keeps "data.tar", a drive
    // prefix without a backslash goes too, and the case stays as written.
    EXPECT_EQ(ModuleNameOf("C:\\WINDOWS\\notepad.exe"), "notepad");
    EXPECT_EQ(ModuleNameOf("data.tar.com"), "data.tar");
    EXPECT_EQ(ModuleNameOf("D:TOOL"), "TOOL");
}

class ProgramGuardTest : public testing::Test {
  protected:
    // The path has 17 characters; Settings passes 18 so that the terminating zero is stored with
    // it.
    static constexpr const char* kLog = "C:\\LOGS\\guard.log";

    // The agent takes its prompt answers from the script file, which Run rewrites before each run.
    ProgramGuardTest() {
        script_ = pc.Directory() / "agent.script";
        ::setenv("HALVERN_UI", "headless", 1);
        ::setenv("HALVERN_SCRIPT", script_.c_str(), 1);
        ::setenv("HALVERN_TRANSCRIPT", (pc.Directory() / "agent.transcript").c_str(), 1);
        // An empty file in C:\LOGS, so that the folder the guard log goes to exists before any
        // run.
        pc.WriteFile("C:\\LOGS\\keep", "");
    }
    ~ProgramGuardTest() override {
        ::unsetenv("HALVERN_UI");
        ::unsetenv("HALVERN_SCRIPT");
        ::unsetenv("HALVERN_TRANSCRIPT");
    }

    // Both numbers are written as 4-byte binary values. In these tests actions 0 and 1 refuse a
    // guarded start and 2 asks the user; they are written after Reload, and the runs still follow
    // them.
    void Settings(std::uint32_t action, std::uint32_t logToFile) {
        halvern::CRegistryStore store;
        ASSERT_TRUE(store.WriteBinaryValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                           halvern::reg::kActionOnMaliciousAccess, &action, 4));
        ASSERT_TRUE(store.WriteBinaryValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                           halvern::reg::kLogToFile, &logToFile, 4));
        ASSERT_TRUE(store.WriteStringValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                           halvern::reg::kLogFileName, kLog, 18));
    }

    void Reload() { halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG); }

    // Writing the script even when answer is empty clears the answer a previous run left. A run
    // that cannot take place fails the expectation and returns a default-constructed outcome.
    RunOutcome Run(const std::string& program, const std::string& answer = "") {
        std::ofstream(script_) << answer;
        RunRequest request;
        request.program = program;
        request.timeout = std::chrono::seconds(20);
        std::string error;
        const auto outcome = NtProgramRun(pc.Directory()).Run(request, error);
        EXPECT_TRUE(outcome.has_value()) << error;
        return outcome.value_or(RunOutcome{});
    }

    std::string Log() const { return pc.ReadFile(kLog); }
    // Counts the lines of the machine's process log that begin with "notepad" and a tab; rfind
    // from position 0 is a prefix test.
    int NotepadStarts() const {
        std::ifstream in(pc.Directory() / "log" / "processes.log");
        int starts = 0;
        for (std::string line; std::getline(in, line);) {
            starts += line.rfind("notepad\t", 0) == 0;
        }
        return starts;
    }

    halvern_test::TestMachine pc;
    std::filesystem::path script_;
};

TEST_F(ProgramGuardTest, ReloadTakesUpBothFilesAndShowListsThem) {
    pc.WriteFile("C:\\WINDOWS\\DO2000MF.CFG", Module(0, "CALC") + Module(1, "NOTEPAD"));
    pc.WriteFile("C:\\Program Files\\Halvern\\SAFEMOD.CFG",
                 SafeRecord("CALC") + SafeRecord("SETUP") + "tail");
    Reload();
    const auto state = NtDriverStore(pc.Directory()).Read();
    ASSERT_TRUE(state);
    // The four bytes of "tail" after the two full records do not make a third record.
    EXPECT_EQ(state->safeModules, (std::vector<std::string>{"CALC", "SETUP"}));
    const std::string shown = NtDriverReport::ShowText(*state);
    for (const char* expected :
         {"DO2000MF.CFG: ok, SAFEMOD.CFG: ok", "Authorized modules (1)\n  CALC\n",
          "Unauthorized modules (1)\n  NOTEPAD\n", "Safe modules (2 records)\n  CALC\n  SETUP\n"}) {
        EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << shown;
    }
    pc.Remove("C:\\Program Files\\Halvern\\SAFEMOD.CFG");
    Reload();
    EXPECT_EQ(NtDriverStore(pc.Directory()).Read()->safeModuleFile, FileVerdict::Missing);
}

TEST_F(ProgramGuardTest, FailItRefusesAndLogsTheStart) {
    pc.WriteFile("C:\\WINDOWS\\DO2000MF.CFG", Module(0, "CALC") + Module(1, "NOTEPAD"));
    Reload();
    Settings(1, 1);
    const RunOutcome refused = Run("C:\\WINDOWS\\NOTEPAD.EXE");
    EXPECT_FALSE(refused.allowed);
    EXPECT_FALSE(refused.started);
    EXPECT_EQ(refused.verdict.rfind("refused: module NOTEPAD is unauthorized", 0), 0u)
        << refused.verdict;
    EXPECT_EQ(NotepadStarts(), 0);
    // regex_match must cover the whole log, so it holds exactly one entry: timestamp, module as
    // taken from the path, full path and result, separated by tabs and ending in CR LF.
    EXPECT_TRUE(
        std::regex_match(Log(), std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\tNOTEPAD\t"
                                           "C:\\\\WINDOWS\\\\NOTEPAD.EXE\trefused\r\n")))
        << Log();

    // Logging off: refused all the same, nothing more in the log. Action 0 is Fail it too.
    Settings(0, 0);
    EXPECT_FALSE(Run("notepad.exe").allowed);
    const std::string log = Log();
    // That single newline still belongs to the entry from the first run.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST_F(ProgramGuardTest, AllowedProgramsStart) {
    pc.WriteFile("C:\\WINDOWS\\DO2000MF.CFG", Module(0, "NOTEPAD") + Module(1, "*"));
    Reload();
    Settings(1, 1);
    const RunOutcome started = Run("C:\\WINDOWS\\notepad.exe");
    EXPECT_TRUE(started.allowed);
    EXPECT_TRUE(started.started) << started.verdict;
    EXPECT_EQ(NotepadStarts(), 1);
    EXPECT_EQ(Log(), "");
    // "*" guards every other module.
    EXPECT_FALSE(Run("C:\\Program Files\\Web Browser\\browser.exe").allowed);
    // The module is logged as it appears in the path, lowercase here.
    EXPECT_NE(Log().find("\tbrowser\t"), std::string::npos);
}

TEST_F(ProgramGuardTest, PromptAsksThroughHalvask) {
    pc.WriteFile("C:\\WINDOWS\\DO2000MF.CFG", Module(1, "NOTEPAD"));
    Reload();
    Settings(2, 1);
    const RunOutcome yes = Run("C:\\WINDOWS\\notepad.exe", "answer yes\n");
    EXPECT_TRUE(yes.started) << yes.verdict;
    const RunOutcome no = Run("C:\\WINDOWS\\notepad.exe", "answer no\n");
    EXPECT_FALSE(no.allowed) << no.verdict;
    // Only the run answered yes started notepad.
    EXPECT_EQ(NotepadStarts(), 1);
    const std::string log = Log();
    EXPECT_NE(log.find("\tallowed by the user\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\trefused by the user\r\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace simnt
