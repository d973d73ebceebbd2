// What the simulated 9x driver does with one access, from its own item table: the first active
// item that covers the path and restricts the operation's right denies it, whatever its action
// (the 9x side has no prompt agent and no on-the-fly password prompt); otherwise it goes on.
//
// An item covers a path as the NT driver's items do (item_path_match.h: components compared
// without regard to case, `*` and `?` within a component), except that the Recursive flag
// decides the depth: a recursive item (driver mask bit 16 clear) covers what it names and
// everything below it; a non-recursive one covers only paths of its own depth, so C:\DATA\*
// covers C:\DATA\A.TXT but not C:\DATA\SUB\B.TXT. An item without a drive (drive byte 0xFF)
// applies on every drive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/drivers/9x/vxd_driver_state.h"
#include "sim/drivers/nt/access_operations.h"

namespace sim9x {

struct VxdAccessDecision {
    bool allowed = true;
    std::optional<std::uint32_t> item;  // the deciding record's number
    std::string reason;                 // one sentence for the person at the terminal
};

bool VxdItemCoversPath(const VxdItem& item, std::string_view accessedPath);

// `path` is a full, normalized Windows path with a drive ("C:\DATA\A.TXT").
VxdAccessDecision DecideVxdAccess(const VxdDriverState& state,
                                  const simnt::AccessOperation& operation, std::string_view path);

}  // namespace sim9x
