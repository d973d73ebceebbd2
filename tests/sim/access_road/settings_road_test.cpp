// Settings end to end, as a person runs them from the shell on a fresh NT machine: Halvgate
// (headless) protects two folders, opens Settings from its main window, sets both passwords,
// idle activation after 5 minutes, the prompt action "only once per protected file / folder
// for Yes" and a login hotkey Ctrl+Alt+H, and applies. Then the item file, the registry and
// zuvud.dll's log hold the settings, the next start asks for the logon password, and
// `halvern-machine access` meets the on-the-fly password and the kept answer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/nt_protocol.h"
#include "common/password_codec.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "platform/sim/sim_system.h"
#include "tests/support/shell_machine_test.h"

namespace {

namespace fs = std::filesystem;

using halvern_test::ReadHostFile;
using halvern_test::ShellQuoted;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class SettingsRoad : public halvern_test::ShellMachineTest {
  protected:
    SettingsRoad() : ShellMachineTest("halvern-settings-road") {}

    // Halvgate played by a script; its transcript must hold no failure.
    void RunHalvgate(const std::string& name, const std::string& script) {
        EXPECT_EQ(Shell(Headless(name, script) + " " + Program("halvgate") + " > /dev/null"), 0);
        EXPECT_FALSE(Has(Transcript(name), "FAIL")) << Transcript(name);
    }
    // `halvern-machine access read PATH`; Halvask, if started, answers with `answer`.
    int Read(const std::string& name, const std::string& path, const std::string& options,
             const std::string& answer, std::string& verdict) {
        const fs::path out = dir_ / (name + ".out");
        const int code =
            Shell(Headless(name, answer) + " " + Tool() + " access read " + ShellQuoted(path) +
                  " " + options + " --timeout 30 < /dev/null > " + ShellQuoted(out.string()));
        verdict = ReadHostFile(out);
        return code;
    }
    fs::path Host(const char* relative) const { return machine_ / "drives" / "c" / relative; }
};

// The issue's scenario, from a fresh machine to the kept answer.
TEST_F(SettingsRoad, SettingsAppliedFromTheMainWindowReachEveryoneWhoReadsThem) {
    RunHalvgate("settings", R"(expect dialog 102
type IDC_PATH "C:\\DATA\\*"
click IDC_RIGHT_READ
click IDC_ACTION_PROMPT
click IDC_ADD_ITEM
type IDC_PATH "C:\\SECRET\\*"
click IDC_ACTION_ASK_PASSWORD
click IDC_ADD_ITEM
click IDC_APPLY
answer ok
click IDC_SETTINGS
expect dialog 139
type IDC_LOGON_PASSWORD "alpha"
type IDC_LOGON_RETYPE "alpha"
type IDC_FLY_PASSWORD "beta"
type IDC_FLY_RETYPE "beta"
check IDC_IDLE_ACTIVATION
type IDC_IDLE_MINUTES "5"
click IDC_ACTION_SETTINGS
expect dialog 151
click IDC_PROMPT_ONCE_YES
click "OK"
click IDC_HOTKEY_DEFINE
expect dialog 148
check IDC_LOGIN_ENABLE
pick IDC_LOGIN_MODIFIER1 Ctrl
pick IDC_LOGIN_MODIFIER2 Alt
pick IDC_LOGIN_KEY H
click IDC_APPLY
answer ok
click "Close"
expect dialog 139
click IDC_APPLY
answer ok
expect message "Changes had been applied successfully" "Success!"
click IDC_CLOSE
expect dialog 102
click IDC_CLOSE
)");

    // The item file's header: checksum right, and the settings.
    const std::string file = ReadHostFile(Host("WINDOWS/DO2000IF.CFG"));
    ASSERT_EQ(file.size(), 102u + 2 * 402u);
    halvern::ConfigHeader header;
    std::memcpy(header.bytes.data(), file.data(), halvern::ConfigHeader::kSize);
    EXPECT_TRUE(header.ChecksumMatches());
    EXPECT_EQ(header.ProtectionStatus(), 1);
    EXPECT_EQ(header.IdleActivation(), 1);
    EXPECT_EQ(header.IdleTimeSeconds(), 300u);
    EXPECT_EQ(header.PromptAction(), 2u);
    EXPECT_EQ(header.LogonPasswordSet(), 1);
    EXPECT_EQ(header.FlyPasswordSet(), 1);
    EXPECT_FALSE(Has(file, "alpha"));
    EXPECT_FALSE(Has(file, "beta"));

    // The registry's hotkey values, and what zuvud.dll was told.
    const std::string hklm = ReadHostFile(machine_ / "registry" / "HKLM.reg");
    EXPECT_TRUE(Has(hklm, "\"bHotkeyLogin\"=hex:01,00,00,00")) << hklm;
    EXPECT_TRUE(Has(hklm, "\"HotkeyLoginShiftState\"=hex:00,00,00,c0")) << hklm;
    EXPECT_TRUE(Has(hklm, "\"HotkeyLoginCharacter\"=hex:48,00,00,00")) << hklm;
    const std::string zuvud = ReadHostFile(machine_ / "log" / "zuvud.log");
    EXPECT_TRUE(Has(zuvud, "SetIdleTime(1, 300)") || Has(zuvud, "SetIdleTime 1 300")) << zuvud;
    EXPECT_TRUE(Has(zuvud, "RefreshSettings")) << zuvud;

    // The next start asks for the logon password and takes "alpha".
    RunHalvgate("login", R"(expect dialog 142
type 1000 "wrong"
click "OK"
answer ok
expect dialog 142
type 1000 "alpha"
click "OK"
expect dialog 102
click IDC_CLOSE
)");
    EXPECT_TRUE(Has(Transcript("login"), "message \"Invalid password !\""));
    EXPECT_TRUE(Has(Transcript("login"), "close 142 -> 1"));

    // The Ask Password item: another password is denied, the on-the-fly password allowed.
    std::string verdict;
    EXPECT_EQ(Read("gamma", "C:\\SECRET\\PLAN.TXT", "--password gamma", "", verdict), 1) << verdict;
    EXPECT_EQ(Read("beta", "C:\\SECRET\\PLAN.TXT", "--password beta", "", verdict), 0) << verdict;

    // The Prompt item answered Yes once is not asked again until the next reload.
    EXPECT_EQ(Read("yes", "C:\\DATA\\A.TXT", "", "answer yes\n", verdict), 0) << verdict;
    EXPECT_TRUE(Has(Transcript("yes"), "Continue ?")) << Transcript("yes");
    EXPECT_EQ(Read("kept", "C:\\DATA\\B.TXT", "", "answer no\n", verdict), 0) << verdict;
    EXPECT_FALSE(fs::exists(dir_ / "kept.transcript")) << "nobody was asked";
    EXPECT_TRUE(Has(verdict, "the user answered Yes for this item since the last reload"))
        << verdict;

    // Halvgate's next start reloads the configuration: the question comes back.
    RunHalvgate("reload", "type 1000 \"alpha\"\nclick \"OK\"\nclick IDC_CLOSE\n");
    EXPECT_EQ(Read("again", "C:\\DATA\\B.TXT", "", "answer no\n", verdict), 1) << verdict;
    EXPECT_TRUE(Has(Transcript("again"), "Continue ?")) << Transcript("again");
}

}  // namespace
