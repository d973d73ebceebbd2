/*
 * Answers the 9x driver's control calls in memory. Each call first records its code name, "?" if
 * the table lacks it, and what the driver's file holds at that moment. The path request returns
 * kDriverFile. The switch codes read or set switchOn, and reload reports 1. Every other code fails
 * with ERROR_GEN_FAILURE.
 */
#include "tests/support/switch_and_copy_driver.h"

#include <cstdio>

#include "common/vxd_protocol.h"

namespace halvern_test {

void SwitchAndCopyDriver::ClearRecord() {
    codes.clear();
    fileSeen.clear();
    switchesSet.clear();
}

bool SwitchAndCopyDriver::Control(HalvernDeviceCall& call) {
    const halvern::VxdControlCode* entry = halvern::FindVxdControlCode(call.code);
    codes.push_back(entry != nullptr ? entry->name : "?");
    fileSeen.push_back(pc_->ReadFile(kDriverFile));
    auto* out = static_cast<std::uint8_t*>(call.out);
    const auto* in = static_cast<const std::uint8_t*>(call.in);
    call.bytesReturned = 0;
    switch (call.code) {
        case halvern::NOLX_GET_CONFIG_PATH:
            // The path request fails unless failPathRequest is off, the input is the single query
            // byte and the output has room for kVxdConfigPathSize. On success the reported size is
            // kVxdConfigPathSize, not the string length.
            if (failPathRequest || call.inSize != 1 || in[0] != halvern::kVxdConfigPathQuery ||
                call.outSize < halvern::kVxdConfigPathSize) {
                call.error = win::ERROR_GEN_FAILURE;
                return false;
            }
            std::snprintf(reinterpret_cast<char*>(out), call.outSize, "%s", kDriverFile);
            call.bytesReturned = static_cast<std::uint32_t>(halvern::kVxdConfigPathSize);
            return true;
        case halvern::NOLX_GET_SWITCH:
            out[0] = switchOn ? 1 : 0;
            call.bytesReturned = 1;
            return true;
        case halvern::NOLX_SET_SWITCH:
            // Any nonzero input byte turns the switch on; the call returns no bytes.
            switchOn = in[0] != 0;
            switchesSet.push_back(in[0]);
            return true;
        case halvern::NOLX_RELOAD:
            out[0] = 1;
            call.bytesReturned = 1;
            return true;
        default:
            call.error = win::ERROR_GEN_FAILURE;
            return false;
    }
}

}  // namespace halvern_test
