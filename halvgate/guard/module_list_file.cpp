/*
 * Reads and writes the program guard's module list file as fixed-size ModuleListRecord records.
 * LoadModuleLists reads whole records and puts each name into the authorized or unauthorized list
 * according to its flag. SaveModuleLists writes both lists to a replacement file, flushes it and
 * renames it over the original, and deletes the replacement on any failure.
 */
#include "halvgate/guard/module_list_file.h"

#include "common/file_util.h"
#include "common/nt_protocol.h"
#include "platform/win32_api.h"

namespace halvgate {
namespace {

using halvern::ModuleListRecord;

// Writes one list; false at the first short write, which ends that list.
bool WriteList(win::HFILE file, const std::vector<std::string>& names, std::uint16_t flag) {
    for (const std::string& name : names) {
        ModuleListRecord record;
        record.SetFlag(flag);
        record.SetName(name);
        const win::UINT written = win::_lwrite(
            file, reinterpret_cast<const char*>(record.bytes.data()), ModuleListRecord::kSize);
        if (written != ModuleListRecord::kSize) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ModuleListFile::LoadModuleLists(const std::string& path, std::vector<std::string>& authorized,
                                     std::vector<std::string>& unauthorized) {
    const win::HFILE file = win::_lopen(path.c_str(), win::OF_READ);
    if (file == win::HFILE_ERROR) {
        return false;
    }
    const win::LONG size = win::_llseek(file, 0, win::FILE_END);
    win::_llseek(file, 0, win::FILE_BEGIN);
    // A trailing partial record is ignored: a 50-byte file holds 2 records of 22 bytes plus 6
    // left-over bytes.
    const std::size_t count =
        size > 0 ? static_cast<std::size_t>(size) / ModuleListRecord::kSize : 0;
    // An empty file counts as a failure even though nothing was misread.
    bool ok = count > 0;
    for (std::size_t i = 0; i < count; ++i) {
        ModuleListRecord record;
        if (win::_lread(file, record.bytes.data(), ModuleListRecord::kSize) !=
            ModuleListRecord::kSize) {
            ok = false;
            break;
        }
        (record.IsAuthorized() ? authorized : unauthorized).push_back(record.Name());
    }
    win::_lclose(file);
    return ok;
}

bool ModuleListFile::SaveModuleLists(const std::string& path,
                                     const std::vector<std::string>& authorized,
                                     const std::vector<std::string>& unauthorized) {
    const std::string replacement = halvern::CFileUtil::ReplacementPath(path.c_str());
    const win::HFILE file = win::_lcreat(replacement.c_str(), 0);
    if (file == win::HFILE_ERROR) {
        return false;
    }
    bool ok = WriteList(file, authorized, ModuleListRecord::kAuthorized);
    // The call comes before && ok, so the unauthorized list is still written after a failed
    // authorized one, while ok stays false.
    ok = WriteList(file, unauthorized, ModuleListRecord::kUnauthorized) && ok;
    // Flushed before the rename, so the file that replaces the old one is already on disk.
    ok = win::FlushFileBuffers(win::FileHandle(file)) != win::FALSE && ok;
    win::_lclose(file);
    if (ok) {
        ok = win::MoveFileExA(replacement.c_str(), path.c_str(), win::MOVEFILE_REPLACE_EXISTING) !=
             win::FALSE;
    }
    if (!ok) {
        win::_unlink(replacement.c_str());
    }
    return ok;
}

}  // namespace halvgate
