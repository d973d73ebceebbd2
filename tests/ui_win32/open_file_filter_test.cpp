/*
 * Checks that WindowsFilter turns a bar-separated filter list into NUL-separated strings ending in
 * two NULs.
 */
#include "ui/win32/open_file_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace ui::win32 {
namespace {

using namespace std::string_literals;

TEST(OpenFileFilter, BarsBecomeNulsAndTheListEndsWithTwo) {
    struct Case {
        std::string mfc;
        std::string windows;
    };
    // The s suffix keeps the embedded NULs. Extra closing bars collapse, and empty input gives a
    // single NUL.
    const Case cases[] = {
        {"Programs (*.exe)|*.exe|All Files (*.*)|*.*||",
         "Programs (*.exe)\0*.exe\0All Files (*.*)\0*.*\0\0"s},
        // Without the closing bars the list still ends as Windows needs.
        {"All Files (*.*)|*.*", "All Files (*.*)\0*.*\0\0"s},
        {"All Files (*.*)|*.*|||", "All Files (*.*)\0*.*\0\0"s},
        {"", "\0"s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsFilter(c.mfc), c.windows) << c.mfc;
    }
}

}  // namespace
}  // namespace ui::win32
