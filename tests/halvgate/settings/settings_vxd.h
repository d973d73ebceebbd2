// An in-memory Windows 9x driver that answers what the Settings dialog asks: the protection
// status, the logon password record, the activation settings, the idle time, the switch, and
// named users with their rights, status, start-up flag and password. A test sets it up, runs
// the dialog and reads back what reached it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/vxd_protocol.h"
#include "platform/sim/device.h"

namespace halvgate_test {

class SettingsVxd : public winsim::IDevice {
  public:
    struct User {
        std::string name;
        bool mayUseTools = false;
        std::uint8_t status = 1;
        std::uint8_t startActivation = 0;
        std::string password;
    };

    bool Control(HalvernDeviceCall& call) override;

    User* FindUser(const std::string& name);

    std::uint8_t status = 1;
    halvern::PasswordRecord password;
    std::uint8_t startActivation = 0;
    std::uint8_t idleActivation = 0;
    std::uint32_t idleTimeMs = 0;
    bool switchOn = true;
    std::vector<User> users;
    bool refuseUserStatus = false;
    bool failReload = false;
    int reloads = 0;
};

}  // namespace halvgate_test
