// The line a stand-in program appends to log/processes.log of its machine when it starts:
//
//     <role> TAB <machine path of the program> TAB <command line>
//
// so that tests and people can see what the suite started, and with which command line.
#pragma once

#include "platform/sim/program_host.h"

namespace standin {

// False (and a message on stderr) when the line cannot be written.
bool RecordStart(const char* role, winsim::ProgramHost& host);

}  // namespace standin
