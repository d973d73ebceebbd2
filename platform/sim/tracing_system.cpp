/*
 * Wraps another ISystem and, for each registry, device, library and process call it overrides,
 * first forwards the call to Inner() and then writes one trace line built from the arguments and
 * the result, returning the inner result unchanged. The anonymous-namespace helpers render each
 * kind of value: quoted, escaped strings; hex numbers; pointers or NULL; the two root keys by
 * name; registry statuses with their names; and BOOL results with the last error. FromEnvironment
 * decides from HALVERN_TRACE whether a tracer exists and where its lines go. Line prefixes every
 * line with the program label, and the destructor closes only a descriptor that FromEnvironment
 * opened.
 */
#include "platform/sim/tracing_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32_api.h"

namespace winsim {
namespace {

// Renders a C string as a quoted literal, or as NULL. Quotes and backslashes get a backslash, and
// bytes below 0x20 or from 0x7F up become \xHH, so a name holding a tab or newline still gives one
// readable line, e.g. a<TAB>b prints as "a\x09b".
std::string Text(win::LPCSTR text) {
    if (text == nullptr) {
        return "NULL";
    }
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        // The unsigned cast makes bytes above 0x7F compare as 0x80..0xFF, not as negative values,
        // which the range test relies on.
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            // "\xHH" plus its terminator is 5 bytes, within the 8 given.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}

std::string Hex(unsigned long long value) {
    // "0x", at most 16 hex digits of a 64-bit value and the terminator need 19 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", value);
    return text;
}

std::string Pointer(const void* pointer) {
    return pointer == nullptr ? std::string("NULL")
                              : Hex(reinterpret_cast<std::uintptr_t>(pointer));
}

// Any key other than the two roots prints as its handle value, so a key from an open line can be
// matched with later lines that use or close it.
std::string Key(win::HKEY key) {
    if (key == win::HKEY_LOCAL_MACHINE) {
        return "HKEY_LOCAL_MACHINE";
    }
    if (key == win::HKEY_CLASSES_ROOT) {
        return "HKEY_CLASSES_ROOT";
    }
    return Pointer(key);
}

// A registry result: 0, or the error code with its meaning for the common ones.
std::string Status(win::LONG result) {
    switch (result) {
        case 0:
            return "0 (ERROR_SUCCESS)";
        case 2:
            return "2 (ERROR_FILE_NOT_FOUND)";
        case 5:
            return "5 (ERROR_ACCESS_DENIED)";
        case 6:
            return "6 (ERROR_INVALID_HANDLE)";
        case 234:
            return "234 (ERROR_MORE_DATA)";
        case 1009:
            return "1009 (ERROR_BADDB)";
        default:
            // Codes without a name print as plain decimal.
            return std::to_string(result);
    }
}

std::string Bool(win::BOOL ok) {
    // GetLastError is read here, so this must run right after the inner call, before any other
    // Win32 call, to report that call's error.
    return ok ? std::string("TRUE") : "FALSE, error " + std::to_string(win::GetLastError());
}

bool IsDeviceName(win::LPCSTR name) {
    // strncmp stops at a shorter name's terminator, so an empty or short name simply does not
    // match.
    return name != nullptr && std::strncmp(name, "\\\\.\\", 4) == 0;
}

}  // namespace

// ownsFd_ stays false here, so the destructor leaves this descriptor to its owner.
TracingSystem::TracingSystem(win::ISystem& inner, std::string name, int fd)
    : ForwardingSystem(inner), name_(std::move(name)), fd_(fd) {}

TracingSystem::~TracingSystem() {
    // Only a trace file opened by FromEnvironment is closed; standard error is never closed.
    if (ownsFd_) {
        ::close(fd_);
    }
}

std::unique_ptr<TracingSystem> TracingSystem::FromEnvironment(win::ISystem& inner,
                                                              const std::string& name) {
    const char* value = std::getenv("HALVERN_TRACE");
    // Null tells the caller not to wrap the system at all.
    if (value == nullptr || *value == '\0' || std::strcmp(value, "0") == 0) {
        return nullptr;
    }
    // The process id tells programs apart that share one trace file, e.g. name setup in process
    // 1234 labels its lines setup[1234].
    const std::string label = name + '[' + std::to_string(::getpid()) + ']';
    if (std::strcmp(value, "1") == 0) {
        return std::make_unique<TracingSystem>(inner, label, STDERR_FILENO);
    }
    // Any other value is a path. O_APPEND makes each write land at the current end even with
    // several writers, and O_CLOEXEC keeps the descriptor from passing into programs started with
    // exec.
    const int fd = ::open(value, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        // The error names the program without its process id and falls back to standard error, so
        // tracing still happens.
        std::fprintf(stderr,
                     "%s: cannot open the trace file HALVERN_TRACE names (%s): %s; "
                     "tracing to standard error\n",
                     name.c_str(), value, std::strerror(errno));
        return std::make_unique<TracingSystem>(inner, label, STDERR_FILENO);
    }
    auto tracer = std::make_unique<TracingSystem>(inner, label, fd);
    // Set after construction because the constructor takes no ownership flag; this is what makes
    // the destructor close the file.
    tracer->ownsFd_ = true;
    return tracer;
}

void TracingSystem::Line(const std::string& call, const std::string& result) {
    // One write per line: lines of programs sharing a file stay whole (O_APPEND).
    const std::string line = "trace " + name_ + ": " + call + " = " + result + '\n';
    // The write result is ignored: a failed trace write never changes what the traced call
    // returns.
    const ssize_t written = ::write(fd_, line.data(), line.size());
    (void)written;
}

// The registry.
win::LONG TracingSystem::RegOpenKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) {
    // Every override calls the inner system first, so the line can show the result, and returns
    // that result as is.
    const win::LONG status = Inner().RegOpenKeyA(key, subKey, result);
    Line("RegOpenKeyA(" + Key(key) + ", " + Text(subKey) + ")",
         Status(status) + (status == 0 && result != nullptr ? ", key " + Key(*result) : ""));
    return status;
}
win::LONG TracingSystem::RegCreateKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) {
    const win::LONG status = Inner().RegCreateKeyA(key, subKey, result);
    Line("RegCreateKeyA(" + Key(key) + ", " + Text(subKey) + ")",
         Status(status) + (status == 0 && result != nullptr ? ", key " + Key(*result) : ""));
    return status;
}
win::LONG TracingSystem::RegQueryValueExA(win::HKEY key, win::LPCSTR name, win::LPDWORD reserved,
                                          win::LPDWORD type, win::LPBYTE data, win::LPDWORD size) {
    // The inner call may overwrite *size, so the size the caller offered is captured first; the
    // line can then show both, e.g. buffer 4 bytes then 234 (ERROR_MORE_DATA), size 12.
    const std::string asked = size != nullptr ? std::to_string(*size) : "NULL";
    const win::LONG status = Inner().RegQueryValueExA(key, name, reserved, type, data, size);
    Line("RegQueryValueExA(" + Key(key) + ", " + Text(name) + ", buffer " + asked + " bytes)",
         Status(status) + (size != nullptr ? ", size " + std::to_string(*size) : ""));
    return status;
}
win::LONG TracingSystem::RegSetValueExA(win::HKEY key, win::LPCSTR name, win::DWORD reserved,
                                        win::DWORD type, const win::BYTE* data, win::DWORD size) {
    const win::LONG status = Inner().RegSetValueExA(key, name, reserved, type, data, size);
    // Only the type and size are printed, never the value's bytes.
    Line("RegSetValueExA(" + Key(key) + ", " + Text(name) + ", type " + std::to_string(type) +
             ", " + std::to_string(size) + " bytes)",
         Status(status));
    return status;
}
win::LONG TracingSystem::RegDeleteValueA(win::HKEY key, win::LPCSTR name) {
    const win::LONG status = Inner().RegDeleteValueA(key, name);
    Line("RegDeleteValueA(" + Key(key) + ", " + Text(name) + ")", Status(status));
    return status;
}
win::LONG TracingSystem::RegCloseKey(win::HKEY key) {
    const win::LONG status = Inner().RegCloseKey(key);
    Line("RegCloseKey(" + Key(key) + ")", Status(status));
    return status;
}

// Devices: opened by name, controlled, closed.
win::HANDLE TracingSystem::CreateFileA(win::LPCSTR name, win::DWORD access, win::DWORD share,
                                       win::SECURITY_ATTRIBUTES* security, win::DWORD disposition,
                                       win::DWORD flags, win::HANDLE templateFile) {
    const win::HANDLE handle =
        Inner().CreateFileA(name, access, share, security, disposition, flags, templateFile);
    if (IsDeviceName(name)) {
        Line("CreateFileA(" + Text(name) + ", access " + Hex(access) + ", disposition " +
                 std::to_string(disposition) + ", flags " + Hex(flags) + ")",
             handle == win::INVALID_HANDLE_VALUE
                 ? "INVALID_HANDLE_VALUE, error " + std::to_string(win::GetLastError())
                 : "handle " + Pointer(handle));
    }
    return handle;
}
win::BOOL TracingSystem::DeviceIoControl(win::HANDLE device, win::DWORD code, win::LPVOID in,
                                         win::DWORD inSize, win::LPVOID out, win::DWORD outSize,
                                         win::LPDWORD bytesReturned, win::OVERLAPPED* overlapped) {
    const win::BOOL ok =
        Inner().DeviceIoControl(device, code, in, inSize, out, outSize, bytesReturned, overlapped);
    // Only the buffer sizes are printed, not their contents; the returned byte count is added only
    // on success with a non-null pointer.
    Line("DeviceIoControl(" + Pointer(device) + ", code " + Hex(code) + ", in " +
             std::to_string(inSize) + " bytes, out " + std::to_string(outSize) + " bytes)",
         Bool(ok) + (ok && bytesReturned != nullptr
                         ? ", " + std::to_string(*bytesReturned) + " bytes returned"
                         : ""));
    return ok;
}
win::BOOL TracingSystem::CloseHandle(win::HANDLE handle) {
    const win::BOOL ok = Inner().CloseHandle(handle);
    // CloseHandle is traced for every handle, so closes can appear whose opens were not traced.
    Line("CloseHandle(" + Pointer(handle) + ")", Bool(ok));
    return ok;
}

// Libraries.
win::HMODULE TracingSystem::GetModuleHandleA(win::LPCSTR name) {
    const win::HMODULE module = Inner().GetModuleHandleA(name);
    Line(
        "GetModuleHandleA(" + Text(name) + ")",
        module != nullptr ? Pointer(module) : "NULL, error " + std::to_string(win::GetLastError()));
    return module;
}
win::HMODULE TracingSystem::LoadLibraryA(win::LPCSTR name) {
    const win::HMODULE module = Inner().LoadLibraryA(name);
    Line(
        "LoadLibraryA(" + Text(name) + ")",
        module != nullptr ? Pointer(module) : "NULL, error " + std::to_string(win::GetLastError()));
    return module;
}
win::FARPROC TracingSystem::GetProcAddress(win::HMODULE module, win::LPCSTR name) {
    const win::FARPROC proc = Inner().GetProcAddress(module, name);
    // The procedure's address is not printed, only whether it was found.
    Line("GetProcAddress(" + Pointer(module) + ", " + Text(name) + ")",
         proc != nullptr ? std::string("found")
                         : "NULL, error " + std::to_string(win::GetLastError()));
    return proc;
}
win::BOOL TracingSystem::FreeLibrary(win::HMODULE module) {
    const win::BOOL ok = Inner().FreeLibrary(module);
    Line("FreeLibrary(" + Pointer(module) + ")", Bool(ok));
    return ok;
}

// Processes.
win::UINT TracingSystem::WinExec(win::LPCSTR commandLine, win::UINT show) {
    const win::UINT result = Inner().WinExec(commandLine, show);
    // By Win32 convention a WinExec result above 31 means the program started, e.g. 33 prints "33
    // (started)" and 2 prints "2 (failed)".
    Line("WinExec(" + Text(commandLine) + ", " + std::to_string(show) + ")",
         std::to_string(result) + (result > 31 ? " (started)" : " (failed)"));
    return result;
}
win::BOOL TracingSystem::CreateProcessA(win::LPCSTR application, win::LPSTR commandLine,
                                        win::SECURITY_ATTRIBUTES* processSecurity,
                                        win::SECURITY_ATTRIBUTES* threadSecurity,
                                        win::BOOL inheritHandles, win::DWORD flags,
                                        win::LPVOID environment, win::LPCSTR currentDirectory,
                                        win::STARTUPINFOA* startup,
                                        win::PROCESS_INFORMATION* info) {
    // The command line is writable and the inner call may change it, so it is rendered before the
    // call to show what was passed.
    const std::string line = Text(commandLine);
    const win::BOOL ok =
        Inner().CreateProcessA(application, commandLine, processSecurity, threadSecurity,
                               inheritHandles, flags, environment, currentDirectory, startup, info);
    Line("CreateProcessA(" + Text(application) + ", " + line + ")",
         Bool(ok) + (ok && info != nullptr ? ", process " + Pointer(info->hProcess) : ""));
    return ok;
}
win::DWORD TracingSystem::WaitForSingleObject(win::HANDLE handle, win::DWORD milliseconds) {
    const win::DWORD result = Inner().WaitForSingleObject(handle, milliseconds);
    // A poll that finds the process still running says nothing new.
    if (milliseconds != 0 || result != win::WAIT_TIMEOUT) {
        Line(
            "WaitForSingleObject(" + Pointer(handle) + ", " + std::to_string(milliseconds) + " ms)",
            result == win::WAIT_OBJECT_0  ? std::string("WAIT_OBJECT_0")
            : result == win::WAIT_TIMEOUT ? std::string("WAIT_TIMEOUT")
                                          : Hex(result));
    }
    return result;
}
win::BOOL TracingSystem::GetExitCodeProcess(win::HANDLE process, win::LPDWORD exitCode) {
    const win::BOOL ok = Inner().GetExitCodeProcess(process, exitCode);
    // The exit code is printed only on success with a non-null pointer.
    Line("GetExitCodeProcess(" + Pointer(process) + ")",
         Bool(ok) + (ok && exitCode != nullptr ? ", exit code " + std::to_string(*exitCode) : ""));
    return ok;
}

}  // namespace winsim
