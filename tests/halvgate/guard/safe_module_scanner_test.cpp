#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "halvgate/guard/safe_module_scanner.h"
#include "platform/sim/fault_injecting_system.h"
#include "tests/halvgate/guard/scan_fixture.h"

namespace guard_test {
namespace {

using halvgate::SafeModuleScanner;
constexpr int kD = 4;
constexpr int kE = 5;

std::vector<Module> Sorted(std::vector<Module> modules) {
    std::sort(modules.begin(), modules.end(), [](const Module& a, const Module& b) {
        return a.name < b.name || (a.name == b.name && a.ext < b.ext);
    });
    return modules;
}

TEST_F(ScanTest, FullScanAppendsEveryProgramThenSortKeepsOneRecordPerName) {
    Files({"D:\\A\\SETUP.EXE", "D:\\B\\setup.exe", "D:\\B\\tool.Com", "D:\\B\\lib.dll",
           "D:\\.hidden\\x_y.exe", "D:\\A\\Deep\\data.tar.com", "D:\\readme"});
    std::filesystem::create_directories(pc.HostPath("D:\\Empty"));
    bool stop = false;
    SafeModuleScanner scanner;
    ASSERT_EQ(scanner.ScanDrive(kSafeModFile, kD, stop, SafeModuleScanner::kModeFull), 1);
    EXPECT_EQ(Sorted(SafeMod()), Sorted({{"DATA.TAR", "com"},
                                         {"SETUP", "EXE"},
                                         {"SETUP", "exe"},
                                         {"TOOL", "Com"},
                                         {"X_Y", "exe"}}));
    // One pump per directory: the root, A, A\Deep, B, .hidden, Empty.
    EXPECT_EQ(pump.pumps, 6);

    ASSERT_EQ(scanner.SortAndCompact(kSafeModFile), 1);
    const std::vector<Module> sorted = SafeMod();
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0].name, "DATA.TAR");
    EXPECT_EQ(sorted[1].name, "SETUP");
    EXPECT_EQ(sorted[2].name, "TOOL");
    EXPECT_EQ(sorted[3].name, "X_Y");
}

TEST_F(ScanTest, AddModeAppendsOnlyNamesNotListedWhenTheDriveScanBegan) {
    WriteSafeMod(RecordsOf({"notepad.exe", "setup.com"}));
    Files({"D:\\Notepad.EXE", "D:\\x\\SETUP.exe", "D:\\x\\new.exe", "D:\\y\\NEW.com"});
    bool stop = false;
    SafeModuleScanner scanner;
    ASSERT_EQ(scanner.ScanDrive(kSafeModFile, kD, stop, SafeModuleScanner::kModeAdd), 1);
    // Both NEW files are appended: the names compared are those of the file as it was when
    // the drive's scan began.
    const std::vector<Module> modules = SafeMod();
    ASSERT_EQ(modules.size(), 4u);
    EXPECT_EQ(modules[0], (Module{"NOTEPAD", "exe"}));
    EXPECT_EQ(modules[1], (Module{"SETUP", "com"}));
    EXPECT_EQ(Sorted({modules[2], modules[3]}), Sorted({{"NEW", "exe"}, {"NEW", "com"}}));
}

TEST_F(ScanTest, AddModeWithoutTheFileScansNothing) {
    Files({"D:\\a.exe"});
    bool stop = false;
    EXPECT_EQ(SafeModuleScanner().ScanDrive(kSafeModFile, kD, stop, SafeModuleScanner::kModeAdd),
              0);
    EXPECT_FALSE(pc.Exists(kSafeModFile));
    EXPECT_EQ(pump.pumps, 0);
}

TEST_F(ScanTest, DrivesThatCannotBeListed) {
    bool stop = false;
    SafeModuleScanner scanner;
    // An empty root lists nothing (no "." at a root); Z: is not defined; 0 and 27 are no drives.
    for (int drive : {kE, 26, 0, 27}) {
        EXPECT_EQ(scanner.ScanDrive(kSafeModFile, drive, stop, SafeModuleScanner::kModeFull), 0)
            << drive;
    }
    EXPECT_FALSE(pc.Exists(kSafeModFile));
}

TEST_F(ScanTest, StopEntersNoFurtherDirectory) {
    Files({"D:\\a\\one.exe", "D:\\b\\two.exe", "D:\\c\\three.exe", "D:\\d\\four.exe"});
    bool stop = false;
    pump.onPump = [&](int n) {
        if (n == 3) {
            stop = true;  // as the progress window's Stop handler does during the third pump
        }
    };
    EXPECT_EQ(SafeModuleScanner().ScanDrive(kSafeModFile, kD, stop, SafeModuleScanner::kModeFull),
              2);
    EXPECT_EQ(pump.pumps, 3);
    // The root and two sub-folders were entered; the third sub-folder was listed before the
    // flag was seen at the next directory.
    EXPECT_EQ(SafeMod().size(), 2u);
}

TEST_F(ScanTest, AFolderThatVanishesDuringTheScanIsSkipped) {
    Files({"D:\\keep\\kept.exe", "D:\\gone\\lost.exe", "D:\\gone\\deeper\\lost2.exe"});
    pump.onPump = [&](int n) {
        if (n == 1) {
            std::filesystem::remove_all(pc.HostPath("D:\\gone"));  // while the root is listed
        }
    };
    bool stop = false;
    EXPECT_EQ(SafeModuleScanner().ScanDrive(kSafeModFile, kD, stop, SafeModuleScanner::kModeFull),
              1);
    EXPECT_EQ(SafeMod(), (std::vector<Module>{{"KEPT", "exe"}}));
}

TEST_F(ScanTest, TooLongNamesAndPathsAreSkippedNotCut) {
    const std::string longName = std::string(60, 'n') + ".exe";  // 64 characters
    std::string deep = "D:";
    while (deep.size() < 200) {
        deep += "\\" + std::string(30, 'd');
    }
    Files({"D:\\" + longName, "D:\\ok.exe", deep + "\\hidden.exe",
           deep + "\\" + std::string(40, 'z') + "\\x.exe"});
    bool stop = false;
    ASSERT_EQ(SafeModuleScanner().ScanDrive(kSafeModFile, kD, stop, SafeModuleScanner::kModeFull),
              1);
    // deep + "\*.*" fits in 255 characters, so hidden.exe is found; the folder below it would
    // not fit and is not walked.
    EXPECT_EQ(Sorted(SafeMod()), Sorted({{"OK", "exe"}, {"HIDDEN", "exe"}}));
}

TEST_F(ScanTest, AFullDiskEndsTheScanWithWholeRecordsKept) {
    Files({"D:\\a.exe", "D:\\b.exe", "D:\\c.exe", "D:\\d.exe"});
    winsim::FaultInjectingSystem faults(pc.System());
    win::ScopedSystem faulty(faults);
    faults.DiskFullAfter(2 * 103 + 50, "SAFEMOD.CFG");
    bool stop = false;
    EXPECT_EQ(SafeModuleScanner().ScanDrive(kSafeModFile, kD, stop, SafeModuleScanner::kModeFull),
              -1);
    const std::vector<std::uint8_t> bytes = SafeModBytes();
    // The third append wrote part of its record before the disk filled: that is the end.
    EXPECT_GE(bytes.size(), 2u * 103);
    EXPECT_LT(bytes.size(), 3u * 103);
}

TEST_F(ScanTest, ALockedFileIsNotTruncatedByTheAppend) {
    WriteSafeMod(RecordsOf({"old.exe"}));
    Files({"D:\\a.exe"});
    winsim::FaultInjectingSystem faults(pc.System());
    win::ScopedSystem faulty(faults);
    faults.FailOpen("SAFEMOD.CFG", win::ERROR_SHARING_VIOLATION);
    bool stop = false;
    EXPECT_EQ(SafeModuleScanner().ScanDrive(kSafeModFile, kD, stop, SafeModuleScanner::kModeFull),
              -1);
    faults.Clear();
    EXPECT_EQ(SafeMod(), (std::vector<Module>{{"OLD", "exe"}}));
}

TEST_F(ScanTest, AddModeTakesDamagedFilesAsTheyAre) {
    Files({"D:\\fresh.exe"});
    bool stop = false;
    SafeModuleScanner scanner;
    // Truncated: one record and part of another; empty; 10 MB of garbage.
    std::vector<std::uint8_t> truncated = RecordsOf({"fresh.exe", "other.exe"});
    truncated.resize(103 + 40);
    std::vector<std::uint8_t> garbage(10 * 1024 * 1024);
    std::uint32_t x = 12345;
    for (auto& b : garbage) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool freshAppended;
        bool rewritten;  // two records or more: the sort rewrites the file
    };
    const Case cases[] = {{"truncated", truncated, false, false},
                          {"empty", {}, true, false},
                          {"garbage", garbage, true, true}};
    for (const Case& c : cases) {
        WriteSafeMod(c.bytes);
        ASSERT_EQ(scanner.ScanDrive(kSafeModFile, kD, stop, SafeModuleScanner::kModeAdd), 1)
            << c.what;
        const std::vector<std::uint8_t> after = SafeModBytes();
        ASSERT_EQ(after.size(), c.bytes.size() + (c.freshAppended ? 103u : 0u)) << c.what;
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), after.begin())) << c.what;
        EXPECT_EQ(scanner.SortAndCompact(kSafeModFile), 1) << c.what;
        if (c.rewritten) {
            EXPECT_EQ(SafeModBytes().size() % 103, 0u) << c.what;
            EXPECT_LE(SafeModBytes().size(), after.size()) << c.what;
        } else {
            EXPECT_EQ(SafeModBytes(), after) << c.what;
        }
    }
}

}  // namespace
}  // namespace guard_test
