// SimSystem: the _lopen family, attributes, folders and directory listings.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

#include "platform/sim/host_error.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/wildcard.h"
#include "platform/win32_api.h"

namespace winsim {
namespace fs = std::filesystem;

namespace {

// The value _lread and _lwrite return on failure: HFILE_ERROR seen as an unsigned count, so
// callers that compare the result against HFILE_ERROR cast to UINT still detect it.
constexpr win::UINT kReadWriteError = static_cast<win::UINT>(win::HFILE_ERROR);
// The Win32 error for a seek that would land before the start of the file. lseek reports that case
// as EINVAL, and _llseek always passes lseek a valid whence.
constexpr win::DWORD kErrorNegativeSeek = 131;

// Sets the thread's last error and returns HFILE_ERROR, so each failure path is one statement.
// _llseek also uses it, and its HFILE result is converted to LONG there.
win::HFILE Fail(win::DWORD error) {
    win::SetLastError(error);
    return win::HFILE_ERROR;
}

// The BOOL counterpart of Fail: sets the last error, then returns FALSE.
win::BOOL FailBool(win::DWORD error) {
    win::SetLastError(error);
    return win::FALSE;
}

// FILETIME counts 100 ns steps since 1601-01-01.
win::FILETIME ToFileTime(const timespec& time) {
    // Seconds between the FILETIME epoch and the Unix epoch.
    constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    // Worked example: tv_sec 0 and tv_nsec 250 give 11644473600 * 10^7 + 2 = 116444736000000002
    // ticks. Integer division drops any nanoseconds below 100.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
        static_cast<std::uint64_t>(time.tv_nsec / 100);
    // The low 32 bits come first, then the high bits, in FILETIME's field order.
    return {static_cast<win::DWORD>(ticks), static_cast<win::DWORD>(ticks >> 32)};
}

// Directories get DIRECTORY and every other kind of file gets ARCHIVE. A missing owner write bit
// adds READONLY, so a 0444 file yields ARCHIVE|READONLY.
win::DWORD AttributesOf(const struct stat& st) {
    win::DWORD attributes =
        S_ISDIR(st.st_mode) ? win::FILE_ATTRIBUTE_DIRECTORY : win::FILE_ATTRIBUTE_ARCHIVE;
    if ((st.st_mode & S_IWUSR) == 0) {
        attributes |= win::FILE_ATTRIBUTE_READONLY;
    }
    return attributes;
}

// Fills one listing entry from a stat of hostPath, while name is the name reported. The two differ
// for "." and "..". Returns false when stat fails or when name plus its terminator would not fit
// in MAX_PATH, so such entries are skipped rather than truncated.
bool FillFindData(const fs::path& hostPath, const std::string& name, win::WIN32_FIND_DATAA& data) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0 || name.size() >= win::MAX_PATH) {
        return false;
    }
    // Zeroing clears every field not set below, including the size for directories.
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = AttributesOf(st);
    // stat on the host has no creation time, so the status change time fills that field.
    data.ftCreationTime = ToFileTime(st.st_ctim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    if (!S_ISDIR(st.st_mode)) {
        // The size is split into high and low words. For example, 0x140000000 bytes gives high 1
        // and low 0x40000000.
        const auto size = static_cast<std::uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<win::DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<win::DWORD>(size);
    }
    // Copies the terminator too. The size check above guarantees that name.size() + 1 fits.
    std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
}

// The read-only attribute is the owner's write permission bit: as on Windows it refuses writes,
// replacement and deletion, also to a process running as root.
bool ReadOnlyFile(const HostPath& where) {
    // True only for an existing non-directory whose owner write bit is off. A missing file or a
    // failed stat counts as not read-only, so callers go on and let open, unlink or rename report
    // the error.
    struct stat st {};
    return where.exists && !where.isDirectory && ::stat(where.path.c_str(), &st) == 0 &&
           (st.st_mode & S_IWUSR) == 0;
}

// Host names that no Windows path can name are not listed.
bool NameableOnWindows(const std::string& name) {
    // Control characters below 32 and characters reserved in Windows names are rejected. A host
    // file name never contains '/', so that character is not tested.
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Rejects null before the machine resolver sees the path. Relative paths resolve against
// currentDir_. allowWildcardLeaf lets the last component hold wildcards; FindFirstFileA calls the
// resolver directly for that.
win::DWORD SimSystem::ResolvePath(win::LPCSTR path, HostPath& out, bool allowWildcardLeaf) const {
    if (path == nullptr) {
        return win::ERROR_INVALID_PARAMETER;
    }
    return machine_.Resolve(path, currentDir_, out, allowWildcardLeaf);
}

// O_CLOEXEC keeps the descriptor out of spawned programs. Mode 0644 matters only when O_CREAT
// creates the file. The returned HFILE is the integer value of the handle that AddObject
// registered for this OpenFile.
win::HFILE SimSystem::OpenHost(const HostPath& where, int flags, bool canRead, bool canWrite) {
    const int fd = ::open(where.path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(Win32ErrorOf(errno));
    }
    const win::HANDLE handle = AddObject(OpenFile{fd, canRead, canWrite});
    return static_cast<win::HFILE>(reinterpret_cast<std::intptr_t>(handle));
}

// Opens only existing regular files. A directory gives ACCESS_DENIED, matching what Windows
// returns.
win::HFILE SimSystem::_lopen(win::LPCSTR path, int mode) {
    HostPath where;
    const win::DWORD error = ResolvePath(path, where);
    if (error != win::ERROR_SUCCESS) {
        return Fail(error);
    }
    if (!where.exists) {
        return Fail(win::ERROR_FILE_NOT_FOUND);
    }
    if (where.isDirectory) {
        return Fail(win::ERROR_ACCESS_DENIED);
    }
    // Write access to a read-only file is refused here, before open. Without this check a process
    // running as root would be allowed to open the file. Access value 3 is also caught here when
    // the file is read-only.
    if ((mode & 0x3) != win::OF_READ && ReadOnlyFile(where)) {
        return Fail(win::ERROR_ACCESS_DENIED);
    }
    // Only the two access bits choose the mode. The value 3 names no mode and is rejected.
    switch (mode & 0x3) {  // the share bits (0x10..0x40) are not simulated
        case win::OF_READ:
            return OpenHost(where, O_RDONLY, true, false);
        case win::OF_WRITE:
            return OpenHost(where, O_WRONLY, false, true);
        case win::OF_READWRITE:
            return OpenHost(where, O_RDWR, true, true);
        default:
            return Fail(win::ERROR_INVALID_PARAMETER);
    }
}

// Creates the file or truncates it. Unlike _lopen, a missing file is fine here. An existing
// read-only file is refused before O_TRUNC could empty it. The attributes argument is ignored, so
// new files always get 0644 before the umask.
win::HFILE SimSystem::_lcreat(win::LPCSTR path, int /*attributes*/) {
    HostPath where;
    const win::DWORD error = ResolvePath(path, where);
    if (error != win::ERROR_SUCCESS) {
        return Fail(error);
    }
    if (where.isDirectory || ReadOnlyFile(where)) {
        return Fail(win::ERROR_ACCESS_DENIED);
    }
    return OpenHost(where, O_RDWR | O_CREAT | O_TRUNC, true, true);
}

// Reads until count bytes arrive or end of file is reached, retrying on EINTR and after short
// reads. A result below count means end of file. If an error follows a partial read, the bytes
// already read stay in the buffer but the error value is returned.
win::UINT SimSystem::_lread(win::HFILE file, win::LPVOID buffer, win::UINT count) {
    OpenFile* open = FindFile(file);
    if (open == nullptr) {
        win::SetLastError(win::ERROR_INVALID_HANDLE);
        return kReadWriteError;
    }
    if (!open->canRead) {
        win::SetLastError(win::ERROR_ACCESS_DENIED);
        return kReadWriteError;
    }
    auto* bytes = static_cast<char*>(buffer);
    win::UINT done = 0;
    // For example, count 100 with 30 bytes left: the first read returns 30, the next returns 0,
    // and the call returns 30.
    while (done < count) {
        const ssize_t n = ::read(open->fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            win::SetLastError(Win32ErrorOf(errno));
            return kReadWriteError;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<win::UINT>(n);
    }
    return done;
}

win::UINT SimSystem::_lwrite(win::HFILE file, win::LPCSTR buffer, win::UINT count) {
    OpenFile* open = FindFile(file);
    if (open == nullptr) {
        win::SetLastError(win::ERROR_INVALID_HANDLE);
        return kReadWriteError;
    }
    if (!open->canWrite) {
        win::SetLastError(win::ERROR_ACCESS_DENIED);
        return kReadWriteError;
    }
    // For example, at position 10 of a 50-byte file, _lwrite(file, p, 0) leaves a 10-byte file.
    if (count == 0) {
        // As on Windows, a zero-length write sets the end of the file at the current position.
        const off_t here = ::lseek(open->fd, 0, SEEK_CUR);
        if (here < 0 || ::ftruncate(open->fd, here) != 0) {
            win::SetLastError(Win32ErrorOf(errno));
            return kReadWriteError;
        }
        return 0;
    }
    win::UINT done = 0;
    // Repeats until every byte is written, since write may accept fewer bytes than asked.
    while (done < count) {
        const ssize_t n = ::write(open->fd, buffer + done, count - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            win::SetLastError(Win32ErrorOf(errno));
            return kReadWriteError;
        }
        done += static_cast<win::UINT>(n);
    }
    return done;
}

win::LONG SimSystem::_llseek(win::HFILE file, win::LONG offset, int origin) {
    OpenFile* open = FindFile(file);
    if (open == nullptr) {
        return Fail(win::ERROR_INVALID_HANDLE);
    }
    int whence = SEEK_SET;
    switch (origin) {
        case win::FILE_BEGIN:
            whence = SEEK_SET;
            break;
        case win::FILE_CURRENT:
            whence = SEEK_CUR;
            break;
        case win::FILE_END:
            whence = SEEK_END;
            break;
        default:
            return Fail(win::ERROR_INVALID_PARAMETER);
    }
    // The host position is off_t, while the LONG offset may be negative for SEEK_CUR and SEEK_END.
    const off_t result = ::lseek(open->fd, offset, whence);
    if (result < 0) {
        // A position before the start of the file comes back from lseek as EINVAL, because the
        // whence value is always valid here.
        return Fail(errno == EINVAL ? kErrorNegativeSeek : Win32ErrorOf(errno));
    }
    // Positions above 0x7FFFFFFF cannot be returned as a positive LONG. The file position stays
    // where lseek put it.
    if (result > 0x7FFFFFFF) {
        return Fail(win::ERROR_INVALID_PARAMETER);
    }
    return static_cast<win::LONG>(result);
}

// Accepts only file handles, so other objects cannot be closed through this call. Returns 0 on
// success.
win::HFILE SimSystem::_lclose(win::HFILE file) {
    if (FindFile(file) == nullptr) {
        return Fail(win::ERROR_INVALID_HANDLE);
    }
    CloseHandle(win::FileHandle(file));
    return 0;
}

// Each check runs only while no error has been found, so the first error is the one reported.
// Directories and read-only files are refused before unlink, because the host would delete a 0444
// file from a writable folder.
int SimSystem::_unlink(const char* path) {
    HostPath where;
    win::DWORD error = ResolvePath(path, where);
    if (error == win::ERROR_SUCCESS && !where.exists) {
        error = win::ERROR_FILE_NOT_FOUND;
    }
    if (error == win::ERROR_SUCCESS && (where.isDirectory || ReadOnlyFile(where))) {
        error = win::ERROR_ACCESS_DENIED;
    }
    if (error == win::ERROR_SUCCESS && ::unlink(where.path.c_str()) != 0) {
        error = Win32ErrorOf(errno);
    }
    if (error != win::ERROR_SUCCESS) {
        win::SetLastError(error);
        return -1;
    }
    return 0;
}

// Requires an OpenFile opened with write access; a read-only handle gives ACCESS_DENIED. fsync
// pushes the file's data to storage.
win::BOOL SimSystem::FlushFileBuffers(win::HANDLE file) {
    Object* object = FindObject(file);
    auto* open = object == nullptr ? nullptr : std::get_if<OpenFile>(object);
    if (open == nullptr) {
        return FailBool(win::ERROR_INVALID_HANDLE);
    }
    if (!open->canWrite) {
        return FailBool(win::ERROR_ACCESS_DENIED);
    }
    if (::fsync(open->fd) != 0) {
        return FailBool(Win32ErrorOf(errno));
    }
    return win::TRUE;
}

win::BOOL SimSystem::MoveFileExA(win::LPCSTR from, win::LPCSTR to, win::DWORD flags) {
    HostPath source;
    HostPath target;
    // The target is resolved only after the source is known to exist. A missing source is
    // therefore reported ahead of a bad target.
    win::DWORD error = ResolvePath(from, source);
    if (error == win::ERROR_SUCCESS && !source.exists) {
        error = win::ERROR_FILE_NOT_FOUND;
    }
    if (error == win::ERROR_SUCCESS) {
        error = ResolvePath(to, target);
    }
    if (error != win::ERROR_SUCCESS) {
        return FailBool(error);
    }
    // A drive root can be neither moved nor replaced.
    if (source.isDriveRoot || target.isDriveRoot) {
        return FailBool(win::ERROR_ACCESS_DENIED);
    }
    fs::path destination = target.path;
    if (target.exists) {
        std::error_code ec;
        // True when both names reach the same host file, for example when renaming README.TXT to
        // readme.txt, so only the spelling changes. If equivalent fails, ec is set, the result is
        // false, and the two files are treated as different.
        if (fs::equivalent(source.path, target.path, ec)) {
            // Only the case of the name changes: take the name as given.
            std::string given(to);
            // For example, to = "C:\\Docs\\readme.txt" gives the leaf "readme.txt". That leaf is
            // joined to the host parent folder, keeping the case as given.
            const std::size_t cut = given.find_last_of("\\/");
            destination = target.path.parent_path() /
                          (cut == std::string::npos ? given : given.substr(cut + 1));
        } else if ((flags & win::MOVEFILE_REPLACE_EXISTING) == 0) {
            return FailBool(win::ERROR_ALREADY_EXISTS);
        } else if (target.isDirectory || source.isDirectory || ReadOnlyFile(target)) {
            return FailBool(win::ERROR_ACCESS_DENIED);
        }
    }
    // rename() replaces the target atomically: readers see the old file or the new one.
    if (::rename(source.path.c_str(), destination.c_str()) != 0) {
        return FailBool(Win32ErrorOf(errno));
    }
    // With the write-through flag, the destination folder is fsynced so that the new directory
    // entry reaches storage. Failing to open the folder is ignored, and the call still succeeds.
    constexpr win::DWORD kWriteThrough = 0x8;
    if ((flags & kWriteThrough) != 0) {
        const int dir = ::open(destination.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return win::TRUE;
}

// Creates only the last component, so missing parents come back through errno. The security
// argument is ignored, and the new folder gets mode 0755 before the umask.
win::BOOL SimSystem::CreateDirectoryA(win::LPCSTR path, win::SECURITY_ATTRIBUTES* /*security*/) {
    HostPath where;
    const win::DWORD error = ResolvePath(path, where);
    if (error != win::ERROR_SUCCESS) {
        return FailBool(error);
    }
    if (where.exists) {
        return FailBool(win::ERROR_ALREADY_EXISTS);
    }
    if (::mkdir(where.path.c_str(), 0755) != 0) {
        return FailBool(Win32ErrorOf(errno));
    }
    return win::TRUE;
}

win::DWORD SimSystem::GetFileAttributesA(win::LPCSTR path) {
    HostPath where;
    // The first error in the chain wins: bad path, then missing file, then stat failure.
    win::DWORD error = ResolvePath(path, where);
    if (error == win::ERROR_SUCCESS && !where.exists) {
        error = win::ERROR_FILE_NOT_FOUND;
    }
    struct stat st {};
    if (error == win::ERROR_SUCCESS && ::stat(where.path.c_str(), &st) != 0) {
        error = Win32ErrorOf(errno);
    }
    if (error != win::ERROR_SUCCESS) {
        win::SetLastError(error);
        return win::INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st);
}

// Builds the whole listing at once into a FindState. FindNextFileA replays that snapshot, so later
// changes to the folder are not seen through this handle.
win::HANDLE SimSystem::FindFirstFileA(win::LPCSTR pattern, win::WIN32_FIND_DATAA* data) {
    const auto fail = [](win::DWORD error) {
        win::SetLastError(error);
        return win::INVALID_HANDLE_VALUE;
    };
    if (pattern == nullptr || data == nullptr) {
        return fail(win::ERROR_INVALID_PARAMETER);
    }
    const std::string text(pattern);
    // A pattern ending in a separator names a folder with no leaf, so no files can match.
    if (text.empty() || text.back() == '\\' || text.back() == '/') {
        return fail(win::ERROR_FILE_NOT_FOUND);
    }
    std::string normal;
    if (!Machine::Normalize(text, currentDir_, normal)) {
        return fail(win::ERROR_PATH_NOT_FOUND);
    }
    // cut == 2 is the separator right after the drive letter, so the folder keeps "C:\\" rather
    // than "C:". For example, "C:\\*.*" gives folder "C:\\" and leaf "*.*". "C:\\dir\\a*" gives
    // "C:\\dir" and "a*".
    const std::size_t cut = normal.find_last_of('\\');
    const std::string folder = normal.substr(0, cut == 2 ? 3 : cut);
    const std::string leaf = normal.substr(cut + 1);
    if (leaf.empty()) {
        return fail(win::ERROR_FILE_NOT_FOUND);
    }
    HostPath where;
    // Resolving with a wildcard leaf checks the folders. The leaf itself is matched below, against
    // each entry.
    win::DWORD error = machine_.Resolve(normal, currentDir_, where, true);
    if (error == win::ERROR_PATH_NOT_FOUND) {
        // A file sitting where a folder should be turns PATH_NOT_FOUND into ERROR_DIRECTORY.
        HostPath parent;  // a file where the folder should be
        if (machine_.Resolve(folder, currentDir_, parent) == win::ERROR_SUCCESS && parent.exists &&
            !parent.isDirectory) {
            error = win::ERROR_DIRECTORY;
        }
    }
    if (error != win::ERROR_SUCCESS) {
        return fail(error);
    }
    // The listing is of the host folder the resolver chose, so host spelling differences in folder
    // names do not matter.
    const fs::path hostFolder = where.path.parent_path();
    // A drive root lists no "." or ".." entries.
    const bool atRoot = folder.size() == 3;  // "C:\"
    FindState state;
    win::WIN32_FIND_DATAA entry{};
    if (!atRoot) {
        for (const char* dots : {".", ".."}) {
            // Both dot entries are filled from hostFolder itself, so both report the folder's own
            // times. They are added first, so they lead the listing.
            if (WildcardMatch(leaf, dots) && FillFindData(hostFolder, dots, entry)) {
                state.entries.push_back(entry);
            }
        }
    }
    std::error_code ec;
    // The error_code overload ends the listing on an error instead of throwing. Entries come in
    // host directory order, unsorted.
    for (fs::directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The blank-disk marker is hidden. The reused entry needs no reset, since FillFindData
        // zeroes it first.
        if (name != Machine::kBlankDiskMarker && NameableOnWindows(name) &&
            WildcardMatch(leaf, name) && FillFindData(it->path(), name, entry)) {
            state.entries.push_back(entry);
        }
    }
    // When nothing matches, no handle is created.
    if (state.entries.empty()) {
        return fail(win::ERROR_FILE_NOT_FOUND);
    }
    *data = state.entries.front();
    // The first entry is returned right here, so FindNextFileA starts at the second one.
    state.next = 1;
    return AddObject(std::move(state));
}

win::BOOL SimSystem::FindNextFileA(win::HANDLE find, win::WIN32_FIND_DATAA* data) {
    Object* object = FindObject(find);
    auto* state = object == nullptr ? nullptr : std::get_if<FindState>(object);
    if (state == nullptr) {
        return FailBool(win::ERROR_INVALID_HANDLE);
    }
    // After the last entry, every further call fails with NO_MORE_FILES. The handle stays valid
    // until FindClose.
    if (state->next >= state->entries.size()) {
        return FailBool(win::ERROR_NO_MORE_FILES);
    }
    *data = state->entries[state->next++];
    return win::TRUE;
}

win::BOOL SimSystem::FindClose(win::HANDLE find) {
    Object* object = FindObject(find);
    if (object == nullptr || !std::holds_alternative<FindState>(*object)) {
        return FailBool(win::ERROR_INVALID_HANDLE);
    }
    // Erasing the object frees the snapshot. Only find handles are accepted, so this call cannot
    // close a file.
    objects_.erase(reinterpret_cast<std::intptr_t>(find));
    return win::TRUE;
}

}  // namespace winsim
