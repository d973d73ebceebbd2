// A platform wrapper for tests that stands in front of the simulated drivers: it records every
// DeviceIoControl (code, the input bytes, the output room, the result) on its way through, and
// can make chosen calls fail or come back short as a faulty driver would.
//
//     halvern_test::TestMachine pc(winsim::Family::Win9x);
//     halvern_test::DeviceCallRecorder calls(pc.System());
//     win::ScopedSystem installed(calls);
//     calls.FailCall(halvern::NOLX_PUT_ITEM, win::ERROR_GEN_FAILURE, 3);  // the 3rd store fails
//     ... code under test ...
//     EXPECT_EQ(calls.Codes(), (std::vector<win::DWORD>{22, 13, 53, ...}));
//     EXPECT_EQ(calls.VxdSizeMismatches(), std::vector<std::string>{});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forwarding_system.h"

namespace halvern_test {

struct DeviceCall {
    win::DWORD code = 0;
    std::vector<std::uint8_t> in;
    win::DWORD outSize = 0;
    bool ok = false;
    win::DWORD returned = 0;  // bytes returned on success
    win::DWORD error = 0;     // the error on failure
};

class DeviceCallRecorder : public win::ForwardingSystem {
  public:
    explicit DeviceCallRecorder(win::ISystem& inner) : ForwardingSystem(inner) {}

    // The `occurrence`-th call of `code` (counted from 1; 0: every call) fails with `error`
    // without reaching the driver.
    void FailCall(win::DWORD code, win::DWORD error, int occurrence = 0);
    // Every successful reply of `code` reports at most `bytes` returned.
    void ShortenReply(win::DWORD code, win::DWORD bytes);
    // Every successful call of `code` answers these bytes in place of the driver's (for an
    // answer the driver would not give, such as a reply byte left 0).
    void OverrideReply(win::DWORD code, std::vector<std::uint8_t> reply);

    const std::vector<DeviceCall>& Calls() const { return calls_; }
    std::vector<win::DWORD> Codes() const;
    void Forget() { calls_.clear(); }

    // Calls of the Windows 9x driver whose buffers differ from its code table, described;
    // empty when every call matched. NOLX_GET_ITEM without input right after a store and the
    // output room of NOLX_SET_SWITCH are the two forms the table allows besides its own.
    std::vector<std::string> VxdSizeMismatches() const;

    win::BOOL DeviceIoControl(win::HANDLE device, win::DWORD code, win::LPVOID in,
                              win::DWORD inSize, win::LPVOID out, win::DWORD outSize,
                              win::LPDWORD bytesReturned, win::OVERLAPPED* overlapped) override;

  private:
    struct Fault {
        win::DWORD code;
        win::DWORD error;
        int occurrence;
    };
    struct Reply {
        win::DWORD code;
        bool shorten;
        win::DWORD bytes;
        std::vector<std::uint8_t> data;
    };

    int CallsOf(win::DWORD code) const;

    std::vector<DeviceCall> calls_;
    std::vector<Fault> faults_;
    std::vector<Reply> replies_;
};

}  // namespace halvern_test
