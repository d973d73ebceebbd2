#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "halvgate/guard/process_runner.h"
#include "tests/support/test_machine.h"

namespace {

TEST(ProcessRunner, RunsTheProgramWithItsArgumentAndWaits) {
    halvern_test::TestMachine pc;
    ::setenv("HALVERN_UI", "headless", 1);  // the Notepad stand-in records and ends
    halvgate::ProcessRunner runner;
    ASSERT_TRUE(runner.RunAndWait("C:\\WINDOWS\\notepad.exe", "C:\\LOGS\\guard log.txt", true));
    // Waited for: the stand-in has already recorded its command line, the log path unquoted.
    std::ifstream in(pc.Directory() / "log" / "processes.log");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "notepad\tC:\\WINDOWS\\notepad.exe\tC:\\LOGS\\guard log.txt");
    EXPECT_FALSE(runner.RunAndWait("C:\\WINDOWS\\missing.exe", "x", true));
}

}  // namespace
