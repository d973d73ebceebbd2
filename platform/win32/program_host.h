// What each program's main_win32.cpp calls to run on Windows, as main_sim.cpp runs on the
// simulated PC:
//
//     int main(int argc, char** argv) {
//         winnative::ProgramHost host;
//         return HalvgateMain(host.CommandLine());
//     }
//
// It installs the Win32 system as the platform for its own lifetime and gives the program the
// command line WinMain would get: the process's command line without the program's name.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/win32_system.h"

namespace winnative {

class ProgramHost {
  public:
    ProgramHost();
    ProgramHost(const ProgramHost&) = delete;
    ProgramHost& operator=(const ProgramHost&) = delete;

    const char* CommandLine() const { return commandLine_.c_str(); }  // lpCmdLine

    // The rest of a command line after its first token, as the C run-time finds lpCmdLine: a
    // quoted program name ends at the closing quote, an unquoted one at the first blank; the
    // blanks that follow are skipped.
    static std::string ArgumentsAfterProgram(std::string_view commandLine);

  private:
    Win32System system_;
    win::ScopedSystem installed_;
    std::string commandLine_;
};

}  // namespace winnative
