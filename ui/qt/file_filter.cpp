/*
 * Parses filter strings of the form description|patterns|...|| into FileFilter entries and tests
 * file names against their ';'-separated wildcard patterns. Letters are compared through
 * SameNoCase, and "*.*" matches every name.
 */
#include "ui/qt/file_filter.h"

#include "platform/ascii_case.h"

namespace ui::qtbackend {
namespace {

// Cuts at every separator and keeps empty pieces, so n separators give n+1 parts: "a||b" gives a,
// empty, b, and empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

using ascii::SameNoCase;

bool Match(const char* name, const char* pattern) {
    // Greedy wildcard match with one backtracking point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && SameNoCase(*pattern, *name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            // A mismatch after a '*' lets that star take one more character of the name, then
            // retries the rest of the pattern from there.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(const std::string& filter) {
    std::vector<FileFilter> filters;
    const std::vector<std::string> parts = Split(filter, '|');
    // Pieces are taken in pairs, and an unpaired last piece is dropped. "Text|*.txt;*.log||"
    // splits into Text, *.txt;*.log, empty, empty: that gives one entry, then the empty pair stops
    // the loop.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) {
            break;  // the closing "||"
        }
        FileFilter entry;
        entry.description = parts[i];
        for (const std::string& pattern : Split(parts[i + 1], ';')) {
            if (!pattern.empty()) {
                entry.patterns.push_back(pattern);
            }
        }
        filters.push_back(std::move(entry));
    }
    return filters;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // Matched here because Match would need a literal dot: "README" passes this test but would
    // fail "*.*" in Match.
    if (pattern == "*.*") {
        return true;
    }
    return Match(name.c_str(), pattern.c_str());
}

bool MatchesFilter(const std::string& name, const FileFilter& filter) {
    for (const std::string& pattern : filter.patterns) {
        if (MatchesPattern(name, pattern)) {
            return true;
        }
    }
    return false;
}

}  // namespace ui::qtbackend
