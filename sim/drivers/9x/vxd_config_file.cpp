/*
 * Writes and reads the driver's configuration as text, one line per setting, item or user.
 * ConfigText puts the magic line first, then the capacity, then the single settings, the machine's
 * items, and each user followed at once by that user's items, which is exactly the order Reader
 * demands. Reader walks the text line by line into one VxdConfig. Single settings may appear once
 * and items and users may repeat, and the first problem ends the read with the line number.
 * Settings absent from the file keep the defaults of VxdConfig.
 */
#include "sim/drivers/9x/vxd_config_file.h"

#include <cstdio>
#include <set>
#include <sstream>

#include "sim/drivers/9x/text_words.h"

namespace sim9x {
namespace {

// Must be the whole first line, byte for byte after any trailing carriage return.
constexpr std::string_view kMagic = "NOLX configuration 1";

std::string ItemWords(std::uint32_t number, const VxdItem& item) {
    // Eight hex digits and the terminator snprintf writes.
    char mask[9];
    std::snprintf(mask, sizeof mask, "%08x", item.mask);
    return std::to_string(number) + " " + std::to_string(item.drive) + " " +
           std::to_string(item.status) + " " + mask + " " + TextWord(item.path);
}

// NUMBER DRIVE STATUS MASK =PATH, the number within the capacity.
bool ParseItem(const std::vector<std::string_view>& w, std::size_t first, std::uint32_t capacity,
               std::uint32_t& number, VxdItem& item) {
    // The words before `first` are the key, and for a user item the user's name, so an item line
    // has exactly five words more.
    if (w.size() != first + 5) {
        return false;
    }
    const auto path = ParseTextWord(w[first + 4]);
    // The fields are parsed into `item` in order and the chain stops at the first failure. The
    // path is assigned last, by the comma expression, only when every other check has passed. The
    // mask must be written as exactly eight hex digits, as ItemWords writes it.
    return ParseNumber<std::uint32_t>(w[first], number, capacity) && number >= 1 &&
           ParseNumber<std::uint8_t>(w[first + 1], item.drive, 0xFF) &&
           ParseNumber<std::uint8_t>(w[first + 2], item.status, 0xFF) && w[first + 3].size() == 8 &&
           ParseNumber<std::uint32_t>(w[first + 3], item.mask, 0xFFFFFFFFu, 16) && path &&
           path->size() <= kMaxPathChars && path->find('\0') == std::string::npos &&
           (item.path = *path, true);
}

bool ParseName(std::string_view word, std::string& name) {
    const auto text = ParseTextWord(word);
    // The name must fit kMaxUserNameChars (16) characters, and a decoded NUL byte is refused.
    if (!text || text->size() > kMaxUserNameChars || text->find('\0') != std::string::npos) {
        return false;
    }
    name = *text;
    return true;
}

// KEY VALUE with a value of 0 to 255; any byte is accepted, not only 0 and 1.
bool ParseFlagLine(const std::vector<std::string_view>& w, std::uint8_t& flag) {
    return w.size() == 2 && ParseNumber<std::uint8_t>(w[1], flag, 0xFF);
}

bool ParseHotkey(const std::vector<std::string_view>& w, std::uint8_t& on,
                 std::span<std::uint8_t> record) {
    // The record must be exactly twice its byte size in hex digits (see ParseHexBytes).
    return w.size() == 3 && ParseNumber<std::uint8_t>(w[1], on, 0xFF) &&
           ParseHexBytes(w[2], record);
}

// Holds the configuration being built and the keys already seen; a fresh Reader per parse keeps
// one file's keys from affecting the next.
class Reader {
  public:
    std::optional<VxdConfig> Read(std::string_view text, std::string& error) {
        // Checked before any scanning, so an oversized text is refused without being split into
        // lines.
        if (text.size() > kMaxConfigFileSize) {
            error = "the file is larger than " + std::to_string(kMaxConfigFileSize) + " bytes";
            return std::nullopt;
        }
        std::size_t start = 0;
        std::size_t lineNumber = 0;
        bool sawMagic = false;
        bool sawCapacity = false;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            // The last line need not end with a newline; a final "\n" does not add an empty line,
            // because start then equals the size and the loop ends.
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            ++lineNumber;
            // Files saved with CRLF line ends read the same as LF files.
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            std::string problem;
            if (line.size() > kMaxConfigLineSize) {
                problem = "the line is longer than " + std::to_string(kMaxConfigLineSize);
            } else if (!sawMagic) {
                // Only the very first line can be the magic line; a blank or comment line before
                // it already fails.
                sawMagic = line == kMagic;
                if (!sawMagic) {
                    problem = "the file does not begin with \"" + std::string(kMagic) + "\"";
                }
            } else {
                const auto words = SplitWords(line);
                // Blank lines and lines whose first word starts with '#' are skipped, but only
                // after the magic line.
                if (words.empty() || words[0].front() == '#') {
                    continue;
                }
                // Item numbers are checked against config_.capacity, so the capacity must be known
                // before any item; otherwise the default of 256 would judge them.
                if (!sawCapacity && words[0] != "capacity") {
                    problem = "the capacity must come first";
                } else {
                    problem = Line(words);
                    // Set even when the capacity line has a problem; the problem ends the read
                    // below, so the flag is never used in that case.
                    sawCapacity = true;
                }
            }
            if (!problem.empty()) {
                error = "line " + std::to_string(lineNumber) + ": " + problem;
                return std::nullopt;
            }
        }
        if (!sawMagic || !sawCapacity) {
            // A text of zero length never sees the magic line; a text that has only the magic
            // line, comments or blanks has no capacity.
            error = sawMagic ? "the file has no capacity" : "the file is empty";
            return std::nullopt;
        }
        return config_;
    }

  private:
    // Each key once; what is wrong with the line, or nothing.
    std::string Line(const std::vector<std::string_view>& w) {
        const std::string key(w[0]);
        const bool repeatable = key == "item" || key == "user" || key == "user-item";
        // Unknown keys are recorded too, but they are refused below anyway. A second "capacity" is
        // refused here, before it could change the bound used for items already read.
        if (!repeatable && !seen_.insert(key).second) {
            return "\"" + key + "\" appears twice";
        }
        bool ok = false;
        if (key == "capacity") {
            ok = w.size() == 2 &&
                 ParseNumber<std::uint32_t>(w[1], config_.capacity, kMaxCapacity) &&
                 config_.capacity >= 1;
        } else if (key == "status") {
            ok = ParseFlagLine(w, config_.status);
        } else if (key == "start-activation") {
            ok = ParseFlagLine(w, config_.startActivation);
        } else if (key == "idle-activation") {
            ok = ParseFlagLine(w, config_.idleActivation);
        } else if (key == "idle-time") {
            ok = w.size() == 2 && ParseNumber<std::uint32_t>(w[1], config_.idleTimeMs, 0xFFFFFFFFu);
        } else if (key == "password") {
            // Exactly PasswordRecord::kSize bytes, written as hex.
            ok = w.size() == 2 && ParseHexBytes(w[1], config_.password);
        } else if (key == "login-hotkey") {
            ok = ParseHotkey(w, config_.loginHotkeyOn, config_.loginHotkey);
        } else if (key == "activate-hotkey") {
            ok = ParseHotkey(w, config_.activateHotkeyOn, config_.activateHotkey);
        } else if (key == "item") {
            return Item(w, 1, config_.items);
        } else if (key == "user") {
            return User(w);
        } else if (key == "user-item") {
            std::string name;
            // The name word is checked before the item fields so the message says what is missing.
            if (w.size() < 2 || !ParseName(w[1], name)) {
                return "a user item needs the user's name first";
            }
            VxdUser* user = config_.FindUser(name);
            // The lookup ignores case, so "=bob" finds a user declared as "=BOB".
            if (user == nullptr) {
                return "the user " + name + " is not declared before the item";
            }
            return Item(w, 2, user->items);
        } else {
            return "unknown setting \"" + key + "\"";
        }
        return ok ? std::string() : "a bad value for \"" + key + "\"";
    }

    std::string Item(const std::vector<std::string_view>& w, std::size_t first,
                     VxdItemTable& table) {
        std::uint32_t number = 0;
        VxdItem item;
        if (!ParseItem(w, first, config_.capacity, number, item)) {
            return "an item is NUMBER (1 to the capacity) DRIVE STATUS MASK =PATH";
        }
        // A repeated number within one table is refused; the same number in the machine table and
        // in a user's table is allowed.
        if (!table.emplace(number, item).second) {
            return "item " + std::to_string(number) + " appears twice";
        }
        return {};
    }

    std::string User(const std::vector<std::string_view>& w) {
        VxdUser user;
        std::optional<std::string> password;
        // Six words: the key, the name, three numbers and the password, which is limited to 16
        // characters like the name.
        if (w.size() != 6 || !ParseName(w[1], user.name) ||
            !ParseNumber<std::uint8_t>(w[2], user.rights, 0xFF) ||
            !ParseNumber<std::uint8_t>(w[3], user.status, 0xFF) ||
            !ParseNumber<std::uint8_t>(w[4], user.startActivation, 0xFF) ||
            !(password = ParseTextWord(w[5])) || password->size() > kMaxUserNameChars ||
            password->find('\0') != std::string::npos) {
            return "a user is =NAME RIGHTS STATUS START-ACTIVATION =PASSWORD";
        }
        // "=" decodes to the empty name. The driver's requests use the empty name for the
        // machine's own table, so it cannot name a user.
        if (user.name.empty()) {
            return "a user needs a name";
        }
        if (config_.FindUser(user.name) != nullptr) {
            return "the user " + user.name + " appears twice";
        }
        // Checked after the duplicate test, so the 65th distinct user is the one refused.
        if (config_.users.size() >= kMaxUsers) {
            return "more than " + std::to_string(kMaxUsers) + " users";
        }
        user.password = *password;
        config_.users.push_back(std::move(user));
        return {};
    }

    VxdConfig config_;
    std::set<std::string> seen_;
};

}  // namespace

// Writes the lines in the order Reader requires, so its own output always parses back to an equal
// configuration within the bounds of vxd_config.h.
std::string ConfigText(const VxdConfig& config) {
    std::ostringstream out;
    out << kMagic << "\n";
    out << "capacity " << config.capacity << "\n";
    // unsigned{} makes the single-byte fields print as numbers instead of as characters.
    out << "status " << unsigned{config.status} << "\n";
    out << "start-activation " << unsigned{config.startActivation} << "\n";
    out << "idle-activation " << unsigned{config.idleActivation} << "\n";
    out << "idle-time " << config.idleTimeMs << "\n";
    out << "password " << HexBytes(config.password) << "\n";
    out << "login-hotkey " << unsigned{config.loginHotkeyOn} << " " << HexBytes(config.loginHotkey)
        << "\n";
    out << "activate-hotkey " << unsigned{config.activateHotkeyOn} << " "
        << HexBytes(config.activateHotkey) << "\n";
    // Items come out in ascending record number, the map's order.
    for (const auto& [number, item] : config.items) {
        out << "item " << ItemWords(number, item) << "\n";
    }
    for (const VxdUser& user : config.users) {
        out << "user " << TextWord(user.name) << " " << unsigned{user.rights} << " "
            << unsigned{user.status} << " " << unsigned{user.startActivation} << " "
            << TextWord(user.password) << "\n";
        for (const auto& [number, item] : user.items) {
            // Each user's items follow that user's line, which satisfies the reader's rule that a
            // user is declared before its items.
            out << "user-item " << TextWord(user.name) << " " << ItemWords(number, item) << "\n";
        }
    }
    return out.str();
}

std::optional<VxdConfig> ParseConfigText(std::string_view text, std::string& error) {
    return Reader().Read(text, error);
}

}  // namespace sim9x
