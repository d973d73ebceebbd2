// The text conversions of UTF-16 .reg files. A UTF-16LE file is read as UTF-8 so that every
// character survives a rewrite; what the A functions see is its ANSI form (Latin-1, '?' for
// characters beyond). Unpaired surrogates are carried as their own three-byte sequences, so
// that any UTF-16 text converts back to the very same units.
#pragma once

#include <string>
#include <string_view>

namespace winsim {

// UTF-16LE bytes (no BOM; an odd last byte is ignored) as UTF-8.
std::string Utf16LeToUtf8(std::string_view bytes);
// UTF-8 (as Utf16LeToUtf8 makes it) as UTF-16LE bytes; a byte that starts no valid sequence
// stands for the Latin-1 character of that value.
std::string Utf8ToUtf16Le(std::string_view text);
// The ANSI bytes the A functions see for UTF-8 text: Latin-1, '?' beyond.
std::string Utf8ToAnsi(std::string_view text);
// ANSI (Latin-1) bytes as UTF-8.
std::string AnsiToUtf8(std::string_view text);

}  // namespace winsim
