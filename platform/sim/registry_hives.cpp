/*
 * Keeps each hive in its own .reg file under the registry directory and coordinates processes with
 * an flock() on a lock file beside it. Read takes a shared lock and parses the file afresh. Update
 * takes an exclusive lock, parses, lets the caller's Change edit the tree, and writes it back only
 * when the change succeeded and set `changed`. Both go through Load, which turns a missing file
 * into an empty root key and a parse error into ERROR_BADDB, so a malformed file stops Update
 * before anything is written.
 */
#include "platform/sim/registry_hives.h"

#include <cerrno>
#include <cstdio>
#include <set>
#include <system_error>

#include "platform/sim/host_file.h"

namespace winsim {
namespace fs = std::filesystem;

RegistryHives::RegistryHives(fs::path registryDir) : dir_(std::move(registryDir)) {}

std::string_view RegistryHives::RootName(Hive hive) {
    return hive == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CLASSES_ROOT";
}

fs::path RegistryHives::FileOf(Hive hive) const {
    return dir_ / (hive == Hive::LocalMachine ? "HKLM.reg" : "HKCR.reg");
}

// The suffix is appended, not swapped in: HKLM.reg gives HKLM.reg.lock.
fs::path RegistryHives::LockFileOf(Hive hive) const {
    fs::path lock = FileOf(hive);
    lock += ".lock";
    return lock;
}

win::DWORD RegistryHives::Load(Hive hive, RegKey& root, RegEncoding& encoding) const {
    const fs::path file = FileOf(hive);
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
        // Only ENOENT counts as an empty hive, and `encoding` keeps the caller's value, so a hive
        // that had no file is written as ANSI.
        if (errno == ENOENT) {
            root = RegKey(std::string(RootName(hive)));
            return win::ERROR_SUCCESS;
        }
        return win::ERROR_CANTREAD;
    }
    RegParseError error;
    if (!RegFile::Parse(*bytes, RootName(hive), root, error, &encoding)) {
        lastProblem_ = file.string() + (error.line != 0 ? ":" + std::to_string(error.line) : "") +
                       ": " + error.message;
        // Report each problem once per process: programs read the registry often.
        static std::set<std::string> reported;
        if (reported.insert(lastProblem_).second) {
            std::fprintf(stderr,
                         "halvern: the registry file %s has an error; it is left as it is and the "
                         "registry call fails (ERROR_BADDB): %s\n",
                         file.c_str(), lastProblem_.c_str());
        }
        return win::ERROR_BADDB;
    }
    return win::ERROR_SUCCESS;
}

win::DWORD RegistryHives::Read(Hive hive, RegKey& root) const {
    std::error_code ec;
    // With no directory there is nothing to lock or read, so an empty hive is returned and nothing
    // is created.
    if (!fs::is_directory(dir_, ec)) {
        root = RegKey(std::string(RootName(hive)));
        return win::ERROR_SUCCESS;
    }
    FileLock lock(LockFileOf(hive), FileLock::Mode::Shared);
    if (!lock.Held()) {
        return win::ERROR_CANTREAD;
    }
    RegEncoding encoding = RegEncoding::Ansi;
    return Load(hive, root, encoding);
}

win::DWORD RegistryHives::Update(Hive hive, const Change& change) const {
    std::error_code ec;
    // The lock file lives in dir_, so the directory is made first; if that fails, the lock is not
    // held and the call ends with ERROR_CANTWRITE.
    fs::create_directories(dir_, ec);
    FileLock lock(LockFileOf(hive), FileLock::Mode::Exclusive);
    if (!lock.Held()) {
        return win::ERROR_CANTWRITE;
    }
    RegKey root;
    RegEncoding encoding = RegEncoding::Ansi;
    const win::DWORD loaded = Load(hive, root, encoding);
    if (loaded != win::ERROR_SUCCESS) {
        return loaded;
    }
    bool changed = false;
    const win::DWORD result = change(root, changed);
    if (result != win::ERROR_SUCCESS || !changed) {
        return result;
    }
    std::string error;
    if (!ReplaceFile(FileOf(hive), RegFile::Write(root, RootName(hive), encoding), error)) {
        std::fprintf(stderr, "halvern: %s\n", error.c_str());
        return win::ERROR_CANTWRITE;
    }
    return win::ERROR_SUCCESS;
}

}  // namespace winsim
