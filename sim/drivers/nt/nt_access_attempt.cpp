/*
 * Carries out one simulated file access against the NT driver's stored state. Run normalises the
 * path, reads the state through NtDriverStore and asks DecideAccess for a verdict, letting a
 * remembered answer settle it first. Allow and Deny return at once, Ask Password checks a typed
 * password, and Prompt goes to Hold. Hold posts a request record in a slot, starts the agent
 * program with the slot number and polls with WaitForAnswer until the slot is answered or freed,
 * the agent ends, or the timeout passes. Answers are stored through Keep only while the boot id
 * and reload count still match the state they were decided on.
 */
#include "sim/drivers/nt/nt_access_attempt.h"

#include <unistd.h>

#include <thread>
#include <vector>

#include "common/nt_protocol.h"
#include "platform/sim/machine.h"
#include "platform/win32_api.h"
#include "sim/drivers/nt/access_policy.h"
#include "sim/drivers/nt/nt_answer_handshake.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "sim/drivers/nt/nt_request_slots.h"
#include "sim/drivers/nt/remembered_answers.h"

namespace simnt {

namespace {

// How long an answered agent may take to report its slot free and end.
constexpr win::DWORD kAgentEndMs = 10000;
// Each poll reads the whole driver state under its lock, so this interval sets how often the file
// is locked while an access is held.
constexpr std::chrono::milliseconds kPollInterval{10};

AccessOutcome Allowed(const std::string& why) {
    return {true, "allowed: " + why};
}
AccessOutcome Denied(const std::string& why) {
    return {false, "denied: " + why};
}

// Whole seconds plus one truncated tenth, dropped when zero: 2500 ms gives "2.5 s", 3000 ms gives
// "3 s" and 50 ms gives "0 s".
std::string Seconds(std::chrono::milliseconds ms) {
    const auto whole = ms.count() / 1000;
    const auto tenths = (ms.count() % 1000) / 100;
    return std::to_string(whole) + (tenths != 0 ? "." + std::to_string(tenths) : "") + " s";
}

}  // namespace

NtAccessAttempt::NtAccessAttempt(std::filesystem::path machineDir, PasswordSource password)
    : machineDir_(std::move(machineDir)), password_(std::move(password)) {}

std::optional<AccessOutcome> NtAccessAttempt::Run(const AccessRequest& request,
                                                  std::string& error) {
    std::string path;
    // A path without a drive is resolved against C:\, and false means it names no drive of the
    // machine.
    if (!winsim::Machine::Normalize(request.path, "C:\\", path)) {
        error = "'" + request.path + "' names no drive of the machine";
        return std::nullopt;
    }
    // The request record's path field holds at most kPathSize - 1 characters, as the error text
    // says, so a longer path is refused before anything is posted.
    if (path.size() > halvern::RequestRecord::kPathSize - 1) {
        error = "the path has " + std::to_string(path.size()) +
                " characters; a request record holds at most " +
                std::to_string(halvern::RequestRecord::kPathSize - 1);
        return std::nullopt;
    }
    const std::optional<NtDriverState> state = NtDriverStore(machineDir_).Read();
    if (!state) {
        error = "cannot read the state of the simulated driver in " + machineDir_.string();
        return std::nullopt;
    }
    const AccessDecision decision = DecideAccess(*state, *request.operation, path);
    // A remembered answer for this decision settles the access before the verdict is acted on, so
    // the user is not asked again.
    if (const std::optional<AccessDecision> recalled = RecallAnswer(*state, decision)) {
        return recalled->verdict == AccessVerdict::Allow ? Allowed(recalled->reason)
                                                         : Denied(recalled->reason);
    }
    switch (decision.verdict) {
        case AccessVerdict::Allow:
            return Allowed(decision.reason);
        case AccessVerdict::Deny:
            return Denied(decision.reason);
        case AccessVerdict::AskPassword: {
            // With no password source, or one that gives nothing, the access is denied.
            const std::optional<std::string> typed = password_ ? password_() : std::nullopt;
            if (!typed) {
                return Denied(decision.reason + "; no on-the-fly password was given");
            }
            if (!FlyPasswordMatches(state->header, *typed)) {
                return Denied(decision.reason + "; the on-the-fly password is wrong" +
                              (state->header.FlyPasswordSet() == 0 ? " (none is set)" : ""));
            }
            // decision.item is always set here, because DecideAccess returns a verdict other than
            // Allow only from its item loop.
            Keep(*state, [&](NtDriverState& now) { return RememberPassword(now, *decision.item); });
            return Allowed(decision.reason + "; the on-the-fly password is right");
        }
        case AccessVerdict::Prompt:
            break;
    }
    // Only Prompt reaches this point.
    std::optional<bool> answer;
    AccessOutcome held = Hold(request, path, answer);
    if (answer) {
        Keep(*state, [&](NtDriverState& now) {
            return RememberPromptAnswer(now, *decision.item, *answer);
        });
    }
    // The outcome from Hold carries the deciding item's reason in brackets after its own text.
    held.verdict += " (" + decision.reason + ")";
    return held;
}

void NtAccessAttempt::Keep(const NtDriverState& decidedOn,
                           const std::function<bool(NtDriverState&)>& keep) {
    // An answer belongs to the configuration it was given under: after a reload or a new boot
    // in the meantime it is not kept.
    NtDriverStore(machineDir_).Update([&](NtDriverState& now) {
        // The condition short-circuits, so keep runs only when the boot id and reload count still
        // equal those of the state the decision was made on.
        return now.bootId == decidedOn.bootId && now.reloads == decidedOn.reloads && keep(now);
    });
}

NtAccessAttempt::Wait NtAccessAttempt::WaitForAnswer(std::uint32_t slot, win::HANDLE agent,
                                                     std::chrono::milliseconds timeout) {
    // Checks in a fixed order on each pass: an answered slot, a freed slot, an ended agent, then
    // the deadline. A default Wait, with nothing set, means the timeout passed.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The slot first: an agent without qtdrv.dll answers and ends at once.
        const std::optional<NtDriverState> state = NtDriverStore(machineDir_).Read();
        if (state && state->slots[slot].state == NtSlot::State::Answered) {
            return {state->slots[slot].answer, false, 0};
        }
        if (state && state->slots[slot].state == NtSlot::State::Free) {
            return {std::nullopt, false, 0, true};
        }
        if (win::WaitForSingleObject(agent, 0) == win::WAIT_OBJECT_0) {
            // The agent may have answered just before it ended, so the slot is read once more
            // before its exit code is taken.
            const std::optional<NtDriverState> last = NtDriverStore(machineDir_).Read();
            if (last && last->slots[slot].state == NtSlot::State::Answered) {
                return {last->slots[slot].answer, false, 0};
            }
            win::DWORD code = 0;
            win::GetExitCodeProcess(agent, &code);
            return {std::nullopt, true, code};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Discards the answer, so nothing is remembered for later accesses.
AccessOutcome NtAccessAttempt::HoldForTheUser(const AccessRequest& request,
                                              const std::string& path) {
    std::optional<bool> answer;
    return Hold(request, path, answer);
}

AccessOutcome NtAccessAttempt::Hold(const AccessRequest& request, const std::string& path,
                                    std::optional<bool>& answer) {
    halvern::RequestRecord record;
    record.SetOperationCode(request.operation->code);
    record.SetOperationKind(request.operation->kind);
    record.SetProcessName(request.process);
    record.SetPath(path);
    const auto self = static_cast<std::uint32_t>(::getpid());
    NtRequestSlots slots(machineDir_);
    // Posting records this process's id with the request; nullopt means every slot is taken, and
    // the access is denied without starting an agent.
    const std::optional<std::uint32_t> slot = slots.Post(record, self);
    if (!slot) {
        return Denied("every request slot is held");
    }
    const std::string slotName = "slot " + std::to_string(*slot);

    // The agent gets the slot number between bars after AskForAccess. The command is copied into a
    // writable, NUL-terminated buffer because CreateProcessA takes a non-const command line.
    std::string commandLine =
        std::string("\"") + kAgentProgram + "\" AskForAccess|" + std::to_string(*slot) + "|";
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    win::STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    win::PROCESS_INFORMATION agent{};
    if (!win::CreateProcessA(nullptr, line.data(), nullptr, nullptr, win::FALSE, 0, nullptr,
                             nullptr, &startup, &agent)) {
        // Nobody will ever answer this slot.
        slots.Free(*slot);
        return Denied("the agent " + std::string(kAgentProgram) + " could not be started (error " +
                      std::to_string(win::GetLastError()) + ")");
    }
    const Wait wait = WaitForAnswer(*slot, agent.hProcess, request.timeout);
    AccessOutcome outcome;
    if (wait.answer) {
        // Marks the answer collected for this process, then waits up to kAgentEndMs for the agent
        // to free the slot and end.
        NtAnswerHandshake(machineDir_).MarkCollected(*slot, self);
        // The agent now reports the slot free and ends; wait for that, so that the slot is
        // released when this access is over.
        win::WaitForSingleObject(agent.hProcess, kAgentEndMs);
        answer = *wait.answer == halvern::RequestRecord::kAnswerAllow;
        outcome = *wait.answer == halvern::RequestRecord::kAnswerAllow
                      ? Allowed("the user answered Yes in " + slotName)
                      : Denied("the user answered No in " + slotName);
    } else if (wait.released) {
        outcome = Denied(slotName + " was released without an answer");
    } else if (wait.agentEnded) {
        slots.Free(*slot);  // nobody is left to answer it
        outcome = Denied("the agent ended with exit code " + std::to_string(wait.agentExitCode) +
                         " without answering " + slotName);
    } else {
        // On timeout the slot is left posted with the agent still running, so the request can
        // still be answered later.
        outcome = Denied("no answer within " + Seconds(request.timeout) +
                         "; the access stays held in " + slotName + " until it is answered");
    }
    // Both handles are closed on every path once the agent has started.
    win::CloseHandle(agent.hThread);
    win::CloseHandle(agent.hProcess);
    return outcome;
}

}  // namespace simnt
