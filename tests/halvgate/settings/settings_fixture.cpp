/*
 * Helpers for the settings dialog tests, built on a simulated machine. Each test arranges the item
 * file, the main window's header_ and the registry, then runs a dialog under a headless backend
 * that follows a parsed script. Afterwards the helpers read back the results the dialog left: the
 * transcript's messages, the item file's header (only when its checksum holds), the simulated NT
 * driver's stored state, normalized zuvud.dll log lines and raw registry values. RunSettings
 * passes header_ by pointer, so the dialog's applied changes appear in the fixture's own header.
 */
#include "tests/halvgate/settings/settings_fixture.h"

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/byte_order.h"
#include "common/password_codec.h"
#include "common/registry_store.h"
#include "halvgate/res/halvgate_resources.h"
#include "halvgate/settings/settings_dlg.h"
#include "platform/win32_api.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "ui/backend.h"
#include "ui/headless/headless_backend.h"

namespace halvgate_test {

// Halvgate's resources are registered before any dialog runs, and header_ starts from the defaults
// so that tests which never set it still have a valid header.
SettingsTest::SettingsTest(winsim::Family family) : pc_(family) {
    halvgate::RegisterHalvgateResources();
    header_.SetDefaults();
}

// On a parse error the expectation fails but the test goes on, with an empty script.
ui::headless::Script SettingsTest::Steps(std::string_view text) {
    std::string error;
    auto script = ui::headless::Script::Parse(text, &error);
    EXPECT_TRUE(script.has_value()) << error;
    return script ? *script : ui::headless::Script{};
}

// The backend is installed only while the dialog runs modally and while Finish runs. The
// transcript is read after the backend has been uninstalled.
ui::headless::Transcript SettingsTest::Play(ui::Dialog& dialog,
                                            const ui::headless::Script& script) {
    ui::headless::HeadlessBackend backend(script);
    {
        const ui::ScopedBackend installed(backend);
        dialog.DoModal();
        backend.Finish();
    }
    return backend.GetTranscript();
}

// Each call builds a new dialog. The dialog works on header_ itself, and the main window hooks
// only count their calls in keptProtectionOff_ and mainWindowDestroyed_.
ui::headless::Transcript SettingsTest::RunSettings(const ui::headless::Script& script) {
    halvgate::CSettingsDlg settings;
    settings.SetUpNt(&header_, kItemFile);
    settings.SetMainWindowHooks(
        {[this] { ++keptProtectionOff_; }, [this] { ++mainWindowDestroyed_; }});
    return Play(settings, script);
}

// The match is a substring search for `message "text" "caption"`, so the text and the caption must
// both be given exactly as they appear.
bool SettingsTest::ShowsMessage(const ui::headless::Transcript& transcript, const std::string& text,
                                const std::string& caption) {
    return transcript.ToText().find("message \"" + text + "\" \"" + caption + "\"") !=
           std::string::npos;
}

int SettingsTest::MessageCount(const ui::headless::Transcript& transcript) {
    int count = 0;
    for (const auto& entry : transcript.Entries()) {
        count += entry.kind == ui::headless::EntryKind::Message ? 1 : 0;
    }
    return count;
}

// Each password is copied into a zeroed 17-byte buffer, at most 16 characters long, so it always
// ends in a zero. The checksum is stored last because the encoding changed the header's bytes.
halvern::ConfigHeader SettingsTest::HeaderWith(const char* logon, const char* fly) {
    halvern::ConfigHeader header;
    header.SetDefaults();
    const auto encode = [](const char* text, std::span<std::uint8_t> into) {
        std::array<char, 17> plain{};
        std::strncpy(plain.data(), text, 16);
        halvern::CPasswordCodec().Encode(plain.data(), into.data());
    };
    if (logon != nullptr) {
        encode(logon, header.LogonPassword());
        header.SetLogonPasswordSet(1);
    }
    if (fly != nullptr) {
        encode(fly, header.FlyPassword());
        header.SetFlyPasswordSet(1);
    }
    header.StoreChecksum();
    return header;
}

// The zeroed buffer makes the result end at the first zero that Decode leaves.
std::string SettingsTest::PlainPassword(std::span<const std::uint8_t> encoded) {
    std::array<char, halvern::CPasswordCodec::kDecodeBufferSize> plain{};
    halvern::CPasswordCodec().Decode(encoded.data(), plain.data());
    return plain.data();
}

// The header is taken by value, so storing the checksum does not change the caller's header.
void SettingsTest::WriteItemFile(halvern::ConfigHeader header, const std::string& records) const {
    header.StoreChecksum();
    pc_.WriteFile(kItemFile, std::string(header.bytes.begin(), header.bytes.end()) + records);
}

// A file that is too short or has a bad checksum gives nothing, so an ASSERT on has_value also
// proves the checksum.
std::optional<halvern::ConfigHeader> SettingsTest::FileHeader() const {
    const std::string bytes = ItemFileBytes();
    if (bytes.size() < halvern::ConfigHeader::kSize) {
        return std::nullopt;
    }
    halvern::ConfigHeader header;
    std::memcpy(header.bytes.data(), bytes.data(), halvern::ConfigHeader::kSize);
    if (!header.ChecksumMatches()) {
        return std::nullopt;
    }
    return header;
}

// A missing driver state fails the expectation and yields a default state, so the calling test can
// still go on.
simnt::NtDriverState SettingsTest::Driver() const {
    auto state = simnt::NtDriverStore(pc_.Directory()).Read();
    EXPECT_TRUE(state.has_value());
    return state.value_or(simnt::NtDriverState{});
}

// Each line loses everything up to its first blank and everything from its first colon.
// Parentheses and commas become blanks, and runs of blanks collapse. For example "7 SetIdleTime(1,
// 5400)" becomes "SetIdleTime 1 5400". A line without a blank is kept whole, because npos + 1
// wraps to 0.
std::vector<std::string> SettingsTest::ZuvudCalls() const {
    std::ifstream in(pc_.Directory() / "log" / "zuvud.log");
    std::vector<std::string> calls;
    std::string line;
    while (std::getline(in, line)) {
        std::string call = line.substr(line.find(' ') + 1);
        // What the library adds after a colon (the hotkeys it took up, ...) is its own.
        call = call.substr(0, call.find(':'));
        for (char& c : call) {
            if (c == '(' || c == ')' || c == ',') {
                c = ' ';
            }
        }
        std::istringstream words(call);
        std::string word;
        std::string normal;
        while (words >> word) {
            normal += (normal.empty() ? "" : " ") + word;
        }
        calls.push_back(normal);
    }
    return calls;
}

// Exactly 4 bytes are read and decoded with GetU32 at offset 0. A failed read gives nothing.
std::optional<std::uint32_t> SettingsTest::RegistryNumber(const char* key, const char* name) const {
    std::array<std::uint8_t, 4> bytes{};
    if (!halvern::CRegistryStore().ReadValue(win::HKEY_LOCAL_MACHINE, key, name, bytes.data(), 4)) {
        return std::nullopt;
    }
    return halvern::GetU32(bytes, 0);
}

std::optional<std::string> SettingsTest::RegistryBytes(const char* key, const char* name) const {
    // Straight from the registry, without the store's capacity, to see what was written.
    win::HKEY opened = nullptr;
    // Opening the key directly bypasses CRegistryStore's fixed capacity.
    if (win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, key, &opened) != win::ERROR_SUCCESS) {
        return std::nullopt;
    }
    win::DWORD size = 0;
    std::optional<std::string> value;
    // The first query only asks for the size. The second fills a buffer of that size and trims the
    // buffer to the size it reports.
    if (win::RegQueryValueExA(opened, name, nullptr, nullptr, nullptr, &size) ==
        win::ERROR_SUCCESS) {
        std::string bytes(size, '\0');
        if (win::RegQueryValueExA(opened, name, nullptr, nullptr,
                                  reinterpret_cast<win::BYTE*>(bytes.data()),
                                  &size) == win::ERROR_SUCCESS) {
            bytes.resize(size);
            value = bytes;
        }
    }
    // The key is closed whether or not the value could be read.
    win::RegCloseKey(opened);
    return value;
}

// width lets a test write only the first bytes of the encoded number, so the value stored can be
// shorter than 4 bytes.
void SettingsTest::SetRegistryNumber(const char* key, const char* name, std::uint32_t value,
                                     std::uint32_t width) const {
    std::array<std::uint8_t, 4> bytes{};
    halvern::PutU32(bytes, 0, value);
    ASSERT_TRUE(halvern::CRegistryStore().WriteBinaryValue(win::HKEY_LOCAL_MACHINE, key, name,
                                                           bytes.data(), width));
}

}  // namespace halvgate_test
