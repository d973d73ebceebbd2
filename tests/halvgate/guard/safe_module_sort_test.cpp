/*
 * Checks SafeModuleScanner against plain reference versions of its two jobs. PlainWalk lists a
 * drive recursively and appends one record per program file; in add mode it first skips names
 * found by a linear search of a snapshot. PlainSortAndCompact insertion-sorts whole 103-byte
 * records with PlainCompare and keeps the first of each run of equal names. ScanDrive and
 * SortAndCompact must give exactly these bytes. WriteSizes and fault injection check that the
 * rewrite is written in pieces of 317 records, and that a failed rewrite leaves the file untouched
 * and removes the ".new" file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "halvgate/guard/safe_module_name.h"
#include "halvgate/guard/safe_module_scanner.h"
#include "platform/sim/fault_injecting_system.h"
#include "platform/win32_api.h"
#include "tests/halvgate/guard/scan_fixture.h"

namespace guard_test {
namespace {

using halvgate::SafeModuleScanner;
using Bytes = std::vector<std::uint8_t>;

// Records each write's size on the way through.
class WriteSizes : public winsim::FaultInjectingSystem {
  public:
    using FaultInjectingSystem::FaultInjectingSystem;
    // Requested size of each _lwrite in call order, recorded even when the base class then fails
    // or shortens the write.
    std::vector<win::UINT> sizes;
    win::UINT _lwrite(win::HFILE file, win::LPCSTR buffer, win::UINT count) override {
        sizes.push_back(count);
        // Forwards to the fault-injecting base, so any faults set on this object still apply.
        return FaultInjectingSystem::_lwrite(file, buffer, count);
    }
};

// ----- The scan and sort written as plainly as they are described: a linear search per file in
// add mode, and an insertion sort that moves whole records. The scanner must give the same
// bytes.

int Fold(std::uint8_t c) {
    // Only ASCII upper-case letters fold; every other byte keeps its unsigned value, so bytes
    // above 127 sort after letters.
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Walks the name field from byte 1 to 64 and returns the folded difference at the first mismatch.
// It stops at the first zero both names share, so the extension after it is never compared:
// "SETUP\0exe" equals "setup\0COM".
int PlainCompare(const std::uint8_t* a, const std::uint8_t* b) {
    for (int i = 1; i < 65; ++i) {
        if (Fold(a[i]) != Fold(b[i])) {
            return Fold(a[i]) - Fold(b[i]);
        }
        if (a[i] == 0) {
            return 0;
        }
    }
    return 0;
}

void PlainWalk(const std::string& pattern, const Bytes& existing, bool add, Bytes& out) {
    win::WIN32_FIND_DATAA data{};
    const win::HANDLE find = win::FindFirstFileA(pattern.c_str(), &data);
    // A folder that cannot be listed adds nothing and ends this branch.
    if (find == win::INVALID_HANDLE_VALUE) {
        return;
    }
    // Dropping the trailing "*.*" keeps the backslash: "D:\*.*" gives "D:\", to which a sub-folder
    // name and "\*.*" are added.
    const std::string folder = pattern.substr(0, pattern.size() - 3);
    do {
        const std::string name = data.cFileName;
        if (data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) {
            // Skipping "." and ".." keeps the walk from re-entering the same folder or its parent.
            if (name != "." && name != "..") {
                PlainWalk(folder + name + "\\*.*", existing, add, out);
            }
            continue;
        }
        halvgate::SafeModuleBytes record{};
        // Files that MakeSafeModuleRecord rejects, such as .dll or over-long names, give no
        // record.
        if (!halvgate::MakeSafeModuleRecord(name, record)) {
            continue;
        }
        bool known = false;
        // Searches only in add mode, and only the snapshot given, so two new files with the same
        // name on one drive are both appended.
        for (std::size_t at = 0; add && !known && at + 103 <= existing.size(); at += 103) {
            known = PlainCompare(existing.data() + at, record.data()) == 0;
        }
        if (!known) {
            out.insert(out.end(), record.begin(), record.end());
        }
    } while (win::FindNextFileA(find, &data));
    win::FindClose(find);
}

Bytes PlainSortAndCompact(Bytes file) {
    const std::size_t count = file.size() / 103;
    // Drops a trailing partial record before sorting; 205 bytes, for example, leave one whole
    // record.
    file.resize(count * 103);
    for (std::size_t i = 1; i < count; ++i) {
        // Swaps adjacent whole records while the left compares greater. Being stable, it keeps
        // equal names in file order, so the compaction below keeps the one appended first.
        for (std::size_t j = i; j > 0 && PlainCompare(&file[(j - 1) * 103], &file[j * 103]) > 0;
             --j) {
            std::swap_ranges(file.begin() + static_cast<long>((j - 1) * 103),
                             file.begin() + static_cast<long>(j * 103),
                             file.begin() + static_cast<long>(j * 103));
        }
    }
    Bytes kept;
    for (std::size_t i = 0; i < count; ++i) {
        // Equal names are adjacent after the sort, so comparing with the last kept record drops
        // every later duplicate.
        if (kept.empty() || PlainCompare(&kept[kept.size() - 103], &file[i * 103]) != 0) {
            kept.insert(kept.end(), file.begin() + static_cast<long>(i * 103),
                        file.begin() + static_cast<long>((i + 1) * 103));
        }
    }
    return kept;
}

TEST_F(ScanTest, ScanAndSortGiveTheBytesOfThePlainAlgorithms) {
    // Names repeated across folders and drives in mixed letter cases and both extensions.
    const char* pool[] = {"setup", "Setup", "SETUP",   "notepad", "_tool", "tool", "a",   "A.b",
                          "zz",    "Zz",    "install", "INSTALL", "x1",    "x_1",  "calc"};
    // "dll" and "txt" give no record, so some pool files must be skipped identically by both
    // walks.
    const char* exts[] = {"exe", "EXE", "com", "Com", "dll", "txt"};
    // A fixed seed builds the same tree on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i) {
        // Every third iteration goes to E:, the rest to D:; each also writes a unique f<i>.exe.
        const std::string drive = i % 3 == 0 ? "E:" : "D:";
        const std::string dir =
            drive + "\\d" + std::to_string(random() % 9) + "\\s" + std::to_string(random() % 4);
        pc.WriteFile(
            dir + "\\" + pool[random() % std::size(pool)] + "." + exts[random() % std::size(exts)],
            "");
        pc.WriteFile(dir + "\\f" + std::to_string(i) + ".exe", "");  // unique names too
    }
    // Names the pool and f-files repeat in other letter cases, so add mode has matches to skip.
    const Bytes before = RecordsOf({"NOTEPAD.exe", "calc.com", "Zz.exe", "f3.exe"});
    for (const bool add : {false, true}) {
        SCOPED_TRACE(add ? "add" : "full");
        WriteSafeMod(add ? before : Bytes{});
        Bytes expected = add ? before : Bytes{};
        for (const char* root : {"D:\\*.*", "E:\\*.*"}) {
            // Add mode compares with the file as it was when each drive's scan began: names first
            // appended from D: are skipped on E:, but repeats within one drive are not.
            const Bytes snapshot = expected;  // add mode compares with the file as it was
            PlainWalk(root, snapshot, add, expected);
        }
        bool stop = false;
        SafeModuleScanner scanner;
        const int mode = add ? SafeModuleScanner::kModeAdd : SafeModuleScanner::kModeFull;
        // Drive 4 then 5 must append the same records as the plain walk of D: then E:.
        ASSERT_EQ(scanner.ScanDrive(kSafeModFile, 4, stop, mode), 1);
        ASSERT_EQ(scanner.ScanDrive(kSafeModFile, 5, stop, mode), 1);
        ASSERT_EQ(SafeModBytes(), expected) << "appended records";
        ASSERT_EQ(scanner.SortAndCompact(kSafeModFile), 1);
        EXPECT_EQ(SafeModBytes(), PlainSortAndCompact(expected)) << "sorted file";
    }
}

TEST_F(ScanTest, SevenHundredKeptRecordsAreWrittenAsTwoPiecesAndTheRest) {
    Bytes file;
    // Names from m1699 down to m1000, in descending order; i = 0, 100, ... 600 each add a second
    // copy, giving 7 duplicates to drop.
    for (int i = 699; i >= 0; --i) {
        const std::string name = "m" + std::to_string(1000 + i) + ".exe";
        const Bytes one = RecordsOf({name});
        file.insert(file.end(), one.begin(), one.end());
        if (i % 100 == 0) {
            file.insert(file.end(), one.begin(), one.end());  // duplicates go
        }
    }
    WriteSafeMod(file);
    WriteSizes sizes(pc.System());
    {
        win::ScopedSystem recording(sizes);
        ASSERT_EQ(SafeModuleScanner().SortAndCompact(kSafeModFile), 1);
    }
    // 700 kept records are written as 317, 317 and 66 records, each a whole multiple of 103 bytes.
    EXPECT_EQ(sizes.sizes, (std::vector<win::UINT>{317 * 103, 317 * 103, 66 * 103}));
    const std::vector<Module> modules = SafeMod();
    ASSERT_EQ(modules.size(), 700u);
    // Names are stored upper-cased, so "m1000.exe" reads back as M1000.
    EXPECT_EQ(modules.front().name, "M1000");
    EXPECT_EQ(modules.back().name, "M1699");
    // The rewrite goes through a ".new" file, which must be gone after success.
    EXPECT_FALSE(pc.Exists(std::string(kSafeModFile) + ".new"));
}

TEST_F(ScanTest, AFailedRewriteLeavesTheUnsortedFileWhole) {
    Bytes file;
    for (int i = 0; i < 400; ++i) {
        // 400 records from p999 down to p600, all unsorted, so a rewrite is needed.
        const Bytes one = RecordsOf({"p" + std::to_string(999 - i) + ".com"});
        file.insert(file.end(), one.begin(), one.end());
    }
    struct Case {
        const char* what;
        std::function<void(winsim::FaultInjectingSystem&)> fault;
        int result;
    };
    // Result 2 for a failed or short write, 3 when the ".new" file cannot be created; the faults
    // hit the first piece, the remainder past 317 records, and every write over 4096 bytes.
    const Case cases[] = {
        {"disk full in the first piece", [](auto& f) { f.DiskFullAfter(1000, "SAFEMOD.CFG.new"); },
         2},
        {"disk full in the remainder",
         [](auto& f) { f.DiskFullAfter(317 * 103 + 10, "SAFEMOD.CFG.new"); }, 2},
        {"short writes", [](auto& f) { f.ShortWrites(4096, "SAFEMOD.CFG.new"); }, 2},
        {"cannot create", [](auto& f) { f.FailOpen("SAFEMOD.CFG.new"); }, 3},
    };
    for (const Case& c : cases) {
        WriteSafeMod(file);
        winsim::FaultInjectingSystem faults(pc.System());
        win::ScopedSystem faulty(faults);
        c.fault(faults);
        EXPECT_EQ(SafeModuleScanner().SortAndCompact(kSafeModFile), c.result) << c.what;
        // After each failure the original bytes stay exactly as written, and no temporary file
        // remains.
        EXPECT_EQ(SafeModBytes(), file) << c.what;
        EXPECT_FALSE(pc.Exists(std::string(kSafeModFile) + ".new")) << c.what;
    }
}

TEST_F(ScanTest, FilesTooSmallToSortAreLeftAlone) {
    SafeModuleScanner scanner;
    EXPECT_EQ(scanner.SortAndCompact(kSafeModFile), 1);  // missing
    EXPECT_FALSE(pc.Exists(kSafeModFile));
    // None of these has two whole records: empty, one record, and 205 bytes making one record plus
    // part of another. Each is returned as 1 and left byte for byte.
    for (const Bytes& bytes : {Bytes{}, RecordsOf({"b.exe"}), Bytes(205, 0x41)}) {
        WriteSafeMod(bytes);
        EXPECT_EQ(scanner.SortAndCompact(kSafeModFile), 1);
        EXPECT_EQ(SafeModBytes(), bytes);
    }
}

}  // namespace
}  // namespace guard_test
