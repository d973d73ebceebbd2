// A Windows 9x machine whose \\.\nolx is a small device that each test scripts: per code a
// reply, an error, or a handler; every code left alone succeeds with a zero-filled reply of the
// size asked. The device calls pass a DeviceCallRecorder, and the client's message boxes a
// headless backend whose transcript the test reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/vxd_protocol.h"
#include "platform/sim/device.h"
#include "tests/support/device_call_recorder.h"
#include "tests/support/test_machine.h"
#include "ui/dialog.h"
#include "ui/headless/headless_backend.h"

namespace halvgate_test {

class ScriptedVxd : public winsim::IDevice {
  public:
    using Handler = std::function<bool(HalvernDeviceCall&)>;

    bool Control(HalvernDeviceCall& call) override;

    // Success with these bytes (the returned count is their number, capped at the room).
    void Answer(win::DWORD code, std::vector<std::uint8_t> reply);
    void Fail(win::DWORD code, win::DWORD error);
    void On(win::DWORD code, Handler handler) { handlers_[code] = std::move(handler); }

  private:
    std::map<win::DWORD, Handler> handlers_;
};

// A reply of `size` zero bytes with some bytes set.
std::vector<std::uint8_t> Bytes(std::size_t size, std::map<std::size_t, std::uint8_t> set = {});

class VxdTest : public ::testing::Test {
  protected:
    VxdTest();
    ~VxdTest() override;

    // The texts and owners of the message boxes shown so far ("text" for no owner,
    // "text @102" for one owned by dialog 102).
    std::vector<std::string> Messages() const;

    halvern_test::TestMachine pc_{winsim::Family::Win9x, halvern_test::TestMachine::Setup::Bare};
    std::shared_ptr<ScriptedVxd> device_ = std::make_shared<ScriptedVxd>();
    halvern_test::DeviceCallRecorder calls_{pc_.System()};
    win::ScopedSystem installed_{calls_};
    ui::headless::HeadlessBackend backend_;
    std::unique_ptr<ui::ScopedBackend> backendInstalled_;
    // An owner for the boxes that the item table's saves show.
    static ui::DialogTemplate WindowTemplate() {
        ui::DialogTemplate tmpl;
        tmpl.id = 102;
        return tmpl;
    }
    ui::DialogTemplate windowTemplate_ = WindowTemplate();
    ui::Dialog window_{windowTemplate_};
};

}  // namespace halvgate_test
