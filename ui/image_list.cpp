/*
 * Keeps a list of equally sized pictures, plus per-picture labels and a background colour. Add
 * cuts each bitmap into pictures of the list's width and makes mask-colour pixels transparent.
 * Create must run first, because Add refuses until it has. The static drag functions share one
 * program-wide flag: BeginDrag sets it, EndDrag clears it, and the calls in between reach the
 * installed backend only while it is set.
 */
#include "ui/image_list.h"

#include <algorithm>

#include "ui/backend.h"

namespace ui {
namespace {

// The image drag of the program: one at a time, as the common controls keep it.
bool g_dragging = false;

// Swaps the red and blue bytes: a COLORREF keeps red in the low byte, while pixels keep it in bits
// 16 to 23. Example: 0x000000FF becomes 0x00FF0000.
std::uint32_t ToPixelRgb(COLORREF colour) {
    const std::uint32_t r = colour & 0xFF;
    const std::uint32_t g = (colour >> 8) & 0xFF;
    const std::uint32_t b = (colour >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

}  // namespace

// `initial` only reserves room and `grow` is only checked for sign. A second Create empties the
// pictures.
bool ImageList::Create(int cx, int cy, bool masked, int initial, int grow) {
    if (cx <= 0 || cy <= 0 || initial < 0 || grow < 0) {
        return false;
    }
    created_ = true;
    masked_ = masked;
    cx_ = cx;
    cy_ = cy;
    images_.clear();
    images_.reserve(static_cast<std::size_t>(initial));
    return true;
}

void ImageList::SetLabel(int index, std::string text) {
    if (index < 0 || index >= GetImageCount()) {
        return;
    }
    // labels_ is grown to the picture count on each call, so pictures added later start with no
    // label.
    labels_.resize(images_.size());
    labels_[static_cast<std::size_t>(index)] = std::move(text);
}

const std::string& ImageList::GetLabel(int index) const {
    static const std::string kNone;
    return index >= 0 && static_cast<std::size_t>(index) < labels_.size()
               ? labels_[static_cast<std::size_t>(index)]
               : kNone;
}

// Returns -1 before Create, for an empty bitmap, or when the pixel vector doesn't hold width times
// height entries.
int ImageList::Add(const Bitmap& bitmap, COLORREF maskColour) {
    if (!created_ || bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height) {
        return -1;
    }
    // A strip wider than one picture holds several, side by side.
    const int count = std::max(1, bitmap.width / cx_);
    const bool transparent = masked_ && maskColour != CLR_NONE;
    const std::uint32_t maskRgb = ToPixelRgb(maskColour);
    const int first = GetImageCount();
    // Each picture starts all zero, which means alpha 0, so any part the source doesn't reach
    // stays transparent. Example: a 48-wide strip with cx 16 yields three pictures, and the index
    // of the first is returned.
    for (int n = 0; n < count; ++n) {
        Bitmap picture;
        picture.width = cx_;
        picture.height = cy_;
        picture.pixels.assign(static_cast<std::size_t>(cx_) * cy_, 0);
        for (int y = 0; y < std::min(cy_, bitmap.height); ++y) {
            for (int x = 0; x < cx_ && n * cx_ + x < bitmap.width; ++x) {
                const std::uint32_t rgb = bitmap.At(n * cx_ + x, y) & 0x00FFFFFF;
                // Mask-colour pixels keep alpha 0 and all others get full alpha. Without a mask,
                // or with CLR_NONE, every copied pixel is opaque.
                const bool clear = transparent && rgb == maskRgb;
                picture.pixels[static_cast<std::size_t>(y * cx_ + x)] =
                    clear ? rgb : (0xFF000000 | rgb);
            }
        }
        images_.push_back(std::move(picture));
    }
    return first;
}

COLORREF ImageList::SetBkColor(COLORREF colour) {
    const COLORREF previous = background_;
    background_ = colour;
    return previous;
}

// Fails when no backend is installed, a drag is already running, or the index is out of range.
bool ImageList::BeginDrag(const ImageList& list, int image, Point hotspot) {
    Backend* backend = InstalledBackend();
    if (backend == nullptr || g_dragging || image < 0 || image >= list.GetImageCount()) {
        return false;
    }
    g_dragging = true;
    backend->DragBegin(list, image, hotspot);
    return true;
}

// Moves the image, then shows it. Like the other drag calls, it returns false before BeginDrag.
bool ImageList::DragEnter(Point screen) {
    Backend* backend = InstalledBackend();
    if (backend == nullptr || !g_dragging) {
        return false;
    }
    backend->DragMove(screen);
    backend->DragShow(true);
    return true;
}

bool ImageList::DragMove(Point screen) {
    Backend* backend = InstalledBackend();
    if (backend == nullptr || !g_dragging) {
        return false;
    }
    backend->DragMove(screen);
    return true;
}

bool ImageList::DragShowNolock(bool show) {
    Backend* backend = InstalledBackend();
    if (backend == nullptr || !g_dragging) {
        return false;
    }
    backend->DragShow(show);
    return true;
}

bool ImageList::DragLeave() {
    return DragShowNolock(false);
}

// Clears the flag even without a backend, so a later BeginDrag can start.
void ImageList::EndDrag() {
    Backend* backend = InstalledBackend();
    if (backend != nullptr && g_dragging) {
        backend->DragEnd();
    }
    g_dragging = false;
}

}  // namespace ui
