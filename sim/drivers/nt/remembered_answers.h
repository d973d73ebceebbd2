// The user's answers the NT driver keeps between two reloads, so that a question does not come
// back for an item as often as the header's prompt action (offset 90) and password action
// (offset 94) say:
//   prompt action 2 / 3 / 4: a Yes / a No / either answer for an item decides its later
//   accesses without asking; 1 (and any value the settings never write) asks every time;
//   password action 2: the right on-the-fly password for an item lets its later accesses
//   through; 3: once for every Ask Password item; 1 (and any other value) asks every time.
// A wrong password is never remembered. A reload and a new boot forget everything.
#pragma once

#include <cstddef>
#include <optional>

#include "sim/drivers/nt/access_policy.h"
#include "sim/drivers/nt/nt_driver_state.h"

namespace simnt {

// For a decision that would ask (Prompt or Ask Password), the remembered answer that decides it
// instead: Allow or Deny, with the reason extended. Nothing when the question must be asked.
std::optional<AccessDecision> RecallAnswer(const NtDriverState& state,
                                           const AccessDecision& decision);

// Keeps the user's answer to the question about item `item` when the prompt action says so;
// true when something new was kept.
bool RememberPromptAnswer(NtDriverState& state, std::size_t item, bool allowed);
// Keeps that the right on-the-fly password was given for item `item`, as the password action
// says; true when something new was kept.
bool RememberPassword(NtDriverState& state, std::size_t item);

void ForgetAnswers(NtDriverState& state);

// The texts of the two settings as the Action Settings dialog words them.
const char* PromptActionText(std::uint32_t action);
const char* PasswordActionText(std::uint32_t action);

}  // namespace simnt
