// How the simulated NT driver keeps its state: a request that changes nothing writes nothing, a
// change is written in place, and a machine that cannot keep the state says so while the
// instance query still never lets a second monitor in.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/byte_order.h"
#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "platform/sim/host_file.h"
#include "sim/drivers/common/driver_state_file.h"
#include "sim/drivers/nt/nt_driver.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "tests/sim/nt_driver/test_nt_machine.h"

namespace {

namespace fs = std::filesystem;
using namespace halvern;
using halvern_test::TestNtMachine;

// One driver call as process `pid`: the 4-byte answer of a query, 0 for a command, -1 when the
// call fails.
long long Call(const fs::path& machineDir, win::DWORD code, std::uint32_t pid) {
    std::array<std::uint8_t, kCommandBufferSize> in{};
    std::array<std::uint8_t, 4> out{};
    const std::string dir = machineDir.string();
    HalvernDeviceCall call{};
    call.machineDir = dir.c_str();
    call.processId = pid;
    call.code = code;
    call.in = in.data();
    call.inSize = kCommandBufferSize;
    call.out = out.data();
    call.outSize = 4;
    if (!simnt::NtDriver::Control(call)) {
        return -1;
    }
    return call.bytesReturned == 4 ? GetU32(out, 0) : 0;
}

struct FileStamp {
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    std::string bytes;
    bool operator==(const FileStamp&) const = default;
};

FileStamp Stamp(const fs::path& file) {
    struct stat info {};
    FileStamp stamp;
    if (::stat(file.c_str(), &info) == 0) {
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.modifiedNs =
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    stamp.bytes = winsim::ReadWholeFile(file).value_or("");
    return stamp;
}

// Runs `body` in a child process that cannot make any file larger than `limit` bytes (so the
// state file cannot get its space); returns the child's exit code.
template <class F>
int InChildWithoutSpace(F body, rlim_t limit = 256) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NtDriverStateKeeping, ARequestThatChangesNothingWritesNothing) {
    TestNtMachine machine;
    const auto me = static_cast<std::uint32_t>(::getpid());
    ASSERT_EQ(Call(machine.Dir(), IOCTL_HALVGATE_QUERY_INSTANCE, me), 1);
    const fs::path file = simnt::NtDriverStore(machine.Dir()).StateFile();
    const FileStamp before = Stamp(file);
    ASSERT_EQ(before.bytes.size(), simdrv::DriverStateFile::kFileSize);

    // Read-only queries, a switch request that finds the switch as asked, a repeated instance
    // query of the holder, a refused instance query, and a failing request.
    EXPECT_EQ(Call(machine.Dir(), IOCTL_HALVGATE_QUERY_INSTANCE, me), 1);
    EXPECT_EQ(Call(machine.Dir(), IOCTL_HALVGATE_PROTECTION_ON, me), 0);
    EXPECT_EQ(Call(machine.Dir(), IOCTL_HALVGATE_LOADER_QUERY, me), 0);
    EXPECT_EQ(Call(machine.Dir(), IOCTL_HALVGATE_QUERY_INSTANCE, me + 100000), 0);
    EXPECT_TRUE(simnt::NtDriverStore(machine.Dir()).Read().has_value());
    EXPECT_TRUE(Stamp(file) == before) << "a request that changed nothing wrote the state";

    // A change is written in place: the same file, the same size.
    EXPECT_EQ(Call(machine.Dir(), IOCTL_HALVGATE_PROTECTION_OFF, me), 0);
    const FileStamp after = Stamp(file);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.size, before.size);
    EXPECT_NE(after.bytes, before.bytes);
    EXPECT_FALSE(simnt::NtDriverStore(machine.Dir()).Read()->protectionOn);
}

TEST(NtDriverStateKeeping, AMachineThatCannotKeepTheStateSaysSoAndLetsOneMonitorIn) {
    TestNtMachine machine;
    const fs::path dir = machine.Dir();
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The first monitor asks where the state file cannot get its space, and keeps running.
    const pid_t first = ::fork();
    if (first == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{256, 256};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const long long answer =
            Call(dir, IOCTL_HALVGATE_QUERY_INSTANCE, static_cast<std::uint32_t>(::getpid()));
        const char byte = static_cast<char>(answer == 1 ? 'y' : 'n');
        static_cast<void>(::write(ready[1], &byte, 1));
        char wait = 0;
        static_cast<void>(::read(release[0], &wait, 1));
        ::_exit(0);
    }
    char firstAnswer = 0;
    ASSERT_EQ(::read(ready[0], &firstAnswer, 1), 1);
    EXPECT_EQ(firstAnswer, 'y') << "the first monitor may run";

    // A second monitor is refused while the first runs, though the state holds no holder.
    EXPECT_EQ(InChildWithoutSpace([&] {
                  return static_cast<int>(Call(dir, IOCTL_HALVGATE_QUERY_INSTANCE,
                                               static_cast<std::uint32_t>(::getpid())));
              }),
              0);
    // A change is reported lost, not kept in silence.
    EXPECT_EQ(InChildWithoutSpace([&] {
                  return static_cast<int>(Call(dir, IOCTL_HALVGATE_PROTECTION_OFF, 1) + 1);
              }),
              0);

    const char go = 'g';
    ASSERT_EQ(::write(release[1], &go, 1), 1);
    int status = 0;
    ::waitpid(first, &status, 0);
    // Once it has ended, the next monitor may run.
    EXPECT_EQ(InChildWithoutSpace([&] {
                  return static_cast<int>(Call(dir, IOCTL_HALVGATE_QUERY_INSTANCE,
                                               static_cast<std::uint32_t>(::getpid())));
              }),
              1);

    const std::string log = winsim::ReadWholeFile(dir / "log" / "Halvgate.log").value_or("");
    EXPECT_NE(log.find("Halvgate: cannot keep its state"), std::string::npos) << log;
    EXPECT_NE(log.find("IOCTL_HALVGATE_QUERY_INSTANCE"), std::string::npos) << log;
    EXPECT_TRUE(simnt::NtDriverStore(dir).Problem().has_value());

    // `show` says it first, where the tool itself cannot give the file its space either.
    const fs::path tool = halvern_test::TestMachine::BinDirectory() / "halvern-machine";
    const std::string command = "trap '' XFSZ; ulimit -f 0; HALVERN_MACHINE='" + dir.string() +
                                "' '" + tool.string() + "' show 2>&1";
    FILE* pipe = ::popen(("sh -c \"" + command + "\"").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string shown;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        shown += buffer;
    }
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0) << shown;
    EXPECT_EQ(shown.rfind("WARNING: the driver cannot keep its state", 0), 0u) << shown;
}

}  // namespace
