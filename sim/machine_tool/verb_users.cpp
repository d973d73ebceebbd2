// halvern-machine users add NAME [--rights] | users remove NAME: the named users the 9x driver
// keeps, as its own user administration would set them up.
#include <cstdio>
#include <string>

#include "sim/drivers/9x/vxd_config_location.h"
#include "sim/drivers/9x/vxd_driver_store.h"
#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

// Changes the driver's users under its lock; the configuration file is written first, and the
// change is the driver's only when the file took it.
int ChangeUsers(const winsim::Machine& machine,
                const std::function<std::string(sim9x::VxdConfig&)>& edit,
                const std::string& done) {
    // The store's Update runs the lambda and keeps the state only when it returns true. problem
    // carries the reason when either the edit or the file write refuses.
    sim9x::VxdDriverStore store(machine.Directory());
    std::string problem;
    const bool kept = store.Update([&](sim9x::VxdDriverState& state) {
        // The edit works on a copy, so a refused edit or a failed file write leaves state.config
        // untouched.
        sim9x::VxdConfig changed = state.config;
        problem = edit(changed);
        if (!problem.empty()) {
            return false;
        }
        if (!sim9x::WriteConfigFile(store.ConfigLocation(), changed, false, problem)) {
            return false;
        }
        state.config = std::move(changed);
        return true;
    });
    // A problem from the edit or the write is reported ahead of a failure of the store itself,
    // whose message comes from LastError.
    if (!problem.empty()) {
        return Failure("users: " + problem);
    }
    if (!kept) {
        return Failure("users: the driver's state cannot be kept: " + store.LastError());
    }
    std::printf("%s\n", done.c_str());
    return kExitOk;
}

// Rejects ASCII control bytes (below 0x20, and DEL). Bytes from 0x80 up pass, so the size check in
// RunUsers counts bytes of a multibyte name, not characters.
bool PlainName(const std::string& name) {
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

int RunUsers(const Arguments& args) {
    if (args.empty() || (args[0] != "add" && args[0] != "remove")) {
        return UsageError("users", "say add or remove");
    }
    const bool add = args[0] == "add";
    bool rights = false;
    std::string name;
    bool haveName = false;
    // "--rights" is an option only for add; for remove it falls through to the unknown-option
    // error. Any argument beginning with "--" is taken as an option, never as a name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (add && args[i] == "--rights") {
            rights = true;
        } else if (args[i].rfind("--", 0) == 0) {
            return UsageError("users", "unknown option \"" + args[i] + "\"");
        } else if (haveName) {
            return UsageError("users", "one name only (quote a name that has blanks)");
        } else {
            name = args[i];
            haveName = true;
        }
    }
    // Catches both a missing name and an empty argument such as "".
    if (name.empty()) {
        return UsageError("users", "give the user's name");
    }
    // The limit is the driver's user name field, sim9x::kMaxUserNameChars, compared with the
    // string's size in bytes.
    if (name.size() > sim9x::kMaxUserNameChars || !PlainName(name)) {
        return UsageError("users",
                          "a user name has 1 to 16 characters and no control "
                          "characters: \"" +
                              name + "\" does not fit the driver's field");
    }
    const std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitFailed;
    }
    // Named users exist only in the 9x driver's configuration, so any other family is refused
    // after the machine is opened.
    if (machine->Settings().family != winsim::Family::Win9x) {
        return Failure("users: named users are the 9x driver's; this is an NT machine");
    }
    if (add) {
        return ChangeUsers(
            *machine,
            [&](sim9x::VxdConfig& config) -> std::string {
                // A duplicate is refused before the capacity check, so adding an existing name to
                // a full table reports the duplicate.
                if (config.FindUser(name) != nullptr) {
                    return "the driver has a user " + name + " already";
                }
                if (config.users.size() >= sim9x::kMaxUsers) {
                    return "the driver keeps at most " + std::to_string(sim9x::kMaxUsers) +
                           " users";
                }
                sim9x::VxdUser user;
                user.name = name;
                // The new user gets either the tools right or no rights; the other fields of
                // VxdUser keep their defaults.
                user.rights = rights ? halvern::UserRecord::kToolsRight : 0;
                config.users.push_back(user);
                return {};
            },
            "Added user " + name +
                (rights ? " (may uninstall, make a rescue disk and move the configuration)" : ""));
    }
    return ChangeUsers(
        *machine,
        [&](sim9x::VxdConfig& config) -> std::string {
            // Only the first matching user is erased, and the lambda returns at once because erase
            // invalidates it.
            for (auto it = config.users.begin(); it != config.users.end(); ++it) {
                if (sim9x::SameUserName(it->name, name)) {
                    config.users.erase(it);
                    return {};
                }
            }
            return "the driver has no user " + name;
        },
        "Removed user " + name);
}

}  // namespace

extern const Verb kUsersVerb = {
    "users", "add or remove a named user of the 9x driver",
    "Usage: halvern-machine users add NAME [--rights]\n"
    "       halvern-machine users remove NAME\n"
    "Plays the 9x driver's own user administration on a 9x machine: adds a named user\n"
    "(1 to 16 characters; names are compared without regard to case), active, without\n"
    "password or items, or removes one with its items. --rights lets the user uninstall,\n"
    "make a rescue disk and move the configuration (bit 0 of byte 153 of the user record).\n"
    "A positive user count makes Halvgate use the per-user requests. `show` lists the users.\n"
    "Exit codes: 0 done, 1 no 9x machine, a user already there (add) or missing (remove),\n"
    "or the driver's configuration file could not be written; 2 wrong usage.\n",
    RunUsers};

}  // namespace halvern_machine
