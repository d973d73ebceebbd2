// The file a simulated driver keeps its state in, in place of the memory a real driver has.
//
// A real driver cannot lose its state to a full disk, so neither may this file: it has a fixed
// size, allocated when the machine is made, and every change is written in place into space it
// already owns. It holds two copies of the state, each with a sequence number and a checksum; a
// change goes into the older copy, so a write cut short leaves the newer one intact. The state
// itself is an opaque payload (the drivers use `key value` text lines, so adding a field never
// changes the file's layout). Every access holds an exclusive lock on the file.
//
// Layout (little-endian): copy k of the payload starts at k * kCopySize and is
//   0  8  magic "HVDSTATE"
//   8  4  layout version (kLayoutVersion)
//  12  4  payload capacity (kCapacity)
//  16  8  sequence number, the higher of two valid copies is current
//  24  4  payload length
//  28  4  FNV-1a checksum of the payload
//  32 32  reserved, zero
//  64     payload, kCapacity bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace simdrv {

class DriverStateFile {
  public:
    static constexpr std::uint32_t kLayoutVersion = 1;
    static constexpr std::size_t kHeaderSize = 64;
    // Generous: the NT driver's largest state (4096 items with 255-character paths, 4096
    // module names, every request slot held) takes about 2.5 MiB as text.
    static constexpr std::size_t kCapacity = 4u << 20;
    static constexpr std::size_t kCopySize = kHeaderSize + kCapacity;
    static constexpr std::size_t kFileSize = 2 * kCopySize;

    enum class Status {
        Kept,          // read, and written when the payload changed
        NotAllocated,  // the file could not be given its full size: the change is not kept
        TooLarge,      // the new payload exceeds kCapacity: the change is not kept
        WriteFailed,   // the write in place failed: the change is not kept
        CannotOpen,    // the file could not be opened or locked: nothing was read
    };

    struct Result {
        Status status = Status::Kept;
        bool written = false;   // the payload changed and was stored
        bool allocated = true;  // the file is in shape to keep a change
        std::string error;      // why, when status is not Kept
        bool Ok() const { return status == Status::Kept; }
    };

    explicit DriverStateFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    // Gives the file its full size with blocks allocated (a new machine, or a file of an older
    // layout, whose payload is carried over). A file already in shape is left alone.
    Result Allocate();

    // Under the lock: `change` gets the current payload (empty when none is stored) and may
    // change it. A changed payload is written in place; an unchanged one writes nothing. When
    // the file is not in shape it is allocated first. `change` runs even when the file cannot
    // be allocated, so that a caller can still read; a change is then lost (NotAllocated), and
    // `allocated` is false with `error` saying why even when nothing changed.
    Result Update(const std::function<void(std::string& payload)>& change);

    // Whether the file is in shape to keep a change: its full size, with blocks allocated.
    // Nothing when it is, else what is wrong. Does not lock.
    std::optional<std::string> Problem() const;

  private:
    std::filesystem::path path_;
};

std::string_view StatusName(DriverStateFile::Status status);

}  // namespace simdrv
