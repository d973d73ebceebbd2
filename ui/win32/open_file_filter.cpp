#include "ui/win32/open_file_filter.h"

namespace ui::win32 {

std::string WindowsFilter(const std::string& mfcFilter) {
    std::string filter = mfcFilter;
    for (char& c : filter) {
        if (c == '|') {
            c = '\0';
        }
    }
    // Whatever the ending, the last pair ends with one NUL and the list with another.
    while (!filter.empty() && filter.back() == '\0') {
        filter.pop_back();
    }
    if (!filter.empty()) {
        filter.push_back('\0');
    }
    filter.push_back('\0');
    return filter;
}

}  // namespace ui::win32
