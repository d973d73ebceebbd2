/*
 * Decides whether the simulated 9x driver lets one file access through, from the switch, the
 * configured status and the item table of its state. DecideVxdAccess walks the items in ascending
 * record number because the table is a std::map, so the lowest-numbered active item that covers
 * the path and does not grant the right decides. VxdItemCoversPath widens a drive-less item to any
 * drive and then asks the NT path matcher. For a non-recursive item it also compares depths.
 * ActionName only shapes the reason text; every matching item denies.
 */
#include "sim/drivers/9x/vxd_access_policy.h"

#include <vector>

#include "common/item_rights.h"
#include "sim/drivers/nt/item_path_match.h"

namespace sim9x {
namespace {

// Driver mask bits of the 9x record: 1 = Prompt, 1 = Ask Password, 1 = not recursive.
constexpr std::uint32_t kDriverPromptBit = 0x40000;
constexpr std::uint32_t kDriverAskPasswordBit = 0x80000;
constexpr std::uint32_t kDriverNotRecursiveBit = 0x10000;

// The components as item_path_match.h counts them: split at either slash, trailing empty ones
// dropped.
std::size_t Depth(std::string_view path) {
    // Example: "C:\DATA\*" splits into "C:", "DATA" and "*", depth 3; "C:\DATA\" gives a trailing
    // empty part that is dropped, depth 2.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        // Testing i == path.size() first closes the last component, which has no separator after
        // it, and avoids reading path[size].
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    while (!parts.empty() && parts.back().empty()) {
        parts.pop_back();
    }
    return parts.size();
}

// When both bits are set, Prompt is reported.
const char* ActionName(std::uint32_t mask) {
    if ((mask & kDriverPromptBit) != 0) {
        return "Prompt";
    }
    return (mask & kDriverAskPasswordBit) != 0 ? "Ask Password" : "Disable";
}

}  // namespace

bool VxdItemCoversPath(const VxdItem& item, std::string_view accessedPath) {
    std::string_view path = accessedPath;
    std::string itemPath = item.WindowsPath();
    // An item whose path does not start with a letter and a colon names a path without a drive, so
    // the accessed path loses its "C:" before matching: item "\DATA\*" then compares with
    // "\DATA\A.TXT".
    if (itemPath.size() < 2 || itemPath[1] != ':') {
        // No drive: the item names a path on any drive.
        if (path.size() >= 2 && path[1] == ':') {
            path.remove_prefix(2);
        }
    }
    if (!simnt::ItemCoversPath(itemPath, path)) {
        return false;
    }
    const bool recursive = (item.mask & kDriverNotRecursiveBit) == 0;
    return recursive || Depth(itemPath) == Depth(path);
}

VxdAccessDecision DecideVxdAccess(const VxdDriverState& state,
                                  const simnt::AccessOperation& operation, std::string_view path) {
    // The order matters for the reason given: a switched-off driver reports that before the
    // status, and both come before any item is looked at.
    if (!state.protectionOn) {
        return {true, std::nullopt, "protection is switched off"};
    }
    if (state.config.status == 0) {
        return {true, std::nullopt, "the protection status is inactive"};
    }
    if (operation.rightBit == 0) {
        return {true, std::nullopt, std::string("no item right restricts ") + operation.name};
    }
    for (const auto& [number, item] : state.config.items) {
        // A set right bit in the item's mask grants that right, so such an item is skipped along
        // with inactive items and items that do not cover the path.
        if (item.status != 1 || (item.mask & operation.rightBit) != 0 ||
            !VxdItemCoversPath(item, path)) {
            continue;
        }
        const std::string action = ActionName(item.mask);
        return {false, number,
                "item " + std::to_string(number) + " " + item.WindowsPath() + " restricts " +
                    operation.rightName + " (action " + action +
                    (action == "Disable" ? ")" : "; the 9x side has no one to ask, so it denies)")};
    }
    return {true, std::nullopt,
            std::string("no active item restricts ") + operation.rightName + " on " +
                std::string(path)};
}

}  // namespace sim9x
