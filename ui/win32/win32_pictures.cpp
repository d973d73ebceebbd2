/*
 * Converts the framework's 32-bit pictures, with alpha 0 where transparent, into GDI objects. For
 * icons it makes a colour bitmap whose transparent pixels are black, plus a monochrome mask
 * marking them. For image lists it makes a colour bitmap whose transparent pixels take the key
 * colour, which ImageList_AddMasked turns into the mask. Every temporary bitmap is deleted once
 * the icon or image list has been made from it.
 */
#include "ui/win32/win32_pictures.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ui::win32 {
namespace {

// A colour that none of the pictures uses, standing for their transparent pixels in an image
// list's masked add.
constexpr COLORREF kMaskKey = RGB(255, 0, 255);

// Only alpha 0 counts as transparent; any other alpha is drawn fully opaque.
bool Transparent(std::uint32_t argb) {
    return (argb >> 24) == 0;
}

// A 32-bit top-down DIB section of the picture; transparent pixels become `transparent`.
HBITMAP CreateColourBitmap(const Bitmap& bitmap, std::uint32_t transparent) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bitmap.width;
    // A negative height makes the DIB top-down, so its first row is the picture's top row.
    info.bmiHeader.biHeight = -bitmap.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP result = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (result == nullptr || bits == nullptr) {
        return result;
    }
    auto* out = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        const std::uint32_t argb = bitmap.pixels[i];
        // Alpha is cleared from opaque pixels: 0x80123456 is written as 0x00123456.
        out[i] = Transparent(argb) ? transparent : (argb & 0x00FFFFFF);
    }
    return result;
}

// A monochrome mask, 1 where the picture is transparent; rows are padded to 16 bits.
HBITMAP CreateMaskBitmap(const Bitmap& bitmap) {
    // Rows of a monochrome bitmap given to CreateBitmap are padded to 16 bits: a width of 20 gives
    // (20 + 15) / 16 = 2 words, 4 bytes a row.
    const int stride = ((bitmap.width + 15) / 16) * 2;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride * bitmap.height), 0);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (Transparent(bitmap.At(x, y))) {
                // The leftmost pixel is the byte's high bit: x = 10 sets bit 0x80 >> 2 = 0x20 of
                // byte 1.
                bits[static_cast<std::size_t>(y * stride + x / 8)] |=
                    static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    return CreateBitmap(bitmap.width, bitmap.height, 1, 1, bits.data());
}

std::uint32_t KeyPixel() {
    // COLORREF is 0x00BBGGRR, a DIB pixel 0x00RRGGBB.
    return (GetRValue(kMaskKey) << 16) | (GetGValue(kMaskKey) << 8) | GetBValue(kMaskKey);
}

void AddPicture(HIMAGELIST list, const Bitmap& picture) {
    HBITMAP colour = CreateColourBitmap(picture, KeyPixel());
    if (colour != nullptr) {
        // The masked add makes the mask from the pixels equal to kMaskKey and blacks them out in
        // the stored image.
        ImageList_AddMasked(list, colour, kMaskKey);
        // The image list keeps its own copy, so the DIB is deleted right away.
        DeleteObject(colour);
    }
}

}  // namespace

HICON CreateIconFromBitmap(const Bitmap& bitmap) {
    // An empty picture makes no icon.
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return nullptr;
    }
    ICONINFO info{};
    info.fIcon = TRUE;
    // Transparent pixels are black in the colour bitmap: where the mask is 1 the screen is kept
    // and XOR with black leaves it unchanged.
    info.hbmColor = CreateColourBitmap(bitmap, 0);
    info.hbmMask = CreateMaskBitmap(bitmap);
    HICON icon = nullptr;
    // The icon is made only when both bitmaps exist; CreateIconIndirect copies them, so both are
    // deleted either way.
    if (info.hbmColor != nullptr && info.hbmMask != nullptr) {
        icon = CreateIconIndirect(&info);
    }
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    if (info.hbmMask != nullptr) {
        DeleteObject(info.hbmMask);
    }
    return icon;
}

HIMAGELIST CreateImageListFrom(const ImageList& images) {
    const Size size = images.GetImageSize();
    HIMAGELIST list =
        ImageList_Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK, images.GetImageCount(), 4);
    if (list == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < images.GetImageCount(); ++i) {
        AddPicture(list, images.GetImage(i));
    }
    return list;
}

HIMAGELIST CreateImageListFrom(const ImageList& images, int index) {
    // An index out of range gives null, and DragBegin then starts no drag.
    if (index < 0 || index >= images.GetImageCount()) {
        return nullptr;
    }
    const Bitmap& picture = images.GetImage(index);
    // The list is sized to this picture, not to the model list's image size.
    HIMAGELIST list = ImageList_Create(picture.width, picture.height, ILC_COLOR24 | ILC_MASK, 1, 1);
    if (list != nullptr) {
        AddPicture(list, picture);
    }
    return list;
}

}  // namespace ui::win32
