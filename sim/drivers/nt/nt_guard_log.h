// The malicious-access log the NT driver writes when bLogToFile is 1: one line per malicious
// program start appended to the file LogFileName names (a Windows path of the machine),
//
//     YYYY-MM-DD HH:MM:SS TAB module TAB program TAB outcome CR LF
//
// with the time in UTC and the outcome "refused" (Fail it), "allowed by the user" or "refused
// by the user" (Prompt), or "refused: " and why no answer came.
#pragma once

#include <string>

namespace winsim {
class Machine;
}

namespace simnt {

class NtGuardLog {
  public:
    static std::string Line(const std::string& module, const std::string& program,
                            const std::string& outcome);
    // False with `error` set when the file cannot be reached or written.
    static bool Append(const winsim::Machine& machine, const std::string& logFileName,
                       const std::string& line, std::string& error);
};

}  // namespace simnt
