/*
 * Finds and handles the driver's configuration file on the host side of a simulated machine.
 * LocateConfigFile builds the Windows path from the machine's system folder and resolves it to a
 * host path. ReadConfigFile and WriteConfigFile both use that pair, and both refuse at once when
 * the host path is empty. Every error message starts from the Windows path, so the machine's user
 * sees names from inside the machine.
 */
#include "sim/drivers/9x/vxd_config_location.h"

#include "platform/sim/host_file.h"
#include "sim/drivers/9x/vxd_config_file.h"

namespace sim9x {

VxdConfigLocation LocateConfigFile(const winsim::Machine& machine) {
    VxdConfigLocation location;
    location.windowsPath = machine.Settings().systemDir + "\\" + kConfigFileName;
    winsim::HostPath where;
    // The path is resolved against "C:\\"; a failed resolve or a directory at that name leaves
    // hostPath empty, and later reads and writes report the folder unreachable.
    if (machine.Resolve(location.windowsPath, "C:\\", where) == win::ERROR_SUCCESS &&
        !where.isDirectory) {
        location.hostPath = where.path;
    }
    return location;
}

std::optional<VxdConfig> ReadConfigFile(const VxdConfigLocation& location, std::string& error) {
    if (location.hostPath.empty()) {
        error = "the folder of " + location.windowsPath + " cannot be reached";
        return std::nullopt;
    }
    std::error_code ec;
    // An error from file_size is not reported here; a missing or unreadable file is caught by the
    // read below.
    const auto size = std::filesystem::file_size(location.hostPath, ec);
    if (!ec && size > kMaxConfigFileSize) {
        error = location.windowsPath + " is larger than " + std::to_string(kMaxConfigFileSize) +
                " bytes";
        return std::nullopt;
    }
    const std::optional<std::string> text = winsim::ReadWholeFile(location.hostPath);
    if (!text) {
        error = location.windowsPath + " cannot be read";
        return std::nullopt;
    }
    std::string problem;
    std::optional<VxdConfig> config = ParseConfigText(*text, problem);
    if (!config) {
        // On a refused text the config stays empty and is returned as such, with the reader's
        // line-numbered problem behind the Windows path.
        error = location.windowsPath + ": " + problem;
    }
    return config;
}

bool WriteConfigFile(const VxdConfigLocation& location, const VxdConfig& config, bool writesFail,
                     std::string& error) {
    if (location.hostPath.empty()) {
        error = "the folder of " + location.windowsPath + " cannot be reached";
        return false;
    }
    // The simulated refusal is checked before anything is written, so the file on the host keeps
    // its last contents.
    if (writesFail) {
        error = location.windowsPath + " cannot be written: the disk refuses the write";
        return false;
    }
    std::string problem;
    if (!winsim::ReplaceFile(location.hostPath, ConfigText(config), problem)) {
        error = location.windowsPath + " cannot be written: " + problem;
        return false;
    }
    return true;
}

}  // namespace sim9x
