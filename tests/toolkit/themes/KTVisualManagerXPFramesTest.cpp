/*
 * Lets CKTVisualManagerXP paint tab-area buttons, mini-frame borders and breadcrumb parts on small
 * grey canvases and checks chosen pixels. Each test builds a look, paints through a DcOf tied to a
 * PixelCanvas, and then samples spots where a frame, a fill or bare background is due. Most
 * expected colours are read from the look and from globalData, so they follow the colours in
 * force; the breadcrumb edges are fixed RGB values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManagerXP.h"

namespace kt_visual_manager_xp_frames_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

// The raw value every canvas starts with; a pixel that still holds it counts as unpainted.
constexpr uint32_t kBackground = 0xFF808080u;
// The same grey for comparisons through ColorAt: 0x80 is 128 in each channel.
constexpr COLORREF kBackgroundColor = RGB(128, 128, 128);

using KTVisualManagerXPFramesTest = themetest::ModernColorsTest;

}  // namespace

TEST_F(KTVisualManagerXPFramesTest, TabAreaButtonFrames)
{
    CKTVisualManagerXP look(TRUE);
    // State 0x40 puts m_clrBarGripper on the top edge and clrBarDkShadow on the right one; 0x41
    // swaps them. The last row passes pushed as FALSE, so the state alone causes the swap.
    const struct {
        const char* name;
        BOOL pushed;
        UINT state;
        COLORREF topLeft, bottomRight;
    } cases[] = {
        {"at rest", FALSE, 0, kBackgroundColor, kBackgroundColor},
        {"pushed", TRUE, 0, look.m_clrBarGripper, globalData.clrBarDkShadow},
        {"hot", FALSE, 0x40, look.m_clrBarGripper, globalData.clrBarDkShadow},
        {"pushed and hot", FALSE, 0x41, globalData.clrBarDkShadow, look.m_clrBarGripper},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(16, -16, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 16, 16);
        look.DrawTabButtonBorder(dc.get(), rect, c.pushed, c.state);
        // The rect goes in as an lvalue, so this catches a border routine that changes the
        // caller's copy.
        EXPECT_EQ(rect, CRect(0, 0, 16, 16)) << c.name;
        EXPECT_EQ(ColorAt(canvas, 5, 0), c.topLeft) << c.name;
        EXPECT_EQ(ColorAt(canvas, 15, 5), c.bottomRight) << c.name;
        EXPECT_EQ(ColorAt(canvas, 5, 5), kBackgroundColor) << c.name;
    }
}

TEST_F(KTVisualManagerXPFramesTest, TaskPaneMiniFrameBorder)
{
    CKTVisualManagerXP look(TRUE);
    themetest::WindowOfKind taskPane("CKTTaskPaneMiniFrameWnd");
    PixelCanvas canvas(40, -40, kBackground);
    DcOf dc(canvas.dc());
    look.DrawMiniFrameBorder(dc.get(), &taskPane, CRect(0, 0, 40, 40), CSize(4, 4), 0);
    EXPECT_EQ(ColorAt(canvas, 20, 0), look.m_clrFloatingFrame);
    // With a border size of 4, row 0 is the outermost row of the border and row 3 the innermost.
    EXPECT_EQ(ColorAt(canvas, 20, 3), themetest::BrushColorOf(globalData.brLight)) << "the light inner ring";
    EXPECT_EQ(ColorAt(canvas, 20, 20), kBackgroundColor);

    PixelCanvas other(40, -40, kBackground), base(40, -40, kBackground);
    {
        DcOf dcOther(other.dc());
        look.DrawMiniFrameBorder(dcOther.get(), nullptr, CRect(0, 0, 40, 40), CSize(4, 4), 0);
        // The base look paints the same border on its own canvas and so supplies the expected
        // pixels.
        DcOf dcBase(base.dc());
        CKTVisualManager(TRUE).DrawMiniFrameBorder(dcBase.get(), nullptr, CRect(0, 0, 40, 40), CSize(4, 4), 0);
    }
    for (int x = 0; x < 40; x += 3) EXPECT_EQ(other.pixel(x, 1), base.pixel(x, 1)) << "other frames: the base look's";
}

TEST_F(KTVisualManagerXPFramesTest, BreadcrumbPartsInTheDefaultColourGetTheControlFrame)
{
    CKTVisualManagerXP look(TRUE);
    using Fill = void (CKTVisualManagerXP::*)(CDC*, CRect, UINT, COLORREF);
    // State 0x800 gives the highlight a grey edge, but gives the arrow the edge of a hot item. A
    // colour other than COLORREF(-1) takes the place of the frame colour.
    const struct {
        const char* name;
        Fill fill;
        UINT state;
        COLORREF color, edge;
    } cases[] = {
        {"item selected", &CKTVisualManagerXP::FillBreadcrumbItem, 0x1, COLORREF(-1), RGB(44, 98, 139)},
        {"item hot", &CKTVisualManagerXP::FillBreadcrumbItem, 0x40, COLORREF(-1), RGB(60, 127, 177)},
        {"highlight, other part hot", &CKTVisualManagerXP::FillBreadcrumbHighlight, 0x800, COLORREF(-1), RGB(142, 143, 143)},
        {"arrow, other part hot: as hot", &CKTVisualManagerXP::FillBreadcrumbArrow, 0x800, COLORREF(-1), RGB(60, 127, 177)},
        {"own colour", &CKTVisualManagerXP::FillBreadcrumbItem, 0x40, RGB(5, 6, 7), RGB(5, 6, 7)},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(40, -24, kBackground);
        DcOf dc(canvas.dc());
        (look.*c.fill)(dc.get(), CRect(0, 2, 40, 22), c.state, c.color);
        EXPECT_EQ(ColorAt(canvas, 0, 12), c.edge) << c.name;
    }
    EXPECT_EQ(look.GetRibbonMDITabsLineColor(nullptr), look.m_clrSeparator);
}

}  // namespace kt_visual_manager_xp_frames_test
