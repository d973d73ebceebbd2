/*
 * Checks the NT driver's control-code table and the byte layout of its request, module-list and
 * safe-module records against numbers written out in the tests. One test compares each IOCTL
 * constant to its literal. Another looks each published code up through FindNtControlCode and
 * checks its name, its uniqueness and the bit fields packed into it. A third pins the buffer sizes
 * of a few exchanges. The record tests set fields through the accessors and compare whole byte
 * arrays, then fill buffers with no terminators to show that each text reader stops at its field's
 * capacity.
 */
#include "common/nt_protocol.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace halvern {
namespace {

// One code as written, the function number expected in its bits 2 to 13, and the name that must
// match the table entry and labels any failure.
struct PublishedCode {
    win::DWORD code;
    win::DWORD function;
    const char* name;
};

// The codes as the driver publishes them.
constexpr PublishedCode kPublished[] = {
    {0x88890044, 0x11, "IOCTL_HALVGATE_RELOAD_CONFIG"},
    {0x88890048, 0x12, "IOCTL_HALVGATE_PROTECTION_ON"},
    {0x8889004C, 0x13, "IOCTL_HALVGATE_PROTECTION_OFF"},
    {0x88890050, 0x14, "IOCTL_HALVGATE_STATUS_ACTIVE"},
    {0x88890054, 0x15, "IOCTL_HALVGATE_LOGIN_ONLY"},
    {0x88890060, 0x18, "IOCTL_HALVGATE_QUERY_INSTANCE"},
    {0x8889006C, 0x1B, "IOCTL_HALVGATE_LOADER_COPY"},
    {0x88890070, 0x1C, "IOCTL_HALVGATE_LOADER_START"},
    {0x88890074, 0x1D, "IOCTL_HALVGATE_LOADER_QUERY"},
    {0x88890084, 0x21, "IOCTL_HALVGATE_ANSWER_REQUEST"},
    {0x88890090, 0x24, "IOCTL_HALVGATE_GET_REQUEST"},
};

TEST(NtControlCodes, EachConstantIsThePublishedCode) {
    EXPECT_EQ(IOCTL_HALVGATE_RELOAD_CONFIG, 0x88890044u);
    EXPECT_EQ(IOCTL_HALVGATE_PROTECTION_ON, 0x88890048u);
    EXPECT_EQ(IOCTL_HALVGATE_PROTECTION_OFF, 0x8889004Cu);
    EXPECT_EQ(IOCTL_HALVGATE_STATUS_ACTIVE, 0x88890050u);
    EXPECT_EQ(IOCTL_HALVGATE_LOGIN_ONLY, 0x88890054u);
    EXPECT_EQ(IOCTL_HALVGATE_QUERY_INSTANCE, 0x88890060u);
    EXPECT_EQ(IOCTL_HALVGATE_LOADER_COPY, 0x8889006Cu);
    EXPECT_EQ(IOCTL_HALVGATE_LOADER_START, 0x88890070u);
    EXPECT_EQ(IOCTL_HALVGATE_LOADER_QUERY, 0x88890074u);
    EXPECT_EQ(IOCTL_HALVGATE_ANSWER_REQUEST, 0x88890084u);
    EXPECT_EQ(IOCTL_HALVGATE_GET_REQUEST, 0x88890090u);
}

// The size check, together with the set of entries already seen, means the table holds exactly the
// published codes, with no extras and no duplicates.
TEST(NtControlCodes, TableHoldsEveryCodeOnceWithItsFunctionNumber) {
    ASSERT_EQ(std::size(kNtControlCodes), std::size(kPublished));
    std::set<win::DWORD> seen;
    for (const PublishedCode& published : kPublished) {
        const NtControlCode* entry = FindNtControlCode(published.code);
        ASSERT_NE(entry, nullptr) << published.name;
        EXPECT_STREQ(entry->name, published.name);
        // The codes follow the Windows CTL_CODE packing: device type in bits 16 and up, access in
        // bits 14 and 15, function in bits 2 to 13, method in bits 0 and 1. For 0x88890044, the
        // low 14 bits are 0x44, so 0x44 >> 2 gives function 0x11.
        EXPECT_EQ((published.code >> 2) & 0xFFF, published.function) << published.name;
        EXPECT_EQ(published.code >> 16, 0x8889u);
        EXPECT_EQ(published.code & 3, 0u) << "buffered";
        EXPECT_EQ((published.code >> 14) & 3, 0u) << "any access";
        // A second published code that resolved to the same table entry would fail the insert
        // here.
        EXPECT_TRUE(seen.insert(entry->code).second);
    }
    // Function 0x16 lies between LOGIN_ONLY (0x15) and QUERY_INSTANCE (0x18) and is not in the
    // table, so the lookup must return null rather than a neighbour.
    EXPECT_EQ(FindNtControlCode(HalvgateControlCode(0x16)), nullptr);
}

// GET_REQUEST sends a 4-byte slot number and receives a full 296-byte RequestRecord.
// ANSWER_REQUEST sends that same 296-byte record back.
TEST(NtControlCodes, BufferSizesOfTheExchanges) {
    EXPECT_EQ(FindNtControlCode(IOCTL_HALVGATE_RELOAD_CONFIG)->inSize, 300u);
    EXPECT_EQ(FindNtControlCode(IOCTL_HALVGATE_QUERY_INSTANCE)->outSize, 4u);
    EXPECT_EQ(FindNtControlCode(IOCTL_HALVGATE_GET_REQUEST)->inSize, 4u);
    EXPECT_EQ(FindNtControlCode(IOCTL_HALVGATE_GET_REQUEST)->outSize, 296u);
    EXPECT_EQ(FindNtControlCode(IOCTL_HALVGATE_ANSWER_REQUEST)->inSize, 296u);
}

// The slot is stored little-endian, so 0x04030201 becomes bytes 1, 2, 3, 4. The test expects
// kAnswerPending to appear as 10 in byte 4. Every byte not set here must stay zero.
TEST(RequestRecord, FieldsLandAtTheirOffsets) {
    RequestRecord record;
    record.SetSlot(0x04030201);
    record.SetAnswer(RequestRecord::kAnswerPending);
    record.SetOperationCode(6);
    record.SetOperationKind(5);
    record.SetProcessName("EXPLORER.EXE");
    record.SetPath("C:\\DATA\\A.TXT");

    std::array<std::uint8_t, 296> expected{};
    expected[0] = 1, expected[1] = 2, expected[2] = 3, expected[3] = 4;
    expected[4] = 10;
    expected[12] = 6;
    expected[13] = 5;
    const std::string process = "EXPLORER.EXE";
    const std::string path = "C:\\DATA\\A.TXT";
    for (std::size_t i = 0; i < process.size(); ++i) {
        expected[20 + i] = static_cast<std::uint8_t>(process[i]);
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        expected[37 + i] = static_cast<std::uint8_t>(path[i]);
    }
    // The whole array is compared, so a stray write anywhere in the 296 bytes fails the test, not
    // only a misplaced field.
    EXPECT_EQ(record.bytes, expected);
    EXPECT_EQ(record.ProcessName(), process);
    EXPECT_EQ(record.Path(), path);
}

// The process-name field has 17 bytes and the path field 259. Without a terminator the readers
// return 16 and 258 characters, one less than capacity. A 40-character name is cut to 16
// characters, and byte 36 becomes its terminator. Byte 37, where the path starts, is left alone.
TEST(RequestRecord, TextFieldsWithoutTerminatorReadWithinTheirCapacity) {
    RequestRecord record;
    record.bytes.fill('x');
    EXPECT_EQ(record.ProcessName(), std::string(16, 'x'));
    EXPECT_EQ(record.Path(), std::string(258, 'x'));
    record.SetProcessName(std::string(40, 'p'));
    EXPECT_EQ(record.bytes[20 + 15], 'p');
    EXPECT_EQ(record.bytes[20 + 16], 0);
    EXPECT_EQ(record.bytes[37], 'x') << "the path field is not touched";
}

// SetFlag writes a 16-bit little-endian value, so kUnauthorized lands as bytes 1, 0. The writer
// keeps 18 name characters and zeroes bytes 20 and 21. IsAuthorized holds only for flag 0, so 1
// and 7 both count as unauthorized.
TEST(ModuleListRecord, NameIsCutTo18CharactersAndAnyFlagButZeroIsUnauthorized) {
    ModuleListRecord record;
    record.bytes.fill(0xEE);
    record.SetFlag(ModuleListRecord::kUnauthorized);
    record.SetName("ABCDEFGHIJKLMNOPQRS");  // 19 characters
    EXPECT_EQ(record.bytes[0], 1);
    EXPECT_EQ(record.bytes[1], 0);
    EXPECT_EQ(record.Name(), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(record.bytes[2 + 18], 0);
    EXPECT_EQ(record.bytes[2 + 19], 0);
    EXPECT_FALSE(record.IsAuthorized());
    record.SetFlag(7);
    EXPECT_FALSE(record.IsAuthorized());
    record.SetFlag(0);
    EXPECT_TRUE(record.IsAuthorized());

    // The reader is not bound by the writer's 18-character cut: a full 20-byte field with no
    // terminator reads as 20 characters.
    for (std::size_t i = 2; i < 22; ++i) {
        record.bytes[i] = 'n';  // a reader stops at the end of the field
    }
    EXPECT_EQ(record.Name(), std::string(20, 'n'));
}

// The 64-byte name field holds the name, a zero byte, then the extension. Extension() reads after
// the first zero byte and is empty when the field has none.
TEST(SafeModuleRecord, NameAndExtensionShareTheNameField) {
    SafeModuleRecord record;
    const std::string field = std::string("NOTEPAD") + '\0' + "exe";
    for (std::size_t i = 0; i < field.size(); ++i) {
        record.NameField()[i] = static_cast<std::uint8_t>(field[i]);
    }
    EXPECT_EQ(record.Name(), "NOTEPAD");
    EXPECT_EQ(record.Extension(), "exe");
    EXPECT_EQ(SafeModuleRecord::kOptions, (std::array<std::uint8_t, 6>{2, 2, 2, 2, 2, 3}));

    for (std::uint8_t& b : record.NameField()) {
        b = 'x';  // no terminator at all: the name stops at the field's end, no extension
    }
    EXPECT_EQ(record.Name(), std::string(64, 'x'));
    EXPECT_EQ(record.Extension(), "");
}

}  // namespace
}  // namespace halvern
