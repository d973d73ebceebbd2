/*
 * Formats one log line with a UTC time stamp and tab-separated fields, and appends it to the file
 * the machine resolves for a Windows path.
 */
#include "sim/drivers/nt/nt_guard_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/sim/machine.h"

namespace simnt {

std::string NtGuardLog::Line(const std::string& module, const std::string& program,
                             const std::string& outcome) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r keeps the stamp in UTC without using the shared buffer of gmtime.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    return std::string(stamp) + "\t" + module + "\t" + program + "\t" + outcome + "\r\n";
}

bool NtGuardLog::Append(const winsim::Machine& machine, const std::string& logFileName,
                        const std::string& line, std::string& error) {
    winsim::HostPath where;
    // An empty name, a name the machine fails to resolve (nonzero result) and a directory all
    // count as unreachable.
    if (logFileName.empty() || machine.Resolve(logFileName, "C:\\", where) != 0 ||
        where.isDirectory) {
        error = "the log file \"" + logFileName + "\" cannot be reached";
        return false;
    }
    // Binary mode writes the CR LF unchanged, and append mode adds to the end of the file.
    std::ofstream out(where.path, std::ios::binary | std::ios::app);
    // The flush makes a failed write show up here rather than when the stream closes.
    if (!out.write(line.data(), static_cast<std::streamsize>(line.size())).flush()) {
        error = "the log file \"" + logFileName + "\" cannot be written";
        return false;
    }
    return true;
}

}  // namespace simnt
