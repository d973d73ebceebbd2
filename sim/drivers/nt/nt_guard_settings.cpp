/*
 * Reads the program guard's values from the Parameters key of the service in the machine's
 * LocalMachine hive, and derives the path of SAFEMOD.CFG from them. Read returns the defaults
 * untouched when the hive cannot be read or the key is absent, and each value that is missing or
 * too short falls back separately through Text and Number.
 */
#include "sim/drivers/nt/nt_guard_settings.h"

#include <cstring>

#include "common/byte_order.h"
#include "common/registry_keys.h"
#include "platform/sim/machine.h"
#include "platform/sim/registry_hives.h"

namespace simnt {
namespace {

// Stops at the first NUL or at the end of the data, so a terminated string loses its terminator
// and an unterminated one is still read whole.
std::string Text(const winsim::RegValue* value) {
    if (value == nullptr) {
        return {};
    }
    const auto* data = reinterpret_cast<const char*>(value->data.data());
    return std::string(data, strnlen(data, value->data.size()));
}

// Data shorter than 4 bytes reads as 0, which for the action means none.
std::uint32_t Number(const winsim::RegValue* value) {
    if (value == nullptr || value->data.size() < 4) {
        return 0;
    }
    return halvern::GetU32(value->data, 0);
}

}  // namespace

NtGuardSettings NtGuardSettings::Read(const winsim::Machine& machine) {
    NtGuardSettings settings;
    winsim::RegKey root;
    if (winsim::RegistryHives(machine.RegistryDirectory()).Read(winsim::Hive::LocalMachine, root) !=
        0) {
        return settings;
    }
    const winsim::RegKey* key =
        root.Find({"System", "CurrentControlSet", "Services", "Halvgate", "Parameters"});
    if (key == nullptr) {
        return settings;
    }
    settings.applicationPath = Text(key->FindValue(halvern::reg::kApplicationPath));
    settings.action = Number(key->FindValue(halvern::reg::kActionOnMaliciousAccess));
    // Only exactly 1 turns logging on; 2 or any other value leaves it off.
    settings.logToFile = Number(key->FindValue(halvern::reg::kLogToFile)) == 1;
    settings.logFileName = Text(key->FindValue(halvern::reg::kLogFileName));
    return settings;
}

std::string NtGuardSettings::SafeModuleFile() const {
    std::string path = applicationPath;
    if (!path.empty() && path.back() != '\\') {
        path.push_back('\\');
    }
    return path + "SAFEMOD.CFG";
}

}  // namespace simnt
