// The program guard from start to end on a fresh NT machine with a few programs on C: and D::
// the drive scan (Full Init, Add Programs, Stop), the guard settings, the module lists moved in
// Define Safe Programs from the main window, what the driver then shows, and a program start the
// driver refuses and logs.
#include <gtest/gtest.h>
#include <stdio.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "halvgate/guard/modguard_init_dlg.h"
#include "halvgate/guard/modguard_settings_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg.h"

#include "sim/drivers/nt/nt_driver_report.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "tests/halvgate/guard/dialog_fixture.h"

namespace guard_test {
namespace {

constexpr const char* kSafeMod = "C:\\Program Files\\Halvern\\SAFEMOD.CFG";

std::string Record(std::uint16_t flag, const std::string& name) {
    std::string r(22, '\0');
    r[0] = static_cast<char>(flag);
    r.replace(2, name.size(), name);
    return r;
}

class ProgramGuardScenario : public GuardDialogTest {
  protected:
    ProgramGuardScenario() {
        pc.EditSettings([](winsim::MachineSettings& s) {
            s.drives['D'] = winsim::DriveSettings{"drives/d", winsim::DriveKind::Fixed};
            s.drives['E'] = winsim::DriveSettings{"drives/e", winsim::DriveKind::Fixed};
        });
        for (const char* f : {"C:\\APPS\\Editor.exe", "C:\\APPS\\tool.COM", "C:\\APPS\\lib.dll",
                              "C:\\APPS\\Old\\editor.exe", "D:\\GAMES\\chess.exe",
                              "D:\\GAMES\\Old\\CHESS.EXE", "D:\\UTIL\\zip.exe", "E:\\x.exe"}) {
            pc.WriteFile(f, "");
        }
        pc.WriteFile("C:\\WINDOWS\\DO2000MF.CFG", Record(0, "NOTEPAD") + Record(1, "*"));
    }

    struct Module {
        std::string name;
        std::string options;
    };
    std::vector<Module> SafeModules() const {
        const std::string bytes = pc.ReadFile(kSafeMod);
        std::vector<Module> modules;
        for (std::size_t at = 0; at + 103 <= bytes.size(); at += 103) {
            modules.push_back({bytes.c_str() + at + 1, bytes.substr(at + 65, 6)});
        }
        return modules;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Module& m : SafeModules()) {
            names.push_back(m.name);
        }
        return names;
    }
    static bool SortedUnique(const std::vector<std::string>& names) {
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (strcasecmp(names[i - 1].c_str(), names[i].c_str()) >= 0) {
                return false;
            }
        }
        return true;
    }
    int DirectoriesOnC() const {
        int count = 1;
        for (const auto& e : std::filesystem::recursive_directory_iterator(pc.HostPath("C:\\"))) {
            count += e.is_directory() ? 1 : 0;
        }
        return count;
    }
    // Runs halvern-machine on the machine; its exit code and output.
    int Tool(const std::string& arguments, std::string& output) const {
        const std::string command =
            "HALVERN_MACHINE='" + pc.Directory().string() + "' '" +
            (halvern_test::TestMachine::BinDirectory() / "halvern-machine").string() + "' " +
            arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return -1;
        }
        char buffer[4096];
        output.clear();
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(ProgramGuardScenario, FromTheScanToARefusedAndLoggedStart) {
    // Full Init over C: and D:: one sorted record per module name, options 2,2,2,2,2,3.
    halvgate::ModguardInitDialog full;
    ASSERT_EQ(Run(full,
                  "check IDC_DRIVE_D\nclick IDC_FULL_INIT\nanswer yes\nanswer ok\n"
                  "expect message \"Initialization compeletes ...\" \"Success !\"\n"
                  "click IDC_CLOSE\n"),
              "")
        << Transcript();
    std::vector<std::string> names = Names();
    EXPECT_TRUE(SortedUnique(names));
    for (const char* name : {"EDITOR", "TOOL", "CHESS", "ZIP", "NOTEPAD", "HALVGATE"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "X"), 0);
    for (const Module& m : SafeModules()) {
        EXPECT_EQ(m.options, std::string("\2\2\2\2\2\3")) << m.name;
    }

    // Add Programs after adding a program: only it is appended, and the file is sorted.
    pc.WriteFile("D:\\NEW\\fresh.exe", "");
    halvgate::ModguardInitDialog add;
    ASSERT_EQ(Run(add,
                  "check IDC_DRIVE_D\nclick IDC_ADD_PROGRAMS\nanswer yes\nanswer ok\n"
                  "click IDC_CLOSE\n"),
              "")
        << Transcript();
    names.push_back("FRESH");
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(Names(), names);

    // Stop during the second of three drives (before D:'s first folder): the file keeps the
    // first drive's records, unsorted, and nothing is said.
    halvgate::ModguardInitDialog stopped;
    ASSERT_EQ(Run(stopped,
                  "check IDC_DRIVE_D\ncheck IDC_DRIVE_E\nclick IDC_FULL_INIT\n"
                  "answer yes\npump " +
                      std::to_string(DirectoriesOnC() + 1) +
                      "\nclick IDC_STOP\nanswer yes\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
    const std::vector<std::string> firstDrive = Names();
    EXPECT_EQ(std::count(firstDrive.begin(), firstDrive.end(), "CHESS"), 0);
    EXPECT_EQ(std::count(firstDrive.begin(), firstDrive.end(), "EDITOR"), 2);  // not compacted
    EXPECT_EQ(Transcript().find("Success"), std::string::npos);

    // The guard settings: Fail it, logged to C:\LOGS\guard.log.
    pc.WriteFile("C:\\LOGS\\keep", "");
    halvgate::ModguardSettingsDialog settings;
    ASSERT_EQ(Run(settings,
                  "check IDC_LOG_TO_FILE\ntype IDC_LOG_PATH C:\\LOGS\\guard.log\n"
                  "click IDC_FAIL_IT\nclick IDC_APPLY\nanswer ok\nclick IDC_CLOSE\n"),
              "")
        << Transcript();

    // Define Safe Programs from the main window: NOTEPAD moves to the unauthorized list.
    ui::headless::Script script = ui::test::ParseScript(
        "click IDC_SAFE_PROGRAMS\nexpect dialog 138\n"
        "expect cell IDC_AUTHORIZED_LIST 0 0 NOTEPAD\n"
        "select IDC_AUTHORIZED_LIST 0\nclick IDC_TO_UNAUTHORIZED\n"
        "click IDC_APPLY\nanswer ok\nclick IDC_CLOSE\nexpect dialog 102\n");
    script.Call([](ui::Dialog& window) {
        // The main window reloaded its copies from the file after the dialog closed.
        const ui::ListView& unauthorized = window.List(1045);
        ASSERT_EQ(unauthorized.GetItemCount(), 2);
        EXPECT_EQ(unauthorized.GetItemText(0, 0), "*");
        EXPECT_EQ(unauthorized.GetItemText(1, 0), "NOTEPAD");
        EXPECT_EQ(window.List(1044).GetItemCount(), 0);
    });
    script.Append("escape\n");
    halvgate::CProtectedItemsDlg window;
    ASSERT_EQ(Run(window, std::move(script)), "") << Transcript();

    // The driver took up both files.
    std::string shown;
    ASSERT_EQ(Tool("show", shown), 0) << shown;
    EXPECT_NE(shown.find("Authorized modules (0)\nUnauthorized modules (2)\n  *\n  NOTEPAD\n"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Safe modules (" + std::to_string(firstDrive.size()) + " records)"),
              std::string::npos)
        << shown;

    // NOTEPAD.EXE may not start, and that is logged.
    std::string ran;
    EXPECT_EQ(Tool("run NOTEPAD.EXE", ran), 1) << ran;
    EXPECT_EQ(ran.rfind("refused: module NOTEPAD is unauthorized", 0), 0u) << ran;
    const std::string log = pc.ReadFile("C:\\LOGS\\guard.log");
    EXPECT_NE(log.find("\tNOTEPAD\tNOTEPAD.EXE\trefused\r\n"), std::string::npos) << log;
    EXPECT_EQ(ProcessesLog().find("notepad\t"), std::string::npos);
}

}  // namespace
}  // namespace guard_test
