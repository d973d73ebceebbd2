/*
 * Checks the byte layouts of ItemRecord (402 bytes) and DriverItemRecord (640 bytes). It covers
 * where each field sits, how long paths are cut and zero padded, and that reading an unterminated
 * path stops at the field's end.
 */
#include "common/nt_protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/vxd_protocol.h"

namespace halvern {
namespace {

TEST(ItemRecord, FieldsLandAtTheirOffsets) {
    ItemRecord record;
    record.SetPath("C:\\DATA\\*");
    record.SetStatus(1);
    record.SetMask(0xFFFB3F04);

    std::array<std::uint8_t, 402> expected{};
    const std::string path = "C:\\DATA\\*";
    for (std::size_t i = 0; i < path.size(); ++i) {
        expected[i] = static_cast<std::uint8_t>(path[i]);
    }
    expected[384] = 1;
    expected[386] = 0x04, expected[387] = 0x3F, expected[388] = 0xFB, expected[389] = 0xFF;
    EXPECT_EQ(record.bytes, expected);
    EXPECT_EQ(record.Path(), path);
    EXPECT_EQ(record.Status(), 1);
    EXPECT_EQ(record.Mask(), 0xFFFB3F04u);
}

TEST(ItemRecord, PathIsStoredWithAtMost254CharactersAndZeroPadded) {
    ItemRecord record;
    record.bytes.fill(0xEE);
    // The 300 characters are cut to 254, and the rest of the 384-byte path area is zeroed over the
    // 0xEE fill.
    record.SetPath(std::string(300, 'a'));
    for (std::size_t i = 0; i < 384; ++i) {
        EXPECT_EQ(record.bytes[i], i < 254 ? 'a' : 0) << i;
    }
}

TEST(ItemRecord, PathWithoutTerminatorIsReadSafely) {
    ItemRecord record;
    for (std::size_t i = 0; i < 384; ++i) {
        record.bytes[i] = 'z';
    }
    // With all 384 bytes set, Path still returns only 255 characters.
    EXPECT_EQ(record.Path(), std::string(255, 'z'));
}

TEST(DriverItemRecord, FieldsLandAtTheirOffsets) {
    DriverItemRecord record;
    record.SetNumber(0x01020304);
    record.SetDrive(3);
    // Number is at 0..3, drive at 4 and path from 5. Status at 518 and the mask from 519 follow
    // without alignment.
    record.SetPath("\\DATA\\*");
    record.SetStatus(1);
    record.SetMask(0x0001F8FF);

    std::array<std::uint8_t, 640> expected{};
    expected[0] = 4, expected[1] = 3, expected[2] = 2, expected[3] = 1;
    expected[4] = 3;
    const std::string path = "\\DATA\\*";
    for (std::size_t i = 0; i < path.size(); ++i) {
        expected[5 + i] = static_cast<std::uint8_t>(path[i]);
    }
    expected[518] = 1;
    expected[519] = 0xFF, expected[520] = 0xF8, expected[521] = 0x01, expected[522] = 0x00;
    EXPECT_EQ(record.bytes, expected);
}

TEST(DriverItemRecord, PathFieldWithoutTerminatorGivesAll256Characters) {
    DriverItemRecord record;
    record.bytes.fill('q');
    EXPECT_EQ(record.Path(), std::string(256, 'q'));
}

}  // namespace
}  // namespace halvern
