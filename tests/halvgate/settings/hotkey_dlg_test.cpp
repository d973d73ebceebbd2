// Hotkey Settings on NT and Windows 9x: the lists, what Apply writes to the registry,
// RefreshSettings of zuvud.dll, how stored values reopen, and Close.
#include "halvgate/settings/hotkey_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/registry_keys.h"
#include "common/vxd_protocol.h"
#include "halvgate/settings/hotkey_dlg_ids.h"
#include "platform/sim/device.h"
#include "platform/sim/fault_injecting_system.h"
#include "tests/halvgate/settings/settings_fixture.h"
#include "tests/support/device_call_recorder.h"

namespace halvgate_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ids = halvgate::hotkey_dlg;

constexpr const char* kService = halvern::kServiceKey;

class HotkeyDlgTest : public SettingsTest {
  protected:
    explicit HotkeyDlgTest(winsim::Family family = winsim::Family::Nt) : SettingsTest(family) {}
    ui::headless::Transcript Run(const ui::headless::Script& script) {
        halvgate::CHotkeyDlg dialog;
        return Play(dialog, script);
    }
    ui::headless::Transcript Run(const char* script) { return Run(Steps(script)); }
    std::uint32_t Value(const char* name) const {
        return RegistryNumber(kService, name).value_or(0xDEADBEEF);
    }
};

TEST_F(HotkeyDlgTest, TheListsHoldTheirChoicesAndFollowTheEnableSwitches) {
    ui::headless::Script script = Steps(
        "expect dialog \"Hotkey Settings\"\n"
        "expect unchecked IDC_LOGIN_ENABLE\n"
        "expect disabled IDC_LOGIN_MODIFIER1\n"
        "expect disabled IDC_ACTIVATE_KEY\n"
        "expect disabled IDC_APPLY\n"
        "expect text IDC_LOGIN_KEY \"<None>\"\n"
        "check IDC_LOGIN_ENABLE\n"
        "expect enabled IDC_LOGIN_MODIFIER1\n"
        "expect enabled IDC_LOGIN_KEY\n"
        "expect disabled IDC_ACTIVATE_MODIFIER1\n"
        "expect enabled IDC_APPLY\n");
    script.Call([](ui::Dialog& dialog) {
        ui::ComboBox& modifiers = dialog.Combo(ids::IDC_ACTIVATE_MODIFIER2);
        ASSERT_EQ(modifiers.GetCount(), 4);
        EXPECT_EQ(modifiers.GetLBText(3), "Shift");
        ui::ComboBox& keys = dialog.Combo(ids::IDC_ACTIVATE_KEY);
        ASSERT_EQ(keys.GetCount(), 47);
        EXPECT_EQ(keys.GetLBText(26), "Z");
        EXPECT_EQ(keys.GetLBText(27), "0");
        EXPECT_EQ(keys.GetLBText(46), "[F10]");
    });
    script.Append("escape\nanswer no\n");
    const auto transcript = Run(script);
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
}

// Shift first and Alt second store 0xA0000000 and reopen as Alt, Shift; one modifier chosen
// twice stores one bit and reopens alone; Apply tells zuvud.dll to refresh.
TEST_F(HotkeyDlgTest, ApplyWritesTheValuesAndRefreshesTheActivationLibrary) {
    const auto transcript =
        Run("check IDC_LOGIN_ENABLE\n"
            "pick IDC_LOGIN_MODIFIER1 Shift\n"
            "pick IDC_LOGIN_MODIFIER2 Alt\n"
            "pick IDC_LOGIN_KEY H\n"
            "check IDC_ACTIVATE_ENABLE\n"
            "pick IDC_ACTIVATE_MODIFIER1 Ctrl\n"
            "pick IDC_ACTIVATE_MODIFIER2 Ctrl\n"
            "pick IDC_ACTIVATE_KEY \"[F10]\"\n"
            "click IDC_APPLY\n"
            "answer ok\n"
            "expect disabled IDC_APPLY\n"
            "click \"Close\"\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(ShowsMessage(transcript, "Changes have been applied", "Information"));
    EXPECT_EQ(RegistryBytes(kService, "bHotkeyLogin"), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(Value("bHotkeyActivate"), 1u);
    EXPECT_EQ(Value("HotkeyLoginShiftState"), 0xA0000000u);
    EXPECT_EQ(Value("HotkeyLoginCharacter"), 72u);
    EXPECT_EQ(Value("HotkeyActivateShiftState"), 0x40000000u);
    EXPECT_EQ(Value("HotkeyActivateCharacter"), 121u);
    EXPECT_THAT(ZuvudCalls(), ElementsAre("RefreshSettings"));

    const auto reopened =
        Run("expect checked IDC_LOGIN_ENABLE\n"
            "expect text IDC_LOGIN_MODIFIER1 \"Alt\"\n"
            "expect text IDC_LOGIN_MODIFIER2 \"Shift\"\n"
            "expect text IDC_LOGIN_KEY \"H\"\n"
            "expect text IDC_ACTIVATE_MODIFIER1 \"Ctrl\"\n"
            "expect text IDC_ACTIVATE_MODIFIER2 \"<None>\"\n"
            "expect text IDC_ACTIVATE_KEY \"[F10]\"\n"
            "expect disabled IDC_APPLY\n"
            "escape\n");
    EXPECT_THAT(reopened.Failures(), IsEmpty()) << reopened.ToText();
}

// Disabling a hotkey keeps its key and modifiers; a stored code outside the list shows
// "<None>"; a key of "<None>" stores 0.
TEST_F(HotkeyDlgTest, DisablingKeepsTheKeyAndAnUnknownCodeShowsNone) {
    SetRegistryNumber(kService, "bHotkeyLogin", 1);
    SetRegistryNumber(kService, "HotkeyLoginShiftState", 0xC0000000);
    SetRegistryNumber(kService, "HotkeyLoginCharacter", 65);
    SetRegistryNumber(kService, "HotkeyActivateCharacter", 200);
    const auto transcript =
        Run("expect text IDC_LOGIN_MODIFIER1 \"Alt\"\n"
            "expect text IDC_LOGIN_MODIFIER2 \"Ctrl\"\n"
            "expect text IDC_ACTIVATE_KEY \"<None>\"\n"
            "uncheck IDC_LOGIN_ENABLE\n"
            "click IDC_APPLY\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_EQ(Value("bHotkeyLogin"), 0u);
    EXPECT_EQ(Value("HotkeyLoginShiftState"), 0xC0000000u);
    EXPECT_EQ(Value("HotkeyLoginCharacter"), 65u);
    EXPECT_EQ(Value("HotkeyActivateCharacter"), 0u);
}

TEST_F(HotkeyDlgTest, CloseWithChangesAsksAndYesApplies) {
    const auto transcript =
        Run("check IDC_ACTIVATE_ENABLE\n"
            "escape\n"
            "answer cancel\n"
            "expect dialog 148\n"
            "close\n"
            "answer yes\n"
            "answer ok\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_TRUE(
        ShowsMessage(transcript, "Changes had been made. Apply before leaving ?", "Warning"));
    EXPECT_EQ(Value("bHotkeyActivate"), 1u);
    EXPECT_THAT(ZuvudCalls(), ElementsAre("RefreshSettings"));
    // Without changes Close ends it at once.
    const auto quiet = Run("click \"Close\"\n");
    EXPECT_EQ(MessageCount(quiet), 0);
}

// A 9x driver that takes every request and keeps nothing: what the dialog sends is read off
// the recorder in front of it.
class AcceptingVxd : public winsim::IDevice {
  public:
    bool Control(HalvernDeviceCall& call) override {
        call.bytesReturned = call.outSize;
        return true;
    }
};

class HotkeyDlgWin9xTest : public HotkeyDlgTest {
  protected:
    HotkeyDlgWin9xTest() : HotkeyDlgTest(winsim::Family::Win9x) {
        pc_.System().RegisterDevice(halvern::kVxdDeviceName, std::make_shared<AcceptingVxd>(),
                                    winsim::Family::Win9x);
    }
    halvern_test::DeviceCallRecorder calls_{pc_.System()};
    win::ScopedSystem installed_{calls_};
};

// On Windows 9x the enable switches are one byte, and the VxD key also gets each hotkey as the
// driver's 3-byte record: scan code, then the modifier word (Shift then Alt is 0x0101). A
// disabled hotkey keeps its record.
TEST_F(HotkeyDlgWin9xTest, ApplyWritesOneByteSwitchesAndTheDriversRecords) {
    const auto transcript =
        Run("check IDC_LOGIN_ENABLE\n"
            "pick IDC_LOGIN_MODIFIER1 Shift\n"
            "pick IDC_LOGIN_MODIFIER2 Alt\n"
            "pick IDC_LOGIN_KEY \"[F10]\"\n"
            "check IDC_ACTIVATE_ENABLE\n"
            "pick IDC_ACTIVATE_MODIFIER1 Ctrl\n"
            "pick IDC_ACTIVATE_KEY 28\n"  // the digit 1
            "uncheck IDC_ACTIVATE_ENABLE\n"
            "click IDC_APPLY\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    const char* vxd = halvern::kVxdKey;
    EXPECT_EQ(RegistryBytes(vxd, "bHotkeyLogin"), std::string("\x01", 1));
    EXPECT_EQ(RegistryBytes(vxd, "bHotkeyActivate"), std::string("\0", 1));
    EXPECT_EQ(RegistryBytes(vxd, "HotkeyLogin"), std::string("\x44\x01\x01", 3));
    EXPECT_EQ(RegistryBytes(vxd, "HotkeyActivate"), std::string("\x02\x80\0", 3));
    EXPECT_EQ(RegistryNumber(vxd, "HotkeyLoginShiftState"), 0xA0000000u);
    EXPECT_EQ(RegistryNumber(vxd, "HotkeyLoginCharacter"), 121u);
    EXPECT_FALSE(RegistryBytes(halvern::kServiceKey, "bHotkeyLogin").has_value());
    // The driver gets the same, in this order, each request with its own size.
    const auto& sent = calls_.Calls();
    ASSERT_EQ(calls_.Codes(),
              (std::vector<win::DWORD>{
                  halvern::NOLX_SET_LOGIN_HOTKEY_ON, halvern::NOLX_SET_LOGIN_HOTKEY,
                  halvern::NOLX_SET_ACTIVATE_HOTKEY_ON, halvern::NOLX_SET_ACTIVATE_HOTKEY}));
    EXPECT_EQ(sent[0].in, std::vector<std::uint8_t>{1});
    EXPECT_EQ(sent[1].in, (std::vector<std::uint8_t>{0x44, 0x01, 0x01}));
    EXPECT_EQ(sent[2].in, std::vector<std::uint8_t>{0});
    EXPECT_EQ(sent[3].in, (std::vector<std::uint8_t>{0x02, 0x80, 0x00}));
    EXPECT_THAT(calls_.VxdSizeMismatches(), IsEmpty());

    // The one-byte switch reads back; "<None>" stores scan code 0.
    const auto reopened =
        Run("expect checked IDC_LOGIN_ENABLE\n"
            "expect text IDC_LOGIN_MODIFIER1 \"Alt\"\n"
            "expect text IDC_LOGIN_MODIFIER2 \"Shift\"\n"
            "pick IDC_LOGIN_KEY \"<None>\"\n"
            "click IDC_APPLY\nanswer ok\nescape\n");
    EXPECT_THAT(reopened.Failures(), IsEmpty()) << reopened.ToText();
    EXPECT_EQ(RegistryBytes(vxd, "HotkeyLogin"), std::string("\0\x01\x01", 3));
}

// Without the driver each request reports it, and Apply still ends with its message.
TEST_F(HotkeyDlgWin9xTest, ADriverThatIsNotLoadedIsReportedForEachRequest) {
    winsim::FaultInjectingSystem faults(calls_);
    const win::ScopedSystem installed(faults);
    faults.DeviceNotLoaded(halvern::kVxdDeviceName);
    const auto transcript =
        Run("check IDC_LOGIN_ENABLE\nclick IDC_APPLY\n"
            "answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nescape\n");
    EXPECT_THAT(transcript.Failures(), IsEmpty()) << transcript.ToText();
    EXPECT_EQ(MessageCount(transcript), 5);
    EXPECT_TRUE(ShowsMessage(transcript, "Error opening Halvern driver...", "Error"));
    EXPECT_TRUE(ShowsMessage(transcript, "Changes have been applied", "Information"));
    EXPECT_EQ(RegistryBytes(halvern::kVxdKey, "bHotkeyLogin"), std::string("\x01", 1));
}

}  // namespace
}  // namespace halvgate_test
