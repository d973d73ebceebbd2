// LoadModuleLists over any bytes: every whole 22-byte record lands in one of the two lists with
// a name of at most 20 characters, and what was loaded saves and loads back the same (names
// cut to 18 characters).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_machine.h"
#include "halvgate/guard/module_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const halvern_fuzz::FuzzMachine& machine = halvern_fuzz::TheMachine();
    machine.Write("drives/c/WINDOWS/DO2000MF.CFG", data, size);
    std::vector<std::string> authorized, unauthorized;
    halvgate::ModuleListFile file;
    const bool ok = file.LoadModuleLists("C:\\WINDOWS\\DO2000MF.CFG", authorized, unauthorized);
    if (ok != (size >= 22) || authorized.size() + unauthorized.size() != size / 22) {
        std::abort();
    }
    for (auto* list : {&authorized, &unauthorized}) {
        for (std::string& name : *list) {
            if (name.size() > 20) {
                std::abort();
            }
            name.resize(std::min<std::size_t>(name.size(), 18));
        }
    }
    if (!file.SaveModuleLists("C:\\WINDOWS\\DO2000MF.CFG", authorized, unauthorized)) {
        std::abort();
    }
    std::vector<std::string> a2, u2;
    file.LoadModuleLists("C:\\WINDOWS\\DO2000MF.CFG", a2, u2);
    if (a2 != authorized || u2 != unauthorized) {
        std::abort();
    }
    return 0;
}
