// SAFEMOD.CFG over any bytes: the add-mode scan reads it as its list of known modules, and the
// sort rewrites it as whole records in name order with one record per name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/support/fuzz_machine.h"
#include "halvgate/guard/safe_module_name.h"
#include "halvgate/guard/safe_module_scanner.h"

namespace {

constexpr const char* kFile = "C:\\SAFEMOD.CFG";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const halvern_fuzz::FuzzMachine& machine = halvern_fuzz::TheMachine();
    machine.Write("drives/c/SAFEMOD.CFG", data, size);
    machine.Write("drives/c/SCAN/Prog.exe", data, 0);
    bool stop = false;
    halvgate::SafeModuleScanner scanner;
    // The scan walks C:\SCAN only: as ScanDrive does after reading the file.
    const int walked =
        scanner.WalkDirectory(kFile, "C:\\SCAN\\*.*", stop, halvgate::SafeModuleScanner::kModeAdd,
                              data, size / halvgate::SafeModuleLayout::kSize);
    if (walked != 1) {
        std::abort();
    }
    if (scanner.SortAndCompact(kFile) != 1) {
        std::abort();
    }
    std::ifstream in(machine.dir / "drives/c/SAFEMOD.CFG", std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t records = after.size() / 103;
    if (records >= 2) {  // two records or more were there to sort
        if (after.size() % 103 != 0) {
            std::abort();
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(after.data());
        for (std::size_t i = 1; i < records; ++i) {
            if (halvgate::CompareModuleNames(bytes + (i - 1) * 103, bytes + i * 103) >= 0) {
                std::abort();
            }
        }
    }
    return 0;
}
