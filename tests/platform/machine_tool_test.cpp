// halvern-machine as a person runs it: init and info (also with an empty HOME), and misuse.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sim/host_file.h"
#include "sim/machine_tool/machine_setup.h"
#include "sim/machine_tool/machine_wiring.h"
#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    // code stays -1 when the tool did not exit normally, for example when a signal ended it.
    int code = -1;
    std::string out;
    std::string err;
};

class MachineTool : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/halvern-tool-test-XXXXXX";
        // mkdtemp replaces the XXXXXX in place with a unique name, so pattern then holds the
        // created folder. The ASSERT ends the test if no folder could be made.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // Removes the machine made under dir_/pc together with the captured output files.
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool with a clean environment: `environment` is a list of NAME=value words.
    Result Run(const std::string& environment, const std::string& args) {
        // env -i empties the environment, so the tool sees only PATH and the given words; "HOME= "
        // therefore gives an empty HOME. The arguments are pasted into a shell command unquoted,
        // so callers quote paths with backslashes themselves. Output goes to files in dir_ and is
        // read back; a missing file reads as "".
        const fs::path tool = halvern_test::TestMachine::BinDirectory() / "halvern-machine";
        const std::string command = "env -i PATH=/usr/bin:/bin " + environment + " " +
                                    tool.string() + " " + args + " >" + (dir_ / "out").string() +
                                    " 2>" + (dir_ / "err").string();
        const int status = std::system(command.c_str());
        Result result;
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = winsim::ReadWholeFile(dir_ / "out").value_or("");
        result.err = winsim::ReadWholeFile(dir_ / "err").value_or("");
        return result;
    }

    // Every run names its machine explicitly, so no test touches the default machine folder of the
    // person running the tests.
    std::string MachineEnv() const { return "HALVERN_MACHINE=" + (dir_ / "pc").string(); }

    fs::path dir_;
};

TEST_F(MachineTool, InitAndInfoWorkWithAnEmptyHome) {
    Result init = Run("HOME= " + MachineEnv(), "init");
    EXPECT_EQ(init.code, 0) << init.err;
    EXPECT_NE(init.out.find("Created a Windows NT machine"), std::string::npos) << init.out;
    const fs::path pc = dir_ / "pc";
    EXPECT_TRUE(fs::exists(pc / "machine.ini"));
    EXPECT_TRUE(fs::exists(pc / "drives/c/Program Files/Halvern/halvgate.exe"));
    EXPECT_TRUE(fs::exists(pc / "drives/c/Program Files/Halvern/uninst.exe"));
    EXPECT_TRUE(fs::exists(pc / "drives/c/WINDOWS/notepad.exe"));
    EXPECT_TRUE(fs::exists(pc / "drives/c/Program Files/Web Browser/browser.exe"));
    EXPECT_TRUE(fs::is_directory(pc / "drives/c/WINDOWS/SYSTEM32"));
    EXPECT_TRUE(fs::is_directory(pc / "drives/a"));
    const std::string hklm = winsim::ReadWholeFile(pc / "registry/HKLM.reg").value_or("");
    // In the .reg text each backslash is doubled, hence four backslashes per separator in this C++
    // literal.
    EXPECT_NE(hklm.find("\"ApplicationPath\"=\"C:\\\\Program Files\\\\Halvern\\\\\""),
              std::string::npos)
        << hklm;

    Result info = Run("HOME= " + MachineEnv(), "info");
    EXPECT_EQ(info.code, 0) << info.err;
    for (const char* part : {"Family:    nt", "C:\\WINDOWS", "A:  removable", "(no disk)",
                             "C:  fixed", "Halvgate", "HKLM.reg", "HKCR.reg"}) {
        EXPECT_NE(info.out.find(part), std::string::npos) << part << "\n" << info.out;
    }

    // Without HOME at all, info still succeeds on the existing machine.
    Result unset = Run(MachineEnv(), "info");  // no HOME at all
    EXPECT_EQ(unset.code, 0) << unset.err;
}

TEST_F(MachineTool, InitRefusesAnExistingMachineWithoutForce) {
    ASSERT_EQ(Run(MachineEnv(), "init").code, 0);
    // The second init exits with 1 and mentions --force. The value of --family is accepted both as
    // a separate word and after "=".
    Result again = Run(MachineEnv(), "init --family 9x");
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("--force"), std::string::npos) << again.err;
    Result forced = Run(MachineEnv(), "init --family=9x --force");
    EXPECT_EQ(forced.code, 0) << forced.err;
    Result info = Run(MachineEnv(), "info");
    EXPECT_NE(info.out.find("Family:    9x"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("C:\\WINDOWS\\SYSTEM\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("nolx"), std::string::npos) << info.out;
}

// The uninstaller stand-in records that it ran, and info reports it with its command line.
TEST_F(MachineTool, InfoReportsTheProgramsTheSuiteStarted) {
    ASSERT_EQ(Run(MachineEnv(), "init").code, 0);
    EXPECT_NE(Run(MachineEnv(), "info").out.find("Programs started ("), std::string::npos);
    const fs::path uninstaller = dir_ / "pc/drives/c/Program Files/Halvern/uninst.exe";
    const std::string launch = "env -i PATH=/usr/bin:/bin " + MachineEnv() +
                               " HALVERN_PROGRAM='C:\\Program Files\\Halvern\\uninst.exe' '" +
                               uninstaller.string() + "' /silent";
    ASSERT_EQ(std::system(launch.c_str()), 0);
    Result info = Run(MachineEnv(), "info");
    EXPECT_NE(info.out.find("  uninstaller C:\\Program Files\\Halvern\\uninst.exe  command line "
                            "\"/silent\"\n"),
              std::string::npos)
        << info.out;
    // The search for "  none" starts at the "Programs started" heading, so earlier text cannot
    // match it.
    EXPECT_EQ(info.out.find("  none\n", info.out.find("Programs started")), std::string::npos);
}

TEST_F(MachineTool, AMissingMachineSaysHowToMakeOne) {
    Result info = Run(MachineEnv(), "info");
    EXPECT_EQ(info.code, 1);
    EXPECT_NE(info.err.find("halvern-machine init"), std::string::npos) << info.err;
}

// Every misuse exits with 2 and a message naming the problem, and none of them creates the machine
// folder.
TEST_F(MachineTool, MisuseIsExitCodeTwoWithAMessage) {
    struct Case {
        const char* args;
        const char* says;
    };
    for (const Case& c :
         {Case{"", "Usage"}, Case{"frobnicate", "unknown verb"},
          Case{"init --colour", "unknown argument"}, Case{"init --family", "needs a value"},
          Case{"init --family os2", "nt or 9x"}, Case{"info extra", "no arguments"},
          Case{"help nothing", "no verb"},
          Case{"help init extra", "give one verb, found \"extra\" after \"init\""},
          Case{"access read X extra", "unexpected \"extra\" after the path"},
          Case{"config dump a b", "unexpected \"b\" after the file"},
          Case{"rewire now", "no arguments"}, Case{"--version now", "no arguments"},
          Case{"location reflect", "takes one DIRECTORY"},
          Case{"location default D:\\X", "unexpected"}, Case{"location moved", "unknown action"}}) {
        Result result = Run(MachineEnv(), c.args);
        EXPECT_EQ(result.code, 2) << c.args;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << c.args << ": " << result.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "pc"));
}

TEST_F(MachineTool, VersionNamesTheSuiteAndTheBuildOfTheTool) {
    Result version = Run("", "--version");
    EXPECT_EQ(version.code, 0) << version.err;
    // rfind with position 0 tests whether the output starts with the prefix. The build folder
    // expected is the parent of the bin folder.
    EXPECT_EQ(version.out.rfind("halvern-machine (Halvern suite) ", 0), 0u) << version.out;
    const std::string build = halvern_test::TestMachine::BinDirectory().parent_path().string();
    EXPECT_NE(version.out.find("build: " + build + "\n"), std::string::npos) << version.out;
}

// When both are set, XDG_DATA_HOME wins over HOME, and nothing is created under HOME.
TEST_F(MachineTool, TheDefaultMachineFollowsXdgDataHome) {
    Result init = Run(
        "HOME=" + (dir_ / "home").string() + " XDG_DATA_HOME=" + (dir_ / "data").string(), "init");
    EXPECT_EQ(init.code, 0) << init.err;
    EXPECT_TRUE(fs::exists(dir_ / "data/halvern/machine/machine.ini"));
    EXPECT_FALSE(fs::exists(dir_ / "home/.local/share/halvern"));
}

// A machine whose launchers start programs of a build folder that is gone: info says so with
// the command, and rewire points it at the tool's own build keeping the machine's files.
TEST_F(MachineTool, AMachineOfAMissingBuildIsReportedAndRewired) {
    // The launcher's bin path is replaced by a folder that does not exist. KEEP.TXT then shows
    // that rewire leaves the machine's own files in place.
    ASSERT_EQ(Run(MachineEnv(), "init").code, 0);
    const fs::path pc = dir_ / "pc";
    const fs::path launcher = pc / "drives/c/Program Files/Halvern/halvask.exe";
    std::string text = winsim::ReadWholeFile(launcher).value_or("");
    const fs::path bin = halvern_test::TestMachine::BinDirectory();
    const std::size_t at = text.find(bin.string());
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, bin.string().size(), "/gone/build/bin");
    std::string error;
    ASSERT_TRUE(winsim::ReplaceFile(launcher, text, error)) << error;
    ASSERT_TRUE(winsim::ReplaceFile(pc / "drives/c/KEEP.TXT", "kept", error)) << error;

    Result info = Run(MachineEnv(), "info");
    EXPECT_EQ(info.code, 0);
    EXPECT_NE(info.out.find("Build:     /gone/build/bin (missing)"), std::string::npos) << info.out;
    // info still exits with 0, but it warns on standard error and gives the exact rewire command.
    // After rewiring, standard error is empty.
    EXPECT_NE(info.err.find("which does not exist any more"), std::string::npos) << info.err;
    EXPECT_NE(info.err.find((bin / "halvern-machine").string() + " rewire`"), std::string::npos)
        << info.err;

    Result rewire = Run(MachineEnv(), "rewire");
    EXPECT_EQ(rewire.code, 0) << rewire.err;
    EXPECT_NE(rewire.out.find("instead of /gone/build/bin"), std::string::npos) << rewire.out;
    info = Run(MachineEnv(), "info");
    EXPECT_EQ(info.err, "");
    EXPECT_NE(info.out.find("Build:     " + bin.string() + " (this tool's)"), std::string::npos)
        << info.out;
    EXPECT_EQ(winsim::ReadWholeFile(pc / "drives/c/KEEP.TXT").value_or(""), "kept");
}

// The round trip keeps spaces, quotes, a backslash and "$". A script that is not a launcher, or
// empty text, gives an empty path.
TEST(LauncherProgram, ReadsBackTheProgramALauncherStarts) {
    for (const char* program :
         {"/work/build/bin/halvgate", "/it's here/bin/halvask", "/a b/\\'\"$x"}) {
        EXPECT_EQ(halvern_machine::LauncherProgramOf(
                      halvern_machine::LauncherScript("C:\\X.EXE", program))
                      .string(),
                  program);
    }
    EXPECT_EQ(halvern_machine::LauncherProgramOf("#!/bin/sh\nexec /bin/true\n"), "");
    EXPECT_EQ(halvern_machine::LauncherProgramOf(""), "");
}

// Every form of help exits with 0 and writes to standard output.
TEST_F(MachineTool, HelpGoesToStandardOutput) {
    for (const char* args : {"--help", "help", "help init", "init --help", "help info"}) {
        Result result = Run(MachineEnv(), args);
        EXPECT_EQ(result.code, 0) << args;
        EXPECT_NE(result.out.find("halvern-machine"), std::string::npos) << args;
    }
}

// info names the broken hive with its line (the "broken" line is 3) and leaves the file byte for
// byte as it was.
TEST_F(MachineTool, AMalformedHiveIsNamedByInfoAndLeftAlone) {
    ASSERT_EQ(Run(MachineEnv(), "init").code, 0);
    const fs::path hive = dir_ / "pc/registry/HKCR.reg";
    std::string error;
    ASSERT_TRUE(winsim::ReplaceFile(hive, "REGEDIT4\n[HKEY_CLASSES_ROOT\\x]\nbroken\n", error));
    Result info = Run(MachineEnv(), "info");
    EXPECT_EQ(info.code, 0);
    EXPECT_NE(info.out.find("HKCR.reg:3"), std::string::npos) << info.out;
    EXPECT_EQ(winsim::ReadWholeFile(hive).value_or(""),
              "REGEDIT4\n[HKEY_CLASSES_ROOT\\x]\nbroken\n");
}

// The folder a drive line of machine.ini names ("" when none).
std::string DriveSetting(const std::string& ini, char letter) {
    // The "=" right after the letter keeps lines such as "drive.A.type=" from matching. If the
    // value has no newline after it, substr takes the rest of the text.
    const std::string key = std::string("\ndrive.") + letter + "=";
    const std::size_t at = ini.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + key.size();
    return ini.substr(start, ini.find('\n', start) - start);
}

// Two tools changing machine.ini at once: each reads, changes and replaces it under the
// machine's lock, so neither change is lost and no new disk folder is handed out twice.
TEST_F(MachineTool, DiskCommandsAtOnceKeepEveryChangeAndNeverShareAFolder) {
    // Drive B is added as a removable drive, so two drives can take disks at once.
    ASSERT_EQ(Run(MachineEnv(), "init").code, 0);
    const fs::path pc = dir_ / "pc";
    {
        std::string ini = winsim::ReadWholeFile(pc / "machine.ini").value_or("");
        ini += "drive.B=drives/b\ndrive.B.type=removable\n";
        std::string error;
        ASSERT_TRUE(winsim::ReplaceFile(pc / "machine.ini", ini, error)) << error;
    }
    const fs::path tool = halvern_test::TestMachine::BinDirectory() / "halvern-machine";
    const std::string env = "HALVERN_MACHINE=" + pc.string() + " ";
    // Both tools run in the background, and the shell waits for both. wait with no operands exits
    // with 0, so the tools' success is judged by the checks that follow.
    const auto both = [&](const char* first, const char* second) {
        const std::string command = env + tool.string() + " " + first + " >" +
                                    (dir_ / "out1").string() + " 2>&1 & " + env + tool.string() +
                                    " " + second + " >" + (dir_ / "out2").string() + " 2>&1 & wait";
        ASSERT_EQ(std::system(command.c_str()), 0);
    };
    std::string lastA;
    std::string lastB;
    for (int round = 0; round < 12; ++round) {
        // Twelve rounds of two inserts at once on different drives. Each drive must get a
        // disks/disk folder with DISK.TXT that differs from its previous one and from the other
        // drive's.
        both("disk insert a", "disk insert b");
        // Each insert made a new blank disk: both drives name a folder they did not name before.
        const std::string ini = winsim::ReadWholeFile(pc / "machine.ini").value_or("");
        const std::string a = DriveSetting(ini, 'A');
        const std::string b = DriveSetting(ini, 'B');
        ASSERT_EQ(a.rfind("disks/disk", 0), 0u) << "round " << round << ": drive A lost\n" << ini;
        ASSERT_EQ(b.rfind("disks/disk", 0), 0u) << "round " << round << ": drive B lost\n" << ini;
        ASSERT_NE(a, lastA) << "round " << round << ": the change of drive A was lost";
        ASSERT_NE(b, lastB) << "round " << round << ": the change of drive B was lost";
        ASSERT_NE(a, b) << "round " << round << ": one folder for two disks";
        EXPECT_TRUE(fs::exists(pc / a / "DISK.TXT"));
        EXPECT_TRUE(fs::exists(pc / b / "DISK.TXT"));
        lastA = a;
        lastB = b;
    }
    for (int round = 0; round < 12; ++round) {
        // Two inserts at once on the same drive must each report a different inserted disk.
        both("disk insert a", "disk insert a");
        const std::string first = winsim::ReadWholeFile(dir_ / "out1").value_or("");
        const std::string second = winsim::ReadWholeFile(dir_ / "out2").value_or("");
        // inserted returns the line from "Inserted the disk " to its end, or "" if the tool never
        // printed it.
        const auto inserted = [](const std::string& out) {
            const std::size_t at = out.find("Inserted the disk ");
            return at == std::string::npos ? std::string()
                                           : out.substr(at, out.find('\n', at) - at);
        };
        ASSERT_FALSE(inserted(first).empty()) << first;
        ASSERT_FALSE(inserted(second).empty()) << second;
        ASSERT_NE(inserted(first), inserted(second)) << "round " << round;
    }
}

// location plays the setup's and the location dialog's registry values: the reflecting setup
// names HVCFG.CFG inside the directory; reflection does not exist on NT.
TEST_F(MachineTool, LocationWritesTheValuesOfTheFamily) {
    // On 9x, reflect writes LocationCode 2 and appends HVCFG.CFG to CustomLocation, and the hive
    // holds the code as hex:02. custom writes code 1.
    ASSERT_EQ(Run(MachineEnv(), "init --family 9x").code, 0);
    Result reflect = Run(MachineEnv(), "location reflect 'D:\\CFG'");
    EXPECT_EQ(reflect.code, 0) << reflect.err;
    EXPECT_NE(reflect.out.find("LocationCode 2 (reflect"), std::string::npos) << reflect.out;
    EXPECT_NE(reflect.out.find("CustomLocation \"D:\\CFG\\HVCFG.CFG\""), std::string::npos);
    EXPECT_NE(reflect.out.find("CustomModifiable 2"), std::string::npos);
    const std::string vxd =
        winsim::ReadWholeFile(dir_ / "pc" / "registry" / "HKLM.reg").value_or("");
    EXPECT_NE(vxd.find("\"LocationCode\"=hex:02"), std::string::npos) << vxd;

    Result custom = Run(MachineEnv(), "location custom 'D:\\CFG'");
    EXPECT_NE(custom.out.find("LocationCode 1 (custom"), std::string::npos) << custom.out;

    // init --force without --family makes an NT machine. There reflect is refused with exit 1, and
    // custom writes nConfigLoc 1 with the bare directory.
    ASSERT_EQ(Run(MachineEnv(), "init --force").code, 0);
    Result nt = Run(MachineEnv(), "location reflect 'D:\\CFG'");
    EXPECT_EQ(nt.code, 1);
    EXPECT_NE(nt.err.find("Windows 9x machines only"), std::string::npos) << nt.err;
    Result ntCustom = Run(MachineEnv(), "location custom 'D:\\CFG'");
    EXPECT_NE(ntCustom.out.find("nConfigLoc 1"), std::string::npos) << ntCustom.out;
    EXPECT_NE(ntCustom.out.find("ConfigLocation \"D:\\CFG\""), std::string::npos);
}

}  // namespace
