// The simulated activation helper library zuvud.dll: the five exports over one ZuvudLibrary
// per process, serving the machine the library is installed in (zuvud_library.h says what it
// does, zuvud_input.h how the machine tool plays the user to it).
#include <cstdint>
#include <memory>

#include "platform/sim/installed_library.h"
#include "sim/zuvud/zuvud_library.h"

namespace {

// Made at the first call; a library without a machine does nothing.
simzuvud::ZuvudLibrary* Library() {
    static const std::unique_ptr<simzuvud::ZuvudLibrary> library = [] {
        const std::filesystem::path dir = winsim::InstalledLibraryMachineDir();
        return dir.empty() ? nullptr : std::make_unique<simzuvud::ZuvudLibrary>(dir);
    }();
    return library.get();
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void RefreshSettings() {
    if (auto* library = Library()) {
        library->RefreshSettings();
    }
}

__attribute__((visibility("default"))) void SetIdleTime(std::uint32_t idleActivation,
                                                        std::uint32_t idleSeconds) {
    if (auto* library = Library()) {
        library->SetIdleTime(idleActivation, idleSeconds);
    }
}

__attribute__((visibility("default"))) void StartRun() {
    if (auto* library = Library()) {
        library->StartRun();
    }
}

__attribute__((visibility("default"))) void GetQuit(std::uint32_t* quit) {
    if (auto* library = Library()) {
        library->GetQuit(quit);
    }
}

__attribute__((visibility("default"))) void EndRun() {
    if (auto* library = Library()) {
        library->EndRun();
    }
}
}
