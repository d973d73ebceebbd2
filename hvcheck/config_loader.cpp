#include "hvcheck/config_loader.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "common/config_paths.h"
#include "common/driver_device.h"
#include "common/file_util.h"
#include "common/nt_protocol.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "platform/win32_api.h"

namespace hvcheck {

bool CConfigLoader::ReadNtCustomDirectory(std::string& directory) {
    halvern::CRegistryStore registry;
    std::uint32_t choice = 0;
    if (!registry.ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, halvern::reg::kConfigLoc,
                            &choice, sizeof choice) ||
        choice != 1) {
        return false;
    }
    // One byte more than the read may fill, so that a stored text without its terminator still
    // ends inside the buffer.
    std::array<char, kNtLocationCapacity + 1> text{};
    if (!registry.ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                            halvern::reg::kConfigLocation, text.data(), kNtLocationCapacity)) {
        return false;
    }
    directory.assign(text.data(), ::strnlen(text.data(), kNtLocationCapacity));
    return true;
}

std::string CConfigLoader::JoinFileName(const std::string& directory, const char* fileName) {
    std::string path = directory;
    if (path.empty() || path.back() != '\\') {
        path.push_back('\\');
    }
    return path + fileName;
}

void CConfigLoader::RunNt() {
    halvern::CDriverDevice driver;
    std::uint32_t alreadyLoaded = 0;
    driver.SendQuery(halvern::IOCTL_HALVGATE_LOADER_QUERY, alreadyLoaded);
    if (alreadyLoaded != 0) {
        return;
    }
    driver.SendCommand(halvern::IOCTL_HALVGATE_LOADER_START);

    std::string directory;
    if (!ReadNtCustomDirectory(directory) || directory.empty()) {
        driver.SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG);
        return;
    }
    const std::string itemSource = JoinFileName(directory, halvern::CConfigPaths::kItemFileName);
    const std::string moduleSource =
        JoinFileName(directory, halvern::CConfigPaths::kModuleFileName);
    std::string itemDestination;
    std::string moduleDestination;
    if (!halvern::CConfigPaths().BuildConfigPaths(itemDestination, moduleDestination)) {
        return;
    }
    driver.SendCommand(halvern::IOCTL_HALVGATE_LOADER_COPY);
    // Each copy goes beside its destination and is renamed over it only when whole, so a
    // missing or unreadable source leaves the file in the Windows directory as it was.
    halvern::CFileUtil files;
    files.CopyFileContents(itemSource.c_str(), itemDestination.c_str());
    files.CopyFileContents(moduleSource.c_str(), moduleDestination.c_str());
    driver.SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG);
}

void CConfigLoader::RunWin9x() {
    // Not built yet: the Windows 9x procedure needs the 9x driver client.
}

}  // namespace hvcheck
