// Our pictures (32-bit pixels, alpha 0 where transparent) as Win32 GDI objects.
#pragma once

#include "ui/bitmap.h"
#include "ui/image_list.h"

#include "ui/win32/win32_headers.h"

namespace ui::win32 {

// An icon with a mask from the transparent pixels; the caller destroys it (DestroyIcon).
HICON CreateIconFromBitmap(const Bitmap& bitmap);
// An image list of the same pictures; the caller destroys it (ImageList_Destroy).
HIMAGELIST CreateImageListFrom(const ImageList& images);
// A one-picture image list (for the drag image).
HIMAGELIST CreateImageListFrom(const ImageList& images, int index);

}  // namespace ui::win32
