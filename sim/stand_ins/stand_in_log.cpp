#include "sim/stand_ins/stand_in_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace standin {

bool RecordStart(const char* role, winsim::ProgramHost& host) {
    const std::filesystem::path logDir = host.System().GetMachine().LogDirectory();
    std::error_code ec;
    std::filesystem::create_directories(logDir, ec);
    const std::string line =
        std::string(role) + "\t" + host.System().ProgramPath() + "\t" + host.CommandLine() + "\n";
    const int fd =
        ::open((logDir / "processes.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // The line goes out in one write call, and a short write counts as a failure.
    const bool ok =
        fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (!ok) {
        std::perror("halvern stand-in: cannot write log/processes.log");
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

}  // namespace standin
