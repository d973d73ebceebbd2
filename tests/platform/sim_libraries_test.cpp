// LoadLibraryA and friends over real shared objects copied into the machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32_api.h"
#include "tests/support/test_machine.h"

namespace {

using halvern_test::TestMachine;
namespace fs = std::filesystem;

// Path of the built shared object that stands in for a DLL; each test copies this one file under
// whatever Windows name it needs.
const fs::path kLibrary = TestMachine::BinDirectory() / "libhalvern_test_library.so";

// Copies the shared object to the host file behind a Windows path in the machine. Overwriting lets
// a later install under the same name replace an earlier copy.
void Install(TestMachine& pc, const char* windowsPath) {
    fs::copy_file(kLibrary, pc.HostPath(windowsPath), fs::copy_options::overwrite_existing);
}

TEST(SimLibraries, LoadsASharedObjectNamedDllFromTheSystemFolder) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    Install(pc, "C:\\WINDOWS\\SYSTEM32\\testlib.dll");
    // The file is on disk but not loaded yet, so GetModuleHandleA finds nothing: it only looks up
    // modules that are already loaded.
    EXPECT_EQ(win::GetModuleHandleA("testlib.dll"), nullptr);
    // The upper-case name still finds the lower-case file, so the lookup ignores case.
    win::HMODULE module = win::LoadLibraryA("TESTLIB.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(win::GetModuleHandleA("testlib"), module);
    // A second load returns the same handle and adds a second reference, which is why FreeLibrary
    // succeeds twice below.
    EXPECT_EQ(win::LoadLibraryA("testlib"), module);  // ".dll" is added
    auto add = reinterpret_cast<int (*)(int, int)>(win::GetProcAddress(module, "HalvernTestAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(win::GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_PROC_NOT_FOUND);
    char path[260];
    // The length excludes the terminator: "C:\" (3) + "WINDOWS\" (8) + "SYSTEM32\" (9) +
    // "testlib.dll" (11) = 31.
    EXPECT_EQ(win::GetModuleFileNameA(module, path, sizeof path), 31u);
    EXPECT_STREQ(path, "C:\\WINDOWS\\SYSTEM32\\testlib.dll");
    EXPECT_TRUE(win::FreeLibrary(module));
    EXPECT_TRUE(win::FreeLibrary(module));
    // Both references from the two loads are gone, so a third free fails and the module is no
    // longer found by name.
    EXPECT_FALSE(win::FreeLibrary(module));
    EXPECT_EQ(win::GetModuleHandleA("testlib.dll"), nullptr);
}

TEST(SimLibraries, SearchOrderProgramFolderFirstThenSystemThenWindows) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    Install(pc, "C:\\WINDOWS\\found.dll");
    win::HMODULE module = win::LoadLibraryA("found.dll");
    ASSERT_NE(module, nullptr);
    char path[260];
    win::GetModuleFileNameA(module, path, sizeof path);
    EXPECT_STREQ(path, "C:\\WINDOWS\\found.dll");
    // Freeing matters here: if the module stayed loaded, the next LoadLibraryA would return it by
    // name instead of searching the folders again.
    win::FreeLibrary(module);

    Install(pc, "C:\\Program Files\\Halvern\\found.dll");
    module = win::LoadLibraryA("found.dll");
    ASSERT_NE(module, nullptr);
    win::GetModuleFileNameA(module, path, sizeof path);
    // Once a copy exists in the program's own folder, it wins over the copy in the Windows folder.
    EXPECT_STREQ(path, "C:\\Program Files\\Halvern\\found.dll");
    win::FreeLibrary(module);
}

TEST(SimLibraries, MissingLibraryIsError126AndDeletingTheFileMakesItMissing) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    EXPECT_EQ(win::LoadLibraryA("zuvud.dll"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_MOD_NOT_FOUND);
    Install(pc, "C:\\WINDOWS\\SYSTEM32\\zuvud.dll");
    win::HMODULE module = win::LoadLibraryA("zuvud.dll");
    ASSERT_NE(module, nullptr);
    win::FreeLibrary(module);
    // The module was freed above, so this load must search again and finds no file.
    pc.Remove("C:\\WINDOWS\\SYSTEM32\\zuvud.dll");
    EXPECT_EQ(win::LoadLibraryA("zuvud.dll"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_MOD_NOT_FOUND);
}

TEST(SimLibraries, AFileThatIsNoSharedObjectIsABadFormat) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    pc.WriteFile("C:\\WINDOWS\\SYSTEM32\\junk.dll", "MZ not really");
    // The loader's complaint about the bad file goes to stderr; it is captured and thrown away so
    // it does not clutter the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(win::LoadLibraryA("junk.dll"), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(win::GetLastError(), 193u);
}

TEST(SimLibraries, ModuleFileNameOfTheProgramAndSizeRules) {
    TestMachine pc(winsim::Family::Nt, TestMachine::Setup::Bare);
    char path[260];
    EXPECT_EQ(win::GetModuleFileNameA(nullptr, path, sizeof path), 37u);
    EXPECT_STREQ(path, "C:\\Program Files\\Halvern\\halvgate.exe");
    std::memset(path, '#', sizeof path);
    EXPECT_EQ(win::GetModuleFileNameA(nullptr, path, 5), 5u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(path, "C:\\P");
    EXPECT_NE(win::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

namespace {

// KERNEL32.DLL is always there; RegisterServiceProcess exists only on Windows 9x machines, and a
// call to it is recorded in the machine's log.
TEST(SimLibraries, KernelExportsRegisterServiceProcessOnlyOn9x) {
    // Each pass builds a fresh machine of one family, so the checks for KERNEL32 run once for each
    // family.
    for (const auto family : {winsim::Family::Win9x, winsim::Family::Nt}) {
        TestMachine pc(family, TestMachine::Setup::Bare);
        win::HMODULE kernel = win::GetModuleHandleA("KERNEL32.DLL");
        ASSERT_NE(kernel, nullptr);
        EXPECT_EQ(win::GetModuleHandleA("kernel32"), kernel);
        EXPECT_EQ(win::LoadLibraryA("Kernel32.dll"), kernel);
        // This frees the reference taken by the LoadLibraryA just above. KERNEL32 is still
        // expected to answer GetProcAddress afterwards.
        EXPECT_TRUE(win::FreeLibrary(kernel));
        const win::FARPROC address = win::GetProcAddress(kernel, "RegisterServiceProcess");
        const fs::path log = pc.Directory() / "log" / "kernel32.log";
        if (family == winsim::Family::Nt) {
            EXPECT_EQ(address, nullptr);
            EXPECT_EQ(win::GetLastError(), win::ERROR_PROC_NOT_FOUND);
            continue;
        }
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(win::GetProcAddress(kernel, "registerserviceprocess"), nullptr)
            << "export names are compared exactly";
        using Fn = win::DWORD (*)(win::DWORD, win::DWORD);
        // The call is made with 77 and 1 and returns 1. The same arguments then appear in the log
        // line checked below.
        EXPECT_EQ(reinterpret_cast<Fn>(address)(77, 1), 1u);
        std::ifstream in(log);
        std::string line;
        std::getline(in, line);
        // The line starts with this test's own process id, because the exported function runs
        // inside the calling process.
        EXPECT_EQ(line, std::to_string(::getpid()) + " RegisterServiceProcess 77 1");
    }
}

}  // namespace
