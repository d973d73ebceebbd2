/*
 * Sends control requests to devices by opening the device for each call, issuing one
 * DeviceIoControl and closing the handle again, so no handle is kept between calls. The Halvgate
 * forms open kHalvgateDevicePath for reading and writing and report 1 or 0. CallDevice opens any
 * named device with no access flags and reports the returned byte count or -1. SendCommand and
 * SendQuery both send a zero-filled command buffer of kCommandBufferSize bytes.
 */
#include "common/driver_device.h"

#include <array>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "common/nt_protocol.h"
#include "platform/win32_api.h"

namespace halvern {
namespace {

// One control call on an opened handle. DeviceIoControl takes a writable input buffer, so the
// caller's bytes travel in a copy.
bool Control(win::HANDLE device, win::DWORD code, const void* in, win::DWORD inSize, void* out,
             win::DWORD outSize, win::DWORD& returned) {
    // With a null input or a size of zero the copy stays empty, and the device gets a null input
    // pointer.
    std::vector<std::uint8_t> input;
    if (in != nullptr && inSize > 0) {
        const auto* first = static_cast<const std::uint8_t*>(in);
        input.assign(first, first + inSize);
    }
    returned = 0;
    return win::DeviceIoControl(device, code, input.empty() ? nullptr : input.data(), inSize, out,
                                outSize, &returned, nullptr) != win::FALSE;
}

int HalvgateRequest(win::DWORD code, const void* in, win::DWORD inSize, void* out,
                    win::DWORD outSize, win::DWORD& returned) {
    win::HANDLE device =
        win::CreateFileA(kHalvgateDevicePath, win::GENERIC_READ | win::GENERIC_WRITE, 0, nullptr,
                         win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, nullptr);
    // Both a null and an invalid handle count as a failed open, and returned is then left as the
    // caller set it.
    if (device == win::INVALID_HANDLE_VALUE || device == nullptr) {
        return 0;
    }
    const bool ok = Control(device, code, in, inSize, out, outSize, returned);
    // The handle is closed whether or not the control call succeeded.
    win::CloseHandle(device);
    return ok ? 1 : 0;
}

}  // namespace

int CDriverDevice::SendCommand(win::DWORD code) {
    std::array<std::uint8_t, kCommandBufferSize> command{};
    win::DWORD returned = 0;
    return HalvgateRequest(code, command.data(), kCommandBufferSize, nullptr, 0, returned);
}

int CDriverDevice::SendQuery(win::DWORD code, std::uint32_t& answer) {
    std::array<std::uint8_t, kCommandBufferSize> command{};
    std::array<std::uint8_t, kQueryReplySize> reply{};
    // The reply buffer starts with the caller's preset answer in its first four bytes.
    PutU32(reply, 0, answer);
    win::DWORD returned = 0;
    const int ok = HalvgateRequest(code, command.data(), kCommandBufferSize, reply.data(),
                                   kQueryReplySize, returned);
    // A reply shorter than the answer is not trusted: the preset decides, as on a failure.
    if (ok == 0 || returned < kQueryReplySize) {
        // On failure answer keeps the preset value it came in with.
        return 0;
    }
    answer = GetU32(reply, 0);
    return 1;
}

int CDriverDevice::SendRequest(win::DWORD code, const void* in, win::DWORD inSize) {
    win::DWORD returned = 0;
    return HalvgateRequest(code, in, inSize, nullptr, 0, returned);
}

int CDriverDevice::ExchangeRequest(win::DWORD code, const void* in, win::DWORD inSize, void* out,
                                   win::DWORD outSize) {
    win::DWORD returned = 0;
    return HalvgateRequest(code, in, inSize, out, outSize, returned);
}

win::LONG CDriverDevice::CallDevice(const char* deviceName, win::DWORD code, const void* in,
                                    win::DWORD inSize, void* out, win::DWORD outSize) {
    // For example, a name "XYZ" gives the path \\.\XYZ.
    const std::string path = std::string("\\\\.\\") + deviceName;
    win::HANDLE device = win::CreateFileA(path.c_str(), 0, 0, nullptr, 0, 0, nullptr);
    if (device == win::INVALID_HANDLE_VALUE || device == nullptr) {
        return -1;
    }
    win::DWORD returned = 0;
    const bool ok = Control(device, code, in, inSize, out, outSize, returned);
    win::CloseHandle(device);
    // A success that returns no bytes gives 0, which is distinct from the -1 of a failed open or
    // call.
    return ok ? static_cast<win::LONG>(returned) : -1;
}

}  // namespace halvern
