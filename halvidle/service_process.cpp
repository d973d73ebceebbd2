/*
 * Looks up RegisterServiceProcess by name in the already loaded kernel module and calls it for
 * this process. Without the module or the export it returns false and makes no call.
 */
#include "halvidle/service_process.h"

#include "platform/win32_api.h"

namespace halvidle {
namespace {

// A kernel export, so the system's calling convention.
using RegisterServiceProcessFn = win::DWORD(WIN_STDCALL*)(win::DWORD processId, win::DWORD type);

}  // namespace

bool RegisterAsServiceProcess() {
    // GetModuleHandleA takes no reference on the module, so nothing here has to be freed.
    const win::HMODULE kernel = win::GetModuleHandleA(kKernelLibraryName);
    if (kernel == nullptr) {
        return false;
    }
    const win::FARPROC address = win::GetProcAddress(kernel, kRegisterServiceProcessExport);
    if (address == nullptr) {
        return false;
    }
    reinterpret_cast<RegisterServiceProcessFn>(address)(win::GetCurrentProcessId(),
                                                        kRegisterAsService);
    return true;
}

}  // namespace halvidle
