/*
 * Carries out one DeviceIoControl on the simulated 9x driver. VxdDriver::Control finds the code's
 * entry in the protocol table and checks the buffer sizes against it. It then opens the machine's
 * VxdDriverStore and runs one Request inside store.Update, so each call reads, changes and saves
 * the stored state once. Request::Dispatch answers reads from the state. Configuration changes go
 * through Commit, which writes the configuration file before the state takes the change. The
 * session, the switch and the monitor value live only in the stored state and never reach the
 * file.
 */
#include "sim/drivers/9x/vxd_driver.h"

#include <cstring>
#include <span>
#include <string>

#include "common/byte_order.h"
#include "common/vxd_protocol.h"
#include "sim/drivers/9x/vxd_driver_store.h"
#include "sim/drivers/common/driver_log.h"

namespace sim9x {
namespace {

using namespace halvern;

constexpr const char* kDriverName = "nolx";

// A failed call returns no bytes and carries the Windows error code.
bool Fail(HalvernDeviceCall& call, win::DWORD error) {
    call.bytesReturned = 0;
    call.error = error;
    return false;
}

bool Succeed(HalvernDeviceCall& call, std::uint32_t bytes) {
    call.bytesReturned = bytes;
    call.error = 0;
    return true;
}

// One request with its buffers, already checked against the table's sizes.
class Request {
  public:
    Request(HalvernDeviceCall& call, VxdDriverState& state, const VxdConfigLocation& location)
        : call_(call), state_(state), location_(location) {}

    bool Dispatch();
    // Whether the state is to be kept: false after a failed request, which changes nothing.
    bool Keep() const { return keep_; }

  private:
    // Both spans have the sizes the caller gave, which CheckSizes has already matched to the
    // table, so the fixed offsets used below stay inside them.
    std::span<const std::uint8_t> In() const {
        return {static_cast<const std::uint8_t*>(call_.in), call_.inSize};
    }
    std::span<std::uint8_t> Out() const {
        return {static_cast<std::uint8_t*>(call_.out), call_.outSize};
    }
    // A name field of kVxdUserNameSize bytes at `offset`, keeping at most one byte fewer as text.
    std::string NameAt(std::size_t offset) const {
        return GetText(In(), offset, kVxdUserNameSize, kVxdUserNameSize - 1);
    }

    bool Fail(win::DWORD error) {
        // Marks the whole request as not to be kept, so nothing changed in the state by this call
        // survives.
        keep_ = false;
        return sim9x::Fail(call_, error);
    }
    bool Reply(std::span<const std::uint8_t> bytes) {
        // Copies into the caller's buffer; CheckSizes made sure it has at least the table's reply
        // size.
        std::memcpy(call_.out, bytes.data(), bytes.size());
        return Succeed(call_, static_cast<std::uint32_t>(bytes.size()));
    }
    bool ReplyByte(std::uint8_t value) { return Reply(std::span(&value, 1)); }
    bool ReplyDword(std::uint32_t value) {
        std::uint8_t bytes[kVxdDwordSize];
        PutU32(bytes, 0, value);
        return Reply(bytes);
    }
    bool ReplyFoundAndFlag(const VxdUser* user, std::uint8_t flag) {
        const std::uint8_t bytes[kVxdFoundAndFlagSize] = {
            static_cast<std::uint8_t>(user != nullptr ? 1 : 0),
            static_cast<std::uint8_t>(user != nullptr ? flag : 0)};
        return Reply(bytes);
    }
    // The configuration changed: it goes to the configuration file first, and only a written
    // file makes the change the driver's (error 29 otherwise, nothing changed).
    bool Commit(VxdConfig changed, std::uint32_t replyBytes = 0) {
        // Works on a copy: if the write fails, state_.config has not been touched and the error
        // goes to the driver log as well as to the caller as ERROR_WRITE_FAULT.
        std::string error;
        if (!WriteConfigFile(location_, changed, (call_.faults & kHalvernFaultDriverWrites) != 0,
                             error)) {
            simdrv::LogDriverProblem(call_.machineDir, kDriverName, error);
            return Fail(win::ERROR_WRITE_FAULT);
        }
        state_.config = std::move(changed);
        return Succeed(call_, replyBytes);
    }
    // A per-user request answered with a flag byte: 1 when the user is found and the change
    // is kept, 0 (and nothing changed) when there is no such user.
    template <class Edit>
    bool CommitUser(const std::string& name, Edit edit) {
        // An edit on a copy, so a missing user or an edit that declines leaves the configuration
        // as it was, and that reply still succeeds with flag 0.
        VxdConfig changed = state_.config;
        VxdUser* user = name.empty() ? nullptr : changed.FindUser(name);
        // An empty name never matches a user here, unlike the item requests where it names the
        // machine's table.
        if (user == nullptr || !edit(*user, changed)) {
            return ReplyByte(0);
        }
        // The flag is written before the commit; if the commit fails, Fail reports zero bytes, so
        // the 1 is not returned.
        Out()[0] = 1;
        return Commit(std::move(changed), kVxdFlagSize);
    }

    bool SetFlag(std::uint8_t VxdConfig::*field) {
        VxdConfig changed = state_.config;
        // The input byte is stored as given; any value from 0 to 255 is kept.
        changed.*field = In()[0];
        return Commit(std::move(changed));
    }
    bool SetHotkey(std::array<std::uint8_t, HotkeyRecord::kSize> VxdConfig::*field) {
        VxdConfig changed = state_.config;
        std::memcpy((changed.*field).data(), In().data(), HotkeyRecord::kSize);
        return Commit(std::move(changed));
    }

    bool GetItem();
    bool PutItem();
    bool PutUserItem();
    bool ResetUserItems();
    bool QuerySession();
    bool SetSession();
    bool GetUser();
    bool Reload();

    HalvernDeviceCall& call_;
    VxdDriverState& state_;
    const VxdConfigLocation& location_;
    bool keep_ = true;
};

bool Request::GetItem() {
    std::uint32_t number = 0;
    // The shorter input form asks for the record this same process stored last; another process's
    // store, or none since the state began, is refused.
    if (call_.inSize == kVxdGetItemAfterStoreInSize) {
        // Right after a store: the record this process just stored.
        if (state_.lastStoredPid != call_.processId || state_.lastStoredNumber == 0) {
            return Fail(win::ERROR_INVALID_PARAMETER);
        }
        number = state_.lastStoredNumber;
    } else {
        number = GetU32(In(), 0);
    }
    const auto found = state_.config.items.find(number);
    if (found == state_.config.items.end()) {
        // A number that was never stored, or was cleared by a reset, is reported as ERROR_SEEK.
        return Fail(win::ERROR_SEEK);
    }
    return Reply(found->second.ToRecord(number).Bytes());
}

bool Request::PutItem() {
    DriverItemRecord record;
    std::memcpy(record.bytes.data(), In().data(), DriverItemRecord::kSize);
    const std::uint32_t number = record.Number();
    // Record numbers run from 1 to the capacity; 0 and numbers above it are refused without
    // touching the table.
    if (number < 1 || number > state_.config.capacity) {
        return Fail(win::ERROR_SEEK);
    }
    VxdConfig changed = state_.config;
    // Replaces any item already under that number; FromRecord keeps at most kMaxPathChars of the
    // path.
    changed.items[number] = VxdItem::FromRecord(record);
    if (!Commit(std::move(changed))) {
        return false;
    }
    // Recorded only after a successful commit, so a failed write never changes what the short
    // NOLX_GET_ITEM returns.
    state_.lastStoredPid = call_.processId;
    state_.lastStoredNumber = number;
    return true;
}

// The empty name stands for the machine's own table, which the monitor writes with
// NOLX_PUT_ITEM after resetting it here.
bool Request::ResetUserItems() {
    // Clears either the machine's table or one user's items, answering 0 without change when a
    // named user does not exist.
    const std::string name = NameAt(0);
    VxdConfig changed = state_.config;
    VxdItemTable* table = &changed.items;
    if (!name.empty()) {
        VxdUser* user = changed.FindUser(name);
        if (user == nullptr) {
            return ReplyByte(0);
        }
        table = &user->items;
    }
    table->clear();
    Out()[0] = 1;
    return Commit(std::move(changed), kVxdFlagSize);
}

bool Request::PutUserItem() {
    UserItemRecord user;
    std::memcpy(user.bytes.data(), In().data(), UserItemRecord::kSize);
    DriverItemRecord record;
    // Only the item bytes of the user record are copied, to the drive offset of a driver record;
    // the record number is left as a fresh record has it, since the row decides the key.
    std::memcpy(record.bytes.data() + DriverItemRecord::kDriveOffset,
                user.bytes.data() + UserItemRecord::kItemOffset, UserItemRecord::kItemBytes);
    const std::uint32_t row = user.Row();
    // Rows start at 0, so a capacity of 256 accepts rows 0 to 255, stored as items 1 to 256.
    if (row >= state_.config.capacity) {
        return ReplyByte(0);
    }
    const std::string name = user.UserName();
    VxdConfig changed = state_.config;
    VxdItemTable* table = &changed.items;
    if (!name.empty()) {
        VxdUser* owner = changed.FindUser(name);
        if (owner == nullptr) {
            return ReplyByte(0);
        }
        table = &owner->items;
    }
    (*table)[row + 1] = VxdItem::FromRecord(record);
    Out()[0] = 1;
    return Commit(std::move(changed), kVxdFlagSize);
}

bool Request::QuerySession() {
    VxdSession& session = state_.session;
    // A holder that has ended without unlocking frees the session, so the reply and later lock
    // requests see it free.
    if (session.inUse && !VxdProcessAlive(session.holderPid, session.holderStartTime)) {
        session = {};  // its monitor has gone without unlocking
    }
    SessionReply reply;
    // Always reports the driver as active.
    reply.bytes[SessionReply::kDriverActiveOffset] = 1;
    reply.bytes[SessionReply::kInUseOffset] = session.inUse ? 1 : 0;
    PutText(reply.Bytes(), SessionReply::kLockerOffset, kVxdUserNameSize, kVxdUserNameSize - 1,
            session.locker);
    return Reply(reply.Bytes());
}

// Locking is granted when the session is free (or its holder has gone) and to the process
// that holds it already; unlocking only under the locker's name.
bool Request::SetSession() {
    VxdSession& session = state_.session;
    const bool lock = In()[0] != 0;
    const std::string name = NameAt(1);
    const bool holderAlive =
        session.inUse && VxdProcessAlive(session.holderPid, session.holderStartTime);
    std::uint8_t done = 0;
    // Example: process 7 holds the lock; a lock request from process 7 again succeeds and renews
    // it, one from process 9 is refused while 7 lives. Once 7 has ended, any process gets it.
    if (lock && (!holderAlive || session.holderPid == call_.processId)) {
        // The holder's start time is kept with its pid, and VxdProcessAlive is asked about both.
        session = {true, name, call_.processId, VxdProcessStartTime(call_.processId)};
        done = 1;
    } else if (!lock && session.inUse && SameUserName(session.locker, name)) {
        session = {};
        done = 1;
    }
    return ReplyByte(done);
}

bool Request::GetUser() {
    // When no user matches, the record goes back without the found byte, name or rights written.
    const VxdUser* user = state_.config.FindUser(NameAt(0));
    UserRecord record;
    if (user != nullptr) {
        record.bytes[UserRecord::kFoundOffset] = 1;
        PutText(record.Bytes(), 1, kVxdUserNameSize, kVxdUserNameSize - 1, user->name);
        record.bytes[UserRecord::kRightsOffset] = user->rights;
    }
    return Reply(record.Bytes());
}

bool Request::Reload() {
    std::string error;
    auto config = ReadConfigFile(location_, error);
    // A missing or refused file leaves the current configuration in force; the reply is flag 0,
    // not a failed call.
    if (!config) {
        simdrv::LogDriverProblem(call_.machineDir, kDriverName,
                                 "keeps its configuration: " + error);
        return ReplyByte(0);
    }
    state_.config = std::move(*config);
    // Counted only for a configuration actually taken up.
    ++state_.reloads;
    return ReplyByte(1);
}

bool Request::Dispatch() {
    switch (call_.code) {
        case NOLX_SET_LOGIN_HOTKEY_ON:
            return SetFlag(&VxdConfig::loginHotkeyOn);
        case NOLX_SET_LOGIN_HOTKEY:
            return SetHotkey(&VxdConfig::loginHotkey);
        case NOLX_SET_ACTIVATE_HOTKEY_ON:
            return SetFlag(&VxdConfig::activateHotkeyOn);
        case NOLX_SET_ACTIVATE_HOTKEY:
            return SetHotkey(&VxdConfig::activateHotkey);
        case NOLX_SET_MONITOR:
            // Stored in the state only; no file write.
            state_.monitor = GetU16(In(), 0);
            return Succeed(call_, 0);
        case NOLX_GET_ITEM:
            return GetItem();
        case NOLX_PUT_ITEM:
            return PutItem();
        // Clears only the machine's table; users and their items stay.
        case NOLX_RESET_ITEMS: {
            VxdConfig changed = state_.config;
            changed.items.clear();
            return Commit(std::move(changed));
        }
        case NOLX_GET_STATUS:
            return ReplyByte(state_.config.status);
        case NOLX_SET_STATUS:
            return SetFlag(&VxdConfig::status);
        case NOLX_GET_PASSWORD:
            return Reply(state_.config.password);
        case NOLX_SET_PASSWORD: {
            VxdConfig changed = state_.config;
            std::memcpy(changed.password.data(), In().data(), PasswordRecord::kSize);
            return Commit(std::move(changed));
        }
        case NOLX_GET_CAPACITY:
            return ReplyDword(state_.config.capacity);
        case NOLX_GET_SWITCH:
            return ReplyByte(state_.protectionOn ? 1 : 0);
        // Like the monitor, the switch is kept in the state and never written to the configuration
        // file.
        case NOLX_SET_SWITCH:
            state_.protectionOn = In()[0] != 0;
            return Succeed(call_, 0);
        case NOLX_GET_START_ACTIVATION:
            return ReplyByte(state_.config.startActivation);
        case NOLX_SET_START_ACTIVATION:
            return SetFlag(&VxdConfig::startActivation);
        case NOLX_GET_IDLE_ACTIVATION:
            return ReplyByte(state_.config.idleActivation);
        case NOLX_SET_IDLE_ACTIVATION:
            return SetFlag(&VxdConfig::idleActivation);
        case NOLX_GET_IDLE_TIME:
            return ReplyDword(state_.config.idleTimeMs);
        case NOLX_SET_IDLE_TIME: {
            VxdConfig changed = state_.config;
            changed.idleTimeMs = GetU32(In(), 0);
            return Commit(std::move(changed));
        }
        case NOLX_GET_USER:
            return GetUser();
        case NOLX_SET_USER_PASSWORD:
            return CommitUser(NameAt(0), [&](VxdUser& user, VxdConfig&) {
                user.password = NameAt(kVxdUserNameSize);
                return true;
            });
        case NOLX_GET_USER_START_ACTIVATION: {
            const VxdUser* user = state_.config.FindUser(NameAt(0));
            return ReplyFoundAndFlag(user, user != nullptr ? user->startActivation : 0);
        }
        case NOLX_SET_USER_START_ACTIVATION:
            return CommitUser(NameAt(0), [&](VxdUser& user, VxdConfig&) {
                user.startActivation = In()[kVxdUserNameSize];
                return true;
            });
        case NOLX_PUT_USER_ITEM:
            return PutUserItem();
        case NOLX_RELOAD:
            return Reload();
        case NOLX_RESET_USER_ITEMS:
            return ResetUserItems();
        case NOLX_GET_USER_COUNT:
            return ReplyDword(static_cast<std::uint32_t>(state_.config.users.size()));
        case NOLX_GET_USER_STATUS: {
            const VxdUser* user = state_.config.FindUser(NameAt(0));
            return ReplyFoundAndFlag(user, user != nullptr ? user->status : 0);
        }
        case NOLX_SET_USER_STATUS:
            return CommitUser(NameAt(0), [&](VxdUser& user, VxdConfig&) {
                user.status = In()[kVxdUserNameSize];
                return true;
            });
        case NOLX_QUERY_SESSION:
            return QuerySession();
        case NOLX_SET_SESSION:
            return SetSession();
        case NOLX_GET_CONFIG_PATH: {
            // Any byte other than kVxdConfigPathQuery fails the call.
            if (In()[0] != kVxdConfigPathQuery) {
                return Fail(win::ERROR_INVALID_PARAMETER);
            }
            std::uint8_t path[kVxdConfigPathSize];
            PutText(path, 0, kVxdConfigPathSize, kVxdConfigPathSize - 1, location_.windowsPath);
            return Reply(path);
        }
        default:
            return Fail(win::ERROR_NOT_SUPPORTED);
    }
}

// Exactly the table's sizes; the two documented exceptions are NOLX_GET_ITEM without input
// right after a store and the reply room one caller offers to NOLX_SET_SWITCH.
win::DWORD CheckSizes(const HalvernDeviceCall& call, const VxdControlCode& entry) {
    // Input must match the table exactly, except that NOLX_GET_ITEM also takes its short input
    // form. A nonzero size with a null buffer fails as well.
    const bool inOk = call.inSize == entry.inSize ||
                      (entry.code == NOLX_GET_ITEM && call.inSize == kVxdGetItemAfterStoreInSize);
    if (!inOk || (call.inSize > 0 && call.in == nullptr)) {
        return win::ERROR_INVALID_PARAMETER;
    }
    // Room too small gives ERROR_INSUFFICIENT_BUFFER; more room than the table's size gives
    // ERROR_INVALID_PARAMETER below, except for the extra reply room NOLX_SET_SWITCH allows.
    if (call.outSize < entry.outSize || (entry.outSize > 0 && call.out == nullptr)) {
        return win::ERROR_INSUFFICIENT_BUFFER;
    }
    const bool outOk = call.outSize == entry.outSize ||
                       (entry.code == NOLX_SET_SWITCH && call.outSize == kVxdSetSwitchReplyRoom);
    return outOk ? win::ERROR_SUCCESS : win::ERROR_INVALID_PARAMETER;
}

}  // namespace

bool VxdDriver::Control(HalvernDeviceCall& call) {
    // Unknown codes fail before sizes or the store are looked at.
    const VxdControlCode* entry = FindVxdControlCode(call.code);
    if (entry == nullptr) {
        return Fail(call, win::ERROR_NOT_SUPPORTED);
    }
    if (const win::DWORD error = CheckSizes(call, *entry); error != win::ERROR_SUCCESS) {
        return Fail(call, error);
    }
    // Checked after the sizes, so a malformed call reports its size error first.
    if (call.machineDir == nullptr) {
        return Fail(call, win::ERROR_GEN_FAILURE);
    }
    bool result = false;
    VxdDriverStore store(call.machineDir);
    // The request runs inside the store's update, with the state it loaded and the configuration
    // location it holds; `result` carries Dispatch's answer out of the callback.
    const bool kept = store.Update([&](VxdDriverState& state) {
        Request request(call, state, store.ConfigLocation());
        result = request.Dispatch();
        return request.Keep();
    });
    if (kept) {
        return result;
    }
    // When the store reports the state not kept, the request's own result is dropped: the call
    // fails with ERROR_NOT_ENOUGH_MEMORY, and the log names the code and the calling process.
    simdrv::LogDriverProblem(call.machineDir, kDriverName,
                             "cannot keep its state (" + store.LastError() + "); " + entry->name +
                                 " from process " + std::to_string(call.processId) + " is lost");
    return Fail(call, win::ERROR_NOT_ENOUGH_MEMORY);
}

}  // namespace sim9x
