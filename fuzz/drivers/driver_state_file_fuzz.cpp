// The drivers' state file over any bytes: the first input byte chooses where the rest lands (the
// whole file, as an older driver's file; or the first or the second copy of a file of the fixed
// size). Reading never fails or crashes, and a change written afterwards is what is read next.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sim/drivers/common/driver_state_file.h"

namespace {

const std::filesystem::path& StateFile() {
    static const std::filesystem::path file = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "halvern-fuzz-state-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(pattern) / "Fuzz.state";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    using simdrv::DriverStateFile;
    const int fd = ::open(StateFile().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::abort();
    }
    const std::size_t where = data[0] % 3;
    if (where > 0 && ::ftruncate(fd, static_cast<off_t>(DriverStateFile::kFileSize)) != 0) {
        std::abort();
    }
    const off_t offset = where == 2 ? static_cast<off_t>(DriverStateFile::kCopySize) : 0;
    if (::pwrite(fd, data + 1, size - 1, offset) != static_cast<ssize_t>(size - 1)) {
        std::abort();
    }
    ::close(fd);

    DriverStateFile file(StateFile());
    std::string seen;
    if (!file.Update([&](std::string& payload) { seen = payload; }).Ok()) {
        std::abort();
    }
    const std::string next = seen.substr(0, 64) + "+";
    if (!file.Update([&](std::string& payload) { payload = next; }).Ok()) {
        std::abort();
    }
    std::string again;
    file.Update([&](std::string& payload) { again = payload; });
    if (again != next) {
        std::abort();
    }
    return 0;
}
