#include <gtest/gtest.h>

#include <X11/cursorfont.h>

#include <algorithm>

#include <windows.h>

#include "XvfbServer.h"
#include "platform/x11/CursorShapes.h"

using marlevo::x11::CursorPicture;
using marlevo::x11::FontGlyphOfStandardCursor;
using marlevo::x11::ReadCursorPicture;

TEST(CursorPicture, AMonochromeCursorKeepsBlackWhiteAndTransparentPixels)
{
    // Two rows of 16: AND mask above, XOR mask below; one-bit rows padded to 16 bits.
    constexpr int kSide = 16;
    unsigned char bits[kSide * 2 * 2] = {};
    // Row 0 of the AND mask: left byte 0xFF (transparent), right byte 0x00 (drawn).
    bits[0] = 0xFF;
    // Row 0 of the XOR mask: 0x0F in each byte: the right half of each 8 pixels white or inverted.
    bits[kSide * 2 + 0] = 0x0F;
    bits[kSide * 2 + 1] = 0x0F;
    HBITMAP mask = CreateBitmap(kSide, kSide * 2, 1, 1, bits);
    ICONINFO icon{FALSE, 3, 4, mask, nullptr};
    HCURSOR cursor = CreateIconIndirect(&icon);
    DeleteObject(mask);
    ASSERT_TRUE(cursor);
    CursorPicture picture;
    ASSERT_TRUE(ReadCursorPicture(cursor, picture));
    EXPECT_EQ(picture.width, kSide);
    EXPECT_EQ(picture.height, kSide);
    EXPECT_EQ(picture.hotSpot.x, 3);
    EXPECT_EQ(picture.hotSpot.y, 4);
    EXPECT_EQ(picture.argb[0], 0u);            // AND 1, XOR 0: transparent
    EXPECT_EQ(picture.argb[4], 0xFF000000u);   // AND 1, XOR 1: inverts the screen, shown black
    EXPECT_EQ(picture.argb[8], 0xFF000000u);   // AND 0, XOR 0: black
    EXPECT_EQ(picture.argb[12], 0xFFFFFFFFu);  // AND 0, XOR 1: white
    DestroyCursor(cursor);
}

TEST(CursorPicture, StraightAlphaIsPremultipliedForTheServer)
{
    constexpr int kSide = 8;
    uint32_t* pixels = nullptr;
    HBITMAP colour = marlevo::testing::MakeArgbDib(kSide, kSide, pixels);
    std::fill_n(pixels, kSide * kSide, 0x80FF0000u);  // half-transparent red
    HBITMAP mask = CreateBitmap(kSide, kSide, 1, 1, nullptr);
    ICONINFO icon{FALSE, 0, 0, mask, colour};
    HCURSOR cursor = CreateIconIndirect(&icon);
    DeleteObject(colour);
    DeleteObject(mask);
    CursorPicture picture;
    ASSERT_TRUE(ReadCursorPicture(cursor, picture));
    EXPECT_EQ(picture.argb[0], 0x80800000u);
    DestroyCursor(cursor);
    EXPECT_FALSE(ReadCursorPicture(cursor, picture));  // a destroyed handle is refused
}

TEST(CursorPicture, StandardCursorsHaveTheirFontGlyphs)
{
    EXPECT_EQ(FontGlyphOfStandardCursor(32512), XC_left_ptr);
    EXPECT_EQ(FontGlyphOfStandardCursor(32513), XC_xterm);
    EXPECT_EQ(FontGlyphOfStandardCursor(32644), XC_sb_h_double_arrow);
    EXPECT_EQ(FontGlyphOfStandardCursor(32649), XC_hand2);
    EXPECT_EQ(FontGlyphOfStandardCursor(1), -1);
}
