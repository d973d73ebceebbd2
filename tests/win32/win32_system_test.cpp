// The Win32 system against the real API (Wine in CI): every call reaches Windows and the error
// it leaves reaches win::GetLastError, with the documented results the programs rely on.
#include "platform/win32/win32_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32_api.h"

namespace winnative {
namespace {

// Each test runs with system_ installed, so the win:: calls reach the real API through
// Win32System. system_ is declared first, so it outlives the scope that installs it.
class Win32SystemTest : public ::testing::Test {
  protected:
    Win32System system_;
    win::ScopedSystem installed_{system_};
    const std::string dir_ = "C:\\halvern-win32-test";

    // The result is ignored, so a directory left over from an earlier run does not matter.
    void SetUp() override { win::CreateDirectoryA(dir_.c_str(), nullptr); }
    void TearDown() override {
        // Removes the file test's files even when that test stops midway, so the next run's search
        // finds only its own file.
        win::_unlink((dir_ + "\\file.bin").c_str());
        win::_unlink((dir_ + "\\moved.bin").c_str());
    }
};

TEST_F(Win32SystemTest, ReportsTheNtFamily) {
    win::OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(win::GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, win::VER_PLATFORM_WIN32_NT);
}

TEST_F(Win32SystemTest, WindowsDirectorySizeRules) {
    char buffer[win::MAX_PATH] = {};
    const win::UINT length = win::GetWindowsDirectoryA(buffer, sizeof buffer);
    ASSERT_GT(length, 2u);
    // The returned length excludes the terminator.
    EXPECT_EQ(std::strlen(buffer), length);
    // Too small a buffer gets the size it needs, with the terminator.
    char small[2] = {};
    // For example, a 10-character directory returns 10 when it fits and 11 into the two-byte
    // buffer.
    EXPECT_EQ(win::GetWindowsDirectoryA(small, sizeof small), length + 1);
}

TEST_F(Win32SystemTest, FilesRoundTripWithTheDocumentedErrors) {
    const std::string path = dir_ + "\\file.bin";
    // A missing file gives HFILE_ERROR, and its error is left for win::GetLastError.
    EXPECT_EQ(win::_lopen((dir_ + "\\missing.bin").c_str(), win::OF_READ), win::HFILE_ERROR);
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);

    const win::HFILE created = win::_lcreat(path.c_str(), 0);
    ASSERT_NE(created, win::HFILE_ERROR);
    EXPECT_EQ(win::_lwrite(created, "abcdef", 6), 6u);
    // FileHandle gives FlushFileBuffers the handle form of the HFILE.
    EXPECT_TRUE(win::FlushFileBuffers(win::FileHandle(created)));
    EXPECT_EQ(win::_lclose(created), 0);

    const win::HFILE opened = win::_lopen(path.c_str(), win::OF_READWRITE);
    ASSERT_NE(opened, win::HFILE_ERROR);
    EXPECT_EQ(win::_llseek(opened, 2, win::FILE_BEGIN), 2);
    char buffer[16] = {};
    // From offset 2 of six bytes, four remain; the zeroed buffer supplies the terminator
    // EXPECT_STREQ needs.
    EXPECT_EQ(win::_lread(opened, buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "cdef");
    EXPECT_EQ(win::_lread(opened, buffer, sizeof buffer), 0u) << "end of file";
    // Seeking 0 from the end returns the file size, 6.
    EXPECT_EQ(win::_llseek(opened, 0, win::FILE_END), 6);
    win::_lclose(opened);

    // Replacing means a moved.bin left behind cannot make the move fail.
    EXPECT_TRUE(win::MoveFileExA(path.c_str(), (dir_ + "\\moved.bin").c_str(),
                                 win::MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(win::GetFileAttributesA(path.c_str()), win::INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(win::GetFileAttributesA((dir_ + "\\moved.bin").c_str()),
              win::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(win::GetFileAttributesA(dir_.c_str()) & win::FILE_ATTRIBUTE_DIRECTORY,
              win::FILE_ATTRIBUTE_DIRECTORY);

    win::WIN32_FIND_DATAA found{};
    // Only moved.bin matches, so the next step of the search runs out with ERROR_NO_MORE_FILES.
    const win::HANDLE find = win::FindFirstFileA((dir_ + "\\*.bin").c_str(), &found);
    ASSERT_NE(find, win::INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, "moved.bin");
    EXPECT_EQ(found.nFileSizeLow, 6u);
    EXPECT_FALSE(win::FindNextFileA(find, &found));
    EXPECT_EQ(win::GetLastError(), win::ERROR_NO_MORE_FILES);
    EXPECT_TRUE(win::FindClose(find));
}

TEST_F(Win32SystemTest, RegistryValuesWithTheBufferTooSmallRule) {
    win::HKEY key = nullptr;
    // The key is created, or opened if it already exists.
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, "Software\\HalvernWin32Test", &key),
              static_cast<win::LONG>(win::ERROR_SUCCESS));
    const win::BYTE value[4] = {1, 2, 3, 4};
    EXPECT_EQ(win::RegSetValueExA(key, "bFlag", 0, win::REG_BINARY, value, sizeof value),
              static_cast<win::LONG>(win::ERROR_SUCCESS));

    win::BYTE small[2] = {};
    win::DWORD size = sizeof small;
    win::DWORD type = 0;
    // Registry calls return their error. A two-byte buffer for a four-byte value gets
    // ERROR_MORE_DATA, and size is set to the four bytes needed.
    EXPECT_EQ(win::RegQueryValueExA(key, "bFlag", nullptr, &type, small, &size),
              static_cast<win::LONG>(win::ERROR_MORE_DATA));
    EXPECT_EQ(size, 4u);

    win::BYTE read[4] = {};
    size = sizeof read;
    EXPECT_EQ(win::RegQueryValueExA(key, "bFlag", nullptr, &type, read, &size),
              static_cast<win::LONG>(win::ERROR_SUCCESS));
    EXPECT_EQ(type, win::REG_BINARY);
    EXPECT_EQ(std::memcmp(read, value, sizeof value), 0);

    EXPECT_EQ(win::RegDeleteValueA(key, "bFlag"), static_cast<win::LONG>(win::ERROR_SUCCESS));
    // Once deleted, the value is reported as not found.
    EXPECT_EQ(win::RegQueryValueExA(key, "bFlag", nullptr, &type, read, &size),
              static_cast<win::LONG>(win::ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(win::RegCloseKey(key), static_cast<win::LONG>(win::ERROR_SUCCESS));
}

TEST_F(Win32SystemTest, WithoutTheProtectionDriverItsDeviceDoesNotOpen) {
    const win::HANDLE device =
        win::CreateFileA("\\\\.\\Halvgate", win::GENERIC_READ | win::GENERIC_WRITE, 0, nullptr,
                         win::OPEN_EXISTING, 0, nullptr);
    // Without the driver no device of that name exists, so CreateFileA fails with
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(device, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
}

TEST_F(Win32SystemTest, LibrariesAndTheirExports) {
    // A missing library leaves ERROR_MOD_NOT_FOUND, not the file error.
    EXPECT_EQ(win::LoadLibraryA("zuvud.dll"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_MOD_NOT_FOUND);
    const win::HMODULE kernel = win::LoadLibraryA("kernel32.dll");
    ASSERT_NE(kernel, nullptr);
    EXPECT_NE(win::GetProcAddress(kernel, "GetTickCount"), nullptr);
    EXPECT_EQ(win::GetProcAddress(kernel, "NoSuchExport"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_PROC_NOT_FOUND);
    // Balances the LoadLibraryA of kernel32.
    EXPECT_TRUE(win::FreeLibrary(kernel));
}

}  // namespace
}  // namespace winnative
