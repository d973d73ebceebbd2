// Start-up on NT: the instance check, switching protection off while the window is open,
// loading the configuration, the login and what it leaves in the registry and the driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "platform/win32_types.h"
#include "tests/halvgate/mainwindow/main_window_fixture.h"

namespace halvgate_test {
namespace {

using StartUpTest = MainWindowTest;
using Codes = std::vector<std::string>;

// The main window ended during its initialisation: it closed right after it was created,
// before the user could do anything in it.
bool ClosedBeforeUse(const ui::headless::Transcript& transcript) {
    // Takes the first "open 102 " line; when dialog 102 never opened, the window counts as closed
    // before use. Otherwise the very next line must start with "close 102 ": "open 102 ...\nclose
    // 102 ..." gives true, any step in between gives false, and an open line at the very end of
    // the text gives false.
    const std::string text = transcript.ToText();
    const std::size_t open = text.find("open 102 ");
    if (open == std::string::npos) {
        return true;
    }
    const std::size_t next = text.find('\n', open);
    return next != std::string::npos && text.compare(next + 1, 10, "close 102 ") == 0;
}

// What start-up sends when no logon password is set: the instance query, protection off around
// the load, on again, and off for the time the window is open.
const Codes kOpenWithoutLogin = {"QUERY_INSTANCE", "PROTECTION_OFF", "RELOAD_CONFIG",
                                 "PROTECTION_ON", "PROTECTION_OFF"};

// The callback runs while the window is open: by then start-up has sent exactly kOpenWithoutLogin,
// the driver holds protection off, the system menu ends with the About entry, and nothing is
// pending.
TEST_F(StartUpTest, WithoutALogonPasswordProtectionIsOffWhileTheWindowIsOpen) {
    WriteItemFile({{"C:\\DATA\\*", 1, kNoAccessPrompt}});
    auto script = Steps("expect dialog 102\nexpect rows IDC_ITEM_LIST 1");
    Codes whileOpen;
    bool protectionOnWhileOpen = true;
    script.Call([&](ui::Dialog& dialog) {
        whileOpen = CodeNames();
        protectionOnWhileOpen = Driver().protectionOn;
        const auto& menu = dialog.SystemMenuItems();
        ASSERT_FALSE(menu.empty());
        EXPECT_EQ(menu.back(), (std::pair<unsigned, std::string>{16u, "&About Halvern..."}));
        EXPECT_EQ(dialog.GetIcon(), 128);
        EXPECT_FALSE(Window(dialog).ChangesPending());
    });
    script.Append("click IDC_CLOSE");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(whileOpen, kOpenWithoutLogin);
    EXPECT_FALSE(protectionOnWhileOpen);
    // Close switches protection back on, and so does the window's destruction.
    Codes expected = kOpenWithoutLogin;
    expected.insert(expected.end(), {"PROTECTION_ON", "PROTECTION_ON"});
    EXPECT_EQ(CodeNames(), expected);
    EXPECT_TRUE(Driver().protectionOn);
    // No login took place, so neither choice was written to the registry.
    EXPECT_FALSE(RegistryDword(halvern::reg::kLoginOnly).has_value());
    EXPECT_FALSE(RegistryDword(halvern::reg::kDisableEnable).has_value());
}

// The instance query answers with four zero bytes, which the window takes as another instance: it
// shows the error, answered ok by the script's only step, and ends before use. Only the query
// reached the driver, so protection was never switched.
TEST_F(StartUpTest, AnotherInstanceIsRefusedAndProtectionLeftAsItIs) {
    driver_->anotherInstance = true;
    const auto transcript = Run("answer ok");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_NE(transcript.ToText().find(
                  "message \"There's another instance of Halvern 2001...\\r\\nIf there's not, you "
                  "may need to restart your computer first, then please try again\" \"Error\" ok"),
              std::string::npos)
        << transcript.ToText();
    EXPECT_TRUE(ClosedBeforeUse(transcript)) << transcript.ToText();
    EXPECT_EQ(CodeNames(), Codes{"QUERY_INSTANCE"});
}

// With the device list cleared there is no driver to reach; the window opens anyway, and Apply
// writes the No Access preset's mask, kNoAccessDisable, to the item file and reports success.
TEST_F(StartUpTest, WithoutADriverTheWindowOpensAndApplyStillWritesTheFile) {
    pc_.EditSettings([](winsim::MachineSettings& settings) { settings.devices.clear(); });
    const auto transcript = Run(R"(
expect dialog 102
type IDC_PATH "C:\\DATA\\*"
click IDC_PRESET_NO_ACCESS
click IDC_ADD_ITEM
click IDC_APPLY
answer ok
expect message "Changes had been applied successfully" "Success!"
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(ReadItemFile(), (std::vector<FileItem>{{"C:\\DATA\\*", 1, kNoAccessDisable}}));
}

// The file carries the password "secret" and the default status word 1. The login dialog 142 comes
// after the load, with protection on again and STATUS_ACTIVE already sent, and offers Disable
// protection checked and Login only unchecked. After the right password the window sends
// PROTECTION_OFF last and stores both choices in the registry; Close turns protection on again.
TEST_F(StartUpTest, ALogonPasswordIsAskedWithProtectionOnAndStatusActiveSentFirst) {
    WriteItemFile({}, "secret");
    auto script = Steps(R"(
expect dialog 142
expect checked IDC_DISABLE_PROTECTION
expect unchecked IDC_LOGIN_ONLY
)");
    Codes beforeLogin;
    bool protectionOnAtLogin = false;
    script.Call([&](ui::Dialog&) {
        beforeLogin = CodeNames();
        protectionOnAtLogin = Driver().protectionOn;
    });
    script.Append(R"(
type IDC_PASSWORD secret
click IDC_OK
expect dialog 102
)");
    Codes afterLogin;
    script.Call([&](ui::Dialog&) { afterLogin = CodeNames(); });
    script.Append("click IDC_CLOSE");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(beforeLogin, (Codes{"QUERY_INSTANCE", "PROTECTION_OFF", "RELOAD_CONFIG",
                                  "PROTECTION_ON", "STATUS_ACTIVE", "PROTECTION_ON"}));
    EXPECT_TRUE(protectionOnAtLogin);
    ASSERT_FALSE(afterLogin.empty());
    EXPECT_EQ(afterLogin.back(), "PROTECTION_OFF");
    EXPECT_EQ(RegistryDword(halvern::reg::kDisableEnable), 1u);
    EXPECT_EQ(RegistryDword(halvern::reg::kLoginOnly), 0u);
    EXPECT_TRUE(Driver().protectionOn);
}

// UTF-16LE bytes with the BOM, as regedit exports a hive.
std::string Utf16Bytes(std::u16string_view text) {
    // Two bytes per unit, low byte first, after the FF FE mark: u"A" gives FF FE 41 00.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

TEST_F(StartUpTest, AUtf16HiveKeepsTextInThreeScriptsByteForByteAcrossTheLogin) {
    WriteItemFile({}, "secret");
    // The machine's hive as regedit would export it: UTF-16, with a key of another program
    // holding Greek, Han and Cyrillic text.
    const std::filesystem::path hive = pc_.Directory() / "registry" / "HKLM.reg";
    std::u16string text;
    {
        // The exported hive is read as bytes, and each byte becomes one UTF-16 unit of the same
        // value.
        std::ifstream in(hive, std::ios::binary);
        std::stringstream ansi;
        ansi << in.rdbuf();
        for (const char c : ansi.str()) {
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        }
    }
    const std::u16string other =
        u"[HKEY_LOCAL_MACHINE\\Software\\Other \u03A9]\r\n"
        u"\"Greek\"=\"\u03A9mega \u03B1\u03B2\u03B3\"\r\n"
        u"\"Han and Cyrillic\"=\"\u4E2D\u6587 "
        u"\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430\"\r\n";
    // The other key follows a blank line, and the whole text is written back as UTF-16 with its
    // mark.
    text += u"\r\n" + other;
    std::ofstream(hive, std::ios::binary | std::ios::trunc) << Utf16Bytes(text);

    const auto transcript = Run(R"(
expect dialog 142
type IDC_PASSWORD secret
click IDC_OK
expect dialog 102
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    // The login wrote its two values, which read back as they were written...
    EXPECT_EQ(RegistryDword(halvern::reg::kDisableEnable), 1u);
    EXPECT_EQ(RegistryDword(halvern::reg::kLoginOnly), 0u);
    // ...into a hive that is still UTF-16 and holds the other key's text byte for byte.
    std::ifstream in(hive, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string written = bytes.str();
    // rfind with position 0 can only match at the start, so this checks that the file still begins
    // with FF FE.
    EXPECT_EQ(written.rfind("\xFF\xFE", 0), 0u) << "the hive is no longer UTF-16";
    // The mark is cut from the other key's bytes so that they can be found in the middle of the
    // file.
    EXPECT_NE(written.find(Utf16Bytes(other).substr(2)), std::string::npos)
        << "the key no program touched lost characters";
}

// With status word 0 the sequence is the same as with 1 but lacks STATUS_ACTIVE; closing the login
// then ends the program with protection on.
TEST_F(StartUpTest, AnInactiveStatusWordSendsNoStatusActive) {
    WriteItemFile({}, "secret", 0);
    auto script = Steps("expect dialog 142");
    Codes beforeLogin;
    script.Call([&](ui::Dialog&) { beforeLogin = CodeNames(); });
    script.Append("click IDC_CLOSE");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(beforeLogin, (Codes{"QUERY_INSTANCE", "PROTECTION_OFF", "RELOAD_CONFIG",
                                  "PROTECTION_ON", "PROTECTION_ON"}));
}

// Clicking Login only before OK makes the login the program's whole run: the window ends before
// use, the last two codes are LOGIN_ONLY then PROTECTION_ON, the registry holds Login only 1 and
// Disable protection 0, and the driver state records both.
TEST_F(StartUpTest, LoginOnlyEndsTheProgramRightAfterTheLogin) {
    WriteItemFile({{"C:\\DATA\\*", 1, kNoAccessPrompt}}, "secret");
    const auto transcript = Run(R"(
click IDC_LOGIN_ONLY
type IDC_PASSWORD secret
click IDC_OK
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_TRUE(ClosedBeforeUse(transcript)) << transcript.ToText();
    const Codes codes = CodeNames();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(Codes(codes.end() - 2, codes.end()), (Codes{"LOGIN_ONLY", "PROTECTION_ON"}));
    EXPECT_EQ(RegistryDword(halvern::reg::kLoginOnly), 1u);
    EXPECT_EQ(RegistryDword(halvern::reg::kDisableEnable), 0u);
    const auto driver = Driver();
    EXPECT_TRUE(driver.loginOnly);
    EXPECT_TRUE(driver.protectionOn);
}

// Only kLoginOnly is stored, as a four-byte binary 1, before the window runs; the login dialog
// then opens with Login only checked and Disable protection unchecked.
TEST_F(StartUpTest, TheStoredChoicesOpenTheLoginAsTheyWereLeft) {
    const win::DWORD one = 1;
    halvern::CRegistryStore().WriteBinaryValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                                               halvern::reg::kLoginOnly, &one, 4);
    WriteItemFile({}, "secret");
    const auto transcript = Run(R"(
expect unchecked IDC_DISABLE_PROTECTION
expect checked IDC_LOGIN_ONLY
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
}

// Close instead of OK after the right password still applies the choice: the default Disable
// protection sends PROTECTION_OFF and writes the registry, and the window ends before use.
TEST_F(StartUpTest, TheRightPasswordThenCloseAppliesTheChoiceAndClosesThroughClose) {
    WriteItemFile({}, "secret");
    const auto transcript = Run(R"(
type IDC_PASSWORD secret
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_TRUE(ClosedBeforeUse(transcript)) << transcript.ToText();
    const Codes codes = CodeNames();
    ASSERT_GE(codes.size(), 3u);
    // Off as chosen, on again by the Close command, and on by the destruction.
    EXPECT_EQ(Codes(codes.end() - 3, codes.end()),
              (Codes{"PROTECTION_OFF", "PROTECTION_ON", "PROTECTION_ON"}));
    EXPECT_EQ(RegistryDword(halvern::reg::kDisableEnable), 1u);
    EXPECT_EQ(RegistryDword(halvern::reg::kLoginOnly), 0u);
    EXPECT_TRUE(Driver().protectionOn);
}

// "Secret" differs from "secret" only in case and is refused. The error box is answered and Close
// ends the window; the one PROTECTION_OFF is the load's, no choice reaches the registry, and
// protection stays on.
TEST_F(StartUpTest, AWrongPasswordThenCloseWritesNothingAndLeavesProtectionOn) {
    WriteItemFile({}, "secret");
    const auto transcript = Run(R"(
type IDC_PASSWORD Secret
click IDC_OK
answer ok
expect message "Invalid password !" Error
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_TRUE(ClosedBeforeUse(transcript)) << transcript.ToText();
    const Codes codes = CodeNames();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "PROTECTION_OFF"), 1)
        << "only around the load";
    EXPECT_FALSE(RegistryDword(halvern::reg::kDisableEnable).has_value());
    EXPECT_FALSE(RegistryDword(halvern::reg::kLoginOnly).has_value());
    EXPECT_TRUE(Driver().protectionOn);
}

// A wrong password submitted with Enter brings the login back without an error box; the right one
// then opens the main window.
TEST_F(StartUpTest, EnterWithAWrongPasswordShowsTheLoginAgain) {
    WriteItemFile({}, "secret");
    const auto transcript = Run(R"(
type IDC_PASSWORD wrong
enter
expect dialog 142
type IDC_PASSWORD secret
enter
expect dialog 102
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(transcript.ToText().find("Invalid password"), std::string::npos);
}

}  // namespace
}  // namespace halvgate_test
