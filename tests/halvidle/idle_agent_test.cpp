// Halvidle run in this process on a simulated PC: what it hands to zuvud.dll for each state of
// the configuration header, how it ends, and its 9x registration as a service process.
#include "halvidle/idle_agent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "common/nt_protocol.h"
#include "platform/sim/fault_injecting_system.h"
#include "platform/win32_api.h"
#include "tests/support/test_machine.h"

namespace {

using halvern::ConfigHeader;
using halvern_test::TestMachine;

// The configuration file whose header the agent reads.
constexpr const char* kItemFile = "C:\\WINDOWS\\DO2000IF.CFG";

// Reads the whole host file. A missing file gives an empty string, which lets tests compare a log
// with "".
std::string HostText(const TestMachine& pc, const char* relative) {
    const auto path = pc.Directory() / relative;
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            text.append(buffer, n);
        }
        std::fclose(f);
    }
    return text;
}

// Parent folders are created first. The ASSERT returns only from this helper, not from the test.
void WriteHost(const TestMachine& pc, const char* relative, const std::string& text) {
    const auto path = pc.Directory() / relative;
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Starts from the defaults, sets the version, idle flag and seconds, then stores a matching
// checksum and returns the header's bytes.
std::string Header(std::uint16_t version, std::uint16_t idleActivation, std::uint32_t seconds) {
    ConfigHeader header;
    header.SetDefaults();
    header.SetWord(ConfigHeader::kVersionOffset, version);
    header.SetIdleActivation(idleActivation);
    header.SetIdleTimeSeconds(seconds);
    header.StoreChecksum();
    return std::string(header.bytes.begin(), header.bytes.end());
}

// The library's log with this process's id taken out of each line.
std::string Log(const TestMachine& pc) {
    const std::string pid = std::to_string(::getpid()) + " ";
    std::string log = HostText(pc, "log/zuvud.log");
    std::string out;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        // A last line with no newline runs to the log's end.
        end = end == std::string::npos ? log.size() : end + 1;
        std::string line = log.substr(start, end - start);
        // rfind at position 0 is a prefix test, so only a leading pid is removed.
        if (line.rfind(pid, 0) == 0) {
            line.erase(0, pid.size());
        }
        out += line;
        start = end;
    }
    return out;
}

// The session's end as the machine tool asks it of the library: GetQuit reports it at once.
void AskLibraryToQuit(const TestMachine& pc) {
    WriteHost(pc, "zuvud/input", "1 quit\n");
}
// The session's end as every program's queue sees it.
void EndSession(const TestMachine& pc) {
    WriteHost(pc, "session/ended", "ended\n");
}

TEST(IdleAgent, HandsTheHeaderSettingsToTheLibraryAndStartsItsRun) {
    TestMachine pc;
    pc.WriteFile(kItemFile, Header(3, 1, 600) + std::string(402, '\0'));
    AskLibraryToQuit(pc);
    // After GetQuit reports the end, the agent returns 1.
    EXPECT_EQ(halvidle::RunIdleAgent(), 1);
    EXPECT_EQ(Log(pc),
              "SetIdleTime 1 600\n"
              "StartRun: login hotkey no key off, activate hotkey no key off\n"
              "GetQuit 1: the session ends\n"
              "EndRun after 1 GetQuit calls\n");
}

TEST(IdleAgent, AnUnusableHeaderGivesZeroesAndNoStartRun) {
    struct Case {
        const char* name;
        std::string file;  // nothing written when empty
    };
    const Case cases[] = {
        {"missing", ""},
        {"short by one byte", Header(3, 1, 600).substr(0, 101)},
        {"version 2", Header(2, 1, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine pc;
        if (!c.file.empty()) {
            pc.WriteFile(kItemFile, c.file);
        }
        AskLibraryToQuit(pc);
        EXPECT_EQ(halvidle::RunIdleAgent(), 1);
        EXPECT_EQ(Log(pc),
                  "SetIdleTime 0 0\nGetQuit 1: the session ends\n"
                  "EndRun after 1 GetQuit calls\n")
            << "the loop still runs until GetQuit reports the end";
    }
}

TEST(IdleAgent, TheChecksumIsNotLookedAt) {
    TestMachine pc;
    std::string header = Header(4, 1, 30);
    // Flipping bits of the checksum byte must not change the settings the agent hands over.
    header[ConfigHeader::kChecksumOffset] ^= 0x55;
    pc.WriteFile(kItemFile, header);
    AskLibraryToQuit(pc);
    halvidle::RunIdleAgent();
    // 28 characters are "SetIdleTime 1 30\n" (17) plus "StartRun: l" (11), enough to show that
    // StartRun followed.
    EXPECT_EQ(Log(pc).substr(0, 28), "SetIdleTime 1 30\nStartRun: l");
}

TEST(IdleAgent, WithoutTheLibraryOrItsGetQuitTheSessionEndStillEndsTheAgent) {
    {
        TestMachine pc;
        // Without the library the agent writes no log at all, and only the session's end stops it.
        pc.Remove("C:\\WINDOWS\\SYSTEM32\\zuvud.dll");
        EndSession(pc);
        EXPECT_EQ(halvidle::RunIdleAgent(), 1);
        EXPECT_EQ(Log(pc), "");
    }
    {
        TestMachine pc;
        pc.WriteFile(kItemFile, Header(3, 1, 600));
        winsim::FaultInjectingSystem faults(pc.System());
        const win::ScopedSystem installed(faults);
        // Without GetQuit the agent still sets the idle time and starts the run, then ends it
        // after zero GetQuit calls.
        faults.MissingExport("zuvud.dll", "GetQuit");
        EndSession(pc);
        EXPECT_EQ(halvidle::RunIdleAgent(), 1);
        const std::string log = Log(pc);
        EXPECT_NE(log.find("SetIdleTime 1 600\nStartRun"), std::string::npos) << log;
        EXPECT_NE(log.find("EndRun after 0 GetQuit calls\n"), std::string::npos) << log;
    }
}

TEST(IdleAgent, TakesAtMostOneMessageAPass) {
    TestMachine pc;
    // Posts WM_USER, WM_USER + 1 and WM_USER + 2. The single pass may take only the first, so the
    // other two must remain, in order.
    for (win::UINT i = 0; i < 3; ++i) {
        ASSERT_TRUE(win::PostThreadMessageA(win::GetCurrentProcessId(), win::WM_USER + i, 0, 0));
    }
    AskLibraryToQuit(pc);
    halvidle::RunIdleAgent();  // one pass: GetQuit reports the end at once
    int left = 0;
    win::MSG msg{};
    while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE) != win::FALSE) {
        // left indexes the message expected next: WM_USER + 1, then WM_USER + 2.
        EXPECT_EQ(msg.message, win::WM_USER + 1 + static_cast<win::UINT>(left));
        ++left;
    }
    EXPECT_EQ(left, 2);
}

TEST(IdleAgent, RegistersAsAServiceProcessOnlyOnWindows9x) {
    for (const auto family : {winsim::Family::Win9x, winsim::Family::Nt}) {
        // Each family gets its own machine. kernel32.log holds the registration line only on 9x
        // and stays empty on NT.
        TestMachine pc(family);
        AskLibraryToQuit(pc);
        halvidle::RunIdleAgent();
        const std::string pid = std::to_string(::getpid());
        EXPECT_EQ(
            HostText(pc, "log/kernel32.log"),
            family == winsim::Family::Win9x ? pid + " RegisterServiceProcess " + pid + " 1\n" : "");
    }
}

}  // namespace
