// A fresh NT machine with the suite installed (the simulated driver and zuvud.dll), the
// headless backend and Halvgate's resources: a test plays the user with a script on one of the
// settings dialogs, then looks at the transcript, the item file, the registry, the driver and
// the activation library's log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/nt_protocol.h"
#include "sim/drivers/nt/nt_driver_state.h"
#include "tests/support/test_machine.h"
#include "ui/dialog.h"
#include "ui/headless/script.h"
#include "ui/headless/transcript.h"

namespace halvgate_test {

class SettingsTest : public ::testing::Test {
  protected:
    static constexpr const char* kItemFile = "C:\\WINDOWS\\DO2000IF.CFG";

    explicit SettingsTest(winsim::Family family = winsim::Family::Nt);

    // The steps of a script text; a parse error fails the test.
    static ui::headless::Script Steps(std::string_view text);
    // Runs `dialog` modally with the script; returns the transcript.
    static ui::headless::Transcript Play(ui::Dialog& dialog, const ui::headless::Script& script);
    // Runs the Settings dialog on `header` (the main window's) and the machine's item file.
    ui::headless::Transcript RunSettings(const ui::headless::Script& script);
    ui::headless::Transcript RunSettings(std::string_view text) { return RunSettings(Steps(text)); }

    // The transcript shows a message box with this text and caption.
    static bool ShowsMessage(const ui::headless::Transcript& transcript, const std::string& text,
                             const std::string& caption);
    static int MessageCount(const ui::headless::Transcript& transcript);

    // A header with these passwords (nullptr: none) and the defaults otherwise.
    static halvern::ConfigHeader HeaderWith(const char* logon, const char* fly);
    static std::string PlainPassword(std::span<const std::uint8_t> encoded);
    // The item file: this header (its checksum stored) and `records` behind it.
    void WriteItemFile(halvern::ConfigHeader header, const std::string& records = "") const;
    std::string ItemFileBytes() const { return pc_.ReadFile(kItemFile); }
    // The header of the item file when its checksum is right.
    std::optional<halvern::ConfigHeader> FileHeader() const;

    simnt::NtDriverState Driver() const;
    // The calls the machine's zuvud.dll was told, without the caller's process id and what the
    // library adds after a colon, the arguments separated by single blanks ("SetIdleTime 1 300").
    std::vector<std::string> ZuvudCalls() const;
    std::optional<std::uint32_t> RegistryNumber(const char* key, const char* name) const;
    std::optional<std::string> RegistryBytes(const char* key, const char* name) const;
    void SetRegistryNumber(const char* key, const char* name, std::uint32_t value,
                           std::uint32_t width = 4) const;

    halvern_test::TestMachine pc_;
    halvern::ConfigHeader header_;
    int keptProtectionOff_ = 0;
    int mainWindowDestroyed_ = 0;
};

}  // namespace halvgate_test
