/*
 * Checks the 9x driver's text configuration and its saved runtime state. A sample configuration
 * with edge values goes through ConfigText and back through ParseConfigText and must compare
 * equal, and the same text must still parse with comments, blank lines and CR LF line ends added.
 * Each text in a table of bad ones must be refused whole, with an error naming the line or the
 * problem. The driver state must survive ToText and FromText, and text that FromText cannot read
 * gives a state that is not initialized.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim/drivers/9x/vxd_config_file.h"
#include "sim/drivers/9x/vxd_driver_state.h"

namespace {

using sim9x::ConfigText;
using sim9x::ParseConfigText;
using sim9x::VxdConfig;

// Uses edge values: items in slot 1 and in slot 8, the last one a capacity of 8 allows, and a path
// with a space, a percent sign and the bytes 0x01 and 0xE9. A second user with only a name set
// makes the default fields round-trip as well.
VxdConfig Sample() {
    VxdConfig config;
    config.capacity = 8;
    config.status = 0;
    config.idleTimeMs = 120000;
    config.password[16] = 1;
    config.password[0] = 0xFF;
    config.loginHotkey = {0x26, 0x03, 0x00};
    config.items[1] = {3, "\\DATA\\*", 1, 0x1F8FF};
    config.items[8] = {0xFF, "\\\\SERVER\\MY SHARE\\%x=\x01\xE9", 0, 0xF8FF};
    sim9x::VxdUser user;
    user.name = "Jean Dupont";
    user.rights = 1;
    user.password = "p w%";
    user.items[2] = {1, "\\", 1, 0};
    config.users.push_back(user);
    config.users.push_back({});
    config.users.back().name = "x";
    return config;
}

TEST(VxdConfigFile, WritesTextThatReadsBackTheSame) {
    const VxdConfig config = Sample();
    const std::string text = ConfigText(config);
    std::string error;
    const auto back = ParseConfigText(text, error);
    ASSERT_TRUE(back.has_value()) << error << "\n" << text;
    EXPECT_EQ(*back, config);
    // Blanks and odd bytes are escaped, so that every value stays one word on one line.
    EXPECT_NE(text.find("=\\\\SERVER\\MY%20SHARE\\%25x=%01%e9"), std::string::npos) << text;
    EXPECT_NE(text.find("user =Jean%20Dupont 1 1 0 =p%20w%25"), std::string::npos) << text;

    // People may add comments, blank lines and Windows line ends.
    std::string edited = text;
    // Inserted right after the first line, before the capacity line.
    edited.insert(edited.find('\n') + 1, "# kept by the driver\r\n\r\n");
    ASSERT_TRUE(ParseConfigText(edited, error).has_value()) << error;
}

TEST(VxdConfigFile, RefusesAWholeFileForOneBadLine) {
    const std::string head = "NOLX configuration 1\ncapacity 4\n";
    struct Case {
        std::string text;
        std::string says;
    };
    // Limits shown here: capacity 0 and 4097 are refused, status takes one byte so 256 and -1
    // fail, an idle-time of 4294967296 is one past 32 bits, a mask needs eight hex digits, text
    // values start with '=', and a user name of 17 characters is too long. Two user names that
    // differ only in case clash.
    const Case cases[] = {
        {"", "empty"},
        {"NOLX configuration 2\ncapacity 4\n", "line 1"},
        {"NOLX configuration 1\n", "no capacity"},
        {"NOLX configuration 1\nstatus 1\ncapacity 4\n", "line 2: the capacity must come first"},
        {"NOLX configuration 1\ncapacity 0\n", "line 2"},
        {"NOLX configuration 1\ncapacity 4097\n", "line 2"},
        {head + "capacity 4\n", "appears twice"},
        {head + "status 256\n", "line 3"},
        {head + "status -1\n", "line 3"},
        {head + "idle-time 4294967296\n", "line 3"},
        {head + "password 00\n", "line 3"},
        {head + "login-hotkey 1 0000\n", "line 3"},
        {head + "item 5 3 1 0001f8ff =\\X\n", "line 3"},  // beyond the capacity
        {head + "item 0 3 1 0001f8ff =\\X\n", "line 3"},
        {head + "item 1 3 1 1f8ff =\\X\n", "line 3"},       // the mask has 8 digits
        {head + "item 1 3 1 0001f8ff \\X\n", "line 3"},     // a text starts with '='
        {head + "item 1 3 1 0001f8ff =\\X%2\n", "line 3"},  // a cut escape
        {head + "item 1 3 1 0001f8ff =\\X%00\n", "line 3"},
        {head + "item 1 3 1 0001f8ff =" + std::string(256, 'A') + "\n", "line 3"},
        {head + "item 1 3 1 0001f8ff =\\A\nitem 1 3 1 0001f8ff =\\B\n", "line 4: item 1"},
        {head + "user = 0 1 0 =\n", "needs a name"},
        {head + "user =" + std::string(17, 'u') + " 0 1 0 =\n", "line 3"},
        {head + "user =a 0 1 0 =\nuser =A 0 1 0 =\n", "appears twice"},
        {head + "user-item =a 1 3 1 0001f8ff =\\X\n", "not declared"},
        {head + "colour blue\n", "unknown setting"},
        {head + std::string(5000, '#') + "\n", "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 120));
        std::string error;
        EXPECT_FALSE(ParseConfigText(c.text, error).has_value());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    std::string many = head;
    // The loop runs kMaxUsers + 1 times, one user more than allowed; the expected message names
    // 64.
    for (std::size_t i = 0; i <= sim9x::kMaxUsers; ++i) {
        many += "user =u" + std::to_string(i) + " 0 1 0 =\n";
    }
    std::string error;
    EXPECT_FALSE(ParseConfigText(many, error).has_value());
    EXPECT_NE(error.find("more than 64 users"), std::string::npos) << error;
}

TEST(VxdDriverState, KeepsRuntimeAndConfigurationAndRestartsFromGarbage) {
    sim9x::VxdDriverState state;
    state.bootId = 7;
    state.initialized = true;
    state.protectionOn = false;
    state.session = {true, "Jean Dupont", 1234, 99};
    state.monitor = 0xBEEF;
    state.lastStoredPid = 42;
    state.lastStoredNumber = 3;
    state.reloads = 5;
    state.config = Sample();
    EXPECT_EQ(sim9x::VxdDriverState::FromText(state.ToText()), state);

    // An empty text, a non-numeric boot id, the state text cut after 60 characters and a bad
    // configuration line each leave initialized false, so the driver starts over.
    for (const std::string& garbage :
         {std::string(), std::string("NolxState 1\nboot x\n--- configuration\n"),
          state.ToText().substr(0, 60), std::string("NolxState 1\n--- configuration\nbad\n")}) {
        EXPECT_FALSE(sim9x::VxdDriverState::FromText(garbage).initialized) << garbage;
    }
}

}  // namespace
