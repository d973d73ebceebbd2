// The installed system of a Windows build: each call goes to the Win32 function of the same
// name, and the error it leaves is kept for win::GetLastError.
#pragma once

#include "platform/system.h"

namespace winnative {

// Declares no data members, so an instance can be installed with win::InstallSystem for as long as
// it lives. GetCurrentProcessId, PeekMessageA, TranslateMessage, DispatchMessageA, GetSystemTime,
// GetTickCount and Sleep do not pass their result through Kept; they leave the win error as it
// was.
class Win32System : public win::ISystem {
  public:
    // The _l calls work on HFILE ints and signal failure with HFILE_ERROR (-1). win::FileHandle
    // gives the HANDLE form of such a value.
    win::HFILE _lopen(win::LPCSTR path, int mode) override;
    win::HFILE _lcreat(win::LPCSTR path, int attributes) override;
    win::UINT _lread(win::HFILE file, win::LPVOID buffer, win::UINT count) override;
    win::UINT _lwrite(win::HFILE file, win::LPCSTR buffer, win::UINT count) override;
    win::LONG _llseek(win::HFILE file, win::LONG offset, int origin) override;
    win::HFILE _lclose(win::HFILE file) override;
    int _unlink(const char* path) override;
    win::BOOL FlushFileBuffers(win::HANDLE file) override;
    win::BOOL MoveFileExA(win::LPCSTR from, win::LPCSTR to, win::DWORD flags) override;
    win::BOOL CreateDirectoryA(win::LPCSTR path, win::SECURITY_ATTRIBUTES* security) override;
    win::DWORD GetFileAttributesA(win::LPCSTR path) override;
    win::HANDLE FindFirstFileA(win::LPCSTR pattern, win::WIN32_FIND_DATAA* data) override;
    win::BOOL FindNextFileA(win::HANDLE find, win::WIN32_FIND_DATAA* data) override;
    win::BOOL FindClose(win::HANDLE find) override;
    win::UINT GetWindowsDirectoryA(win::LPSTR buffer, win::UINT size) override;
    win::UINT GetSystemDirectoryA(win::LPSTR buffer, win::UINT size) override;
    win::DWORD GetLogicalDrives() override;
    win::UINT GetDriveTypeA(win::LPCSTR root) override;

    win::BOOL GetVersionExA(win::OSVERSIONINFOA* info) override;

    // Registry calls return their error code as the LONG result, ERROR_SUCCESS (0) on success;
    // check that result rather than win::GetLastError.
    win::LONG RegOpenKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) override;
    win::LONG RegCreateKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) override;
    win::LONG RegQueryValueExA(win::HKEY key, win::LPCSTR name, win::LPDWORD reserved,
                               win::LPDWORD type, win::LPBYTE data, win::LPDWORD size) override;
    win::LONG RegSetValueExA(win::HKEY key, win::LPCSTR name, win::DWORD reserved, win::DWORD type,
                             const win::BYTE* data, win::DWORD size) override;
    win::LONG RegDeleteValueA(win::HKEY key, win::LPCSTR name) override;
    win::LONG RegCloseKey(win::HKEY key) override;

    // Failure is INVALID_HANDLE_VALUE rather than null; a handle from a successful call is closed
    // with CloseHandle.
    win::HANDLE CreateFileA(win::LPCSTR name, win::DWORD access, win::DWORD share,
                            win::SECURITY_ATTRIBUTES* security, win::DWORD disposition,
                            win::DWORD flags, win::HANDLE templateFile) override;
    win::BOOL DeviceIoControl(win::HANDLE device, win::DWORD code, win::LPVOID in,
                              win::DWORD inSize, win::LPVOID out, win::DWORD outSize,
                              win::LPDWORD bytesReturned, win::OVERLAPPED* overlapped) override;
    win::BOOL CloseHandle(win::HANDLE handle) override;

    // GetModuleHandleA only looks up a module that is already loaded. LoadLibraryA adds a
    // reference, which a matching FreeLibrary drops.
    win::HMODULE GetModuleHandleA(win::LPCSTR name) override;
    win::HMODULE LoadLibraryA(win::LPCSTR name) override;
    win::FARPROC GetProcAddress(win::HMODULE module, win::LPCSTR name) override;
    win::BOOL FreeLibrary(win::HMODULE module) override;
    win::DWORD GetModuleFileNameA(win::HMODULE module, win::LPSTR buffer, win::DWORD size) override;

    win::UINT WinExec(win::LPCSTR commandLine, win::UINT show) override;
    // On success the caller owns hProcess and hThread in PROCESS_INFORMATION and closes both with
    // CloseHandle. WaitForSingleObject and GetExitCodeProcess take hProcess.
    win::BOOL CreateProcessA(win::LPCSTR application, win::LPSTR commandLine,
                             win::SECURITY_ATTRIBUTES* processSecurity,
                             win::SECURITY_ATTRIBUTES* threadSecurity, win::BOOL inheritHandles,
                             win::DWORD flags, win::LPVOID environment,
                             win::LPCSTR currentDirectory, win::STARTUPINFOA* startup,
                             win::PROCESS_INFORMATION* info) override;
    win::DWORD WaitForSingleObject(win::HANDLE handle, win::DWORD milliseconds) override;
    // While the process runs, the exit code reads STILL_ACTIVE (259); a process that exits with
    // 259 reads the same.
    win::BOOL GetExitCodeProcess(win::HANDLE process, win::LPDWORD exitCode) override;
    win::DWORD GetCurrentProcessId() override;

    win::BOOL PeekMessageA(win::MSG* msg, win::HWND window, win::UINT filterMin,
                           win::UINT filterMax, win::UINT remove) override;
    win::BOOL TranslateMessage(const win::MSG* msg) override;
    win::LRESULT DispatchMessageA(const win::MSG* msg) override;
    win::BOOL PostThreadMessageA(win::DWORD threadId, win::UINT message, win::WPARAM wParam,
                                 win::LPARAM lParam) override;

    void GetSystemTime(win::SYSTEMTIME* time) override;
    win::DWORD GetTickCount() override;
    void Sleep(win::DWORD milliseconds) override;
};

}  // namespace winnative
