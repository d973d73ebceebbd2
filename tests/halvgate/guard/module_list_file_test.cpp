/*
 * Tests the module list file C:\WINDOWS\DO2000MF.CFG, made of 22-byte records: a 16-bit flag, low
 * byte first, then a 20-byte name field. Loading appends flag-0 names to the authorized list and
 * names with flags 1 and 7 to the unauthorized list. It ignores a trailing partial record and
 * fails on a file shorter than one record or a missing file. Saving writes authorized then
 * unauthorized records with names cut to 18 characters, goes through a .new file that is gone
 * afterwards, and leaves the old file when it fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvgate/guard/module_list_file.h"
#include "platform/sim/fault_injecting_system.h"
#include "tests/support/test_machine.h"

namespace {

using halvgate::ModuleListFile;
using Names = std::vector<std::string>;
constexpr const char* kFile = "C:\\WINDOWS\\DO2000MF.CFG";

std::string Record(std::uint16_t flag, const std::string& name) {
    std::string r(22, '\0');
    // Low byte first, so flag 7 gives the bytes 07 00.
    r[0] = static_cast<char>(flag & 0xFF);
    r[1] = static_cast<char>(flag >> 8);
    // Names are cut to the 20-byte field. Shorter names leave zeros behind them, which end the
    // name.
    r.replace(2, std::min<std::size_t>(name.size(), 20), name.substr(0, 20));
    return r;
}

TEST(ModuleListFile, LoadsRecordsIntoTheirLists) {
    halvern_test::TestMachine pc;
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        Names authorized, unauthorized;
    };
    const Case cases[] = {
        // 45 bytes: two records, the last byte ignored; a flag of 7 is unauthorized.
        {"45 bytes", Record(0, "NOTEPAD") + Record(7, "*") + "x", true, {"NOTEPAD"}, {"*"}},
        // A name filling its 20 bytes without a terminator is read to the end of the field.
        {"full field",
         Record(1, std::string(20, 'Q')) + Record(0, std::string("AB\0CD", 5)),
         true,
         {"AB"},
         {std::string(20, 'Q')}},
        {"shorter than a record", std::string(21, 'a'), false, {}, {}},
        {"empty", "", false, {}, {}},
    };
    for (const Case& c : cases) {
        pc.WriteFile(kFile, c.bytes);
        Names authorized{"kept"}, unauthorized;
        EXPECT_EQ(ModuleListFile().LoadModuleLists(kFile, authorized, unauthorized), c.ok)
            << c.what;
        Names expected{"kept"};  // the lists are appended to
        expected.insert(expected.end(), c.authorized.begin(), c.authorized.end());
        EXPECT_EQ(authorized, expected) << c.what;
        EXPECT_EQ(unauthorized, c.unauthorized) << c.what;
    }
    // Once the cases are done, a missing file also fails to load.
    pc.Remove(kFile);
    Names a, u;
    EXPECT_FALSE(ModuleListFile().LoadModuleLists(kFile, a, u));
}

TEST(ModuleListFile, SavesAuthorizedThenUnauthorizedWithNamesCutTo18) {
    halvern_test::TestMachine pc;
    const std::string nineteen = "ABCDEFGHIJKLMNOPQRS";
    const std::string long254(254, 'L');
    // A 19-character name and a 254-character name are each saved as their first 18 characters,
    // with flag 0 or 1 by list.
    ASSERT_TRUE(ModuleListFile().SaveModuleLists(kFile, {"CALC", nineteen}, {"*", long254}));
    const std::string expected = Record(0, "CALC") + Record(0, nineteen.substr(0, 18)) +
                                 Record(1, "*") + Record(1, std::string(18, 'L'));
    EXPECT_EQ(pc.ReadFile(kFile), expected);
    Names a, u;
    ASSERT_TRUE(ModuleListFile().LoadModuleLists(kFile, a, u));
    EXPECT_EQ(a, (Names{"CALC", "ABCDEFGHIJKLMNOPQR"}));
    EXPECT_EQ(u, (Names{"*", std::string(18, 'L')}));
    EXPECT_FALSE(pc.Exists(std::string(kFile) + ".new"));
}

TEST(ModuleListFile, AFailedSaveKeepsTheOldLists) {
    halvern_test::TestMachine pc;
    const std::string old = Record(0, "OLD") + Record(1, "*");
    // Three faults in turn: a full disk after 30 bytes of the .new file, short writes, and a
    // failure to open the .new file.
    for (int fault = 0; fault < 3; ++fault) {
        pc.WriteFile(kFile, old);
        // faults and faulty live only in the loop body, so the old file is rewritten at the top of
        // each pass without the previous fault.
        winsim::FaultInjectingSystem faults(pc.System());
        win::ScopedSystem faulty(faults);
        if (fault == 0) {
            faults.DiskFullAfter(30, "DO2000MF.CFG.new");
        } else if (fault == 1) {
            faults.ShortWrites(10);
        } else {
            faults.FailOpen("DO2000MF.CFG.new");
        }
        EXPECT_FALSE(ModuleListFile().SaveModuleLists(kFile, {"A", "B"}, {"C"})) << fault;
        EXPECT_EQ(pc.ReadFile(kFile), old) << fault;
        EXPECT_FALSE(pc.Exists(std::string(kFile) + ".new")) << fault;
    }
}

}  // namespace
