/*
 * Decides whether the simulated NT driver blocks a program start. ModuleNameOf cuts a program path
 * down to a bare module name. DecideProgramStart then checks, in order, the protection switch, the
 * header's protection status, the authorized list, the unauthorized list and that list's "*"
 * entry, and returns the first match with a one-phrase reason. Names compare without case for
 * ASCII letters only.
 */
#include "sim/drivers/nt/nt_program_guard.h"

#include <algorithm>

namespace simnt {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        // Only A to Z fold (adding 32 turns 'A' into 'a'); every other byte must match exactly.
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool Lists(const std::vector<std::string>& list, std::string_view module) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& name) { return SameName(name, module); });
}

}  // namespace

std::string ModuleNameOf(std::string_view program) {
    // Backslash, slash and colon all end a folder or drive, so "C:notepad.exe" gives "notepad".
    // Only the last dot is cut, so "a.b.exe" gives "a.b", and a name without a dot stays whole.
    const std::size_t slash = program.find_last_of("\\/:");
    std::string_view file = slash == std::string_view::npos ? program : program.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

GuardDecision DecideProgramStart(const NtDriverState& state, std::string_view module) {
    if (!state.protectionOn) {
        return {false, "protection is switched off"};
    }
    if (state.header.ProtectionStatus() != 1) {
        return {false, "the protection status is inactive"};
    }
    // The authorized list is checked first, so a module in both lists, or one caught by "*", is
    // let through.
    if (Lists(state.authorizedModules, module)) {
        return {false, "module " + std::string(module) + " is authorized"};
    }
    if (Lists(state.unauthorizedModules, module)) {
        return {true, "module " + std::string(module) + " is unauthorized"};
    }
    // "*" counts only as a whole list entry, since SameName compares full names; it catches every
    // module that was not authorized above.
    if (Lists(state.unauthorizedModules, "*")) {
        return {true, "module " + std::string(module) + " is not authorized (\"*\")"};
    }
    return {false, "module " + std::string(module) + " is not in the unauthorized list"};
}

}  // namespace simnt
