/*
 * Exercises DriverStateFile, which keeps a driver's state as a payload string of at most kCapacity
 * bytes inside a file of exactly kFileSize bytes. Every read and change goes through Update, whose
 * callback may edit the payload; the returned Result reports status, allocated, written and an
 * error text. Problem() stays set until the file has its full allocated size. Each test works in
 * its own fresh temporary directory, covering missing, unchanged, corrupted, legacy, oversized and
 * out-of-space cases.
 */
#include "sim/drivers/common/driver_state_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using simdrv::DriverStateFile;

class DriverStateFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX suffix in place, which needs the writable buffer from
        // data().
        std::string pattern = (fs::temp_directory_path() / "driver-state-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path File() const { return dir_ / "Test.state"; }

    std::string Bytes() const {
        std::ifstream in(File(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The callback leaves the payload untouched, so this only reads. When the file is missing, it
    // also creates and allocates it, which the first test relies on.
    std::string Payload() {
        std::string seen;
        EXPECT_TRUE(DriverStateFile(File()).Update([&](std::string& p) { seen = p; }).Ok());
        return seen;
    }

    DriverStateFile::Result Store(const std::string& payload) {
        return DriverStateFile(File()).Update([&](std::string& p) { p = payload; });
    }

    fs::path dir_;
};

TEST_F(DriverStateFileTest, AMissingFileIsAllocatedWholeAndStartsEmpty) {
    EXPECT_TRUE(DriverStateFile(File()).Problem().has_value());
    EXPECT_EQ(Payload(), "");
    EXPECT_EQ(fs::file_size(File()), DriverStateFile::kFileSize);
    EXPECT_EQ(DriverStateFile(File()).Problem(), std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // st_blocks counts 512-byte units, so the file's disk space must really be reserved rather
    // than left sparse.
    EXPECT_GE(static_cast<std::size_t>(info.st_blocks) * 512, DriverStateFile::kFileSize)
        << "the space must be owned before a change needs it";
}

TEST_F(DriverStateFileTest, AChangeIsWrittenInPlaceAndAnUnchangedOneWritesNothing) {
    ASSERT_TRUE(Store("switch 1\n").written);
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
    const std::string bytes = Bytes();

    const auto same = Store("switch 1\n");
    EXPECT_TRUE(same.Ok());
    EXPECT_FALSE(same.written);
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    EXPECT_EQ(Bytes(), bytes) << "a request that changes nothing writes nothing";
    // An unchanged modification time shows the second Update wrote nothing.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    EXPECT_TRUE(Store("switch 0\n").written);
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    // Same inode: the file is rewritten in place, not renamed over.
    EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten in place, never replaced";
    EXPECT_EQ(static_cast<std::size_t>(after.st_size), DriverStateFile::kFileSize);
    EXPECT_EQ(Payload(), "switch 0\n");
}

TEST_F(DriverStateFileTest, AWriteCutShortLeavesTheStateBeforeIt) {
    ASSERT_TRUE(Store("first\n").written);
    ASSERT_TRUE(Store("second\n").written);
    // The newest copy loses a byte of its payload, as a write cut short would leave it.
    const std::string bytes = Bytes();
    // The first byte of the newest copy's payload is overwritten. That copy no longer validates,
    // so the read falls back to the previous one, and a later store recovers normally.
    const std::size_t at = bytes.find("second\n");
    ASSERT_NE(at, std::string::npos);
    {
        std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(at));
        file.put('S');
    }
    EXPECT_EQ(Payload(), "first\n");
    ASSERT_TRUE(Store("third\n").written);
    EXPECT_EQ(Payload(), "third\n");
}

TEST_F(DriverStateFileTest, AnOlderTextStateIsCarriedOverIntoTheFixedFile) {
    // A plain-text file in the older format is read as the payload and converted to the fixed size
    // on the first Update; the second read returns the same text.
    std::ofstream(File(), std::ios::binary) << "HalvgateState 1\nswitch 0\n";
    EXPECT_EQ(Payload(), "HalvgateState 1\nswitch 0\n");
    EXPECT_EQ(fs::file_size(File()), DriverStateFile::kFileSize);
    EXPECT_EQ(Payload(), "HalvgateState 1\nswitch 0\n");
}

TEST_F(DriverStateFileTest, AStateLargerThanTheRoomIsRefusedAndTheOldOneKept) {
    ASSERT_TRUE(Store("small\n").written);
    // kCapacity + 1 bytes is refused and the old payload kept, while exactly kCapacity bytes is
    // accepted.
    const auto result = Store(std::string(DriverStateFile::kCapacity + 1, 'x'));
    EXPECT_EQ(result.status, DriverStateFile::Status::TooLarge);
    EXPECT_NE(result.error.find("room"), std::string::npos) << result.error;
    EXPECT_EQ(Payload(), "small\n");
    EXPECT_TRUE(Store(std::string(DriverStateFile::kCapacity, 'y')).written);
    EXPECT_EQ(Payload().size(), DriverStateFile::kCapacity);
}

// Where the file cannot get its space (here: a file size limit on the process), the state is
// still read, a change is reported lost, and the older file stays as it was.
TEST_F(DriverStateFileTest, WithoutSpaceTheStateIsReadAndTheLossReported) {
    const std::string legacy = "HalvgateState 1\nswitch 1\n";
    std::ofstream(File(), std::ios::binary) << legacy;
    // The file size limit is set only in a forked child, so the test process keeps its normal
    // limits. The child reports failed checks as bits of its exit code and leaves through _exit.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With SIGXFSZ ignored, growing past the limit makes the write fail with an error rather
        // than killing the child. Because of the 4096-byte limit, allocating kFileSize bytes is
        // expected to fail here.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string seen;
        const auto result = DriverStateFile(File()).Update([&](std::string& p) {
            seen = p;
            p = "HalvgateState 1\nswitch 0\n";
        });
        int code = 0;
        code |= seen == legacy ? 0 : 1;
        code |= result.status == DriverStateFile::Status::NotAllocated ? 0 : 2;
        code |= !result.allocated && !result.written ? 0 : 4;
        code |= result.error.find("Test.state") != std::string::npos ? 0 : 8;
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): read 1, status 2, flags 4, error 8";
    // The legacy bytes are untouched, and Problem() still reports the file as not yet allocated.
    EXPECT_EQ(Bytes(), legacy);
    EXPECT_TRUE(DriverStateFile(File()).Problem().has_value());
}

}  // namespace
