/*
 * Builds the driver's configuration state from the machine's files. Reload opens the simulated
 * machine and reads the item file and module list file from its Windows directory. It reads
 * SAFEMOD.CFG from the path the guard settings name, then hands the bytes to the three Take
 * methods. Each Take method first clears what it replaces, so a missing or short file leaves empty
 * tables rather than the previous load's. A file that cannot be found or read reaches its Take
 * method as nullptr and is recorded as Missing; one too small for a header or record is Short.
 */
#include "sim/drivers/nt/nt_config_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "common/byte_order.h"
#include "common/config_paths.h"
#include "common/nt_protocol.h"
#include "platform/sim/machine.h"
#include "sim/drivers/nt/nt_guard_settings.h"

namespace simnt {
namespace {

// Files larger than this are read only up to it: more than the driver's tables could hold.
constexpr std::uintmax_t kMaxFileBytes =
    halvern::ConfigHeader::kSize + halvern::ItemRecord::kSize * NtConfigReader::kMaxItems;

// SAFEMOD.CFG is read only as far as the driver's table reaches.
constexpr std::uintmax_t kMaxSafeModuleBytes =
    halvern::SafeModuleRecord::kSize * NtConfigReader::kMaxModules;

// Reads in 4096-byte blocks until the limit is reached or the file ends, then trims back to the
// limit because the last block can overshoot: with a limit of 10000 the third block brings the
// total to 12288, cut to 10000. An unopenable file gives nothing, while an empty file gives an
// empty vector, which the Take methods record as Short rather than Missing.
std::optional<std::vector<std::uint8_t>> ReadHostFile(const std::filesystem::path& path,
                                                      std::uintmax_t limit = kMaxFileBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char block[4096];
    // A short final read sets the stream's fail state but still reports its byte count, so those
    // bytes are inserted; the following read returns zero and ends the loop.
    while (bytes.size() < limit && in.read(block, sizeof block).gcount() > 0) {
        bytes.insert(bytes.end(), block, block + in.gcount());
    }
    if (bytes.size() > limit) {
        bytes.resize(limit);
    }
    return bytes;
}

// Where a Windows path of the machine is, when it names an existing file.
std::optional<std::filesystem::path> ExistingFile(const winsim::Machine& machine,
                                                  const std::string& windowsPath) {
    winsim::HostPath where;
    // A non-zero result from Resolve, an absent target and a directory all count as no file, so
    // callers treat each of them as a missing file.
    if (machine.Resolve(windowsPath, "C:\\", where) != 0 || !where.exists || where.isDirectory) {
        return std::nullopt;
    }
    return where.path;
}

std::optional<std::vector<std::uint8_t>> ReadWindowsFile(const winsim::Machine& machine,
                                                         const char* name) {
    std::string windowsDir = machine.Settings().windowsDir;
    // A machine with no Windows directory setting has none of these files.
    if (windowsDir.empty()) {
        return std::nullopt;
    }
    // Without the trailing backslash the file name would be joined onto the directory's last
    // component.
    if (windowsDir.back() != '\\') {
        windowsDir.push_back('\\');
    }
    const auto where = ExistingFile(machine, windowsDir + name);
    return where ? ReadHostFile(*where) : std::nullopt;
}

}  // namespace

void NtConfigReader::TakeItemFile(const std::vector<std::uint8_t>* bytes, NtDriverState& state) {
    // Clearing and resetting first means every early return below leaves defaults and no items,
    // never the previous load's.
    state.items.clear();
    state.header.SetDefaults();
    if (bytes == nullptr) {
        state.itemFile = FileVerdict::Missing;
        return;
    }
    constexpr std::size_t kHeaderSize = halvern::ConfigHeader::kSize;
    constexpr std::size_t kRecordSize = halvern::ItemRecord::kSize;
    if (bytes->size() < kHeaderSize) {
        state.itemFile = FileVerdict::Short;
        return;
    }
    halvern::ConfigHeader header;
    std::copy_n(bytes->begin(), kHeaderSize, header.bytes.begin());
    // A checksum mismatch keeps the defaults set above but still goes on to read the records.
    if (header.ChecksumMatches()) {
        state.header = header;
        state.itemFile = FileVerdict::Ok;
    } else {
        state.itemFile = FileVerdict::BadChecksum;
    }
    // Only whole records are taken, at most kMaxItems: two and a half records' worth of bytes past
    // the header yields two items, the half record ignored.
    const std::size_t count = std::min((bytes->size() - kHeaderSize) / kRecordSize, kMaxItems);
    for (std::size_t i = 0; i < count; ++i) {
        halvern::ItemRecord record;
        const auto first =
            bytes->begin() + static_cast<std::ptrdiff_t>(kHeaderSize + i * kRecordSize);
        std::copy_n(first, kRecordSize, record.bytes.begin());
        state.items.push_back({record.Path(), record.Status(), record.Mask()});
    }
}

void NtConfigReader::TakeModuleFile(const std::vector<std::uint8_t>* bytes, NtDriverState& state) {
    state.authorizedModules.clear();
    state.unauthorizedModules.clear();
    if (bytes == nullptr) {
        state.moduleFile = FileVerdict::Missing;
        return;
    }
    constexpr std::size_t kRecordSize = halvern::ModuleListRecord::kSize;
    const std::size_t count = std::min(bytes->size() / kRecordSize, kMaxModules);
    // An empty file, or one shorter than a single record, yields no records and is recorded as
    // Short.
    state.moduleFile = count == 0 ? FileVerdict::Short : FileVerdict::Ok;
    for (std::size_t i = 0; i < count; ++i) {
        halvern::ModuleListRecord record;
        std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(i * kRecordSize), kRecordSize,
                    record.bytes.begin());
        (record.IsAuthorized() ? state.authorizedModules : state.unauthorizedModules)
            .push_back(record.Name());
    }
}

void NtConfigReader::TakeSafeModuleFile(const std::vector<std::uint8_t>* bytes,
                                        std::uintmax_t fileSize, NtDriverState& state) {
    state.safeModules.clear();
    state.safeModuleRecords = 0;
    if (bytes == nullptr) {
        state.safeModuleFile = FileVerdict::Missing;
        return;
    }
    constexpr std::size_t kRecord = halvern::SafeModuleRecord::kSize;
    // The record count and verdict come from the file's full size, not from the bytes read, so a
    // file larger than kMaxSafeModuleBytes reports all its records while only the first
    // kMaxModules names are held; the count is clamped to what 32 bits hold.
    const std::uintmax_t records = fileSize / kRecord;
    state.safeModuleRecords =
        static_cast<std::uint32_t>(std::min<std::uintmax_t>(records, UINT32_MAX));
    state.safeModuleFile = records == 0 ? FileVerdict::Short : FileVerdict::Ok;
    const std::size_t count = std::min(bytes->size() / kRecord, kMaxModules);
    for (std::size_t i = 0; i < count; ++i) {
        halvern::SafeModuleRecord record;
        std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(i * kRecord), kRecord,
                    record.bytes.begin());
        state.safeModules.push_back(record.Name());
    }
}

void NtConfigReader::Reload(const std::filesystem::path& machineDir, NtDriverState& state) {
    std::string error;
    // If the machine cannot be opened, every optional stays empty and all three files are recorded
    // as Missing.
    const auto machine = winsim::Machine::Open(machineDir, error);
    std::optional<std::vector<std::uint8_t>> items;
    std::optional<std::vector<std::uint8_t>> modules;
    std::optional<std::vector<std::uint8_t>> safeModules;
    std::uintmax_t safeModuleBytes = 0;
    if (machine) {
        items = ReadWindowsFile(*machine, halvern::CConfigPaths::kItemFileName);
        modules = ReadWindowsFile(*machine, halvern::CConfigPaths::kModuleFileName);
        const auto safe = ExistingFile(*machine, NtGuardSettings::Read(*machine).SafeModuleFile());
        std::error_code ec;
        const std::uintmax_t size = safe ? std::filesystem::file_size(*safe, ec) : 0;
        // A size that cannot be taken leaves the safe module file unread, so it too is recorded as
        // Missing.
        if (safe && !ec) {
            safeModuleBytes = size;
            safeModules = ReadHostFile(*safe, kMaxSafeModuleBytes);
        }
    }
    // Each Take call replaces only its own part of the state, so the three do not depend on one
    // another's order.
    TakeItemFile(items ? &*items : nullptr, state);
    TakeModuleFile(modules ? &*modules : nullptr, state);
    TakeSafeModuleFile(safeModules ? &*safeModules : nullptr, safeModuleBytes, state);
    // Counted on every reload, even one where every file was missing.
    ++state.reloads;
}

}  // namespace simnt
