// halvern-machine location: plays what the setup program and the configuration location dialog
// leave in the registry about where the configuration is kept, so that a boot (hvcheck) or an
// Apply of Halvgate (reflection on Windows 9x) finds it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "platform/sim/sim_system.h"
#include "platform/win32_api.h"
#include "sim/machine_tool/verbs.h"

namespace halvern_machine {
namespace {

// The file the 9x loader takes from a custom directory, and the one reflection writes there.
constexpr const char* kWin9xConfigFile = "HVCFG.CFG";
// Reads of the location use the registry's capacities: 250 bytes, 180 through the VxD key.
constexpr win::DWORD kNtPathCapacity = 250;
constexpr win::DWORD kVxdPathCapacity = 180;

// A separator is added only when missing: "D:\CFG" and "D:\CFG\" both give "D:\CFG\HVCFG.CFG", and
// an empty directory gives "\HVCFG.CFG".
std::string JoinFile(std::string directory, const char* file) {
    if (directory.empty() || directory.back() != '\\') {
        directory.push_back('\\');
    }
    return directory + file;
}

// The size counts the terminating NUL; 9x stores the text as a legacy binary value, and NT stores
// it as a string in the service key.
bool WriteText(bool win9x, const char* name, const std::string& text) {
    halvern::CRegistryStore store;
    const auto size = static_cast<win::DWORD>(text.size() + 1);
    return win9x ? store.WriteLegacyBinaryValue(name, text.c_str(), size)
                 : store.WriteStringValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, name,
                                          text.c_str(), size);
}

// On 9x the choice is narrowed to one byte, which holds the 0, 1 and 2 written here; NT stores all
// four bytes as a binary value.
bool WriteChoice(bool win9x, std::uint32_t choice) {
    halvern::CRegistryStore store;
    if (win9x) {
        const auto code = static_cast<std::uint8_t>(choice);
        return store.WriteLegacyBinaryValue(halvern::reg::kLocationCode, &code, 1);
    }
    return store.WriteBinaryValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                  halvern::reg::kConfigLoc, &choice, sizeof choice);
}

void PrintLocation(bool win9x) {
    halvern::CRegistryStore store;
    // Zero-filled with one byte more than any read below is given, so path.data() stays terminated
    // even after a read of the full capacity.
    std::array<char, kNtPathCapacity + 1> path{};
    // Starts at zero, so a value that cannot be read is shown as default.
    std::uint32_t choice = 0;
    std::uint8_t modifiable = 0;
    bool havePath = false;
    if (win9x) {
        store.ReadLegacyValue(halvern::reg::kLocationCode, &choice, 1);
        havePath =
            store.ReadLegacyValue(halvern::reg::kCustomLocation, path.data(), kVxdPathCapacity);
        store.ReadLegacyValue(halvern::reg::kCustomModifiable, &modifiable, 1);
    } else {
        store.ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, halvern::reg::kConfigLoc,
                        &choice, sizeof choice);
        havePath = store.ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                   halvern::reg::kConfigLocation, path.data(), kNtPathCapacity);
    }
    // 0 and 1 mean the same on both families, and 2 is reflect only on 9x; any other value,
    // including 2 on NT, is shown as custom for the dialog.
    const char* meaning =
        choice == 0   ? "default"
        : choice == 1 ? "custom: hvcheck copies from the directory at boot"
        : win9x && choice == 2
            ? (modifiable == 2 ? "reflect: each Apply copies the driver's file to the path"
                               : "reflect, but CustomModifiable is not 2: nothing is copied")
            : "custom for the dialog, not for hvcheck";
    std::printf("%s %u (%s)\n", win9x ? "LocationCode" : "nConfigLoc", choice, meaning);
    // When no path was read, "(none)" is printed; the quoted temporary string lives until printf
    // returns, so its c_str stays valid.
    std::printf("%s %s\n", win9x ? "CustomLocation" : "ConfigLocation",
                havePath ? ("\"" + std::string(path.data()) + "\"").c_str() : "(none)");
    if (win9x) {
        std::printf("CustomModifiable %u\n", modifiable);
    }
}

int RunLocation(const Arguments& args) {
    // No arguments give an empty action, which writes nothing and only prints the current values.
    const std::string action = args.empty() ? "" : args[0];
    const bool needsDirectory = action == "custom" || action == "reflect";
    if (!action.empty() && action != "default" && !needsDirectory) {
        return UsageError("location", "unknown action \"" + action + "\"");
    }
    // custom and reflect take exactly one directory; default and the bare form take none.
    if (needsDirectory && args.size() != 2) {
        return UsageError("location", action + " takes one DIRECTORY (a Windows path)");
    }
    if (!needsDirectory && args.size() > 1) {
        return UsageError("location", "unexpected \"" + args[1] + "\"");
    }
    std::optional<winsim::Machine> machine = OpenMachine();
    if (!machine) {
        return kExitFailed;
    }
    const bool win9x = machine->Settings().family == winsim::Family::Win9x;
    // reflect on NT is refused before anything is written.
    if (action == "reflect" && !win9x) {
        return Failure("location reflect: reflection exists on Windows 9x machines only");
    }
    // The machine is moved into the SimSystem and must not be used after this line; the registry
    // stores below are all created while installed is alive.
    winsim::SimSystem system(std::move(*machine));
    const win::ScopedSystem installed(system);

    bool ok = true;
    // default writes only the choice, so a stored path stays in the registry.
    if (action == "default") {
        ok = WriteChoice(win9x, 0);
    } else if (action == "custom") {
        // The && chain stops at the first failing write, so a failed choice write leaves the path
        // unwritten.
        ok = WriteChoice(win9x, 1) &&
             WriteText(win9x, win9x ? halvern::reg::kCustomLocation : halvern::reg::kConfigLocation,
                       args[1]);
    } else if (action == "reflect") {
        // The setup that enables reflection names the file itself: reflection copies to the
        // text as stored, and HVCFG.CFG is the name the loader looks for in a custom directory.
        const std::uint8_t two = 2;
        // reflect always uses the 9x forms, since NT machines were refused above; "D:\CFG" stores
        // LocationCode 2, CustomLocation "D:\CFG\HVCFG.CFG" and CustomModifiable 2.
        ok = WriteChoice(true, 2) &&
             WriteText(true, halvern::reg::kCustomLocation, JoinFile(args[1], kWin9xConfigFile)) &&
             halvern::CRegistryStore().WriteLegacyBinaryValue(halvern::reg::kCustomModifiable, &two,
                                                              1);
    }
    if (!ok) {
        return Failure("location: the registry of the machine cannot be written");
    }
    // The values are read back after writing, so the output shows what the registry now holds.
    PrintLocation(win9x);
    return kExitOk;
}

}  // namespace

extern const Verb kLocationVerb = {
    "location", "where the configuration is kept: default, custom DIR, reflect DIR (9x)",
    "Usage: halvern-machine location [default | custom DIRECTORY | reflect DIRECTORY]\n"
    "Shows, or sets as the setup program and the configuration location dialog would, where\n"
    "the configuration is kept (DIRECTORY is a Windows path of the machine, e.g. D:\\CFG):\n"
    "  default            the driver's own place (nConfigLoc / LocationCode 0);\n"
    "  custom DIRECTORY   a custom directory that hvcheck copies from at boot (value 1):\n"
    "                     DO2000IF.CFG and DO2000MF.CFG on NT, HVCFG.CFG on 9x;\n"
    "  reflect DIRECTORY  Windows 9x only, the setup that enables reflection: LocationCode 2,\n"
    "                     CustomModifiable 2 and CustomLocation DIRECTORY\\HVCFG.CFG, so that\n"
    "                     each Apply of Halvgate copies the driver's configuration file there.\n"
    "The NT values live in the service key, the 9x values in the VxD key. Without an action\n"
    "it prints the values. Exit codes: 0 done, 1 no machine or the registry cannot be\n"
    "written (or reflect on an NT machine), 2 wrong usage.\n",
    RunLocation};

}  // namespace halvern_machine
