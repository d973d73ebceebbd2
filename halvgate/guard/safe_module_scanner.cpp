// The walk of SafeModuleScanner: drives, directories and the records appended for the files.
#include <cstring>
#include <memory>
#include <new>

#include "halvgate/guard/process_runner.h"
#include "halvgate/guard/safe_module_name.h"
#include "halvgate/guard/safe_module_scanner.h"
#include "platform/win32_api.h"

namespace halvgate {

// Drive 3 gives the pattern C:\*.*. In add mode the whole existing file is read first, so that
// names already listed are skipped.
int SafeModuleScanner::ScanDrive(const std::string& filePath, int drive, const bool& stop,
                                 int mode) {
    // Drives outside A to Z list nothing.
    if (drive < 1 || drive > 26) {
        return kNothingListed;
    }
    std::string pattern = "K:\\*.*";
    pattern[0] = static_cast<char>('A' + drive - 1);
    if (mode != kModeAdd) {
        return WalkDirectory(filePath, pattern, stop, mode, nullptr, 0);
    }
    const win::HFILE file = win::_lopen(filePath.c_str(), win::OF_READ);
    if (file == win::HFILE_ERROR) {
        return kNothingListed;
    }
    const win::LONG end = win::_llseek(file, 0, win::FILE_END);
    win::_llseek(file, 0, win::FILE_BEGIN);
    const std::size_t size = end > 0 ? static_cast<std::size_t>(end) : 0;
    // At least one read piece is allocated, so an empty file still gets a block.
    const std::size_t capacity = size > kReadPiece ? size : kReadPiece;
    const std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[capacity]());
    if (!block) {
        win::_lclose(file);
        return kNothingListed;
    }
    for (std::size_t done = 0; done < size;) {
        const std::size_t want = size - done < kReadPiece ? size - done : kReadPiece;
        const win::UINT read = win::_lread(file, block.get() + done, static_cast<win::UINT>(want));
        if (read == 0 || read > want) {
            break;  // end of file or a read error: what was read is used, the rest stays zero
        }
        done += read;
    }
    win::_lclose(file);
    // Only whole records count; a trailing partial record is left out.
    return WalkDirectory(filePath, pattern, stop, mode, block.get(),
                         size / SafeModuleLayout::kSize);
}

int SafeModuleScanner::WalkDirectory(const std::string& filePath, const std::string& pattern,
                                     const bool& stop, int mode, const std::uint8_t* existing,
                                     std::size_t existingCount) {
    // Only add mode with a block builds a lookup of the known records; otherwise an empty
    // KnownModules is passed.
    const KnownModules known = (mode == kModeAdd && existing != nullptr)
                                   ? KnownModules(existing, existingCount)
                                   : KnownModules();
    return Walk(filePath, pattern, stop, mode, known);
}

int SafeModuleScanner::Walk(const std::string& filePath, const std::string& pattern,
                            const bool& stop, int mode, const KnownModules& known) {
    // stop is a reference, so a Stop click handled by a message pump, here or in a deeper call, is
    // seen when the next directory is entered.
    if (stop) {
        return kStopped;
    }
    ProcessRunner().PumpOneMessage();
    // A shorter pattern cannot hold the trailing *.* that is cut off below.
    if (pattern.size() < 3) {
        return kNothingListed;
    }
    win::WIN32_FIND_DATAA data{};
    const win::HANDLE find = win::FindFirstFileA(pattern.c_str(), &data);
    if (find == win::INVALID_HANDLE_VALUE) {
        return kNothingListed;
    }
    const std::string folder = pattern.substr(0, pattern.size() - 3);  // ends in a backslash
    int result = kWalked;
    do {
        const std::string name(data.cFileName, strnlen(data.cFileName, sizeof data.cFileName));
        if ((data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // Skipping . and .. keeps the walk from entering the same or the parent directory
            // without end.
            if (name == "." || name == "..") {
                continue;
            }
            const std::string inner = folder + name + "\\*.*";
            // A path that is too long skips the directory and everything in it.
            if (inner.size() > kMaxPattern) {
                continue;
            }
            const int walked = Walk(filePath, inner, stop, mode, known);
            // Only a stop or a failed append ends this directory as well; a subdirectory that
            // lists nothing does not.
            if (walked == kStopped || walked == kAppendFailed) {
                result = walked;
                break;
            }
        } else {
            SafeModuleBytes record{};
            if (folder.size() + name.size() > kMaxPattern || !MakeSafeModuleRecord(name, record) ||
                (mode == kModeAdd && known.Contains(record.data()))) {
                continue;
            }
            if (!AppendRecord(filePath, record.data())) {
                result = kAppendFailed;
                break;
            }
        }
    } while (win::FindNextFileA(find, &data));
    win::FindClose(find);
    return result;
}

bool SafeModuleScanner::AppendRecord(const std::string& filePath, const std::uint8_t* record) {
    win::HFILE file = win::_lopen(filePath.c_str(), win::OF_WRITE);
    // Created only when missing: a file that exists but cannot be opened (locked) must not be
    // truncated by a create.
    if (file == win::HFILE_ERROR && win::GetLastError() == win::ERROR_FILE_NOT_FOUND) {
        file = win::_lcreat(filePath.c_str(), 0);
    }
    if (file == win::HFILE_ERROR) {
        return false;
    }
    // Each record goes at the current end, so records stay in the order they were found.
    win::_llseek(file, 0, win::FILE_END);
    const win::UINT written = win::_lwrite(file, reinterpret_cast<const char*>(record),
                                           static_cast<win::UINT>(SafeModuleLayout::kSize));
    win::_lclose(file);
    // The file is opened and closed for each record, so no handle stays open across the recursion
    // and message pumps.
    return written == SafeModuleLayout::kSize;
}

}  // namespace halvgate
