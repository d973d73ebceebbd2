// A fresh simulated PC made with `halvern-machine init` in its own temporary folder, driven as a
// person drives it from the shell: the machine tool and the programs, these played headless by
// scripts. The end-to-end tests derive their fixtures from it. The folder is removed at the end
// unless HALVERN_KEEP_TEST_MACHINE is set. Link `halvern_test_shell_machine`.
//
//     class AccessRoad : public halvern_test::ShellMachineTest {
//       protected:
//         AccessRoad() : ShellMachineTest("halvern-road") {}
//     };
//     TEST_F(AccessRoad, ...) {
//         EXPECT_EQ(Shell(Headless("halvgate", script) + " " + Program("halvgate")), 0);
//         EXPECT_EQ(Transcript("halvgate").find("failure"), std::string::npos);
//     }
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace halvern_test {

// `text` quoted for a POSIX shell.
std::string ShellQuoted(const std::string& text);
// The whole content of a host file; "" when it cannot be read.
std::string ReadHostFile(const std::filesystem::path& path);

class ShellMachineTest : public testing::Test {
  protected:
    // Makes the folder under the temporary directory, named `folderPrefix` and a random part,
    // and the machine in its "machine" subfolder: `halvern-machine init` with `initArguments`
    // (none: an NT machine; "--family 9x": a Windows 9x one).
    explicit ShellMachineTest(const std::string& folderPrefix,
                              const std::string& initArguments = "");
    ~ShellMachineTest() override;

    // Runs a shell command with HALVERN_MACHINE set to the machine; its exit code, -1 when it
    // did not exit.
    int Shell(const std::string& command) const;
    // The quoted path of `halvern-machine`, and of another program of the build.
    std::string Tool() const;
    std::string Program(const std::string& name) const;
    // Writes `script` as NAME.script and returns the environment that plays it headless and
    // keeps the transcript in NAME.transcript.
    std::string Headless(const std::string& name, const std::string& script) const;
    std::string Transcript(const std::string& name) const;

    std::filesystem::path bin_;
    std::filesystem::path dir_;
    std::filesystem::path machine_;
};

}  // namespace halvern_test
