// Halvgate on a machine whose disk fills while it runs. The test runs itself again inside a
// mount namespace of its own (unshare), with the machine on a small memory filesystem that it
// fills to the last byte; where namespaces are not allowed it is skipped, saying so.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/halvgate/mainwindow/main_window_fixture.h"

namespace halvgate_test {
namespace {

namespace fs = std::filesystem;

// The re-run process finds this environment variable set to the directory it shares with the outer
// process. When it is missing, the process is the outer one.
constexpr const char* kInsideVariable = "HALVERN_FULL_DISK_FILES";

// RunShell runs the command through popen with stderr joined to stdout and appends, rather than
// replaces, everything read to output. It returns the exit code, or -1 when popen fails or the
// shell did not exit normally.
int RunShell(const std::string& command, std::string& output) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Quoted wraps text in single quotes for sh and turns each ' into '\'' (close the quote, an
// escaped quote, open it again), e.g. it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Writes into a file on the machine's filesystem until nothing more fits.
bool FillDisk(const fs::path& dir) {
    // The filler file is created in dir, which is the machine's own directory, so it is that
    // filesystem that gets filled.
    const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    std::vector<char> block(1 << 16, 'x');
    // Writes 65536-byte blocks until one comes up short, then tries 32768, 16384 and so on down to
    // 1, 17 sizes in all. This way the last few bytes that a large block could not fit are taken
    // as well.
    for (std::size_t size = block.size(); size > 0; size /= 2) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    // errno is read before close, which may set it again. The result is true only when the last
    // failed write ended with ENOSPC.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

class FullDiskTest : public MainWindowTest {};

TEST_F(FullDiskTest, ClosingHalvgateSwitchesProtectionBackOnAndASecondOneIsRefused) {
    const char* inside = std::getenv(kInsideVariable);
    if (inside == nullptr) {
        // Outside: make the small filesystem and run this test again on it.
        std::string probe;
        // This probes for a user and mount namespace with a harmless command and skips the test
        // with the tool's own message when that fails.
        if (RunShell("unshare -Urm true", probe) != 0) {
            GTEST_SKIP() << "mount namespaces are not allowed here (unshare -Urm: " << probe
                         << "); the full-disk test needs one";
        }
        // mkdtemp replaces XXXXXX in the buffer itself, which is why it is given the string's
        // writable data.
        std::string pattern = (fs::temp_directory_path() / "halvern-full-disk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const fs::path base = pattern;
        // "small" becomes the tmpfs mount point. "files" stays on the ordinary disk, so the second
        // program's script and transcript can still be written there once the tmpfs is full.
        fs::create_directories(base / "small");
        fs::create_directories(base / "files");
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The filter reruns only this test, so a passing inner run prints "1 test" in its PASSED
        // line.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string filter =
            std::string(test->test_suite_name()) + "." + std::string(test->name());
        // Inside the namespace: mount a 64 MB tmpfs on small, point TMPDIR at it, set the inside
        // variable, and exec the test binary. Because exec replaces sh, the exit status seen
        // outside is the binary's own.
        const std::string inner = "mount -t tmpfs -o size=64m tmpfs " +
                                  Quoted((base / "small").string()) +
                                  " && TMPDIR=" + Quoted((base / "small").string()) + " " +
                                  kInsideVariable + "=" + Quoted((base / "files").string()) +
                                  " exec " + Quoted(self) + " --gtest_filter=" + filter;
        std::string output;
        // The whole inner command is quoted once more to be a single argument of sh -c, so its
        // paths end up quoted twice.
        const int status = RunShell("unshare -Urm sh -c " + Quoted(inner), output);
        std::error_code ignored;
        fs::remove_all(base, ignored);
        EXPECT_EQ(status, 0) << output;
        // Status 0 alone would also come from an inner run that skipped or matched no test. The
        // PASSED count proves that this test really ran and passed.
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }

    // Inside: this process plays the first Halvgate, in the window itself.
    const fs::path files = inside;
    std::string secondOutput;
    std::string secondTranscript;
    int secondStatus = -1;
    bool filled = false;
    // The call below waits until dialog 102 is shown, so the disk fills while the first Halvgate
    // has its window open.
    ui::headless::Script script = Steps("expect dialog 102");
    // A second Halvgate is started on the same machine directory with a script that only answers
    // ok. Its transcript is read back so it can be checked for the message refusing it.
    script.Call([&](ui::Dialog&) {
        filled = FillDisk(pc_.Directory());
        std::ofstream(files / "second.script") << "answer ok\n";
        secondStatus = RunShell(
            "HALVERN_MACHINE=" + Quoted(pc_.Directory().string()) +
                " HALVERN_UI=headless HALVERN_SCRIPT=" +
                Quoted((files / "second.script").string()) +
                " HALVERN_TRANSCRIPT=" + Quoted((files / "second.transcript").string()) + " " +
                Quoted((halvern_test::TestMachine::BinDirectory() / "halvgate").string()),
            secondOutput);
        std::ifstream in(files / "second.transcript");
        std::stringstream text;
        text << in.rdbuf();
        secondTranscript = text.str();
    });
    ASSERT_TRUE(script.Append("click IDC_CLOSE"));
    const auto transcript = Run(script);
    // This is checked only after Run, so the first window has already been closed by the script.
    ASSERT_TRUE(filled) << "the machine's filesystem did not fill";
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(secondStatus, 0) << secondOutput;
    EXPECT_NE(secondTranscript.find("There's another instance of Halvern 2001"), std::string::npos)
        << "a second Halvgate was let in while the first ran on a full disk\n"
        << secondTranscript << secondOutput;
    // After the window closed on the full disk, the driver's protection switch has to be on again.
    EXPECT_TRUE(Driver().protectionOn) << "closing Halvgate on a full disk left protection off";
}

}  // namespace
}  // namespace halvgate_test
