/*
 * Checks EncodeIconFile, which turns a Bitmap into a one-image icon file made of a directory, an
 * entry, a bitmap header, bottom-up 32-bit colour rows and a 1-bit mask. It also checks that
 * pictures it cannot encode are refused, and that the program's icon file matches the encoded icon
 * resource.
 */
#include "ui/win32/icon_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "halvgate/res/halvgate_resources.h"
#include "halvgate/res/icon_resources.h"
#include "ui/resources.h"

namespace ui::win32 {
namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.at(at) | (bytes.at(at + 1) << 8) | (bytes.at(at + 2) << 16) |
           (static_cast<std::uint32_t>(bytes.at(at + 3)) << 24);
}

TEST(IconFile, RecordsAtTheirOffsetsWithBottomUpPixelsAndMask) {
    // Two rows of two pixels, top row first; the second pixel has alpha 0, so it is the
    // transparent one.
    Bitmap picture{2, 2, {0xFF112233, 0x00FFFFFF, 0xFF445566, 0xFF778899}};
    const auto bytes = EncodeIconFile(picture);
    const std::size_t image = kIconDirSize + kIconDirEntrySize;
    const std::size_t colour = image + kBitmapInfoHeaderSize;
    // The mask has one byte per row, padded to four bytes, over two rows, hence 2 * 4.
    const std::size_t mask = colour + 2 * 2 * 4;
    ASSERT_EQ(bytes.size(), mask + 2 * 4);
    EXPECT_EQ(bytes[2], 1);  // an icon
    EXPECT_EQ(bytes[4], 1);  // one image
    EXPECT_EQ(bytes[6], 2);
    EXPECT_EQ(bytes[7], 2);
    // The entry records the image's size, which is everything after the directory and entry, and
    // its offset.
    EXPECT_EQ(U32(bytes, 14), bytes.size() - image);
    EXPECT_EQ(U32(bytes, 18), image);
    EXPECT_EQ(U32(bytes, image), kBitmapInfoHeaderSize);
    EXPECT_EQ(U32(bytes, image + 8), 4u) << "height counts the picture and its mask";
    // The bottom row comes first.
    EXPECT_EQ(U32(bytes, colour), 0xFF445566u);
    EXPECT_EQ(U32(bytes, colour + 4), 0xFF778899u);
    EXPECT_EQ(U32(bytes, colour + 8), 0xFF112233u);
    EXPECT_EQ(U32(bytes, colour + 12), 0u) << "transparent";
    EXPECT_EQ(bytes[mask], 0x00);
    // The mask is bottom-up and most significant bit first, so the top row's byte is four bytes in
    // and its second pixel is bit 0x40.
    EXPECT_EQ(bytes[mask + 4], 0x40) << "the top row's second pixel is masked";
}

TEST(IconFile, RefusesPicturesItCannotHold) {
    // An empty picture, one 300 pixels wide, and a 4 by 4 one with only 3 pixels each give no
    // bytes.
    EXPECT_TRUE(EncodeIconFile(Bitmap{}).empty());
    EXPECT_TRUE(EncodeIconFile(Bitmap{300, 1, std::vector<std::uint32_t>(300)}).empty());
    EXPECT_TRUE(EncodeIconFile(Bitmap{4, 4, std::vector<std::uint32_t>(3)}).empty());
}

// The Windows build's resource script takes the program's icon from halvgate/res/halvgate.ico:
// it must be the picture the dialogs show. HALVERN_WRITE_ICON=1 writes it afresh.
TEST(IconFile, TheProgramIconFileIsTheIconResource) {
    // The resources are registered first so that LoadIcon can find the main frame icon.
    halvgate::RegisterHalvgateResources();
    const Bitmap* icon = LoadIcon(halvgate::IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    const auto expected = EncodeIconFile(*icon);
    const std::string path = std::string(HALVERN_SOURCE_DIR) + "/halvgate/res/halvgate.ico";
    const char* write = std::getenv("HALVERN_WRITE_ICON");
    if (write != nullptr && std::string(write) == "1") {
        // The temporary stream closes at the end of this statement, so the read below sees the
        // written bytes.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(expected.data()),
                   static_cast<std::streamsize>(expected.size()));
    }
    std::ifstream file(path, std::ios::binary);
    // A missing file reads as empty, so the comparison fails and prints the hint below.
    const std::vector<std::uint8_t> actual((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    EXPECT_EQ(actual, expected) << path
                                << " differs from the icon resource: rerun this test with "
                                   "HALVERN_WRITE_ICON=1 to write it";
}

}  // namespace
}  // namespace ui::win32
