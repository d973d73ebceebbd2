// How the rest of the simulated PC plays the user to the activation library: the machine tool
// posts one input at a time (idle time, a hotkey press, the end of the session) into the
// machine's zuvud folder, and the library, which runs in the program that calls GetQuit, takes
// it there, acts on it and leaves its answer for the tool.
//
//   zuvud/input        "SEQ idle SECONDS" | "SEQ hotkey login" | "SEQ hotkey activate" | "SEQ quit"
//   zuvud/answer       "SEQ text of what the library did"
//   zuvud/input.lock   held by the tool for one exchange
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace simzuvud {

struct ZuvudInput {
    enum class Kind { Idle, HotkeyLogin, HotkeyActivate, Quit };
    std::uint64_t sequence = 0;
    Kind kind = Kind::Quit;
    std::uint32_t idleSeconds = 0;  // Idle only

    std::string ToText() const;
    // One line as ToText writes it (a trailing line break is allowed); nothing when malformed.
    static std::optional<ZuvudInput> Parse(std::string_view text);
};

// The answer line: the sequence number of the input and what was done.
struct ZuvudAnswer {
    std::uint64_t sequence = 0;
    std::string text;

    std::string ToText() const;
    static std::optional<ZuvudAnswer> Parse(std::string_view text);
};

class ZuvudChannel {
  public:
    explicit ZuvudChannel(const std::filesystem::path& machineDir);

    // Tool side: posts the input (its sequence number is chosen here) and waits for the answer.
    // Nothing when no library took the input within `timeout`; the input is withdrawn then.
    std::optional<std::string> Post(ZuvudInput input, std::chrono::milliseconds timeout) const;
    // Removes inputs and answers left from an earlier session.
    void Clear() const;

    // Library side, called on every GetQuit: whether an input waits (one stat).
    bool InputWaiting() const;
    // Takes the waiting input, so that no other program takes it too. Nothing when there was
    // none, another program took it first, or it was malformed (it is removed then).
    std::optional<ZuvudInput> Take() const;
    void Answer(std::uint64_t sequence, const std::string& text) const;

  private:
    std::filesystem::path dir_;
    std::string inputFile_;  // looked for on every GetQuit: built once
};

}  // namespace simzuvud
