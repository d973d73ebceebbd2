// A picture as an icon file (.ico) with one 32-bit image and its mask, as a resource script's
// ICON statement takes it: the programs' icon resources are made from the same pictures the
// dialogs show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/bitmap.h"

namespace ui::win32 {

constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconDirEntrySize = 16;
constexpr std::size_t kBitmapInfoHeaderSize = 40;

// Empty for a picture wider or taller than 256 pixels, or with no pixels.
std::vector<std::uint8_t> EncodeIconFile(const Bitmap& picture);

}  // namespace ui::win32
