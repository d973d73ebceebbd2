// The .reg text format: round trips, the forms regedit writes and reads, and syntax errors.
#include "platform/sim/reg_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using winsim::RegFile;
using winsim::RegKey;
using winsim::RegParseError;
using winsim::RegValue;

// kRoot is both the root key given to Write and Parse and the prefix every section header must
// carry; a header under any other root, such as HKEY_CURRENT_USER in the error cases, is refused.
constexpr const char* kRoot = "HKEY_LOCAL_MACHINE";

// Raw bytes of the text with no terminator added, for values that must stay exactly as given:
// "abc" gives 3 bytes.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Adds the one NUL that string values carry, so Sz("yes") is 'y','e','s',0 and Sz("") is a single
// zero byte.
std::vector<std::uint8_t> Sz(std::string_view text) {
    auto data = Bytes(text);
    data.push_back(0);
    return data;
}

// Writes the tree as .reg text and parses it into a fresh key; on a parse failure it prints the
// error line, the message and the whole written text, so the form the reader rejected can be seen.
RegKey RoundTrip(const RegKey& root) {
    RegKey back;
    RegParseError error;
    const std::string text = RegFile::Write(root, kRoot);
    EXPECT_TRUE(RegFile::Parse(text, kRoot, back, error))
        << error.line << ": " << error.message << "\n"
        << text;
    return back;
}

// Returns whatever the parser left in root even when parsing fails, so callers see the EXPECT
// failure before any missing key.
RegKey Parse(std::string_view text) {
    RegKey root;
    RegParseError error;
    EXPECT_TRUE(RegFile::Parse(text, kRoot, root, error)) << error.line << ": " << error.message;
    return root;
}

TEST(RegFile, RoundTripKeepsEveryKindOfValue) {
    RegKey root(kRoot);
    RegKey& key = root.CreateChild("Software").CreateChild("Key With Spaces");
    std::vector<std::uint8_t> binary;
    // All 256 byte values, so every hex digit pair is written and read back.
    for (int i = 0; i < 256; ++i) {
        binary.push_back(static_cast<std::uint8_t>(i));
    }
    key.SetValue({"Binary", win::REG_BINARY, binary});
    key.SetValue({"Empty binary", win::REG_BINARY, {}});
    key.SetValue({"Empty string", win::REG_SZ, Sz("")});
    // An empty name is the key's default value, which is written as @.
    key.SetValue({"", win::REG_SZ, Sz("the default")});
    // Quotes and backslashes in both the name and the data have to be escaped on writing and
    // unescaped on reading.
    key.SetValue({"Name \"quoted\" \\ slashed", win::REG_SZ, Sz("C:\\Program Files\\\"x\"\\")});
    key.SetValue({"Dword", win::REG_DWORD, {0x78, 0x56, 0x34, 0x12}});
    // Sizes that don't fit the type must come back byte for byte and not be normalized: a 2-byte
    // DWORD, a string without a terminator, an inner NUL, and a zero-size REG_SZ.
    key.SetValue({"Short dword", win::REG_DWORD, {1, 2}});
    key.SetValue({"No terminator", win::REG_SZ, Bytes("abc")});
    key.SetValue({"Inner NUL", win::REG_SZ, {'a', 0, 'b', 0}});
    // A CR LF inside the data must not be taken for a line end when the text is read back.
    key.SetValue({"Line break", win::REG_SZ, Sz("one\r\ntwo")});
    key.SetValue({"Zero size sz", win::REG_SZ, {}});
    key.SetValue({"Expand", win::REG_EXPAND_SZ, Sz("%SystemRoot%\\x")});
    key.SetValue({"Multi", win::REG_MULTI_SZ, {'a', 0, 'b', 0, 0}});
    // A type number with no named win:: constant must survive the round trip as well.
    key.SetValue({"Type 0x20", 0x20, {9, 8, 7}});
    // 300 characters, far longer than one output line.
    key.SetValue({"Long", win::REG_SZ, Sz(std::string(300, 'L'))});
    // Byte 0xE9, above ASCII.
    key.SetValue({"High bytes", win::REG_SZ, Sz("caf\xe9")});
    // Child keys that hold no values must also survive the round trip.
    root.CreateChild("Software").CreateChild("alpha");
    root.CreateChild("Software").CreateChild("Beta");
    EXPECT_EQ(RoundTrip(root), root);
}

// Checks the exact bytes: the 5.00 header, a blank line, CR LF line ends, @ for the default value,
// escaped strings, dword as 8 lowercase hex digits, hex: for binary data, and a blank line closing
// the section.
TEST(RegFile, WritesTheFormsRegeditWrites) {
    RegKey root(kRoot);
    RegKey& key = root.CreateChild("Software");
    key.SetValue({"", win::REG_SZ, Sz("default")});
    key.SetValue({"Path", win::REG_SZ, Sz("C:\\A \"B\"")});
    // The bytes ff,00,00,00 are little-endian 0xff, so the writer prints dword:000000ff.
    key.SetValue({"N", win::REG_DWORD, {0xff, 0, 0, 0}});
    key.SetValue({"Bin", win::REG_BINARY, {0x00, 0xab}});
    key.SetValue({"Empty", win::REG_BINARY, {}});
    // REG_EXPAND_SZ is written as hex(2) of UTF-16LE text: "a" plus its terminator becomes
    // 61,00,00,00.
    key.SetValue({"E", win::REG_EXPAND_SZ, Sz("a")});
    EXPECT_EQ(RegFile::Write(root, kRoot),
              "Windows Registry Editor Version 5.00\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\Software]\r\n"
              "@=\"default\"\r\n"
              "\"Path\"=\"C:\\\\A \\\"B\\\"\"\r\n"
              "\"N\"=dword:000000ff\r\n"
              "\"Bin\"=hex:00,ab\r\n"
              "\"Empty\"=hex:\r\n"
              "\"E\"=hex(2):61,00,00,00\r\n"
              "\r\n");
}

// Splits the formatted line at each CR LF and checks every piece. Each piece is at most 80
// columns. A continued piece ends in ",\" and reaches column 77 or more before the backslash. The
// next piece starts with two spaces.
TEST(RegFile, LongHexWrapsAfterACommaAtColumn77) {
    const std::string line =
        RegFile::FormatValueLine({"Rescue", win::REG_BINARY, std::vector<std::uint8_t>(40, 0xab)});
    std::size_t start = 0;
    std::size_t lines = 0;
    while (start < line.size()) {
        std::size_t end = line.find("\r\n", start);
        const std::string part = line.substr(start, end == std::string::npos ? end : end - start);
        ++lines;
        EXPECT_LE(part.size(), 80u) << part;
        if (end != std::string::npos) {
            EXPECT_EQ(part.back(), '\\');
            EXPECT_EQ(part[part.size() - 2], ',');
            EXPECT_GE(part.size() - 1, 77u);
            EXPECT_EQ(line.substr(end + 2, 2), "  ");
            start = end + 2;
        } else {
            break;
        }
    }
    // 40 bytes: the first line takes 22 and the other 18 fit on the second.
    EXPECT_EQ(lines, 2u);
    // "Rescue"=hex: is 13 columns; 22 bytes take it to 79, so the first line holds 22 bytes.
    EXPECT_EQ(line.find("\\\r\n"), 13u + 22u * 3u);
}

// Covers the REGEDIT4 header, a ; comment, a value continued onto an indented line, and a repeated
// section merging into the same key. It also covers "=-" deleting a value, a lowercase root name,
// and [-...] deleting a key together with everything under it.
TEST(RegFile, ReadsRegedit4AndImportRules) {
    const RegKey root = Parse(
        "REGEDIT4\n"
        "; a comment\n"
        "[HKEY_LOCAL_MACHINE\\Software\\App]\n"
        "\"Keep\"=\"yes\"\n"
        "\"Gone\"=\"soon\"\n"
        "\"Data\"=hex:01,02,\\\n"
        "    03,04\n"
        "\"Ansi\"=hex(2):41,42,00\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\Software\\App]\n"
        "\"Gone\"=-\n"
        "[hkey_local_machine\\Software\\Old\\Deep]\n"
        "[-HKEY_LOCAL_MACHINE\\Software\\Old]\n");
    // Find and FindValue ignore case, so "software", "APP" and "keep" reach names stored in other
    // case.
    const RegKey* app = root.Find({"software", "APP"});
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->FindValue("keep")->data, Sz("yes"));
    EXPECT_EQ(app->FindValue("Gone"), nullptr);
    // The continued hex line joins its bytes onto the first line's: 01,02 then 03,04.
    EXPECT_EQ(app->FindValue("Data")->data, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(app->FindValue("Ansi")->data, Sz("AB"));  // REGEDIT4 hex strings are ANSI
    // The Deep section created Old and its child, and then the [-...] line removed the whole
    // branch.
    EXPECT_EQ(root.Find({"Software", "Old"}), nullptr);
}

// A leading FF FE byte order mark switches the reader to UTF-16LE. Each ANSI byte here is widened
// to one 16-bit unit, so 0xE9 becomes U+00E9 and is stored again as the single byte 0xE9.
TEST(RegFile, ReadsUtf16WithBom) {
    const std::string ansi =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software]\r\n"
        "\"Name\"=\"caf\xe9\"\r\n"
        "\"Wide\"=hex(2):41,00,42,00,00,00\r\n";
    std::string utf16 = "\xff\xfe";
    for (char c : ansi) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    const RegKey root = Parse(utf16);
    const RegKey* key = root.Find({"Software"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->FindValue("Name")->data, Sz("caf\xe9"));
    // Under the 5.00 header, hex(2) data is UTF-16LE and is stored narrowed: 41,00,42,00,00,00
    // becomes "AB" plus its terminator.
    EXPECT_EQ(key->FindValue("Wide")->data, Sz("AB"));
}

// UTF-16LE with its BOM from UTF-8 text, as regedit exports.
std::string Utf16(std::string_view utf8) {
    std::string out = "\xff\xfe";
    // Decodes one UTF-8 sequence per pass: the lead byte sets the length and gives its low bits,
    // and each following byte adds 6 bits. For example Ω is CE A9, so 0x0E << 6 | 0x29 = 0x3A9.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code = c;
        std::size_t length = 1;
        if (c >= 0xF0) {
            code = c & 0x07u;
            length = 4;
        } else if (c >= 0xE0) {
            code = c & 0x0Fu;
            length = 3;
        } else if (c >= 0xC0) {
            code = c & 0x1Fu;
            length = 2;
        }
        for (std::size_t j = 1; j < length; ++j) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + j]) & 0x3Fu);
        }
        i += length;
        // Appends one 16-bit unit, low byte first.
        const auto unit = [&](std::uint32_t u) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        };
        // Code points past 0xFFFF become a surrogate pair. For 🙂 (0x1F642), 0x1F642 - 0x10000 =
        // 0xF642 gives the high unit 0xD800 + 0x3D = 0xD83D and the low unit 0xDC00 + 0x242 =
        // 0xDE42.
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out;
}

// Parse reports the encoding it detected through the optional pointer, and Write with that
// encoding writes UTF-16LE again. Programs see only ANSI text, yet values the program never
// touched are written back in their original text. The Latin-1 é the program added comes out as é.
TEST(RegFile, AUtf16HiveKeepsItsEncodingAndEveryUntouchedValue) {
    const std::string lines =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Ωmega 中文]\r\n"
        "\"Greek\"=\"Ωmega αβγ\"\r\n"
        "\"Mixed\"=\"Кириллица 中文 🙂\"\r\n"
        "\"Expand\"=hex(2):a9,03,00,00\r\n"
        "\"Loose dword\"=dword:1\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Program]\r\n"
        "\"Old\"=\"x\"\r\n";
    RegKey root;
    RegParseError error;
    // Starts at the opposite value so the test proves that Parse sets it.
    winsim::RegEncoding encoding = winsim::RegEncoding::Ansi;
    ASSERT_TRUE(RegFile::Parse(Utf16(lines), kRoot, root, error, &encoding)) << error.message;
    EXPECT_EQ(encoding, winsim::RegEncoding::Utf16Le);
    // Programs see ANSI: Latin-1, '?' beyond.
    const RegKey* key = root.Find({"Software", "?mega ??"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->FindValue("Greek")->data, Sz("?mega ???"));

    // A program writes its own values, one of them with a Latin-1 character.
    RegKey& program = *root.Find({"Software", "Program"});
    program.SetValue({"Old", win::REG_SZ, Sz("new")});
    program.SetValue({"Added", win::REG_SZ, Sz("caf\xe9")});
    const std::string written = RegFile::Write(root, kRoot, encoding);
    // Besides the original lines, the written text has an empty section for the parent key
    // Software, which the input never had.
    const std::string expected =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software]\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Ωmega 中文]\r\n"
        "\"Greek\"=\"Ωmega αβγ\"\r\n"
        "\"Mixed\"=\"Кириллица 中文 🙂\"\r\n"
        "\"Expand\"=hex(2):a9,03,00,00\r\n"
        "\"Loose dword\"=dword:1\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Program]\r\n"
        "\"Old\"=\"new\"\r\n"
        "\"Added\"=\"café\"\r\n"
        "\r\n";
    EXPECT_EQ(written, Utf16(expected));
    RegKey again;
    // Parse also works without the encoding pointer, and the added é reads back as the byte 0xE9.
    ASSERT_TRUE(RegFile::Parse(written, kRoot, again, error)) << error.message;
    EXPECT_EQ(again.Find({"Software", "Program"})->FindValue("Added")->data, Sz("caf\xe9"));
}

TEST(RegFile, AnAnsiHiveStaysAnsiAndKeepsTheLinesItWasGiven) {
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\A]\r\n"
        "\"Short\"=dword:7\r\n"
        "\"Wrapped\"=hex:01,\\\r\n"
        "    02\r\n"
        "\r\n";
    RegKey root;
    RegParseError error;
    // Starts at Utf16Le so the test proves that Parse resets it to Ansi.
    winsim::RegEncoding encoding = winsim::RegEncoding::Utf16Le;
    ASSERT_TRUE(RegFile::Parse(text, kRoot, root, error, &encoding));
    EXPECT_EQ(encoding, winsim::RegEncoding::Ansi);
    // The write reproduces the input byte for byte, keeping the one-digit dword:7 and the wrapped
    // hex line rather than the writer's own dword:0000000x form.
    EXPECT_EQ(RegFile::Write(root, kRoot, encoding), text);
}

TEST(RegFile, KeysDeeperThanWindowsAllowsAreRefusedWithTheirLine) {
    const auto deep = [](std::size_t levels) {
        std::string path = "[HKEY_LOCAL_MACHINE";
        for (std::size_t i = 0; i < levels; ++i) {
            path += "\\k";
        }
        return "REGEDIT4\n\n" + path + "]\n\"v\"=\"x\"\n";
    };
    RegKey root;
    RegParseError error;
    // 512 levels is still accepted.
    EXPECT_TRUE(RegFile::Parse(deep(512), kRoot, root, error)) << error.message;
    // Written back and read again without trouble at the deepest level allowed.
    EXPECT_EQ(RoundTrip(root), root);
    for (const std::size_t levels : {std::size_t{513}, std::size_t{1000000}}) {
        RegKey fresh(kRoot);
        EXPECT_FALSE(RegFile::Import(deep(levels), kRoot, fresh, error)) << levels;
        EXPECT_EQ(error.line, 3u);
        EXPECT_NE(error.message.find(std::to_string(levels) + " levels deep"), std::string::npos)
            << error.message;
        EXPECT_EQ(fresh, RegKey(kRoot));
    }
}

TEST(RegFile, AcceptsEveryLineEnding) {
    // Lone CR, lone LF and CR LF each end a line, including the line after a continuation
    // backslash.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const std::string text = std::string("Windows Registry Editor Version 5.00") + end + end +
                                 "[HKEY_LOCAL_MACHINE\\A]" + end + "\"V\"=hex:01,\\" + end +
                                 "  02" + end + "@=\"d\"" + end;
        const RegKey root = Parse(text);
        const RegKey* key = root.Find({"A"});
        // Prints the first character of the line end (13 or 10) so the failing variant can be told
        // apart.
        ASSERT_NE(key, nullptr) << "line end " << static_cast<int>(end[0]);
        EXPECT_EQ(key->FindValue("V")->data, (std::vector<std::uint8_t>{1, 2}));
        EXPECT_EQ(key->FindValue("")->data, Sz("d"));
    }
}

// One malformed input and the line its error must name; the empty text has no line and expects 0.
struct BadCase {
    const char* text;
    std::size_t line;
};

class RegFileErrors : public ::testing::TestWithParam<BadCase> {};

// On failure Import must leave the tree exactly as it was. The root with its child Existing still
// equals its copy, so no part of a bad file is applied.
TEST_P(RegFileErrors, NameTheLineAndLeaveTheTreeAlone) {
    RegKey root(kRoot);
    root.CreateChild("Existing");
    const RegKey before = root;
    RegParseError error;
    EXPECT_FALSE(RegFile::Import(GetParam().text, kRoot, root, error));
    EXPECT_EQ(error.line, GetParam().line) << error.message;
    EXPECT_FALSE(error.message.empty());
    EXPECT_EQ(root, before);
}

// Cases in order: empty text, an unknown header, a dword over 8 hex digits, a bad hex digit, a
// misplaced quote in the name, an unterminated string, an unknown value type, a value before any
// section, a foreign root, an unclosed bracket, a line of no known form, and an empty key name
// between two backslashes.
INSTANTIATE_TEST_SUITE_P(
    Errors, RegFileErrors,
    ::testing::Values(BadCase{"", 0}, BadCase{"REGEDIT5\r\n", 1},
                      BadCase{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=dword:123456789\n", 3},
                      BadCase{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:1g\n", 3},
                      BadCase{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x=\"y\"\n", 3},
                      BadCase{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"open\n", 3},
                      BadCase{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=str:abc\n", 3},
                      BadCase{"REGEDIT4\n\"x\"=\"before any key\"\n", 2},
                      BadCase{"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n", 2},
                      BadCase{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", 2},
                      BadCase{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\ngarbage\n", 3},
                      BadCase{"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\\\\B]\n", 2}));

}  // namespace
