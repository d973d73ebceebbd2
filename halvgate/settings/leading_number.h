// Numbers typed into fields are taken as their leading decimal digits: "90" is 90, "12ab" is 12,
// "abc" and "" are 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace halvgate {

// The value of the leading digits, held at `limit` when it would pass it, so that a long run of
// digits never wraps around.
std::uint32_t LeadingNumber(std::string_view text, std::uint32_t limit);

}  // namespace halvgate
