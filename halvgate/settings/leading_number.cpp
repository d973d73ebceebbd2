#include "halvgate/settings/leading_number.h"

namespace halvgate {

std::uint32_t LeadingNumber(std::string_view text, std::uint32_t limit) {
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        const auto digit = static_cast<std::uint32_t>(c - '0');
        if (digit > limit || value > (limit - digit) / 10) {
            return limit;
        }
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace halvgate
