/*
 * Checks the system colours, DrawEdge and DrawFrameControl by drawing on small in-memory canvases
 * and reading single pixels or counts back. Edge and glyph colours are looked up through
 * GetSysColor while a test runs, so those checks follow whatever scheme is current. The scheme is
 * state shared by all the tests, so a test that changes a colour has to put it back before another
 * reads it. Canvases that begin as 0x123456 use that value as a marker for pixels no call has
 * touched.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

// Brings a COLORREF, which keeps red in its low byte, into the canvas's 0xRRGGBB order. RGB(0,
// 120, 215) is 0xD77800 as a COLORREF but has to be compared as 0x0078D7.
uint32_t Sys(int index)
{
    return PixelOf(GetSysColor(index));
}

// Changes one system colour for the test's lifetime.
class ScopedSysColor {
public:
    // The old colour is read in the initialiser list, before the body overwrites it. Guards for
    // the same index can nest, since they unwind in reverse order.
    ScopedSysColor(int index, COLORREF color) : m_index(index), m_old(GetSysColor(index))
    {
        SetSysColors(1, &m_index, &color);
    }
    ~ScopedSysColor() { SetSysColors(1, &m_index, &m_old); }

private:
    INT m_index;
    COLORREF m_old;
};

}  // namespace

TEST(GdiSysColors, DefaultSchemeAndUnknownIndexes)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(105, 105, 105));
    // 0 is also plain black, so GetSysColor cannot signal a bad index; the brush lookup below can,
    // by returning null.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(31), 0u);
    // 25 lies in the gap between COLOR_INFOBK (24) and COLOR_HOTLIGHT (26), so a check of the
    // upper bound alone would let it through.
    EXPECT_EQ(GetSysColorBrush(25), nullptr);
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

TEST(GdiSysColors, BrushesSurviveDeletionAndFollowSetSysColors)
{
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    // System brushes belong to the system. Deleting one must leave the handle usable, which
    // GetObjectA then proves.
    DeleteObject(face);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(face, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));

    PixelCanvas c(4, -4, 0);
    {
        ScopedSysColor red(COLOR_BTNFACE, RGB(255, 0, 0));
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(255, 0, 0));
        RECT r{0, 0, 4, 4};
        // The handle was fetched before the colour changed, so a red fill shows that the brush
        // follows the scheme and holds no colour fixed at the first lookup.
        FillRect(c.dc(), &r, face);
        EXPECT_TRUE(c.rectIs(r, 0xFF0000u));
    }
    // The guard's scope has ended, so the default must be back.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
}

TEST(GdiSysColors, FillRectTakesAColourIndexPlusOneAsBrush)
{
    PixelCanvas c(4, -4, 0);
    RECT r{1, 1, 3, 3};
    // The index is passed plus one because index 0 is a valid colour and would otherwise look like
    // a null brush. COLOR_HIGHLIGHT is 13, so the handle value is 14.
    EXPECT_TRUE(FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_HIGHLIGHT + 1))));
    EXPECT_TRUE(c.rectIs(r, Sys(COLOR_HIGHLIGHT)));
    // Right and bottom are exclusive: columns 1 and 2 by rows 1 and 2 make 4 pixels. A higher
    // count would mean the fill spilled over.
    EXPECT_EQ(c.count(Sys(COLOR_HIGHLIGHT)), 4);
}

// Colours are kept as system colour indexes and turned into pixels only in the test body. The
// middle needs naming only where it differs from the button face.
struct EdgeCase {
    const char* name;
    UINT edge;
    UINT flags;
    int outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    int middle = COLOR_BTNFACE;
};

class GdiDrawEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(GdiDrawEdge, RingsTakeTheirColoursAndCornersGoBottomRight)
{
    const EdgeCase& e = GetParam();
    PixelCanvas c(8, -6, 0x00123456u);
    RECT r{0, 0, 8, 6};
    // BF_ADJUST shrinks r by the two one-pixel rings, from {0, 0, 8, 6} to {2, 2, 6, 4}. The later
    // check of the middle relies on r having been changed here.
    ASSERT_TRUE(DrawEdge(c.dc(), &r, e.edge, e.flags | BF_RECT | BF_ADJUST | BF_MIDDLE));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_EQ(c.rgb(0, 0), Sys(e.outerTopLeft));
    // The top row keeps the top-left colour up to x = 6 and the left column up to y = 4. The last
    // pixel of each belongs to the other pair of sides.
    EXPECT_EQ(c.rgb(6, 0), Sys(e.outerTopLeft));
    EXPECT_EQ(c.rgb(0, 4), Sys(e.outerTopLeft));
    EXPECT_EQ(c.rgb(7, 0), Sys(e.outerBottomRight));  // top-right corner
    EXPECT_EQ(c.rgb(0, 5), Sys(e.outerBottomRight));  // bottom-left corner
    EXPECT_EQ(c.rgb(7, 5), Sys(e.outerBottomRight));
    // The inner ring runs over x 1 to 6 and y 1 to 4 and shares its corners out the same way, so
    // (6, 1) and (1, 4) take the bottom-right colour.
    EXPECT_EQ(c.rgb(1, 1), Sys(e.innerTopLeft));
    EXPECT_EQ(c.rgb(5, 1), Sys(e.innerTopLeft));
    EXPECT_EQ(c.rgb(6, 1), Sys(e.innerBottomRight));
    EXPECT_EQ(c.rgb(1, 4), Sys(e.innerBottomRight));
    EXPECT_TRUE(c.rectIs(r, Sys(e.middle)));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(c.alpha(x, y), 0) << x << "," << y;  // drawn as GDI draws: alpha 0
}

// BF_SOFT swaps the two top-left colours of a raised edge. The lambda's result becomes part of the
// test name, so each name must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Edges, GdiDrawEdge,
    ::testing::Values(
        EdgeCase{"Raised", EDGE_RAISED, 0, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        EdgeCase{"RaisedSoft", EDGE_RAISED, BF_SOFT, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT,
                 COLOR_BTNSHADOW},
        EdgeCase{"Sunken", EDGE_SUNKEN, 0, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        EdgeCase{"Etched", EDGE_ETCHED, 0, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        EdgeCase{"Bump", EDGE_BUMP, 0, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        EdgeCase{"Flat", EDGE_SUNKEN, BF_FLAT, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE,
                 COLOR_WINDOW}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GdiDrawEdgeSides, OnlyTheNamedSidesAreDrawnAndAdjusted)
{
    PixelCanvas c(6, -6, 0x00123456u);
    RECT r{0, 0, 6, 6};
    // BDR_SUNKENOUTER has a single ring, so the bottom moves up by 1 and not by 2.
    ASSERT_TRUE(DrawEdge(c.dc(), &r, BDR_SUNKENOUTER, BF_BOTTOM | BF_ADJUST));
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 5);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 6);
    EXPECT_TRUE(c.rectIs(RECT{0, 5, 6, 6}, Sys(COLOR_BTNHIGHLIGHT)));
    // 36 pixels less the one bottom row of 6 leaves 30 untouched.
    EXPECT_EQ(c.count(0x123456u), 30);
    RECT d{0, 0, 6, 6};
    EXPECT_FALSE(DrawEdge(c.dc(), &d, EDGE_RAISED, BF_DIAGONAL | BF_TOPLEFT));
}

namespace {

// Counts over a half-open rectangle, so an empty one gives 0. Nothing is clipped here; callers
// pass rectangles within the canvas.
int CountInside(const PixelCanvas& c, const RECT& r, uint32_t rgb)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += c.rgb(x, y) == rgb;
    return n;
}

}  // namespace

TEST(GdiFrameControl, PushButtonRaisedSoftOrPushedSunken)
{
    PixelCanvas c(20, -14, 0);
    RECT r{0, 0, 20, 14};
    ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 12);
    EXPECT_EQ(c.rgb(0, 0), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c.rgb(19, 13), Sys(COLOR_3DDKSHADOW));
    EXPECT_TRUE(c.rectIs(r, Sys(COLOR_BTNFACE)));

    RECT p{0, 0, 20, 14};
    // Drawn over the raised button on the same canvas, so the sunken edge has to replace the old
    // one completely.
    ASSERT_TRUE(DrawFrameControl(c.dc(), &p, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    EXPECT_EQ(p.left, 0);  // no DFCS_ADJUSTRECT: the rectangle stays
    EXPECT_EQ(c.rgb(0, 0), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(c.rgb(1, 1), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.rgb(19, 13), Sys(COLOR_BTNHIGHLIGHT));
}

TEST(GdiFrameControl, CheckBoxShowsTheMarkOnlyWhenChecked)
{
    // The 13 by 13 box less its two-pixel edge: 9 by 9, or 81 pixels.
    const RECT inside{2, 2, 11, 11};
    PixelCanvas plain(13, -13, 0);
    RECT r{0, 0, 13, 13};
    ASSERT_TRUE(DrawFrameControl(plain.dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK));
    EXPECT_TRUE(plain.rectIs(inside, Sys(COLOR_WINDOW)));
    EXPECT_EQ(plain.rgb(0, 0), Sys(COLOR_BTNSHADOW));

    // Text is usually black, so on a canvas filled with 0 an undrawn area would be counted as part
    // of the mark.
    PixelCanvas checked(13, -13, 0x00123456u);
    ASSERT_TRUE(DrawFrameControl(checked.dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
    const int mark = CountInside(checked, inside, Sys(COLOR_WINDOWTEXT));
    // The bounds leave the exact shape free but rule out a missing mark and a box filled solid.
    EXPECT_GT(mark, 8);
    EXPECT_LT(mark, 60);

    PixelCanvas grey(13, -13, 0x00123456u);
    ASSERT_TRUE(DrawFrameControl(grey.dc(), &r, DFC_BUTTON, DFCS_BUTTON3STATE | DFCS_CHECKED));
    EXPECT_EQ(CountInside(grey, inside, Sys(COLOR_WINDOWTEXT)), 0);
    EXPECT_GT(CountInside(grey, inside, Sys(COLOR_BTNSHADOW)), 8);
}

TEST(GdiFrameControl, RadioMaskIsBlackDiscOnWhite)
{
    PixelCanvas c(13, -13, 0x00123456u);
    RECT r{0, 0, 13, 13};
    ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONRADIOMASK));
    EXPECT_EQ(c.rgb(6, 6), 0u);
    EXPECT_EQ(c.rgb(0, 0), 0xFFFFFFu);
    EXPECT_EQ(c.rgb(12, 12), 0xFFFFFFu);
    // No marker pixel may remain: the mask has to paint the whole rectangle, corners included.
    EXPECT_EQ(c.count(0x123456u), 0);
}

namespace {

// Rows of a glyph: pixel counts of colour rgb in the first and last row holding any.
std::pair<int, int> EndRows(const PixelCanvas& c, uint32_t rgb)
{
    int first = -1, last = -1;
    // A top-down canvas reports a negative height, so the row count is its absolute value.
    std::vector<int> counts(size_t(c.height() < 0 ? -c.height() : c.height()), 0);
    for (int y = 0; y < int(counts.size()); ++y) {
        counts[size_t(y)] = CountInside(c, RECT{0, y, c.width(), y + 1}, rgb);
        if (counts[size_t(y)]) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    // Without ink both indexes are still -1 and must not be used as subscripts.
    if (first < 0)
        return {0, 0};
    return {counts[size_t(first)], counts[size_t(last)]};
}

}  // namespace

TEST(GdiFrameControl, ScrollArrowsPointTheirWay)
{
    PixelCanvas up(17, -17, 0x00123456u), down(17, -17, 0x00123456u);
    RECT r{0, 0, 17, 17};
    ASSERT_TRUE(DrawFrameControl(up.dc(), &r, DFC_SCROLL, DFCS_SCROLLUP));
    ASSERT_TRUE(DrawFrameControl(down.dc(), &r, DFC_SCROLL, DFCS_SCROLLDOWN));
    const uint32_t text = Sys(COLOR_BTNTEXT);
    const auto [upTop, upBottom] = EndRows(up, text);
    const auto [downTop, downBottom] = EndRows(down, text);
    // An up arrow widens downwards. If no glyph was drawn both counts are 0, and the strict
    // comparison fails as it should.
    EXPECT_GT(upBottom, upTop);
    EXPECT_GT(downTop, downBottom);
    // 4 falls between DFCS_SCROLLRIGHT (3) and DFCS_SCROLLCOMBOBOX (5) and names no arrow.
    EXPECT_FALSE(DrawFrameControl(up.dc(), &r, DFC_SCROLL, 4));
}

TEST(GdiFrameControl, InactiveCaptionGlyphIsEmbossed)
{
    PixelCanvas active(18, -16, 0x00123456u), inactive(18, -16, 0x00123456u);
    RECT r{0, 0, 18, 16};
    ASSERT_TRUE(DrawFrameControl(active.dc(), &r, DFC_CAPTION, DFCS_CAPTIONCLOSE));
    ASSERT_TRUE(DrawFrameControl(inactive.dc(), &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE));
    // Leaves out the two-pixel edge, whose own shadow and highlight colours would otherwise be
    // counted as glyph.
    const RECT face{2, 2, 16, 14};
    EXPECT_GT(CountInside(active, face, Sys(COLOR_BTNTEXT)), 6);
    EXPECT_EQ(CountInside(inactive, face, Sys(COLOR_BTNTEXT)), 0);
    EXPECT_GT(CountInside(inactive, face, Sys(COLOR_BTNSHADOW)), 6);
    EXPECT_GT(CountInside(inactive, face, Sys(COLOR_BTNHIGHLIGHT)), 0);
}

TEST(GdiFrameControl, RefusesUnknownKindsAndEmptyRectangles)
{
    PixelCanvas c(4, -4, 0x00123456u);
    // The second rectangle is two rows high but has no width, which is enough to make it empty.
    RECT r{0, 0, 4, 4}, empty{2, 2, 2, 4};
    EXPECT_FALSE(DrawFrameControl(c.dc(), &r, 9, 0));
    EXPECT_FALSE(DrawFrameControl(c.dc(), &empty, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(c.count(0x123456u), 16);
}
