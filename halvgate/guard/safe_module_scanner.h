// The drive scan that builds SAFEMOD.CFG: every program file (extension EXE or COM) of the
// chosen drives is appended as a 103-byte record in the order found, then the file is sorted by
// module name with one record per name. Runs on the one thread and pumps one message per
// directory so that the progress window can repaint and take its Stop click.
//
// Names that do not fit are skipped, never cut: a file whose name has more than 63 characters
// (its name and extension would not fit the record's name field with both terminators), and a
// directory whose path with "\*.*" has more than 255 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "halvgate/guard/known_modules.h"

namespace halvgate {

class SafeModuleScanner {
  public:
    static constexpr int kModeFull = 0;
    static constexpr int kModeAdd = 1;

    // ScanDrive and WalkDirectory
    static constexpr int kNothingListed = 0;  // also: add mode without a readable file
    static constexpr int kWalked = 1;
    static constexpr int kStopped = 2;
    static constexpr int kAppendFailed = -1;

    // SortAndCompact
    static constexpr int kSorted = 1;
    static constexpr int kShortWrite = 2;
    static constexpr int kCannotCreate = 3;

    static constexpr std::size_t kReadPiece = 16384;
    static constexpr std::size_t kRecordsPerPiece = 317;  // 32651 bytes
    static constexpr std::size_t kMaxPattern = 255;

    virtual ~SafeModuleScanner() = default;

    // `drive` counts from A = 1 (C = 3).
    int ScanDrive(const std::string& filePath, int drive, const bool& stop, int mode);
    // `pattern` is a directory path followed by "\*.*"; in add mode a file is skipped when its
    // name is among the `existingCount` records at `existing`.
    int WalkDirectory(const std::string& filePath, const std::string& pattern, const bool& stop,
                      int mode, const std::uint8_t* existing, std::size_t existingCount);
    // Sorts the file by name and keeps the first record of each name (records of equal names
    // keep the order in which they were found). The result is written beside the file and
    // renamed over it, so the unsorted file stays whole when the rewrite fails.
    int SortAndCompact(const std::string& filePath);

  private:
    int Walk(const std::string& filePath, const std::string& pattern, const bool& stop, int mode,
             const KnownModules& known);
    static bool AppendRecord(const std::string& filePath, const std::uint8_t* record);
};

}  // namespace halvgate
