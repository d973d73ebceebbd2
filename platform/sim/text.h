// Small text helpers of the simulated PC: Windows compares names without regard to ASCII case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_case.h"

namespace winsim {

constexpr char AsciiLower(char c) {
    return ascii::Lower(c);
}
constexpr char AsciiUpper(char c) {
    return ascii::Upper(c);
}
using ascii::CompareNoCase;
using ascii::EqualsNoCase;

inline std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = AsciiLower(c);
    }
    return out;
}

inline std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = AsciiUpper(c);
    }
    return out;
}

inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits on any of the separator characters, dropping empty parts.
inline std::vector<std::string> SplitPath(std::string_view text, std::string_view separators) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (separators.find(c) != std::string_view::npos) {
            if (!current.empty()) {
                parts.push_back(current);
            }
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        parts.push_back(current);
    }
    return parts;
}

}  // namespace winsim

namespace winsim {

// The folder of a Windows path ("C:\A\b.exe" -> "C:\A", "C:\b.exe" -> "C:\"); "" without one.
inline std::string WindowsFolderOf(const std::string& windowsPath) {
    const std::size_t slash = windowsPath.find_last_of('\\');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 2 ? windowsPath.substr(0, 3) : windowsPath.substr(0, slash);
}

inline std::string JoinWindowsPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

}  // namespace winsim
