// A platform that wraps another and writes one line for each Win32 call that reaches a device,
// a library, a process or the registry, with its result, so that a person can follow the road
// of an access. Programs get it from the environment:
//
//     HALVERN_TRACE=1          lines go to standard error
//     HALVERN_TRACE=/tmp/t.log lines are appended to that file (several programs may share it)
//
// File calls, the clock, the version and the message queue (polled every few milliseconds by
// some programs) pass through silently: the tracer overrides only the calls it traces.
#pragma once

#include <memory>
#include <string>

#include "platform/forwarding_system.h"

namespace winsim {

class TracingSystem : public win::ForwardingSystem {
  public:
    // `name` labels the lines (the program); `fd` receives them and is not closed.
    TracingSystem(win::ISystem& inner, std::string name, int fd);

    // The tracer HALVERN_TRACE asks for, or null when it is unset, empty or "0". A file that
    // cannot be opened is reported on stderr and traces to stderr instead.
    static std::unique_ptr<TracingSystem> FromEnvironment(win::ISystem& inner,
                                                          const std::string& name);
    ~TracingSystem() override;
    TracingSystem(const TracingSystem&) = delete;
    TracingSystem& operator=(const TracingSystem&) = delete;

    win::LONG RegOpenKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) override;
    win::LONG RegCreateKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) override;
    win::LONG RegQueryValueExA(win::HKEY key, win::LPCSTR name, win::LPDWORD reserved,
                               win::LPDWORD type, win::LPBYTE data, win::LPDWORD size) override;
    win::LONG RegSetValueExA(win::HKEY key, win::LPCSTR name, win::DWORD reserved, win::DWORD type,
                             const win::BYTE* data, win::DWORD size) override;
    win::LONG RegDeleteValueA(win::HKEY key, win::LPCSTR name) override;
    win::LONG RegCloseKey(win::HKEY key) override;

    win::HANDLE CreateFileA(win::LPCSTR name, win::DWORD access, win::DWORD share,
                            win::SECURITY_ATTRIBUTES* security, win::DWORD disposition,
                            win::DWORD flags, win::HANDLE templateFile) override;
    win::BOOL DeviceIoControl(win::HANDLE device, win::DWORD code, win::LPVOID in,
                              win::DWORD inSize, win::LPVOID out, win::DWORD outSize,
                              win::LPDWORD bytesReturned, win::OVERLAPPED* overlapped) override;
    win::BOOL CloseHandle(win::HANDLE handle) override;

    win::HMODULE GetModuleHandleA(win::LPCSTR name) override;
    win::HMODULE LoadLibraryA(win::LPCSTR name) override;
    win::FARPROC GetProcAddress(win::HMODULE module, win::LPCSTR name) override;
    win::BOOL FreeLibrary(win::HMODULE module) override;

    win::UINT WinExec(win::LPCSTR commandLine, win::UINT show) override;
    win::BOOL CreateProcessA(win::LPCSTR application, win::LPSTR commandLine,
                             win::SECURITY_ATTRIBUTES* processSecurity,
                             win::SECURITY_ATTRIBUTES* threadSecurity, win::BOOL inheritHandles,
                             win::DWORD flags, win::LPVOID environment,
                             win::LPCSTR currentDirectory, win::STARTUPINFOA* startup,
                             win::PROCESS_INFORMATION* info) override;
    win::DWORD WaitForSingleObject(win::HANDLE handle, win::DWORD milliseconds) override;
    win::BOOL GetExitCodeProcess(win::HANDLE process, win::LPDWORD exitCode) override;

  private:
    void Line(const std::string& call, const std::string& result);

    std::string name_;
    int fd_;
    bool ownsFd_ = false;
};

}  // namespace winsim
