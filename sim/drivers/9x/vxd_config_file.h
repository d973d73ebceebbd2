// The simulated 9x driver's configuration file: a text a person can read and edit, one setting,
// item or user per line (docs/driver-9x.md describes every line). The reader is strict: a file
// with a line it does not understand, a value out of range or a duplicate is refused as a whole,
// with the line's number, so that a damaged file never loads as a smaller configuration.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sim/drivers/9x/vxd_config.h"

namespace sim9x {

// Larger files are refused before they are read: the largest configuration the bounds of
// vxd_config.h allow takes far less.
constexpr std::size_t kMaxConfigFileSize = 8u << 20;
constexpr std::size_t kMaxConfigLineSize = 4096;

// The file's name in the machine's system folder.
constexpr const char* kConfigFileName = "NOLX.CFG";

std::string ConfigText(const VxdConfig& config);

// Nothing, with `error` naming the line and what is wrong, unless the whole text is valid.
std::optional<VxdConfig> ParseConfigText(std::string_view text, std::string& error);

}  // namespace sim9x
