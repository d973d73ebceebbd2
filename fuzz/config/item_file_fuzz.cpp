// The item file reader of Halvgate over any bytes: ReadHeader and ReadItems on a simulated PC.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/item_columns.h"
#include "common/nt_protocol.h"
#include "common/vector_item_rows.h"
#include "halvgate/config/config_file.h"
#include "platform/sim/machine.h"
#include "platform/sim/sim_system.h"

namespace {

struct Machine {
    std::filesystem::path dir;
    std::unique_ptr<winsim::SimSystem> system;
};

Machine& TheMachine() {
    static Machine machine = [] {
        Machine m;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "halvern-fuzz-XXXXXX").string();
        m.dir = ::mkdtemp(pattern.data());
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Machine& machine = TheMachine();
    {
        std::ofstream out(machine.dir / "drives" / "c" / "WINDOWS" / "DO2000IF.CFG",
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    halvern::VectorItemRows list;
    halvern::InsertItemColumns(list, halvern::kNtItemColumns);
    halvgate::CConfigFile file;
    halvern::ConfigHeader header;
    file.ReadHeader("C:\\WINDOWS\\DO2000IF.CFG", header);
    file.ReadItems("C:\\WINDOWS\\DO2000IF.CFG", list);
    const std::size_t records =
        size > halvern::ConfigHeader::kSize
            ? (size - halvern::ConfigHeader::kSize) / halvern::ItemRecord::kSize
            : 0;
    if (static_cast<std::size_t>(list.RowCount()) != records) {
        std::abort();
    }
    for (int row = 0; row < list.RowCount(); ++row) {
        if (list.CellText(row, 0).size() > halvern::ItemRecord::kPathMaxChars) {
            std::abort();
        }
    }
    return 0;
}
