/*
 * Checks the visual manager where it meets windows and controls: frame regions and captions, rebar
 * backgrounds, popup links, expand boxes, and the colour sets of grids and tiles. One fixture
 * builds a real frame window with a child ribbon and lets a test set the caption state that the
 * look reads through the frame. It starts with the look owning the caption, and the tests switch
 * conditions off from there. The other fixture creates no windows itself; its tests work on
 * canvases and colour structures.
 */
#include <map>

#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/controls/KTPropertyListCtrl.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_visual_manager_frames_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

// Start colour of the canvases here; a pixel still holding it counts as not painted.
constexpr uint32_t kBlank = 0x123456u;

// A main frame as the look reads it, in any caption state a test sets
// (the toolkit's frames give only the states of this system's options).
class CaptionFrame : public themetest::CountingWnd, public CKTFrameCaptionLookQueries {
public:
    KTFrameCaptionState GetCaptionState() const override { return state; }
    KTFrameCaptionState state;
};

// Reports composition as in use whatever the system says, so that path can be tested without a
// composed desktop.
class DwmLook : public CKTVisualManager {
public:
    DwmLook() : CKTVisualManager(TRUE) {}
    BOOL IsDwmCompositionUsed() override { return TRUE; }
};

class KTVisualManagerFramesTest : public themetest::DistinctColorsTest {
protected:
    // The frame must exist before the ribbon, which is its child. If an ASSERT fails here, gtest
    // skips the test body but still runs TearDown.
    void SetUp() override
    {
        DistinctColorsTest::SetUp();
        ASSERT_TRUE(frame.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
        ASSERT_TRUE(ribbon.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &frame, 1));
        ribbon.m_bReplaceFrameCaption = TRUE;
        // Puts the fields back to their defaults. The caption test needs keepsStandardCaption to
        // be on by default: its first call paints, and setting the field to FALSE later stops
        // that.
        frame.state = {};
        frame.state.ribbonBar = &ribbon;
    }
    void TearDown() override
    {
        // The ribbon goes first, because destroying the frame would destroy its child window along
        // with it.
        ribbon.DestroyWindow();
        frame.DestroyWindow();
        DistinctColorsTest::TearDown();
    }

    // -1 without a region, else whether the point lies in it.
    int RegionHas(int x, int y)
    {
        // GetWindowRgn copies into a region that must already exist, hence the empty one. It
        // returns ERROR when the window has no region. The copy belongs to this method, which
        // deletes it.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        const int kind = GetWindowRgn(frame.GetSafeHwnd(), region);
        const int result = kind == ERROR ? -1 : PtInRegion(region, x, y) ? 1 : 0;
        DeleteObject(region);
        return result;
    }

    CaptionFrame frame;
    CKTRibbonBar ribbon;
    CKTVisualManager look{TRUE};
};

}  // namespace

// Starts from a state that passes and switches off one condition at a time, restoring it before
// the next, so each FALSE has a single cause.
TEST_F(KTVisualManagerFramesTest, OwnerDrawnCaptionNeedsAFrameWithAVisibleRibbonReplacingTheCaption)
{
    EXPECT_TRUE(look.IsOwnerDrawnRibbonCaption(&frame));
    ribbon.m_bReplaceFrameCaption = FALSE;
    EXPECT_FALSE(look.IsOwnerDrawnRibbonCaption(&frame));
    ribbon.m_bReplaceFrameCaption = TRUE;
    ribbon.ShowWindow(SW_HIDE);
    EXPECT_FALSE(look.IsOwnerDrawnRibbonCaption(&frame));
    ribbon.ShowWindow(SW_SHOW);
    EXPECT_FALSE(look.IsOwnerDrawnRibbonCaption(&ribbon)) << "not a frame";
    frame.state.ribbonBar = nullptr;
    EXPECT_FALSE(look.IsOwnerDrawnRibbonCaption(&frame));
}

TEST_F(KTVisualManagerFramesTest, RegionRoundsTheTopCornersOfARibbonFrame)
{
    EXPECT_TRUE(look.UpdateFrameRegion(&frame, CSize(200, 100)));
    const struct {
        // Along the top edge (0, 0) is cut but (5, 0) is inside, so the rounding ends within five
        // pixels, while the bottom corners (0, 99) and (199, 99) stay square. The point (200, 50)
        // is outside because the right edge is exclusive.
        int x, y, inside;
    } points[] = {
        {0, 0, 0}, {1, 1, 0}, {199, 0, 0}, {199, 1, 0}, {5, 5, 1}, {194, 5, 1},
        {0, 5, 1}, {5, 0, 1}, {100, 0, 1}, {0, 99, 1}, {199, 99, 1}, {200, 50, 0},
    };
    for (const auto& p : points) EXPECT_EQ(RegionHas(p.x, p.y), p.inside) << p.x << "," << p.y;
}

TEST_F(KTVisualManagerFramesTest, RegionCasesTable)
{
    // The answer and the region are separate results: "exempt" and "maximised" both end without a
    // region, yet answer FALSE and TRUE. At 8 bpp, keepsStandard decides between no region and a
    // rounded one.
    const struct {
        const char* name;
        int exempt;
        BOOL keepsStandard, maximized, replaces;
        bool lowColour;
        BOOL result;
        int corner;  // RegionHas(0, 0) afterwards: -1 no region, 0 cut corner, 1 square
    } cases[] = {
        {"exempt", 1, TRUE, FALSE, TRUE, false, FALSE, -1},
        {"8 bpp", 0, TRUE, FALSE, TRUE, true, FALSE, -1},
        {"8 bpp, own caption", 0, FALSE, FALSE, TRUE, true, TRUE, 0},
        {"maximised", 0, TRUE, TRUE, TRUE, false, TRUE, -1},
        {"no ribbon caption", 0, TRUE, FALSE, FALSE, false, FALSE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a square region, so -1 afterwards means that the look removed it.
        // The system owns the region once SetWindowRgn has taken it, so it is not deleted here.
        HRGN square = CreateRectRgn(0, 0, 200, 100);
        SetWindowRgn(frame.GetSafeHwnd(), square, FALSE);
        if (c.lowColour) themetest::UseScreen(96, 8);
        frame.state.captionExempt = c.exempt;
        frame.state.keepsStandardCaption = c.keepsStandard;
        ribbon.m_bReplaceFrameCaption = c.replaces;
        // ModifyStyle takes the bits to remove, then the bits to add. Only the style bit changes,
        // not the window size, and a row with FALSE clears what the maximised row left behind.
        frame.ModifyStyle(c.maximized ? 0 : WS_MAXIMIZE, c.maximized ? WS_MAXIMIZE : 0);
        EXPECT_EQ(look.UpdateFrameRegion(&frame, CSize(200, 100)), c.result);
        EXPECT_EQ(RegionHas(0, 0), c.corner);
        if (c.lowColour) themetest::UseDistinctColors();
    }
}

TEST_F(KTVisualManagerFramesTest, CompositionLeavesTheRegionAlone)
{
    HRGN square = CreateRectRgn(0, 0, 200, 100);
    SetWindowRgn(frame.GetSafeHwnd(), square, FALSE);
    // The plain look rounds the corners in this frame state; with composition the square region
    // set above must survive.
    DwmLook dwm;
    EXPECT_FALSE(dwm.UpdateFrameRegion(&frame, CSize(200, 100)));
    EXPECT_EQ(RegionHas(0, 0), 1);
}

TEST_F(KTVisualManagerFramesTest, FrameCaptionPaintsOnlyForARibbonCaptionAndAsksScrollBarsToRedraw)
{
    EXPECT_TRUE(look.DrawFrameCaption(&frame, CRect()));
    EXPECT_EQ(frame.Count(VIVI_REDRAW_SCROLLBAR), 0);

    // The call above sent no redraw message, as the frame had no scroll bar style. With WS_VSCROLL
    // set, the next one must send exactly one.
    frame.ModifyStyle(0, WS_VSCROLL);
    frame.ModifyStyle(0, WS_MAXIMIZE);
    EXPECT_TRUE(look.DrawFrameCaption(&frame, CRect())) << "maximised: nothing filled, still painted";
    EXPECT_EQ(frame.Count(VIVI_REDRAW_SCROLLBAR), 1);

    // The calls from here on are refused. The final count must still be 1 although the frame keeps
    // WS_VSCROLL, so a refused caption sends no redraw.
    frame.state.captionExempt = 1;
    EXPECT_FALSE(look.DrawFrameCaption(&frame, CRect()));
    frame.state.captionExempt = 0;
    frame.state.keepsStandardCaption = FALSE;
    EXPECT_FALSE(look.DrawFrameCaption(&frame, CRect()));
    frame.state.keepsStandardCaption = TRUE;
    ribbon.m_bReplaceFrameCaption = FALSE;
    EXPECT_FALSE(look.DrawFrameCaption(&frame, CRect()));
    EXPECT_FALSE(look.DrawFrameCaption(&ribbon, CRect())) << "not a frame";
    EXPECT_EQ(frame.Count(VIVI_REDRAW_SCROLLBAR), 1);
}

TEST_F(KTVisualManagerFramesTest, RebarPlainBackgroundOfTheRebarOrItsChild)
{
    // Outer and plainChild sit on the frame, inner and child on outer, grandchild on child. A
    // rebar answers with its own flag, another window with that of a rebar that is its direct
    // parent. The search goes no further up, so grandchild gets FALSE even under a plain outer.
    CKTReBar outer, inner;
    CWnd child, grandchild, plainChild;
    ASSERT_TRUE(outer.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 100, 40), &frame, 2));
    ASSERT_TRUE(inner.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 50, 20), &outer, 3));
    ASSERT_TRUE(child.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 10, 10), &outer, 4));
    ASSERT_TRUE(grandchild.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 5, 5), &child, 5));
    ASSERT_TRUE(plainChild.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 10, 10), &frame, 6));
    const struct {
        const char* name;
        BOOL outerPlain, innerPlain;
        CWnd* asked;
        BOOL plain;
    } cases[] = {
        {"plain rebar", TRUE, FALSE, &outer, TRUE},
        {"themed rebar", FALSE, FALSE, &outer, FALSE},
        {"child of a plain rebar", TRUE, FALSE, &child, TRUE},
        {"child of a themed rebar", FALSE, FALSE, &child, FALSE},
        {"no rebar", TRUE, TRUE, &plainChild, FALSE},
        {"a themed rebar inside a plain one", TRUE, FALSE, &inner, FALSE},
        {"a plain rebar inside a themed one", FALSE, TRUE, &inner, TRUE},
        {"grandchild", TRUE, FALSE, &grandchild, FALSE},
    };
    for (const auto& c : cases) {
        outer.m_bPlainBackground = c.outerPlain;
        inner.m_bPlainBackground = c.innerPlain;
        EXPECT_EQ(look.IsReBarBackgroundPlain(c.asked), c.plain) << c.name;
    }
    EXPECT_FALSE(look.IsReBarBackgroundPlain(nullptr));
    for (CWnd* window : {&grandchild, &child, &plainChild}) window->DestroyWindow();
    inner.DestroyWindow();
    outer.DestroyWindow();
}

namespace {

class KTVisualManagerNeighboursTest : public themetest::DistinctColorsTest {};

// A grid that derives its own colour set: it marks the fields it sets.
class DerivingGrid : public CKTGridCtrl {
public:
    void DeriveColorSet(CKTGridColorSet& colors, COLORREF base) const override
    {
        // Hands the received base back through selTextColor, which the look leaves alone, while
        // backColor gets a value the look is expected to overwrite.
        colors.selTextColor = base;
        colors.backColor = RGB(9, 9, 9);
    }
};

}  // namespace

TEST_F(KTVisualManagerNeighboursTest, PopupLinkGrowsOverTheBeakAndFillsByCaptionKind)
{
    // Beak 1 moves the left edge out by the beak size of 15, from 20 to 5, and beak 4 does the
    // same to the top; 0, 2 and 7 leave the rectangle alone. The bar colours belong to a small
    // caption without a gripper.
    const struct {
        int beak;
        BOOL small, gripper;
        CRect grown;
        COLORREF fill, text;
    } cases[] = {
        {0, TRUE, TRUE, CRect(20, 20, 60, 40), globalData.clrActiveCaption, globalData.clrCaptionText},
        {1, FALSE, FALSE, CRect(5, 20, 60, 40), globalData.clrActiveCaption, globalData.clrCaptionText},
        {4, TRUE, FALSE, CRect(20, 5, 60, 40), globalData.clrBarFace, globalData.clrBarText},
        {2, TRUE, FALSE, CRect(20, 20, 60, 40), globalData.clrBarFace, globalData.clrBarText},
        {7, TRUE, FALSE, CRect(20, 20, 60, 40), globalData.clrBarFace, globalData.clrBarText},
    };
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        CKTPopupWindow popup;
        popup.m_nBeakLocation = c.beak;
        popup.m_nBeakSize = 15;
        popup.m_bSmallCaption = c.small;
        popup.m_bCaptionGripper = c.gripper;
        PixelCanvas canvas(80, 60, kBlank);
        DcOf dc(canvas.dc());
        CRect rect(20, 20, 60, 40);
        EXPECT_EQ(look.DrawPopupWindowLink(dc.get(), rect, &popup), c.text) << c.beak;
        EXPECT_EQ(rect, c.grown) << c.beak;
        EXPECT_EQ(canvas.rgb(c.grown.left, c.grown.top), PixelOf(c.fill)) << c.beak;
        // The count spans the whole 80 x 60 canvas, so fill colour outside the grown rectangle
        // would fail too. For beak 1 it is 55 x 20 = 1100 pixels.
        EXPECT_EQ(canvas.count(PixelOf(c.fill)), c.grown.Width() * c.grown.Height()) << c.beak;
    }
}

TEST_F(KTVisualManagerNeighboursTest, PropertyListExpandBoxIsTheListsPlainBox)
{
    CKTVisualManager look(TRUE);
    CKTPropertyListCtrl list;
    PixelCanvas canvas(20, 20, kBlank);
    DcOf dc(canvas.dc());
    look.DrawPropertyListExpandBox(dc.get(), &list, CRect(2, 2, 13, 13));
    EXPECT_EQ(canvas.rgb(7, 7), 0x00FFFFu) << "plain box colour";
    EXPECT_EQ(canvas.rgb(2, 2), kBlank) << "rounded corner";
    EXPECT_EQ(canvas.rgb(13, 7), kBlank);

    CWnd other;
    PixelCanvas untouched(20, 20, kBlank);
    DcOf otherDc(untouched.dc());
    // A window that is not a property list, or no window, must leave the 20 x 20 = 400 pixels
    // alone.
    look.DrawPropertyListExpandBox(otherDc.get(), &other, CRect(2, 2, 13, 13));
    look.DrawPropertyListExpandBox(otherDc.get(), nullptr, CRect(2, 2, 13, 13));
    EXPECT_EQ(untouched.count(kBlank), 400);
}

TEST_F(KTVisualManagerNeighboursTest, GradientExpandBoxLeavesItsCornersAndFramesItsFace)
{
    CKTPropertyListCtrl list;
    PixelCanvas canvas(20, 20, kBlank);
    DcOf dc(canvas.dc());
    list.DrawExpandBoxBackground(dc.get(), CRect(2, 2, 13, 13), TRUE);
    for (CPoint corner : {CPoint(2, 2), CPoint(12, 2), CPoint(2, 12), CPoint(12, 12)})
        EXPECT_EQ(canvas.rgb(corner.x, corner.y), kBlank) << corner.x << "," << corner.y;
    EXPECT_NE(canvas.rgb(7, 2), kBlank) << "frame";
    EXPECT_NE(canvas.rgb(7, 7), kBlank) << "face";
    EXPECT_EQ(canvas.rgb(13, 7), kBlank);
    // Takes the top edge and the pixel right below it. The exact gradient colours are not fixed
    // here, so the check adds up the two lower colour bytes and asks only for a smaller sum on the
    // edge.
    const uint32_t frame = canvas.rgb(7, 2), face = canvas.rgb(7, 3);
    EXPECT_LT((frame & 0xFF) + ((frame >> 8) & 0xFF), (face & 0xFF) + ((face >> 8) & 0xFF)) << "dark frame, light face";
}

TEST_F(KTVisualManagerNeighboursTest, GridColourSetDerivedByTheGridThenCompletedByTheLook)
{
    CKTVisualManager look(TRUE);
    look.m_clrMenuShadow = RGB(3, 4, 5);
    DerivingGrid grid;
    // With 0xFF000000 as the base the grid is handed clrWindow instead, whereas RGB(200, 100, 50)
    // reaches it unchanged.
    for (COLORREF base : {COLORREF(0xFF000000), RGB(200, 100, 50)}) {
        CKTGridColorSet colors;
        look.GetGridAlternateColors(&grid, colors, base);
        EXPECT_EQ(colors.selTextColor, base == 0xFF000000 ? globalData.clrWindow : base) << "derived, kept";
        // The grid wrote RGB(9, 9, 9) here, so reading clrWindow shows that the look fills its
        // entries after the grid has derived its own.
        EXPECT_EQ(colors.backColor, globalData.clrWindow) << "the look's entry wins";
        EXPECT_EQ(colors.evenRowColor, globalData.clrWindow);
        EXPECT_EQ(colors.oddRowColor, globalData.clrWindow);
        EXPECT_EQ(colors.borderColor, globalData.clrBarShadow);
        EXPECT_EQ(colors.lightColor, globalData.clrBarLight);
        EXPECT_EQ(colors.selColor, globalData.clrHilite);
        EXPECT_EQ(colors.selBorderColor, globalData.clrHilite);
        EXPECT_EQ(colors.shadowColor, RGB(3, 4, 5));
        EXPECT_EQ(colors.dataColor1, COLORREF(0xFF0000));
        EXPECT_EQ(colors.dataColor2, COLORREF(0x00FF00));
    }
    CKTGridColorSet plain;
    look.GetGridAlternateColors(nullptr, plain, RGB(1, 1, 1));
    EXPECT_EQ(plain.selTextColor, COLORREF(-1)) << "nothing derives without a grid";
}

TEST_F(KTVisualManagerNeighboursTest, TilesColoursFromTheBarPalette)
{
    CKTVisualManager look(TRUE);
    auto colorOf = [](const CKTBrush& brush) { return brush.GetColor().ToColorRef(); };
    // High contrast has to come second, because nothing in the loop switches it off again. Only
    // the expected background source differs between the passes.
    for (bool contrast : {false, true}) {
        if (contrast) themetest::UseHighContrast();
        CKTTilesColors colors;
        look.GetTilesColors(colors);
        SCOPED_TRACE(contrast);
        EXPECT_EQ(colorOf(colors.m_brBackground), contrast ? globalData.clrWindow : globalData.clrBarLight);
        EXPECT_EQ(colorOf(colors.m_brBorder), globalData.clrBarShadow);
        EXPECT_EQ(colorOf(colors.m_brTileFace), globalData.clrBarFace);
        EXPECT_EQ(colorOf(colors.m_brHighlight), globalData.clrHilite);
        EXPECT_EQ(colors.m_clrText.ToColorRef(), globalData.clrBarText);
        EXPECT_EQ(colors.m_clrLink.ToColorRef(), globalData.clrHotLight);
        EXPECT_EQ(colors.m_clrText.a, 1.0);
        EXPECT_TRUE(colors.m_clrFocus.IsEmpty()) << "the tiles keep their own focus colour";
    }
}

TEST_F(KTVisualManagerFramesTest, FrameCaptionFillsTheNonClientAreaInTheStoredState)
{
    frame.ModifyStyle(0, WS_THICKFRAME);
    // Changing the style bit alone does not make Windows work out the border again;
    // SWP_FRAMECHANGED does. Without it the client area would stay as wide as the window and the
    // ASSERT below would fail.
    frame.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    CRect window, client;
    frame.GetWindowRect(window);
    frame.GetClientRect(client);
    ASSERT_LT(client.Width(), window.Width()) << "a frame with a border";
    for (int active : {1, 0}) {
        // DrawFrameCaption gets no active flag, so it has to use the state stored here for this
        // frame.
        look.SetFrameActiveState(&frame, active);
        ASSERT_TRUE(look.DrawFrameCaption(&frame, CRect()));
        HDC dc = ::GetWindowDC(frame.GetSafeHwnd());
        // A window DC starts at the window's top left corner, border included, so (0, 0) lies on
        // the outer line and (1, 1) on the fill.
        const COLORREF border = ::GetPixel(dc, 0, 0);
        const COLORREF fill = ::GetPixel(dc, 1, 1);
        ::ReleaseDC(frame.GetSafeHwnd(), dc);
        EXPECT_EQ(border, ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWFRAME)) << active;
        EXPECT_EQ(fill, ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)) << active;
    }
}

}  // namespace kt_visual_manager_frames_test
