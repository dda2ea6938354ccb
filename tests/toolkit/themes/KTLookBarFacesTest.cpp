// Faces the looks paint for parts of bars: a caption bar's face (a bar in a
// dialog keeps the dialog's button face in the gradient look) and the
// sub-menu arrow of a customisation list row (white on a highlighted row).
// Pixels are compared exactly.
#include <gtest/gtest.h>

#include "LookTestBars.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace lookbarfaces {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

using KTLookBarFacesTest = themetest::DistinctColorsTest;

// A bar face of its own, as a look with its own bar colours sets it.
void UseOwnBarFace()
{
    // The colour is set before the refresh, so brushes and pens made from the palette follow the
    // new bar face. The value differs from the button face, which is what lets the caption bar
    // test tell the two apart.
    globalData.clrBarFace = RGB(9, 9, 9);
    globalData.UpdateBrushesAndPens();
}

// Paints a caption bar face per case and samples three pixels: the centre for the fill and two
// opposite corners for the edge. The looks are made before the bar face is replaced, and the table
// is built after it, so the colours it copies are the ones in force while painting.
TEST_F(KTLookBarFacesTest, CaptionBarFaceByLookAndWhereTheBarSits)
{
    CKTVisualManager base(TRUE);
    CKTVisualManager2003 gradient(TRUE);
    UseOwnBarFace();
    // If the two faces were equal, the dialog cases would pass whichever one the gradient look
    // used, so the test stops here.
    ASSERT_NE(globalData.clrBarFace, globalData.clrBtnFace);
    // The second argument says whether the bar sits in a dialog. The first is the glass flag, off
    // for both.
    themetest::FlaggedBar<CKTToolBar> barInFrame(FALSE, FALSE);
    themetest::FlaggedBar<CKTToolBar> barInDialog(FALSE, TRUE);
    // COLORREF(-1) stands for no colour of the bar's own. In the flat cases the corners repeat the
    // centre colour, which shows that no edge was drawn.
    const struct {
        const char* name;
        CKTVisualManager* look;
        CWnd* bar;
        COLORREF colour;
        BOOL flat;
        COLORREF centre, topLeft, bottomRight;
    } cases[] = {
        {"base, no bar", &base, nullptr, COLORREF(-1), FALSE, globalData.clrBarFace, globalData.clrBarHilite,
         globalData.clrBarShadow},
        {"base, bar in a dialog", &base, &barInDialog, COLORREF(-1), FALSE, globalData.clrBarFace,
         globalData.clrBarHilite, globalData.clrBarShadow},
        {"2003, bar in a frame", &gradient, &barInFrame, COLORREF(-1), FALSE, globalData.clrBarFace,
         gradient.m_clrDockAreaLight, gradient.m_clrToolbarBottomLine},
        {"2003, bar in a dialog", &gradient, &barInDialog, COLORREF(-1), FALSE, globalData.clrBtnFace,
         gradient.m_clrDockAreaLight, gradient.m_clrToolbarBottomLine},
        {"2003, bar in a dialog, flat", &gradient, &barInDialog, COLORREF(-1), TRUE, globalData.clrBtnFace,
         globalData.clrBtnFace, globalData.clrBtnFace},
        {"2003, own colour", &gradient, &barInDialog, RGB(200, 10, 30), TRUE, RGB(200, 10, 30), RGB(200, 10, 30),
         RGB(200, 10, 30)},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(30, 12, 0xFF123456u);
        DcOf dc(canvas.dc());
        // Right and bottom are exclusive, so on this 30 by 12 canvas the last painted pixel is
        // (29, 11), the one read as the bottom right corner.
        c.look->DrawCaptionBarBorder(dc.get(), c.bar, CRect(0, 0, 30, 12), c.colour, c.flat);
        EXPECT_EQ(canvas.rgb(15, 6), PixelOf(c.centre)) << c.name;
        EXPECT_EQ(canvas.rgb(0, 0), PixelOf(c.topLeft)) << c.name;
        EXPECT_EQ(canvas.rgb(29, 11), PixelOf(c.bottomRight)) << c.name;
    }
}

TEST_F(KTLookBarFacesTest, CustomizeListArrowTurnsWhiteOnAHighlightedRow)
{
    CKTVisualManager look(TRUE);
    for (BOOL highlighted : {FALSE, TRUE}) {
        // The grey start colour is neither black nor white, so either of those found later was put
        // there by the drawing.
        PixelCanvas canvas(40, 16, 0xFF808080u);
        DcOf dc(canvas.dc());
        look.DrawCustomizeMenuArrow(dc.get(), CRect(0, 0, 40, 16), highlighted);
        const uint32_t arrow = highlighted ? PixelOf(RGB(255, 255, 255)) : PixelOf(RGB(0, 0, 0));
        const uint32_t other = highlighted ? PixelOf(RGB(0, 0, 0)) : PixelOf(RGB(255, 255, 255));
        // The glyph cell is the rect's last glyph width.
        int inCell = 0;
        // Each matching pixel adds one. The test asks only for more than zero, so the glyph's
        // exact shape may change without breaking it.
        for (int y = 0; y < 16; ++y)
            for (int x = 40 - CMenuGlyphs::GlyphSize().cx; x < 40; ++x) inCell += canvas.rgb(x, y) == arrow;
        EXPECT_GT(inCell, 0) << "highlighted " << highlighted;
        // This count covers the whole canvas, not just the cell, so a stray pixel of the opposite
        // colour anywhere fails.
        EXPECT_EQ(canvas.count(other), 0) << "highlighted " << highlighted;
        // The separator left of the cell: shadow then highlight, rows 2 .. 13.
        const int left = 40 - CMenuGlyphs::GlyphSize().cx - 3;
        EXPECT_EQ(canvas.rgb(left, 2), PixelOf(globalData.clrBtnShadow));
        EXPECT_EQ(canvas.rgb(left + 1, 13), PixelOf(globalData.clrBtnHilite));
    }
}

TEST_F(KTLookBarFacesTest, GradientLookMarkerByHotPressedAndHighlightOnPress)
{
    CKTVisualManager2003 look(TRUE);
    // Kept without alpha because rgb() returns colour only. The opaque alpha is added where the
    // canvas is made.
    constexpr uint32_t kBlank = 0x123456u;
    const uint32_t face = PixelOf(globalData.clrBarFace), shadow = PixelOf(globalData.clrBarShadow);
    const uint32_t border = PixelOf(look.m_clrHighlightBorder);
    struct Seen {
        uint32_t centre, frame;
    };
    // Each call uses a new marker and canvas, so no state carries over between the combinations.
    // It returns the pixel at (10, 10) for the fill and (0, 10) for the frame. Both draw calls
    // must return TRUE even when nothing is painted, as in the idle case.
    auto paint = [&](BOOL hot, BOOL pressed, BOOL highlightOnPress) {
        CKTLookMarkerState marker;
        marker.hot = hot;
        marker.pressed = pressed;
        marker.highlightOnPress = highlightOnPress;
        PixelCanvas canvas(20, 20, 0xFF000000u | kBlank);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 20, 20);
        EXPECT_TRUE(look.DrawSmartDockingMarker(dc.get(), rect, marker));
        EXPECT_TRUE(look.DrawSmartDockingMarkerBorder(dc.get(), CRect(0, 0, 20, 20), marker));
        return Seen{canvas.rgb(10, 10), canvas.rgb(0, 10)};
    };
    const Seen idle = paint(FALSE, FALSE, FALSE);
    EXPECT_EQ(idle.centre, kBlank) << "neither hot nor pressed: nothing";
    EXPECT_EQ(idle.frame, kBlank);
    const Seen pressedOnly = paint(FALSE, TRUE, FALSE);
    EXPECT_EQ(pressedOnly.centre, face) << "pressed without the flag: the bar face";
    EXPECT_EQ(pressedOnly.frame, shadow);
    // The hot fill is not pinned to a colour: it must only differ from the blank canvas and the
    // plain bar face. The frame is compared exactly.
    const Seen hot = paint(TRUE, FALSE, FALSE);
    EXPECT_NE(hot.centre, kBlank);
    EXPECT_NE(hot.centre, face);
    EXPECT_EQ(hot.frame, border);
    // The same pressed state as before, now with highlightOnPress set. The fill must differ from
    // both the bar face and the hot fill, while the frame colour is shared with the hot marker.
    const Seen pressedLit = paint(FALSE, TRUE, TRUE);
    EXPECT_NE(pressedLit.centre, face);
    EXPECT_NE(pressedLit.centre, hot.centre) << "the pressed highlight";
    EXPECT_EQ(pressedLit.frame, border);
}

}  // namespace
}  // namespace lookbarfaces
