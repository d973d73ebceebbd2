// One registry hive as a tree, and its text form: the .reg files of regedit. Reads ANSI REGEDIT4,
// ANSI "Windows Registry Editor Version 5.00" and the UTF-16LE (with BOM) 5.00 files that regedit
// writes; writes 5.00 with CRLF line ends, keys sorted, long hex data wrapped at 77 columns, in
// the encoding the file had (a UTF-16 hive stays UTF-16). A value read from a 5.00 file keeps
// its lines, and a key its spelling, so that what no program touched is written back byte for
// byte, characters beyond Latin-1 included; programs see and set ANSI text. Importing a file
// applies it in order: keys and values are set, `"name"=-` deletes a value and `[-KEY]` a key
// with everything beneath it. Keys deeper than Windows allows (512 levels) are refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_types.h"

namespace winsim {

struct RegValue {
    std::string name;  // "" is the default value (written @)
    win::DWORD type = win::REG_NONE;
    std::vector<std::uint8_t> data;  // exactly the bytes stored (ANSI text for string types)
};

enum class RegEncoding { Ansi, Utf16Le };

class RegKey {
  public:
    // Windows allows a key 512 levels below its root.
    static constexpr std::size_t kMaxDepth = 512;

    RegKey() = default;
    explicit RegKey(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // The name as the file spelled it (UTF-8 for a UTF-16 file) where that differs from
    // Name(); empty otherwise.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    const std::vector<RegValue>& Values() const { return values_; }
    const std::vector<RegKey>& Children() const { return children_; }

    // Case-insensitive lookups; nullptr when missing.
    const RegKey* FindChild(std::string_view name) const;
    RegKey* FindChild(std::string_view name);
    const RegValue* FindValue(std::string_view name) const;

    RegKey& CreateChild(std::string_view name);  // the existing child or a new one
    bool RemoveChild(std::string_view name);
    // Replaces a value of that name (keeping its place). `fileLines` are the value's lines as
    // a 5.00 file held them (UTF-8 for a UTF-16 file), written back as they are while the
    // value is untouched; a program's value has none.
    void SetValue(RegValue value, std::string fileLines = {});
    bool RemoveValue(std::string_view name);
    // The file lines of Values()[index]; empty when it is to be formatted from its data.
    const std::string& FileLinesOf(std::size_t index) const { return fileLines_[index]; }

    // Walks a path of key names (already split). nullptr when a part is missing.
    const RegKey* Find(const std::vector<std::string>& path) const;
    RegKey* Find(const std::vector<std::string>& path);

    bool operator==(const RegKey& other) const;

  private:
    std::string name_;
    std::string fileName_;
    std::vector<RegValue> values_;
    std::vector<std::string> fileLines_;  // beside values_, index for index
    std::vector<RegKey> children_;        // kept sorted case-insensitively, as regedit lists them
};

struct RegParseError {
    std::size_t line = 0;  // 1-based; 0 when the file as a whole is wrong
    std::string message;
};

class RegFile {
  public:
    static constexpr const char* kHeader5 = "Windows Registry Editor Version 5.00";
    static constexpr const char* kHeader4 = "REGEDIT4";

    // Applies the .reg text `bytes` to `root`, the key named `rootName` (for example
    // "HKEY_LOCAL_MACHINE"). Keys of another root are an error. On error `root` is unchanged.
    // `encoding`, when given, receives the file's encoding.
    static bool Import(std::string_view bytes, std::string_view rootName, RegKey& root,
                       RegParseError& error, RegEncoding* encoding = nullptr);

    // Parses a whole file into a fresh tree.
    static bool Parse(std::string_view bytes, std::string_view rootName, RegKey& root,
                      RegParseError& error, RegEncoding* encoding = nullptr);

    // The 5.00 text of a tree (CRLF line ends), ANSI or UTF-16LE with its BOM.
    static std::string Write(const RegKey& root, std::string_view rootName,
                             RegEncoding encoding = RegEncoding::Ansi);

    // The hex and dword forms, exposed for tests.
    static std::string FormatValueLine(const RegValue& value);
};

}  // namespace winsim
