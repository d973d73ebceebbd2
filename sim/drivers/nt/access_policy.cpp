/*
 * Decides what the simulated NT driver does with one access by walking the loaded item list, and
 * checks a typed on-the-fly password. Item masks work inverted: a right's bit clear means the item
 * restricts it, and the two action bits select Prompt or Ask Password when clear, Disable when
 * both are set.
 */
#include "sim/drivers/nt/access_policy.h"

#include "common/item_rights.h"
#include "common/password_codec.h"
#include "sim/drivers/nt/item_path_match.h"

namespace simnt {

namespace {

// The prompt bit is tested first, so a mask with both action bits clear gives Prompt; only a mask
// with both bits set gives Deny.
AccessVerdict ActionOf(std::uint32_t mask) {
    if ((mask & halvern::kPromptBit) == 0) {
        return AccessVerdict::Prompt;
    }
    if ((mask & halvern::kAskPasswordBit) == 0) {
        return AccessVerdict::AskPassword;
    }
    return AccessVerdict::Deny;
}

// Deny and any other value are named Disable, the action that produces Deny.
std::string_view ActionName(AccessVerdict action) {
    switch (action) {
        case AccessVerdict::Prompt:
            return "Prompt";
        case AccessVerdict::AskPassword:
            return "Ask Password";
        default:
            return "Disable";
    }
}

}  // namespace

std::string_view AccessVerdictName(AccessVerdict verdict) {
    switch (verdict) {
        case AccessVerdict::Allow:
            return "allowed";
        case AccessVerdict::Deny:
            return "denied";
        case AccessVerdict::Prompt:
            return "held for the user's decision";
        case AccessVerdict::AskPassword:
            return "held for the on-the-fly password";
    }
    // Reached only for a value outside the enum.
    return "denied";
}

AccessDecision DecideAccess(const NtDriverState& state, const AccessOperation& operation,
                            std::string_view path) {
    if (!state.protectionOn) {
        return {AccessVerdict::Allow, std::nullopt, "protection is switched off"};
    }
    // Any protection status other than 1 lets every access through.
    if (state.header.ProtectionStatus() != 1) {
        return {AccessVerdict::Allow, std::nullopt, "the protection status is inactive"};
    }
    if (operation.rightBit == 0) {
        return {AccessVerdict::Allow, std::nullopt,
                std::string("no item right restricts ") + operation.name};
    }
    // The first active item in list order that both restricts the right and covers the path
    // decides. Later items are never consulted, and the item's index goes back with the verdict.
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const NtItem& item = state.items[i];
        if (item.status != halvern::kStatusActive || (item.mask & operation.rightBit) != 0 ||
            !ItemCoversPath(item.path, path)) {
            continue;
        }
        const AccessVerdict action = ActionOf(item.mask);
        return {action, i,
                "item " + item.path + " restricts " + operation.rightName + " (action " +
                    std::string(ActionName(action)) + ")"};
    }
    return {AccessVerdict::Allow, std::nullopt,
            std::string("no active item restricts ") + operation.rightName + " on " +
                std::string(path)};
}

bool FlyPasswordMatches(const halvern::ConfigHeader& header, std::string_view typed) {
    // The length limit comes before any decoding, and an embedded NUL is refused because the codec
    // gets a C string, which would end at that NUL and compare a shorter text.
    if (header.FlyPasswordSet() == 0 || typed.size() > kMaxFlyPasswordLength ||
        typed.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::string text(typed);
    return halvern::CPasswordCodec().Matches(text.c_str(), header.FlyPassword().data());
}

}  // namespace simnt
