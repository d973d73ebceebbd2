// The item file reader of Halvgate over any bytes: ReadHeader and ReadItems on a simulated PC.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/item_columns.h"
#include "common/nt_protocol.h"
#include "common/vector_item_rows.h"
#include "fuzz/support/fuzz_machine.h"
#include "halvgate/config/config_file.h"

// Each run writes the input bytes as the machine's C:\WINDOWS\DO2000IF.CFG, reads it back through
// the config reader, and aborts if any check below fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halvern_fuzz::TheMachine().Write("drives/c/WINDOWS/DO2000IF.CFG", data, size);
    halvern::VectorItemRows list;
    halvern::InsertItemColumns(list, halvern::kNtItemColumns);
    halvgate::CConfigFile file;
    halvern::ConfigHeader header;
    // Both read results are ignored, so the checks below rest only on the input size.
    file.ReadHeader("C:\\WINDOWS\\DO2000IF.CFG", header);
    file.ReadItems("C:\\WINDOWS\\DO2000IF.CFG", list);
    // Only whole records after the header count. For example, a header followed by two and a half
    // records gives 2, and an input no longer than the header gives 0.
    const std::size_t records =
        size > halvern::ConfigHeader::kSize
            ? (size - halvern::ConfigHeader::kSize) / halvern::ItemRecord::kSize
            : 0;
    if (static_cast<std::size_t>(list.RowCount()) != records) {
        std::abort();
    }
    for (int row = 0; row < list.RowCount(); ++row) {
        // Whatever the bytes hold, the text in column 0 must stay within the path limit.
        if (list.CellText(row, 0).size() > halvern::ItemRecord::kPathMaxChars) {
            std::abort();
        }
    }
    return 0;
}
