/*
 * Keeps a driver's opaque state payload in a fixed-size file that holds two checksummed copies,
 * and changes it only under an exclusive flock. Update opens and locks the file through
 * LockedFile, then has Shape bring it to its full allocated size, carrying over the payload of an
 * older layout or of a plain text file. It picks the current copy with CurrentCopy and runs the
 * caller's change; when the payload differs, WriteCopy stores it in the other copy under the next
 * sequence number. ReadCopy and WriteCopy share the offsets and Checksum below, and Problem checks
 * size and allocation without locking.
 */
#include "sim/drivers/common/driver_state_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include "common/byte_order.h"

namespace simdrv {
namespace {

using halvern::GetU32;
using halvern::PutU32;

// Field offsets inside each copy's header, matching the layout table in the header file; the
// 64-bit sequence is stored as two 32-bit words, the low word at 16 and the high word at 20.
constexpr std::string_view kMagic = "HVDSTATE";
constexpr std::size_t kOffMagic = 0;
constexpr std::size_t kOffVersion = 8;
constexpr std::size_t kOffCapacity = 12;
constexpr std::size_t kOffSequence = 16;
constexpr std::size_t kOffLength = 24;
constexpr std::size_t kOffChecksum = 28;
// Keeps every field inside the 64-byte header; bytes 32 to 63 stay zero because WriteCopy
// zero-fills its whole buffer.
static_assert(kOffChecksum + 4 <= DriverStateFile::kHeaderSize);

// FNV-1a over the payload bytes in 32 bits, wrapping on overflow as unsigned arithmetic does.
std::uint32_t Checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// Reads errno at the moment of the call, so it has to run before any other call can overwrite
// errno.
std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// An open file descriptor holding the file's exclusive lock until it is closed.
class LockedFile {
  public:
    // O_CREAT means the first access creates an empty file, which Shape then sizes. The flock is
    // retried after a signal interrupts it; any other failure leaves Fd() at -1 with Error() set.
    explicit LockedFile(const std::filesystem::path& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error_ = Errno("cannot open");
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = Errno("cannot lock");
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    // Closing the descriptor releases the flock, so the lock lasts exactly as long as this object
    // does.
    ~LockedFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // Not copyable, so a descriptor is never closed twice.
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

// Reads exactly out.size() bytes at offset, looping over short reads and retrying on EINTR. End of
// file (a read of 0) or an error gives false, so a file shorter than asked never yields a partial
// buffer.
bool ReadAt(int fd, std::size_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes every byte at offset, looping over short writes. A write of 0 is turned into EIO, so that
// the caller's Errno has a meaningful cause.
bool WriteAt(int fd, std::size_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One copy as found in the file.
struct Copy {
    // Set only once the magic, version, capacity, length and checksum all check out; otherwise
    // sequence is 0 and payload is empty.
    bool valid = false;
    std::uint64_t sequence = 0;
    std::string payload;
};

// The copy at `offset` of a file whose copies hold `capacity` bytes.
Copy ReadCopy(int fd, std::size_t offset, std::size_t capacity, std::size_t fileSize) {
    Copy copy;
    std::array<std::uint8_t, DriverStateFile::kHeaderSize> header{};
    // A copy whose header would run past the end of the file is invalid. With a capacity of 4 MiB,
    // the second copy starts at 64 + 4194304 = 4194368, so a file shorter than 4194432 bytes has
    // no second copy.
    if (offset + header.size() > fileSize || !ReadAt(fd, offset, header)) {
        return copy;
    }
    if (std::memcmp(header.data() + kOffMagic, kMagic.data(), kMagic.size()) != 0 ||
        GetU32(header, kOffVersion) != DriverStateFile::kLayoutVersion ||
        GetU32(header, kOffCapacity) != capacity) {
        return copy;
    }
    const std::size_t length = GetU32(header, kOffLength);
    // A length beyond the capacity or past the end of the file marks the copy invalid before any
    // payload is read.
    if (length > capacity || offset + header.size() + length > fileSize) {
        return copy;
    }
    std::vector<std::uint8_t> payload(length);
    if (!ReadAt(fd, offset + header.size(), payload)) {
        return copy;
    }
    copy.payload.assign(payload.begin(), payload.end());
    // A checksum mismatch invalidates the copy and drops the bytes that were read.
    if (Checksum(copy.payload) != GetU32(header, kOffChecksum)) {
        copy.payload.clear();
        return copy;
    }
    copy.sequence = static_cast<std::uint64_t>(GetU32(header, kOffSequence)) |
                    (static_cast<std::uint64_t>(GetU32(header, kOffSequence + 4)) << 32);
    copy.valid = true;
    return copy;
}

// The current copy of a file in the layout of `capacity`: the valid one with the higher
// sequence; index 0 or 1, or -1 when neither is valid.
int CurrentCopy(int fd, std::size_t capacity, std::size_t fileSize, Copy& current) {
    // The second copy starts right after the first one's header and capacity, which is kCopySize
    // when capacity is kCapacity.
    Copy copies[2] = {ReadCopy(fd, 0, capacity, fileSize),
                      ReadCopy(fd, DriverStateFile::kHeaderSize + capacity, capacity, fileSize)};
    int index = -1;
    for (int i = 0; i < 2; ++i) {
        // The comparison is strict, so on equal sequences copy 0 stays current. Example: copy 0
        // valid with sequence 7 and copy 1 valid with 8 gives index 1; if copy 1 has a bad
        // checksum, the result is index 0.
        if (copies[i].valid && (index < 0 || copies[i].sequence > copies[index].sequence)) {
            index = i;
        }
    }
    if (index >= 0) {
        current = std::move(copies[index]);
    }
    return index;
}

// Builds header and payload in one buffer and writes them together. Bytes after the payload, up to
// kCapacity, are left as they were, since the stored length bounds what ReadCopy reads.
bool WriteCopy(int fd, int index, std::uint64_t sequence, std::string_view payload) {
    std::vector<std::uint8_t> bytes(DriverStateFile::kHeaderSize + payload.size(), 0);
    std::memcpy(bytes.data() + kOffMagic, kMagic.data(), kMagic.size());
    PutU32(bytes, kOffVersion, DriverStateFile::kLayoutVersion);
    PutU32(bytes, kOffCapacity, static_cast<std::uint32_t>(DriverStateFile::kCapacity));
    PutU32(bytes, kOffSequence, static_cast<std::uint32_t>(sequence & 0xFFFFFFFFu));
    PutU32(bytes, kOffSequence + 4, static_cast<std::uint32_t>(sequence >> 32));
    PutU32(bytes, kOffLength, static_cast<std::uint32_t>(payload.size()));
    PutU32(bytes, kOffChecksum, Checksum(payload));
    std::memcpy(bytes.data() + DriverStateFile::kHeaderSize, payload.data(), payload.size());
    return WriteAt(fd, static_cast<std::size_t>(index) * DriverStateFile::kCopySize, bytes);
}

// What a file of another size holds: a state file of another capacity (its first copy names
// it), or the line text an older driver wrote there whole.
std::string LegacyPayload(int fd, std::size_t fileSize, std::uint64_t& sequence) {
    std::array<std::uint8_t, DriverStateFile::kHeaderSize> header{};
    // A magic at offset 0 means a state file of some capacity. If neither of its copies is valid,
    // the result is empty and sequence is left as the caller set it.
    if (fileSize >= header.size() && ReadAt(fd, 0, header) &&
        std::memcmp(header.data(), kMagic.data(), kMagic.size()) == 0) {
        Copy current;
        if (CurrentCopy(fd, GetU32(header, kOffCapacity), fileSize, current) >= 0) {
            sequence = current.sequence;
            return current.payload;
        }
        return {};
    }
    // Otherwise the file is taken as raw text, at most kCapacity bytes of it, with sequence
    // untouched.
    std::vector<std::uint8_t> bytes(std::min(fileSize, DriverStateFile::kCapacity));
    if (!ReadAt(fd, 0, bytes)) {
        return {};
    }
    return std::string(bytes.begin(), bytes.end());
}

// Brings an open, locked file to the full size with its blocks allocated, carrying over what
// it held. False with `error` when the space cannot be had; the file is then as it was.
bool Shape(int fd, std::string& error) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = Errno("cannot stat");
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // Already in shape: the full size, with blocks covering at least that many bytes (st_blocks
    // counts 512-byte units); nothing is read or written.
    if (size == DriverStateFile::kFileSize &&
        static_cast<std::size_t>(info.st_blocks) * 512 >= DriverStateFile::kFileSize) {
        return true;
    }
    std::uint64_t sequence = 0;
    // Read before any resizing, since fallocate and ftruncate below change what LegacyPayload
    // would see.
    const std::string carried = size == 0 ? std::string() : LegacyPayload(fd, size, sequence);
    if (size == DriverStateFile::kFileSize) {
        // The right size but sparse: allocate the holes; the copies stay where they are.
        const int rc = ::posix_fallocate(fd, 0, static_cast<off_t>(DriverStateFile::kFileSize));
        if (rc != 0) {
            error = std::string("cannot allocate: ") + std::strerror(rc);
            return false;
        }
        return true;
    }
    // Checked before fallocate, so an old payload that will not fit leaves the file untouched.
    if (carried.size() > DriverStateFile::kCapacity) {
        error = "the state held is larger than the file's capacity";
        return false;
    }
    // Extends a smaller file to the full size and allocates all of its blocks in one call.
    const int rc = ::posix_fallocate(fd, 0, static_cast<off_t>(DriverStateFile::kFileSize));
    if (rc != 0) {
        // Leave an older file readable as it was.
        if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
            error = std::string("cannot allocate: ") + std::strerror(rc) +
                    "; the file could not be restored to its size";
            return false;
        }
        error = std::string("cannot allocate ") + std::to_string(DriverStateFile::kFileSize) +
                " bytes: " + std::strerror(rc);
        return false;
    }
    // A larger file, such as a layout with more capacity, is cut to the full size only after its
    // payload is already in carried.
    if (size > DriverStateFile::kFileSize &&
        ::ftruncate(fd, static_cast<off_t>(DriverStateFile::kFileSize)) != 0) {
        error = Errno("cannot shorten");
        return false;
    }
    // The first copy takes what the file held; the second is cleared so that an older
    // layout's bytes can never pass for a copy.
    const std::array<std::uint8_t, DriverStateFile::kHeaderSize> blank{};
    // sequence is the carried copy's number, or 0 for text, so copy 0 gets the next one. Blanking
    // only copy 1's header is enough, because ReadCopy rejects a copy without the magic.
    if (!WriteCopy(fd, 0, sequence + 1, carried) ||
        !WriteAt(fd, DriverStateFile::kCopySize, blank)) {
        error = Errno("cannot write");
        return false;
    }
    return true;
}

}  // namespace

// Kept breaks out of the switch and is named after it, as is any value outside the enum.
std::string_view StatusName(DriverStateFile::Status status) {
    switch (status) {
        case DriverStateFile::Status::NotAllocated:
            return "not allocated";
        case DriverStateFile::Status::TooLarge:
            return "too large";
        case DriverStateFile::Status::WriteFailed:
            return "write failed";
        case DriverStateFile::Status::CannotOpen:
            return "cannot open";
        case DriverStateFile::Status::Kept:
            break;
    }
    return "kept";
}

DriverStateFile::DriverStateFile(std::filesystem::path path) : path_(std::move(path)) {}

// A change that changes nothing, so only Shape's work happens. On failure the status stays Kept,
// with allocated false and error set, so a caller has to check allocated rather than Ok().
DriverStateFile::Result DriverStateFile::Allocate() {
    return Update([](std::string&) {});
}

DriverStateFile::Result DriverStateFile::Update(
    const std::function<void(std::string& payload)>& change) {
    Result result;
    // The lock is held from shaping to the final write, so no other process can act between
    // reading the current copy and writing the other one.
    LockedFile file(path_);
    if (file.Fd() < 0) {
        result.status = Status::CannotOpen;
        result.error = path_.string() + ": " + file.Error();
        return result;
    }
    std::string shapeError;
    const bool shaped = Shape(file.Fd(), shapeError);

    std::string payload;
    std::uint64_t sequence = 0;
    int current = -1;
    struct stat info {};
    // Taken after Shape, which may have resized the file. A failed fstat gives 0, which makes both
    // copies read as invalid.
    const std::size_t size =
        ::fstat(file.Fd(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    if (shaped) {
        Copy copy;
        current = CurrentCopy(file.Fd(), kCapacity, size, copy);
        payload = std::move(copy.payload);
        sequence = copy.sequence;
    } else if (size > 0) {
        payload = LegacyPayload(file.Fd(), size, sequence);
    }

    const std::string before = payload;
    change(payload);
    const bool changed = payload != before;
    // Status stays Kept when nothing changed, so a caller that only reads still gets its data, and
    // learns from allocated and error that the file is not in shape.
    if (!shaped) {
        result.allocated = false;
        result.error = path_.string() + ": " + shapeError;
        if (changed) {
            result.status = Status::NotAllocated;
        }
        return result;
    }
    if (!changed) {
        return result;
    }
    if (payload.size() > kCapacity) {
        result.status = Status::TooLarge;
        result.error = path_.string() + ": the state takes " + std::to_string(payload.size()) +
                       " bytes, more than the " + std::to_string(kCapacity) + " it has room for";
        return result;
    }
    // Writes into the copy that is not current: copy 1 when copy 0 is current, otherwise copy 0
    // (copy 1 current, or -1 for none). A sequence of 5 becomes 6. The current copy is not
    // touched, so a write cut short leaves it readable.
    if (!WriteCopy(file.Fd(), current == 0 ? 1 : 0, sequence + 1, payload)) {
        result.status = Status::WriteFailed;
        result.error = path_.string() + ": " + Errno("cannot write");
        return result;
    }
    result.written = true;
    return result;
}

// Uses stat on the path without opening or locking it, so the answer may already be stale when a
// caller acts on it.
std::optional<std::string> DriverStateFile::Problem() const {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        return Errno("not there");
    }
    if (static_cast<std::size_t>(info.st_size) != kFileSize) {
        return "its size is " + std::to_string(info.st_size) + " bytes, not the " +
               std::to_string(kFileSize) + " allocated for it";
    }
    if (static_cast<std::size_t>(info.st_blocks) * 512 < kFileSize) {
        return "its space is not allocated";
    }
    return std::nullopt;
}

}  // namespace simdrv
