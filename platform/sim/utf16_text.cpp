/*
 * Converts between UTF-16LE bytes, UTF-8 and Latin-1 ANSI bytes. Utf16LeToUtf8 joins surrogate
 * pairs where it can and encodes every other unit, unpaired surrogates included, as its own UTF-8
 * sequence through AppendUtf8. Utf8ToUtf16Le and Utf8ToAnsi walk the text with Decode, which
 * accepts those surrogate sequences, and read a byte that starts no valid sequence as one Latin-1
 * character. AnsiToUtf8 maps each byte to the code point of the same value.
 */
#include "platform/sim/utf16_text.h"

#include <cstdint>

namespace winsim {
namespace {

// Picks the sequence length from the code point's range, e.g. 0xE9 gives 0xC0|3 = 0xC3 and
// 0x80|0x29 = 0xA9. Callers pass at most 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Low byte first; callers pass values below 0x10000.
void AppendUnit(std::string& out, std::uint32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

// The code point of the UTF-8 sequence at text[pos], with its length; 0 when no valid
// sequence starts there. Three-byte surrogates (from unpaired units) are accepted.
std::size_t Decode(std::string_view text, std::size_t pos, std::uint32_t& code) {
    // Reads relative to pos; continuation bytes are read only after the length check below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
        min = 0x10000;
    } else {
        // Continuation bytes (0x80..0xBF) and 0xF8 and above start no sequence.
        return 0;
    }
    if (pos + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // The minimum rejects overlong forms, e.g. C0 80 decodes to 0, below 0x80; surrogate values
    // pass.
    if (code < min || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

}  // namespace

std::string Utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto unitAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    };
    // Stops when fewer than two bytes remain, which drops an odd last byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t unit = unitAt(i);
        // A high surrogate pairs only with a following low one, e.g. units 0xD83D, 0xDE00 give
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // With the loop's own step this skips both units.
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, unit);
    }
    return out;
}

std::string Utf8ToUtf16Le(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t pos = 0; pos < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = Decode(text, pos, code);
        if (length == 0) {
            // An invalid byte becomes the unit of its value, e.g. a lone 0xE9 becomes 0x00E9.
            AppendUnit(out, static_cast<unsigned char>(text[pos]));
            ++pos;
            continue;
        }
        pos += length;
        if (code >= 0x10000) {
            // The inverse of the pairing above: 0x1F600 becomes 0xF600, giving 0xD83D and 0xDE00.
            code -= 0x10000;
            AppendUnit(out, 0xD800 + (code >> 10));
            AppendUnit(out, 0xDC00 + (code & 0x3FF));
        } else {
            AppendUnit(out, code);
        }
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = Decode(text, pos, code);
        if (length == 0) {
            out.push_back(text[pos]);
            ++pos;
            continue;
        }
        pos += length;
        // Code points below 0x100 are their Latin-1 byte; an invalid byte is copied as is,
        // matching Utf8ToUtf16Le.
        out.push_back(code < 0x100 ? static_cast<char>(code) : '?');
    }
    return out;
}

std::string AnsiToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace winsim
