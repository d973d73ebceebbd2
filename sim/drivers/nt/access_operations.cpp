/*
 * Holds the fixed table of operations a simulated access can name. For each one the table gives
 * its numeric code and kind for the request record and the item right that governs it. A
 * compile-time check ties each right's bit to the shared item-rights definitions, and lookups by
 * name ignore ASCII case.
 */
#include "sim/drivers/nt/access_operations.h"

#include "common/item_rights.h"
#include "platform/ascii_case.h"

namespace simnt {

namespace {

constexpr std::uint8_t kCreate = 0;
constexpr std::uint8_t kRead = 3;
constexpr std::uint8_t kWrite = 4;
constexpr std::uint8_t kQueryInformation = 5;
constexpr std::uint8_t kSetInformation = 6;
constexpr std::uint8_t kDirectoryControl = 12;

// Entries with right bit 0 and no right name (cd, query) are restricted by no item, so
// DecideAccess always lets them through.
constexpr AccessOperation kOperations[] = {
    {"create", kCreate, 1, halvern::kCreateBit, "Create"},
    {"open", kCreate, 2, halvern::kOpenBit, "Open"},
    {"execute", kCreate, 3, halvern::kExecuteBit, "Execute"},
    {"read", kRead, 0, halvern::kReadBit, "Read"},
    {"write", kWrite, 0, halvern::kWriteModifyBit, "Write (Modify)"},
    {"append", kSetInformation, 7, halvern::kWriteAppendBit, "Write (Append)"},
    {"rename", kSetInformation, 4, halvern::kRenameBit, "Rename"},
    {"delete", kSetInformation, 5, halvern::kDeleteBit, "Delete"},
    {"setattr", kSetInformation, 6, halvern::kSetAttributeBit, "Set Attribute"},
    {"dir", kDirectoryControl, 1, halvern::kInvisibleBit, "Invisible"},
    {"cd", kDirectoryControl, 2, 0, nullptr},
    {"query", kQueryInformation, 0, 0, nullptr},
};

// The table's bits are the item rights' own.
constexpr bool SameBit(std::string_view name, std::uint32_t bit) {
    // A right name must match an entry of kAccessRights exactly, including text such as "Write
    // (Modify)". Invisible is accepted apart from that list, against kInvisibleBit.
    for (const halvern::AccessRight& right : halvern::kAccessRights) {
        if (name == right.name) {
            return right.bit == bit;
        }
    }
    return name == "Invisible" && bit == halvern::kInvisibleBit;
}
// Fails the build if any named right in the table carries a bit other than that right's own.
static_assert([] {
    for (const AccessOperation& op : kOperations) {
        if (op.rightName != nullptr && !SameBit(op.rightName, op.rightBit)) {
            return false;
        }
    }
    return true;
}());

}  // namespace

std::span<const AccessOperation> AccessOperations() {
    return kOperations;
}

// Returns the first entry whose name matches regardless of ASCII case, or nullptr when none does.
const AccessOperation* FindAccessOperation(std::string_view name) {
    for (const AccessOperation& op : kOperations) {
        if (ascii::EqualsNoCase(op.name, name)) {
            return &op;
        }
    }
    return nullptr;
}

}  // namespace simnt
