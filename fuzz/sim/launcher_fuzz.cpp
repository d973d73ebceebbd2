// A machine's launcher over any bytes: reading the program it starts never crashes, and a
// launcher written for a path reads back that path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/machine_tool/machine_setup.h"
#include "sim/machine_tool/machine_wiring.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    halvern_machine::LauncherProgramOf(bytes);
    // A host path has no line break and no NUL; every other byte must come back.
    std::string path(bytes);
    std::erase_if(path, [](char c) { return c == '\n' || c == '\0'; });
    if (!path.empty() &&
        halvern_machine::LauncherProgramOf(halvern_machine::LauncherScript("C:\\X.EXE", path))
                .string() != path) {
        std::abort();
    }
    return 0;
}
