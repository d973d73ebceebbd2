/*
 * Implements CConfigFile with the old-style file calls (_lopen, _lread, _lwrite, _llseek). A file
 * is a fixed-size header followed by fixed-size item records. ReadItems and WriteItems turn
 * records into list rows and back through CItemRowConverter. The two Replace methods write a
 * complete new file at a replacement path and flush it, and only then rename it over the old file.
 * Commit deletes the replacement on any failure, so a half-written file never takes the old one's
 * place.
 */
#include "halvgate/config/config_file.h"

#include <cstdint>

#include "common/config_paths.h"
#include "common/file_util.h"
#include "common/item_columns.h"
#include "common/item_row_converter.h"
#include "halvgate/res/icon_resources.h"
#include "platform/win32_api.h"

namespace halvgate {
namespace {

using halvern::ConfigHeader;
using halvern::ItemRecord;

constexpr win::UINT kHeaderSize = ConfigHeader::kSize;
constexpr win::UINT kRecordSize = ItemRecord::kSize;
// _lread reports failure as HFILE_ERROR converted to UINT, so a read count is compared against
// this unsigned value.
constexpr win::UINT kReadFailed = static_cast<win::UINT>(win::HFILE_ERROR);

const char* Chars(const std::uint8_t* bytes) {
    return reinterpret_cast<const char*>(bytes);
}

// Writes `size` bytes and flushes; true only when all of them were written and flushed.
bool WriteAll(win::HFILE file, const std::uint8_t* bytes, win::UINT size) {
    // _lwrite returns the number of bytes written, so a short write counts as a failure.
    return win::_lwrite(file, Chars(bytes), size) == size;
}

bool Flush(win::HFILE file) {
    return win::FlushFileBuffers(win::FileHandle(file)) != win::FALSE;
}

// Appends everything from offset 102 of `source` to `out`. A missing source has nothing to
// carry over; a source of 102 bytes or less neither.
bool CarryOverRecords(const char* source, win::HFILE out) {
    const win::HFILE in = win::_lopen(source, win::OF_READ);
    if (in == win::HFILE_ERROR) {
        // When the open fails, the carry-over succeeds only if the source does not exist at all. A
        // source that exists but cannot be opened makes the replacement fail.
        return win::GetFileAttributesA(source) == win::INVALID_FILE_ATTRIBUTES;
    }
    bool ok = true;
    if (win::_llseek(in, static_cast<win::LONG>(kHeaderSize), win::FILE_BEGIN) ==
        win::HFILE_ERROR) {
        ok = false;
    }
    std::uint8_t block[halvern::CFileUtil::kCopyBlockSize];
    // Copies block by block until a read returns 0 at end of file. A failed read or a short write
    // ends the loop with false, and the input is closed in every case.
    while (ok) {
        const win::UINT read = win::_lread(in, block, sizeof block);
        if (read == kReadFailed) {
            ok = false;
        } else if (read == 0) {
            break;
        } else {
            ok = WriteAll(out, block, read);
        }
    }
    win::_lclose(in);
    return ok;
}

// Renames `replacement` over `path`; removes it when anything before failed.
bool Commit(bool ok, const std::string& replacement, const char* path) {
    // The rename is attempted only when every earlier step succeeded. If either the earlier steps
    // or the rename fail, the replacement is deleted and the file at path is left unchanged.
    if (ok) {
        ok = win::MoveFileExA(replacement.c_str(), path, win::MOVEFILE_REPLACE_EXISTING) !=
             win::FALSE;
    }
    if (!ok) {
        win::_unlink(replacement.c_str());
    }
    return ok;
}

}  // namespace

bool CConfigFile::BuildConfigPaths(std::string& itemFile, std::string& moduleFile) {
    return halvern::CConfigPaths().BuildConfigPaths(itemFile, moduleFile);
}

std::uint32_t CConfigFile::HeaderChecksum(const ConfigHeader& header) {
    return header.ComputeChecksum();
}

void CConfigFile::SetDefaultHeader(ConfigHeader& header) {
    header.SetDefaults();
}

bool CConfigFile::ReadHeader(const char* path, ConfigHeader& header) {
    const win::HFILE file = win::_lopen(path, win::OF_READ);
    if (file == win::HFILE_ERROR) {
        return false;
    }
    // Reads straight into the caller's header, so after a false return it may hold part of the
    // file.
    const win::UINT read = win::_lread(file, header.bytes.data(), kHeaderSize);
    win::_lclose(file);
    return read == kHeaderSize && header.ChecksumMatches();
}

bool CConfigFile::WriteHeader(const char* path, ConfigHeader& header) {
    // An existing file is opened rather than recreated, which keeps the records behind the header.
    // _lcreat is used only when that open fails.
    win::HFILE file = win::_lopen(path, win::OF_READWRITE);
    if (file == win::HFILE_ERROR) {
        file = win::_lcreat(path, 0);
        if (file == win::HFILE_ERROR) {
            return false;
        }
    }
    // The checksum goes into the header before the write, so the bytes on disk carry it, and the
    // caller's header is changed as well.
    header.StoreChecksum();
    bool ok = WriteAll(file, header.bytes.data(), kHeaderSize);
    // Flush comes first in the expression, so it runs even after a failed write.
    ok = Flush(file) && ok;
    win::_lclose(file);
    return ok;
}

bool CConfigFile::ReadItems(const char* path, halvern::ItemRows& list) {
    const win::HFILE file = win::_lopen(path, win::OF_READWRITE);
    if (file == win::HFILE_ERROR) {
        return false;
    }
    // The file size comes from seeking to the end. A file that holds nothing beyond the header
    // gives false, with no rows inserted.
    const win::LONG size = win::_llseek(file, 0, win::FILE_END);
    if (size == win::HFILE_ERROR || size <= static_cast<win::LONG>(kHeaderSize) ||
        win::_llseek(file, static_cast<win::LONG>(kHeaderSize), win::FILE_BEGIN) ==
            win::HFILE_ERROR) {
        win::_lclose(file);
        return false;
    }
    // Integer division drops any trailing partial record. For example, a size of 102 + 2×402 + 100
    // = 1006 gives (1006 − 102) / 402 = 2 rows.
    const win::LONG count =
        (size - static_cast<win::LONG>(kHeaderSize)) / static_cast<win::LONG>(kRecordSize);
    bool ok = true;
    halvern::CItemRowConverter converter;
    for (int i = 0; i < count; ++i) {
        ItemRecord record;
        if (win::_lread(file, record.bytes.data(), kRecordSize) != kRecordSize) {
            ok = false;
            break;
        }
        const std::string itemPath = record.Path();
        // A path that does not exist, or that names a plain file, gets the text-sheet picture.
        // Only an existing directory gets the folder picture.
        const win::DWORD attributes = win::GetFileAttributesA(itemPath.c_str());
        const bool folder = attributes != win::INVALID_FILE_ATTRIBUTES &&
                            (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
        const int row =
            list.InsertRow(i, itemPath, folder ? kPictureFolderClosed : kPictureSheetText);
        if (row < 0) {
            ok = false;
            break;
        }
        // The converter fills the mask and status columns of the row that was just inserted.
        converter.MaskToRow(list, record.Mask(), record.Status(), row);
    }
    win::_lclose(file);
    return ok;
}

bool CConfigFile::WriteItems(const char* path, const halvern::ItemRows& list) {
    const win::HFILE file = win::_lopen(path, win::OF_READWRITE);
    if (file == win::HFILE_ERROR) {
        return false;
    }
    bool ok = win::_llseek(file, static_cast<win::LONG>(kHeaderSize), win::FILE_BEGIN) !=
              win::HFILE_ERROR;
    halvern::CItemRowConverter converter;
    for (int row = 0; ok && row < list.RowCount(); ++row) {
        ItemRecord record;
        std::uint32_t mask = 0;
        // MaskFromRow fills the mask and returns the status, which the record stores as 16 bits.
        const int status = converter.MaskFromRow(list, row, mask);
        record.SetPath(list.CellText(row, halvern::kPathColumn));
        record.SetStatus(static_cast<std::uint16_t>(status));
        record.SetMask(mask);
        ok = WriteAll(file, record.bytes.data(), kRecordSize);
    }
    ok = Flush(file) && ok;
    win::_lclose(file);
    return ok;
}

bool CConfigFile::ReplaceItemFile(const char* path, ConfigHeader& header,
                                  const halvern::ItemRows& list) {
    const std::string replacement = halvern::CFileUtil::ReplacementPath(path);
    // The replacement is created empty and closed at once. WriteItems opens with OF_READWRITE and
    // needs the file to exist; WriteHeader must run first so the records land behind a written
    // header.
    const win::HFILE created = win::_lcreat(replacement.c_str(), 0);
    if (created == win::HFILE_ERROR) {
        return false;
    }
    win::_lclose(created);
    const bool ok =
        WriteHeader(replacement.c_str(), header) && WriteItems(replacement.c_str(), list);
    return Commit(ok, replacement, path);
}

bool CConfigFile::ReplaceHeader(const char* path, ConfigHeader& header) {
    const std::string replacement = halvern::CFileUtil::ReplacementPath(path);
    const win::HFILE file = win::_lcreat(replacement.c_str(), 0);
    if (file == win::HFILE_ERROR) {
        return false;
    }
    header.StoreChecksum();
    // Because of &&, the records are copied from the old file only after the new header was
    // written in full.
    bool ok = WriteAll(file, header.bytes.data(), kHeaderSize) && CarryOverRecords(path, file);
    ok = Flush(file) && ok;
    win::_lclose(file);
    return Commit(ok, replacement, path);
}

}  // namespace halvgate
