// The protocol of the NT protection driver \\.\Halvgate, declared once for both sides: the
// programs and the simulated driver include this header and nothing of each other. It holds
// the control codes with the buffers each takes, and every record that crosses to the driver
// through a control call or a file the driver reads: the 102-byte header block and the
// 402-byte item records of DO2000IF.CFG, the 296-byte request record, the 22-byte records of
// the module list file DO2000MF.CFG and the 103-byte records of SAFEMOD.CFG.
//
// Codes, sizes and offsets are fixed by the driver and by files already on users' disks:
// never renumber a code, never reuse a retired function number, never move a field. Every
// record is read and written byte by byte at its offsets (common/byte_order.h).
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

// Control codes

constexpr const char* kHalvgateDeviceName = "Halvgate";
constexpr const char* kHalvgateDevicePath = "\\\\.\\Halvgate";
constexpr win::DWORD kHalvgateDeviceType = 0x8889;  // a vendor device type

constexpr win::DWORD HalvgateControlCode(win::DWORD function) {
    return win::CTL_CODE(kHalvgateDeviceType, function, win::METHOD_BUFFERED, win::FILE_ANY_ACCESS);
}

constexpr win::DWORD IOCTL_HALVGATE_RELOAD_CONFIG = HalvgateControlCode(0x11);
constexpr win::DWORD IOCTL_HALVGATE_PROTECTION_ON = HalvgateControlCode(0x12);
constexpr win::DWORD IOCTL_HALVGATE_PROTECTION_OFF = HalvgateControlCode(0x13);
constexpr win::DWORD IOCTL_HALVGATE_STATUS_ACTIVE = HalvgateControlCode(0x14);
constexpr win::DWORD IOCTL_HALVGATE_LOGIN_ONLY = HalvgateControlCode(0x15);
constexpr win::DWORD IOCTL_HALVGATE_QUERY_INSTANCE = HalvgateControlCode(0x18);
constexpr win::DWORD IOCTL_HALVGATE_LOADER_COPY = HalvgateControlCode(0x1B);
constexpr win::DWORD IOCTL_HALVGATE_LOADER_START = HalvgateControlCode(0x1C);
constexpr win::DWORD IOCTL_HALVGATE_LOADER_QUERY = HalvgateControlCode(0x1D);
constexpr win::DWORD IOCTL_HALVGATE_ANSWER_REQUEST = HalvgateControlCode(0x21);
constexpr win::DWORD IOCTL_HALVGATE_GET_REQUEST = HalvgateControlCode(0x24);

// Commands and queries carry a command buffer whose content the driver does not read.
constexpr std::size_t kCommandBufferSize = 300;
// The answer of a query: one little-endian 32-bit value.
constexpr std::size_t kQueryReplySize = 4;
// The input of IOCTL_HALVGATE_GET_REQUEST: the slot number, little-endian 32-bit.
constexpr std::size_t kSlotNumberSize = 4;

// The 296-byte record of one access the driver holds for the user's decision, exchanged with
// IOCTL_HALVGATE_GET_REQUEST and IOCTL_HALVGATE_ANSWER_REQUEST.
struct RequestRecord {
    static constexpr std::size_t kSize = 296;

    static constexpr std::size_t kSlotOffset = 0;
    static constexpr std::size_t kAnswerOffset = 4;
    static constexpr std::size_t kUnused8Offset = 8;
    static constexpr std::size_t kOperationCodeOffset = 12;
    static constexpr std::size_t kOperationKindOffset = 13;
    static constexpr std::size_t kUnused14Offset = 14;
    static constexpr std::size_t kProcessNameOffset = 20;
    static constexpr std::size_t kProcessNameSize = 17;  // at most 16 characters
    static constexpr std::size_t kPathOffset = 37;
    static constexpr std::size_t kPathSize = 259;  // at most 258 characters

    // Answers: the agent presets kAnswerPending before fetching.
    static constexpr std::uint32_t kAnswerAllow = 1;
    static constexpr std::uint32_t kAnswerRefuse = 2;
    static constexpr std::uint32_t kAnswerPending = 10;

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }

    std::uint32_t Slot() const { return GetU32(bytes, kSlotOffset); }
    void SetSlot(std::uint32_t slot) { PutU32(bytes, kSlotOffset, slot); }
    std::uint32_t Answer() const { return GetU32(bytes, kAnswerOffset); }
    void SetAnswer(std::uint32_t answer) { PutU32(bytes, kAnswerOffset, answer); }
    std::uint8_t OperationCode() const { return bytes[kOperationCodeOffset]; }
    void SetOperationCode(std::uint8_t code) { bytes[kOperationCodeOffset] = code; }
    std::uint8_t OperationKind() const { return bytes[kOperationKindOffset]; }
    void SetOperationKind(std::uint8_t kind) { bytes[kOperationKindOffset] = kind; }
    std::string ProcessName() const {
        return GetText(bytes, kProcessNameOffset, kProcessNameSize, kProcessNameSize - 1);
    }
    void SetProcessName(std::string_view name) {
        PutText(bytes, kProcessNameOffset, kProcessNameSize, kProcessNameSize - 1, name);
    }
    std::string Path() const { return GetText(bytes, kPathOffset, kPathSize, kPathSize - 1); }
    void SetPath(std::string_view path) {
        PutText(bytes, kPathOffset, kPathSize, kPathSize - 1, path);
    }
};

static_assert(RequestRecord::kProcessNameOffset + RequestRecord::kProcessNameSize ==
              RequestRecord::kPathOffset);
static_assert(RequestRecord::kPathOffset + RequestRecord::kPathSize == RequestRecord::kSize);

// What each code takes: the input and output sizes the driver requires (0: no buffer).
struct NtControlCode {
    win::DWORD code;
    const char* name;
    std::size_t inSize;
    std::size_t outSize;
};

constexpr NtControlCode kNtControlCodes[] = {
    {IOCTL_HALVGATE_RELOAD_CONFIG, "IOCTL_HALVGATE_RELOAD_CONFIG", kCommandBufferSize, 0},
    {IOCTL_HALVGATE_PROTECTION_ON, "IOCTL_HALVGATE_PROTECTION_ON", kCommandBufferSize, 0},
    {IOCTL_HALVGATE_PROTECTION_OFF, "IOCTL_HALVGATE_PROTECTION_OFF", kCommandBufferSize, 0},
    {IOCTL_HALVGATE_STATUS_ACTIVE, "IOCTL_HALVGATE_STATUS_ACTIVE", kCommandBufferSize, 0},
    {IOCTL_HALVGATE_LOGIN_ONLY, "IOCTL_HALVGATE_LOGIN_ONLY", kCommandBufferSize, 0},
    {IOCTL_HALVGATE_QUERY_INSTANCE, "IOCTL_HALVGATE_QUERY_INSTANCE", kCommandBufferSize,
     kQueryReplySize},
    {IOCTL_HALVGATE_LOADER_COPY, "IOCTL_HALVGATE_LOADER_COPY", kCommandBufferSize, 0},
    {IOCTL_HALVGATE_LOADER_START, "IOCTL_HALVGATE_LOADER_START", kCommandBufferSize, 0},
    {IOCTL_HALVGATE_LOADER_QUERY, "IOCTL_HALVGATE_LOADER_QUERY", kCommandBufferSize,
     kQueryReplySize},
    {IOCTL_HALVGATE_ANSWER_REQUEST, "IOCTL_HALVGATE_ANSWER_REQUEST", RequestRecord::kSize, 0},
    {IOCTL_HALVGATE_GET_REQUEST, "IOCTL_HALVGATE_GET_REQUEST", kSlotNumberSize,
     RequestRecord::kSize},
};

// The table entry of a code, or nullptr for a code the driver does not know.
constexpr const NtControlCode* FindNtControlCode(win::DWORD code) {
    for (const NtControlCode& entry : kNtControlCodes) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

// The item file DO2000IF.CFG: the header block, then one item record per protected item.

// The 102-byte header block: the program-wide settings the driver, Halvgate's Settings and
// Halvidle read.
struct ConfigHeader {
    static constexpr std::size_t kSize = 102;

    static constexpr std::size_t kMagicOffset = 0;  // "QUIB", no terminator
    static constexpr std::size_t kMagicSize = 4;
    static constexpr std::size_t kVersionOffset = 4;
    static constexpr std::size_t kReserved6Offset = 6;
    static constexpr std::size_t kReserved8Offset = 8;
    static constexpr std::size_t kReserved10Offset = 10;
    static constexpr std::size_t kHeaderSizeOffset = 12;
    static constexpr std::size_t kItemRecordSizeOffset = 16;
    static constexpr std::size_t kProtectionStatusOffset = 20;
    static constexpr std::size_t kStartupActivationOffset = 22;
    static constexpr std::size_t kIdleActivationOffset = 24;
    static constexpr std::size_t kIdleTimeOffset = 26;  // seconds
    static constexpr std::size_t kReserved30Offset = 30;
    static constexpr std::size_t kReserved30Size = 24;
    static constexpr std::size_t kLogonPasswordSetOffset = 54;
    static constexpr std::size_t kLogonPasswordOffset = 56;
    static constexpr std::size_t kPasswordSize = 16;  // encoded form
    static constexpr std::size_t kFlyPasswordSetOffset = 72;
    static constexpr std::size_t kFlyPasswordOffset = 74;
    static constexpr std::size_t kPromptActionOffset = 90;
    static constexpr std::size_t kPasswordActionOffset = 94;
    static constexpr std::size_t kChecksumOffset = 98;  // over bytes 0 .. kChecksumOffset - 1

    static constexpr std::uint16_t kFormatVersion = 3;
    static constexpr std::uint32_t kItemRecordSize = 402;  // the record behind the header
    static constexpr std::uint32_t kChecksumKey = 0xABCDABCD;

    // Prompt actions (offset 90) and password actions (offset 94).
    static constexpr std::uint32_t kPromptAlways = 1;
    static constexpr std::uint32_t kPromptOnceForYes = 2;
    static constexpr std::uint32_t kPromptOnceForNo = 3;
    static constexpr std::uint32_t kPromptOnceForYesOrNo = 4;
    static constexpr std::uint32_t kPasswordAlways = 1;
    static constexpr std::uint32_t kPasswordOncePerItem = 2;
    static constexpr std::uint32_t kPasswordOnceForAll = 3;

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }

    std::uint16_t Word(std::size_t offset) const { return GetU16(bytes, offset); }
    void SetWord(std::size_t offset, std::uint16_t value) { PutU16(bytes, offset, value); }
    std::uint32_t Dword(std::size_t offset) const { return GetU32(bytes, offset); }
    void SetDword(std::size_t offset, std::uint32_t value) { PutU32(bytes, offset, value); }

    std::uint16_t Version() const { return Word(kVersionOffset); }
    std::uint16_t ProtectionStatus() const { return Word(kProtectionStatusOffset); }
    void SetProtectionStatus(std::uint16_t v) { SetWord(kProtectionStatusOffset, v); }
    std::uint16_t StartupActivation() const { return Word(kStartupActivationOffset); }
    void SetStartupActivation(std::uint16_t v) { SetWord(kStartupActivationOffset, v); }
    std::uint16_t IdleActivation() const { return Word(kIdleActivationOffset); }
    void SetIdleActivation(std::uint16_t v) { SetWord(kIdleActivationOffset, v); }
    std::uint32_t IdleTimeSeconds() const { return Dword(kIdleTimeOffset); }
    void SetIdleTimeSeconds(std::uint32_t v) { SetDword(kIdleTimeOffset, v); }
    std::uint16_t LogonPasswordSet() const { return Word(kLogonPasswordSetOffset); }
    void SetLogonPasswordSet(std::uint16_t v) { SetWord(kLogonPasswordSetOffset, v); }
    std::span<std::uint8_t> LogonPassword() {
        return Bytes().subspan(kLogonPasswordOffset, kPasswordSize);
    }
    std::span<const std::uint8_t> LogonPassword() const {
        return Bytes().subspan(kLogonPasswordOffset, kPasswordSize);
    }
    std::uint16_t FlyPasswordSet() const { return Word(kFlyPasswordSetOffset); }
    void SetFlyPasswordSet(std::uint16_t v) { SetWord(kFlyPasswordSetOffset, v); }
    std::span<std::uint8_t> FlyPassword() {
        return Bytes().subspan(kFlyPasswordOffset, kPasswordSize);
    }
    std::span<const std::uint8_t> FlyPassword() const {
        return Bytes().subspan(kFlyPasswordOffset, kPasswordSize);
    }
    std::uint32_t PromptAction() const { return Dword(kPromptActionOffset); }
    void SetPromptAction(std::uint32_t v) { SetDword(kPromptActionOffset, v); }
    std::uint32_t PasswordAction() const { return Dword(kPasswordActionOffset); }
    void SetPasswordAction(std::uint32_t v) { SetDword(kPasswordActionOffset, v); }
    std::uint32_t StoredChecksum() const { return Dword(kChecksumOffset); }

    // The sum of bytes 0..97 as unsigned bytes, XOR 0xABCDABCD.
    std::uint32_t ComputeChecksum() const;
    void StoreChecksum() { SetDword(kChecksumOffset, ComputeChecksum()); }
    bool ChecksumMatches() const { return StoredChecksum() == ComputeChecksum(); }
    // Replaces the whole block with the defaults of a fresh installation, checksum included.
    void SetDefaults();

    friend bool operator==(const ConfigHeader&, const ConfigHeader&) = default;
};

static_assert(ConfigHeader::kLogonPasswordOffset + ConfigHeader::kPasswordSize ==
              ConfigHeader::kFlyPasswordSetOffset);
static_assert(ConfigHeader::kFlyPasswordOffset + ConfigHeader::kPasswordSize ==
              ConfigHeader::kPromptActionOffset);
static_assert(ConfigHeader::kChecksumOffset + 4 == ConfigHeader::kSize);

// One protected item behind the header: 402 bytes.
struct ItemRecord {
    static constexpr std::size_t kSize = 402;

    static constexpr std::size_t kPathOffset = 0;
    static constexpr std::size_t kPathSize = 384;
    static constexpr std::size_t kPathMaxChars = 255;      // what a reader takes at most
    static constexpr std::size_t kWrittenPathChars = 254;  // what the window stores at most
    static constexpr std::size_t kStatusOffset = 384;
    static constexpr std::size_t kMaskOffset = 386;
    static constexpr std::size_t kReservedOffset = 390;
    static constexpr std::size_t kReservedSize = 12;

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }

    // The text up to the terminator; a field without one gives its first 255 characters.
    std::string Path() const { return GetText(bytes, kPathOffset, kPathSize, kPathMaxChars); }
    void SetPath(std::string_view path) {
        PutText(bytes, kPathOffset, kPathSize, kWrittenPathChars, path);
    }
    std::uint16_t Status() const { return GetU16(bytes, kStatusOffset); }
    void SetStatus(std::uint16_t status) { PutU16(bytes, kStatusOffset, status); }
    // The item mask (common/item_rights.h).
    std::uint32_t Mask() const { return GetU32(bytes, kMaskOffset); }
    void SetMask(std::uint32_t mask) { PutU32(bytes, kMaskOffset, mask); }
};

static_assert(ItemRecord::kPathOffset + ItemRecord::kPathSize == ItemRecord::kStatusOffset);
static_assert(ItemRecord::kReservedOffset + ItemRecord::kReservedSize == ItemRecord::kSize);
static_assert(ItemRecord::kSize == ConfigHeader::kItemRecordSize);

// The module list file DO2000MF.CFG: 22-byte records back to back, no header, the authorized
// modules first, then the unauthorized ones.
struct ModuleListRecord {
    static constexpr std::size_t kSize = 22;

    static constexpr std::size_t kFlagOffset = 0;
    static constexpr std::size_t kNameOffset = 2;
    static constexpr std::size_t kNameSize = 20;
    static constexpr std::size_t kWrittenNameChars = 18;  // what the writer stores at most

    // Written flags; a reader takes any value but 0 as unauthorized.
    static constexpr std::uint16_t kAuthorized = 0;
    static constexpr std::uint16_t kUnauthorized = 1;

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }

    std::uint16_t Flag() const { return GetU16(bytes, kFlagOffset); }
    void SetFlag(std::uint16_t flag) { PutU16(bytes, kFlagOffset, flag); }
    bool IsAuthorized() const { return Flag() == kAuthorized; }
    // The characters up to the terminator or the end of the field.
    std::string Name() const { return GetText(bytes, kNameOffset, kNameSize, kNameSize); }
    void SetName(std::string_view name) {
        PutText(bytes, kNameOffset, kNameSize, kWrittenNameChars, name);
    }
};

static_assert(ModuleListRecord::kNameOffset + ModuleListRecord::kNameSize ==
              ModuleListRecord::kSize);

// SAFEMOD.CFG: 103-byte records of the modules a drive scan found, back to back, no header.
// The name field holds the upper-cased name up to the last dot, a zero, the extension as
// spelled on disk and a zero; the rest of the field is zero.
struct SafeModuleRecord {
    static constexpr std::size_t kSize = 103;

    static constexpr std::size_t kReserved0Offset = 0;
    static constexpr std::size_t kNameOffset = 1;
    static constexpr std::size_t kNameSize = 64;
    static constexpr std::size_t kOptionsOffset = 65;
    static constexpr std::size_t kOptionsSize = 6;
    static constexpr std::size_t kReserved71Offset = 71;
    static constexpr std::size_t kReserved71Size = 7;
    static constexpr std::size_t kZeroOffset = 78;
    static constexpr std::size_t kZeroSize = 25;

    // A file name fits the name field with both terminators.
    static constexpr std::size_t kMaxFileNameChars = kNameSize - 1;
    // The options bytes every record carries.
    static constexpr std::array<std::uint8_t, kOptionsSize> kOptions = {2, 2, 2, 2, 2, 3};

    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }
    std::span<std::uint8_t> NameField() { return Bytes().subspan(kNameOffset, kNameSize); }
    std::span<const std::uint8_t> NameField() const {
        return Bytes().subspan(kNameOffset, kNameSize);
    }
    std::span<const std::uint8_t> Options() const {
        return Bytes().subspan(kOptionsOffset, kOptionsSize);
    }

    // The name: the characters up to the first zero of the field.
    std::string Name() const { return GetText(bytes, kNameOffset, kNameSize, kNameSize); }
    // The extension behind the name's zero, or empty when the field holds none.
    std::string Extension() const {
        const std::size_t nameChars = Name().size();
        if (nameChars + 1 >= kNameSize) {
            return {};
        }
        const std::size_t at = kNameOffset + nameChars + 1;
        return GetText(bytes, at, kNameSize - nameChars - 1, kNameSize - nameChars - 1);
    }
};

static_assert(SafeModuleRecord::kNameOffset + SafeModuleRecord::kNameSize ==
              SafeModuleRecord::kOptionsOffset);
static_assert(SafeModuleRecord::kOptionsOffset + SafeModuleRecord::kOptionsSize ==
              SafeModuleRecord::kReserved71Offset);
static_assert(SafeModuleRecord::kReserved71Offset + SafeModuleRecord::kReserved71Size ==
              SafeModuleRecord::kZeroOffset);
static_assert(SafeModuleRecord::kZeroOffset + SafeModuleRecord::kZeroSize ==
              SafeModuleRecord::kSize);

}  // namespace halvern
