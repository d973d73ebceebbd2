/*
 * Encodes a picture as a one-image .ico file in a single byte vector, sized in advance and filled
 * with zeros. The vector holds ICONDIR, one ICONDIRENTRY, a BITMAPINFOHEADER, the 32-bit colour
 * rows and the 1-bit mask. PutU16 and PutU32 write little-endian values at fixed offsets, and
 * every field not written stays zero.
 */
#include "ui/win32/icon_file.h"

namespace ui::win32 {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    PutU16(out, at, value & 0xFFFF);
    PutU16(out, at + 2, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeIconFile(const Bitmap& picture) {
    const int width = picture.width;
    const int height = picture.height;
    // The pixel count must equal width*height exactly; any failed check returns an empty vector.
    if (width <= 0 || height <= 0 || width > 256 || height > 256 ||
        picture.pixels.size() != static_cast<std::size_t>(width * height)) {
        return {};
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const std::size_t colourBytes = w * h * 4;
    // Mask rows hold one bit per pixel, padded to whole 32-bit words: width 20 gives 4 bytes,
    // width 48 gives 8.
    const std::size_t maskStride = (w + 31) / 32 * 4;
    const std::size_t maskBytes = maskStride * h;
    // For 16x16 the image starts at 6+16 = 22 and takes 40+1024+64 = 1128 bytes, 1150 in all.
    const std::size_t imageOffset = kIconDirSize + kIconDirEntrySize;
    const std::size_t imageBytes = kBitmapInfoHeaderSize + colourBytes + maskBytes;
    std::vector<std::uint8_t> out(imageOffset + imageBytes, 0);

    // ICONDIR: reserved, type 1 (icon), one image.
    PutU16(out, 2, 1);
    PutU16(out, 4, 1);
    // ICONDIRENTRY: 256 is written as 0.
    out[6] = static_cast<std::uint8_t>(width & 0xFF);
    out[7] = static_cast<std::uint8_t>(height & 0xFF);
    PutU16(out, 10, 1);   // planes
    PutU16(out, 12, 32);  // bits per pixel
    PutU32(out, 14, static_cast<std::uint32_t>(imageBytes));
    PutU32(out, 18, static_cast<std::uint32_t>(imageOffset));

    // BITMAPINFOHEADER: the height counts the colour image and the mask.
    const std::size_t header = imageOffset;
    PutU32(out, header, kBitmapInfoHeaderSize);
    PutU32(out, header + 4, static_cast<std::uint32_t>(width));
    // A 16-pixel-high picture is written as 32.
    PutU32(out, header + 8, static_cast<std::uint32_t>(height * 2));
    PutU16(out, header + 12, 1);
    PutU16(out, header + 14, 32);
    PutU32(out, header + 20, static_cast<std::uint32_t>(colourBytes + maskBytes));

    // Rows from the bottom: blue, green, red, alpha; the mask has 1 where it is transparent.
    const std::size_t colour = header + kBitmapInfoHeaderSize;
    const std::size_t mask = colour + colourBytes;
    for (std::size_t row = 0; row < h; ++row) {
        // Row 0 in the file is the picture's bottom row, y = h-1.
        const std::size_t y = h - 1 - row;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t argb = picture.pixels[y * w + x];
            // Only a fully transparent pixel (alpha 0) goes to the mask and keeps black colour
            // bytes; any other alpha is written as 0xFF, so partial transparency becomes opaque.
            const bool transparent = (argb >> 24) == 0;
            const std::size_t at = colour + (row * w + x) * 4;
            if (!transparent) {
                out[at] = static_cast<std::uint8_t>(argb & 0xFF);
                out[at + 1] = static_cast<std::uint8_t>((argb >> 8) & 0xFF);
                out[at + 2] = static_cast<std::uint8_t>((argb >> 16) & 0xFF);
                out[at + 3] = 0xFF;
            } else {
                // The leftmost pixel is the high bit: x = 10 sets bit 0x20 of the row's byte 1.
                out[mask + row * maskStride + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    return out;
}

}  // namespace ui::win32
