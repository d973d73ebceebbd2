/*
 * Converts between raw texts and single blank-free words, and between byte arrays and lower-case
 * hex, for the 9x driver's text files. TextWord and ParseTextWord are inverses for any text: "A
 * B%" becomes "=A%20B%25" and decodes back. ParseTextWord also accepts upper-case hex digits after
 * '%', so a hand-edited word can differ from what TextWord writes and still give the same text.
 * SplitWords breaks a line into such words at spaces and tabs only.
 */
#include "sim/drivers/9x/text_words.h"

namespace sim9x {
namespace {

// Indexed by a nibble 0 to 15, so both writers produce lower-case digits only.
constexpr char kHexDigits[] = "0123456789abcdef";

// -1 marks a character that is not a hex digit; callers test for a negative result rather than
// range-checking the character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Only printable ASCII other than '%' may appear as itself; the space (0x20), controls, DEL and
// bytes above 0x7E are escaped, which keeps every word free of the blanks SplitWords cuts at.
bool Plain(unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '%';
}

}  // namespace

std::string TextWord(std::string_view text) {
    std::string word = "=";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (Plain(c)) {
            word.push_back(ch);
        } else {
            // Example: byte 0xE9 gives '%', kHexDigits[0xE] and kHexDigits[9], so "%e9".
            word.push_back('%');
            word.push_back(kHexDigits[c >> 4]);
            word.push_back(kHexDigits[c & 0xF]);
        }
    }
    return word;
}

std::optional<std::string> ParseTextWord(std::string_view word) {
    // The leading "=" is what lets the empty text be a word at all: "=" decodes to "", while an
    // empty word is refused.
    if (word.empty() || word.front() != '=') {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 1; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c != '%') {
            // A raw blank or control character inside the word means it was not written by
            // TextWord, so the whole word is refused.
            if (!Plain(c)) {
                return std::nullopt;
            }
            text.push_back(word[i]);
            continue;
        }
        // '%' needs two more characters: in "=ab%4" the '%' sits at index 3 and 3 + 2 >= 5, so the
        // truncated escape is refused instead of reading past the end.
        if (i + 2 >= word.size()) {
            return std::nullopt;
        }
        const int hi = HexValue(word[i + 1]);
        const int lo = HexValue(word[i + 2]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        text.push_back(static_cast<char>((hi << 4) | lo));
        // Skips the two digits just consumed; the loop's own increment then moves past the '%'.
        i += 2;
    }
    return text;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t b : bytes) {
        text.push_back(kHexDigits[b >> 4]);
        text.push_back(kHexDigits[b & 0xF]);
    }
    return text;
}

bool ParseHexBytes(std::string_view text, std::span<std::uint8_t> bytes) {
    // The length is checked first so that the loop can read two digits per byte without bounds
    // checks; "abc" against a one-byte span is refused.
    if (text.size() != bytes.size() * 2) {
        return false;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int hi = HexValue(text[2 * i]);
        const int lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        bytes[i] = static_cast<std::uint8_t>((hi << 4) | lo);
    }
    return true;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < line.size()) {
        // Runs of blanks, and blanks at either end of the line, produce no empty words.
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) {
            ++start;
        }
        std::size_t stop = start;
        while (stop < line.size() && line[stop] != ' ' && line[stop] != '\t') {
            ++stop;
        }
        if (stop > start) {
            words.push_back(line.substr(start, stop - start));
        }
        start = stop;
    }
    return words;
}

}  // namespace sim9x
