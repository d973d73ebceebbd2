/*
 * Checks the Windows 9x driver's control-code table and the byte layout of its records. These
 * codes are small plain numbers, each with a fixed input and output size. The table test looks up
 * each published code through FindVxdControlCode and compares its name, both buffer sizes and its
 * uniqueness. The record tests wrap a DriverItemRecord in a UserItemRecord and read the small
 * session, hotkey, password and user records from bytes set by hand.
 */
#include "common/vxd_protocol.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace halvern {
namespace {

// Unlike the NT codes, these carry no packed bit fields, so the buffer sizes are what each entry
// is checked on.
struct PublishedCode {
    win::DWORD code;
    const char* name;
    std::size_t inSize;
    std::size_t outSize;
};

// Every code the suite sends to the Windows 9x driver, with its buffers as the driver takes
// them.
constexpr PublishedCode kPublished[] = {
    {6, "NOLX_SET_LOGIN_HOTKEY_ON", 1, 0},
    {8, "NOLX_SET_LOGIN_HOTKEY", 3, 0},
    {9, "NOLX_SET_MONITOR", 2, 0},
    {10, "NOLX_GET_ITEM", 4, 640},
    {11, "NOLX_PUT_ITEM", 640, 0},
    {12, "NOLX_RESET_ITEMS", 0, 0},
    {13, "NOLX_GET_STATUS", 0, 1},
    {14, "NOLX_SET_STATUS", 1, 0},
    {15, "NOLX_GET_PASSWORD", 0, 17},
    {16, "NOLX_SET_PASSWORD", 17, 0},
    {17, "NOLX_GET_CAPACITY", 0, 4},
    {21, "NOLX_GET_SWITCH", 0, 1},
    {22, "NOLX_SET_SWITCH", 1, 0},
    {23, "NOLX_GET_START_ACTIVATION", 0, 1},
    {24, "NOLX_SET_START_ACTIVATION", 1, 0},
    {25, "NOLX_GET_IDLE_ACTIVATION", 0, 1},
    {26, "NOLX_SET_IDLE_ACTIVATION", 1, 0},
    {27, "NOLX_GET_IDLE_TIME", 0, 4},
    {28, "NOLX_SET_IDLE_TIME", 4, 0},
    {33, "NOLX_GET_USER", 17, 512},
    {36, "NOLX_SET_USER_PASSWORD", 34, 1},
    {40, "NOLX_GET_USER_START_ACTIVATION", 17, 2},
    {41, "NOLX_SET_USER_START_ACTIVATION", 18, 1},
    {47, "NOLX_PUT_USER_ITEM", 661, 1},
    {48, "NOLX_RELOAD", 0, 1},
    {49, "NOLX_RESET_USER_ITEMS", 17, 1},
    {50, "NOLX_GET_USER_COUNT", 0, 4},
    {51, "NOLX_GET_USER_STATUS", 17, 2},
    {52, "NOLX_SET_USER_STATUS", 18, 1},
    {53, "NOLX_QUERY_SESSION", 0, 19},
    {54, "NOLX_SET_SESSION", 18, 1},
    {200, "NOLX_GET_CONFIG_PATH", 1, 260},
    {501, "NOLX_SET_ACTIVATE_HOTKEY_ON", 1, 0},
    {503, "NOLX_SET_ACTIVATE_HOTKEY", 3, 0},
};

TEST(VxdControlCodes, TableHoldsEveryCodeOnceWithItsBuffers) {
    // Equal counts plus the uniqueness set mean the table has no entry beyond the published list.
    ASSERT_EQ(std::size(kVxdControlCodes), std::size(kPublished));
    std::set<win::DWORD> seen;
    for (const PublishedCode& published : kPublished) {
        const VxdControlCode* entry = FindVxdControlCode(published.code);
        ASSERT_NE(entry, nullptr) << published.name;
        EXPECT_STREQ(entry->name, published.name);
        EXPECT_EQ(entry->inSize, published.inSize) << published.name;
        EXPECT_EQ(entry->outSize, published.outSize) << published.name;
        EXPECT_TRUE(seen.insert(entry->code).second) << published.name;
    }
    // 7 falls between 6 and 8, so a lookup must not return a neighbour.
    EXPECT_EQ(FindVxdControlCode(7), nullptr);
    EXPECT_EQ(NOLX_QUERY_SESSION, 53u);
    EXPECT_EQ(NOLX_SET_ACTIVATE_HOTKEY, 503u);
}

// The item is copied from its drive byte (offset 4) on, so driver offset n lands at 17 + n. Status
// 518 lands at 535 = 21 + 514, and the mask at 519 lands at 536, low byte first (0xFF). The 0xEE
// fill shows that the name padding and bytes 657 to 660 are written as zeros.
TEST(UserItemRecord, CarriesTheDriverRecordFromItsDriveByteOn) {
    DriverItemRecord item;
    item.SetNumber(9);
    item.SetDrive(3);
    item.SetPath("\\DATA\\*");
    item.SetStatus(1);
    item.SetMask(0x0004F8FF);

    UserItemRecord record;
    record.bytes.fill(0xEE);
    record.SetRow(8);
    record.SetUserName("ANNA");
    record.SetItem(item);
    EXPECT_EQ(record.Row(), 8u);
    EXPECT_EQ(record.UserName(), "ANNA");
    EXPECT_EQ(record.bytes[4 + 4], 0) << "the name is zero-padded";
    EXPECT_EQ(record.bytes[21], 3) << "the drive byte";
    EXPECT_EQ(record.bytes[22], '\\');
    EXPECT_EQ(record.bytes[21 + 514], 1) << "the status, at 518 of the driver record";
    EXPECT_EQ(record.bytes[21 + 515], 0xFF) << "the mask's low byte";
    for (std::size_t i = 657; i < 661; ++i) {
        EXPECT_EQ(record.bytes[i], 0) << i;
    }
}

// Session reply: byte 0 is the driver-active flag, byte 1 in-use, and a 17-byte locker name starts
// at byte 2. Hotkey modifiers are stored little-endian at byte 1, so 0x0102 becomes 0x02, 0x01.
// MayUseTools tests only bit 0 of byte 153.
TEST(VxdRecords, SmallRecordsReadTheirFields) {
    SessionReply session;
    session.bytes[0] = 1;
    session.bytes[1] = 0;
    for (std::size_t i = 2; i < 19; ++i) {
        session.bytes[i] = 'u';  // no terminator: at most 16 characters are taken
    }
    EXPECT_TRUE(session.DriverActive());
    EXPECT_FALSE(session.InUse());
    EXPECT_EQ(session.Locker(), std::string(16, 'u'));

    HotkeyRecord hotkey;
    hotkey.SetScanCode(0x1E);
    hotkey.SetModifiers(0x0102);
    EXPECT_EQ(hotkey.bytes, (std::array<std::uint8_t, 3>{0x1E, 0x02, 0x01}));

    PasswordRecord password;
    password.Password()[15] = 0x7F;
    password.SetSetFlag(1);
    EXPECT_EQ(password.bytes[15], 0x7F);
    EXPECT_EQ(password.bytes[16], 1);

    UserRecord user;
    user.bytes[0] = 1;
    EXPECT_TRUE(user.Found());
    EXPECT_FALSE(user.MayUseTools());
    user.bytes[153] = 0xFE;
    EXPECT_FALSE(user.MayUseTools()) << "only bit 0 counts";
    user.bytes[153] = 0x01;
    EXPECT_TRUE(user.MayUseTools());
}

}  // namespace
}  // namespace halvern
