/*
 * Tests CActivationLibrary against the simulated zuvud.dll that a test machine has installed. Each
 * call goes into the library, which appends a line starting with the caller's pid to
 * log/zuvud.log. The tests compare that log with what was expected. When the library is missing,
 * or loads without the exports, each call tested returns false and nothing is logged.
 */
#include "common/activation_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_machine.h"

namespace {

using halvern::CActivationLibrary;
using halvern_test::TestMachine;

// This is a path on the simulated machine, not on the host.
constexpr const char* kInstalled = "C:\\WINDOWS\\SYSTEM32\\zuvud.dll";

// A missing log file reads as an empty string, which the no-op tests compare against.
std::string Log(const TestMachine& pc) {
    std::ifstream in(pc.Directory() / "log" / "zuvud.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ActivationLibrary, TheSimulatedLibraryRecordsWhatItIsTold) {
    TestMachine pc;
    ASSERT_TRUE(pc.Exists(kInstalled)) << "halvern-machine init installs zuvud.dll";
    CActivationLibrary library;
    EXPECT_TRUE(library.RefreshSettings());
    EXPECT_TRUE(library.SetIdleTime(1, 600));
    EXPECT_TRUE(library.StartRun());
    std::uint32_t quit = 0;
    EXPECT_TRUE(library.GetQuit(quit));
    EXPECT_EQ(quit, 0u);
    // Writing "7 quit" to the machine's zuvud/input makes the next GetQuit report 1.
    std::filesystem::create_directories(pc.Directory() / "zuvud");
    std::ofstream(pc.Directory() / "zuvud" / "input") << "7 quit\n";
    EXPECT_TRUE(library.GetQuit(quit));
    EXPECT_EQ(quit, 1u) << "the run loop ends once the machine says so";
    EXPECT_TRUE(library.EndRun());

    const std::string pid = std::to_string(::getpid());
    const std::string none = "login hotkey no key off, activate hotkey no key off";
    // EndRun reports 2 GetQuit calls, the two made above. Every line starts with this process's
    // pid.
    EXPECT_EQ(Log(pc), pid + " RefreshSettings: " + none + "\n" + pid + " SetIdleTime 1 600\n" +
                           pid + " StartRun: " + none + "\n" + pid +
                           " GetQuit 1: the session ends\n" + pid +
                           " EndRun after 2 GetQuit calls\n");
}

TEST(ActivationLibrary, AMissingLibraryMakesEveryCallANoOp) {
    TestMachine pc;
    // With the dll gone, each call returns false, quit is left at 0 and no log is written.
    pc.Remove(kInstalled);
    CActivationLibrary library;
    std::uint32_t quit = 0;
    EXPECT_FALSE(library.RefreshSettings());
    EXPECT_FALSE(library.SetIdleTime(1, 600));
    EXPECT_FALSE(library.StartRun());
    EXPECT_FALSE(library.GetQuit(quit));
    EXPECT_FALSE(library.EndRun());
    EXPECT_EQ(quit, 0u);
    EXPECT_EQ(Log(pc), "");
}

TEST(ActivationLibrary, ALibraryWithoutTheExportsMakesThoseCallsNoOps) {
    TestMachine pc;
    // A library that loads but exports none of the five functions.
    std::filesystem::copy_file(TestMachine::BinDirectory() / "libhalvern_nt_driver.so",
                               pc.HostPath(kInstalled),
                               std::filesystem::copy_options::overwrite_existing);
    // The copied NT driver library loads but exports none of the five functions. Only three calls
    // are checked here.
    CActivationLibrary library;
    std::uint32_t quit = 0;
    EXPECT_FALSE(library.RefreshSettings());
    EXPECT_FALSE(library.GetQuit(quit));
    EXPECT_FALSE(library.EndRun());
    EXPECT_EQ(Log(pc), "");
}

}  // namespace
