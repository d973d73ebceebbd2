// A platform for tests that wraps another (usually the SimSystem of a test machine) and makes
// chosen calls fail as a real PC sometimes does; every other call goes to the wrapped one.
//
//     halvern_test::TestMachine pc;
//     winsim::FaultInjectingSystem faults(pc.System());
//     win::ScopedSystem installed(faults);
//     faults.DiskFullAfter(100);          // the 101st byte written fails with ERROR_DISK_FULL
//     faults.FailOpen("*.CFG", win::ERROR_SHARING_VIOLATION);
//
// Path patterns use Windows wildcards (wildcard.h), case-insensitively; a pattern without a
// backslash is matched against the last component only ("DO2000IF.CFG" matches it in any
// folder). A pattern with one is matched against the whole path as the caller wrote it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/forwarding_system.h"

namespace winsim {

class SimSystem;

class FaultInjectingSystem : public win::ForwardingSystem {
  public:
    explicit FaultInjectingSystem(win::ISystem& inner) : ForwardingSystem(inner) {}
    ~FaultInjectingSystem() override;
    FaultInjectingSystem(const FaultInjectingSystem&) = delete;
    FaultInjectingSystem& operator=(const FaultInjectingSystem&) = delete;

    // _lopen, _lcreat and CreateFileA (of files) on a matching path fail with `error`.
    void FailOpen(std::string pathPattern, win::DWORD error = win::ERROR_ACCESS_DENIED);
    // Each _lwrite to a file opened by a matching path takes at most `maxBytes` and returns
    // that count.
    void ShortWrites(win::UINT maxBytes, std::string pathPattern = "*");
    // The disk fills after `bytes` more bytes written to matching files: the write that passes
    // the limit stores the part that fits and fails with ERROR_DISK_FULL, later writes store
    // nothing.
    void DiskFullAfter(std::uint64_t bytes, std::string pathPattern = "*");
    // CreateFileA("\\.\NAME") fails with ERROR_FILE_NOT_FOUND, as for a driver not loaded.
    void DeviceNotLoaded(std::string deviceName);
    // The simulated driver of that device cannot write its own files (its configuration file),
    // as on a full or write-protected disk; it answers its requests as it then does. Works when
    // a simulated PC lies beneath this wrapper (false otherwise, and nothing is set).
    bool DriverWritesFail(std::string deviceName);
    // LoadLibraryA and GetModuleHandleA of the library fail with ERROR_MOD_NOT_FOUND.
    void MissingLibrary(std::string libraryName);
    // GetProcAddress of `exportName` in a library loaded through this wrapper fails with
    // ERROR_PROC_NOT_FOUND ("*" for any library).
    void MissingExport(std::string libraryName, std::string exportName);
    // RegSetValueExA of a matching value name fails with `error`, storing nothing.
    void FailRegistryWrite(std::string valueNamePattern,
                           win::LONG error = win::ERROR_ACCESS_DENIED);
    // Forgets every fault.
    void Clear();
    // How many calls were made to fail (or shortened) so far.
    int FaultsInjected() const { return injected_; }

    // The calls it perturbs; every other call passes through ForwardingSystem unchanged.
    win::HFILE _lopen(win::LPCSTR path, int mode) override;
    win::HFILE _lcreat(win::LPCSTR path, int attributes) override;
    win::UINT _lwrite(win::HFILE file, win::LPCSTR buffer, win::UINT count) override;
    win::HFILE _lclose(win::HFILE file) override;
    win::LONG RegSetValueExA(win::HKEY key, win::LPCSTR name, win::DWORD reserved, win::DWORD type,
                             const win::BYTE* data, win::DWORD size) override;
    win::HANDLE CreateFileA(win::LPCSTR name, win::DWORD access, win::DWORD share,
                            win::SECURITY_ATTRIBUTES* security, win::DWORD disposition,
                            win::DWORD flags, win::HANDLE templateFile) override;
    win::BOOL CloseHandle(win::HANDLE handle) override;
    win::HMODULE GetModuleHandleA(win::LPCSTR name) override;
    win::HMODULE LoadLibraryA(win::LPCSTR name) override;
    win::FARPROC GetProcAddress(win::HMODULE module, win::LPCSTR name) override;

  private:
    struct PathFault {
        std::string pattern;
        win::DWORD error = 0;
    };
    struct LimitFault {
        std::string pattern;
        std::uint64_t limit = 0;
        bool active = false;
    };
    struct ExportFault {
        std::string library;
        std::string exportName;
    };
    struct ValueFault {
        std::string pattern;
        win::LONG error = 0;
    };

    static bool PathMatches(const std::string& pattern, const std::string& path);
    const std::string* PathOf(win::HFILE file) const;
    win::HFILE Opened(win::HFILE file, win::LPCSTR path);
    bool OpenFails(win::LPCSTR path);
    bool LibraryMissing(win::LPCSTR name);
    SimSystem* Simulated() const;

    std::vector<PathFault> openFaults_;
    LimitFault shortWrites_;
    LimitFault diskFull_;
    std::vector<std::string> missingDevices_;
    std::vector<std::string> missingLibraries_;
    std::vector<ExportFault> missingExports_;
    std::vector<ValueFault> registryFaults_;
    std::vector<std::string> driverWriteFaults_;        // devices whose faults the SimSystem holds
    std::map<win::HFILE, std::string> filePaths_;       // files opened through the wrapper
    std::map<win::HMODULE, std::string> libraryNames_;  // libraries loaded through it
    int injected_ = 0;
};

}  // namespace winsim
