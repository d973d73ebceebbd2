// What the simulated activation library works with: the idle-activation settings it was last
// given (SetIdleTime) and the two hotkeys as it last read them from the registry
// (RefreshSettings, StartRun). They are kept in the machine (zuvud/settings) rather than in one
// process, because the library serves the whole session: Halvgate tells it of changes while
// Halvidle hosts its run loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace simzuvud {

struct Hotkey {
    bool enabled = false;
    std::uint32_t shiftState = 0;  // 0x80000000 Alt, 0x40000000 Ctrl, 0x20000000 Shift
    std::uint32_t key = 0;         // virtual-key code, 0 for none

    // "Alt+Ctrl+L", "F5", "no key".
    std::string Describe() const;
    friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

struct ZuvudSettings {
    std::uint32_t idleActivation = 0;
    std::uint32_t idleSeconds = 0;
    Hotkey login;
    Hotkey activate;

    // `key value...` lines; unknown or malformed lines are skipped.
    std::string ToText() const;
    static ZuvudSettings FromText(std::string_view text);
    friend bool operator==(const ZuvudSettings&, const ZuvudSettings&) = default;
};

// The settings file of a machine, read and replaced under its lock.
class ZuvudSettingsStore {
  public:
    explicit ZuvudSettingsStore(std::filesystem::path machineDir);

    static std::filesystem::path Directory(const std::filesystem::path& machineDir) {
        return machineDir / "zuvud";
    }

    // The settings as they are (the defaults when none were stored).
    ZuvudSettings Read() const;
    // Changes them under the lock; false when they could not be stored.
    template <class Change>
    bool Update(Change change) const {
        return UpdateWith([&](ZuvudSettings& settings) { change(settings); });
    }

  private:
    bool UpdateWith(const std::function<void(ZuvudSettings&)>& change) const;

    std::filesystem::path dir_;
};

}  // namespace simzuvud
