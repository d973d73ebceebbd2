// The monitor instance as a lock held for the monitor's lifetime (devices/Halvgate.instance):
// the process that is answered "you may run" takes it and keeps it until it ends. When the
// driver's state cannot be kept, the instance query is answered from this lock alone, so that
// it never answers "free" while a monitor runs.
#pragma once

#include <filesystem>

namespace simnt {

class NtInstanceLock {
  public:
    // Takes the lock for this process unless another process holds it; true when this process
    // holds it now. A lock file that cannot be opened counts as held by another.
    static bool Take(const std::filesystem::path& machineDir);
    // Creates the lock file (machine set-up), so that a full disk later cannot keep it away.
    static bool Create(const std::filesystem::path& machineDir);
};

}  // namespace simnt
