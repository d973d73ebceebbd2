// The configuration directory location, on NT (nConfigLoc, ConfigLocation in the service key)
// and on Windows 9x (LocationCode, CustomLocation in the VxD key through the legacy calls).
#include "halvgate/settings/config_location_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "tests/halvgate/settings/settings_fixture.h"

namespace halvgate_test {
namespace {

using ::testing::IsEmpty;

constexpr const char* kService = halvern::kServiceKey;
constexpr const char* kVxd = halvern::kVxdKey;

// Fixture where the family decides which registry key and which store calls the dialog uses. Each
// Run builds a fresh dialog, so a second Run sees only what an earlier one stored.
class ConfigLocationTest : public SettingsTest {
  protected:
    explicit ConfigLocationTest(winsim::Family family = winsim::Family::Nt)
        : SettingsTest(family) {}
    // Plays the script against a newly constructed dialog. The transcript records the messages
    // shown and any expectation that failed.
    ui::headless::Transcript Run(const std::string& script) {
        halvgate::CConfigLocationDlg dialog;
        return Play(dialog, Steps(script));
    }
    // Writes the text with its terminator, as text.size() + 1 bytes: 249 characters become 250
    // bytes. ASSERT_TRUE works here because the member returns void.
    void SetText(const char* key, const char* name, const std::string& text) const {
        ASSERT_TRUE(halvern::CRegistryStore().WriteStringValue(
            win::HKEY_LOCAL_MACHINE, key, name, text.c_str(),
            static_cast<win::DWORD>(text.size() + 1)));
    }
};

// Choosing Default after a custom path was applied stores nConfigLoc 0 but leaves ConfigLocation
// as written. The path therefore reappears, greyed, on reopening.
TEST_F(ConfigLocationTest, DefaultKeepsTheCustomPathStoredAndShownGreyed) {
    const auto transcript =
        Run("expect dialog \"Configuration Directory Location\"\n"
            "expect checked IDC_DEFAULT\n"
            "expect disabled IDC_PATH\n"
            "expect disabled IDC_BROWSE\n"
            "expect disabled IDC_APPLY\n"
            "expect hidden IDC_REFLECT\n"
            "click IDC_CUSTOM\n"
            "expect enabled IDC_PATH\n"
            "type IDC_PATH \"D:\\\\HVCONF\"\n"
            "click IDC_APPLY\n"
            "answer ok\n"
            "click IDC_DEFAULT\n"
            "expect disabled IDC_PATH\n"
            "click IDC_APPLY\n"
            "answer ok\n"
            "click IDC_CLOSE\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Changes had been applied", "Information"));
    EXPECT_EQ(RegistryNumber(kService, "nConfigLoc"), 0u);
    // The 9 characters of D:\HVCONF plus one zero byte make the 10 expected bytes.
    EXPECT_EQ(RegistryBytes(kService, "ConfigLocation"), std::string("D:\\HVCONF\0", 10));

    // Escape ends the reopened dialog without applying, so this run only reads.
    const auto reopened =
        Run("expect checked IDC_DEFAULT\n"
            "expect text IDC_PATH \"D:\\\\HVCONF\"\n"
            "expect disabled IDC_PATH\n"
            "escape\n");
    EXPECT_THAT(reopened.Failures(), IsEmpty()) << reopened.ToText();
}

// Values other than 0 and 1 open as Custom; an empty path is stored as a lone terminator; a
// path of 250 characters is stored but reads back as absent (the read takes 250 bytes).
TEST_F(ConfigLocationTest, StoredValuesAndTheReadCapacity) {
    // 7 is neither 0 nor 1, so the dialog opens with Custom checked.
    SetRegistryNumber(kService, "nConfigLoc", 7);
    // 250 characters plus the terminator are 251 bytes, one more than the 250-byte read, so the
    // field opens empty.
    SetText(kService, "ConfigLocation", std::string(250, 'p'));
    const auto transcript =
        Run("expect checked IDC_CUSTOM\n"
            "expect unchecked IDC_DEFAULT\n"
            "expect text IDC_PATH \"\"\n"
            "type IDC_PATH \"\"\n"
            "click IDC_APPLY\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_EQ(RegistryNumber(kService, "nConfigLoc"), 1u);
    EXPECT_EQ(RegistryBytes(kService, "ConfigLocation"), std::string(1, '\0'));

    // 249 characters plus the terminator exactly fill the 250 bytes read, so the text shows in
    // full.
    SetText(kService, "ConfigLocation", std::string(249, 'q'));
    const auto fits = Run("expect text IDC_PATH \"" + std::string(249, 'q') + "\"\nescape\n");
    EXPECT_THAT(fits.Failures(), IsEmpty()) << fits.ToText();
}

// Cancelling the folder chooser leaves the field as it was but keeps Apply enabled. Close then
// asks, "answer yes" applies, and "answer ok" dismisses the confirmation.
TEST_F(ConfigLocationTest, BrowsePutsTheFolderIntoTheFieldAndCancelStillCountsAsAChange) {
    const auto transcript =
        Run("click IDC_CUSTOM\n"
            "click IDC_BROWSE\n"
            "answer-folder \"C:\\\\CONFIG\"\n"
            "expect text IDC_PATH \"C:\\\\CONFIG\"\n"
            "click IDC_APPLY\nanswer ok\n"
            "click IDC_BROWSE\n"
            "answer-folder cancel\n"
            "expect text IDC_PATH \"C:\\\\CONFIG\"\n"
            "expect enabled IDC_APPLY\n"
            "click IDC_CLOSE\n"
            "answer yes\n"
            "answer ok\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    // The folder chooser's owner is the dialog, identified by its template id 140.
    EXPECT_THAT(transcript.ToText(),
                ::testing::HasSubstr("browse-folder \"Choose a folder / directory\" owner=140"));
    EXPECT_EQ(RegistryBytes(kService, "ConfigLocation"), std::string("C:\\CONFIG\0", 10));
}

TEST_F(ConfigLocationTest, EnterAndEscapeEndItAtOnceWithoutApplying) {
    // Both keys end the dialog with no question and no registry write, even though the path was
    // edited.
    for (const char* key : {"enter", "escape"}) {
        const auto transcript = Run(std::string("click IDC_CUSTOM\ntype IDC_PATH \"X\"\n") + key);
        EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
        EXPECT_EQ(MessageCount(transcript), 0);
        // An absent nConfigLoc shows that nothing was stored for either key.
        EXPECT_FALSE(RegistryNumber(kService, "nConfigLoc").has_value());
    }
}

// Runs the same dialog as the Windows 9x family, where it reads and writes LocationCode and
// CustomLocation in the VxD key.
class ConfigLocation9xTest : public ConfigLocationTest {
  protected:
    ConfigLocation9xTest() : ConfigLocationTest(winsim::Family::Win9x) {}
};

// On Windows 9x a LocationCode of 2 (reflection, set by the setup) opens as Custom and Apply
// stores 1, which ends the reflection; the text is stored as binary with its terminator.
TEST_F(ConfigLocation9xTest, UsesTheLegacyValuesOfTheVxdKey) {
    SetRegistryNumber(kVxd, "LocationCode", 2, 1);
    // The legacy write takes an explicit length: 7 is the six characters of C:\OLD plus the
    // terminator.
    ASSERT_TRUE(halvern::CRegistryStore().WriteLegacyBinaryValue("CustomLocation", "C:\\OLD", 7));
    const auto transcript =
        Run("expect checked IDC_CUSTOM\n"
            "expect text IDC_PATH \"C:\\\\OLD\"\n"
            "type IDC_PATH \"C:\\\\NEW\"\n"
            "click IDC_APPLY\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    // LocationCode reads back as the single byte 1, not as a four-byte number.
    EXPECT_EQ(RegistryBytes(kVxd, "LocationCode"), std::string(1, '\x01'));
    EXPECT_EQ(RegistryBytes(kVxd, "CustomLocation"), std::string("C:\\NEW\0", 7));
    // On 9x nothing reaches the NT service key.
    EXPECT_FALSE(RegistryNumber(kService, "nConfigLoc").has_value());

    // 180 characters and more are stored but read back as absent.
    ASSERT_TRUE(halvern::CRegistryStore().WriteLegacyBinaryValue(
        "CustomLocation", std::string(180, 'x').c_str(), 181));
    // The 180-character text, 181 bytes with its terminator, does not fit the read, so the field
    // opens empty.
    const auto reopened = Run("expect text IDC_PATH \"\"\nescape\n");
    EXPECT_THAT(reopened.Failures(), IsEmpty()) << reopened.ToText();
}

}  // namespace
}  // namespace halvgate_test
