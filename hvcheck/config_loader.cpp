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
#include "common/vxd_protocol.h"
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

bool CConfigLoader::ReadWin9xCustomDirectory(std::string& directory) {
    halvern::CRegistryStore registry;
    std::uint8_t choice = 0;
    if (!registry.ReadLegacyValue(halvern::reg::kLocationCode, &choice, sizeof choice) ||
        choice != 1) {
        return false;
    }
    std::array<char, kWin9xLocationCapacity + 1> text{};
    if (!registry.ReadLegacyValue(halvern::reg::kCustomLocation, text.data(),
                                  kWin9xLocationCapacity)) {
        return false;
    }
    directory.assign(text.data(), ::strnlen(text.data(), kWin9xLocationCapacity));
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
    std::string directory;
    if (!ReadWin9xCustomDirectory(directory) || directory.empty()) {
        return;
    }
    halvern::CDriverDevice driver;
    const char* device = halvern::kVxdDeviceName;
    // One byte more than the driver may fill, so that the path always ends in a terminator.
    std::array<char, halvern::kVxdConfigPathSize + 1> driverFile{};
    const std::uint8_t query = halvern::kVxdConfigPathQuery;
    if (driver.CallDevice(device, halvern::NOLX_GET_CONFIG_PATH, &query, sizeof query,
                          driverFile.data(), halvern::kVxdConfigPathSize) <= 0 ||
        driverFile[0] == '\0') {
        return;
    }
    // A failed read leaves the preset 0: protection is then left off, as the driver gave no
    // position to restore.
    std::uint8_t wasOn = 0;
    driver.CallDevice(device, halvern::NOLX_GET_SWITCH, nullptr, 0, &wasOn, sizeof wasOn);
    const std::uint8_t off = 0;
    driver.CallDevice(device, halvern::NOLX_SET_SWITCH, &off, sizeof off, nullptr, 0);
    // The copy goes beside the driver's file and is renamed over it only when whole, so a
    // missing or unreadable HVCFG.CFG leaves the driver's configuration as it was.
    const std::string source = JoinFileName(directory, kWin9xConfigFileName);
    if (halvern::CFileUtil().CopyFileContents(source.c_str(), driverFile.data())) {
        std::uint8_t reloaded = 0;
        driver.CallDevice(device, halvern::NOLX_RELOAD, nullptr, 0, &reloaded, sizeof reloaded);
    }
    driver.CallDevice(device, halvern::NOLX_SET_SWITCH, &wasOn, sizeof wasOn, nullptr, 0);
}

}  // namespace hvcheck
