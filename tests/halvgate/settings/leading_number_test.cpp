// Numbers typed into fields: their leading decimal digits, held at a limit instead of wrapping.
#include "halvgate/settings/leading_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace halvgate {
namespace {

TEST(LeadingNumber, TakesTheLeadingDigitsAndHoldsAtTheLimit) {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        const char* text;
        std::uint32_t limit;
        std::uint32_t value;
    };
    // Digits stop at the first non-digit, so " 5" and "-5" give 0 and "12ab" gives 12. A value
    // past the limit is held at it, so "4294967296" gives kMax and "9" with limit 5 gives 5. kMax
    // / 60 is 71582788, because 4294967295 / 60 = 71582788.25.
    for (const Case& c : {Case{"90", kMax, 90}, Case{"abc", kMax, 0}, Case{"", kMax, 0},
                          Case{"12ab", kMax, 12}, Case{" 5", kMax, 0}, Case{"-5", kMax, 0},
                          Case{"007", kMax, 7}, Case{"4294967295", kMax, kMax},
                          Case{"4294967296", kMax, kMax}, Case{"99999999999", kMax / 60, kMax / 60},
                          Case{"71582788", kMax / 60, 71582788}, Case{"9", 5, 5}}) {
        // The streamed text names the failing case in the test output.
        EXPECT_EQ(LeadingNumber(c.text, c.limit), c.value) << c.text;
    }
}

}  // namespace
}  // namespace halvgate
