/*
 * Holds the single-monitor lock as an exclusive flock on a file under devices, kept open in a
 * per-process table so the lock lasts until the process ends. Take returns true again for a
 * machine this process already holds; Create only makes the file.
 */
#include "sim/drivers/nt/nt_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

namespace simnt {
namespace {

std::filesystem::path LockFile(const std::filesystem::path& machineDir) {
    return machineDir / "devices" / "Halvgate.instance";
}

}  // namespace

bool NtInstanceLock::Take(const std::filesystem::path& machineDir) {
    // The descriptors this process holds, one per machine, open until the process ends.
    static std::mutex mutex;
    // Keyed by path: a second open of the same file in this process would be a separate lock
    // holder and fail against the first, so repeated Take calls are answered from this table.
    static std::map<std::string, int> held;
    const std::string file = LockFile(machineDir).string();
    const std::lock_guard<std::mutex> guard(mutex);
    if (held.count(file) != 0) {
        return true;
    }
    // O_CLOEXEC keeps the descriptor, and with it the lock, from passing to programs started
    // through exec.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    int rc = 0;
    // Non-blocking, so a lock held by another process fails at once; only a call interrupted by a
    // signal is retried.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    held[file] = fd;
    return true;
}

bool NtInstanceLock::Create(const std::filesystem::path& machineDir) {
    // The file is opened and closed at once; no lock is taken.
    const int fd = ::open(LockFile(machineDir).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace simnt
