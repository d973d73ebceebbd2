// The program guard as the simulated NT driver plays it when a program of the machine starts:
// a module in the unauthorized list ("*" stands for every module) and not in the authorized
// list is a malicious start. The lists are those of the last reload; nothing is guarded while
// protection is switched off or the configuration's protection status is not active. Module
// names compare without regard to case.
#pragma once

#include <string>
#include <string_view>

#include "sim/drivers/nt/nt_driver_state.h"

namespace simnt {

struct GuardDecision {
    bool guarded = false;
    std::string reason;  // one phrase
};

// The file name of a program without its folder and extension ("C:\WINDOWS\notepad.exe" gives
// "notepad").
std::string ModuleNameOf(std::string_view program);

GuardDecision DecideProgramStart(const NtDriverState& state, std::string_view module);

}  // namespace simnt
