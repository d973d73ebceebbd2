/*
 * Wraps another platform and, for the calls it overrides, checks the fault lists filled by the
 * setup methods before forwarding. A matching fault sets the Win32 last error, adds one to
 * injected_ and returns the failure value without reaching the inner platform. Opens through
 * _lopen, _lcreat and CreateFileA record each returned handle's path in filePaths_, so _lwrite can
 * match write faults by path and _lclose or CloseHandle can forget it. LoadLibraryA likewise
 * records library file names for GetProcAddress. Device write faults are stored in the simulated
 * PC found beneath the wrapper, so Clear and the destructor reset them there.
 */
#include "platform/sim/fault_injecting_system.h"

#include <algorithm>

#include "platform/sim/device_abi.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/text.h"
#include "platform/sim/wildcard.h"
#include "platform/win32_api.h"

namespace winsim {
namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\";

// Turns forward slashes into backslashes, so patterns and paths written either way compare alike.
std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string LastComponent(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name Windows loads for a library name: ".dll" is added when there is no extension.
std::string LibraryFileName(const std::string& name) {
    // Any folder is dropped first, so "C:/WIN/IODRV" and "IODRV" both give "IODRV.dll" and compare
    // equal in LibraryMissing.
    std::string base = LastComponent(Slashed(name));
    if (base.find('.') == std::string::npos) {
        base += ".dll";
    }
    return base;
}

}  // namespace

void FaultInjectingSystem::FailOpen(std::string pathPattern, win::DWORD error) {
    // Faults are tried in the order added and the first match wins, so the earliest matching
    // pattern decides the error.
    openFaults_.push_back({Slashed(std::move(pathPattern)), error});
}

void FaultInjectingSystem::ShortWrites(win::UINT maxBytes, std::string pathPattern) {
    // Only one short-write rule is kept; a second call replaces the first, pattern and limit
    // alike.
    shortWrites_ = {Slashed(std::move(pathPattern)), maxBytes, true};
}

void FaultInjectingSystem::DiskFullAfter(std::uint64_t bytes, std::string pathPattern) {
    // As with ShortWrites, a new call replaces the rule, and `bytes` becomes a budget that _lwrite
    // counts down.
    diskFull_ = {Slashed(std::move(pathPattern)), bytes, true};
}

void FaultInjectingSystem::DeviceNotLoaded(std::string deviceName) {
    missingDevices_.push_back(std::move(deviceName));
}

FaultInjectingSystem::~FaultInjectingSystem() {
    // Clearing here also takes the driver-write bits back out of the simulated PC, which would
    // otherwise keep them after this wrapper is gone.
    Clear();
}

SimSystem* FaultInjectingSystem::Simulated() const {
    // Through any other wrappers (a tracer) down to the simulated PC.
    win::ISystem* system = &Inner();
    // Stops at the first SimSystem, or gives nullptr at the first layer that is not a
    // ForwardingSystem.
    while (system != nullptr) {
        if (auto* sim = dynamic_cast<SimSystem*>(system)) {
            return sim;
        }
        auto* wrapper = dynamic_cast<win::ForwardingSystem*>(system);
        system = wrapper == nullptr ? nullptr : &wrapper->Inner();
    }
    return nullptr;
}

bool FaultInjectingSystem::DriverWritesFail(std::string deviceName) {
    SimSystem* sim = Simulated();
    if (sim == nullptr) {
        return false;
    }
    // The bit is stored in the SimSystem, not here; the name is remembered so that Clear can set
    // that device's faults back to 0.
    sim->SetDeviceFaults(deviceName, kHalvernFaultDriverWrites);
    driverWriteFaults_.push_back(std::move(deviceName));
    return true;
}

void FaultInjectingSystem::MissingLibrary(std::string libraryName) {
    missingLibraries_.push_back(LibraryFileName(libraryName));
}

void FaultInjectingSystem::MissingExport(std::string libraryName, std::string exportName) {
    // "*" is kept as written, since LibraryFileName would turn it into "*.dll", and GetProcAddress
    // tests for "*" as plain text.
    missingExports_.push_back(
        {libraryName == "*" ? libraryName : LibraryFileName(libraryName), std::move(exportName)});
}

void FaultInjectingSystem::FailRegistryWrite(std::string valueNamePattern, win::LONG error) {
    registryFaults_.push_back({std::move(valueNamePattern), error});
}

void FaultInjectingSystem::Clear() {
    openFaults_.clear();
    shortWrites_ = {};
    diskFull_ = {};
    missingDevices_.clear();
    missingLibraries_.clear();
    missingExports_.clear();
    registryFaults_.clear();
    // Simulated() is looked up only when some device fault was set; with no SimSystem below, there
    // is nothing to reset.
    if (SimSystem* sim = driverWriteFaults_.empty() ? nullptr : Simulated()) {
        for (const std::string& device : driverWriteFaults_) {
            sim->SetDeviceFaults(device, 0);
        }
    }
    driverWriteFaults_.clear();
}

bool FaultInjectingSystem::PathMatches(const std::string& pattern, const std::string& path) {
    // Setup methods already slashed the pattern, so only the path needs converting here.
    const std::string slashed = Slashed(path);
    if (pattern.find('\\') == std::string::npos) {
        return WildcardMatch(pattern, LastComponent(slashed));
    }
    return WildcardMatch(pattern, slashed);
}

const std::string* FaultInjectingSystem::PathOf(win::HFILE file) const {
    const auto it = filePaths_.find(file);
    return it == filePaths_.end() ? nullptr : &it->second;
}

win::HFILE FaultInjectingSystem::Opened(win::HFILE file, win::LPCSTR path) {
    if (file != win::HFILE_ERROR && path != nullptr) {
        // Failed opens and null paths record nothing, so writes to such a handle are never
        // shortened; a reused handle value overwrites the old path.
        filePaths_[file] = path;
    }
    return file;
}

bool FaultInjectingSystem::OpenFails(win::LPCSTR path) {
    if (path == nullptr) {
        return false;
    }
    for (const PathFault& fault : openFaults_) {
        if (PathMatches(fault.pattern, path)) {
            ++injected_;
            win::SetLastError(fault.error);
            return true;
        }
    }
    return false;
}

bool FaultInjectingSystem::LibraryMissing(win::LPCSTR name) {
    if (name == nullptr) {
        return false;
    }
    const std::string file = LibraryFileName(name);
    for (const std::string& missing : missingLibraries_) {
        if (EqualsNoCase(missing, file)) {
            ++injected_;
            win::SetLastError(win::ERROR_MOD_NOT_FOUND);
            return true;
        }
    }
    return false;
}

// ---- files ----------------------------------------------------------------------------------

win::HFILE FaultInjectingSystem::_lopen(win::LPCSTR path, int mode) {
    // A matching path fails before the inner platform is reached, so no file is opened, and for
    // _lcreat none is created or emptied.
    if (OpenFails(path)) {
        return win::HFILE_ERROR;
    }
    // The handle is recorded with the path as the caller wrote it, which is what the write faults
    // match against.
    return Opened(Inner()._lopen(path, mode), path);
}

win::HFILE FaultInjectingSystem::_lcreat(win::LPCSTR path, int attributes) {
    if (OpenFails(path)) {
        return win::HFILE_ERROR;
    }
    return Opened(Inner()._lcreat(path, attributes), path);
}

win::UINT FaultInjectingSystem::_lwrite(win::HFILE file, win::LPCSTR buffer, win::UINT count) {
    const std::string* path = PathOf(file);
    // Writes to handles not opened through this wrapper, and empty writes, pass through untouched
    // and never use up the disk-full budget.
    if (path == nullptr || count == 0) {
        return Inner()._lwrite(file, buffer, count);
    }
    win::UINT take = count;
    bool shortened = false;
    // Each limit can only lower `take`, so with both set the smaller one wins: ShortWrites(4) and
    // a 10-byte write store 4 bytes and return 4.
    if (shortWrites_.active && PathMatches(shortWrites_.pattern, *path) &&
        shortWrites_.limit < take) {
        take = static_cast<win::UINT>(shortWrites_.limit);
        shortened = true;
    }
    bool full = false;
    // Example: DiskFullAfter(100) and a 150-byte write give take 100 and full, so 100 bytes are
    // stored, the budget drops to 0 and the call fails; the next write gets take 0.
    if (diskFull_.active && PathMatches(diskFull_.pattern, *path) && diskFull_.limit < take) {
        take = static_cast<win::UINT>(diskFull_.limit);
        full = true;
    }
    if (shortened || full) {
        ++injected_;
    }
    win::UINT written = 0;
    // With take 0 the inner write is skipped, so an exhausted disk leaves the file unchanged.
    if (take > 0) {
        written = Inner()._lwrite(file, buffer, take);
        // An inner failure is returned as it is, with its own last error, and the budget stays
        // unchanged.
        if (written == static_cast<win::UINT>(win::HFILE_ERROR)) {
            return written;
        }
    }
    // The budget shrinks by what was really stored, and the min keeps the unsigned count from
    // wrapping below zero.
    if (diskFull_.active && PathMatches(diskFull_.pattern, *path)) {
        diskFull_.limit -= std::min<std::uint64_t>(diskFull_.limit, written);
    }
    if (full) {
        win::SetLastError(win::ERROR_DISK_FULL);
        return static_cast<win::UINT>(win::HFILE_ERROR);
    }
    return written;
}

win::HFILE FaultInjectingSystem::_lclose(win::HFILE file) {
    filePaths_.erase(file);
    return Inner()._lclose(file);
}

// ---- registry -------------------------------------------------------------------------------

win::LONG FaultInjectingSystem::RegSetValueExA(win::HKEY key, win::LPCSTR name, win::DWORD reserved,
                                               win::DWORD type, const win::BYTE* data,
                                               win::DWORD size) {
    const std::string valueName = name == nullptr ? "" : name;
    for (const ValueFault& fault : registryFaults_) {
        // An empty pattern matches only the unnamed default value, with a null name counting as
        // empty; the first matching fault returns its error without calling the inner
        // RegSetValueExA.
        if (fault.pattern.empty() ? valueName.empty() : WildcardMatch(fault.pattern, valueName)) {
            ++injected_;
            return fault.error;
        }
    }
    return Inner().RegSetValueExA(key, name, reserved, type, data, size);
}

// ---- devices --------------------------------------------------------------------------------

win::HANDLE FaultInjectingSystem::CreateFileA(win::LPCSTR name, win::DWORD access, win::DWORD share,
                                              win::SECURITY_ATTRIBUTES* security,
                                              win::DWORD disposition, win::DWORD flags,
                                              win::HANDLE templateFile) {
    // A \\.\NAME open is checked only against the device list, never against the path patterns.
    if (name != nullptr &&
        std::string_view(name).substr(0, kDevicePrefix.size()) == kDevicePrefix) {
        const std::string_view device = std::string_view(name).substr(kDevicePrefix.size());
        for (const std::string& missing : missingDevices_) {
            if (EqualsNoCase(missing, device)) {
                ++injected_;
                win::SetLastError(win::ERROR_FILE_NOT_FOUND);
                return win::INVALID_HANDLE_VALUE;
            }
        }
    } else if (OpenFails(name)) {
        return win::INVALID_HANDLE_VALUE;
    }
    win::HANDLE handle =
        Inner().CreateFileA(name, access, share, security, disposition, flags, templateFile);
    if (handle != win::INVALID_HANDLE_VALUE && name != nullptr) {
        // Device and file handles alike are keyed by the handle's integer value, the same key
        // _lwrite and CloseHandle use, so write faults also reach files opened this way.
        filePaths_[static_cast<win::HFILE>(reinterpret_cast<std::intptr_t>(handle))] = name;
    }
    return handle;
}

win::BOOL FaultInjectingSystem::CloseHandle(win::HANDLE handle) {
    filePaths_.erase(static_cast<win::HFILE>(reinterpret_cast<std::intptr_t>(handle)));
    return Inner().CloseHandle(handle);
}

// ---- libraries ------------------------------------------------------------------------------

win::HMODULE FaultInjectingSystem::GetModuleHandleA(win::LPCSTR name) {
    if (LibraryMissing(name)) {
        return nullptr;
    }
    return Inner().GetModuleHandleA(name);
}

win::HMODULE FaultInjectingSystem::LoadLibraryA(win::LPCSTR name) {
    if (LibraryMissing(name)) {
        return nullptr;
    }
    win::HMODULE module = Inner().LoadLibraryA(name);
    // Only modules loaded here get a name, so a MissingExport for a named library does not touch
    // modules known only through GetModuleHandleA.
    if (module != nullptr && name != nullptr) {
        libraryNames_[module] = LibraryFileName(name);
    }
    return module;
}

win::FARPROC FaultInjectingSystem::GetProcAddress(win::HMODULE module, win::LPCSTR name) {
    const auto library = libraryNames_.find(module);
    // A value below 0x10000 is an export ordinal rather than a name pointer, as Windows passes
    // ordinals in the low word, so ordinals are never made to fail.
    if (name != nullptr && reinterpret_cast<std::uintptr_t>(name) >= 0x10000) {
        for (const ExportFault& fault : missingExports_) {
            const bool libraryMatches =
                fault.library == "*" ||
                (library != libraryNames_.end() && EqualsNoCase(fault.library, library->second));
            // Export names compare case-sensitively, as GetProcAddress does, while library names
            // ignore case.
            if (libraryMatches && fault.exportName == name) {
                ++injected_;
                win::SetLastError(win::ERROR_PROC_NOT_FOUND);
                return nullptr;
            }
        }
    }
    return Inner().GetProcAddress(module, name);
}

}  // namespace winsim
