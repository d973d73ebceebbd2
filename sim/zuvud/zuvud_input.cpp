/*
 * Carries out a one-line text exchange through files in a machine's zuvud settings directory. Post
 * writes "input" as "<sequence> <request>" and polls "answer" until a line with the same sequence
 * appears or the timeout passes. The library side sees the request with InputWaiting, claims it
 * with Take and replies with Answer. An exclusive lock on input.lock makes posters take turns, and
 * both parsers refuse text over kMaxLine bytes and read only its first line.
 */
#include "sim/zuvud/zuvud_input.h"

#include <unistd.h>

#include <charconv>
#include <system_error>
#include <thread>

#include "platform/sim/host_file.h"
#include "sim/zuvud/zuvud_settings.h"

namespace simzuvud {
namespace {

constexpr std::size_t kMaxLine = 4096;

// Cuts at the first newline and drops one trailing carriage return, e.g. "7 quit\r\nextra" gives
// "7 quit".
std::string_view FirstLine(std::string_view text) {
    const std::size_t end = text.find('\n');
    if (end != std::string_view::npos) {
        text = text.substr(0, end);
    }
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    return text;
}

// The leading decimal number and the rest after one blank.
template <class Number>
bool SplitNumber(std::string_view text, Number& number, std::string_view& rest) {
    // For example, "12 quit" gives 12 and "quit", "12" gives 12 and an empty rest, and "12quit"
    // fails. A number out of range fails through ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end == text.data()) {
        return false;
    }
    rest = text.substr(static_cast<std::size_t>(end - text.data()));
    if (rest.empty()) {
        return true;
    }
    if (rest.front() != ' ') {
        return false;
    }
    rest.remove_prefix(1);
    return true;
}

}  // namespace

// E.g. sequence 5, kind Idle and idleSeconds 30 give "5 idle 30\n"; Parse reads the same forms
// back.
std::string ZuvudInput::ToText() const {
    std::string text = std::to_string(sequence) + " ";
    switch (kind) {
        case Kind::Idle:
            text += "idle " + std::to_string(idleSeconds);
            break;
        case Kind::HotkeyLogin:
            text += "hotkey login";
            break;
        case Kind::HotkeyActivate:
            text += "hotkey activate";
            break;
        case Kind::Quit:
            text += "quit";
            break;
    }
    return text + "\n";
}

std::optional<ZuvudInput> ZuvudInput::Parse(std::string_view text) {
    if (text.size() > kMaxLine) {
        return std::nullopt;
    }
    const std::string_view line = FirstLine(text);
    ZuvudInput input;
    std::string_view rest;
    if (!SplitNumber(line, input.sequence, rest)) {
        return std::nullopt;
    }
    if (rest == "hotkey login") {
        input.kind = Kind::HotkeyLogin;
    } else if (rest == "hotkey activate") {
        input.kind = Kind::HotkeyActivate;
    } else if (rest == "quit") {
        input.kind = Kind::Quit;
    } else if (rest.substr(0, 5) == "idle ") {
        std::string_view after;
        // The idle count must end the line, so "5 idle 30 x" is refused.
        if (!SplitNumber(rest.substr(5), input.idleSeconds, after) || !after.empty()) {
            return std::nullopt;
        }
        input.kind = Kind::Idle;
    } else {
        return std::nullopt;
    }
    return input;
}

std::string ZuvudAnswer::ToText() const {
    // Line breaks become blanks so the answer stays on the one line Parse reads.
    std::string line = text;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return std::to_string(sequence) + " " + line + "\n";
}

std::optional<ZuvudAnswer> ZuvudAnswer::Parse(std::string_view text) {
    if (text.size() > kMaxLine) {
        return std::nullopt;
    }
    ZuvudAnswer answer;
    std::string_view rest;
    if (!SplitNumber(FirstLine(text), answer.sequence, rest)) {
        return std::nullopt;
    }
    // The rest may be empty, so "5" parses as sequence 5 with empty text.
    answer.text = std::string(rest);
    return answer;
}

ZuvudChannel::ZuvudChannel(const std::filesystem::path& machineDir)
    : dir_(ZuvudSettingsStore::Directory(machineDir)), inputFile_((dir_ / "input").string()) {}

void ZuvudChannel::Clear() const {
    std::error_code ec;
    std::filesystem::remove(dir_ / "input", ec);
    std::filesystem::remove(dir_ / "answer", ec);
}

std::optional<std::string> ZuvudChannel::Post(ZuvudInput input,
                                              std::chrono::milliseconds timeout) const {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const winsim::FileLock lock(dir_ / "input.lock", winsim::FileLock::Mode::Exclusive);
    if (!lock.Held()) {
        return std::nullopt;
    }
    // Removes what an earlier exchange left behind, such as an answer that arrived after its
    // poster gave up.
    Clear();
    // Sequence numbers only have to differ from the last exchange's: time is enough.
    input.sequence =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string error;
    if (!winsim::ReplaceFile(dir_ / "input", input.ToText(), error)) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto text = winsim::ReadWholeFile(dir_ / "answer")) {
            const std::optional<ZuvudAnswer> answer = ZuvudAnswer::Parse(*text);
            // An answer with another sequence is stale and is not returned.
            if (answer && answer->sequence == input.sequence) {
                std::filesystem::remove(dir_ / "answer", ec);
                return answer->text;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // The unanswered request is withdrawn so that the library does not take it later.
            std::filesystem::remove(dir_ / "input", ec);
            return std::nullopt;
        }
        // Polls every 5 ms, so a 2000 ms timeout makes about 400 reads.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ZuvudChannel::InputWaiting() const {
    return ::access(inputFile_.c_str(), F_OK) == 0;
}

std::optional<ZuvudInput> ZuvudChannel::Take() const {
    // Renaming claims the request: once one process has renamed "input", a second rename finds no
    // file and returns nullopt.
    const std::filesystem::path taken = dir_ / ("input.taken-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::rename(dir_ / "input", taken, ec);
    if (ec) {
        return std::nullopt;
    }
    const std::optional<std::string> text = winsim::ReadWholeFile(taken);
    std::filesystem::remove(taken, ec);
    // The taken file is removed even when its text does not parse, so a malformed request is
    // dropped.
    return text ? ZuvudInput::Parse(*text) : std::nullopt;
}

void ZuvudChannel::Answer(std::uint64_t sequence, const std::string& text) const {
    std::string error;
    // A failed write is not reported, and the poster then times out.
    winsim::ReplaceFile(dir_ / "answer", ZuvudAnswer{sequence, text}.ToText(), error);
}

}  // namespace simzuvud
