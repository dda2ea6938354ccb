/*
 * Compares reordered right-to-left text with orders and strings worked out by hand, first as data
 * and then as pixels. The data tests hand characters and a paragraph direction to the ordering
 * functions and need no device context. The pixel tests draw a string through a right-to-left
 * option on one canvas and a plain counterpart on a second canvas with the same font, then require
 * equal surfaces, so no glyph shape has to be written down.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/gdi/Bidi.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::gdi::VisualOrder;
using marlevo::testkit::PixelCanvas;

TEST(GdiBidi, VisualOrderTable)
{
    struct Case {
        std::u32string text;
        bool rtl;
        // Entry i is the index in text of the character shown i-th from the left: for "abc!" in a
        // right-to-left paragraph, {3, 0, 1, 2} puts the "!" first and then a, b, c.
        std::vector<size_t> order;
        const char* why;
    };
    const Case cases[] = {
        {U"abc", false, {0, 1, 2}, "left-to-right text as it is"},
        {U"abc", true, {0, 1, 2}, "a Latin run keeps its order in a right-to-left paragraph"},
        {U"abc!", true, {3, 0, 1, 2}, "a trailing neutral takes the paragraph's side"},
        {U"\u05D0\u05D1\u05D2", false, {2, 1, 0}, "Hebrew is reversed in any paragraph"},
        {U"ab \u05D0\u05D1\u05D2 cd", false, {0, 1, 2, 5, 4, 3, 6, 7, 8}, "an embedded right-to-left run"},
        {U"\u05D0\u05D1 cd", true, {3, 4, 2, 1, 0}, "runs laid out from the right"},
        {U"\u05D0 \u05D1", false, {2, 1, 0}, "a space between two Hebrew letters goes with them"},
        {U"", true, {}, "empty"},
        {U"\u05D0 123", true, {2, 3, 4, 1, 0}, "a number keeps its order left of the Hebrew"},
        {U"abc \u05D0\u05D1 123", false, {0, 1, 2, 3, 7, 8, 9, 6, 5, 4},
         "a number after Hebrew joins the right-to-left run but reads left to right"},
        {U"\u05D0 1,234.5", true, {2, 3, 4, 5, 6, 7, 8, 1, 0}, "separators between digits stay in the number"},
        {U"\u05D0 $12", true, {2, 3, 4, 1, 0}, "a currency sign before digits belongs to the number"},
        {U"\u05D0 1+", true, {3, 2, 1, 0}, "a separator not between digits is neutral"},
        {U"\u0627 \u0661\u0662", false, {2, 3, 1, 0}, "Arabic-Indic digits read left to right"},
        {U"\u0627 12", false, {2, 3, 1, 0}, "European digits after Arabic letters are Arabic numbers"},
        {U"\u05D0(\u05D1)c", false, {3, 2, 1, 0, 4},
         "brackets around Hebrew after Hebrew go with it as a pair"},
        {U"\u05D0 (abc) \u05D1", true, {8, 7, 6, 3, 4, 5, 2, 1, 0},
         "brackets around Latin in Hebrew take the paragraph's side"},
        {U"a\tb \u05D0 ", true, {5, 4, 3, 2, 1, 0}, "tabs and trailing spaces sit at the paragraph's level"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VisualOrder(c.text, c.rtl), c.order) << c.why;
}

TEST(GdiBidi, RightToLeftRunsShowMirroredBrackets)
{
    const std::u32string text = U"\u05D0 (\u05D1) [x]";
    // One advance for each character, nine here. The bracket that closes in reading order ends up
    // left of the bet and must be shown there as "(", or the pair would point outwards.
    const std::vector<int> advances(text.size(), 5);
    const marlevo::gdi::VisualLine shown = marlevo::gdi::ShownLine(text, advances, true);
    // Read right to left: alef, "(", bet, ")", then the Latin "[x]" as it is.
    EXPECT_EQ(shown.text, U"[x] (\u05D1) \u05D0");
    const marlevo::gdi::VisualLine ltr = marlevo::gdi::ShownLine(U"(a)", {5, 5, 5}, false);
    EXPECT_EQ(ltr.text, U"(a)") << "left-to-right brackets stay as they are";
}

namespace {

class TextCanvas : public PixelCanvas {
public:
    TextCanvas() : PixelCanvas(80, -20, 0x00FFFFFFu)
    {
        LOGFONTA lf{};
        lf.lfHeight = -12;
        lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
        m_font = CreateFontIndirectA(&lf);
        m_old = SelectObject(dc(), m_font);
        SetBkMode(dc(), TRANSPARENT);
    }
    ~TextCanvas()
    {
        // The font has to leave the device context before it is deleted. The context still exists
        // at this point because the base class is destroyed after this body.
        SelectObject(dc(), m_old);
        DeleteObject(m_font);
    }

    // Looks at the fixed 80 by 20 area only, so other must be at least that large.
    bool samePixels(const PixelCanvas& other) const
    {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x)
                if (rgb(x, y) != other.rgb(x, y))
                    return false;
        return true;
    }

private:
    HFONT m_font;
    HGDIOBJ m_old;
};

}  // namespace

TEST(GdiRtlText, RtlReadingMovesTheTrailingNeutralToTheLeft)
{
    TextCanvas rtl, shown;
    ASSERT_TRUE(ExtTextOutA(rtl.dc(), 4, 2, ETO_RTLREADING, nullptr, "abc!", 4, nullptr));
    ASSERT_TRUE(ExtTextOutA(shown.dc(), 4, 2, 0, nullptr, "!abc", 4, nullptr));
    // Two blank canvases would also be equal, so some ink is required first.
    EXPECT_LT(rtl.count(0xFFFFFFu), 80 * 20);
    EXPECT_TRUE(rtl.samePixels(shown));

    TextCanvas drawn, drawnShown;
    RECT r{0, 0, 80, 20};
    DrawTextA(drawn.dc(), "abc!", -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_RTLREADING);
    DrawTextA(drawnShown.dc(), "!abc", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_TRUE(drawn.samePixels(drawnShown));
}

TEST(GdiRtlText, MirroredDcPlacesTextLeftOfTheMirroredPointWithoutMirroringGlyphs)
{
    TextCanvas mirrored, plain;
    SIZE extent{};
    GetTextExtentPoint32A(plain.dc(), "Ab", 2, &extent);
    // Only one canvas is mirrored. With an extent of 15, say, the plain text starts at 62 and
    // covers 62 to 76; equal pixels then show that "Ab" kept its letter order and its glyph
    // shapes.
    SetLayout(mirrored.dc(), LAYOUT_RTL);
    ASSERT_TRUE(TextOutA(mirrored.dc(), 3, 2, "Ab", 2));
    // Logical x 3 is surface pixel 76; the text ends there.
    ASSERT_TRUE(TextOutA(plain.dc(), 80 - 3 - extent.cx, 2, "Ab", 2));
    EXPECT_LT(plain.count(0xFFFFFFu), 80 * 20);
    EXPECT_TRUE(mirrored.samePixels(plain));
}
