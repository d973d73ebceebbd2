/*
 * Copies a text byte by byte, keeping printable ASCII and writing every other byte as \xNN in
 * upper-case hex, so a tab becomes \x09.
 */
#include "sim/drivers/common/printable_text.h"

#include <cstdio>

namespace simdrv {

std::string Printable(const std::string& text) {
    std::string out;
    char escape[8];
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out;
}

}  // namespace simdrv
