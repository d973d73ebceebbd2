// SortAndCompact of SafeModuleScanner: one memory block holding the whole file, an index sort
// that moves no record, and the rewrite beside the file in pieces of 317 records.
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

    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    const std::uint8_t* records = block.get();
    std::stable_sort(order.begin(), order.end(), [records](std::uint32_t a, std::uint32_t b) {
        return CompareModuleNames(records + std::size_t{a} * kRecord,
                                  records + std::size_t{b} * kRecord) < 0;
    });
    std::vector<std::uint32_t> kept;
    kept.reserve(count);
    for (const std::uint32_t index : order) {
        if (kept.empty() || CompareModuleNames(records + std::size_t{kept.back()} * kRecord,
                                               records + std::size_t{index} * kRecord) != 0) {
            kept.push_back(index);
        }
    }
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
