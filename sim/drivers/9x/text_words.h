// The small text forms of the 9x driver's files: a text as one word ("=" and the text with
// blanks, controls, '%' and bytes above 0x7E written as %XX, so that "=" alone is the empty
// text), bytes as lower-case hex, and numbers that must fill the whole word.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim9x {

std::string TextWord(std::string_view text);
std::optional<std::string> ParseTextWord(std::string_view word);

std::string HexBytes(std::span<const std::uint8_t> bytes);
// Exactly bytes.size() bytes from 2 * size hex digits.
bool ParseHexBytes(std::string_view text, std::span<std::uint8_t> bytes);

// The blank-separated words of a line.
std::vector<std::string_view> SplitWords(std::string_view line);

// A decimal number (hex with base 16) filling the whole word, at most `max`.
template <class T>
bool ParseNumber(std::string_view text, T& out, T max, int base = 10) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace sim9x
