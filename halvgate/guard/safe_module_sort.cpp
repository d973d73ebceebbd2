// SortAndCompact of SafeModuleScanner: one memory block holding the whole file, a sort of small
// keys that moves no record, and the rewrite beside the file in pieces of 317 records.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "common/file_util.h"
#include "halvgate/guard/safe_module_name.h"
#include "halvgate/guard/safe_module_scanner.h"
#include "platform/win32_api.h"

namespace halvgate {
namespace {

constexpr std::size_t kRecord = SafeModuleLayout::kSize;

// The first 16 bytes of a record's name in name order (folded, zero after the terminator) as
// two big-endian numbers, so that most comparisons touch only this small array and not the
// records spread over the block. `full` is set when the name runs past those 16 bytes.
struct SortKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t index = 0;
    bool full = false;
};

SortKey KeyOf(const std::uint8_t* record, std::uint32_t index) {
    SortKey key;
    key.index = index;
    const std::uint8_t* name = record + SafeModuleLayout::kNameOffset;
    bool ended = false;
    for (std::size_t i = 0; i < 16; ++i) {
        std::uint8_t c = ended ? 0 : name[i];
        ended = ended || c == 0;
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<std::uint8_t>(c - 'A' + 'a');
        }
        std::uint64_t& half = i < 8 ? key.high : key.low;
        half = (half << 8) | c;
    }
    key.full = !ended;
    return key;
}

// Writes the kept records in full pieces of 317, then the rest; false at the first short write.
bool WriteKept(win::HFILE file, const std::uint8_t* block, const std::vector<std::uint32_t>& kept) {
    constexpr std::size_t kPiece = SafeModuleScanner::kRecordsPerPiece;
    std::vector<char> piece(kPiece * kRecord);
    for (std::size_t first = 0; first < kept.size(); first += kPiece) {
        const std::size_t count = std::min(kPiece, kept.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            std::copy_n(block + std::size_t{kept[first + i]} * kRecord, kRecord,
                        piece.begin() + static_cast<std::ptrdiff_t>(i * kRecord));
        }
        const auto bytes = static_cast<win::UINT>(count * kRecord);
        if (win::_lwrite(file, piece.data(), bytes) != bytes) {
            return false;
        }
    }
    return true;
}

}  // namespace

int SafeModuleScanner::SortAndCompact(const std::string& filePath) {
    const win::HFILE file = win::_lopen(filePath.c_str(), win::OF_READ);
    if (file == win::HFILE_ERROR) {
        return kSorted;
    }
    const win::LONG end = win::_llseek(file, 0, win::FILE_END);
    win::_llseek(file, 0, win::FILE_BEGIN);
    const std::size_t size = end > 0 ? static_cast<std::size_t>(end) : 0;
    const std::size_t count = size / kRecord;
    if (count < 2) {
        win::_lclose(file);
        return kSorted;
    }
    const std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[size]);
    if (!block) {
        win::_lclose(file);
        return kSorted;
    }
    std::size_t done = 0;
    while (done < size) {
        const std::size_t want = std::min(size - done, kReadPiece);
        const win::UINT read = win::_lread(file, block.get() + done, static_cast<win::UINT>(want));
        if (read == 0 || read > want) {
            break;
        }
        done += read;
    }
    win::_lclose(file);
    if (done < size) {
        return kCannotCreate;  // the file changed or failed under us: leave it as it is
    }

    const std::uint8_t* records = block.get();
    std::vector<SortKey> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = KeyOf(records + i * kRecord, static_cast<std::uint32_t>(i));
    }
    // Name order; records of equal names keep the order in which they were found.
    const auto names = [records](const SortKey& a, const SortKey& b) {
        if (a.high != b.high) {
            return a.high < b.high ? -1 : 1;
        }
        if (a.low != b.low) {
            return a.low < b.low ? -1 : 1;
        }
        if (!a.full || !b.full) {
            return 0;
        }
        return CompareModuleNames(records + std::size_t{a.index} * kRecord,
                                  records + std::size_t{b.index} * kRecord);
    };
    std::sort(order.begin(), order.end(), [&names](const SortKey& a, const SortKey& b) {
        const int byName = names(a, b);
        return byName != 0 ? byName < 0 : a.index < b.index;
    });
    std::vector<std::uint32_t> kept;
    kept.reserve(count);
    const SortKey* last = nullptr;
    for (const SortKey& key : order) {
        if (last == nullptr || names(*last, key) != 0) {
            kept.push_back(key.index);
            last = &key;
        }
    }
    kept.shrink_to_fit();
    order = {};

    const std::string replacement = halvern::CFileUtil::ReplacementPath(filePath.c_str());
    const win::HFILE out = win::_lcreat(replacement.c_str(), 0);
    if (out == win::HFILE_ERROR) {
        return kCannotCreate;
    }
    int result = WriteKept(out, records, kept) ? kSorted : kShortWrite;
    if (result == kSorted && win::FlushFileBuffers(win::FileHandle(out)) == win::FALSE) {
        result = kShortWrite;
    }
    win::_lclose(out);
    if (result == kSorted && win::MoveFileExA(replacement.c_str(), filePath.c_str(),
                                              win::MOVEFILE_REPLACE_EXISTING) == win::FALSE) {
        result = kCannotCreate;
    }
    if (result != kSorted) {
        win::_unlink(replacement.c_str());
    }
    return result;
}

}  // namespace halvgate
