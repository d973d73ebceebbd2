/*
 * Builds a temporary machine and drives it through the shell. The constructor makes a unique
 * folder with mkdtemp and runs the tool's init there. Every later command goes through Shell,
 * which puts the HALVERN_MACHINE export in front of it, so Tool, Program and Headless only build
 * pieces of command lines. All paths in them are quoted with ShellQuoted.
 */
#include "tests/support/shell_machine_test.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tests/support/test_machine.h"

namespace halvern_test {

namespace fs = std::filesystem;

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's
        // becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ShellMachineTest::ShellMachineTest(const std::string& folderPrefix,
                                   const std::string& initArguments)
    : bin_(TestMachine::BinDirectory()) {
    std::string pattern = (fs::temp_directory_path() / (folderPrefix + "-XXXXXX")).string();
    // mkdtemp replaces the XXXXXX in place. On failure dir_ stays empty, so the destructor removes
    // nothing.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a folder from " << pattern;
        return;
    }
    dir_ = pattern;
    machine_ = dir_ / "machine";
    const fs::path output = dir_ / "init.out";
    // The init output goes to a file, and that file is shown only if init exits with a code other
    // than 0.
    EXPECT_EQ(Shell(Tool() + " init " + initArguments + " > " + ShellQuoted(output.string())), 0)
        << ReadHostFile(output);
}

ShellMachineTest::~ShellMachineTest() {
    if (!dir_.empty() && std::getenv("HALVERN_KEEP_TEST_MACHINE") == nullptr) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

int ShellMachineTest::Shell(const std::string& command) const {
    const std::string line =
        "export HALVERN_MACHINE=" + ShellQuoted(machine_.string()) + "; " + command;
    const int status = std::system(line.c_str());
    // A command ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellMachineTest::Tool() const {
    return Program("halvern-machine");
}

std::string ShellMachineTest::Program(const std::string& name) const {
    return ShellQuoted((bin_ / name).string());
}

std::string ShellMachineTest::Headless(const std::string& name, const std::string& script) const {
    const fs::path file = dir_ / (name + ".script");
    std::ofstream(file) << script;
    // The result is a set of variable assignments, meant to be placed before the program in the
    // same command, as Shell(Headless(...) + " " + Program(...)).
    return "HALVERN_UI=headless HALVERN_SCRIPT=" + ShellQuoted(file.string()) +
           " HALVERN_TRANSCRIPT=" + ShellQuoted((dir_ / (name + ".transcript")).string());
}

std::string ShellMachineTest::Transcript(const std::string& name) const {
    return ReadHostFile(dir_ / (name + ".transcript"));
}

}  // namespace halvern_test
