/*
 * Tests NtDriverReport's formatting on hand-built NtDriverState values and raw file bytes, with no
 * driver call. ItemCells gives an item's list row, ShowText and ShowJson render what
 * `halvern-machine show` prints, and DumpItemFile decodes an item file field by field with each
 * field's offset. The expected strings fix the column widths, the escapes, and the JSON field
 * names and types.
 */
#include "sim/drivers/nt/nt_driver_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/nt_protocol.h"

namespace simnt {
namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(NtDriverReport, ItemCellsAreTheListTexts) {
    EXPECT_EQ(NtDriverReport::ItemCells({"C:\\DATA\\*", 1, 0xFFFB3F04}),
              (std::vector<std::string>{"C:\\DATA\\*", "Active", "Prompt", "No", "No", "No", "No",
                                        "No", "No", "No", "No", "No", "Yes"}));
    // Only statuses 1 and 0 have a name, so status 2 leaves the status cell empty.
    EXPECT_EQ(NtDriverReport::ItemCells({"X", 2, 0xFFF7DFFF})[1], "");
}

TEST(NtDriverReport, ShowTellsWhatIsEnforced) {
    NtDriverState state = NtDriverState::FromText("");
    state.protectionOn = false;
    state.itemFile = FileVerdict::Ok;
    state.header.SetIdleTimeSeconds(600);
    // The second path carries a control byte and a quote to check how texts are escaped.
    state.items = {{"C:\\DATA\\*", 1, 0xFFFB3F04}, {"C:\\\x01\"Q", 0, 0xFFFFFFFE}};
    state.unauthorizedModules = {"*"};
    // The JSON later lists exactly one slot, slot 2, so the slots left as FromText("") set them
    // are not reported.
    state.slots[2].state = NtSlot::State::Pending;
    state.slots[2].record.SetPath("C:\\DATA\\A.TXT");

    const std::string text = NtDriverReport::ShowText(state);
    EXPECT_TRUE(Has(text, "Protection switch:         off"));
    EXPECT_TRUE(Has(text, "Idle time:                 600 seconds"));
    // With no path longer than the 11-character heading, the first column is 11 wide plus two
    // spaces.
    EXPECT_TRUE(
        Has(text, "  File/Folder  Status    Action   Overwrite  Open  Read  Modify  Append"))
        << text;
    EXPECT_TRUE(Has(text, "  C:\\DATA\\*    Active    Prompt   No"));
    // In the text report the 0x01 byte appears as the four characters \x01 while the quote stays
    // as it is, so the escaped path is 9 characters long and fits the 11-wide column.
    EXPECT_TRUE(Has(text, "C:\\\\x01\"Q"));
    EXPECT_TRUE(Has(text, "Unauthorized modules (1)\n  *\n"));
    EXPECT_TRUE(Has(text, "2: pending"));
    EXPECT_TRUE(Has(text, "Monitor instance:          none"));
    // The instance holder is reported as running when its pid names a live process, and this test
    // process is one.
    state.instancePid = static_cast<std::uint32_t>(::getpid());
    EXPECT_TRUE(Has(NtDriverReport::ShowText(state), "(running)"));

    // Parsed, not matched: flags are booleans, texts give back the machine's bytes as ISO
    // 8859-1 characters, and the output itself is plain ASCII.
    state.items.push_back({"C:\\CAF\xC9", 1, 0xFFFFFFFE});
    state.header.SetLogonPasswordSet(1);
    const std::string text2 = NtDriverReport::ShowJson(state);
    // Every byte must be below 0x80, so non-ASCII characters have to be written as JSON escapes.
    EXPECT_TRUE(std::all_of(text2.begin(), text2.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    const nlohmann::json json = nlohmann::json::parse(text2);
    EXPECT_EQ(json["protectionOn"], false);
    for (const char* flag : {"protectionOn", "statusActive", "loginOnly", "loaderStarted"}) {
        EXPECT_TRUE(json[flag].is_boolean()) << flag;
    }
    for (const char* flag : {"protectionActive", "startupActivation", "idleActivation",
                             "logonPasswordSet", "flyPasswordSet"}) {
        EXPECT_TRUE(json["header"][flag].is_boolean()) << flag;
    }
    EXPECT_EQ(json["header"]["logonPasswordSet"], true);
    EXPECT_EQ(json["header"]["idleTimeSeconds"], 600);
    ASSERT_EQ(json["items"].size(), 3u);
    EXPECT_EQ(json["items"][0]["active"], true);
    EXPECT_EQ(json["items"][1]["active"], false);
    EXPECT_EQ(json["items"][0]["mask"], "0xFFFB3F04");
    EXPECT_EQ(json["items"][0]["cells"][2], "Prompt");
    EXPECT_EQ(json["items"][1]["path"], "C:\\\x01\"Q");
    // The parser decodes the escape back to the character U+00C9.
    EXPECT_EQ(json["items"][2]["path"], "C:\\CAF\u00C9");  // byte 0xC9 is U+00C9
    EXPECT_EQ(json["unauthorizedModules"], nlohmann::json::array({"*"}));
    ASSERT_EQ(json["slots"].size(), 1u);
    EXPECT_EQ(json["slots"][0]["slot"], 2);
    EXPECT_EQ(json["slots"][0]["state"], "pending");
    EXPECT_EQ(json["slots"][0]["path"], "C:\\DATA\\A.TXT");
    // `text` was rendered before any answers were set, so it lists none.
    EXPECT_TRUE(Has(text, "Answers kept until the next reload\n  none\n"));
    EXPECT_EQ(json["promptAnswers"], nlohmann::json::array());
}

TEST(NtDriverReport, ShowListsTheAnswersKeptUntilTheNextReload) {
    NtDriverState state = NtDriverState::FromText("");
    state.items = {{"C:\\DATA\\*", 1, 0xFFFB3F04}, {"C:\\MORE\\*", 1, 0xFFF73F04}};
    // Item 0 answered Yes, item 1 given the on-the-fly password, and the password given for every
    // item each get their own line.
    state.promptAnswers = {{0, true}};
    state.passwordItems = {1};
    state.passwordForAll = true;
    const std::string text = NtDriverReport::ShowText(state);
    EXPECT_TRUE(Has(text,
                    "Answers kept until the next reload\n"
                    "  item 0 C:\\DATA\\*: answered Yes, not asked again\n"
                    "  item 1 C:\\MORE\\*: on-the-fly password given, not asked again\n"
                    "  every item: on-the-fly password given, not asked again\n"))
        << text;
    const nlohmann::json json = nlohmann::json::parse(NtDriverReport::ShowJson(state));
    EXPECT_EQ(json["promptAnswers"], nlohmann::json::parse(R"([{"item": 0, "answer": "yes"}])"));
    EXPECT_EQ(json["passwordItems"], nlohmann::json::array({1}));
    EXPECT_EQ(json["passwordForAll"], true);
}

TEST(NtDriverReport, DumpDecodesEveryHeaderField) {
    halvern::ConfigHeader header;
    header.SetDefaults();
    header.SetIdleActivation(1);
    header.SetIdleTimeSeconds(600);
    header.SetLogonPasswordSet(1);
    // A distinct first password byte shows that the password is dumped as hex bytes in stored
    // order.
    header.LogonPassword()[0] = 0xAB;
    header.SetPromptAction(4);
    header.SetPasswordAction(3);
    header.StoreChecksum();
    std::vector<std::uint8_t> bytes(header.bytes.begin(), header.bytes.end());
    halvern::ItemRecord record;
    record.SetPath("C:\\DATA\\*");
    record.SetStatus(1);
    record.SetMask(0xFFFB3F04);
    bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    // Seven bytes after the record are fewer than a 402-byte record, so the dump reports them as
    // trailing and ignored.
    bytes.resize(bytes.size() + 7, 0);

    const std::string dump = NtDriverReport::DumpItemFile("DO2000IF.CFG", bytes);
    for (const char* line : {
             "    0  magic                   \"QUIB\"",
             "    4  format version          3",
             "    6  reserved                0",
             "   10  reserved                1",
             "   12  header size             102",
             "   16  item record size        402",
             "   20  protection status       1 (active)",
             "   22  start-up activation     1 (yes)",
             "   24  idle activation         1 (yes)",
             "   26  idle time               600 seconds",
             "   30  reserved                000000000000000000000000000000000000000000000000",
             "   54  logon password set      1 (yes)",
             "   56  logon password          AB000000000000000000000000000000",
             "   72  on-the-fly password set 0 (no)",
             "   90  prompt action           4 (only once for Yes or No)",
             "   94  password action         3 (ask only once for all items)",
             "(matches)",
             "Records: 1 (7 trailing bytes ignored)",
             "#0  path \"C:\\DATA\\*\"  status 1  mask 0xFFFB3F04",
             "Action=Prompt",
         }) {
        EXPECT_TRUE(Has(dump, line)) << line << "\n" << dump;
    }

    // Flipping a header byte after StoreChecksum breaks the checksum that the dump recomputes.
    bytes[98] ^= 1;
    EXPECT_TRUE(Has(NtDriverReport::DumpItemFile("x", bytes), "DOES NOT MATCH"));
    bytes.resize(101);
    // One byte short of the 102-byte header is reported as short, with both byte counts.
    EXPECT_TRUE(Has(NtDriverReport::DumpItemFile("x", bytes), "Header: short (101 of 102"));
}

}  // namespace
}  // namespace simnt
