// DO2000MF.CFG: the program guard's authorized and unauthorized module lists, as 22-byte
// records back to back (authorized first; halvern::ModuleListRecord), read by the protection
// driver.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace halvgate {

class ModuleListFile {
  public:
    virtual ~ModuleListFile() = default;

    // Appends the file's names to the two lists (flag 0: authorized, any other: unauthorized).
    // False for a missing file, a file without one whole record, or a short read; names read
    // before a short read stay.
    bool LoadModuleLists(const std::string& path, std::vector<std::string>& authorized,
                         std::vector<std::string>& unauthorized);
    // Writes the file anew from both lists in order. The records go to a file beside it that
    // is renamed over it only when every record was written, so a failed save leaves the old
    // lists in place.
    bool SaveModuleLists(const std::string& path, const std::vector<std::string>& authorized,
                         const std::vector<std::string>& unauthorized);
};

}  // namespace halvgate
