#include "halvgate/guard/module_list_file.h"

#include <array>
#include <cstdint>

#include "common/byte_order.h"
#include "common/file_util.h"
#include "platform/win32_api.h"

namespace halvgate {
namespace {

using Record = std::array<std::uint8_t, ModuleListFile::kRecordSize>;

// Writes one list; false at the first short write, which ends that list.
bool WriteList(win::HFILE file, const std::vector<std::string>& names, std::uint16_t flag) {
    for (const std::string& name : names) {
        Record record{};
        halvern::PutU16(record, ModuleListFile::kFlagOffset, flag);
        halvern::PutText(record, ModuleListFile::kNameOffset, ModuleListFile::kNameSize,
                         ModuleListFile::kMaxStoredName, name);
        const win::UINT written = win::_lwrite(file, reinterpret_cast<const char*>(record.data()),
                                               ModuleListFile::kRecordSize);
        if (written != ModuleListFile::kRecordSize) {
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
    const std::size_t count = size > 0 ? static_cast<std::size_t>(size) / kRecordSize : 0;
    bool ok = count > 0;
    for (std::size_t i = 0; i < count; ++i) {
        Record record{};
        if (win::_lread(file, record.data(), kRecordSize) != kRecordSize) {
            ok = false;
            break;
        }
        std::string name = halvern::GetText(record, kNameOffset, kNameSize, kNameSize);
        (halvern::GetU16(record, kFlagOffset) == 0 ? authorized : unauthorized)
            .push_back(std::move(name));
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
    bool ok = WriteList(file, authorized, 0);
    ok = WriteList(file, unauthorized, 1) && ok;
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
