/*
 * Starts a program with CreateProcessA and optionally waits for it, and forwards single message
 * pumps to the ui layer.
 */
#include "halvgate/guard/process_runner.h"

#include <vector>

#include "platform/win32_api.h"
#include "ui/common_dialogs.h"

namespace halvgate {

bool ProcessRunner::RunAndWait(const std::string& program, const std::string& argument, bool wait) {
    std::string line = program + " " + argument;
    // CreateProcessA may write into its command line, so it gets a writable, zero-terminated copy.
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    win::STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    win::PROCESS_INFORMATION info{};
    if (!win::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, win::FALSE, 0, nullptr,
                             nullptr, &startup, &info)) {
        return false;
    }
    if (wait) {
        // Any result other than a timeout, including a failed wait, ends the loop.
        while (win::WaitForSingleObject(info.hProcess, kWaitSliceMs) == win::WAIT_TIMEOUT) {
        }
    }
    win::CloseHandle(info.hThread);
    win::CloseHandle(info.hProcess);
    return true;
}

void ProcessRunner::PumpOneMessage() {
    ui::PumpOneMessage();
}

}  // namespace halvgate
