/*
 * Plays the Halvgate device's control calls against the per-machine driver state. Control checks
 * the code against the control code table and the caller's buffers, then runs Dispatch inside
 * NtDriverStore::Update on the stored state. Dispatch routes each code to a handler; the slot
 * handlers let the agent fetch a held request and post its answer, and the instance query records
 * which process is the monitor. When the state cannot be kept, the call is logged and fails,
 * except the instance query, which may fall back on the instance lock.
 */
#include "sim/drivers/nt/nt_driver.h"

#include <cstring>

#include "common/byte_order.h"
#include "common/nt_protocol.h"
#include "sim/drivers/common/driver_log.h"
#include "sim/drivers/nt/nt_config_reader.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "sim/drivers/nt/nt_instance_lock.h"
#include "sim/drivers/nt/remembered_answers.h"

namespace simnt {
namespace {

using namespace halvern;

// Every failure reports zero bytes returned along with the error, so no reply length survives from
// an earlier step.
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

// Replies are a fixed kQueryReplySize block with the value as a 32-bit word at offset 0, written
// with PutU32 so the byte order is the protocol's.
bool ReplyValue(HalvernDeviceCall& call, std::uint32_t value) {
    std::uint8_t reply[kQueryReplySize];
    PutU32(reply, 0, value);
    std::memcpy(call.out, reply, kQueryReplySize);
    return Succeed(call, kQueryReplySize);
}

// The monitor may run unless another live process holds the instance; a dead holder frees it.
std::uint32_t QueryInstance(NtDriverState& state, std::uint32_t pid) {
    // Example: process 200 asking while process 100 holds the instance and is alive gets 0; if 100
    // has ended, or 200 is itself the holder, 200 takes or keeps the instance and gets 1. The
    // start time stored with the pid is what ProcessAlive is given on later checks.
    if (state.instancePid != 0 && state.instancePid != pid &&
        ProcessAlive(state.instancePid, state.instanceStartTime)) {
        return 0;
    }
    state.instancePid = pid;
    state.instanceStartTime = ProcessStartTime(pid);
    return 1;
}

bool GetRequest(HalvernDeviceCall& call, NtDriverState& state) {
    // The slot number is the first 32-bit word of the input; Control has already checked the input
    // against this code's size in the table.
    const std::uint32_t slot =
        GetU32(std::span(static_cast<const std::uint8_t*>(call.in), kSlotNumberSize), 0);
    if (slot >= NtDriverState::kSlotCount) {
        return Fail(call, win::ERROR_INVALID_PARAMETER);
    }
    const NtSlot& held = state.slots[slot];
    // Pending and Answered slots are both handed out; only a Free slot is refused.
    if (held.state == NtSlot::State::Free) {
        return Fail(call, win::ERROR_FILE_NOT_FOUND);
    }
    // The stored record is copied and stamped with its slot number, so the agent's answer can
    // carry it back for AnswerRequest to read.
    RequestRecord record = held.record;
    record.SetSlot(slot);
    std::memcpy(call.out, record.bytes.data(), RequestRecord::kSize);
    return Succeed(call, RequestRecord::kSize);
}

bool AnswerRequest(HalvernDeviceCall& call, NtDriverState& state) {
    RequestRecord record;
    std::memcpy(record.bytes.data(), call.in, RequestRecord::kSize);
    const std::uint32_t slot = record.Slot();
    const std::uint32_t answer = record.Answer();
    // A slot past the table, or any answer word other than allow or refuse, is rejected before the
    // slot is touched.
    if (slot >= NtDriverState::kSlotCount ||
        (answer != RequestRecord::kAnswerAllow && answer != RequestRecord::kAnswerRefuse)) {
        return Fail(call, win::ERROR_INVALID_PARAMETER);
    }
    NtSlot& held = state.slots[slot];
    // Only a Pending slot takes an answer: a Free slot, or one already Answered, refuses a second
    // reply with ERROR_FILE_NOT_FOUND.
    if (held.state != NtSlot::State::Pending) {
        return Fail(call, win::ERROR_FILE_NOT_FOUND);
    }
    // The slot is left Answered, not freed, so the held access polling it can read the answer.
    held.state = NtSlot::State::Answered;
    held.answer = answer;
    return Succeed(call, 0);
}

bool Dispatch(HalvernDeviceCall& call, NtDriverState& state) {
    switch (call.code) {
        case IOCTL_HALVGATE_RELOAD_CONFIG:
            // The answers kept belong to the configuration being replaced.
            ForgetAnswers(state);
            NtConfigReader::Reload(call.machineDir, state);
            return Succeed(call, 0);
        case IOCTL_HALVGATE_PROTECTION_ON:
            state.protectionOn = true;
            return Succeed(call, 0);
        case IOCTL_HALVGATE_PROTECTION_OFF:
            state.protectionOn = false;
            return Succeed(call, 0);
        case IOCTL_HALVGATE_STATUS_ACTIVE:
            state.statusActive = true;
            return Succeed(call, 0);
        case IOCTL_HALVGATE_LOGIN_ONLY:
            state.loginOnly = true;
            return Succeed(call, 0);
        case IOCTL_HALVGATE_QUERY_INSTANCE:
            return ReplyValue(call, QueryInstance(state, call.processId));
        case IOCTL_HALVGATE_LOADER_COPY:
            ++state.loaderCopies;
            return Succeed(call, 0);
        case IOCTL_HALVGATE_LOADER_START:
            state.loaderStarted = true;
            return Succeed(call, 0);
        case IOCTL_HALVGATE_LOADER_QUERY:
            return ReplyValue(call, state.loaderStarted ? 1 : 0);
        case IOCTL_HALVGATE_GET_REQUEST:
            return GetRequest(call, state);
        case IOCTL_HALVGATE_ANSWER_REQUEST:
            return AnswerRequest(call, state);
        default:
            // Reached only by a code the table knows but Dispatch does not handle, since Control
            // rejects unknown codes first.
            return Fail(call, win::ERROR_NOT_SUPPORTED);
    }
}

}  // namespace

bool NtDriver::Control(HalvernDeviceCall& call) {
    // These checks run before the store is opened, so a malformed call never reaches the state:
    // unknown code, then input too small or null, then output too small or null, then no machine
    // directory.
    const NtControlCode* entry = FindNtControlCode(call.code);
    if (entry == nullptr) {
        return Fail(call, win::ERROR_NOT_SUPPORTED);
    }
    if (call.inSize < entry->inSize || (entry->inSize > 0 && call.in == nullptr)) {
        return Fail(call, win::ERROR_INVALID_PARAMETER);
    }
    if (call.outSize < entry->outSize || (entry->outSize > 0 && call.out == nullptr)) {
        return Fail(call, win::ERROR_INSUFFICIENT_BUFFER);
    }
    if (call.machineDir == nullptr) {
        return Fail(call, win::ERROR_GEN_FAILURE);
    }
    bool result = false;
    NtDriverStore store(call.machineDir);
    // Dispatch's success is returned to Update as the callback's result; `kept` is Update's own
    // report on the state.
    const bool kept = store.Update([&](NtDriverState& state) {
        result = Dispatch(call, state);
        return result;
    });
    // The grant is read back from the reply ReplyValue wrote, where 1 means the caller became the
    // monitor.
    const bool grantsInstance =
        call.code == IOCTL_HALVGATE_QUERY_INSTANCE && result &&
        GetU32(std::span(static_cast<const std::uint8_t*>(call.out), kQueryReplySize), 0) == 1;
    if (kept) {
        if (grantsInstance) {
            // Held as well for the monitor's lifetime, for a later query that cannot read or
            // keep the state.
            NtInstanceLock::Take(call.machineDir);
        }
        return result;
    }
    const std::string name = entry->name;
    simdrv::LogDriverProblem(
        call.machineDir, "Halvgate",
        "cannot keep its state (" + store.LastError() + "); " + name + " from process " +
            std::to_string(call.processId) +
            (call.code == IOCTL_HALVGATE_QUERY_INSTANCE ? " is answered from the instance lock"
                                                        : " is lost"));
    // Example: if the state could not be read, LastRead is false and the lock alone decides
    // between 1 and 0; if it was read and granted the caller but could not be kept, the lock
    // decides too. A state that was read and refused the caller ends in ERROR_GEN_FAILURE.
    if (call.code == IOCTL_HALVGATE_QUERY_INSTANCE && (grantsInstance || !store.LastRead())) {
        // The caller could not be recorded as the monitor, or the holder could not be read:
        // the monitor's lock alone tells whether one runs.
        return ReplyValue(call, NtInstanceLock::Take(call.machineDir) ? 1 : 0);
    }
    // Every other call whose state was not kept fails here, whatever Dispatch returned.
    return Fail(call, win::ERROR_GEN_FAILURE);
}

}  // namespace simnt
