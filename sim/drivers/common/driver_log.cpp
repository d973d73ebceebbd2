#include "sim/drivers/common/driver_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>

namespace simdrv {

void LogDriverProblem(const std::filesystem::path& machineDir, std::string_view driverName,
                      std::string_view message) {
    const std::string what = std::string(driverName) + ": " + std::string(message) + "\n";
    std::fprintf(stderr, "halvern: simulated driver %s", what.c_str());
    const std::string line = std::to_string(::getpid()) + " " + what;
    std::error_code ec;
    std::filesystem::create_directories(machineDir / "log", ec);
    const int fd = ::open((machineDir / "log" / (std::string(driverName) + ".log")).c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    // One write per line, so that lines of several programs never interleave; on a full disk
    // the line on standard error is all there is.
    const ssize_t written = ::write(fd, line.data(), line.size());
    static_cast<void>(written);
    ::close(fd);
}

}  // namespace simdrv
