/*
 * Implements the simulated activation library's exports and how it reacts to inputs posted on the
 * zuvud channel. StartRun and RefreshSettings read both hotkeys from the machine's registry into
 * the shared settings store, and SetIdleTime writes the idle settings there. GetQuit polls the
 * channel, passes a waiting input to Handle and writes the returned text back as the answer. Every
 * registry, program or driver action first opens the machine through MachineScope for that action
 * only. running_ gates the idle and hotkey actions but not Quit; after Quit, GetQuit takes no more
 * inputs and sets *quit to 1 on every later call.
 */
#include "sim/zuvud/zuvud_library.h"

#include <unistd.h>

#include <optional>

#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "common/os_family.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "platform/sim/host_file.h"
#include "platform/sim/sim_system.h"
#include "platform/win32_api.h"

namespace simzuvud {
namespace {

// The machine as this library's own platform for one action: the library reaches the
// registry, the driver and the programs as any Windows code of the PC does.
class MachineScope {
  public:
    // Opening can fail, and then both optionals stay empty and Ready is false, so callers check
    // Ready before touching the registry or the driver. installed_ is declared after system_, so
    // it is destroyed first and never outlives the machine it was built from.
    explicit MachineScope(const std::filesystem::path& dir) {
        std::string error;
        std::optional<winsim::Machine> machine = winsim::Machine::Open(dir, error);
        if (machine) {
            system_.emplace(std::move(*machine));
            installed_.emplace(*system_);
        }
    }
    bool Ready() const { return system_.has_value(); }

  private:
    std::optional<winsim::SimSystem> system_;
    std::optional<win::ScopedSystem> installed_;
};

// Because ReadValue's result is ignored, callers cannot tell an absent value from a stored 0; for
// an enabled flag, both mean off.
std::uint32_t ReadNumber(const char* key, const char* name) {
    std::uint32_t value = 0;  // a value that is absent, or wider than 4 bytes, reads as 0
    halvern::CRegistryStore().ReadValue(win::HKEY_LOCAL_MACHINE, key, name, &value, sizeof value);
    return value;
}

std::string OnOff(const Hotkey& hotkey) {
    return hotkey.Describe() + (hotkey.enabled ? " on" : " off");
}

}  // namespace

ZuvudLibrary::ZuvudLibrary(std::filesystem::path machineDir)
    : machineDir_(std::move(machineDir)), settings_(machineDir_), channel_(machineDir_) {}

void ZuvudLibrary::Log(const std::string& line) const {
    winsim::AppendLine(LogFile(), std::to_string(::getpid()) + " " + line);
}

// The registry key depends on the OS family, so it is looked up only after the machine scope is
// ready. Both hotkeys are stored in one Update under the settings lock, so a reader in another
// process never sees one new hotkey and one old one. If the machine cannot be opened, the stored
// hotkeys stay untouched.
std::string ZuvudLibrary::ReadHotkeys() {
    const MachineScope machine(machineDir_);
    if (!machine.Ready()) {
        return "the machine cannot be opened: hotkeys kept as they were";
    }
    const char* key = halvern::FamilyKey(halvern::COsFamily().GetPlatformId());
    Hotkey login;
    login.enabled = ReadNumber(key, halvern::reg::kHotkeyLogin) != 0;
    login.shiftState = ReadNumber(key, halvern::reg::kHotkeyLoginShiftState);
    login.key = ReadNumber(key, halvern::reg::kHotkeyLoginCharacter);
    Hotkey activate;
    activate.enabled = ReadNumber(key, halvern::reg::kHotkeyActivate) != 0;
    activate.shiftState = ReadNumber(key, halvern::reg::kHotkeyActivateShiftState);
    activate.key = ReadNumber(key, halvern::reg::kHotkeyActivateCharacter);
    settings_.Update([&](ZuvudSettings& settings) {
        settings.login = login;
        settings.activate = activate;
    });
    return "login hotkey " + OnOff(login) + ", activate hotkey " + OnOff(activate);
}

void ZuvudLibrary::RefreshSettings() {
    Log("RefreshSettings: " + ReadHotkeys());
}

void ZuvudLibrary::SetIdleTime(std::uint32_t idleActivation, std::uint32_t idleSeconds) {
    settings_.Update([&](ZuvudSettings& settings) {
        settings.idleActivation = idleActivation;
        settings.idleSeconds = idleSeconds;
    });
    Log("SetIdleTime " + std::to_string(idleActivation) + " " + std::to_string(idleSeconds));
}

void ZuvudLibrary::StartRun() {
    running_ = true;
    Log("StartRun: " + ReadHotkeys());
}

// The one-stat InputWaiting check comes first because this runs in a tight loop. Take can still
// come back empty when another process got the input first. Once Quit was handled, this library
// takes no further inputs. quit is written only after the end was reported; otherwise the caller's
// value is left as it was.
void ZuvudLibrary::GetQuit(std::uint32_t* quit) {
    ++getQuitCalls_;
    if (!quitReported_ && channel_.InputWaiting()) {
        if (const std::optional<ZuvudInput> input = channel_.Take()) {
            channel_.Answer(input->sequence, Handle(*input));
        }
    }
    if (quitReported_ && quit != nullptr) {
        *quit = 1;
    }
}

void ZuvudLibrary::EndRun() {
    running_ = false;
    Log("EndRun after " + std::to_string(getQuitCalls_) + " GetQuit calls");
}

// The final return is reached only for a kind value outside the enum.
std::string ZuvudLibrary::Handle(const ZuvudInput& input) {
    switch (input.kind) {
        case ZuvudInput::Kind::Quit:
            quitReported_ = true;
            Log("GetQuit 1: the session ends");
            return "GetQuit reports the end";
        case ZuvudInput::Kind::Idle:
            return OnIdle(input.idleSeconds);
        case ZuvudInput::Kind::HotkeyLogin:
            return OnLoginHotkey();
        case ZuvudInput::Kind::HotkeyActivate:
            return OnActivateHotkey();
    }
    return "not understood";
}

// The checks run in order, so the first one that fails names the reason. With idleSeconds 300, an
// input of 299 s does nothing and 300 s switches protection on, because the test is strictly
// below.
std::string ZuvudLibrary::OnIdle(std::uint32_t seconds) {
    const std::string what = "idle " + std::to_string(seconds) + " s: ";
    std::string result;
    const ZuvudSettings settings = settings_.Read();
    if (!running_) {
        result = "not watched (no StartRun): nothing done";
    } else if (settings.idleActivation == 0) {
        result = "idle activation is off: nothing done";
    } else if (seconds < settings.idleSeconds) {
        result =
            "below the idle time of " + std::to_string(settings.idleSeconds) + " s: nothing done";
    } else {
        result = SwitchProtectionOn();
    }
    Log(what + result);
    return what + result;
}

// The zeroed array is offered to ReadValue one byte short, so its last byte stays a terminator. A
// backslash is added only when one is missing, so C:\APP becomes C:\APP\halvgate.exe. The quotes
// keep spaces in the path from splitting the command line. As with Win32 WinExec, values above 31
// mean the program started and lower ones are error codes.
std::string ZuvudLibrary::OnLoginHotkey() {
    const ZuvudSettings settings = settings_.Read();
    const std::string what = "hotkey login (" + settings.login.Describe() + "): ";
    std::string result;
    if (!running_) {
        result = "not registered (no StartRun): nothing done";
    } else if (!settings.login.enabled) {
        result = "not enabled: nothing done";
    } else {
        const MachineScope machine(machineDir_);
        char folder[251] = {};
        if (!machine.Ready()) {
            result = "the machine cannot be opened";
        } else if (!halvern::CRegistryStore().ReadValue(
                       win::HKEY_LOCAL_MACHINE, halvern::kServiceKey,
                       halvern::reg::kApplicationPath, folder, sizeof folder - 1)) {
            result = "Halvgate not started: ApplicationPath is not set";
        } else {
            std::string program = folder;
            if (!program.empty() && program.back() != '\\') {
                program.push_back('\\');
            }
            program += "halvgate.exe";
            const win::UINT started = win::WinExec(("\"" + program + "\"").c_str(), win::SW_SHOW);
            result = started > 31 ? "Halvgate started (" + program + ")"
                                  : "Halvgate not started: WinExec " + program + " returned " +
                                        std::to_string(started);
        }
    }
    Log(what + result);
    return what + result;
}

std::string ZuvudLibrary::OnActivateHotkey() {
    const ZuvudSettings settings = settings_.Read();
    const std::string what = "hotkey activate (" + settings.activate.Describe() + "): ";
    std::string result;
    if (!running_) {
        result = "not registered (no StartRun): nothing done";
    } else if (!settings.activate.enabled) {
        result = "not enabled: nothing done";
    } else {
        result = SwitchProtectionOn();
    }
    Log(what + result);
    return what + result;
}

// A zero from SendCommand counts as failure, and an unopened machine gives the same message.
std::string ZuvudLibrary::SwitchProtectionOn() {
    const MachineScope machine(machineDir_);
    if (machine.Ready() &&
        halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_ON) != 0) {
        return "IOCTL_HALVGATE_PROTECTION_ON sent: protection switched on";
    }
    return "IOCTL_HALVGATE_PROTECTION_ON failed: the NT driver cannot be reached";
}

}  // namespace simzuvud
