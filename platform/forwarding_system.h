// An implementation that passes every call to another one. Wrappers derive from it and override
// only the calls they change (a fault injector, a tracer), so a Win32 call added to ISystem is
// forwarded here once instead of in every wrapper.
#pragma once

#include "platform/system.h"

namespace win {

class ForwardingSystem : public ISystem {
  public:
    // Keeps only a reference: the inner implementation must outlive this wrapper, and explicit
    // stops an ISystem from turning into a wrapper by implicit conversion.
    explicit ForwardingSystem(ISystem& inner) : inner_(inner) {}

    // Hands derived overrides the wrapped implementation so that they can call through after
    // changing an argument or a result; the const applies only to this wrapper, and the returned
    // reference can still change the inner state.
    ISystem& Inner() const { return inner_; }

    // Every file call passes its arguments and result through unchanged. Handles therefore flow
    // between the inner calls, so a derived class that overrides only _lopen or _lcreat must
    // return handles that the inner _lread, _lwrite, _llseek and _lclose accept.
    HFILE _lopen(LPCSTR path, int mode) override { return inner_._lopen(path, mode); }
    HFILE _lcreat(LPCSTR path, int attributes) override { return inner_._lcreat(path, attributes); }
    UINT _lread(HFILE file, LPVOID buffer, UINT count) override {
        return inner_._lread(file, buffer, count);
    }
    UINT _lwrite(HFILE file, LPCSTR buffer, UINT count) override {
        return inner_._lwrite(file, buffer, count);
    }
    LONG _llseek(HFILE file, LONG offset, int origin) override {
        return inner_._llseek(file, offset, origin);
    }
    HFILE _lclose(HFILE file) override { return inner_._lclose(file); }
    // The inner's result comes back as is, whatever it uses to signal failure.
    int _unlink(const char* path) override { return inner_._unlink(path); }
    BOOL FlushFileBuffers(HANDLE file) override { return inner_.FlushFileBuffers(file); }
    BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) override {
        return inner_.MoveFileExA(from, to, flags);
    }
    BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES* security) override {
        return inner_.CreateDirectoryA(path, security);
    }
    DWORD GetFileAttributesA(LPCSTR path) override { return inner_.GetFileAttributesA(path); }
    // The search handle from the inner goes back to the inner's FindNextFileA and FindClose. An
    // override of one of these three must keep the handle consistent with the other two.
    HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) override {
        return inner_.FindFirstFileA(pattern, data);
    }
    BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) override {
        return inner_.FindNextFileA(find, data);
    }
    BOOL FindClose(HANDLE find) override { return inner_.FindClose(find); }
    UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) override {
        return inner_.GetWindowsDirectoryA(buffer, size);
    }
    UINT GetSystemDirectoryA(LPSTR buffer, UINT size) override {
        return inner_.GetSystemDirectoryA(buffer, size);
    }
    DWORD GetLogicalDrives() override { return inner_.GetLogicalDrives(); }
    UINT GetDriveTypeA(LPCSTR root) override { return inner_.GetDriveTypeA(root); }

    BOOL GetVersionExA(OSVERSIONINFOA* info) override { return inner_.GetVersionExA(info); }

    // The HKEY written by the inner open or create is later handed back to the inner query, set,
    // delete and close. The LONG status codes are returned unchanged.
    LONG RegOpenKeyA(HKEY key, LPCSTR subKey, HKEY* result) override {
        return inner_.RegOpenKeyA(key, subKey, result);
    }
    LONG RegCreateKeyA(HKEY key, LPCSTR subKey, HKEY* result) override {
        return inner_.RegCreateKeyA(key, subKey, result);
    }
    // The reserved, type and size pointers pass through as given, so the in/out size is updated by
    // the inner alone.
    LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                          LPDWORD size) override {
        return inner_.RegQueryValueExA(key, name, reserved, type, data, size);
    }
    LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                        DWORD size) override {
        return inner_.RegSetValueExA(key, name, reserved, type, data, size);
    }
    LONG RegDeleteValueA(HKEY key, LPCSTR name) override {
        return inner_.RegDeleteValueA(key, name);
    }
    LONG RegCloseKey(HKEY key) override { return inner_.RegCloseKey(key); }

    // Device handles and the DeviceIoControl byte count and overlapped pointer travel between the
    // inner calls untouched.
    HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                       DWORD disposition, DWORD flags, HANDLE templateFile) override {
        return inner_.CreateFileA(name, access, share, security, disposition, flags, templateFile);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out,
                         DWORD outSize, LPDWORD bytesReturned, OVERLAPPED* overlapped) override {
        return inner_.DeviceIoControl(device, code, in, inSize, out, outSize, bytesReturned,
                                      overlapped);
    }
    BOOL CloseHandle(HANDLE handle) override { return inner_.CloseHandle(handle); }

    HMODULE GetModuleHandleA(LPCSTR name) override { return inner_.GetModuleHandleA(name); }
    HMODULE LoadLibraryA(LPCSTR name) override { return inner_.LoadLibraryA(name); }
    // The returned address is the inner's. RegisterAsServiceProcess casts it and calls it
    // directly, so a wrapper that overrides this decides which code runs.
    FARPROC GetProcAddress(HMODULE module, LPCSTR name) override {
        return inner_.GetProcAddress(module, name);
    }
    BOOL FreeLibrary(HMODULE module) override { return inner_.FreeLibrary(module); }
    DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) override {
        return inner_.GetModuleFileNameA(module, buffer, size);
    }

    UINT WinExec(LPCSTR commandLine, UINT show) override {
        return inner_.WinExec(commandLine, show);
    }
    BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, SECURITY_ATTRIBUTES* processSecurity,
                        SECURITY_ATTRIBUTES* threadSecurity, BOOL inheritHandles, DWORD flags,
                        LPVOID environment, LPCSTR currentDirectory, STARTUPINFOA* startup,
                        PROCESS_INFORMATION* info) override {
        return inner_.CreateProcessA(application, commandLine, processSecurity, threadSecurity,
                                     inheritHandles, flags, environment, currentDirectory, startup,
                                     info);
    }
    DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) override {
        return inner_.WaitForSingleObject(handle, milliseconds);
    }
    BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) override {
        return inner_.GetExitCodeProcess(process, exitCode);
    }
    DWORD GetCurrentProcessId() override { return inner_.GetCurrentProcessId(); }

    // The remove flag is passed as given, so whether a message leaves the queue is settled by the
    // inner call.
    BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) override {
        return inner_.PeekMessageA(msg, window, filterMin, filterMax, remove);
    }
    BOOL TranslateMessage(const MSG* msg) override { return inner_.TranslateMessage(msg); }
    LRESULT DispatchMessageA(const MSG* msg) override { return inner_.DispatchMessageA(msg); }
    BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) override {
        return inner_.PostThreadMessageA(threadId, message, wParam, lParam);
    }

    void GetSystemTime(SYSTEMTIME* time) override { inner_.GetSystemTime(time); }
    DWORD GetTickCount() override { return inner_.GetTickCount(); }
    // Only the inner decides whether time really passes. A derived override can replace the wait
    // entirely.
    void Sleep(DWORD milliseconds) override { inner_.Sleep(milliseconds); }

  private:
    // A reference member makes the wrapper non-assignable and ties it to one inner for its whole
    // life.
    ISystem& inner_;
};

}  // namespace win
