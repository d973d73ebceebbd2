/*
 * Converts the library's settings to and from a small line-based text file, and keeps that file
 * under a file lock in the machine's zuvud folder. FromText fills only fields whose line is well
 * formed, so a damaged or partial file leaves defaults for the rest. Read takes a shared lock.
 * UpdateWith takes an exclusive one, then reads, applies the change and writes.
 */
#include "sim/zuvud/zuvud_settings.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "platform/sim/host_file.h"

namespace simzuvud {
namespace {

constexpr std::uint32_t kAlt = 0x80000000;
constexpr std::uint32_t kCtrl = 0x40000000;
constexpr std::uint32_t kShift = 0x20000000;

// Letters and digits are their own virtual-key codes. 112..135 become F1..F24, so 116 gives F5.
// Anything else, lower-case letters included, is printed as its number, so 97 gives "key 97".
std::string KeyName(std::uint32_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string(1, static_cast<char>(key));
    }
    if (key >= 112 && key <= 135) {  // VK_F1 .. VK_F24
        return "F" + std::to_string(key - 111);
    }
    return "key " + std::to_string(key);
}

// The whole text must be consumed, so "12a", "0x" and values above 4294967295 fail. On failure out
// is not touched, which lets FromText keep the default.
bool Number(std::string_view text, std::uint32_t& out) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return false;
    }
    out = value;
    return true;
}

// Carriage returns count as separators, so CRLF files parse like LF ones, and empty words are
// never produced.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// words[0] is the line's name. Exactly three values must follow, with an enabled flag of 0 or 1,
// and out changes only when all of them parse.
bool ParseHotkey(const std::vector<std::string_view>& words, Hotkey& out) {
    std::uint32_t enabled = 0;
    Hotkey hotkey;
    if (words.size() != 4 || !Number(words[1], enabled) || enabled > 1 ||
        !Number(words[2], hotkey.shiftState) || !Number(words[3], hotkey.key)) {
        return false;
    }
    hotkey.enabled = enabled != 0;
    out = hotkey;
    return true;
}

// std::dec is restored after the hex shiftState so the key stays decimal. For example, an enabled
// Alt+Ctrl hotkey on 76 is written as "login 1 0xc0000000 76", which Number reads back through its
// 0x prefix.
std::string HotkeyLine(const char* name, const Hotkey& hotkey) {
    std::ostringstream line;
    line << name << " " << (hotkey.enabled ? 1 : 0) << " 0x" << std::hex << hotkey.shiftState
         << std::dec << " " << hotkey.key << "\n";
    return line.str();
}

}  // namespace

// Modifiers always appear in the order Alt, Ctrl, Shift, and bits outside these three are ignored.
// With key 0 no modifiers are shown.
std::string Hotkey::Describe() const {
    if (key == 0) {
        return "no key";
    }
    std::string text;
    for (const auto& [bit, name] : {std::pair{kAlt, "Alt"}, {kCtrl, "Ctrl"}, {kShift, "Shift"}}) {
        if ((shiftState & bit) != 0) {
            text += std::string(name) + "+";
        }
    }
    return text + KeyName(key);
}

// FromText skips the header line as an unknown key.
std::string ZuvudSettings::ToText() const {
    return "ZuvudSettings 1\n"
           "idle-activation " +
           std::to_string(idleActivation) + "\n" + "idle-seconds " + std::to_string(idleSeconds) +
           "\n" + HotkeyLine("login", login) + HotkeyLine("activate", activate);
}

// A later line with the same key overrides an earlier one. For idle lines, the wrong word count
// means the line is ignored.
ZuvudSettings ZuvudSettings::FromText(std::string_view text) {
    ZuvudSettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            continue;
        }
        if (words[0] == "idle-activation" && words.size() == 2) {
            Number(words[1], settings.idleActivation);
        } else if (words[0] == "idle-seconds" && words.size() == 2) {
            Number(words[1], settings.idleSeconds);
        } else if (words[0] == "login") {
            ParseHotkey(words, settings.login);
        } else if (words[0] == "activate") {
            ParseHotkey(words, settings.activate);
        }
    }
    return settings;
}

ZuvudSettingsStore::ZuvudSettingsStore(std::filesystem::path machineDir)
    : dir_(Directory(machineDir)) {}

ZuvudSettings ZuvudSettingsStore::Read() const {
    const winsim::FileLock lock(dir_ / "settings.lock", winsim::FileLock::Mode::Shared);
    const std::optional<std::string> text = winsim::ReadWholeFile(dir_ / "settings");
    return text ? ZuvudSettings::FromText(*text) : ZuvudSettings{};
}

// The directory is created first so the lock file can be made on a fresh machine. An unchanged
// result is not written, but a missing file is, so the first Update creates it even with defaults.
bool ZuvudSettingsStore::UpdateWith(const std::function<void(ZuvudSettings&)>& change) const {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const winsim::FileLock lock(dir_ / "settings.lock", winsim::FileLock::Mode::Exclusive);
    if (!lock.Held()) {
        return false;
    }
    const std::optional<std::string> text = winsim::ReadWholeFile(dir_ / "settings");
    ZuvudSettings settings = text ? ZuvudSettings::FromText(*text) : ZuvudSettings{};
    const ZuvudSettings before = settings;
    change(settings);
    if (settings == before && text) {
        return true;  // nothing changed: no write
    }
    std::string error;
    return winsim::ReplaceFile(dir_ / "settings", settings.ToText(), error);
}

}  // namespace simzuvud
