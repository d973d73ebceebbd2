/*
 * Keeps and recalls the user's answers that NtDriverState holds between reloads. RecallAnswer
 * turns a Prompt or AskPassword decision into Allow or Deny when the header's prompt or password
 * action keeps such an answer. RememberPromptAnswer and RememberPassword record answers under the
 * same rules, and ForgetAnswers clears all three stores. KeepsYes and KeepsNo are shared by recall
 * and record so that the two agree. The text functions supply the settings' wording used in
 * reasons.
 */
#include "sim/drivers/nt/remembered_answers.h"

#include <string>

namespace simnt {
namespace {

using halvern::ConfigHeader;

// kPromptOnceForYes and kPromptOnceForYesOrNo keep a Yes; KeepsNo does the same for No with
// kPromptOnceForNo.
bool KeepsYes(std::uint32_t promptAction) {
    return promptAction == ConfigHeader::kPromptOnceForYes ||
           promptAction == ConfigHeader::kPromptOnceForYesOrNo;
}

bool KeepsNo(std::uint32_t promptAction) {
    return promptAction == ConfigHeader::kPromptOnceForNo ||
           promptAction == ConfigHeader::kPromptOnceForYesOrNo;
}

// For example, Setting("prompt action", 4, text) gives "prompt action 4: " followed by the text.
std::string Setting(const char* name, std::uint32_t value, const char* text) {
    return std::string(name) + " " + std::to_string(value) + ": " + text;
}

}  // namespace

const char* PromptActionText(std::uint32_t action) {
    switch (action) {
        case ConfigHeader::kPromptAlways:
            return "Always prompt";
        case ConfigHeader::kPromptOnceForYes:
            return "Prompt only once per protected file / folder for Yes";
        case ConfigHeader::kPromptOnceForNo:
            return "Prompt only once per protected file / folder for No";
        case ConfigHeader::kPromptOnceForYesOrNo:
            return "Prompt only once per protected file / folder for Yes or No";
        // An unknown value reads as always prompting, which matches recall and record: KeepsYes
        // and KeepsNo are false for it, so nothing is kept.
        default:
            return "no such setting: always prompt";
    }
}

const char* PasswordActionText(std::uint32_t action) {
    switch (action) {
        case ConfigHeader::kPasswordAlways:
            return "Always ask for password";
        case ConfigHeader::kPasswordOncePerItem:
            return "Ask for password only once per protected file / folder";
        case ConfigHeader::kPasswordOnceForAll:
            return "Ask for password only once for all items";
        default:
            return "no such setting: always ask";
    }
}

std::optional<AccessDecision> RecallAnswer(const NtDriverState& state,
                                           const AccessDecision& decision) {
    // A decision without an item, or with an index past the loaded items, is never recalled.
    if (!decision.item || *decision.item >= state.items.size()) {
        return std::nullopt;
    }
    const std::size_t item = *decision.item;
    const ConfigHeader& header = state.header;
    if (decision.verdict == AccessVerdict::Prompt) {
        const auto kept = state.promptAnswers.find(item);
        // Kept only under a setting that keeps such an answer: the header may have changed
        // without a reload in between only in a hand-edited state file.
        if (kept == state.promptAnswers.end() ||
            !(kept->second ? KeepsYes(header.PromptAction()) : KeepsNo(header.PromptAction()))) {
            return std::nullopt;
        }
        AccessDecision recalled = decision;
        recalled.verdict = kept->second ? AccessVerdict::Allow : AccessVerdict::Deny;
        recalled.reason += std::string("; the user answered ") + (kept->second ? "Yes" : "No") +
                           " for this item since the last reload (" +
                           Setting("prompt action", header.PromptAction(),
                                   PromptActionText(header.PromptAction())) +
                           ")";
        return recalled;
    }
    if (decision.verdict == AccessVerdict::AskPassword) {
        const std::uint32_t action = header.PasswordAction();
        // Under once-for-all, the single flag covers every item; under once-per-item, only items
        // in passwordItems count. Any other action recalls nothing, even if answers were kept.
        const bool forAll = action == ConfigHeader::kPasswordOnceForAll && state.passwordForAll;
        const bool forItem =
            action == ConfigHeader::kPasswordOncePerItem && state.passwordItems.contains(item);
        if (!forAll && !forItem) {
            return std::nullopt;
        }
        AccessDecision recalled = decision;
        // A remembered password only ever allows; no refusal is remembered for passwords.
        recalled.verdict = AccessVerdict::Allow;
        recalled.reason += std::string("; the on-the-fly password was given ") +
                           (forAll ? "for an item" : "for this item") + " since the last reload (" +
                           Setting("password action", action, PasswordActionText(action)) + ")";
        return recalled;
    }
    return std::nullopt;
}

bool RememberPromptAnswer(NtDriverState& state, std::size_t item, bool allowed) {
    const std::uint32_t action = state.header.PromptAction();
    // An answer the current action does not keep is dropped. For example, a No under
    // kPromptOnceForYes returns false and stores nothing.
    if (item >= state.items.size() || !(allowed ? KeepsYes(action) : KeepsNo(action))) {
        return false;
    }
    const auto [at, added] = state.promptAnswers.emplace(item, allowed);
    // An unchanged answer is nothing new. A changed one, such as a Yes after a No under
    // kPromptOnceForYesOrNo, is overwritten and returns true.
    if (!added && at->second == allowed) {
        return false;
    }
    at->second = allowed;
    return true;
}

bool RememberPassword(NtDriverState& state, std::size_t item) {
    if (item >= state.items.size()) {
        return false;
    }
    switch (state.header.PasswordAction()) {
        case ConfigHeader::kPasswordOncePerItem:
            // insert's second is false for an item already kept, so a repeat returns false.
            return state.passwordItems.insert(item).second;
        case ConfigHeader::kPasswordOnceForAll:
            // A second password under once-for-all changes nothing and returns false.
            if (state.passwordForAll) {
                return false;
            }
            state.passwordForAll = true;
            return true;
        default:
            return false;
    }
}

// Clears all three stores together, so none of them outlives the others.
void ForgetAnswers(NtDriverState& state) {
    state.promptAnswers.clear();
    state.passwordItems.clear();
    state.passwordForAll = false;
}

}  // namespace simnt
