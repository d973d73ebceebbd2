// A dialog template as Win32 reads it from memory (DLGTEMPLATE followed by one DLGITEMTEMPLATE
// per control), built from our template at run time: coordinates in dialog units as in a
// resource script, styles from the template's style bits. Portable, so that the layout is
// tested on every build; only ui/win32 hands the bytes to Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialog_template.h"

namespace ui::win32 {

// Window and control styles with their documented values.
namespace ws {
constexpr std::uint32_t Popup = 0x80000000;
constexpr std::uint32_t Child = 0x40000000;
constexpr std::uint32_t Visible = 0x10000000;
constexpr std::uint32_t Disabled = 0x08000000;
constexpr std::uint32_t Caption = 0x00C00000;
constexpr std::uint32_t Border = 0x00800000;
constexpr std::uint32_t VScroll = 0x00200000;
constexpr std::uint32_t SysMenu = 0x00080000;
constexpr std::uint32_t Group = 0x00020000;
constexpr std::uint32_t TabStop = 0x00010000;
constexpr std::uint32_t MinimizeBox = 0x00020000;  // the same bit as Group, on a top window
constexpr std::uint32_t ExClientEdge = 0x00000200;
constexpr std::uint32_t DsSetFont = 0x40;
constexpr std::uint32_t DsModalFrame = 0x80;
constexpr std::uint32_t DsCenter = 0x0800;
}  // namespace ws

// Predefined window class atoms of a dialog item.
constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kEditAtom = 0x0081;
constexpr std::uint16_t kStaticAtom = 0x0082;
constexpr std::uint16_t kComboBoxAtom = 0x0085;

// What one control becomes: its window class (an atom, or a name when the atom is 0) and
// styles.
struct ItemClass {
    std::uint16_t atom = 0;
    const char* name = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
};
ItemClass ClassOf(const ControlTemplate& control);

// Dialog bytes: DWORD-aligned, little-endian, texts as UTF-16 (the single-byte texts of the
// templates are widened byte by byte). `caption` is the dialog's current caption.
std::vector<std::uint8_t> BuildDialogTemplate(const DialogTemplate& dialog,
                                              const std::string& caption);

// Offsets of the fixed parts, for readers and tests.
constexpr std::size_t kDialogHeaderSize = 18;  // style, exStyle, cdit, x, y, cx, cy
constexpr std::size_t kItemHeaderSize = 18;    // style, exStyle, x, y, cx, cy, id

}  // namespace ui::win32
