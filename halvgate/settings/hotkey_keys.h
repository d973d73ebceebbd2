// What a hotkey is made of, as the Hotkey Settings lists offer it: up to two modifiers and one
// key, with the codes each is stored as. The list indexes are what the dialog selects; the
// registry holds the shift-state bits and virtual-key codes, and the Windows 9x driver the
// modifier word and the key's scan code.
#pragma once

#include <array>
#include <cstdint>

#include "common/vxd_protocol.h"

namespace halvgate {

struct HotkeyModifier {
    const char* text;
    std::uint32_t shiftBit;  // in HotkeyLoginShiftState / HotkeyActivateShiftState
    std::uint16_t win9xBit;  // in the Windows 9x driver's modifier word
};

struct HotkeyKey {
    const char* text;
    std::uint32_t virtualKey;  // HotkeyLoginCharacter / HotkeyActivateCharacter
    std::uint8_t scanCode;     // make code of the PC/XT keyboard (scan code set 1)
};

constexpr int kHotkeyModifierCount = 4;
constexpr int kHotkeyKeyCount = 47;

// "<None>", "Alt", "Ctrl", "Shift", in list order.
const std::array<HotkeyModifier, kHotkeyModifierCount>& HotkeyModifiers();
// "<None>", A to Z, 0 to 9, [F1] to [F10], in list order.
const std::array<HotkeyKey, kHotkeyKeyCount>& HotkeyKeys();

// The list index of a virtual-key code; 0 ("<None>") for 0 and for codes outside the list.
int HotkeyKeyIndex(std::uint32_t virtualKey);

// A shift state split into the first and second modifier list index (0 for an empty slot):
// Alt goes first; Ctrl and then Shift take the first slot when it is still empty, else the
// second. Bits beyond the three are ignored.
struct ModifierPair {
    int first = 0;
    int second = 0;
    friend bool operator==(const ModifierPair&, const ModifierPair&) = default;
};
ModifierPair SplitShiftState(std::uint32_t shiftState);

// The or of both selections' bits; the same modifier chosen twice is one bit. Out-of-range
// indexes count as "<None>".
std::uint32_t ShiftStateOf(int firstIndex, int secondIndex);
std::uint16_t Win9xModifierWordOf(int firstIndex, int secondIndex);
// The Windows 9x driver's form of a hotkey: the key's scan code (0 for "<None>" and for an
// index outside the list) and the modifier word of both selections.
halvern::HotkeyRecord Win9xHotkeyRecordOf(int firstIndex, int secondIndex, int keyIndex);

}  // namespace halvgate
