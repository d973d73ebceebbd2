#include "halvgate/driver/vxd_device_handle.h"

#include <cstdint>
#include <vector>

#include "common/vxd_protocol.h"
#include "platform/win32_api.h"
#include "ui/message_box.h"
#include "ui/types.h"

namespace halvgate {
namespace {

void ShowError(const char* text) {
    ui::MessageBox(nullptr, text, "Error", ui::MB_OK);
}

// A failure reported with no error of its own still has to read as a failure.
win::DWORD LastErrorOrFailure() {
    const win::DWORD error = win::GetLastError();
    return error != win::ERROR_SUCCESS ? error : win::ERROR_GEN_FAILURE;
}

}  // namespace

VxdDeviceHandle::VxdDeviceHandle() {
    // The form that opens a virtual device driver by name: access, share mode, disposition
    // and flags all 0.
    handle_ = win::CreateFileA(halvern::kVxdDevicePath, 0, 0, nullptr, 0, 0, nullptr);
    if (handle_ == win::INVALID_HANDLE_VALUE || handle_ == nullptr) {
        handle_ = nullptr;
        openError_ = LastErrorOrFailure();
        ShowError("Error opening Halvern driver...");
    }
}

VxdDeviceHandle::~VxdDeviceHandle() {
    if (handle_ != nullptr) {
        win::CloseHandle(handle_);
    }
}

win::DWORD VxdDeviceHandle::Request(win::DWORD code, const void* in, win::DWORD inSize, void* out,
                                    win::DWORD outSize, VxdFailureMessages messages) {
    if (handle_ == nullptr) {
        return openError_;
    }
    // DeviceIoControl takes a writable input buffer: the caller's bytes travel in a copy.
    std::vector<std::uint8_t> input;
    if (in != nullptr && inSize > 0) {
        const auto* first = static_cast<const std::uint8_t*>(in);
        input.assign(first, first + inSize);
    }
    win::DWORD returned = 0;
    win::DWORD error = win::ERROR_SUCCESS;
    if (win::DeviceIoControl(handle_, code, input.empty() ? nullptr : input.data(),
                             static_cast<win::DWORD>(input.size()), out, outSize, &returned,
                             nullptr) == win::FALSE) {
        error = LastErrorOrFailure();
    } else if (returned < outSize) {
        error = win::ERROR_INVALID_DATA;
    }
    if (error == win::ERROR_SUCCESS) {
        return 0;
    }
    if (messages == VxdFailureMessages::SilentWhenMissing && error == win::ERROR_SEEK) {
        return error;
    }
    if (messages == VxdFailureMessages::Writing && error == win::ERROR_WRITE_FAULT) {
        ShowError("Error writing to configuration file...");
    } else {
        ShowError("Error communicating with Halvern driver...");
    }
    return error;
}

}  // namespace halvgate
