/*
 * Tests the Modguard initialization dialog on an NT machine given fixed drives D: and E:, a CD-ROM
 * F:, and a few programs on them. Each test plays a script, then reads SAFEMOD.CFG back as
 * 103-byte records whose name starts one byte in. The checks cover which names were scanned, their
 * order, and what a stop, a missing file or a full disk leaves behind. Directories counts a
 * drive's folders so that a stop can be timed by pumps.
 */
#include "halvgate/guard/modguard_init_dlg.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "platform/sim/fault_injecting_system.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "tests/halvgate/guard/dialog_fixture.h"

namespace guard_test {
namespace {

using halvgate::ModguardInitDialog;
constexpr const char* kSafeMod = "C:\\Program Files\\Halvern\\SAFEMOD.CFG";

class ModguardInitTest : public GuardDialogTest {
  protected:
    ModguardInitTest() {
        pc.EditSettings([](winsim::MachineSettings& s) {
            // Only D: and E: are fixed drives. F: is a CD-ROM, which the first test expects hidden
            // and disabled.
            s.drives['D'] = winsim::DriveSettings{"drives/d", winsim::DriveKind::Fixed};
            s.drives['E'] = winsim::DriveSettings{"drives/e", winsim::DriveKind::Fixed};
            s.drives['F'] = winsim::DriveSettings{"drives/f", winsim::DriveKind::CdRom};
        });
        for (const char* d : {"d", "e", "f"}) {
            // The folders must exist before recursive_directory_iterator walks them, or it throws.
            std::filesystem::create_directories(pc.Directory() / "drives" / d);
        }
        pc.WriteFile("D:\\Tools\\calc.exe", "");
        pc.WriteFile("D:\\Tools\\Old\\SETUP.EXE", "");
        pc.WriteFile("D:\\Games\\setup.com", "");
        pc.WriteFile("E:\\zip.exe", "");
    }

    std::vector<std::string> Names() const {
        const std::string bytes = pc.ReadFile(kSafeMod);
        std::vector<std::string> names;
        // Each 103-byte step reads one name starting at offset 1. A trailing partial record is
        // skipped, so 309 and 310 bytes both give three names.
        for (std::size_t at = 0; at + 103 <= bytes.size(); at += 103) {
            names.emplace_back(bytes.c_str() + at + 1);
        }
        return names;
    }
    // Directories on a drive, the root included: one pump each.
    int Directories(const char* drive) const {
        // Starts at 1 for the root, which the iterator does not yield. D: here holds Tools,
        // Tools\Old and Games, giving 4.
        int count = 1;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(pc.Directory() / "drives" / drive)) {
            count += entry.is_directory() ? 1 : 0;
        }
        return count;
    }
    static bool Sorted(const std::vector<std::string>& names) {
        return std::is_sorted(names.begin(), names.end(),
                              [](const std::string& a, const std::string& b) {
                                  // strcasecmp ignores case, so mixed-case names still count as in
                                  // order.
                                  return strcasecmp(a.c_str(), b.c_str()) < 0;
                              });
    }
};

TEST_F(ModguardInitTest, OffersTheFixedDrivesAndChecksTheWindowsDrive) {
    ModguardInitDialog dialog;
    EXPECT_EQ(Run(dialog,
                  "expect dialog 149\nexpect dialog \"Initialize Modguard\"\n"
                  "expect checked IDC_DRIVE_C\nexpect visible IDC_DRIVE_D\n"
                  "expect enabled IDC_DRIVE_E\nexpect unchecked IDC_DRIVE_D\n"
                  "expect hidden IDC_DRIVE_F\nexpect disabled IDC_DRIVE_F\n"
                  "expect hidden IDC_DRIVE_Z\nclick IDC_REFRESH\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
}

TEST_F(ModguardInitTest, FullInitScansTheCheckedDrivesWithProgressAndSorts) {
    // A stale file of three records is written first, so the result shows that a full init
    // replaces the file rather than appending to it.
    pc.WriteFile(kSafeMod, std::string(103 * 3, 'x'));  // overwritten
    ModguardInitDialog dialog;
    EXPECT_EQ(Run(dialog,
                  "check IDC_DRIVE_D\nclick IDC_FULL_INIT\nanswer yes\n"
                  "pump 1\nexpect dialog 150\n"
                  "pump 1\nexpect text IDC_STATUS \"Scanning drive : C ...\"\n"
                  "answer ok\nexpect message \"Initialization compeletes ...\" \"Success !\"\n"
                  "expect dialog 149\nexpect enabled IDC_FULL_INIT\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
    const std::vector<std::string> names = Names();
    EXPECT_TRUE(Sorted(names));
    // SETUP counts once although D: holds both SETUP.EXE and setup.com, so the finished file keeps
    // one record per name.
    EXPECT_EQ(std::count(names.begin(), names.end(), "SETUP"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "CALC"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "NOTEPAD"), 1);  // C:\WINDOWS
    EXPECT_EQ(std::count(names.begin(), names.end(), "ZIP"), 0);      // E: was not checked
    const std::string bytes = pc.ReadFile(kSafeMod);
    EXPECT_EQ(bytes.substr(65, 6), std::string("\2\2\2\2\2\3"));
}

TEST_F(ModguardInitTest, AddProgramsAppendsOnlyNewModules) {
    ModguardInitDialog first;
    ASSERT_EQ(
        Run(first,
            "check IDC_DRIVE_D\nclick IDC_FULL_INIT\nanswer yes\nanswer ok\nclick IDC_CLOSE\n"),
        "");
    // before is the full init's list, so Add must keep it and only place FRESH in case-insensitive
    // order.
    const std::vector<std::string> before = Names();
    pc.WriteFile("D:\\New\\fresh.exe", "");
    ModguardInitDialog second;
    EXPECT_EQ(Run(second,
                  "check IDC_DRIVE_D\nclick IDC_ADD_PROGRAMS\nanswer yes\n"
                  "answer ok\nexpect message \"Initialization compeletes ...\" \"Success !\"\n"
                  "click IDC_CLOSE\n"),
              "")
        << Transcript();
    std::vector<std::string> expected = before;
    expected.push_back("FRESH");
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(Names(), expected);
}

TEST_F(ModguardInitTest, StopDuringTheSecondOfThreeDrivesLeavesTheFirstDrivesRecordsUnsorted) {
    // Two records of one name on C: show whether the file was compacted.
    pc.WriteFile("C:\\DupA\\dup.exe", "");
    pc.WriteFile("C:\\DupB\\DUP.EXE", "");
    // Stop while D:'s second directory is scanned.
    const int pumps = Directories("c") + 2;
    ModguardInitDialog dialog;
    EXPECT_EQ(Run(dialog,
                  "check IDC_DRIVE_D\ncheck IDC_DRIVE_E\nclick IDC_FULL_INIT\nanswer yes\n"
                  "pump " +
                      std::to_string(pumps) +
                      "\nclick IDC_STOP\nanswer yes\n"
                      "expect message \"Are you sure to stop now ?\" Warning\n"
                      "expect dialog 149\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ZIP"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "NOTEPAD"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "DUP"), 2);  // neither sorted nor compacted
    // A stopped scan ends without the success box.
    EXPECT_EQ(Transcript().find("Success"), std::string::npos);
}

TEST_F(ModguardInitTest, StopAnsweredNoGoesOn) {
    ModguardInitDialog dialog;
    // Escape during the scan asks whether to stop. Answering no resumes the scan, which then
    // finishes with the success box.
    EXPECT_EQ(Run(dialog,
                  "click IDC_FULL_INIT\nanswer yes\npump 2\nescape\nanswer no\n"
                  "answer ok\nexpect message \"Initialization compeletes ...\" \"Success !\"\n"
                  "click IDC_CLOSE\n"),
              "")
        << Transcript();
}

TEST_F(ModguardInitTest, NoDriveChecked) {
    // 206 bytes are two records' worth of an existing file.
    pc.WriteFile(kSafeMod, std::string(206, 'x'));
    ModguardInitDialog add;
    // With no drive checked, Add shows the same not-found error as when the file is missing, and
    // the existing file is kept.
    EXPECT_EQ(Run(add,
                  "uncheck IDC_DRIVE_C\nclick IDC_ADD_PROGRAMS\nanswer yes\nanswer ok\n"
                  "expect message \"Error : Configuration file not found, please do full "
                  "initialization first !\" \"Error !\"\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
    EXPECT_TRUE(pc.Exists(kSafeMod));
    ModguardInitDialog full;
    EXPECT_EQ(Run(full, "uncheck IDC_DRIVE_C\nclick IDC_FULL_INIT\nanswer yes\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
    // A full init with no drive checked leaves no file behind.
    EXPECT_FALSE(pc.Exists(kSafeMod));
    EXPECT_EQ(Transcript().find("answer"), std::string::npos);
}

TEST_F(ModguardInitTest, AddWithoutTheFileAndAFullDiskInTheSort) {
    ModguardInitDialog add;
    EXPECT_EQ(Run(add,
                  "click IDC_ADD_PROGRAMS\nanswer yes\nanswer ok\n"
                  "expect message \"Error : Configuration file not found, please do full "
                  "initialization first !\" \"Error !\"\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
    // From here on, system calls go through faults. DiskFullAfter(0, ...) allows no bytes to the
    // temporary SAFEMOD.CFG.new, so the sort's rewrite fails.
    winsim::FaultInjectingSystem faults(pc.System());
    win::ScopedSystem faulty(faults);
    faults.DiskFullAfter(0, "SAFEMOD.CFG.new");
    ModguardInitDialog full;
    EXPECT_EQ(Run(full,
                  "check IDC_DRIVE_D\nclick IDC_FULL_INIT\nanswer yes\nanswer ok\n"
                  "expect message \"Error : Disk may be full\" \"Error !\"\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
    // Faults are cleared before reading, so Names sees the real file.
    faults.Clear();
    const std::vector<std::string> names = Names();  // the scan's records, not compacted
    // Two records: one from SETUP.EXE and one from Tools\Old's sibling setup.com.
    EXPECT_EQ(std::count(names.begin(), names.end(), "SETUP"), 2);
}

TEST_F(ModguardInitTest, RefreshMakesTheDriverReload) {
    // The driver store's reload counter is read before and after, and Refresh must raise it by
    // exactly one.
    const auto before = simnt::NtDriverStore(pc.Directory()).Read()->reloads;
    ModguardInitDialog dialog;
    EXPECT_EQ(Run(dialog, "click IDC_REFRESH\nclick IDC_CLOSE\n"), "");
    EXPECT_EQ(simnt::NtDriverStore(pc.Directory()).Read()->reloads, before + 1);
}

}  // namespace
}  // namespace guard_test
