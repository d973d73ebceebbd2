/*
 * Records every DeviceIoControl that passes through to the wrapped system and lets a test alter
 * its outcome. Each call is appended to calls_ first, so faked failures are recorded as well.
 * Registered faults are checked next; a match returns FALSE with the fault's error, and the driver
 * is never reached. Otherwise the call is forwarded, and on success any registered replies for
 * that code shorten or replace the result before the caller sees it. VxdSizeMismatches later
 * compares the whole record against the 9x code table.
 */
#include "tests/support/device_call_recorder.h"

#include <algorithm>
#include <cstring>

#include "common/vxd_protocol.h"
#include "platform/win32_api.h"

namespace halvern_test {

void DeviceCallRecorder::FailCall(win::DWORD code, win::DWORD error, int occurrence) {
    faults_.push_back({code, error, occurrence});
}

void DeviceCallRecorder::ShortenReply(win::DWORD code, win::DWORD bytes) {
    replies_.push_back({code, true, bytes, {}});
}

void DeviceCallRecorder::OverrideReply(win::DWORD code, std::vector<std::uint8_t> reply) {
    replies_.push_back({code, false, 0, std::move(reply)});
}

std::vector<win::DWORD> DeviceCallRecorder::Codes() const {
    std::vector<win::DWORD> codes;
    for (const DeviceCall& call : calls_) {
        codes.push_back(call.code);
    }
    return codes;
}

int DeviceCallRecorder::CallsOf(win::DWORD code) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [code](const DeviceCall& c) { return c.code == code; }));
}

win::BOOL DeviceCallRecorder::DeviceIoControl(win::HANDLE device, win::DWORD code, win::LPVOID in,
                                              win::DWORD inSize, win::LPVOID out,
                                              win::DWORD outSize, win::LPDWORD bytesReturned,
                                              win::OVERLAPPED* overlapped) {
    DeviceCall call;
    call.code = code;
    if (in != nullptr) {
        const auto* first = static_cast<const std::uint8_t*>(in);
        call.in.assign(first, first + inSize);
    }
    call.outSize = out == nullptr ? 0 : outSize;
    calls_.push_back(call);
    // The current call is already in calls_, so the first call of a code counts 1, which matches
    // FailCall counting from 1.
    const int occurrence = CallsOf(code);
    // The first matching fault wins, and a fault registered with occurrence 0 matches every call
    // of its code.
    for (const Fault& fault : faults_) {
        if (fault.code == code && (fault.occurrence == 0 || fault.occurrence == occurrence)) {
            calls_.back().error = fault.error;
            win::SetLastError(fault.error);
            return win::FALSE;
        }
    }
    // The byte count goes into a local first, so the replies below can adjust it even when the
    // caller passed no bytesReturned pointer.
    win::DWORD returned = 0;
    const win::BOOL ok = ForwardingSystem::DeviceIoControl(device, code, in, inSize, out, outSize,
                                                           &returned, overlapped);
    if (ok == win::FALSE) {
        calls_.back().error = win::GetLastError();
        return ok;
    }
    // Every reply registered for the code applies, in the order registered. If the driver returns
    // 8 bytes, ShortenReply(code, 4) leaves 4, and an override registered later then sets its own
    // size. An override has no effect when out is null.
    for (const Reply& reply : replies_) {
        if (reply.code != code) {
            continue;
        }
        if (reply.shorten) {
            returned = std::min(returned, reply.bytes);
        } else if (out != nullptr) {
            // Override bytes are cut to the caller's room: 6 bytes into a room of 4 copies 4 and
            // reports 4.
            const win::DWORD size =
                std::min<win::DWORD>(outSize, static_cast<win::DWORD>(reply.data.size()));
            std::memcpy(out, reply.data.data(), size);
            returned = size;
        }
    }
    calls_.back().ok = true;
    calls_.back().returned = returned;
    if (bytesReturned != nullptr) {
        *bytesReturned = returned;
    }
    return ok;
}

std::vector<std::string> DeviceCallRecorder::VxdSizeMismatches() const {
    std::vector<std::string> mismatches;
    // Holds the code of the preceding call, so a NOLX_GET_ITEM straight after a NOLX_PUT_ITEM is
    // checked against the after-store input size instead of the table's.
    win::DWORD previous = 0;
    for (const DeviceCall& call : calls_) {
        const halvern::VxdControlCode* entry = halvern::FindVxdControlCode(call.code);
        const std::size_t inSize = call.in.size();
        // A code that is not in the table always counts as a mismatch.
        bool matches =
            entry != nullptr && inSize == entry->inSize && call.outSize == entry->outSize;
        if (entry != nullptr && call.code == halvern::NOLX_GET_ITEM &&
            previous == halvern::NOLX_PUT_ITEM) {
            matches =
                inSize == halvern::kVxdGetItemAfterStoreInSize && call.outSize == entry->outSize;
        }
        // When a NOLX_SET_SWITCH call's output room is the allowed reply room, only its input size
        // has to match.
        if (entry != nullptr && call.code == halvern::NOLX_SET_SWITCH &&
            call.outSize == halvern::kVxdSetSwitchReplyRoom) {
            matches = inSize == entry->inSize;
        }
        if (!matches) {
            mismatches.push_back("code " + std::to_string(call.code) + " in " +
                                 std::to_string(inSize) + " out " + std::to_string(call.outSize));
        }
        previous = call.code;
    }
    return mismatches;
}

}  // namespace halvern_test
