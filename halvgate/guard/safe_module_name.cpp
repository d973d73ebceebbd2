/*
 * Builds the safe-module record for a scanned program file and orders records by their name field,
 * with ASCII letters folded to lower case.
 */
#include "halvgate/guard/safe_module_name.h"

#include <algorithm>

namespace halvgate {
namespace {

// Only A to Z change; bytes 128 and up pass through unchanged.
constexpr std::uint8_t Fold(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

bool IsProgramExtension(std::string_view ext) {
    if (ext.size() != 3) {
        return false;
    }
    std::string upper(ext);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper == "EXE" || upper == "COM";
}

}  // namespace

bool MakeSafeModuleRecord(std::string_view fileName, SafeModuleBytes& record) {
    using L = SafeModuleLayout;
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || fileName.size() > L::kMaxFileNameChars ||
        fileName.find('\0') != std::string_view::npos ||
        !IsProgramExtension(fileName.substr(dot + 1))) {
        return false;
    }
    record.fill(0);
    std::copy(fileName.begin(), fileName.end(), record.begin() + L::kNameOffset);
    // Zeroing the dot splits the field into name and extension, both zero-terminated: Notepad.exe
    // becomes NOTEPAD, 0, exe once the loop below upper-cases the part before the dot.
    record[L::kNameOffset + dot] = 0;
    std::copy(L::kOptions.begin(), L::kOptions.end(), record.begin() + L::kOptionsOffset);
    for (std::size_t i = 0; i < dot; ++i) {
        std::uint8_t& c = record[L::kNameOffset + i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<std::uint8_t>(c - 'a' + 'A');
        }
    }
    return true;
}

// Stops at the first zero, the one that replaced the dot, so the extension plays no part: records
// built from NOTEPAD.EXE and notepad.com compare equal.
int CompareModuleNames(const std::uint8_t* a, const std::uint8_t* b) {
    const std::uint8_t* nameA = a + SafeModuleLayout::kNameOffset;
    const std::uint8_t* nameB = b + SafeModuleLayout::kNameOffset;
    for (std::size_t i = 0; i < SafeModuleLayout::kNameSize; ++i) {
        const std::uint8_t ca = Fold(nameA[i]);
        const std::uint8_t cb = Fold(nameB[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        if (ca == 0) {
            return 0;
        }
    }
    // A field with no zero byte compares equal once all kNameSize bytes match.
    return 0;
}

std::string FoldedModuleName(const std::uint8_t* record) {
    const std::uint8_t* name = record + SafeModuleLayout::kNameOffset;
    std::string folded;
    for (std::size_t i = 0; i < SafeModuleLayout::kNameSize && name[i] != 0; ++i) {
        folded.push_back(static_cast<char>(Fold(name[i])));
    }
    return folded;
}

}  // namespace halvgate
