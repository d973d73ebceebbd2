// The simulated 9x protection driver behind \\.\nolx: one control call at a time, with the
// state of the machine's driver. Every code of the protocol table is answered with exactly the
// buffers of its table; other sizes are refused.
#pragma once

#include "platform/sim/device_abi.h"

namespace sim9x {

class VxdDriver {
  public:
    // Handles one DeviceIoControl; true on success with call.bytesReturned set, false with
    // call.error set, as a driver completes a request.
    static bool Control(HalvernDeviceCall& call);
};

}  // namespace sim9x
