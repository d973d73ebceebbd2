// What the simulated 9x driver holds, as text for people and as JSON for scripts: the runtime
// state (switch, session, monitor), the settings, every item record of its table field by field
// with the cells the 9x protected items window shows for it, and the named users with theirs.
// Used by `halvern-machine show`.
#pragma once

#include <string>
#include <vector>

#include "sim/drivers/9x/vxd_driver_state.h"

namespace sim9x {

class VxdDriverReport {
  public:
    // The 14 cells of the 9x item list for one record.
    static std::vector<std::string> ItemCells(std::uint32_t number, const VxdItem& item);

    static std::string ShowText(const VxdDriverState& state, const std::string& configPath);
    static std::string ShowJson(const VxdDriverState& state, const std::string& configPath);
};

}  // namespace sim9x
