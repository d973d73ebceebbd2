/*
 * Sets up a simulated NT machine for the protected items window and gives each test the means to
 * drive the window and inspect what it left behind. The constructor registers Halvgate's resources
 * and a RecordingDriver as Halvgate's device. Run passes a script to a headless backend that
 * drives one modal window until it ends, then returns the transcript. The item file helpers write
 * and parse one header of kHeaderSize bytes followed by kRecordSize-byte records, each holding the
 * path at its start, the status word at offset 384 and the mask at 386. Driver(), CodeNames() and
 * RegistryDword() read back the driver's stored state, the control codes in call order and
 * registry values; codes are only appended, so they pile up across every Run in one test until
 * ForgetCodes clears them.
 */
#include "tests/halvgate/mainwindow/main_window_fixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>

#include "common/nt_protocol.h"
#include "common/password_codec.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "halvgate/res/halvgate_resources.h"
#include "platform/win32_types.h"
#include "sim/drivers/nt/nt_driver.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "tests/ui/script_run.h"
#include "ui/backend.h"
#include "ui/headless/headless_backend.h"

namespace halvgate_test {
namespace {

constexpr std::size_t kHeaderSize = 102;
constexpr std::size_t kRecordSize = 402;

// Writes little-endian, low byte first: 0x0102 becomes 02 then 01. The caller must leave two bytes
// of room at `at`.
void PutU16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// The same order over four bytes: 0xFFFB3F04 becomes 04 3F FB FF.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Reads four bytes low byte first; each goes through unsigned char, so a byte of 0x80 or above
// adds its own value rather than a sign-extended one.
std::uint32_t GetU32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

}  // namespace

// Every code is logged first, including codes answered here. With anotherInstance set, an instance
// query whose output buffer holds at least four bytes gets four zero bytes and success without
// reaching the simulated driver; a smaller buffer and every other code go to NtDriver's own
// handling.
bool RecordingDriver::Control(HalvernDeviceCall& call) {
    codes.push_back(call.code);
    if (anotherInstance && call.code == halvern::IOCTL_HALVGATE_QUERY_INSTANCE &&
        call.outSize >= 4) {
        auto* out = static_cast<unsigned char*>(call.out);
        out[0] = out[1] = out[2] = out[3] = 0;
        call.bytesReturned = 4;
        return true;
    }
    return simnt::NtDriver::Control(call);
}

// Resources are registered before any window is built, and the driver is registered as an
// NT-family device under Halvgate's device name, so the window's calls land in Control.
MainWindowTest::MainWindowTest() {
    halvgate::RegisterHalvgateResources();
    pc_.System().RegisterDevice(halvern::kHalvgateDeviceName, driver_, winsim::Family::Nt);
}

ui::headless::Script MainWindowTest::Steps(std::string_view text) {
    return ui::test::ParseScript(text);
}

ui::headless::Transcript MainWindowTest::Run(const ui::headless::Script& script) {
    return RunProtectedItemsWindow(script);
}

// The inner block uninstalls the backend and destroys the window before the transcript is taken,
// so whatever the window does while being destroyed has already happened when the test inspects
// the machine.
ui::headless::Transcript RunProtectedItemsWindow(const ui::headless::Script& script) {
    ui::headless::HeadlessBackend backend(script);
    {
        const ui::ScopedBackend installed(backend);
        halvgate::CProtectedItemsDlg window;
        window.DoModal();
        backend.Finish();
    }
    return backend.GetTranscript();
}

// A plain substring search of the transcript text, so the message may stand anywhere and be
// followed by any answer.
bool MainWindowTest::ShowsMessage(const ui::headless::Transcript& transcript,
                                  const std::string& text, const std::string& caption) {
    return transcript.ToText().find("message \"" + text + "\" \"" + caption + "\"") !=
           std::string::npos;
}

// The reference cast throws std::bad_cast when the callback runs on another dialog, such as the
// login dialog.
halvgate::CProtectedItemsDlg& MainWindowTest::Window(ui::Dialog& dialog) {
    return dynamic_cast<halvgate::CProtectedItemsDlg&>(dialog);
}

// The driver state as stored in the machine's directory; a missing state fails the test but still
// yields a default state so the caller can carry on.
simnt::NtDriverState MainWindowTest::Driver() const {
    auto state = simnt::NtDriverStore(pc_.Directory()).Read();
    EXPECT_TRUE(state.has_value());
    return state.value_or(simnt::NtDriverState{});
}

// Codes missing from the NT code table show as "?"; for known ones the IOCTL_HALVGATE_ prefix is
// cut, so IOCTL_HALVGATE_PROTECTION_ON becomes PROTECTION_ON.
std::vector<std::string> MainWindowTest::CodeNames() const {
    std::vector<std::string> names;
    for (std::uint32_t code : driver_->codes) {
        const auto* entry = halvern::FindNtControlCode(code);
        std::string name = entry != nullptr ? entry->name : "?";
        const std::string prefix = "IOCTL_HALVGATE_";
        if (name.starts_with(prefix)) {
            name = name.substr(prefix.size());
        }
        names.push_back(name);
    }
    return names;
}

std::string MainWindowTest::ItemFileBytes(const std::vector<FileItem>& items,
                                          const char* logonPassword,
                                          std::uint16_t protectionStatus) const {
    halvern::ConfigHeader header;
    header.SetDefaults();
    header.SetProtectionStatus(protectionStatus);
    if (logonPassword != nullptr) {
        // Room for 16 characters and a terminating zero; longer passwords are cut at 16, and
        // shorter ones such as "secret" are followed by zeros.
        std::array<char, 17> plain{};
        std::copy_n(logonPassword, std::min<std::size_t>(16, std::strlen(logonPassword)),
                    plain.begin());
        halvern::CPasswordCodec().Encode(plain.data(), header.LogonPassword().data());
        header.SetLogonPasswordSet(1);
    }
    // Stored last, after the status word and the password have been set.
    header.StoreChecksum();
    std::string bytes(header.bytes.begin(), header.bytes.end());
    for (const FileItem& item : items) {
        // Each record starts zero-filled, so a path shorter than 384 bytes is followed by zeros up
        // to the status word.
        std::string record(kRecordSize, '\0');
        record.replace(0, item.path.size(), item.path);
        PutU16(record, 384, item.status);
        PutU32(record, 386, item.mask);
        bytes += record;
    }
    return bytes;
}

void MainWindowTest::WriteItemFile(const std::vector<FileItem>& items, const char* logonPassword,
                                   std::uint16_t protectionStatus) const {
    pc_.WriteFile(kItemFile, ItemFileBytes(items, logonPassword, protectionStatus));
}

std::optional<std::vector<FileItem>> MainWindowTest::ReadItemFile() const {
    if (!pc_.Exists(kItemFile)) {
        return std::nullopt;
    }
    const std::string bytes = pc_.ReadFile(kItemFile);
    // A file shorter than the header, or whose rest is not a whole number of records, counts as
    // malformed; a header alone gives an empty list.
    if (bytes.size() < kHeaderSize || (bytes.size() - kHeaderSize) % kRecordSize != 0) {
        return std::nullopt;
    }
    std::vector<FileItem> items;
    for (std::size_t at = kHeaderSize; at < bytes.size(); at += kRecordSize) {
        FileItem item;
        // The path runs to the first zero byte from the record's start.
        item.path = std::string(bytes.c_str() + at);
        // Reads four bytes and keeps the low two, the ones PutU16 wrote; the upper two belong to
        // the mask.
        item.status = static_cast<std::uint16_t>(GetU32(bytes, at + 384) & 0xFFFF);
        item.mask = GetU32(bytes, at + 386);
        items.push_back(item);
    }
    return items;
}

// Nothing when the value cannot be read from the service key under HKEY_LOCAL_MACHINE, for
// instance when it was never written.
std::optional<std::uint32_t> MainWindowTest::RegistryDword(const char* name) const {
    std::uint32_t value = 0;
    if (!halvern::CRegistryStore().ReadValue(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, name,
                                             &value, sizeof value)) {
        return std::nullopt;
    }
    return value;
}

// All three fields take part, so EXPECT_EQ on item vectors compares rows in full; PrintTo lets
// gtest show a failing item with its mask in hex.
bool operator==(const FileItem& a, const FileItem& b) {
    return a.path == b.path && a.status == b.status && a.mask == b.mask;
}

void PrintTo(const FileItem& item, std::ostream* out) {
    *out << "{\"" << item.path << "\", " << item.status << ", 0x" << std::hex << item.mask
         << std::dec << "}";
}

}  // namespace halvgate_test
