#include "halvgate/settings/config_reflection.h"

#include <array>
#include <cstdint>

#include "common/driver_device.h"
#include "common/file_util.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "common/vxd_protocol.h"

namespace halvgate {
namespace {

constexpr std::uint8_t kReflect = 2;
// The destination is read as every VxD key text is: 180 bytes, terminator included.
constexpr unsigned kLocationCapacity = halvern::CRegistryStore::kLegacyReadCapacity;

}  // namespace

int CConfigReflection::ReflectToCustomLocation() {
    halvern::CRegistryStore registry;
    std::uint8_t code = 0;
    std::uint8_t modifiable = 0;
    // One byte more than the read fills, so that the text always ends in a terminator.
    std::array<char, kLocationCapacity + 1> destination{};
    if (!registry.ReadLegacyValue(halvern::reg::kLocationCode, &code, 1) || code != kReflect ||
        !registry.ReadLegacyValue(halvern::reg::kCustomLocation, destination.data(),
                                  kLocationCapacity) ||
        !registry.ReadLegacyValue(halvern::reg::kCustomModifiable, &modifiable, 1) ||
        modifiable != kReflect) {
        return 1;
    }

    halvern::CDriverDevice driver;
    const char* device = halvern::kVxdDeviceName;
    std::array<char, halvern::kVxdConfigPathSize + 1> driverFile{};
    const std::uint8_t query = halvern::kVxdConfigPathQuery;
    if (driver.CallDevice(device, halvern::NOLX_GET_CONFIG_PATH, &query, sizeof query,
                          driverFile.data(), halvern::kVxdConfigPathSize) <= 0) {
        return 0;
    }
    std::uint8_t wasOn = 0;
    driver.CallDevice(device, halvern::NOLX_GET_SWITCH, nullptr, 0, &wasOn, sizeof wasOn);
    const std::uint8_t off = 0;
    driver.CallDevice(device, halvern::NOLX_SET_SWITCH, &off, sizeof off, nullptr, 0);
    // Beside and rename: a failed copy leaves the custom copy that was there, and never
    // touches the driver's own file.
    int result = 0;
    if (halvern::CFileUtil().CopyFileContents(driverFile.data(), destination.data())) {
        std::uint8_t reloaded = 0;
        driver.CallDevice(device, halvern::NOLX_RELOAD, nullptr, 0, &reloaded, sizeof reloaded);
        result = 1;
    }
    driver.CallDevice(device, halvern::NOLX_SET_SWITCH, &wasOn, sizeof wasOn, nullptr, 0);
    return result;
}

}  // namespace halvgate
