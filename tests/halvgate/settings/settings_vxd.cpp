/*
 * Answers each control call of the in-memory 9x driver. The code's table entry from
 * halvern::FindVxdControlCode sets the exact input size and the least output size, and a call
 * outside them fails with error 87 before any byte is read. Getters copy a SettingsVxd field into
 * the output buffer and setters store input bytes into one, so a test sets fields before a run and
 * reads them afterwards. Per-user requests carry the user's name in the first kVxdUserNameSize
 * input bytes, which FindUser matches against users.
 */
#include "tests/halvgate/settings/settings_vxd.h"

#include <algorithm>
#include <cstring>

namespace halvgate_test {
namespace {

// Reads a name field of at most kVxdUserNameSize bytes: it stops at the first zero byte, or at the
// field's end when no zero comes first, so a full-width name without a terminator never reads past
// the field.
std::string NameAt(const std::uint8_t* bytes) {
    return std::string(reinterpret_cast<const char*>(bytes),
                       ::strnlen(reinterpret_cast<const char*>(bytes), halvern::kVxdUserNameSize));
}

}  // namespace

// Linear search with exact, case-sensitive comparison that returns the first match or nullptr. The
// pointer points into users, so it becomes invalid if that vector reallocates.
SettingsVxd::User* SettingsVxd::FindUser(const std::string& name) {
    for (User& user : users) {
        if (user.name == name) {
            return &user;
        }
    }
    return nullptr;
}

bool SettingsVxd::Control(HalvernDeviceCall& call) {
    // An unknown code gives a null entry, which the check below refuses.
    const halvern::VxdControlCode* entry = halvern::FindVxdControlCode(call.code);
    const auto* in = static_cast<const std::uint8_t*>(call.in);
    auto* out = static_cast<std::uint8_t*>(call.out);
    // Buffers other than the code's are refused, as the driver refuses them.
    if (entry == nullptr || call.inSize != entry->inSize ||
        (entry->outSize != 0 && call.outSize < entry->outSize)) {
        // Input must be exactly the table's size. Output must be at least the table's size, except
        // when the table's output size is 0, where any output buffer passes.
        call.error = 87;  // ERROR_INVALID_PARAMETER
        return false;
    }
    // Set before the dispatch; SET_SWITCH and the default case overwrite it with 0.
    call.bytesReturned = static_cast<std::uint32_t>(entry->outSize);
    // A lookup happens only when the input is at least one name wide; for shorter requests user
    // stays null and no case reads it.
    User* user = call.inSize >= halvern::kVxdUserNameSize ? FindUser(NameAt(in)) : nullptr;
    switch (call.code) {
        case halvern::NOLX_GET_STATUS:
            out[0] = status;
            return true;
        case halvern::NOLX_SET_STATUS:
            status = in[0];
            return true;
        case halvern::NOLX_GET_PASSWORD:
            std::copy(password.bytes.begin(), password.bytes.end(), out);
            return true;
        case halvern::NOLX_SET_PASSWORD:
            std::copy(in, in + halvern::PasswordRecord::kSize, password.bytes.begin());
            return true;
        case halvern::NOLX_GET_START_ACTIVATION:
            out[0] = startActivation;
            return true;
        case halvern::NOLX_SET_START_ACTIVATION:
            startActivation = in[0];
            return true;
        case halvern::NOLX_GET_IDLE_ACTIVATION:
            out[0] = idleActivation;
            return true;
        case halvern::NOLX_SET_IDLE_ACTIVATION:
            idleActivation = in[0];
            return true;
        case halvern::NOLX_GET_IDLE_TIME:
            halvern::PutU32(std::span(out, 4), 0, idleTimeMs);
            return true;
        case halvern::NOLX_SET_IDLE_TIME:
            idleTimeMs = halvern::GetU32(std::span(in, 4), 0);
            return true;
        case halvern::NOLX_GET_SWITCH:
            out[0] = switchOn ? 1 : 0;
            return true;
        case halvern::NOLX_SET_SWITCH:
            switchOn = in[0] != 0;
            call.bytesReturned = 0;
            return true;
        case halvern::NOLX_GET_USER_COUNT:
            halvern::PutU32(std::span(out, 4), 0, static_cast<std::uint32_t>(users.size()));
            return true;
        case halvern::NOLX_GET_USER:
            // The whole record is zeroed first, so an unknown user reads back all zeros with its
            // found flag 0.
            std::fill(out, out + halvern::UserRecord::kSize, std::uint8_t{0});
            if (user != nullptr) {
                out[halvern::UserRecord::kFoundOffset] = 1;
                out[halvern::UserRecord::kRightsOffset] = user->mayUseTools ? 1 : 0;
            }
            return true;
        case halvern::NOLX_SET_USER_PASSWORD:
            out[0] = 0;
            if (user != nullptr) {
                // The password field starts right after the name field and is read with the same
                // zero-or-size limit; out[0] reports whether the user was found.
                user->password = NameAt(in + halvern::kVxdUserNameSize);
                out[0] = 1;
            }
            return true;
        case halvern::NOLX_GET_USER_STATUS:
        case halvern::NOLX_GET_USER_START_ACTIVATION:
            // Two requests share one reply: out[0] is the found flag and out[1] holds the user's
            // status or start-up flag, both 0 for an unknown user.
            out[0] = user != nullptr ? 1 : 0;
            out[1] = user == nullptr                              ? 0
                     : call.code == halvern::NOLX_GET_USER_STATUS ? user->status
                                                                  : user->startActivation;
            return true;
        case halvern::NOLX_SET_USER_STATUS:
            out[0] = 0;
            // refuseUserStatus lets a test make a known user's status request answer 0 and leave
            // the status unchanged.
            if (user != nullptr && !refuseUserStatus) {
                user->status = in[halvern::kVxdUserNameSize];
                out[0] = 1;
            }
            return true;
        case halvern::NOLX_SET_USER_START_ACTIVATION:
            out[0] = 0;
            if (user != nullptr) {
                user->startActivation = in[halvern::kVxdUserNameSize];
                out[0] = 1;
            }
            return true;
        case halvern::NOLX_RELOAD:
            // Every reload request is counted, including one that failReload turns into a 0
            // answer.
            ++reloads;
            out[0] = failReload ? 0 : 1;
            return true;
        default:
            // Table codes with no case here succeed and return nothing.
            call.bytesReturned = 0;
            return true;
    }
}

}  // namespace halvgate_test
