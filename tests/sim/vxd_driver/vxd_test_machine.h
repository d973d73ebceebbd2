// A fresh 9x machine as `halvern-machine init --family 9x` makes it, and the raw requests the
// driver tests make: the device opened the 9x way, one control call, the error it left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/vxd_protocol.h"
#include "sim/drivers/9x/vxd_driver_store.h"
#include "tests/support/test_machine.h"

namespace halvern_test {

struct VxdReply {
    bool ok = false;
    win::DWORD error = 0;
    win::DWORD returned = 0;
    std::vector<std::uint8_t> out;
};

class TestVxdMachine : public TestMachine {
  public:
    TestVxdMachine() : TestMachine(winsim::Family::Win9x) {}

    // One request with exactly these buffers (an empty input is no buffer).
    static VxdReply Call(win::DWORD code, std::vector<std::uint8_t> in, std::size_t outSize);

    sim9x::VxdDriverState State() const;
    // Changes the driver's memory directly, as a test's starting point.
    void Edit(const std::function<void(sim9x::VxdDriverState&)>& edit) const;
    std::string ConfigFile() const { return ReadFile("C:\\WINDOWS\\SYSTEM\\NOLX.CFG"); }
    void WriteConfigFile(const std::string& text) const {
        WriteFile("C:\\WINDOWS\\SYSTEM\\NOLX.CFG", text);
    }
};

// Request buffers.
std::vector<std::uint8_t> Dword(std::uint32_t value);
std::vector<std::uint8_t> UserName(const std::string& name, std::vector<std::uint8_t> tail = {});
std::vector<std::uint8_t> ItemRecord(std::uint32_t number, const std::string& path,
                                     std::uint8_t drive = 3, std::uint8_t status = 1,
                                     std::uint32_t mask = 0x1F8FF);

}  // namespace halvern_test
