/*
 * Builds installed_ from system_ and keeps the process command line with the program name cut off.
 */
#include "platform/win32/program_host.h"

#include "platform/win32/windows_headers.h"

namespace winnative {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

ProgramHost::ProgramHost()
    : installed_(system_), commandLine_(ArgumentsAfterProgram(::GetCommandLineA())) {}

// Skips a quoted name through its closing quote, then any characters up to a blank, then the
// blanks, e.g. "C:\My Dir\a.exe" -x y gives -x y; an unclosed quote leaves nothing.
std::string ProgramHost::ArgumentsAfterProgram(std::string_view commandLine) {
    std::size_t at = 0;
    if (!commandLine.empty() && commandLine.front() == '"') {
        const std::size_t close = commandLine.find('"', 1);
        at = close == std::string_view::npos ? commandLine.size() : close + 1;
    }
    while (at < commandLine.size() && !IsBlank(commandLine[at])) {
        ++at;
    }
    while (at < commandLine.size() && IsBlank(commandLine[at])) {
        ++at;
    }
    return std::string(commandLine.substr(at));
}

}  // namespace winnative
