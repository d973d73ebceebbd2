// The protocol of the Windows 9x protection driver \\.\nolx, declared once for both sides:
// every control code with the buffers it takes, and every record that crosses to the driver:
// the 640-byte driver item record, the 661-byte user item record, the 17-byte password
// record, the 19-byte session reply, the 512-byte user record and the 3-byte hotkey record.
//
// Codes, sizes and offsets are fixed by the driver: never renumber a code, never reuse one,
// never move a field. Every record is read and written byte by byte at its offsets
// (common/byte_order.h); integers are little-endian, texts NUL-terminated and NUL-padded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/byte_order.h"
#include "platform/win32_types.h"

namespace halvern {

constexpr const char* kVxdDeviceName = "nolx";
constexpr const char* kVxdDevicePath = "\\\\.\\nolx";

// Control codes: the driver's small integers, used as they are.
constexpr win::DWORD NOLX_SET_LOGIN_HOTKEY_ON = 6;
constexpr win::DWORD NOLX_SET_LOGIN_HOTKEY = 8;
constexpr win::DWORD NOLX_SET_MONITOR = 9;
constexpr win::DWORD NOLX_GET_ITEM = 10;
constexpr win::DWORD NOLX_PUT_ITEM = 11;
constexpr win::DWORD NOLX_RESET_ITEMS = 12;
constexpr win::DWORD NOLX_GET_STATUS = 13;
constexpr win::DWORD NOLX_SET_STATUS = 14;
constexpr win::DWORD NOLX_GET_PASSWORD = 15;
constexpr win::DWORD NOLX_SET_PASSWORD = 16;
constexpr win::DWORD NOLX_GET_CAPACITY = 17;
constexpr win::DWORD NOLX_GET_SWITCH = 21;
constexpr win::DWORD NOLX_SET_SWITCH = 22;
constexpr win::DWORD NOLX_GET_START_ACTIVATION = 23;
constexpr win::DWORD NOLX_SET_START_ACTIVATION = 24;
constexpr win::DWORD NOLX_GET_IDLE_ACTIVATION = 25;
constexpr win::DWORD NOLX_SET_IDLE_ACTIVATION = 26;
constexpr win::DWORD NOLX_GET_IDLE_TIME = 27;
constexpr win::DWORD NOLX_SET_IDLE_TIME = 28;
constexpr win::DWORD NOLX_GET_USER = 33;
constexpr win::DWORD NOLX_SET_USER_PASSWORD = 36;
constexpr win::DWORD NOLX_GET_USER_START_ACTIVATION = 40;
constexpr win::DWORD NOLX_SET_USER_START_ACTIVATION = 41;
constexpr win::DWORD NOLX_PUT_USER_ITEM = 47;
constexpr win::DWORD NOLX_RELOAD = 48;
constexpr win::DWORD NOLX_RESET_USER_ITEMS = 49;
constexpr win::DWORD NOLX_GET_USER_COUNT = 50;
constexpr win::DWORD NOLX_GET_USER_STATUS = 51;
constexpr win::DWORD NOLX_SET_USER_STATUS = 52;
constexpr win::DWORD NOLX_QUERY_SESSION = 53;
constexpr win::DWORD NOLX_SET_SESSION = 54;
constexpr win::DWORD NOLX_GET_CONFIG_PATH = 200;
constexpr win::DWORD NOLX_SET_ACTIVATE_HOTKEY_ON = 501;
constexpr win::DWORD NOLX_SET_ACTIVATE_HOTKEY = 503;

// Shared values on the wire.
constexpr std::size_t kVxdFlagSize = 1;       // nonzero = on / yes
constexpr std::size_t kVxdUserNameSize = 17;  // at most 16 characters and the terminator
constexpr std::size_t kVxdDwordSize = 4;
constexpr std::size_t kVxdMonitorSize = 2;       // 0 = the monitor has gone
constexpr std::size_t kVxdUserAndByteSize = 18;  // user name, then one byte
constexpr std::size_t kVxdUserAndTextSize = 34;  // user name, then a typed 17-byte text
constexpr std::size_t kVxdFoundAndFlagSize = 2;  // byte 0 found, byte 1 the flag
constexpr std::size_t kVxdConfigPathSize = 260;  // NUL-terminated full path
constexpr std::uint8_t kVxdConfigPathQuery = 1;  // the one input NOLX_GET_CONFIG_PATH takes
// A user name as it travels: 17 bytes, at most 16 characters, NUL-padded. The monitor always
// uses the empty name.
using VxdUserName = std::array<std::uint8_t, kVxdUserNameSize>;

// A longer name is cut at 16 characters, so that the terminator always fits.
inline VxdUserName MakeVxdUserName(std::string_view name) {
    VxdUserName field{};
    PutText(field, 0, kVxdUserNameSize, kVxdUserNameSize - 1, name);
    return field;
}

inline std::string VxdUserNameText(const VxdUserName& field) {
    return GetText(field, 0, kVxdUserNameSize, kVxdUserNameSize - 1);
}

// NOLX_GET_ITEM right after NOLX_PUT_ITEM, on the same handle, takes no input.
constexpr std::size_t kVxdGetItemAfterStoreInSize = 0;
// The one caller of NOLX_SET_SWITCH that offers output room offers this much; nothing is read.
constexpr std::size_t kVxdSetSwitchReplyRoom = 2;

// One protected item as the driver stores it: 640 bytes. Record numbers start at 1.
struct DriverItemRecord {
    static constexpr std::size_t kSize = 640;

    static constexpr std::size_t kNumberOffset = 0;  // 1-based: row index + 1
    static constexpr std::size_t kDriveOffset = 4;
    static constexpr std::size_t kPathOffset = 5;
    static constexpr std::size_t kPathSize = 256;
    static constexpr std::size_t kReserved261Offset = 261;
    static constexpr std::size_t kReserved261Size = 257;
    static constexpr std::size_t kStatusOffset = 518;
    static constexpr std::size_t kMaskOffset = 519;  // unaligned
    static constexpr std::size_t kReserved523Offset = 523;
    static constexpr std::size_t kReserved523Size = 117;

    static constexpr std::uint8_t kNoDrive = 0xFF;

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }

    std::uint32_t Number() const { return GetU32(bytes, kNumberOffset); }
    void SetNumber(std::uint32_t number) { PutU32(bytes, kNumberOffset, number); }
    // 1 = drive A, 3 = drive C; kNoDrive: the path carries no drive.
    std::uint8_t Drive() const { return bytes[kDriveOffset]; }
    void SetDrive(std::uint8_t drive) { bytes[kDriveOffset] = drive; }
    // The text up to the terminator; a field without one gives all 256 characters.
    std::string Path() const { return GetText(bytes, kPathOffset, kPathSize, kPathSize); }
    void SetPath(std::string_view path) {
        PutText(bytes, kPathOffset, kPathSize, kPathSize - 1, path);
    }
    std::uint8_t Status() const { return bytes[kStatusOffset]; }
    void SetStatus(std::uint8_t status) { bytes[kStatusOffset] = status; }
    // The driver mask (common/item_rights.h), not the item mask.
    std::uint32_t Mask() const { return GetU32(bytes, kMaskOffset); }
    void SetMask(std::uint32_t mask) { PutU32(bytes, kMaskOffset, mask); }
};

static_assert(DriverItemRecord::kPathOffset + DriverItemRecord::kPathSize ==
              DriverItemRecord::kReserved261Offset);
static_assert(DriverItemRecord::kReserved261Offset + DriverItemRecord::kReserved261Size ==
              DriverItemRecord::kStatusOffset);
static_assert(DriverItemRecord::kMaskOffset + 4 == DriverItemRecord::kReserved523Offset);
static_assert(DriverItemRecord::kReserved523Offset + DriverItemRecord::kReserved523Size ==
              DriverItemRecord::kSize);

// The input of NOLX_PUT_USER_ITEM: one item of a named user, 661 bytes.
struct UserItemRecord {
    static constexpr std::size_t kSize = 661;

    static constexpr std::size_t kRowOffset = 0;  // counted from 0
    static constexpr std::size_t kUserNameOffset = 4;
    static constexpr std::size_t kItemOffset = 21;
    // The driver item record from its drive byte on, then this many zero bytes.
    static constexpr std::size_t kItemBytes =
        DriverItemRecord::kSize - DriverItemRecord::kDriveOffset;
    static constexpr std::size_t kTrailOffset = kItemOffset + kItemBytes;
    static constexpr std::size_t kTrailSize = 4;

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }

    std::uint32_t Row() const { return GetU32(bytes, kRowOffset); }
    void SetRow(std::uint32_t row) { PutU32(bytes, kRowOffset, row); }
    std::string UserName() const {
        return GetText(bytes, kUserNameOffset, kVxdUserNameSize, kVxdUserNameSize - 1);
    }
    void SetUserName(std::string_view name) {
        PutText(bytes, kUserNameOffset, kVxdUserNameSize, kVxdUserNameSize - 1, name);
    }
    // Copies the record from its drive byte on and zeroes the trailing bytes.
    void SetItem(const DriverItemRecord& record) {
        for (std::size_t i = 0; i < kItemBytes; ++i) {
            bytes[kItemOffset + i] = record.bytes[DriverItemRecord::kDriveOffset + i];
        }
        for (std::size_t i = 0; i < kTrailSize; ++i) {
            bytes[kTrailOffset + i] = 0;
        }
    }
};

static_assert(UserItemRecord::kUserNameOffset + kVxdUserNameSize == UserItemRecord::kItemOffset);
static_assert(UserItemRecord::kTrailOffset + UserItemRecord::kTrailSize == UserItemRecord::kSize);

// The logon password as the driver keeps it: 17 bytes.
struct PasswordRecord {
    static constexpr std::size_t kSize = 17;

    static constexpr std::size_t kPasswordOffset = 0;
    static constexpr std::size_t kPasswordSize = 16;  // encoded form
    static constexpr std::size_t kSetOffset = 16;     // nonzero = a logon password is set

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }
    std::span<std::uint8_t> Password() { return Bytes().subspan(kPasswordOffset, kPasswordSize); }
    std::span<const std::uint8_t> Password() const {
        return Bytes().subspan(kPasswordOffset, kPasswordSize);
    }
    std::uint8_t SetFlag() const { return bytes[kSetOffset]; }
    void SetSetFlag(std::uint8_t flag) { bytes[kSetOffset] = flag; }
};

static_assert(PasswordRecord::kSetOffset + 1 == PasswordRecord::kSize);

// The reply of NOLX_QUERY_SESSION: 19 bytes.
struct SessionReply {
    static constexpr std::size_t kSize = 19;

    static constexpr std::size_t kDriverActiveOffset = 0;
    static constexpr std::size_t kInUseOffset = 1;
    static constexpr std::size_t kLockerOffset = 2;  // user name of the locker

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }

    bool DriverActive() const { return bytes[kDriverActiveOffset] != 0; }
    bool InUse() const { return bytes[kInUseOffset] != 0; }
    std::string Locker() const {
        return GetText(bytes, kLockerOffset, kVxdUserNameSize, kVxdUserNameSize - 1);
    }
};

static_assert(SessionReply::kLockerOffset + kVxdUserNameSize == SessionReply::kSize);

// The reply of NOLX_GET_USER: 512 bytes of which two are read.
struct UserRecord {
    static constexpr std::size_t kSize = 512;

    static constexpr std::size_t kFoundOffset = 0;
    static constexpr std::size_t kRightsOffset = 153;
    // Bit of the rights byte: the user may uninstall, make a rescue disk and move the
    // configuration.
    static constexpr std::uint8_t kToolsRight = 0x01;

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }

    bool Found() const { return bytes[kFoundOffset] != 0; }
    bool MayUseTools() const { return (bytes[kRightsOffset] & kToolsRight) != 0; }
};

// A hotkey as the driver and the registry values HotkeyLogin / HotkeyActivate hold it.
struct HotkeyRecord {
    static constexpr std::size_t kSize = 3;

    static constexpr std::size_t kScanCodeOffset = 0;  // set 1 make code; 0 for no key
    static constexpr std::size_t kModifiersOffset = 1;

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }

    std::uint8_t ScanCode() const { return bytes[kScanCodeOffset]; }
    void SetScanCode(std::uint8_t code) { bytes[kScanCodeOffset] = code; }
    std::uint16_t Modifiers() const { return GetU16(bytes, kModifiersOffset); }
    void SetModifiers(std::uint16_t modifiers) { PutU16(bytes, kModifiersOffset, modifiers); }
};

static_assert(HotkeyRecord::kModifiersOffset + 2 == HotkeyRecord::kSize);

// What each code takes: the input and output sizes the driver works with (0: no buffer).
struct VxdControlCode {
    win::DWORD code;
    const char* name;
    std::size_t inSize;
    std::size_t outSize;
};

constexpr VxdControlCode kVxdControlCodes[] = {
    {NOLX_SET_LOGIN_HOTKEY_ON, "NOLX_SET_LOGIN_HOTKEY_ON", kVxdFlagSize, 0},
    {NOLX_SET_LOGIN_HOTKEY, "NOLX_SET_LOGIN_HOTKEY", HotkeyRecord::kSize, 0},
    {NOLX_SET_MONITOR, "NOLX_SET_MONITOR", kVxdMonitorSize, 0},
    {NOLX_GET_ITEM, "NOLX_GET_ITEM", kVxdDwordSize, DriverItemRecord::kSize},
    {NOLX_PUT_ITEM, "NOLX_PUT_ITEM", DriverItemRecord::kSize, 0},
    {NOLX_RESET_ITEMS, "NOLX_RESET_ITEMS", 0, 0},
    {NOLX_GET_STATUS, "NOLX_GET_STATUS", 0, kVxdFlagSize},
    {NOLX_SET_STATUS, "NOLX_SET_STATUS", kVxdFlagSize, 0},
    {NOLX_GET_PASSWORD, "NOLX_GET_PASSWORD", 0, PasswordRecord::kSize},
    {NOLX_SET_PASSWORD, "NOLX_SET_PASSWORD", PasswordRecord::kSize, 0},
    {NOLX_GET_CAPACITY, "NOLX_GET_CAPACITY", 0, kVxdDwordSize},
    {NOLX_GET_SWITCH, "NOLX_GET_SWITCH", 0, kVxdFlagSize},
    {NOLX_SET_SWITCH, "NOLX_SET_SWITCH", kVxdFlagSize, 0},
    {NOLX_GET_START_ACTIVATION, "NOLX_GET_START_ACTIVATION", 0, kVxdFlagSize},
    {NOLX_SET_START_ACTIVATION, "NOLX_SET_START_ACTIVATION", kVxdFlagSize, 0},
    {NOLX_GET_IDLE_ACTIVATION, "NOLX_GET_IDLE_ACTIVATION", 0, kVxdFlagSize},
    {NOLX_SET_IDLE_ACTIVATION, "NOLX_SET_IDLE_ACTIVATION", kVxdFlagSize, 0},
    {NOLX_GET_IDLE_TIME, "NOLX_GET_IDLE_TIME", 0, kVxdDwordSize},
    {NOLX_SET_IDLE_TIME, "NOLX_SET_IDLE_TIME", kVxdDwordSize, 0},
    {NOLX_GET_USER, "NOLX_GET_USER", kVxdUserNameSize, UserRecord::kSize},
    {NOLX_SET_USER_PASSWORD, "NOLX_SET_USER_PASSWORD", kVxdUserAndTextSize, kVxdFlagSize},
    {NOLX_GET_USER_START_ACTIVATION, "NOLX_GET_USER_START_ACTIVATION", kVxdUserNameSize,
     kVxdFoundAndFlagSize},
    {NOLX_SET_USER_START_ACTIVATION, "NOLX_SET_USER_START_ACTIVATION", kVxdUserAndByteSize,
     kVxdFlagSize},
    {NOLX_PUT_USER_ITEM, "NOLX_PUT_USER_ITEM", UserItemRecord::kSize, kVxdFlagSize},
    {NOLX_RELOAD, "NOLX_RELOAD", 0, kVxdFlagSize},
    {NOLX_RESET_USER_ITEMS, "NOLX_RESET_USER_ITEMS", kVxdUserNameSize, kVxdFlagSize},
    {NOLX_GET_USER_COUNT, "NOLX_GET_USER_COUNT", 0, kVxdDwordSize},
    {NOLX_GET_USER_STATUS, "NOLX_GET_USER_STATUS", kVxdUserNameSize, kVxdFoundAndFlagSize},
    {NOLX_SET_USER_STATUS, "NOLX_SET_USER_STATUS", kVxdUserAndByteSize, kVxdFlagSize},
    {NOLX_QUERY_SESSION, "NOLX_QUERY_SESSION", 0, SessionReply::kSize},
    {NOLX_SET_SESSION, "NOLX_SET_SESSION", kVxdUserAndByteSize, kVxdFlagSize},
    {NOLX_GET_CONFIG_PATH, "NOLX_GET_CONFIG_PATH", kVxdFlagSize, kVxdConfigPathSize},
    {NOLX_SET_ACTIVATE_HOTKEY_ON, "NOLX_SET_ACTIVATE_HOTKEY_ON", kVxdFlagSize, 0},
    {NOLX_SET_ACTIVATE_HOTKEY, "NOLX_SET_ACTIVATE_HOTKEY", HotkeyRecord::kSize, 0},
};

// The table entry of a code, or nullptr for a code the driver does not know.
constexpr const VxdControlCode* FindVxdControlCode(win::DWORD code) {
    for (const VxdControlCode& entry : kVxdControlCodes) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace halvern
