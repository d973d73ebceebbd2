// The simulated activation library as one object per process: what each export does, and what
// the library does on the input the machine tool posts (zuvud_input.h) while a program runs its
// loop. Every call and every action is written to the machine's log/zuvud.log, one line each,
// starting with the caller's process id. GetQuit is called every 20 ms, so only the calls that
// report the end are written; EndRun says how many calls there were.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "sim/zuvud/zuvud_input.h"
#include "sim/zuvud/zuvud_settings.h"

namespace simzuvud {

class ZuvudLibrary {
  public:
    explicit ZuvudLibrary(std::filesystem::path machineDir);

    // The exports.
    void RefreshSettings();
    void SetIdleTime(std::uint32_t idleActivation, std::uint32_t idleSeconds);
    void StartRun();
    void GetQuit(std::uint32_t* quit);
    void EndRun();

    std::filesystem::path LogFile() const { return machineDir_ / "log" / "zuvud.log"; }

  private:
    void Log(const std::string& line) const;
    // Reads the hotkeys from the registry into the stored settings; says what it read.
    std::string ReadHotkeys();
    // What the library does on one input; the text becomes the answer.
    std::string Handle(const ZuvudInput& input);
    std::string OnIdle(std::uint32_t seconds);
    std::string OnLoginHotkey();
    std::string OnActivateHotkey();
    // Switches protection on through the NT driver; says what happened.
    std::string SwitchProtectionOn();

    std::filesystem::path machineDir_;
    ZuvudSettingsStore settings_;
    ZuvudChannel channel_;
    bool running_ = false;       // between StartRun and EndRun
    bool quitReported_ = false;  // GetQuit reported the end
    std::uint64_t getQuitCalls_ = 0;
};

}  // namespace simzuvud
