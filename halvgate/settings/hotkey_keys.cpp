#include "halvgate/settings/hotkey_keys.h"

namespace halvgate {
namespace {

constexpr std::uint32_t kAlt = 0x80000000;
constexpr std::uint32_t kCtrl = 0x40000000;
constexpr std::uint32_t kShift = 0x20000000;
constexpr int kAltIndex = 1;
constexpr int kCtrlIndex = 2;
constexpr int kShiftIndex = 3;

const HotkeyModifier* ModifierAt(int index) {
    if (index <= 0 || index >= kHotkeyModifierCount) {
        return nullptr;
    }
    return &HotkeyModifiers()[static_cast<std::size_t>(index)];
}

}  // namespace

const std::array<HotkeyModifier, kHotkeyModifierCount>& HotkeyModifiers() {
    static constexpr std::array<HotkeyModifier, kHotkeyModifierCount> kModifiers{{
        {"<None>", 0, 0},
        {"Alt", kAlt, 0x0100},
        {"Ctrl", kCtrl, 0x0080},
        {"Shift", kShift, 0x0001},
    }};
    return kModifiers;
}

const std::array<HotkeyKey, kHotkeyKeyCount>& HotkeyKeys() {
    // Virtual-key codes: letters and digits are their ASCII codes, F1 is 0x70. The scan codes
    // follow the keys' places on the keyboard, row by row.
    static constexpr std::array<HotkeyKey, kHotkeyKeyCount> kKeys{{
        {"<None>", 0, 0x00}, {"A", 65, 0x1E},     {"B", 66, 0x30},      {"C", 67, 0x2E},
        {"D", 68, 0x20},     {"E", 69, 0x12},     {"F", 70, 0x21},      {"G", 71, 0x22},
        {"H", 72, 0x23},     {"I", 73, 0x17},     {"J", 74, 0x24},      {"K", 75, 0x25},
        {"L", 76, 0x26},     {"M", 77, 0x32},     {"N", 78, 0x31},      {"O", 79, 0x18},
        {"P", 80, 0x19},     {"Q", 81, 0x10},     {"R", 82, 0x13},      {"S", 83, 0x1F},
        {"T", 84, 0x14},     {"U", 85, 0x16},     {"V", 86, 0x2F},      {"W", 87, 0x11},
        {"X", 88, 0x2D},     {"Y", 89, 0x15},     {"Z", 90, 0x2C},      {"0", 48, 0x0B},
        {"1", 49, 0x02},     {"2", 50, 0x03},     {"3", 51, 0x04},      {"4", 52, 0x05},
        {"5", 53, 0x06},     {"6", 54, 0x07},     {"7", 55, 0x08},      {"8", 56, 0x09},
        {"9", 57, 0x0A},     {"[F1]", 112, 0x3B}, {"[F2]", 113, 0x3C},  {"[F3]", 114, 0x3D},
        {"[F4]", 115, 0x3E}, {"[F5]", 116, 0x3F}, {"[F6]", 117, 0x40},  {"[F7]", 118, 0x41},
        {"[F8]", 119, 0x42}, {"[F9]", 120, 0x43}, {"[F10]", 121, 0x44},
    }};
    return kKeys;
}

int HotkeyKeyIndex(std::uint32_t virtualKey) {
    if (virtualKey == 0) {
        return 0;
    }
    const auto& keys = HotkeyKeys();
    for (int i = 1; i < kHotkeyKeyCount; ++i) {
        if (keys[static_cast<std::size_t>(i)].virtualKey == virtualKey) {
            return i;
        }
    }
    return 0;
}

ModifierPair SplitShiftState(std::uint32_t shiftState) {
    ModifierPair pair;
    const auto place = [&pair](int index) { (pair.first == 0 ? pair.first : pair.second) = index; };
    if ((shiftState & kAlt) != 0) {
        place(kAltIndex);
    }
    if ((shiftState & kCtrl) != 0) {
        place(kCtrlIndex);
    }
    if ((shiftState & kShift) != 0) {
        // With all three bits set (never written by the dialog) Shift replaces Ctrl in the
        // second slot, as a third modifier has no list.
        place(kShiftIndex);
    }
    return pair;
}

std::uint32_t ShiftStateOf(int firstIndex, int secondIndex) {
    std::uint32_t bits = 0;
    for (int index : {firstIndex, secondIndex}) {
        if (const HotkeyModifier* modifier = ModifierAt(index)) {
            bits |= modifier->shiftBit;
        }
    }
    return bits;
}

std::uint16_t Win9xModifierWordOf(int firstIndex, int secondIndex) {
    std::uint16_t word = 0;
    for (int index : {firstIndex, secondIndex}) {
        if (const HotkeyModifier* modifier = ModifierAt(index)) {
            word = static_cast<std::uint16_t>(word | modifier->win9xBit);
        }
    }
    return word;
}

halvern::HotkeyRecord Win9xHotkeyRecordOf(int firstIndex, int secondIndex, int keyIndex) {
    halvern::HotkeyRecord record;
    if (keyIndex > 0 && keyIndex < kHotkeyKeyCount) {
        record.SetScanCode(HotkeyKeys()[static_cast<std::size_t>(keyIndex)].scanCode);
    }
    record.SetModifiers(Win9xModifierWordOf(firstIndex, secondIndex));
    return record;
}

}  // namespace halvgate
