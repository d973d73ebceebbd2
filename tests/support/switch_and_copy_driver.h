// A stand-in for the Windows 9x driver that answers only what the configuration copies of
// Windows 9x ask (hvcheck at boot, reflection after Apply): the path of its configuration
// file, the protection switch and the reload. It records each request with the switch position
// and what the driver's file held when the request arrived, and can refuse the path request.
// Register it as "nolx" on a 9x TestMachine.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/device.h"
#include "tests/support/test_machine.h"

namespace halvern_test {

class SwitchAndCopyDriver : public winsim::IDevice {
  public:
    static constexpr const char* kDriverFile = "C:\\WINDOWS\\SYSTEM\\NOLX.CFG";

    explicit SwitchAndCopyDriver(const TestMachine& pc) : pc_(&pc) {}
    bool Control(HalvernDeviceCall& call) override;

    // Forgets what was recorded; the switch and the fault stay.
    void ClearRecord();

    std::vector<std::string> codes;     // the code names in order
    std::vector<std::string> fileSeen;  // the driver's file at each request
    std::vector<int> switchesSet;       // each NOLX_SET_SWITCH input
    bool switchOn = true;
    bool failPathRequest = false;

  private:
    const TestMachine* pc_;
};

}  // namespace halvern_test
