// Keeps Halvidle out of the Windows 9x task list: KERNEL32.DLL of the 9x family exports
// RegisterServiceProcess, looked up at run time because the NT family has no such export.
#pragma once

namespace halvidle {

constexpr const char* kKernelLibraryName = "KERNEL32.DLL";
constexpr const char* kRegisterServiceProcessExport = "RegisterServiceProcess";
constexpr unsigned kRegisterAsService = 1;

// Registers the current process as a service process when the export exists; the result is
// not used. Returns true when the export was found and called.
bool RegisterAsServiceProcess();

}  // namespace halvidle
