// Every record of both driver protocols, field by field: the offsets and sizes as the drivers
// and the files on users' disks fix them, written out as numbers, against the declarations.
#include <gtest/gtest.h>

#include <cstddef>

#include "common/nt_protocol.h"
#include "common/vxd_protocol.h"

namespace halvern {
namespace {

// A declared constant from the protocol headers, paired with the number it must equal. The name
// labels the failure.
struct Field {
    const char* name;
    std::size_t declared;
    std::size_t fixed;
};

// Consecutive entries check each other. Process name 20 + 17 = 37, the path offset, and path 37 +
// 259 = 296, the record size. Item path 384 bytes ends where the status starts, and reserved 390 +
// 12 = 402. Safe-module name 1 + 64 = 65, the options offset, options 65 + 6 = 71, and zero 78 +
// 25 = 103. Module list 2 + 20 = 22. Driver item path 5 + 256 = 261. User item: user name 4 + 17 =
// 21, where the driver record is carried from its drive byte on, so 21 + (640 − 4) = 657 for the
// trailing zeros, and 657 + 4 = 661.
constexpr Field kLayout[] = {
    // NT: the header block of DO2000IF.CFG
    {"ConfigHeader size", ConfigHeader::kSize, 102},
    {"ConfigHeader magic", ConfigHeader::kMagicOffset, 0},
    {"ConfigHeader version", ConfigHeader::kVersionOffset, 4},
    {"ConfigHeader header size", ConfigHeader::kHeaderSizeOffset, 12},
    {"ConfigHeader record size", ConfigHeader::kItemRecordSizeOffset, 16},
    {"ConfigHeader protection status", ConfigHeader::kProtectionStatusOffset, 20},
    {"ConfigHeader start-up activation", ConfigHeader::kStartupActivationOffset, 22},
    {"ConfigHeader idle activation", ConfigHeader::kIdleActivationOffset, 24},
    {"ConfigHeader idle time", ConfigHeader::kIdleTimeOffset, 26},
    {"ConfigHeader logon password set", ConfigHeader::kLogonPasswordSetOffset, 54},
    {"ConfigHeader logon password", ConfigHeader::kLogonPasswordOffset, 56},
    {"ConfigHeader password size", ConfigHeader::kPasswordSize, 16},
    {"ConfigHeader fly password set", ConfigHeader::kFlyPasswordSetOffset, 72},
    {"ConfigHeader fly password", ConfigHeader::kFlyPasswordOffset, 74},
    {"ConfigHeader prompt action", ConfigHeader::kPromptActionOffset, 90},
    {"ConfigHeader password action", ConfigHeader::kPasswordActionOffset, 94},
    {"ConfigHeader checksum", ConfigHeader::kChecksumOffset, 98},
    // NT: the item record
    {"ItemRecord size", ItemRecord::kSize, 402},
    {"ItemRecord path", ItemRecord::kPathOffset, 0},
    {"ItemRecord path size", ItemRecord::kPathSize, 384},
    {"ItemRecord status", ItemRecord::kStatusOffset, 384},
    {"ItemRecord mask", ItemRecord::kMaskOffset, 386},
    {"ItemRecord reserved", ItemRecord::kReservedOffset, 390},
    {"ItemRecord reserved size", ItemRecord::kReservedSize, 12},
    // NT: the request record
    {"RequestRecord size", RequestRecord::kSize, 296},
    {"RequestRecord slot", RequestRecord::kSlotOffset, 0},
    {"RequestRecord answer", RequestRecord::kAnswerOffset, 4},
    {"RequestRecord operation code", RequestRecord::kOperationCodeOffset, 12},
    {"RequestRecord operation kind", RequestRecord::kOperationKindOffset, 13},
    {"RequestRecord process name", RequestRecord::kProcessNameOffset, 20},
    {"RequestRecord process name size", RequestRecord::kProcessNameSize, 17},
    {"RequestRecord path", RequestRecord::kPathOffset, 37},
    {"RequestRecord path size", RequestRecord::kPathSize, 259},
    // NT: the module list file and the safe-module file
    {"ModuleListRecord size", ModuleListRecord::kSize, 22},
    {"ModuleListRecord flag", ModuleListRecord::kFlagOffset, 0},
    {"ModuleListRecord name", ModuleListRecord::kNameOffset, 2},
    {"ModuleListRecord name size", ModuleListRecord::kNameSize, 20},
    {"SafeModuleRecord size", SafeModuleRecord::kSize, 103},
    {"SafeModuleRecord name", SafeModuleRecord::kNameOffset, 1},
    {"SafeModuleRecord name size", SafeModuleRecord::kNameSize, 64},
    {"SafeModuleRecord options", SafeModuleRecord::kOptionsOffset, 65},
    {"SafeModuleRecord options size", SafeModuleRecord::kOptionsSize, 6},
    {"SafeModuleRecord reserved", SafeModuleRecord::kReserved71Offset, 71},
    {"SafeModuleRecord zero", SafeModuleRecord::kZeroOffset, 78},
    {"SafeModuleRecord zero size", SafeModuleRecord::kZeroSize, 25},
    // NT: control-call buffers
    {"command buffer", kCommandBufferSize, 300},
    {"query reply", kQueryReplySize, 4},
    {"slot number", kSlotNumberSize, 4},
    // Windows 9x: the driver item record
    {"DriverItemRecord size", DriverItemRecord::kSize, 640},
    {"DriverItemRecord number", DriverItemRecord::kNumberOffset, 0},
    {"DriverItemRecord drive", DriverItemRecord::kDriveOffset, 4},
    {"DriverItemRecord path", DriverItemRecord::kPathOffset, 5},
    {"DriverItemRecord path size", DriverItemRecord::kPathSize, 256},
    {"DriverItemRecord reserved", DriverItemRecord::kReserved261Offset, 261},
    {"DriverItemRecord status", DriverItemRecord::kStatusOffset, 518},
    {"DriverItemRecord mask", DriverItemRecord::kMaskOffset, 519},
    {"DriverItemRecord reserved 523", DriverItemRecord::kReserved523Offset, 523},
    // Windows 9x: the other records
    {"UserItemRecord size", UserItemRecord::kSize, 661},
    {"UserItemRecord row", UserItemRecord::kRowOffset, 0},
    {"UserItemRecord user name", UserItemRecord::kUserNameOffset, 4},
    {"UserItemRecord item", UserItemRecord::kItemOffset, 21},
    {"UserItemRecord trailing zeros", UserItemRecord::kTrailOffset, 657},
    {"PasswordRecord size", PasswordRecord::kSize, 17},
    {"PasswordRecord set flag", PasswordRecord::kSetOffset, 16},
    {"SessionReply size", SessionReply::kSize, 19},
    {"SessionReply in use", SessionReply::kInUseOffset, 1},
    {"SessionReply locker", SessionReply::kLockerOffset, 2},
    {"UserRecord size", UserRecord::kSize, 512},
    {"UserRecord rights", UserRecord::kRightsOffset, 153},
    {"HotkeyRecord size", HotkeyRecord::kSize, 3},
    {"HotkeyRecord modifiers", HotkeyRecord::kModifiersOffset, 1},
    {"user name", kVxdUserNameSize, 17},
    {"configuration path", kVxdConfigPathSize, 260},
};

// EXPECT rather than ASSERT keeps the loop going, so one run reports every moved field by name.
TEST(ProtocolLayout, EveryFieldSitsWhereTheDriversExpectIt) {
    for (const Field& field : kLayout) {
        EXPECT_EQ(field.declared, field.fixed) << field.name;
    }
    // The records' byte arrays are their declared sizes.
    EXPECT_EQ(sizeof(ConfigHeader{}.bytes), 102u);
    // sizeof of the bytes member checks the array's own declared type. A record whose kSize agrees
    // with the table but whose array was sized differently still fails here.
    EXPECT_EQ(sizeof(ItemRecord{}.bytes), 402u);
    EXPECT_EQ(sizeof(RequestRecord{}.bytes), 296u);
    EXPECT_EQ(sizeof(ModuleListRecord{}.bytes), 22u);
    EXPECT_EQ(sizeof(SafeModuleRecord{}.bytes), 103u);
    EXPECT_EQ(sizeof(DriverItemRecord{}.bytes), 640u);
    // The user item is the largest record. 661 follows only when the row, the 17-byte user name,
    // 636 bytes of driver record and 4 trailing zeros all fit back to back.
    EXPECT_EQ(sizeof(UserItemRecord{}.bytes), 661u);
    EXPECT_EQ(sizeof(PasswordRecord{}.bytes), 17u);
    EXPECT_EQ(sizeof(SessionReply{}.bytes), 19u);
    // 512 bytes must leave room for the rights byte at 153 that UserRecord reads.
    EXPECT_EQ(sizeof(UserRecord{}.bytes), 512u);
    EXPECT_EQ(sizeof(HotkeyRecord{}.bytes), 3u);
}

}  // namespace
}  // namespace halvern
