/*
 * Checks the safe-module record builder and the name comparison on their own. It covers which file
 * names give a record and how the name field is laid out: the upper-cased base name, a zero, then
 * the extension as it is on disk. It also checks the fixed option bytes and zero tail, and how
 * CompareModuleNames orders two records. NameField cuts the name field out of a record, so each
 * test compares it with an expected string padded with zeros to SafeModuleLayout::kNameSize.
 */
#include <gtest/gtest.h>

#include <string>

#include "halvgate/guard/safe_module_name.h"

namespace {

using halvgate::CompareModuleNames;
using halvgate::MakeSafeModuleRecord;
using halvgate::SafeModuleBytes;
using halvgate::SafeModuleLayout;

std::string NameField(const SafeModuleBytes& record) {
    // Copies exactly kNameSize bytes, embedded zeros included, so the extension after the name's
    // terminator and the zero padding take part in the comparison.
    return std::string(reinterpret_cast<const char*>(record.data()) + SafeModuleLayout::kNameOffset,
                       SafeModuleLayout::kNameSize);
}

TEST(SafeModuleRecord, LayoutOfNotepad) {
    SafeModuleBytes record{};
    // Filling with 0xEE first shows that every checked byte is written by MakeSafeModuleRecord
    // itself rather than left over from the buffer.
    record.fill(0xEE);
    ASSERT_TRUE(MakeSafeModuleRecord("notepad.exe", record));
    // Base name upper-cased, a zero, then the extension with its case kept.
    std::string expected("NOTEPAD\0exe\0", 12);
    expected.resize(SafeModuleLayout::kNameSize, '\0');
    EXPECT_EQ(NameField(record), expected);
    EXPECT_EQ(record[0], 0);
    for (std::size_t i = 0; i < 6; ++i) {
        // Bytes 65 to 70 hold the options 2,2,2,2,2,3, the same values the scenario test expects
        // after a scan.
        EXPECT_EQ(record[65 + i], i < 5 ? 2 : 3) << i;
    }
    // Everything after the options up to the record size of 103 must be zero.
    for (std::size_t i = 71; i < 103; ++i) {
        EXPECT_EQ(record[i], 0) << i;
    }
}

TEST(SafeModuleRecord, WhichFilesGiveARecord) {
    struct Case {
        std::string file;
        bool recorded;
        std::string nameField;  // name, zero, extension as on disk
    };
    // 59 letters, a zero and "exe" take 63 bytes, leaving room for one more terminator.
    const std::string longest = std::string(59, 'a') + ".exe";  // 63 characters
    // Only the last dot splits name from extension, so "data.tar" keeps its inner dot; only exe
    // and com, in any case, give a record.
    const Case cases[] = {
        {"data.tar.com", true, std::string("DATA.TAR\0com", 12)},
        {"Setup.Com", true, std::string("SETUP\0Com", 9)},
        {"x_y.EXE", true, std::string("X_Y\0EXE", 7)},
        {"library.dll", false, ""},
        {"README", false, ""},
        {"archive.exe.bak", false, ""},
        {"tool.exes", false, ""},
        {"ends.", false, ""},
        {longest, true, std::string(59, 'A') + std::string("\0exe", 4)},
        {"b" + longest, false, ""},  // 64 characters: would not fit with both terminators
    };
    for (const Case& c : cases) {
        SafeModuleBytes record{};
        EXPECT_EQ(MakeSafeModuleRecord(c.file, record), c.recorded) << c.file;
        if (c.recorded) {
            std::string expected = c.nameField;
            expected.resize(SafeModuleLayout::kNameSize, '\0');
            EXPECT_EQ(NameField(record), expected) << c.file;
        }
    }
}

TEST(SafeModuleRecord, NameOrderFoldsLettersAndPutsUnderscoreFirst) {
    SafeModuleBytes under{}, apple{}, appleUpper{}, applet{}, zebra{};
    ASSERT_TRUE(MakeSafeModuleRecord("_setup.exe", under));
    ASSERT_TRUE(MakeSafeModuleRecord("apple.exe", apple));
    ASSERT_TRUE(MakeSafeModuleRecord("APPLE.com", appleUpper));
    ASSERT_TRUE(MakeSafeModuleRecord("applet.exe", applet));
    ASSERT_TRUE(MakeSafeModuleRecord("zebra.exe", zebra));
    // Folding maps letters to lower case, whose codes lie above '_', so "_SETUP" sorts first.
    EXPECT_LT(CompareModuleNames(under.data(), apple.data()), 0);
    EXPECT_EQ(CompareModuleNames(apple.data(), appleUpper.data()), 0);  // extensions not compared
    // "APPLE" ends with its zero where "APPLET" has 'T', so the shorter name sorts first.
    EXPECT_LT(CompareModuleNames(apple.data(), applet.data()), 0);
    EXPECT_GT(CompareModuleNames(zebra.data(), applet.data()), 0);
    // Letters of a record read from a file may be lower case: they fold as well, and bytes
    // above 127 compare unsigned.
    SafeModuleBytes lower = apple;
    lower[1] = 'a';
    EXPECT_EQ(CompareModuleNames(lower.data(), apple.data()), 0);
    SafeModuleBytes high = apple;
    // 0xC4 taken as unsigned is 196, above every folded letter, so this name sorts after "ZEBRA".
    high[1] = 0xC4;
    EXPECT_GT(CompareModuleNames(high.data(), zebra.data()), 0);
}

}  // namespace
