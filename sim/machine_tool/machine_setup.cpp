/*
 * Installs the Halvern suite into a simulated machine. InstallSuite writes a shell launcher at the
 * Windows path of each Launchers entry, pointing at the host program in the bin folder. It then
 * writes the registry values, registers the family's protection driver as a device and sets up its
 * store, copies the optional helper libraries into the system folder, and finally saves the
 * machine settings. HostPathForNew maps a Windows path onto the host and creates missing parent
 * folders. The registry helpers create a key path inside one Update call. A host program that is
 * not built yet is noted and does not stop the install; other failures return false with a
 * message.
 */
#include "sim/machine_tool/machine_setup.h"

#include <sys/stat.h>

#include <system_error>

#include "platform/sim/host_file.h"
#include "platform/sim/registry_hives.h"
#include "platform/sim/text.h"
#include "sim/drivers/9x/vxd_driver_store.h"
#include "sim/drivers/nt/nt_driver_store.h"

namespace halvern_machine {
namespace fs = std::filesystem;

// Built once on the first call. Each entry pairs a machine path with the name of a host executable
// in the bin folder.
const std::vector<LauncherEntry>& Launchers() {
    // The host program names are the executables the build puts into the bin folder.
    static const std::vector<LauncherEntry> kLaunchers = {
        {"C:\\Program Files\\Halvern\\halvgate.exe", "halvgate"},
        {"C:\\Program Files\\Halvern\\halvask.exe", "halvask"},
        {"C:\\Program Files\\Halvern\\halvidle.exe", "halvidle"},
        {"C:\\Program Files\\Halvern\\hvcheck.exe", "hvcheck"},
        {"C:\\Program Files\\Halvern\\uninst.exe", "halvern-uninstaller"},
        {"C:\\WINDOWS\\notepad.exe", "halvern-notepad"},
        {kBrowserPath, "halvern-browser"},
    };
    return kLaunchers;
}

namespace {

// Wraps text in single quotes for /bin/sh and turns each ' into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// For example, "C:\x" becomes its four bytes plus a zero, five in all.
std::vector<std::uint8_t> StringValue(const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);  // REG_SZ with its terminator, as the setup program writes it
    return data;
}

// Creates every missing key along keyPath, then sets the value, replacing one of the same name.
// The hive is always reported as changed, even when the value was already equal.
bool SetString(const winsim::RegistryHives& hives, winsim::Hive hive, const std::string& keyPath,
               const std::string& name, const std::string& text, std::string& error) {
    const win::DWORD result =
        hives.Update(hive, [&](winsim::RegKey& root, bool& changed) -> win::DWORD {
            winsim::RegKey* key = &root;
            for (const std::string& part : winsim::SplitPath(keyPath, "\\")) {
                key = &key->CreateChild(part);
            }
            key->SetValue(winsim::RegValue{name, win::REG_SZ, StringValue(text)});
            changed = true;
            return win::ERROR_SUCCESS;
        });
    if (result != win::ERROR_SUCCESS) {
        error = "cannot write the registry value " + keyPath + "\\" + name + " (error " +
                std::to_string(result) + ")";
        return false;
    }
    return true;
}

bool SetBinaryUnlessPresent(const winsim::RegistryHives& hives, const std::string& keyPath,
                            const std::string& name, std::vector<std::uint8_t> data,
                            std::string& error) {
    const win::DWORD result =
        hives.Update(winsim::Hive::LocalMachine, [&](winsim::RegKey& root, bool& changed) {
            winsim::RegKey* key = &root;
            for (const std::string& part : winsim::SplitPath(keyPath, "\\")) {
                key = &key->CreateChild(part);
            }
            // A value the machine has already (rewire) is the user's: it stays.
            if (key->FindValue(name) == nullptr) {
                key->SetValue(winsim::RegValue{name, win::REG_BINARY, std::move(data)});
                changed = true;
            }
            // The lambda's return type is deduced, so the DWORD is spelled out to match the other
            // branch-free return.
            return win::DWORD{win::ERROR_SUCCESS};
        });
    if (result != win::ERROR_SUCCESS) {
        error = "cannot write the registry value " + keyPath + "\\" + name + " (error " +
                std::to_string(result) + ")";
        return false;
    }
    return true;
}

// The legacy values of the VxD key as a fresh 9x install leaves them: the default
// configuration location (a 1-byte code; no custom location text is written, so none is
// there to copy to), and no copying back to a custom location.
bool WriteVxdKeyDefaults(const winsim::RegistryHives& hives, std::string& error) {
    // && stops at the first failure, leaving that value's message in error.
    return SetBinaryUnlessPresent(hives, kVxdKey, "LocationCode", {0}, error) &&
           SetBinaryUnlessPresent(hives, kVxdKey, "CustomModifiable", {0}, error);
}

// Only makes the key path exist; the hive is reported as changed even when every part already
// existed.
bool CreateKey(const winsim::RegistryHives& hives, winsim::Hive hive, const std::string& keyPath,
               std::string& error) {
    const win::DWORD result =
        hives.Update(hive, [&](winsim::RegKey& root, bool& changed) -> win::DWORD {
            winsim::RegKey* key = &root;
            for (const std::string& part : winsim::SplitPath(keyPath, "\\")) {
                key = &key->CreateChild(part);
            }
            changed = true;
            return win::ERROR_SUCCESS;
        });
    if (result != win::ERROR_SUCCESS) {
        error =
            "cannot create the registry key " + keyPath + " (error " + std::to_string(result) + ")";
        return false;
    }
    return true;
}

}  // namespace

// The script checks that the host program is executable; otherwise it exits 127 with a message
// naming the machine path. Both paths are shell-quoted so that blanks and quotes survive, and exec
// replaces the shell while passing every argument on.
std::string LauncherScript(const std::string& machinePath, const fs::path& hostProgram) {
    const std::string program = ShellQuote(hostProgram.string());
    return "#!/bin/sh\n"
           "# " +
           machinePath +
           " of a Halvern machine: starts the host program behind it.\n"
           "program=" +
           program +
           "\n"
           "if [ ! -x \"$program\" ]; then\n"
           "    printf '%s%s%s\\n' \"halvern: $program is not built, so \" " +
           ShellQuote(machinePath) +
           " \" cannot start\" >&2\n"
           "    exit 127\n"
           "fi\n"
           "exec \"$program\" \"$@\"\n";
}

bool HostPathForNew(const winsim::Machine& machine, const std::string& windowsPath, fs::path& out,
                    std::string& error) {
    std::string normal;
    if (!winsim::Machine::Normalize(windowsPath, "C:\\", normal)) {
        error = "not a Windows path: " + windowsPath;
        return false;
    }
    // normal starts with the two-character drive, such as "C:". For "C:\A\B\f.exe", the loop
    // creates C:\A and C:\A\B where missing, but not f.exe.
    const std::vector<std::string> parts = winsim::SplitPath(normal.substr(2), "\\");
    std::string prefix = normal.substr(0, 2);
    // i + 1 < size skips the last part, the file itself; with a single part, no folder is made.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        prefix += "\\" + parts[i];
        winsim::HostPath where;
        const win::DWORD result = machine.Resolve(prefix, "C:\\", where);
        if (result != win::ERROR_SUCCESS) {
            error = "cannot reach " + prefix + " (error " + std::to_string(result) + ")";
            return false;
        }
        if (!where.exists) {
            std::error_code ec;
            // create_directory makes one level only; earlier iterations have already made its
            // parents.
            fs::create_directory(where.path, ec);
            if (ec) {
                error = "cannot create " + where.path.string() + ": " + ec.message();
                return false;
            }
        }
    }
    winsim::HostPath where;
    // The last part is resolved but not created; the caller writes it.
    const win::DWORD result = machine.Resolve(normal, "C:\\", where);
    if (result != win::ERROR_SUCCESS) {
        error = "cannot reach " + normal + " (error " + std::to_string(result) + ")";
        return false;
    }
    out = where.path;
    return true;
}

bool WriteLauncher(const winsim::Machine& machine, const std::string& machinePath,
                   const fs::path& hostProgram, std::string& error) {
    fs::path host;
    if (!HostPathForNew(machine, machinePath, host, error) ||
        !winsim::ReplaceFile(host, LauncherScript(machinePath, hostProgram), error)) {
        return false;
    }
    ::chmod(host.c_str(), 0755);
    return true;
}

bool InstallSuite(winsim::Machine& machine, const fs::path& binDir, std::vector<std::string>& notes,
                  std::string& error, std::uint32_t vxdCapacity) {
    // A launcher is written even before its host program is built; the script itself reports that
    // at start time.
    for (const LauncherEntry& entry : Launchers()) {
        const fs::path program = binDir / entry.hostProgram;
        if (!WriteLauncher(machine, entry.machinePath, program, error)) {
            return false;
        }
        std::error_code ec;
        if (!fs::exists(program, ec)) {
            notes.push_back(std::string(entry.machinePath) + ": " + program.string() +
                            " is not built yet; its launcher is written anyway");
        }
    }

    const winsim::Family family = machine.Settings().family;
    const winsim::RegistryHives hives(machine.RegistryDirectory());
    // ApplicationPath under kServiceKey is written for both families; the VxD key and its values
    // are added only on Win9x.
    if (!SetString(hives, winsim::Hive::LocalMachine, kServiceKey, "ApplicationPath", kInstallDir,
                   error)) {
        return false;
    }
    if (family == winsim::Family::Win9x &&
        (!CreateKey(hives, winsim::Hive::LocalMachine, kVxdKey, error) ||
         !SetString(hives, winsim::Hive::LocalMachine, kVxdKey, "ApplicationPath", kInstallDir,
                    error) ||
         !WriteVxdKeyDefaults(hives, error))) {
        return false;
    }
    // The default value (empty name) of http\shell\open\command names the browser launcher in
    // quotes.
    if (!SetString(hives, winsim::Hive::ClassesRoot, "http\\shell\\open\\command", "",
                   std::string("\"") + kBrowserPath + "\"", error)) {
        return false;
    }

    // The protection driver of the family, listed as loaded.
    winsim::MachineSettings& settings = machine.MutableSettings();
    // The NT family gets the Halvgate device and an allocated driver store. Every other family
    // gets nolx and a VxD store sized by vxdCapacity.
    if (family == winsim::Family::Nt) {
        settings.devices["Halvgate"] = {(binDir / "libhalvern_nt_driver.so").string(),
                                        winsim::Family::Nt};
        if (!simnt::NtDriverStore::Allocate(machine.Directory(), error)) {
            return false;
        }
    } else {
        settings.devices["nolx"] = {(binDir / "libhalvern_9x_driver.so").string(),
                                    winsim::Family::Win9x};
        if (!sim9x::VxdDriverStore::Install(machine, vxdCapacity, error)) {
            return false;
        }
    }

    // The activation helper and the request-slot library, when they are built.
    for (const auto& [built, installed] :
         {std::pair<const char*, const char*>{"libzuvud.so", "zuvud.dll"},
          {"libqtdrv.so", "qtdrv.dll"}}) {
        const fs::path source = binDir / built;
        const std::string target = winsim::JoinWindowsPath(settings.systemDir, installed);
        std::error_code ec;
        // A library that is not built is only noted; the install goes on without it.
        if (!fs::exists(source, ec)) {
            notes.push_back(target + ": " + source.string() + " is not built yet; not installed");
            continue;
        }
        fs::path host;
        if (!HostPathForNew(machine, target, host, error)) {
            return false;
        }
        // overwrite_existing replaces a copy left by an earlier install.
        fs::copy_file(source, host, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + source.string() + " to " + host.string() + ": " + ec.message();
            return false;
        }
    }
    // The settings changed above, including devices, reach disk only through this save. An earlier
    // failure returns before it, while launchers, registry values and copied files already written
    // stay in place.
    return machine.Save(error);
}

}  // namespace halvern_machine
