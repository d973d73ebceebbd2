// HALVERN_TRACE's wrapper: one line for each call that reaches the registry, a device, a
// library or a process, with its result; file calls pass through unwritten.
#include "platform/sim/tracing_system.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "platform/win32_api.h"
#include "tests/support/test_machine.h"

namespace {

// The lines written to a temporary file while `body` runs with the tracer installed.
template <class Body>
std::string Traced(halvern_test::TestMachine& pc, Body body) {
    // tmpfile gives an unnamed file that is removed when closed; its descriptor, from fileno, is
    // where the tracer writes.
    FILE* file = ::tmpfile();
    EXPECT_NE(file, nullptr);
    {
        // Every trace line carries the label "prog[7]". The tracer and the installed system live
        // only in this inner block, so the win:: calls go through the tracer only while body runs,
        // and both are gone before the file is read.
        winsim::TracingSystem tracer(pc.System(), "prog[7]", ::fileno(file));
        const win::ScopedSystem installed(tracer);
        body();
    }
    std::string text;
    // The stream is set back to the start to read from the beginning what the tracer wrote.
    std::rewind(file);
    char buffer[512];
    // fgets reads at most 511 characters at a time; a longer line arrives in pieces that are
    // appended in order, so text ends up the same.
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        text += buffer;
    }
    std::fclose(file);
    return text;
}

TEST(TracingSystem, RegistryDevicesLibrariesAndProcessesAreWrittenWithTheirResults) {
    halvern_test::TestMachine pc;
    // Each kind of traced call is made, most of them failing, so the expected lines show results
    // together with their error codes.
    const std::string text = Traced(pc, [] {
        win::HKEY key = nullptr;
        win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE,
                         "System\\CurrentControlSet\\Services\\Halvgate\\Parameters", &key);
        char value[8];
        win::DWORD size = sizeof value;  // too small for the path: ERROR_MORE_DATA
        win::RegQueryValueExA(key, "ApplicationPath", nullptr, nullptr,
                              reinterpret_cast<win::LPBYTE>(value), &size);
        win::RegCloseKey(key);
        win::HKEY missing = nullptr;
        win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, "Software\\Nothing", &missing);
        const win::HANDLE device =
            win::CreateFileA("\\\\.\\NoSuchDevice", 0xC0000000, 0, nullptr, 3, 0, nullptr);
        EXPECT_EQ(device, win::INVALID_HANDLE_VALUE);
        EXPECT_EQ(win::LoadLibraryA("nothing.dll"), nullptr);
        // WinExec reports failure with a value of 31 or less.
        EXPECT_LE(win::WinExec("C:\\NOWHERE\\X.EXE", 1), 31u);
        // Files are not traced.
        const win::HFILE file = win::_lcreat("C:\\NOTE.TXT", 0);
        win::_lclose(file);
    });
    // Handle values change from run to run, so the key line stops at "0x" and the query line is
    // split around its handle, each piece searched for on its own. The size 26 is the length of
    // C:\Program Files\Halvern\, which is 25 characters, plus its NUL.
    for (const char* line : {
             "trace prog[7]: RegOpenKeyA(HKEY_LOCAL_MACHINE, "
             "\"System\\\\CurrentControlSet\\\\Services\\\\Halvgate\\\\Parameters\") = 0 "
             "(ERROR_SUCCESS), key 0x",
             "trace prog[7]: RegQueryValueExA(0x",
             ", \"ApplicationPath\", buffer 8 bytes) = 234 (ERROR_MORE_DATA), size 26\n",
             "trace prog[7]: RegOpenKeyA(HKEY_LOCAL_MACHINE, \"Software\\\\Nothing\") = 2 "
             "(ERROR_FILE_NOT_FOUND)\n",
             "trace prog[7]: CreateFileA(\"\\\\\\\\.\\\\NoSuchDevice\", access 0xC0000000, "
             "disposition 3, flags 0x0) = INVALID_HANDLE_VALUE, error 2\n",
             "trace prog[7]: LoadLibraryA(\"nothing.dll\") = NULL, error 126\n",
             "trace prog[7]: WinExec(\"C:\\\\NOWHERE\\\\X.EXE\", 1) = 3 (failed)\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n---\n" << text;
    }
    // The file created and closed in the body must not appear in the trace.
    EXPECT_EQ(text.find("NOTE.TXT"), std::string::npos) << text;
    EXPECT_NE(text.find("RegCloseKey(0x"), std::string::npos) << text;
}

TEST(TracingSystem, TheEnvironmentChoosesStandardErrorAFileOrNothing) {
    halvern_test::TestMachine pc;
    ::unsetenv("HALVERN_TRACE");
    // An unset variable gives no tracer, and so does the value "0" below.
    EXPECT_EQ(winsim::TracingSystem::FromEnvironment(pc.System(), "prog"), nullptr);
    ::setenv("HALVERN_TRACE", "0", 1);
    EXPECT_EQ(winsim::TracingSystem::FromEnvironment(pc.System(), "prog"), nullptr);
    // Any other value is taken as a file path to write the trace to.
    const std::string path = (pc.Directory() / "calls.trace").string();
    ::setenv("HALVERN_TRACE", path.c_str(), 1);
    {
        const auto tracer = winsim::TracingSystem::FromEnvironment(pc.System(), "prog");
        ASSERT_NE(tracer, nullptr);
        // The tracer is installed only inside this block, so it is destroyed before its file is
        // read below.
        const win::ScopedSystem installed(*tracer);
        EXPECT_EQ(win::LoadLibraryA("nothing.dll"), nullptr);
    }
    ::unsetenv("HALVERN_TRACE");
    FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    std::fclose(file);
    // A tracer made from the environment labels its lines with the given name and the real process
    // id in brackets.
    EXPECT_EQ(std::string(line), "trace prog[" + std::to_string(::getpid()) +
                                     "]: LoadLibraryA(\"nothing.dll\") = NULL, error 126\n");
}

}  // namespace
