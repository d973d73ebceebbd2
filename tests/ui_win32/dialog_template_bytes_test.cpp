/*
 * Checks the bytes BuildDialogTemplate lays out for an in-memory Win32 dialog template. The header
 * carries the styles, item count, geometry, caption and font, and each control item follows at its
 * four-byte boundary with its styles, geometry, id, class and text. It also checks that 8-bit
 * texts widen to UTF-16. Little-endian readers walk the buffer in the order it is written,
 * stepping the cursor past each field before reading the next.
 */
#include "ui/win32/dialog_template_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ui::win32 {
namespace {

// Reads a little-endian 16-bit value; at() throws past the end, so a short buffer fails the test
// rather than reading beyond it.
std::uint16_t U16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return U16(bytes, at) | (static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16);
}

// Reads a NUL-terminated UTF-16 text at `at` and moves past it.
std::string Text(const std::vector<std::uint8_t>& bytes, std::size_t& at) {
    std::string text;
    // Each UTF-16 unit keeps only its low byte, which suits these texts, whose characters all fit
    // one byte; after the loop the cursor also steps past the NUL.
    for (std::uint16_t c = U16(bytes, at); c != 0; c = U16(bytes, at)) {
        text.push_back(static_cast<char>(c));
        at += 2;
    }
    at += 2;
    return text;
}

// Five controls that between them use the default, tab stop, password, hidden, disabled,
// selection, border, automatic and group styles, and the static id, each of which the item test
// maps to bits.
DialogTemplate Sample() {
    namespace S = Style;
    DialogTemplate t;
    t.id = 200;
    t.caption = "Sample";
    t.x = 3;
    t.y = 4;
    t.cx = 200;
    t.cy = 100;
    t.minimizeBox = true;
    t.controls = {
        {ControlId{1, "IDOK"}, ControlKind::PushButton, "OK", 10, 80, 50, 14,
         S::Default | S::TabStop},
        {IDC_STATIC, ControlKind::Static, "Name:", 10, 10, 30, 8, 0},
        {ControlId{1000, "IDC_NAME"}, ControlKind::Edit, "x", 45, 8, 100, 12,
         S::TabStop | S::Password | S::Hidden | S::Disabled},
        {ControlId{1001, "IDC_LIST"}, ControlKind::ListView, "", 10, 25, 180, 50,
         S::SingleSelection | S::Border},
        {ControlId{1002, "IDC_CHECK"}, ControlKind::CheckBox, "Check", 70, 80, 50, 10,
         S::Auto | S::Group},
    };
    return t;
}

TEST(DialogTemplateBytes, HeaderHoldsStylesCountGeometryCaptionAndFont) {
    // The caption argument, not the template's "Sample", is what goes into the bytes.
    const auto bytes = BuildDialogTemplate(Sample(), "Caption now");
    const std::uint32_t style = U32(bytes, 0);
    EXPECT_NE(style & ws::Popup, 0u);
    EXPECT_NE(style & ws::Caption, 0u);
    EXPECT_NE(style & ws::SysMenu, 0u);
    EXPECT_NE(style & ws::MinimizeBox, 0u);
    EXPECT_NE(style & ws::DsSetFont, 0u);
    EXPECT_EQ(style & ws::Visible, 0u) << "the backend shows the window when the dialog does";
    // Extended style is zero; then come the item count, 5 for Sample's five controls, and x, y,
    // cx, cy.
    EXPECT_EQ(U32(bytes, 4), 0u);
    EXPECT_EQ(U16(bytes, 8), 5u);
    EXPECT_EQ(U16(bytes, 10), 3u);
    EXPECT_EQ(U16(bytes, 12), 4u);
    EXPECT_EQ(U16(bytes, 14), 200u);
    EXPECT_EQ(U16(bytes, 16), 100u);
    std::size_t at = kDialogHeaderSize;
    EXPECT_EQ(U16(bytes, at), 0u);      // menu
    EXPECT_EQ(U16(bytes, at + 2), 0u);  // class
    at += 4;
    EXPECT_EQ(Text(bytes, at), "Caption now");
    // The point size comes before the face name because the header carries the set-font style.
    EXPECT_EQ(U16(bytes, at), 8u);
    at += 2;
    EXPECT_EQ(Text(bytes, at), "MS Sans Serif");
}

TEST(DialogTemplateBytes, EveryItemIsDwordAlignedWithItsClassTextAndStyles) {
    const DialogTemplate t = Sample();
    const auto bytes = BuildDialogTemplate(t, t.caption);
    // Steps over the menu and class words, the caption, the point size and the face name to reach
    // the first item.
    std::size_t at = kDialogHeaderSize + 4;
    Text(bytes, at);
    at += 2;
    Text(bytes, at);

    struct Expected {
        std::uint16_t id;
        std::uint16_t atom;  // 0: a class name follows
        std::string className;
        std::uint32_t setBits;
        std::uint32_t clearBits;
    };
    const Expected expected[] = {
        {1, kButtonAtom, "", ws::Child | ws::Visible | ws::TabStop | 0x1 /*BS_DEFPUSHBUTTON*/,
         ws::Disabled},
        {0xFFFF, kStaticAtom, "", ws::Child | ws::Visible, ws::TabStop},
        {1000, kEditAtom, "", ws::Child | ws::Disabled | 0x20 /*ES_PASSWORD*/, ws::Visible},
        {1001, 0, "SysListView32", ws::Border | 0x1 /*LVS_REPORT*/ | 0x4 /*LVS_SINGLESEL*/, 0},
        // Check boxes never check themselves: BS_CHECKBOX, not BS_AUTOCHECKBOX.
        {1002, kButtonAtom, "", ws::Group | 0x2, 0x1},
    };
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        // Each item starts on a four-byte boundary, and any bytes skipped to reach it must be
        // zero.
        while (at % 4 != 0) {
            EXPECT_EQ(bytes.at(at), 0) << "padding before item " << i;
            ++at;
        }
        const Expected& e = expected[i];
        // An item header holds the style, then the extended style, then the 16-bit geometry at 8
        // to 14 and the id at 16.
        const std::uint32_t style = U32(bytes, at);
        EXPECT_EQ(style & e.setBits, e.setBits) << "item " << i;
        EXPECT_EQ(style & e.clearBits, 0u) << "item " << i;
        EXPECT_EQ(U16(bytes, at + 8), static_cast<std::uint16_t>(t.controls[i].x));
        EXPECT_EQ(U16(bytes, at + 10), static_cast<std::uint16_t>(t.controls[i].y));
        EXPECT_EQ(U16(bytes, at + 12), static_cast<std::uint16_t>(t.controls[i].cx));
        EXPECT_EQ(U16(bytes, at + 14), static_cast<std::uint16_t>(t.controls[i].cy));
        EXPECT_EQ(U16(bytes, at + 16), e.id);
        at += kItemHeaderSize;
        // A predefined class is written as 0xFFFF followed by its atom; otherwise, as for the list
        // view, the class name follows as text.
        if (e.atom != 0) {
            EXPECT_EQ(U16(bytes, at), 0xFFFF);
            EXPECT_EQ(U16(bytes, at + 2), e.atom);
            at += 4;
        } else {
            EXPECT_EQ(Text(bytes, at), e.className);
        }
        EXPECT_EQ(Text(bytes, at), t.controls[i].caption);
        EXPECT_EQ(U16(bytes, at), 0u);  // creation data
        at += 2;
    }
    // Nothing follows the last item's creation data word.
    EXPECT_EQ(at, bytes.size());
}

TEST(DialogTemplateBytes, TextsWidenByteForByte) {
    DialogTemplate t;
    t.controls = {{ControlId{5, ""}, ControlKind::Static, "\xE9t\xE9", 0, 0, 10, 10, 0}};
    const auto bytes = BuildDialogTemplate(t, "");
    // The static's caption, three units plus a NUL, takes eight bytes and sits just before the
    // two-byte creation data word that ends the buffer.
    std::size_t at = bytes.size() - 2 - 8;  // the caption's three characters and NUL
    // 0xE9 widens to 0x00E9, so the char is read as unsigned; sign extension would give 0xFFE9.
    EXPECT_EQ(U16(bytes, at), 0xE9u);
    EXPECT_EQ(U16(bytes, at + 2), static_cast<std::uint16_t>('t'));
    EXPECT_EQ(U16(bytes, at + 4), 0xE9u);
}

}  // namespace
}  // namespace ui::win32
