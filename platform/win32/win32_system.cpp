/*
 * Implements the Win32 system by calling the real Windows function of each name through the SDK
 * headers. Those headers are included last, so their macros cannot rewrite the win declarations
 * above them. The win structures and handle types are reinterpret_cast to the SDK's, and the size
 * checks at the top stop the build if a structure disagrees in size. Most calls hand their result
 * through Kept, which copies the thread's error into win::SetLastError before returning. The
 * program then reads that error through win::GetLastError, never through ::GetLastError.
 */
#include "platform/win32/win32_system.h"

#include <io.h>

#include "platform/win32_api.h"

#include "platform/win32/windows_headers.h"

namespace winnative {
namespace {

// Our structures are the SDK's, member for member; the casts below rely on it.
static_assert(sizeof(win::OSVERSIONINFOA) == sizeof(::OSVERSIONINFOA));
static_assert(sizeof(win::WIN32_FIND_DATAA) == sizeof(::WIN32_FIND_DATAA));
static_assert(sizeof(win::SECURITY_ATTRIBUTES) == sizeof(::SECURITY_ATTRIBUTES));
static_assert(sizeof(win::STARTUPINFOA) == sizeof(::STARTUPINFOA));
static_assert(sizeof(win::PROCESS_INFORMATION) == sizeof(::PROCESS_INFORMATION));
static_assert(sizeof(win::SYSTEMTIME) == sizeof(::SYSTEMTIME));
// MSG holds a handle, WPARAM and LPARAM, so its size differs between 32-bit and 64-bit builds;
// comparing against the SDK in the same build checks whichever width is compiled.
static_assert(sizeof(win::MSG) == sizeof(::MSG));
// HFILE is an int on both sides, and the _l wrappers pass it through without a cast, so this check
// stops the build if either definition changes width.
static_assert(sizeof(win::HFILE) == sizeof(::HFILE));

// Returns a call's result after keeping the error it left, as the next GetLastError sees it.
template <class T>
T Kept(T result) {
    // ::GetLastError is read only after the whole argument (the Win32 call and any cast of its
    // result) has been evaluated, with no other Win32 call between, so the kept value belongs to
    // the wrapped call. Success is copied too: the thread's error after a successful call, which
    // Win32 does not reset in general, replaces the earlier win value.
    win::SetLastError(::GetLastError());
    return result;
}

::HKEY Key(win::HKEY key) {
    // The cast keeps the handle's bits unchanged. Each win handle is a distinct incomplete-struct
    // pointer, so each kind needs its own overload.
    return reinterpret_cast<::HKEY>(key);
}
::HKEY* Key(win::HKEY* key) {
    return reinterpret_cast<::HKEY*>(key);
}
::SECURITY_ATTRIBUTES* Security(win::SECURITY_ATTRIBUTES* security) {
    return reinterpret_cast<::SECURITY_ATTRIBUTES*>(security);
}
::WIN32_FIND_DATAA* FindData(win::WIN32_FIND_DATAA* data) {
    return reinterpret_cast<::WIN32_FIND_DATAA*>(data);
}
::HMODULE Module(win::HMODULE module) {
    return reinterpret_cast<::HMODULE>(module);
}
// The reverse direction, for the module handles that GetModuleHandleA and LoadLibraryA return to
// the program.
win::HMODULE Module(::HMODULE module) {
    return reinterpret_cast<win::HMODULE>(module);
}

}  // namespace

win::HFILE Win32System::_lopen(win::LPCSTR path, int mode) {
    return Kept(::_lopen(path, mode));
}
win::HFILE Win32System::_lcreat(win::LPCSTR path, int attributes) {
    return Kept(::_lcreat(path, attributes));
}
win::UINT Win32System::_lread(win::HFILE file, win::LPVOID buffer, win::UINT count) {
    return Kept(::_lread(file, buffer, count));
}
win::UINT Win32System::_lwrite(win::HFILE file, win::LPCSTR buffer, win::UINT count) {
    return Kept(::_lwrite(file, buffer, count));
}
win::LONG Win32System::_llseek(win::HFILE file, win::LONG offset, int origin) {
    return Kept(::_llseek(file, offset, origin));
}
win::HFILE Win32System::_lclose(win::HFILE file) {
    return Kept(::_lclose(file));
}
int Win32System::_unlink(const char* path) {
    // _unlink is the C run-time function from <io.h>; its 0 or -1 result is passed on as it is.
    return Kept(::_unlink(path));
}
win::BOOL Win32System::FlushFileBuffers(win::HANDLE file) {
    return Kept(::FlushFileBuffers(file));
}
win::BOOL Win32System::MoveFileExA(win::LPCSTR from, win::LPCSTR to, win::DWORD flags) {
    return Kept(::MoveFileExA(from, to, flags));
}
win::BOOL Win32System::CreateDirectoryA(win::LPCSTR path, win::SECURITY_ATTRIBUTES* security) {
    return Kept(::CreateDirectoryA(path, Security(security)));
}
win::DWORD Win32System::GetFileAttributesA(win::LPCSTR path) {
    return Kept(::GetFileAttributesA(path));
}
win::HANDLE Win32System::FindFirstFileA(win::LPCSTR pattern, win::WIN32_FIND_DATAA* data) {
    return Kept(::FindFirstFileA(pattern, FindData(data)));
}
win::BOOL Win32System::FindNextFileA(win::HANDLE find, win::WIN32_FIND_DATAA* data) {
    // At the end of a listing this returns FALSE with ERROR_NO_MORE_FILES, so the kept error is
    // what lets a caller tell the end of the search from a failure.
    return Kept(::FindNextFileA(find, FindData(data)));
}
win::BOOL Win32System::FindClose(win::HANDLE find) {
    return Kept(::FindClose(find));
}
win::UINT Win32System::GetWindowsDirectoryA(win::LPSTR buffer, win::UINT size) {
    return Kept(::GetWindowsDirectoryA(buffer, size));
}
win::UINT Win32System::GetSystemDirectoryA(win::LPSTR buffer, win::UINT size) {
    return Kept(::GetSystemDirectoryA(buffer, size));
}
win::DWORD Win32System::GetLogicalDrives() {
    // The result is a bit mask of drive letters with bit 0 for A:; for example, 0x0C has bits 2
    // and 3 set, meaning C: and D:.
    return Kept(::GetLogicalDrives());
}
win::UINT Win32System::GetDriveTypeA(win::LPCSTR root) {
    return Kept(::GetDriveTypeA(root));
}

win::BOOL Win32System::GetVersionExA(win::OSVERSIONINFOA* info) {
    // The caller sets dwOSVersionInfoSize before the call, and the cast hands that field to the
    // SDK unchanged.
    return Kept(::GetVersionExA(reinterpret_cast<::OSVERSIONINFOA*>(info)));
}

win::LONG Win32System::RegOpenKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) {
    return Kept(::RegOpenKeyA(Key(key), subKey, Key(result)));
}
win::LONG Win32System::RegCreateKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) {
    return Kept(::RegCreateKeyA(Key(key), subKey, Key(result)));
}
win::LONG Win32System::RegQueryValueExA(win::HKEY key, win::LPCSTR name, win::LPDWORD reserved,
                                        win::LPDWORD type, win::LPBYTE data, win::LPDWORD size) {
    // The LPDWORD casts are needed because win::DWORD is std::uint32_t and the SDK's DWORD is
    // unsigned long: the same size but distinct types, so their pointers do not convert
    // implicitly.
    return Kept(::RegQueryValueExA(Key(key), name, reinterpret_cast<::LPDWORD>(reserved),
                                   reinterpret_cast<::LPDWORD>(type), data,
                                   reinterpret_cast<::LPDWORD>(size)));
}
win::LONG Win32System::RegSetValueExA(win::HKEY key, win::LPCSTR name, win::DWORD reserved,
                                      win::DWORD type, const win::BYTE* data, win::DWORD size) {
    return Kept(::RegSetValueExA(Key(key), name, reserved, type, data, size));
}
win::LONG Win32System::RegDeleteValueA(win::HKEY key, win::LPCSTR name) {
    return Kept(::RegDeleteValueA(Key(key), name));
}
win::LONG Win32System::RegCloseKey(win::HKEY key) {
    return Kept(::RegCloseKey(Key(key)));
}

win::HANDLE Win32System::CreateFileA(win::LPCSTR name, win::DWORD access, win::DWORD share,
                                     win::SECURITY_ATTRIBUTES* security, win::DWORD disposition,
                                     win::DWORD flags, win::HANDLE templateFile) {
    // win::HANDLE and the SDK's HANDLE are both void*, so templateFile and the returned handle
    // need no cast. Failure returns INVALID_HANDLE_VALUE, not null.
    return Kept(
        ::CreateFileA(name, access, share, Security(security), disposition, flags, templateFile));
}
win::BOOL Win32System::DeviceIoControl(win::HANDLE device, win::DWORD code, win::LPVOID in,
                                       win::DWORD inSize, win::LPVOID out, win::DWORD outSize,
                                       win::LPDWORD bytesReturned, win::OVERLAPPED* overlapped) {
    // OVERLAPPED is only declared on the win side, so this pointer is cast without a size check.
    return Kept(::DeviceIoControl(device, code, in, inSize, out, outSize,
                                  reinterpret_cast<::LPDWORD>(bytesReturned),
                                  reinterpret_cast<::LPOVERLAPPED>(overlapped)));
}
win::BOOL Win32System::CloseHandle(win::HANDLE handle) {
    return Kept(::CloseHandle(handle));
}

win::HMODULE Win32System::GetModuleHandleA(win::LPCSTR name) {
    return Kept(Module(::GetModuleHandleA(name)));
}
win::HMODULE Win32System::LoadLibraryA(win::LPCSTR name) {
    return Kept(Module(::LoadLibraryA(name)));
}
win::FARPROC Win32System::GetProcAddress(win::HMODULE module, win::LPCSTR name) {
    // The SDK's FARPROC and win::FARPROC are different function-pointer types. The caller must
    // cast the result to the export's real signature, with WIN_STDCALL on 32-bit x86, before
    // calling it.
    return Kept(reinterpret_cast<win::FARPROC>(::GetProcAddress(Module(module), name)));
}
win::BOOL Win32System::FreeLibrary(win::HMODULE module) {
    return Kept(::FreeLibrary(Module(module)));
}
win::DWORD Win32System::GetModuleFileNameA(win::HMODULE module, win::LPSTR buffer,
                                           win::DWORD size) {
    return Kept(::GetModuleFileNameA(Module(module), buffer, size));
}

win::UINT Win32System::WinExec(win::LPCSTR commandLine, win::UINT show) {
    // Success is a value above 31; a value of 31 or below is an error number.
    return Kept(::WinExec(commandLine, show));
}
win::BOOL Win32System::CreateProcessA(win::LPCSTR application, win::LPSTR commandLine,
                                      win::SECURITY_ATTRIBUTES* processSecurity,
                                      win::SECURITY_ATTRIBUTES* threadSecurity,
                                      win::BOOL inheritHandles, win::DWORD flags,
                                      win::LPVOID environment, win::LPCSTR currentDirectory,
                                      win::STARTUPINFOA* startup, win::PROCESS_INFORMATION* info) {
    // commandLine is a writable LPSTR because CreateProcessA may modify that buffer during the
    // call, so a string literal cannot be passed here.
    return Kept(::CreateProcessA(application, commandLine, Security(processSecurity),
                                 Security(threadSecurity), inheritHandles, flags, environment,
                                 currentDirectory, reinterpret_cast<::STARTUPINFOA*>(startup),
                                 reinterpret_cast<::PROCESS_INFORMATION*>(info)));
}
win::DWORD Win32System::WaitForSingleObject(win::HANDLE handle, win::DWORD milliseconds) {
    return Kept(::WaitForSingleObject(handle, milliseconds));
}
win::BOOL Win32System::GetExitCodeProcess(win::HANDLE process, win::LPDWORD exitCode) {
    return Kept(::GetExitCodeProcess(process, reinterpret_cast<::LPDWORD>(exitCode)));
}
win::DWORD Win32System::GetCurrentProcessId() {
    // Not passed through Kept, because this call does not fail; the previous win error is left as
    // it was.
    return ::GetCurrentProcessId();
}

win::BOOL Win32System::PeekMessageA(win::MSG* msg, win::HWND window, win::UINT filterMin,
                                    win::UINT filterMax, win::UINT remove) {
    // PeekMessageA, TranslateMessage and DispatchMessageA skip Kept, so after them
    // win::GetLastError still reports an earlier call.
    return ::PeekMessageA(reinterpret_cast<::MSG*>(msg), reinterpret_cast<::HWND>(window),
                          filterMin, filterMax, remove);
}
win::BOOL Win32System::TranslateMessage(const win::MSG* msg) {
    return ::TranslateMessage(reinterpret_cast<const ::MSG*>(msg));
}
win::LRESULT Win32System::DispatchMessageA(const win::MSG* msg) {
    return ::DispatchMessageA(reinterpret_cast<const ::MSG*>(msg));
}
win::BOOL Win32System::PostThreadMessageA(win::DWORD threadId, win::UINT message,
                                          win::WPARAM wParam, win::LPARAM lParam) {
    // This one does keep its error, since it fails for a thread that has no message queue.
    return Kept(::PostThreadMessageA(threadId, message, wParam, lParam));
}

void Win32System::GetSystemTime(win::SYSTEMTIME* time) {
    ::GetSystemTime(reinterpret_cast<::SYSTEMTIME*>(time));
}
win::DWORD Win32System::GetTickCount() {
    // The count is milliseconds since start-up held in a DWORD, so it wraps to 0 after about 49.7
    // days. Compare two readings by unsigned subtraction: for example, 5 - 0xFFFFFFFB is 10.
    return ::GetTickCount();
}
void Win32System::Sleep(win::DWORD milliseconds) {
    ::Sleep(milliseconds);
}

}  // namespace winnative
