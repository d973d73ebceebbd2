/*
 * Helpers that let driver tests talk to a simulated 9x machine. Call opens the driver device and
 * makes one DeviceIoControl request, closing the handle each time. State and Edit read and change
 * the driver's stored state through VxdDriverStore in the machine directory. Dword, UserName and
 * ItemRecord build request buffers in the layouts the driver expects.
 */
#include "tests/sim/vxd_driver/vxd_test_machine.h"

#include <gtest/gtest.h>

#include "platform/win32_api.h"

namespace halvern_test {

// The output buffer is first filled with 0xEE, so a test can tell bytes the driver wrote from
// bytes it left alone. An empty input and an outSize of 0 are passed as null pointers. If the
// device cannot be opened, ok stays false, returned stays 0 and error holds the open's last error.
// On success error is 0.
VxdReply TestVxdMachine::Call(win::DWORD code, std::vector<std::uint8_t> in, std::size_t outSize) {
    VxdReply reply;
    reply.out.assign(outSize, 0xEE);
    win::HANDLE device = win::CreateFileA(halvern::kVxdDevicePath, 0, 0, nullptr, 0, 0, nullptr);
    if (device == win::INVALID_HANDLE_VALUE) {
        reply.error = win::GetLastError();
        return reply;
    }
    reply.ok = win::DeviceIoControl(
                   device, code, in.empty() ? nullptr : in.data(),
                   static_cast<win::DWORD>(in.size()), outSize == 0 ? nullptr : reply.out.data(),
                   static_cast<win::DWORD>(outSize), &reply.returned, nullptr) != win::FALSE;
    reply.error = reply.ok ? 0 : win::GetLastError();
    win::CloseHandle(device);
    return reply;
}

// If the store has no state, the test is marked failed and a default-constructed state comes back,
// so the caller can keep going.
sim9x::VxdDriverState TestVxdMachine::State() const {
    auto state = sim9x::VxdDriverStore(Directory()).Read();
    EXPECT_TRUE(state.has_value());
    return state.value_or(sim9x::VxdDriverState{});
}

// The lambda returns true for every edit. Only Update's own result is checked.
void TestVxdMachine::Edit(const std::function<void(sim9x::VxdDriverState&)>& edit) const {
    EXPECT_TRUE(sim9x::VxdDriverStore(Directory()).Update([&](sim9x::VxdDriverState& state) {
        edit(state);
        return true;
    }));
}

std::vector<std::uint8_t> Dword(std::uint32_t value) {
    std::vector<std::uint8_t> bytes(4);
    halvern::PutU32(bytes, 0, value);
    return bytes;
}

// The name goes into a field of kVxdUserNameSize bytes, written with a limit of one less than
// that. Any tail bytes are copied straight after the field.
std::vector<std::uint8_t> UserName(const std::string& name, std::vector<std::uint8_t> tail) {
    std::vector<std::uint8_t> bytes(halvern::kVxdUserNameSize + tail.size(), 0);
    halvern::PutText(bytes, 0, halvern::kVxdUserNameSize, halvern::kVxdUserNameSize - 1, name);
    for (std::size_t i = 0; i < tail.size(); ++i) {
        bytes[halvern::kVxdUserNameSize + i] = tail[i];
    }
    return bytes;
}

// The defaults declared with this function (drive 3, status 1, mask 0x1F8FF) apply when a test
// gives only a number and a path.
std::vector<std::uint8_t> ItemRecord(std::uint32_t number, const std::string& path,
                                     std::uint8_t drive, std::uint8_t status, std::uint32_t mask) {
    halvern::DriverItemRecord record;
    record.SetNumber(number);
    record.SetDrive(drive);
    record.SetPath(path);
    record.SetStatus(status);
    record.SetMask(mask);
    return {record.bytes.begin(), record.bytes.end()};
}

}  // namespace halvern_test
