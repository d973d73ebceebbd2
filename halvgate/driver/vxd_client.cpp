/*
 * Sends requests to the driver device by control code, using fixed-size byte buffers. Silent
 * queries go through CDriverDevice::CallDevice, which returns a byte count, and CallWhole demands
 * a complete reply. The other calls go through VxdDeviceHandle::Request, which returns an error
 * code (0 on success) and takes the failure message to use. The getters write to the caller only
 * when the request succeeded. Per-user setters send the user name followed by one byte, while
 * SetSession puts its lock byte before the name.
 */
#include "halvgate/driver/vxd_client.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/byte_order.h"
#include "common/driver_device.h"
#include "common/password_codec.h"
#include "halvgate/driver/vxd_device_handle.h"

namespace halvgate {
namespace {

// Buffer sizes as the device calls take them.
template <class Buffer>
constexpr win::DWORD SizeOf(const Buffer& buffer) {
    return static_cast<win::DWORD>(buffer.size());
}

using halvern::kVxdDeviceName;

// A silent request that succeeded only when the driver filled the whole reply.
bool CallWhole(win::DWORD code, const void* in, win::DWORD inSize, void* out, win::DWORD outSize) {
    const win::LONG returned =
        halvern::CDriverDevice().CallDevice(kVxdDeviceName, code, in, inSize, out, outSize);
    // A zero or negative count fails, and so does a short one. For example, with outSize 4 and a
    // returned count of 2, the result is false.
    return returned > 0 && static_cast<win::DWORD>(returned) >= outSize;
}

// User name followed by one byte: the input of the per-user setters.
std::array<std::uint8_t, halvern::kVxdUserAndByteSize> UserAndByte(
    const halvern::VxdUserName& userName, std::uint8_t value) {
    std::array<std::uint8_t, halvern::kVxdUserAndByteSize> input{};
    std::copy(userName.begin(), userName.end(), input.begin());
    input[halvern::kVxdUserNameSize] = value;
    return input;
}

}  // namespace

bool CVxdClient::QuerySession(halvern::SessionReply& reply) {
    reply.bytes.fill(0);
    if (!CallWhole(halvern::NOLX_QUERY_SESSION, nullptr, 0, reply.bytes.data(),
                   halvern::SessionReply::kSize)) {
        // Part of a reply is no answer: nothing of it may name a locker.
        reply.bytes.fill(0);
        return false;
    }
    // A whole reply gives true only when the driver is active and the session is not in use.
    return reply.DriverActive() && !reply.InUse();
}

win::LONG CVxdClient::SetSession(std::uint8_t lock, const halvern::VxdUserName& userName) {
    // Lock byte first, then the name.
    std::array<std::uint8_t, halvern::kVxdUserAndByteSize> input{};
    input[0] = lock;
    // The name fills the input from index 1 on, unlike UserAndByte, which puts the byte after the
    // name.
    std::copy(userName.begin(), userName.end(), input.begin() + 1);
    std::array<std::uint8_t, halvern::kVxdFlagSize> reply{};
    // Returns CallDevice's raw count; the reply bytes are not read.
    return halvern::CDriverDevice().CallDevice(kVxdDeviceName, halvern::NOLX_SET_SESSION,
                                               input.data(), SizeOf(input), reply.data(),
                                               SizeOf(reply));
}

bool CVxdClient::GetUserCount() {
    std::array<std::uint8_t, halvern::kVxdDwordSize> count{};
    // True only for a whole reply whose first 32-bit value is nonzero.
    return CallWhole(halvern::NOLX_GET_USER_COUNT, nullptr, 0, count.data(), SizeOf(count)) &&
           halvern::GetU32(count, 0) > 0;
}

bool CVxdClient::GetUserRights(const halvern::VxdUserName& userName) {
    halvern::UserRecord record;
    // Needs a whole record that reports the user as found and allowed to use the tools.
    return CallWhole(halvern::NOLX_GET_USER, userName.data(), SizeOf(userName), record.bytes.data(),
                     halvern::UserRecord::kSize) &&
           record.Found() && record.MayUseTools();
}

int CVxdClient::SetUserStatus(const halvern::VxdUserName& userName, std::uint8_t status) {
    const auto input = UserAndByte(userName, status);
    std::array<std::uint8_t, halvern::kVxdFlagSize> changed{};
    // There are three outcomes. If the status change is not acknowledged with a nonzero byte, the
    // driver is never asked to reload. If the reload then fails or returns 0, the result is
    // kUserStatusNotReloaded.
    if (!CallWhole(halvern::NOLX_SET_USER_STATUS, input.data(), SizeOf(input), changed.data(),
                   SizeOf(changed)) ||
        changed[0] == 0) {
        return kUserStatusNotChanged;
    }
    std::array<std::uint8_t, halvern::kVxdFlagSize> reloaded{};
    if (!CallWhole(halvern::NOLX_RELOAD, nullptr, 0, reloaded.data(), SizeOf(reloaded)) ||
        reloaded[0] == 0) {
        return kUserStatusNotReloaded;
    }
    return kUserStatusChanged;
}

void CVxdClient::SwitchOffProtection(win::DWORD readCode, win::DWORD setCode) {
    halvern::CDriverDevice device;
    const std::uint8_t off = 0;
    std::array<std::uint8_t, halvern::kVxdSetSwitchReplyRoom> room{};
    // Only a negative count stops here; a zero count still goes on to the readCode request.
    if (device.CallDevice(kVxdDeviceName, setCode, &off, sizeof off, room.data(), SizeOf(room)) <
        0) {
        return;
    }
    std::array<std::uint8_t, halvern::kVxdFlagSize> position{};
    device.CallDevice(kVxdDeviceName, readCode, nullptr, 0, position.data(), SizeOf(position));
}

void CVxdClient::SetMonitorWindow(bool on) {
    std::array<std::uint8_t, halvern::kVxdMonitorSize> value{};
    // The first 16 bits carry kMonitorPresent when on and 0 when off; the other bytes stay zero.
    halvern::PutU16(value, 0, on ? kMonitorPresent : 0);
    VxdDeviceHandle device;
    device.Request(halvern::NOLX_SET_MONITOR, value.data(), SizeOf(value), nullptr, 0,
                   VxdFailureMessages::Communicating);
}

win::DWORD CVxdClient::GetCapacity(std::uint32_t& capacity) {
    std::array<std::uint8_t, halvern::kVxdDwordSize> reply{};
    VxdDeviceHandle device;
    const win::DWORD error = device.Request(halvern::NOLX_GET_CAPACITY, nullptr, 0, reply.data(),
                                            SizeOf(reply), VxdFailureMessages::SilentWhenMissing);
    // On any error the caller's capacity is left untouched.
    if (error == 0) {
        capacity = halvern::GetU32(reply, 0);
    }
    return error;
}

win::DWORD CVxdClient::GetLogonPassword(halvern::PasswordRecord& record) {
    halvern::PasswordRecord reply;
    VxdDeviceHandle device;
    const win::DWORD error =
        device.Request(halvern::NOLX_GET_PASSWORD, nullptr, 0, reply.bytes.data(),
                       halvern::PasswordRecord::kSize, VxdFailureMessages::Writing);
    if (error == 0) {
        // The caller's record is replaced as a whole, and only on success.
        record = reply;
    }
    return error;
}

win::DWORD CVxdClient::SetLogonPassword(const halvern::PasswordRecord& plain) {
    // The codec pads its input in place: it works on a copy with room for a terminator.
    std::array<char, halvern::CPasswordCodec::kDecodeBufferSize> text{};
    // The first kPasswordSize bytes are copied into a zeroed and larger buffer, so the text is
    // terminated. The caller's record is never changed.
    std::copy_n(plain.bytes.begin(), halvern::PasswordRecord::kPasswordSize, text.begin());
    halvern::PasswordRecord encoded;
    halvern::CPasswordCodec().Encode(text.data(), encoded.Password().data());
    // The clear-text copy is wiped right after encoding, before the device call.
    halvern::CPasswordCodec::Wipe(text.data(), text.size());
    // The set flag travels unencoded next to the encoded password.
    encoded.SetSetFlag(plain.SetFlag());
    VxdDeviceHandle device;
    return device.Request(halvern::NOLX_SET_PASSWORD, encoded.bytes.data(),
                          halvern::PasswordRecord::kSize, nullptr, 0, VxdFailureMessages::Writing);
}

win::DWORD CVxdClient::GetByteSetting(win::DWORD code, std::uint8_t& value) {
    std::uint8_t reply = 0;
    VxdDeviceHandle device;
    const win::DWORD error =
        device.Request(code, nullptr, 0, &reply, sizeof reply, VxdFailureMessages::Communicating);
    if (error == 0) {
        value = reply;
    }
    return error;
}

win::DWORD CVxdClient::SetByteSetting(win::DWORD code, std::uint8_t value) {
    VxdDeviceHandle device;
    return device.Request(code, &value, sizeof value, nullptr, 0, VxdFailureMessages::Writing);
}

win::DWORD CVxdClient::GetSetting(win::DWORD code, std::span<std::uint8_t> out) {
    // The caller's buffer is written only with a whole answer.
    std::vector<std::uint8_t> reply(out.size());
    VxdDeviceHandle device;
    const win::DWORD error = device.Request(code, nullptr, 0, reply.data(), SizeOf(reply),
                                            VxdFailureMessages::Communicating);
    if (error == 0) {
        std::copy(reply.begin(), reply.end(), out.begin());
    }
    return error;
}

win::DWORD CVxdClient::SetSetting(win::DWORD code, std::span<const std::uint8_t> in) {
    VxdDeviceHandle device;
    // The span's size is sent as the input size.
    return device.Request(code, in.data(), SizeOf(in), nullptr, 0, VxdFailureMessages::Writing);
}

}  // namespace halvgate
