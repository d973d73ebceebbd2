// The hotkey lists: their texts in order, the codes they store, and how a stored shift state is
// split back into the two modifier lists.
#include "halvgate/settings/hotkey_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace halvgate {
namespace {

// Checks the 47 entries: "<None>" with both codes 0, then the letters, the digits, F1 to F9 and
// F10.
TEST(HotkeyKeys, TheKeyListHoldsItsFortySevenEntriesWithTheirCodes) {
    const auto& keys = HotkeyKeys();
    EXPECT_STREQ(keys[0].text, "<None>");
    EXPECT_EQ(keys[0].virtualKey, 0u);
    EXPECT_EQ(keys[0].scanCode, 0u);
    for (int i = 1; i <= 26; ++i) {
        EXPECT_EQ(keys[i].text, std::string(1, static_cast<char>('A' + i - 1)));
        // Letters take their ASCII codes: index 1 gives 65, index 26 gives 90.
        EXPECT_EQ(keys[i].virtualKey, static_cast<std::uint32_t>(i + 64));
    }
    for (int i = 27; i <= 36; ++i) {
        EXPECT_EQ(keys[i].text, std::string(1, static_cast<char>('0' + i - 27)));
        // Digits: index 27 gives 48 for '0', index 36 gives 57 for '9'.
        EXPECT_EQ(keys[i].virtualKey, static_cast<std::uint32_t>(i + 21));
    }
    for (int i = 37; i <= 45; ++i) {
        EXPECT_EQ(keys[i].text, "[F" + std::to_string(i - 36) + "]");
        // F1 to F9: index 37 gives 112 and index 45 gives 120; F10 at 46 follows with 121.
        EXPECT_EQ(keys[i].virtualKey, static_cast<std::uint32_t>(i + 75));
    }
    EXPECT_STREQ(keys[46].text, "[F10]");
    EXPECT_EQ(keys[46].virtualKey, 121u);
}

// Scan code set 1 make codes: the keyboard's rows, the digit row from 1 to 0, F1 to F10.
TEST(HotkeyKeys, ScanCodesFollowTheKeyboard) {
    const auto& keys = HotkeyKeys();
    // Finds a key by its text. An unknown text records a failure and gives -1, which no expected
    // code equals.
    const auto scanOf = [&](const char* text) {
        for (const HotkeyKey& key : keys) {
            if (std::string(key.text) == text) {
                return static_cast<int>(key.scanCode);
            }
        }
        ADD_FAILURE() << text;
        return -1;
    };
    EXPECT_EQ(scanOf("A"), 0x1E);
    EXPECT_EQ(scanOf("T"), 0x14);
    EXPECT_EQ(scanOf("0"), 0x0B);
    EXPECT_EQ(scanOf("1"), 0x02);
    EXPECT_EQ(scanOf("[F1]"), 0x3B);
    EXPECT_EQ(scanOf("[F10]"), 0x44);
    // Each row's scan codes run on from its first key: Q is 0x10, so T, the fifth key, is 0x14.
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int rowStarts[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; rows[r][c] != '\0'; ++c) {
            EXPECT_EQ(scanOf(std::string(1, rows[r][c]).c_str()), rowStarts[r] + c) << rows[r][c];
        }
    }
    for (int digit = 1; digit <= 9; ++digit) {
        // Digits 1 to 9 give 2 to 10, and 0 follows at 0x0B.
        EXPECT_EQ(scanOf(std::to_string(digit).c_str()), digit + 1);
    }
    for (int f = 1; f <= 10; ++f) {
        // F1 gives 0x3B and F10 gives 0x44.
        EXPECT_EQ(scanOf(("[F" + std::to_string(f) + "]").c_str()), 0x3A + f);
    }
    std::set<int> distinct;
    for (const HotkeyKey& key : keys) {
        distinct.insert(key.scanCode);
    }
    // 47 entries must yield 47 distinct codes, including 0 for "<None>", so no two entries share a
    // scan code.
    EXPECT_EQ(distinct.size(), keys.size());
}

// The result is a list position; 0 serves both for "<None>" and for any code not in the list.
TEST(HotkeyKeys, AVirtualKeyFindsItsIndexAndAnyOtherCodeNone) {
    EXPECT_EQ(HotkeyKeyIndex(72), 8);    // H
    EXPECT_EQ(HotkeyKeyIndex(48), 27);   // 0
    EXPECT_EQ(HotkeyKeyIndex(121), 46);  // F10
    // These codes sit just outside each range: 47 and 58 around the digits, 64 and 91 around the
    // letters, 111 and 122 around the function keys.
    for (std::uint32_t outside : {0u, 47u, 58u, 64u, 91u, 111u, 122u, 0xFFFFFFFFu}) {
        EXPECT_EQ(HotkeyKeyIndex(outside), 0) << outside;
    }
}

// A stored shift state and the pair of list indexes it splits into, where 1 is Alt, 2 Ctrl and 3
// Shift.
struct SplitCase {
    std::uint32_t shiftState;
    ModifierPair pair;
};

class ShiftStates : public testing::TestWithParam<SplitCase> {};

TEST_P(ShiftStates, SplitIntoTheTwoLists) {
    EXPECT_EQ(SplitShiftState(GetParam().shiftState), GetParam().pair);
}

// The first slot takes the lowest index that is set, so 0xA0000000, Alt plus Shift, splits to {1,
// 3}. Bits outside the top three, as in 0x0000FFFF, are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftStates,
    testing::Values(SplitCase{0, {0, 0}}, SplitCase{0x80000000, {1, 0}},
                    SplitCase{0x40000000, {2, 0}}, SplitCase{0x20000000, {3, 0}},
                    SplitCase{0xC0000000, {1, 2}},  // Alt+Ctrl
                    SplitCase{0xA0000000, {1, 3}},  // Shift chosen first, Alt second
                    SplitCase{0x60000000, {2, 3}},
                    SplitCase{0xE0000000, {1, 3}},  // three bits: Shift takes the second slot
                    SplitCase{0x0000FFFF, {0, 0}}));

TEST(HotkeyKeys, BothSelectionsOrTheirBitsAndOneModifierTwiceIsOneBit) {
    // The bits of both selections are ORed: 0x20000000 | 0x80000000 = 0xA0000000. Indexes out of
    // range, such as -1 and 9, add nothing.
    EXPECT_EQ(ShiftStateOf(3, 1), 0xA0000000u);
    EXPECT_EQ(ShiftStateOf(2, 2), 0x40000000u);
    EXPECT_EQ(SplitShiftState(ShiftStateOf(2, 2)), (ModifierPair{2, 0}));
    EXPECT_EQ(ShiftStateOf(0, 0), 0u);
    EXPECT_EQ(ShiftStateOf(-1, 9), 0u);
    // The 9x word uses its own bits, Alt 0x0100, Ctrl 0x0080 and Shift 0x0001, so 1 and 2 give
    // 0x0180.
    EXPECT_EQ(Win9xModifierWordOf(1, 2), 0x0180);
    EXPECT_EQ(Win9xModifierWordOf(3, 3), 0x0001);
}

TEST(HotkeyKeys, TheWin9xRecordIsTheScanCodeThenTheModifierWordLittleEndian) {
    struct Case {
        int first, second, key;
        std::array<std::uint8_t, 3> bytes;
    };
    // The record is the scan code, then the word's low byte, then its high byte: Shift then Alt is
    // 0x0101, stored as 0x01 0x01 after F10's 0x44.
    const Case cases[] = {
        {3, 1, 46, {0x44, 0x01, 0x01}},  // Shift then Alt, [F10]
        {1, 2, 20, {0x14, 0x80, 0x01}},  // Alt+Ctrl+T
        {0, 0, 0, {0x00, 0x00, 0x00}},   // "<None>" is scan code 0
        {2, 0, 0, {0x00, 0x80, 0x00}},   // a modifier without a key keeps its word
        {0, 0, 47, {0x00, 0x00, 0x00}},  // outside the list
        {0, 0, -1, {0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Win9xHotkeyRecordOf(c.first, c.second, c.key).bytes, c.bytes);
    }
}

}  // namespace
}  // namespace halvgate
