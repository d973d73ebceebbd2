// The entry point the simulated PC calls for every DeviceIoControl on \\.\nolx.
#include "platform/sim/device_abi.h"
#include "sim/drivers/9x/vxd_driver.h"

extern "C" __attribute__((visibility("default"))) int HalvernDeviceControl(
    HalvernDeviceCall* call) {
    if (call == nullptr) {
        return 0;
    }
    return sim9x::VxdDriver::Control(*call) ? 1 : 0;
}
