// How the drivers' reports show a text of the machine: texts there are single-byte, and
// anything unprintable is shown as \xNN so that a report never carries control bytes.
#pragma once

#include <string>

namespace simdrv {

std::string Printable(const std::string& text);

}  // namespace simdrv
