// One simulated NT machine for a fuzz target's whole run, installed as the platform, for the
// targets whose parsers read their bytes from a file of the machine.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sim/machine.h"
#include "platform/sim/sim_system.h"

namespace halvern_fuzz {

struct FuzzMachine {
    std::filesystem::path dir;
    std::unique_ptr<winsim::SimSystem> system;

    // Replaces a file of the machine through the host.
    void Write(const std::filesystem::path& relative, const std::uint8_t* data,
               std::size_t size) const {
        std::filesystem::create_directories((dir / relative).parent_path());
        std::ofstream out(dir / relative, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
};

inline FuzzMachine& TheMachine() {
    static FuzzMachine machine = [] {
        FuzzMachine m;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "halvern-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "cannot make a folder from %s\n", pattern.c_str());
            std::abort();
        }
        m.dir = pattern;
        std::string error;
        auto created = winsim::Machine::Create(m.dir, winsim::Family::Nt, error);
        if (!created) {
            std::fprintf(stderr, "cannot create a machine: %s\n", error.c_str());
            std::abort();
        }
        m.system = std::make_unique<winsim::SimSystem>(*created);
        win::InstallSystem(m.system.get());
        return m;
    }();
    return machine;
}

}  // namespace halvern_fuzz
