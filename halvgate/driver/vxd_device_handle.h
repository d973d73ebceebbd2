// One open handle on \\.\nolx for a reporting operation: the open, the control calls and the
// error boxes that belong to them. The handle is closed when the object goes.
#pragma once

#include "platform/win32_types.h"

namespace halvgate {

// Which box a failed request shows, by its Win32 error.
enum class VxdFailureMessages {
    // Every error: "Error communicating with Halvern driver...".
    Communicating,
    // Error 29 (the driver could not write its file): "Error writing to configuration
    // file..."; any other: "Error communicating with Halvern driver...".
    Writing,
    // Error 25 (no such entry) shows nothing; any other: "Error communicating with Halvern
    // driver...".
    SilentWhenMissing,
};

class VxdDeviceHandle {
  public:
    // Opens the device; a failure shows "Error opening Halvern driver...".
    VxdDeviceHandle();
    ~VxdDeviceHandle();
    VxdDeviceHandle(const VxdDeviceHandle&) = delete;
    VxdDeviceHandle& operator=(const VxdDeviceHandle&) = delete;

    // 0 when the device is open, else the open's error.
    win::DWORD OpenError() const { return openError_; }

    // One control call; 0 on success, else the error (after its box). The reply must fill
    // `outSize`: a shorter one is a failure with ERROR_INVALID_DATA.
    win::DWORD Request(win::DWORD code, const void* in, win::DWORD inSize, void* out,
                       win::DWORD outSize, VxdFailureMessages messages);

  private:
    win::HANDLE handle_ = nullptr;
    win::DWORD openError_ = 0;
};

}  // namespace halvgate
