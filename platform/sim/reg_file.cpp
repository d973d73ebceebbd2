/*
 * Holds a registry hive as a tree of keys and reads and writes it in the .reg text that regedit
 * uses. Import decodes the bytes, checks for the REGEDIT4 or 5.00 header and lets a private
 * Importer apply each [key] and value line to a copy of the tree. That copy replaces the caller's
 * tree only when every line has parsed. Write walks the tree depth first under the 5.00 header,
 * giving each value either the exact lines it was read from or a line built by FormatValueLine.
 * Key and value names match case-insensitively throughout, and names and data are held as the ANSI
 * bytes the A functions see.
 */
#include "platform/sim/reg_file.h"

#include <algorithm>

#include "platform/sim/text.h"
#include "platform/sim/utf16_text.h"

namespace winsim {

// ---- the tree -------------------------------------------------------------------------------

const RegKey* RegKey::FindChild(std::string_view name) const {
    // A linear, case-insensitive scan in which the first match wins; CreateChild never adds a
    // second child under a name already present in any case.
    for (const RegKey& child : children_) {
        if (EqualsNoCase(child.name_, name)) {
            return &child;
        }
    }
    return nullptr;
}

RegKey* RegKey::FindChild(std::string_view name) {
    // The non-const overload reuses the const search and strips const from its result, which is
    // sound because `this` is non-const here.
    return const_cast<RegKey*>(static_cast<const RegKey*>(this)->FindChild(name));
}

const RegValue* RegKey::FindValue(std::string_view name) const {
    for (const RegValue& value : values_) {
        if (EqualsNoCase(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

RegKey& RegKey::CreateChild(std::string_view name) {
    // A name matching in any case returns the existing child, so "Run" and "RUN" share one key
    // under its first spelling.
    if (RegKey* existing = FindChild(name)) {
        return *existing;
    }
    // Inserts before the first child that sorts after the name, keeping children in
    // case-insensitive order: with "A" and "C" present, "b" lands between them.
    auto at = std::find_if(children_.begin(), children_.end(), [&](const RegKey& child) {
        return CompareNoCase(child.name_, name) > 0;
    });
    return *children_.insert(at, RegKey(std::string(name)));
}

bool RegKey::RemoveChild(std::string_view name) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const RegKey& child) { return EqualsNoCase(child.name_, name); });
    if (it == children_.end()) {
        return false;
    }
    children_.erase(it);
    return true;
}

// A value named again in another case keeps its first name and position, and only its type, data
// and file lines change. fileLines_ runs parallel to values_, one entry per value, and is empty
// when the line must be rebuilt.
void RegKey::SetValue(RegValue value, std::string fileLines) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        RegValue& existing = values_[i];
        if (EqualsNoCase(existing.name, value.name)) {
            existing.type = value.type;
            existing.data = std::move(value.data);
            fileLines_[i] = std::move(fileLines);
            return;
        }
    }
    values_.push_back(std::move(value));
    fileLines_.push_back(std::move(fileLines));
}

bool RegKey::RemoveValue(std::string_view name) {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const RegValue& value) { return EqualsNoCase(value.name, name); });
    if (it == values_.end()) {
        return false;
    }
    // The index is taken while `it` is still valid; erasing from values_ first would invalidate
    // the iterator.
    fileLines_.erase(fileLines_.begin() + (it - values_.begin()));
    values_.erase(it);
    return true;
}

// Follows each name downward. An empty path yields this key itself, and any missing level gives
// nullptr.
const RegKey* RegKey::Find(const std::vector<std::string>& path) const {
    const RegKey* key = this;
    for (const std::string& part : path) {
        key = key->FindChild(part);
        if (key == nullptr) {
            return nullptr;
        }
    }
    return key;
}

RegKey* RegKey::Find(const std::vector<std::string>& path) {
    return const_cast<RegKey*>(static_cast<const RegKey*>(this)->Find(path));
}

// Names compare exactly here, values must match in order, and children compare recursively through
// this operator; stored file lines take no part.
bool RegKey::operator==(const RegKey& other) const {
    if (name_ != other.name_ || values_.size() != other.values_.size() ||
        children_ != other.children_) {
        return false;
    }
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const RegValue& a = values_[i];
        const RegValue& b = other.values_[i];
        if (a.name != b.name || a.type != b.type || a.data != b.data) {
            return false;
        }
    }
    return true;
}

// ---- reading --------------------------------------------------------------------------------

namespace {

// These are the three types whose data is text, and whose hex form in a 5.00 file is UTF-16LE.
bool IsStringType(win::DWORD type) {
    return type == win::REG_SZ || type == win::REG_EXPAND_SZ || type == win::REG_MULTI_SZ;
}

// Returns 0 to 15 for a hex digit in either case and -1 for anything else, which every caller
// tests before using the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

using ascii::StartsWithNoCase;

bool OnlyBlanks(std::string_view text) {
    return Trim(text).empty();
}

// The text of a file: UTF-16LE input (with its BOM) as UTF-8, so that no character is lost;
// other input as it is, one character a byte.
bool DecodeText(std::string_view bytes, std::string& text, RegEncoding& encoding,
                RegParseError& error) {
    encoding = RegEncoding::Ansi;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        if (bytes.size() % 2 != 0) {
            error = {0, "a UTF-16 file of odd length"};
            return false;
        }
        text = Utf16LeToUtf8(bytes.substr(2));
        encoding = RegEncoding::Utf16Le;
        return true;
    }
    // A UTF-8 mark is stripped, yet the encoding stays Ansi and the rest is kept byte for byte.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes.remove_prefix(3);
    }
    text.assign(bytes);
    return true;
}

// A line ends at CR, LF or CR LF, so "a\r\nb\n\nc" gives "a", "b", "" and "c"; a final terminator
// adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// A quoted text starting at text[pos] == '"': `\\` and `\"` are escapes; any other backslash
// stands for itself. pos ends after the closing quote.
bool ReadQuoted(std::string_view text, std::size_t& pos, std::string& out) {
    out.clear();
    ++pos;
    while (pos < text.size()) {
        const char c = text[pos];
        // Only doubled backslashes and backslash-quote are escapes, so a quoted C:\dir keeps its
        // single backslash.
        if (c == '\\' && pos + 1 < text.size() && (text[pos + 1] == '\\' || text[pos + 1] == '"')) {
            out.push_back(text[pos + 1]);
            pos += 2;
        } else if (c == '"') {
            ++pos;
            return true;
        } else {
            out.push_back(c);
            ++pos;
        }
    }
    // Running off the end means there is no closing quote; pos is then text.size().
    return false;
}

// Reads comma-separated bytes of one or two hex digits with blanks allowed anywhere: "4a, 0,ff"
// gives 4a 00 ff. A third digit starts a new byte without a comma, so "abc" is refused, and a
// leading or doubled comma is an empty byte.
bool ParseHexBytes(std::string_view text, std::vector<std::uint8_t>& out, std::string& why) {
    out.clear();
    std::size_t pos = 0;
    bool expectByte = true;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ' ' || c == '\t') {
            ++pos;
            continue;
        }
        if (c == ',') {
            if (expectByte) {
                why = "an empty byte in hex data";
                return false;
            }
            expectByte = true;
            ++pos;
            continue;
        }
        if (!expectByte) {
            why = "a comma is missing between hex bytes";
            return false;
        }
        int value = 0;
        int digits = 0;
        while (pos < text.size() && HexDigit(text[pos]) >= 0 && digits < 2) {
            value = value * 16 + HexDigit(text[pos]);
            ++digits;
            ++pos;
        }
        if (digits == 0) {
            why = std::string("\"") + c + "\" is not a hex digit";
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(value));
        expectByte = false;
    }
    return true;
}

// UTF-16LE bytes of a 5.00 file become the ANSI bytes the A functions see.
std::vector<std::uint8_t> NarrowUtf16(const std::vector<std::uint8_t>& data) {
    // Data of odd length is not whole UTF-16 units and is returned unchanged.
    if (data.size() % 2 != 0) {
        return data;
    }
    std::vector<std::uint8_t> narrow;
    narrow.reserve(data.size() / 2);
    for (std::size_t i = 0; i < data.size(); i += 2) {
        // Each little-endian unit below 256 becomes that byte and any other becomes '?': 41 00 e9
        // 00 3a 26 gives 41 e9 3f.
        const unsigned unit = data[i] | (static_cast<unsigned>(data[i + 1]) << 8);
        narrow.push_back(unit < 256 ? static_cast<std::uint8_t>(unit) : '?');
    }
    return narrow;
}

// Applies one file's lines to the tree it was given, which Import makes a copy. error_ receives
// the first failure with its line number, and current_ tracks the key that the following value
// lines belong to.
class Importer {
  public:
    Importer(std::string_view rootName, RegKey& root, RegParseError& error)
        : rootName_(rootName), root_(root), error_(error) {}

    RegEncoding Encoding() const { return encoding_; }

    bool Run(std::string_view bytes) {
        std::string text;
        if (!DecodeText(bytes, text, encoding_, error_)) {
            return false;
        }
        const std::vector<std::string_view> lines = SplitLines(text);
        std::size_t i = 0;
        while (i < lines.size() && OnlyBlanks(lines[i])) {
            ++i;
        }
        if (i == lines.size()) {
            return Fail(0, "the file is empty (no REGEDIT4 or Windows Registry Editor header)");
        }
        const std::string_view header = Trim(lines[i]);
        // Only the 5.00 header sets unicodeStrings_, which both narrows hex string data and keeps
        // source lines for writing back.
        if (header == RegFile::kHeader5) {
            unicodeStrings_ = true;
        } else if (header != RegFile::kHeader4) {
            return Fail(i + 1,
                        "expected the header \"Windows Registry Editor Version 5.00\" or "
                        "\"REGEDIT4\"");
        }
        for (++i; i < lines.size(); ++i) {
            std::string_view line = Trim(lines[i]);
            // Line numbers are 1-based, and a value continued over several lines reports the line
            // it started on.
            const std::size_t lineNumber = i + 1;
            if (line.empty() || line.front() == ';') {
                continue;
            }
            if (line.front() == '[') {
                if (!KeyLine(line, lineNumber)) {
                    return false;
                }
                continue;
            }
            if (line.front() != '"' && line.front() != '@') {
                return Fail(lineNumber, "expected [key], \"name\"=, @= or a ; comment");
            }
            // A value's data may go on over lines that end with a backslash.
            std::string joined(line);
            // raw keeps the untrimmed source lines joined by CR LF so that they can be written
            // back verbatim, while joined is the trimmed text with each continuing backslash
            // removed.
            std::string raw(lines[i]);
            // A continuation is taken only for hex data and only while a next line exists. A
            // backslash at the end of the last line stays in the text, where ParseHexBytes rejects
            // it.
            while (!joined.empty() && joined.back() == '\\' && IsHexContinuation(joined) &&
                   i + 1 < lines.size()) {
                joined.pop_back();
                ++i;
                joined += std::string(Trim(lines[i]));
                raw += "\r\n";
                raw += lines[i];
            }
            if (!ValueLine(joined, raw, lineNumber)) {
                return false;
            }
        }
        return true;
    }

  private:
    bool Fail(std::size_t line, std::string message) {
        error_ = {line, std::move(message)};
        return false;
    }

    // A name or text of the file as the A functions see it.
    std::string Narrow(std::string_view text) const {
        // In a UTF-16 file, names and strings are converted from the decoded UTF-8 to ANSI; an
        // ANSI file's text already has that form.
        return encoding_ == RegEncoding::Utf16Le ? Utf8ToAnsi(text) : std::string(text);
    }

    // A trailing backslash continues a line only in hex data (a string may end in one).
    static bool IsHexContinuation(std::string_view line) {
        // A quick first test: a line with no "=hex" anywhere cannot continue.
        const std::size_t eq = line.find("=hex");
        if (eq == std::string_view::npos) {
            return false;
        }
        // The '=' must follow the name, not sit inside a quoted name or string.
        std::size_t pos = 0;
        if (line.front() == '"') {
            std::string name;
            if (!ReadQuoted(line, pos, name)) {
                return false;
            }
        } else {
            // The only unquoted name Run passes on is the single '@', so the '=' is looked for
            // right after it.
            pos = 1;
        }
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
            ++pos;
        }
        if (pos >= line.size() || line[pos] != '=') {
            return false;
        }
        ++pos;
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
            ++pos;
        }
        return StartsWithNoCase(line.substr(pos), "hex");
    }

    bool KeyLine(std::string_view line, std::size_t lineNumber) {
        // The last ']' closes the path, so a key name may itself contain ']'.
        const std::size_t close = line.rfind(']');
        if (close == std::string_view::npos || close == 0) {
            return Fail(lineNumber, "a key line must end with ]");
        }
        if (!OnlyBlanks(line.substr(close + 1))) {
            return Fail(lineNumber, "text after the ] of a key line");
        }
        std::string_view path = line.substr(1, close - 1);
        // Counted before anything is built: a path of a million levels is refused as cheaply as
        // one of 513.
        const auto levels = static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\'));
        // Backslashes count the levels below the hive name: [HKEY_CURRENT_USER\Software\X] is 2
        // deep. A leading '-' is still part of the path here and does not change the count.
        if (levels > RegKey::kMaxDepth) {
            return Fail(lineNumber, "the key is " + std::to_string(levels) +
                                        " levels deep; Windows allows " +
                                        std::to_string(RegKey::kMaxDepth));
        }
        bool remove = false;
        // [-path] deletes the key with everything under it instead of opening it.
        if (!path.empty() && path.front() == '-') {
            remove = true;
            path.remove_prefix(1);
        }
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splitting at every backslash keeps empty parts, so a doubled or trailing backslash
        // leaves an empty name that is refused below.
        for (std::size_t j = 0; j <= path.size(); ++j) {
            if (j == path.size() || path[j] == '\\') {
                parts.emplace_back(path.substr(start, j - start));
                start = j + 1;
            }
        }
        // The first part must name the hive being read, in any case; "[]" yields one empty part
        // and fails here.
        if (parts.empty() || !EqualsNoCase(Narrow(parts.front()), rootName_)) {
            return Fail(lineNumber, "the key \"" + std::string(path) + "\" is not under " +
                                        std::string(rootName_));
        }
        parts.erase(parts.begin());
        for (const std::string& part : parts) {
            if (part.empty()) {
                return Fail(lineNumber, "an empty key name in \"" + std::string(path) + "\"");
            }
        }
        if (remove) {
            // Values under a deleted key have nowhere to go. Clearing current_ while inKey_ stays
            // true makes ValueLine accept and drop them.
            current_ = nullptr;
            if (parts.empty()) {
                return Fail(lineNumber, "the root key cannot be deleted");
            }
            std::vector<std::string> names;
            for (const std::string& part : parts) {
                names.push_back(Narrow(part));
            }
            const std::string last = names.back();
            names.pop_back();
            // Deleting a key that is not there, or whose parent is missing, is not an error.
            if (RegKey* parent = root_.Find(names)) {
                parent->RemoveChild(last);
            }
            return true;
        }
        RegKey* key = &root_;
        for (const std::string& part : parts) {
            const std::string name = Narrow(part);
            // An existing key is reused under its first spelling; a file spelling is recorded only
            // for keys created here.
            if (RegKey* existing = key->FindChild(name)) {
                key = existing;
                continue;
            }
            key = &key->CreateChild(name);
            // In a UTF-16 file, a name that does not survive the trip to ANSI and back keeps its
            // file spelling. WriteKey prefers that spelling, so the original characters are
            // written again.
            if (encoding_ == RegEncoding::Utf16Le && AnsiToUtf8(name) != part) {
                key->SetFileName(part);
            }
        }
        current_ = key;
        inKey_ = true;
        return true;
    }

    bool ValueLine(std::string_view line, std::string_view raw, std::size_t lineNumber) {
        RegValue value;
        std::size_t pos = 0;
        // '@' is the default value, whose name stays empty.
        if (line.front() == '@') {
            pos = 1;
        } else if (!ReadQuoted(line, pos, value.name)) {
            return Fail(lineNumber, "the value name has no closing quote");
        }
        value.name = Narrow(value.name);
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
            ++pos;
        }
        if (pos >= line.size() || line[pos] != '=') {
            return Fail(lineNumber, "expected = after the value name");
        }
        ++pos;
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
            ++pos;
        }
        const std::string_view data = line.substr(pos);
        // This is checked after the name and '=' are read, so a malformed line before any key
        // reports its syntax fault first.
        if (!inKey_) {
            return Fail(lineNumber, "a value before the first [key]");
        }
        // name=- deletes the value; under a deleted key it does nothing.
        if (Trim(data) == "-") {
            if (current_ != nullptr) {
                current_->RemoveValue(value.name);
            }
            return true;
        }
        if (!data.empty() && data.front() == '"') {
            std::size_t end = 0;
            std::string text;
            if (!ReadQuoted(data, end, text)) {
                return Fail(lineNumber, "the string has no closing quote");
            }
            if (!OnlyBlanks(data.substr(end))) {
                return Fail(lineNumber, "text after the closing quote of a string");
            }
            // A quoted string becomes REG_SZ with one terminating zero byte: "ab" gives 61 62 00.
            value.type = win::REG_SZ;
            text = Narrow(text);
            value.data.assign(text.begin(), text.end());
            value.data.push_back(0);
        } else if (StartsWithNoCase(data, "dword:")) {
            const std::string_view digits = Trim(data.substr(6));
            // One to eight digits, so the number always fits in 32 bits.
            if (digits.empty() || digits.size() > 8) {
                return Fail(lineNumber, "dword: takes 1 to 8 hex digits");
            }
            std::uint32_t number = 0;
            for (char c : digits) {
                if (HexDigit(c) < 0) {
                    return Fail(lineNumber, "dword: takes 1 to 8 hex digits");
                }
                number = number * 16 + static_cast<std::uint32_t>(HexDigit(c));
            }
            value.type = win::REG_DWORD;
            // Stored little-endian: dword:0000012a gives 2a 01 00 00.
            value.data = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                          static_cast<std::uint8_t>(number >> 16),
                          static_cast<std::uint8_t>(number >> 24)};
        } else if (StartsWithNoCase(data, "hex")) {
            std::size_t at = 3;
            value.type = win::REG_BINARY;
            // hex(N) gives the type in 1 to 8 hex digits: hex(2) is type 2, REG_EXPAND_SZ. Plain
            // hex: keeps REG_BINARY.
            if (at < data.size() && data[at] == '(') {
                const std::size_t close = data.find(')', at);
                if (close == std::string_view::npos || close == at + 1 || close - at - 1 > 8) {
                    return Fail(lineNumber, "hex(N): needs a type number in hex");
                }
                std::uint32_t type = 0;
                for (std::size_t j = at + 1; j < close; ++j) {
                    if (HexDigit(data[j]) < 0) {
                        return Fail(lineNumber, "hex(N): needs a type number in hex");
                    }
                    type = type * 16 + static_cast<std::uint32_t>(HexDigit(data[j]));
                }
                value.type = type;
                at = close + 1;
            }
            if (at >= data.size() || data[at] != ':') {
                return Fail(lineNumber, "expected : after hex");
            }
            std::string why;
            std::string_view bytes = data.substr(at + 1);
            while (!bytes.empty() && (bytes.back() == ',' || bytes.back() == ' ')) {
                bytes.remove_suffix(1);  // a trailing comma before the end is tolerated
            }
            if (!ParseHexBytes(bytes, value.data, why)) {
                return Fail(lineNumber, why);
            }
            // In a 5.00 file, the hex data of the string types is UTF-16LE and is narrowed to the
            // ANSI bytes programs read.
            if (unicodeStrings_ && IsStringType(value.type)) {
                value.data = NarrowUtf16(value.data);
            }
        } else {
            return Fail(lineNumber, "expected \"text\", dword:, hex: or hex(N): after =");
        }
        // REGEDIT4 lines mean other bytes under the 5.00 header that is written back, and a
        // value named again in another case keeps its first name, which its new line lacks.
        const RegValue* earlier = current_ != nullptr ? current_->FindValue(value.name) : nullptr;
        std::string fileLines;
        // Source lines are kept only from a 5.00 file, and not when the value was named before in
        // another spelling. An empty string makes WriteKey rebuild the line.
        if (unicodeStrings_ && (earlier == nullptr || earlier->name == value.name)) {
            fileLines = std::string(raw);
        }
        // Under a deleted key, the parsed value is discarded.
        if (current_ != nullptr) {
            current_->SetValue(std::move(value), std::move(fileLines));
        }
        return true;
    }

    std::string_view rootName_;
    RegKey& root_;
    RegParseError& error_;
    RegKey* current_ = nullptr;  // nullptr after [-KEY]: its values are ignored
    // Set by the first key line, whether it deletes or not; a value line before any key line
    // fails.
    bool inKey_ = false;
    bool unicodeStrings_ = false;  // 5.00 files hold hex string data as UTF-16LE
    RegEncoding encoding_ = RegEncoding::Ansi;
};

// ---- writing --------------------------------------------------------------------------------

std::string Escape(std::string_view text) {
    // Prefixes each backslash and double quote with a backslash, which ReadQuoted undoes: a"b\c
    // becomes a\"b\\c.
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

// A REG_SZ is written as "text" when that reads back to the same bytes.
bool WritableAsString(const RegValue& value) {
    // The value needs exactly one zero at the end and no zero, CR or LF before it. Otherwise it is
    // written as hex(1): with widened bytes.
    if (value.type != win::REG_SZ || value.data.empty() || value.data.back() != 0) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < value.data.size(); ++i) {
        const std::uint8_t c = value.data[i];
        if (c == 0 || c == '\r' || c == '\n') {
            return false;
        }
    }
    return true;
}

// Lower-case hex without leading zeros; the do-while gives type 0 the single digit "0".
std::string HexType(win::DWORD type) {
    static const char* const kDigits = "0123456789abcdef";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[type % 16]);
        type /= 16;
    } while (type != 0);
    return digits;
}

// Writes a key and its subkeys; for a UTF-16 file the text is UTF-8, what programs set
// (ANSI) converted to it.
void WriteKey(const RegKey& key, const std::string& path, bool isRoot, bool utf8,
              std::string& out) {
    // The root gets a header line only when it has values. Every other key gets one even when
    // empty, so empty keys are written out and read back.
    if (!isRoot || !key.Values().empty()) {
        out += "\r\n[" + path + "]\r\n";
        for (std::size_t i = 0; i < key.Values().size(); ++i) {
            // Lines kept from a 5.00 file go out verbatim, continuation lines included. Other
            // lines are rebuilt and, for a UTF-16 file, converted from ANSI to the UTF-8 this text
            // is built in.
            if (!key.FileLinesOf(i).empty()) {
                out += key.FileLinesOf(i);
            } else {
                const std::string line = RegFile::FormatValueLine(key.Values()[i]);
                out += utf8 ? AnsiToUtf8(line) : line;
            }
            out += "\r\n";
        }
    }
    for (const RegKey& child : key.Children()) {
        // A recorded file spelling wins over the key's ANSI name.
        const std::string name = !child.FileName().empty() ? child.FileName()
                                 : utf8                    ? AnsiToUtf8(child.Name())
                                                           : child.Name();
        WriteKey(child, path + "\\" + name, false, utf8, out);
    }
}

}  // namespace

std::string RegFile::FormatValueLine(const RegValue& value) {
    // An empty name is the default value, written as @.
    std::string line = value.name.empty() ? "@=" : "\"" + Escape(value.name) + "\"=";
    if (WritableAsString(value)) {
        const std::string text(value.data.begin(), value.data.end() - 1);
        return line + "\"" + Escape(text) + "\"";
    }
    // A REG_DWORD of any other size falls through to hex(4):.
    if (value.type == win::REG_DWORD && value.data.size() == 4) {
        const std::uint32_t number = value.data[0] |
                                     (static_cast<std::uint32_t>(value.data[1]) << 8) |
                                     (static_cast<std::uint32_t>(value.data[2]) << 16) |
                                     (static_cast<std::uint32_t>(value.data[3]) << 24);
        char digits[9];
        static const char* const kDigits = "0123456789abcdef";
        // Eight digits with leading zeros, most significant first: 0x12a gives dword:0000012a.
        for (int i = 0; i < 8; ++i) {
            digits[i] = kDigits[(number >> (28 - 4 * i)) & 0xF];
        }
        digits[8] = '\0';
        return line + "dword:" + digits;
    }
    std::vector<std::uint8_t> bytes = value.data;
    // Each byte of string-type data is widened with a zero high byte, which NarrowUtf16 reverses
    // for every byte. REG_SZ text refused by WritableAsString is written this way too.
    if (IsStringType(value.type)) {  // 5.00 files hold string data as UTF-16LE
        bytes.clear();
        for (std::uint8_t c : value.data) {
            bytes.push_back(c);
            bytes.push_back(0);
        }
    }
    line += value.type == win::REG_BINARY ? "hex:" : "hex(" + HexType(value.type) + "):";
    // After a comma, once the line has reached 77 columns, wrap with a backslash and go on two
    // blanks in, as regedit does.
    static const char* const kDigits = "0123456789abcdef";
    // With "@=hex:" the column starts at 6, and each byte with its comma adds 3. The first line
    // therefore holds 24 bytes (reaching column 78), and each continuation line holds 25 (from
    // column 2 to 77). The last byte gets no comma and never wraps.
    std::size_t column = line.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        line.push_back(kDigits[bytes[i] >> 4]);
        line.push_back(kDigits[bytes[i] & 0xF]);
        column += 2;
        if (i + 1 == bytes.size()) {
            break;
        }
        line.push_back(',');
        ++column;
        if (column >= 77) {
            line += "\\\r\n  ";
            column = 2;
        }
    }
    return line;
}

bool RegFile::Import(std::string_view bytes, std::string_view rootName, RegKey& root,
                     RegParseError& error, RegEncoding* encoding) {
    // Works on a copy so that a file failing halfway leaves root as it was; the encoding is
    // reported only on success.
    RegKey work = root;
    Importer importer(rootName, work, error);
    if (!importer.Run(bytes)) {
        return false;
    }
    root = std::move(work);
    if (encoding != nullptr) {
        *encoding = importer.Encoding();
    }
    return true;
}

bool RegFile::Parse(std::string_view bytes, std::string_view rootName, RegKey& root,
                    RegParseError& error, RegEncoding* encoding) {
    // Starts from an empty root, so the result holds only what the file says, and [-key] lines
    // have nothing to delete.
    RegKey fresh{std::string(rootName)};
    if (!Import(bytes, rootName, fresh, error, encoding)) {
        return false;
    }
    root = std::move(fresh);
    return true;
}

std::string RegFile::Write(const RegKey& root, std::string_view rootName, RegEncoding encoding) {
    const bool utf16 = encoding == RegEncoding::Utf16Le;
    // The 5.00 header is written even for an ANSI file, because FormatValueLine writes string-type
    // hex data as UTF-16LE.
    std::string out = std::string(kHeader5) + "\r\n";
    WriteKey(root, std::string(rootName), true, utf16, out);
    out += "\r\n";
    if (!utf16) {
        return out;
    }
    // The text, built as UTF-8, becomes UTF-16LE behind the FF FE mark.
    return "\xFF\xFE" + Utf8ToUtf16Le(out);
}

}  // namespace winsim
