// The texts the simulated zuvud.dll keeps in the machine: its settings and the input lines of
// the machine tool.
#include <gtest/gtest.h>

#include <string>

#include "sim/zuvud/zuvud_input.h"
#include "sim/zuvud/zuvud_settings.h"

namespace {

using simzuvud::ZuvudInput;
using simzuvud::ZuvudSettings;

TEST(ZuvudSettingsText, RoundTripsAndSkipsWhatItCannotRead) {
    ZuvudSettings settings;
    settings.idleActivation = 1;
    settings.idleSeconds = 600;
    settings.login = {true, 0xC0000000, 'L'};
    settings.activate = {false, 0x20000000, 121};
    EXPECT_EQ(ZuvudSettings::FromText(settings.ToText()), settings);
    EXPECT_EQ(settings.login.Describe(), "Alt+Ctrl+L");
    EXPECT_EQ(settings.activate.Describe(), "Shift+F10");

    const ZuvudSettings damaged = ZuvudSettings::FromText(
        "idle-seconds 99999999999\nlogin 2 0 65\nactivate 1 0x1 7 extra\nidle-activation 1\r\n"
        "\n\n???\nidle-seconds");
    EXPECT_EQ(damaged.idleActivation, 1u);
    EXPECT_EQ(damaged.idleSeconds, 0u) << "a number too large for 32 bits is skipped";
    EXPECT_EQ(damaged.login, simzuvud::Hotkey{});
    EXPECT_EQ(damaged.activate, simzuvud::Hotkey{});
}

// A valid line is a sequence number, one space, a lowercase kind and its argument, and it prints
// back identically with a newline added. Idle seconds run from 0 to 4294967295 (2^32−1). One more,
// a sign, a double space, a missing or extra field, or a wrong case is refused.
TEST(ZuvudInputText, ReadsEachKindAndRefusesTheRest) {
    for (const char* line :
         {"1 idle 0", "2 idle 4294967295", "3 hotkey login", "4 hotkey activate", "5 quit"}) {
        const auto input = ZuvudInput::Parse(line);
        ASSERT_TRUE(input.has_value()) << line;
        EXPECT_EQ(input->ToText(), std::string(line) + "\n");
    }
    for (const char* line : {"", "quit", "1  quit", "1 idle", "1 idle 4294967296", "1 idle -1",
                             "1 idle 5 5", "1 hotkey", "1 hotkey logout", "x quit", "1 QUIT"}) {
        EXPECT_FALSE(ZuvudInput::Parse(line).has_value()) << line;
    }
    // Parsing stops at the line end, so "\r\n" and the text after it are ignored. The same kind
    // followed by a long run of spaces is refused.
    EXPECT_TRUE(ZuvudInput::Parse("6 quit\r\nrest").has_value());
    EXPECT_FALSE(ZuvudInput::Parse("7 quit" + std::string(5000, ' ')).has_value());
}

TEST(ZuvudAnswerText, KeepsTheAnswerOnOneLine) {
    // The newline inside the text comes back as a space, so the answer stays on one line and can
    // be parsed again.
    const simzuvud::ZuvudAnswer answer{9, "two\nlines"};
    const auto back = simzuvud::ZuvudAnswer::Parse(answer.ToText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->sequence, 9u);
    EXPECT_EQ(back->text, "two lines");
}

}  // namespace
