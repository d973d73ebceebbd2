// The file calls of the simulated PC against the documented Win32 behaviour.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "platform/win32_api.h"
#include "tests/support/test_machine.h"

namespace {

using halvern_test::TestMachine;
// The _l calls return HFILE_ERROR as a UINT, so a failure shows up as 0xFFFFFFFF here.
constexpr win::UINT kUintError = 0xFFFFFFFFu;

// Collects the names from FindFirstFileA and FindNextFileA into a set, so order is ignored. error
// receives the last error of whichever call ended the listing: the failed FindFirstFileA, or the
// FindNextFileA that ran out.
std::set<std::string> List(const char* pattern, win::DWORD* error = nullptr) {
    std::set<std::string> names;
    win::WIN32_FIND_DATAA data{};
    win::HANDLE find = win::FindFirstFileA(pattern, &data);
    if (find == win::INVALID_HANDLE_VALUE) {
        if (error != nullptr) {
            *error = win::GetLastError();
        }
        return names;
    }
    do {
        names.insert(data.cFileName);
    } while (win::FindNextFileA(find, &data));
    if (error != nullptr) {
        *error = win::GetLastError();
    }
    // Reached only when FindFirstFileA returned a handle.
    win::FindClose(find);
    return names;
}

TEST(SimFiles, LcreatCreatesAndTruncatesWithAReadWriteHandle) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\data.bin", "old content");
    // _lcreat on an existing file empties it at once, and the handle both reads and writes.
    const win::HFILE file = win::_lcreat("C:\\data.bin", 0);
    ASSERT_NE(file, win::HFILE_ERROR);
    EXPECT_EQ(pc.ReadFile("C:\\data.bin"), "");
    EXPECT_EQ(win::_lwrite(file, "abc", 3), 3u);
    // Seeks back because the write left the position at 3.
    EXPECT_EQ(win::_llseek(file, 0, win::FILE_BEGIN), 0);
    char buffer[8] = {};
    EXPECT_EQ(win::_lread(file, buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(win::_lclose(file), 0);
}

TEST(SimFiles, LopenOpensExistingFilesOnlyAndNeverTruncates) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    // Clears the error so the expectations below prove that _lopen set it.
    win::SetLastError(0);
    EXPECT_EQ(win::_lopen("C:\\missing.txt", win::OF_READ), win::HFILE_ERROR);
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
    // A missing folder gives ERROR_PATH_NOT_FOUND, whereas a missing file in an existing folder
    // gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(win::_lopen("C:\\nofolder\\x.txt", win::OF_READ), win::HFILE_ERROR);
    EXPECT_EQ(win::GetLastError(), win::ERROR_PATH_NOT_FOUND);

    pc.WriteFile("C:\\keep.txt", "keep");
    const win::HFILE file = win::_lopen("C:\\keep.txt", win::OF_READWRITE);
    ASSERT_NE(file, win::HFILE_ERROR);
    win::_lclose(file);
    EXPECT_EQ(pc.ReadFile("C:\\keep.txt"), "keep");
}

struct ModeCase {
    int mode;
    bool reads;
    bool writes;
};

class SimFilesModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SimFilesModes, ReadAndWriteFollowTheOpenMode) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\f.txt", "hello");
    const win::HFILE file = win::_lopen("C:\\f.txt", GetParam().mode);
    ASSERT_NE(file, win::HFILE_ERROR);
    char buffer[5];
    // A read on a write-only handle fails with 0xFFFFFFFF and ERROR_ACCESS_DENIED, and a write on
    // a read-only handle fails the same way.
    const win::UINT read = win::_lread(file, buffer, 5);
    EXPECT_EQ(read, GetParam().reads ? 5u : kUintError);
    if (!GetParam().reads) {
        EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    }
    win::_llseek(file, 0, win::FILE_BEGIN);
    EXPECT_EQ(win::_lwrite(file, "HE", 2), GetParam().writes ? 2u : kUintError);
    win::_lclose(file);
    // Writing "HE" at offset 0 replaces only two bytes: "hello" becomes "HEllo".
    EXPECT_EQ(pc.ReadFile("C:\\f.txt"), GetParam().writes ? "HEllo" : "hello");
}

INSTANTIATE_TEST_SUITE_P(Modes, SimFilesModes,
                         ::testing::Values(ModeCase{win::OF_READ, true, false},
                                           ModeCase{win::OF_WRITE, false, true},
                                           ModeCase{win::OF_READWRITE, true, true}));

TEST(SimFiles, ReadsReturnWhatRemainsAndZeroAtTheEnd) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\f.bin", std::string(10, 'x'));
    const win::HFILE file = win::_lopen("C:\\f.bin", win::OF_READ);
    char buffer[64];
    // Of 10 bytes, 6 are read, then the 4 that remain, then 0 at the end, which is not an error.
    EXPECT_EQ(win::_lread(file, buffer, 6), 6u);
    EXPECT_EQ(win::_lread(file, buffer, 64), 4u);
    EXPECT_EQ(win::_lread(file, buffer, 64), 0u);
    win::_lclose(file);
}

TEST(SimFiles, SeekReturnsTheNewOffsetAndMayPassTheEnd) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\f.bin", std::string(10, 'x'));
    const win::HFILE file = win::_lopen("C:\\f.bin", win::OF_READWRITE);
    EXPECT_EQ(win::_llseek(file, 4, win::FILE_BEGIN), 4);
    EXPECT_EQ(win::_llseek(file, 2, win::FILE_CURRENT), 6);
    EXPECT_EQ(win::_llseek(file, 0, win::FILE_END), 10);
    // Seeking 5 past the 10-byte end gives 15 without error, while an offset that would be
    // negative fails with HFILE_ERROR.
    EXPECT_EQ(win::_llseek(file, 5, win::FILE_END), 15);
    EXPECT_EQ(win::_llseek(file, -100, win::FILE_BEGIN), win::HFILE_ERROR);
    win::_lclose(file);
}

TEST(SimFiles, ZeroLengthWriteReturnsZero) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    const win::HFILE file = win::_lcreat("C:\\f.bin", 0);
    EXPECT_EQ(win::_lwrite(file, "abc", 3), 3u);
    // A zero-length write returns 0 and changes nothing, leaving "abc".
    EXPECT_EQ(win::_lwrite(file, "", 0), 0u);
    win::_lclose(file);
    EXPECT_EQ(pc.ReadFile("C:\\f.bin"), "abc");
}

TEST(SimFiles, CloseAndUnlinkResults) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    const win::HFILE file = win::_lcreat("C:\\f.bin", 0);
    EXPECT_EQ(win::_lclose(file), 0);
    // The second close fails, and the closed handle then makes _lread return 0xFFFFFFFF with
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(win::_lclose(file), win::HFILE_ERROR);
    EXPECT_EQ(win::_lread(file, nullptr, 0), kUintError);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    EXPECT_EQ(win::_unlink("C:\\f.bin"), 0);
    EXPECT_EQ(win::_unlink("C:\\f.bin"), -1);
    // _unlink fails on a file already removed and on a directory.
    EXPECT_EQ(win::_unlink("C:\\WINDOWS"), -1);
}

TEST(SimFiles, FlushAcceptsAnHfileCastToAHandle) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    const win::HFILE file = win::_lcreat("C:\\f.bin", 0);
    win::_lwrite(file, "abc", 3);
    // FileHandle turns the HFILE into a HANDLE that FlushFileBuffers accepts only while the file
    // is open.
    EXPECT_TRUE(win::FlushFileBuffers(win::FileHandle(file)));
    win::_lclose(file);
    EXPECT_FALSE(win::FlushFileBuffers(win::FileHandle(file)));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
}

TEST(SimFiles, MoveFileExReplacesOnlyWhenAsked) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\new.cfg", "new");
    pc.WriteFile("C:\\CONFIG.CFG", "old");
    // config.cfg names the existing CONFIG.CFG. Without MOVEFILE_REPLACE_EXISTING the move fails
    // with ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(win::MoveFileExA("C:\\new.cfg", "C:\\config.cfg", 0));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(win::MoveFileExA("C:\\new.cfg", "C:\\config.cfg", win::MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(pc.ReadFile("C:\\CONFIG.CFG"), "new");
    EXPECT_FALSE(pc.Exists("C:\\new.cfg"));
    // A missing source fails with ERROR_FILE_NOT_FOUND even when replacing is allowed.
    EXPECT_FALSE(win::MoveFileExA("C:\\absent", "C:\\x", win::MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
}

// The read-only attribute refuses writing, truncating, replacing and deleting the file, also
// to tests that run as root; reading and renaming another file beside it still work.
TEST(SimFiles, AReadOnlyFileRefusesEveryChange) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\CONFIG.CFG", "old");
    pc.WriteFile("C:\\new.cfg", "new");
    // The read-only attribute comes from the host file's mode, and 0444 clears every write bit.
    ASSERT_EQ(::chmod(pc.HostPath("C:\\CONFIG.CFG").c_str(), 0444), 0);
    EXPECT_EQ(win::GetFileAttributesA("C:\\CONFIG.CFG") & win::FILE_ATTRIBUTE_READONLY,
              win::FILE_ATTRIBUTE_READONLY);
    for (int mode : {win::OF_WRITE, win::OF_READWRITE}) {
        EXPECT_EQ(win::_lopen("C:\\CONFIG.CFG", mode), win::HFILE_ERROR);
        EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(win::_lcreat("C:\\CONFIG.CFG", 0), win::HFILE_ERROR);
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(win::MoveFileExA("C:\\new.cfg", "C:\\CONFIG.CFG", win::MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    EXPECT_EQ(win::_unlink("C:\\CONFIG.CFG"), -1);
    EXPECT_EQ(pc.ReadFile("C:\\CONFIG.CFG"), "old");
    const win::HFILE read = win::_lopen("C:\\CONFIG.CFG", win::OF_READ);
    EXPECT_NE(read, win::HFILE_ERROR);
    win::_lclose(read);
    // Renaming another file to a fresh name still works beside the read-only file.
    EXPECT_TRUE(win::MoveFileExA("C:\\new.cfg", "C:\\other.cfg", 0));
}

TEST(SimFiles, CreateDirectoryAndAttributes) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    EXPECT_TRUE(win::CreateDirectoryA("C:\\Data", nullptr));
    // DATA finds the existing Data regardless of case, so the create fails with
    // ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(win::CreateDirectoryA("C:\\DATA", nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(win::CreateDirectoryA("C:\\no\\such", nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(win::GetFileAttributesA("c:\\data") & win::FILE_ATTRIBUTE_DIRECTORY,
              win::FILE_ATTRIBUTE_DIRECTORY);
    pc.WriteFile("C:\\Data\\f.txt", "x");
    EXPECT_EQ(win::GetFileAttributesA("C:\\data\\F.TXT") & win::FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(win::GetFileAttributesA("C:\\data\\missing"), win::INVALID_FILE_ATTRIBUTES);
    // The drive root reports exactly FILE_ATTRIBUTE_DIRECTORY with no other bits set.
    EXPECT_EQ(win::GetFileAttributesA("C:\\"), win::FILE_ATTRIBUTE_DIRECTORY);
}

TEST(SimFiles, PathsAreCaseInsensitiveAndNewNamesKeepTheirCase) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\Program Files\\App\\Read Me.txt", "text");
    const win::HFILE file = win::_lopen("c:\\PROGRAM FILES\\app\\read me.TXT", win::OF_READ);
    ASSERT_NE(file, win::HFILE_ERROR);
    win::_lclose(file);
    const win::HFILE created = win::_lcreat("C:\\PROGRAM FILES\\APP\\NewFile.Txt", 0);
    win::_lclose(created);
    // The new file keeps the case given for its own name, NewFile.Txt, inside the folders' stored
    // case.
    EXPECT_TRUE(std::filesystem::exists(pc.Directory() / "drives/c/Program Files/App/NewFile.Txt"));
    // "." and ".." segments resolve, and forward slashes work as separators too.
    EXPECT_NE(win::GetFileAttributesA("C:\\Program Files\\.\\App\\..\\App\\newfile.txt"),
              win::INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(win::GetFileAttributesA("C:/program files/app/newfile.txt"),
              win::INVALID_FILE_ATTRIBUTES);
}

TEST(SimFiles, DotDotNeverLeavesTheDrive) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    EXPECT_EQ(win::GetFileAttributesA("C:\\..\\..\\..\\machine.ini"), win::INVALID_FILE_ATTRIBUTES);
    const win::HFILE file = win::_lcreat("C:\\..\\..\\escaped.txt", 0);
    EXPECT_NE(file, win::HFILE_ERROR);
    win::_lclose(file);
    EXPECT_TRUE(std::filesystem::exists(pc.Directory() / "drives/c/escaped.txt"));
}

TEST(SimFiles, FindListsDotsOutsideRootsAndMatchesWildcards) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\Dir\\readme", "");
    pc.WriteFile("C:\\Dir\\a.txt", "");
    pc.WriteFile("C:\\Dir\\b.cfg", "");
    // Outside a drive root, the listing includes "." and "..".
    const std::set<std::string> all = {".", "..", "readme", "a.txt", "b.cfg"};
    EXPECT_EQ(List("C:\\Dir\\*"), all);
    EXPECT_EQ(List("C:\\dir\\*.*"), all);
    EXPECT_EQ(List("C:\\DIR\\*.TXT"), (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(List("C:\\Dir\\?.cfg"), (std::set<std::string>{"b.cfg"}));
    // "*." matches names without an extension: readme and the two dot entries.
    EXPECT_EQ(List("C:\\Dir\\*."), (std::set<std::string>{".", "..", "readme"}));
    EXPECT_EQ(List("C:\\Dir\\README"), (std::set<std::string>{"readme"}));

    // At a drive root, "." and ".." are not listed.
    const std::set<std::string> root = List("C:\\*");
    EXPECT_EQ(root.count("."), 0u);
    EXPECT_EQ(root.count(".."), 0u);
    EXPECT_EQ(root.count("Dir"), 1u);
}

TEST(SimFiles, FindFirstOrder) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\Dir\\x", "");
    win::WIN32_FIND_DATAA data{};
    // "." comes first with the directory attribute, then "..", then the entries. A finished search
    // fails with ERROR_NO_MORE_FILES, and the handle closes only once.
    win::HANDLE find = win::FindFirstFileA("C:\\Dir\\*", &data);
    ASSERT_NE(find, win::INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, ".");
    EXPECT_NE(data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY, 0u);
    ASSERT_TRUE(win::FindNextFileA(find, &data));
    EXPECT_STREQ(data.cFileName, "..");
    ASSERT_TRUE(win::FindNextFileA(find, &data));
    EXPECT_STREQ(data.cFileName, "x");
    EXPECT_FALSE(win::FindNextFileA(find, &data));
    EXPECT_EQ(win::GetLastError(), win::ERROR_NO_MORE_FILES);
    EXPECT_TRUE(win::FindClose(find));
    EXPECT_FALSE(win::FindClose(find));
}

struct FindErrorCase {
    const char* pattern;
    win::DWORD error;
};

class SimFindErrors : public ::testing::TestWithParam<FindErrorCase> {};

TEST_P(SimFindErrors, FailWithTheDocumentedError) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\file.txt", "x");
    pc.WriteFile("C:\\Empty\\keep", "");
    win::DWORD error = 0;
    EXPECT_TRUE(List(GetParam().pattern, &error).empty());
    EXPECT_EQ(error, GetParam().error);
}

// A missing folder gives ERROR_PATH_NOT_FOUND and a file used as a folder gives ERROR_DIRECTORY.
// An existing folder with no match gives ERROR_FILE_NOT_FOUND, and a drive the machine lacks gives
// ERROR_PATH_NOT_FOUND.
INSTANTIATE_TEST_SUITE_P(
    Errors, SimFindErrors,
    ::testing::Values(FindErrorCase{"C:\\missing\\*", win::ERROR_PATH_NOT_FOUND},
                      FindErrorCase{"C:\\file.txt\\*", win::ERROR_DIRECTORY},
                      FindErrorCase{"C:\\Empty\\*.xyz", win::ERROR_FILE_NOT_FOUND},
                      FindErrorCase{"Q:\\*", win::ERROR_PATH_NOT_FOUND}));

TEST(SimFiles, WindowsDirectorySizeRules) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    char buffer[64];
    // Filled with '#' so the test can see that a too-small buffer is left unwritten.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(win::GetWindowsDirectoryA(buffer, 5), 11u);  // "C:\WINDOWS" + terminator
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(win::GetWindowsDirectoryA(buffer, 10), 11u);
    // With room for the text, the result is the length without the terminator, 10.
    EXPECT_EQ(win::GetWindowsDirectoryA(buffer, 11), 10u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    // "C:\WINDOWS\SYSTEM32" is 19 characters.
    EXPECT_EQ(win::GetSystemDirectoryA(buffer, sizeof buffer), 19u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM32");
}

TEST(SimFiles, NineXSystemFolder) {
    TestMachine pc(winsim::Family::Win9x, TestMachine::Setup::Bare);
    char buffer[64];
    // On Win9x the system folder is SYSTEM, 17 characters, and it exists on disk.
    EXPECT_EQ(win::GetSystemDirectoryA(buffer, sizeof buffer), 17u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
    EXPECT_NE(win::GetFileAttributesA("C:\\WINDOWS\\SYSTEM"), win::INVALID_FILE_ATTRIBUTES);
}

TEST(SimFiles, DrivesAndTheEmptyFloppy) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    // Bit 0 is A and bit 2 is C, so the mask is 0b101, which is 5.
    EXPECT_EQ(win::GetLogicalDrives(), (1u << 0) | (1u << 2));
    EXPECT_EQ(win::GetDriveTypeA("A:\\"), win::DRIVE_REMOVABLE);
    EXPECT_EQ(win::GetDriveTypeA("C:\\"), win::DRIVE_FIXED);
    EXPECT_EQ(win::GetDriveTypeA("D:\\"), win::DRIVE_NO_ROOT_DIR);
    // The empty floppy drive gives ERROR_NOT_READY both for creating a file and for reading
    // attributes.
    EXPECT_EQ(win::_lcreat("A:\\rescue.dat", 0), win::HFILE_ERROR);
    EXPECT_EQ(win::GetLastError(), win::ERROR_NOT_READY);
    EXPECT_EQ(win::GetFileAttributesA("A:\\"), win::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(win::GetLastError(), win::ERROR_NOT_READY);

    // After a blank disk is inserted the drive is ready but empty. A wildcard search fails with
    // ERROR_FILE_NOT_FOUND because a root lists no "." or "..".
    pc.InsertBlankDisk('A');
    win::WIN32_FIND_DATAA data{};
    EXPECT_EQ(win::FindFirstFileA("A:\\*", &data), win::INVALID_HANDLE_VALUE);  // blank disk
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
    const win::HFILE file = win::_lcreat("a:\\rescue.dat", 0);
    EXPECT_NE(file, win::HFILE_ERROR);
    win::_lclose(file);
    EXPECT_EQ(List("A:\\*"), (std::set<std::string>{"rescue.dat"}));
}

TEST(SimFiles, DriveMappedToAnyHostFolderWithAType) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    const std::filesystem::path cd = pc.Directory() / "cdrom";
    std::filesystem::create_directories(cd);
    {
        std::FILE* f = std::fopen((cd / "SETUP.EXE").c_str(), "w");
        std::fclose(f);
    }
    pc.EditSettings([&](winsim::MachineSettings& settings) {
        // Drive D points at a host folder and reports itself as a CD-ROM.
        settings.drives['D'] = {cd.string(), winsim::DriveKind::CdRom};
    });
    EXPECT_EQ(win::GetDriveTypeA("D:\\"), win::DRIVE_CDROM);
    // Bit 3 is drive D.
    EXPECT_NE(win::GetLogicalDrives() & (1u << 3), 0u);
    // Lookups on a mapped folder ignore case too: setup.exe finds SETUP.EXE.
    EXPECT_NE(win::GetFileAttributesA("d:\\setup.exe"), win::INVALID_FILE_ATTRIBUTES);
}

TEST(SimFiles, VersionFollowsTheFamily) {
    {
        TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
        win::OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;
        ASSERT_TRUE(win::GetVersionExA(&info));
        EXPECT_EQ(info.dwPlatformId, win::VER_PLATFORM_WIN32_NT);
        EXPECT_EQ(info.dwMajorVersion, 4u);
        EXPECT_EQ(info.dwMinorVersion, 0u);
        EXPECT_EQ(info.dwBuildNumber, 1381u);
        // 100 is smaller than OSVERSIONINFOA, so the call fails with ERROR_INSUFFICIENT_BUFFER.
        info.dwOSVersionInfoSize = 100;
        EXPECT_FALSE(win::GetVersionExA(&info));
        EXPECT_EQ(win::GetLastError(), win::ERROR_INSUFFICIENT_BUFFER);
        // 156 is the size of OSVERSIONINFOEXA; the buffer is that large, so the call is accepted.
        unsigned char extended[156] = {};
        const win::DWORD size = 156;
        std::memcpy(extended, &size, 4);
        EXPECT_TRUE(win::GetVersionExA(reinterpret_cast<win::OSVERSIONINFOA*>(extended)));
    }
    {
        TestMachine pc(winsim::Family::Win9x, TestMachine::Setup::Bare);
        win::OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;
        ASSERT_TRUE(win::GetVersionExA(&info));
        EXPECT_EQ(info.dwPlatformId, win::VER_PLATFORM_WIN32_WINDOWS);
        EXPECT_EQ(info.dwMajorVersion, 4u);
        EXPECT_EQ(info.dwMinorVersion, 10u);
    }
}

TEST(SimFiles, TimeAndProcessId) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    win::SYSTEMTIME now{};
    win::GetSystemTime(&now);
    EXPECT_GE(now.wYear, 2024);
    EXPECT_LE(now.wMonth, 12);
    const win::DWORD before = win::GetTickCount();
    win::Sleep(20);
    // The tick count advances by at least 20 ms across Sleep(20).
    EXPECT_GE(win::GetTickCount() - before, 20u);
    // The simulated process id is the host process id.
    EXPECT_EQ(win::GetCurrentProcessId(), static_cast<win::DWORD>(::getpid()));
}

}  // namespace
