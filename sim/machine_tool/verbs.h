// The verbs of halvern-machine, one file each (verb_NAME.cpp). main.cpp lists them in its table.
#pragma once

#include "sim/machine_tool/tool.h"

namespace halvern_machine {

extern const Verb kInitVerb;
extern const Verb kInfoVerb;
extern const Verb kShowVerb;
extern const Verb kUsersVerb;
extern const Verb kConfigVerb;
extern const Verb kAccessVerb;
extern const Verb kDiskVerb;
extern const Verb kRewireVerb;
extern const Verb kBootVerb;
extern const Verb kIdleVerb;
extern const Verb kHotkeyVerb;
extern const Verb kShutdownVerb;
extern const Verb kRunVerb;
extern const Verb kLocationVerb;

}  // namespace halvern_machine
