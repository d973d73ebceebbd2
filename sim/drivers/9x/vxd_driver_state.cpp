/*
 * Converts driver state to and from text: a magic line, one "key values" line per runtime field,
 * then a configuration marker followed by the configuration in its file form. FromText needs the
 * magic line first and the marker somewhere after it. Every runtime line must parse, and so must
 * the configuration text. On any failure it returns a default state, whose initialized flag is
 * false.
 */
#include "sim/drivers/9x/vxd_driver_state.h"

#include <sstream>

#include "sim/drivers/9x/text_words.h"
#include "sim/drivers/9x/vxd_config_file.h"

namespace sim9x {
namespace {

constexpr std::string_view kMagic = "NolxState 1";
constexpr std::string_view kConfigMark = "--- configuration\n";

// Only "0" and "1" are accepted, the form ToText produces, since a bool streams as a digit without
// boolalpha.
bool Flag(std::string_view word, bool& out) {
    if (word != "0" && word != "1") {
        return false;
    }
    out = word == "1";
    return true;
}

// Each key needs an exact word count; an unknown key or a wrong count rejects the whole text. A
// repeated key is accepted, and its later line overwrites the earlier one.
bool RuntimeLine(const std::vector<std::string_view>& w, VxdDriverState& s) {
    const std::string_view key = w[0];
    if (key == "boot" && w.size() == 2) {
        return ParseNumber<std::uint32_t>(w[1], s.bootId, 0xFFFFFFFFu);
    }
    if (key == "initialized" && w.size() == 2) {
        return Flag(w[1], s.initialized);
    }
    if (key == "switch" && w.size() == 2) {
        return Flag(w[1], s.protectionOn);
    }
    if (key == "monitor" && w.size() == 2) {
        return ParseNumber<std::uint16_t>(w[1], s.monitor, 0xFFFF);
    }
    if (key == "reloads" && w.size() == 2) {
        return ParseNumber<std::uint32_t>(w[1], s.reloads, 0xFFFFFFFFu);
    }
    if (key == "last-stored" && w.size() == 3) {
        return ParseNumber<std::uint32_t>(w[1], s.lastStoredPid, 0xFFFFFFFFu) &&
               ParseNumber<std::uint32_t>(w[2], s.lastStoredNumber, 0xFFFFFFFFu);
    }
    if (key == "session" && w.size() == 5) {
        const auto locker = ParseTextWord(w[4]);
        // The locker is decoded from its TextWord form and refused if it is longer than a user
        // name may be.
        if (!locker || locker->size() > kMaxUserNameChars) {
            return false;
        }
        s.session.locker = *locker;
        return Flag(w[1], s.session.inUse) &&
               ParseNumber<std::uint32_t>(w[2], s.session.holderPid, 0xFFFFFFFFu) &&
               ParseNumber<std::uint64_t>(w[3], s.session.holderStartTime, UINT64_MAX);
    }
    return false;
}

}  // namespace

std::string VxdDriverState::ToText() const {
    std::ostringstream out;
    out << kMagic << "\n";
    out << "boot " << bootId << "\n";
    out << "initialized " << initialized << "\n";
    out << "switch " << protectionOn << "\n";
    out << "session " << session.inUse << " " << session.holderPid << " " << session.holderStartTime
        << " " << TextWord(session.locker) << "\n";
    out << "monitor " << monitor << "\n";
    out << "last-stored " << lastStoredPid << " " << lastStoredNumber << "\n";
    out << "reloads " << reloads << "\n";
    out << kConfigMark << ConfigText(config);
    return out.str();
}

VxdDriverState VxdDriverState::FromText(std::string_view text) {
    const std::size_t mark = text.find(kConfigMark);
    // The first kMagic.size()+1 characters must equal the magic plus newline; this is 12
    // characters for "NolxState 1".
    if (text.substr(0, kMagic.size() + 1) != std::string(kMagic) + "\n" ||
        mark == std::string_view::npos) {
        return {};
    }
    VxdDriverState state;
    // The runtime section is the text between the magic line and the first occurrence of the
    // marker.
    std::istringstream lines{std::string(text.substr(kMagic.size() + 1, mark - kMagic.size() - 1))};
    for (std::string line; std::getline(lines, line);) {
        const auto words = SplitWords(line);
        // A blank line also rejects the text, because SplitWords gives no words for it.
        if (words.empty() || !RuntimeLine(words, state)) {
            return {};
        }
    }
    std::string error;
    const auto config = ParseConfigText(text.substr(mark + kConfigMark.size()), error);
    if (!config) {
        return {};
    }
    state.config = *config;
    return state;
}

}  // namespace sim9x
