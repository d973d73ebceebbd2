/*
 * Implements the scripted device and the fixture that installs it. Control runs the handler
 * registered for the call's code, and Answer and Fail register such handlers through On. The
 * VxdTest constructor registers the device under the Win9x family and installs the headless
 * backend. Messages turns that backend's transcript into short strings.
 */
#include "tests/halvgate/driver/vxd_test_fixture.h"

#include <algorithm>
#include <cstring>

#include "ui/backend.h"

namespace halvgate_test {

bool ScriptedVxd::Control(HalvernDeviceCall& call) {
    const auto handler = handlers_.find(call.code);
    if (handler != handlers_.end()) {
        return handler->second(call);
    }
    // With no handler, the output buffer is zeroed when there is one, and the whole asked size is
    // reported as returned, so an unscripted code succeeds.
    if (call.out != nullptr) {
        std::memset(call.out, 0, call.outSize);
    }
    call.bytesReturned = call.outSize;
    return true;
}

void ScriptedVxd::Answer(win::DWORD code, std::vector<std::uint8_t> reply) {
    On(code, [reply](HalvernDeviceCall& call) {
        // The copy is the smaller of the room and the reply: a 6-byte reply into a 4-byte buffer
        // copies and reports 4.
        const std::uint32_t size =
            std::min<std::uint32_t>(call.outSize, static_cast<std::uint32_t>(reply.size()));
        // When the room is zero, the out pointer is never handed to memcpy.
        if (size > 0) {
            std::memcpy(call.out, reply.data(), size);
        }
        call.bytesReturned = size;
        return true;
    });
}

void ScriptedVxd::Fail(win::DWORD code, win::DWORD error) {
    On(code, [error](HalvernDeviceCall& call) {
        call.error = error;
        return false;
    });
}

std::vector<std::uint8_t> Bytes(std::size_t size, std::map<std::size_t, std::uint8_t> set) {
    std::vector<std::uint8_t> bytes(size, 0);
    for (const auto& [at, value] : set) {
        // at() throws std::out_of_range for an index at or past size, so a wrong index ends the
        // test instead of writing outside the vector.
        bytes.at(at) = value;
    }
    return bytes;
}

VxdTest::VxdTest() {
    pc_.System().RegisterDevice(halvern::kVxdDeviceName, device_, winsim::Family::Win9x);
    backendInstalled_ = std::make_unique<ui::ScopedBackend>(backend_);
}

VxdTest::~VxdTest() = default;

std::vector<std::string> VxdTest::Messages() const {
    std::vector<std::string> messages;
    for (const auto& entry : backend_.GetTranscript().Entries()) {
        if (entry.kind != ui::headless::EntryKind::Message) {
            continue;
        }
        // "TEXT" "CAPTION" BUTTONS ICON owner=... -> ANSWER
        const std::string& line = entry.text;
        // The text runs from after the opening quote to the next quote. The line "\"Saved\"
        // \"Cap\" OK ICON owner=102 -> OK" gives the text Saved and the owner 102, which yields
        // "Saved @102".
        const std::size_t end = line.find('"', 1);
        std::string message = line.substr(1, end - 1);
        const std::size_t owner = line.find("owner=");
        const std::string ownerId = line.substr(owner + 6, line.find(' ', owner) - owner - 6);
        if (ownerId != "none") {
            message += " @" + ownerId;
        }
        messages.push_back(message);
    }
    return messages;
}

}  // namespace halvgate_test
