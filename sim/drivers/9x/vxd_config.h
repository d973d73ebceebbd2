// What the simulated 9x protection driver keeps as its configuration: the item table with its
// capacity, the logon password record, the activation settings, the hotkeys and the named
// users with their own items. It is written to the driver's configuration file after every
// change (vxd_config_file.h) and taken up again from it at a new boot and on NOLX_RELOAD.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vxd_protocol.h"

namespace sim9x {

// Bounds of the configuration, so that a file or a request can never make the driver's state
// outgrow the memory (the state file) it has.
constexpr std::uint32_t kDefaultCapacity = 256;
constexpr std::uint32_t kMaxCapacity = 4096;
constexpr std::size_t kMaxUsers = 64;
constexpr std::size_t kMaxUserNameChars = halvern::kVxdUserNameSize - 1;         // 16
constexpr std::size_t kMaxPathChars = halvern::DriverItemRecord::kPathSize - 1;  // 255

// One slot of an item table, as the 640-byte record carries it (reserved bytes are zero).
struct VxdItem {
    std::uint8_t drive = halvern::DriverItemRecord::kNoDrive;
    std::string path;         // upper case as stored by the client, without drive
    std::uint8_t status = 0;  // 1 = Active
    std::uint32_t mask = 0;   // the driver mask
    friend bool operator==(const VxdItem&, const VxdItem&) = default;

    static VxdItem FromRecord(const halvern::DriverItemRecord& record);
    halvern::DriverItemRecord ToRecord(std::uint32_t number) const;
    // The item's path as Windows writes it: "C:\DATA\*", or the path alone without a drive.
    std::string WindowsPath() const;
};

// Item tables are keyed by record number, 1 to the capacity.
using VxdItemTable = std::map<std::uint32_t, VxdItem>;

struct VxdUser {
    std::string name;         // at most 16 characters; compared without regard to case
    std::uint8_t rights = 0;  // byte 153 of the user record
    std::uint8_t status = 1;  // 1 = Active
    std::uint8_t startActivation = 0;
    std::string password;  // as typed, at most 16 characters
    VxdItemTable items;
    friend bool operator==(const VxdUser&, const VxdUser&) = default;
};

struct VxdConfig {
    std::uint32_t capacity = kDefaultCapacity;
    std::uint8_t status = 1;  // a fresh install protects
    std::uint8_t startActivation = 0;
    std::uint8_t idleActivation = 0;
    std::uint32_t idleTimeMs = 0;
    // The wire forms, kept as they came: the encoded password with its set flag, and the
    // hotkeys' scan code and modifier word.
    std::array<std::uint8_t, halvern::PasswordRecord::kSize> password{};
    std::uint8_t loginHotkeyOn = 0;
    std::array<std::uint8_t, halvern::HotkeyRecord::kSize> loginHotkey{};
    std::uint8_t activateHotkeyOn = 0;
    std::array<std::uint8_t, halvern::HotkeyRecord::kSize> activateHotkey{};
    VxdItemTable items;
    std::vector<VxdUser> users;

    friend bool operator==(const VxdConfig&, const VxdConfig&) = default;

    VxdUser* FindUser(std::string_view name);
    const VxdUser* FindUser(std::string_view name) const;
};

// A user name as the driver compares it: ASCII letters without regard to case.
bool SameUserName(std::string_view a, std::string_view b);

}  // namespace sim9x
