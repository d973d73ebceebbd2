// Where SAFEMOD.CFG lives: the installation directory named by ApplicationPath under the family
// key, or the bare name (the current directory) when that value is absent or empty.
#pragma once

#include <string>

namespace halvgate {

constexpr const char* kSafeModuleFileName = "SAFEMOD.CFG";

std::string SafeModuleFilePath();

}  // namespace halvgate
