/*
 * Checks the smaller parts of the base look: expand boxes, bar borders and edges, caption bar and
 * status bar answers, Explorer navigation, sliders, scroll bar buttons and progress chunks. Tests
 * are mostly tables of flags with the pixel or colour each must give, run on a blank canvas so
 * that an untouched pixel shows. The chosen pixels sit on the last row or column of a shape, at
 * its corner or just outside it, so a shift by one pixel can fail a test. Expected colours are
 * read from globalData, and switching to high contrast replaces them, so that step comes after the
 * normal checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ThemeTestSupport.h"
#include "platform/afxframe/CControlBar.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_visual_manager_parts_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

// Stands for an unpainted pixel, in the form rgb() returns.
constexpr uint32_t kBlank = 0x123456u;
constexpr COLORREF kNoColor = COLORREF(-1);

class KTVisualManagerPartsTest : public themetest::DistinctColorsTest {};

// Never created as a window here; the look is given the object with its style bits set by hand.
class Bar : public CControlBar {};

}  // namespace

TEST_F(KTVisualManagerPartsTest, ExpandBoxShowsMinusWhenExpandedAndPlusWhenCollapsed)
{
    CKTVisualManager look(TRUE);
    const COLORREF color = RGB(10, 20, 30);
    for (BOOL expanded : {TRUE, FALSE}) {
        PixelCanvas canvas(9, 9, kBlank);
        DcOf dc(canvas.dc());
        look.DrawExpandBox(dc.get(), CRect(0, 0, 9, 9), expanded, color);
        EXPECT_EQ(canvas.rgb(0, 0), PixelOf(color)) << "framed";
        // The centre of the box is (4, 4). The pixel to its left is covered by the horizontal bar
        // alone, and the one above it by the vertical bar alone, so each bar is tested separately.
        EXPECT_EQ(canvas.rgb(3, 4), PixelOf(color)) << "the minus bar";
        EXPECT_EQ(canvas.rgb(4, 3) == PixelOf(color), !expanded) << "the plus bar only when collapsed";
    }
}

TEST_F(KTVisualManagerPartsTest, BarBorderByStyleBitsShrinksTheRect)
{
    CKTVisualManager look(TRUE);
    Bar bar;
    PixelCanvas canvas(20, 20, kBlank);
    DcOf dc(canvas.dc());
    CRect rect(0, 0, 20, 20);
    look.DrawBarBorder(dc.get(), &bar, rect);
    EXPECT_EQ(rect, CRect(0, 0, 20, 20)) << "no border bits: nothing";
    EXPECT_EQ(canvas.count(kBlank), 400);
    // These two bits ask for a left and a bottom border. The left side moves from 0 to 1 and the
    // bottom from 20 to 19, while the top and right stay.
    bar.m_dwStyle = 0x100 | 0x800;
    look.DrawBarBorder(dc.get(), &bar, rect);
    EXPECT_EQ(rect, CRect(1, 0, 20, 19));
    EXPECT_EQ(canvas.rgb(0, 5), PixelOf(globalData.clrBarHilite)) << "left in the light colour";
    EXPECT_EQ(canvas.rgb(10, 19), PixelOf(globalData.clrBarShadow)) << "bottom in the dark colour";
    EXPECT_EQ(canvas.rgb(10, 0), kBlank) << "no top";
}

TEST_F(KTVisualManagerPartsTest, CaptionBarAnswers)
{
    CKTVisualManager look(TRUE);
    EXPECT_EQ(look.GetCaptionBarTextColor(TRUE), ::GetSysColor(COLOR_INFOTEXT));
    EXPECT_EQ(look.GetCaptionBarTextColor(FALSE), globalData.clrWindow);
    PixelCanvas canvas(10, 10, kBlank);
    DcOf dc(canvas.dc());
    // With the first flag off the button is neither filled nor given a text colour. The next call
    // sets that flag and gets a colour back.
    EXPECT_EQ(look.FillCaptionBarButton(dc.get(), CRect(0, 0, 10, 10), FALSE, FALSE, FALSE, FALSE, FALSE, FALSE),
              kNoColor);
    EXPECT_EQ(canvas.count(kBlank), 100) << "only flat bars fill their buttons";
    EXPECT_EQ(look.FillCaptionBarButton(dc.get(), CRect(0, 0, 10, 10), TRUE, TRUE, FALSE, FALSE, FALSE, FALSE),
              globalData.clrGrayText);
    // Pressed gives a dark top left corner, hot a light one. A button on a message bar has the
    // raised border even at rest, while any other resting button has none.
    const struct {
        BOOL messageBar, pressed, hot;
        uint32_t topLeft;
    } cases[] = {
        {FALSE, TRUE, FALSE, PixelOf(globalData.clrBarDkShadow)},
        {FALSE, FALSE, TRUE, PixelOf(globalData.clrBarHilite)},
        {TRUE, FALSE, FALSE, PixelOf(globalData.clrBarHilite)},
        {FALSE, FALSE, FALSE, kBlank},
    };
    for (const auto& c : cases) {
        // One canvas serves all rows, so it is cleared first; the last row expects a blank corner.
        canvas.fill(kBlank);
        look.DrawCaptionBarButtonBorder(dc.get(), CRect(0, 0, 10, 10), c.messageBar, c.pressed, c.hot, FALSE);
        EXPECT_EQ(canvas.rgb(0, 0), c.topLeft) << c.messageBar << c.pressed << c.hot;
    }
    // Comes last because the table above holds the normal colours.
    themetest::UseHighContrast();
    EXPECT_EQ(look.GetCaptionBarTextColor(TRUE), globalData.clrBarText);
}

TEST_F(KTVisualManagerPartsTest, SmallAnswers)
{
    CKTVisualManager look(TRUE);
    // Without the 0x4000000 bit the second argument is used, or the button text colour if it is
    // kNoColor. With the bit set the third argument is used, or the gray text colour if that is
    // missing. In both cases the other argument is ignored.
    EXPECT_EQ(look.GetStatusBarPaneTextColor(0, kNoColor, RGB(1, 1, 1)), globalData.clrBtnText);
    EXPECT_EQ(look.GetStatusBarPaneTextColor(0, RGB(2, 2, 2), kNoColor), RGB(2, 2, 2));
    EXPECT_EQ(look.GetStatusBarPaneTextColor(0x4000000, RGB(2, 2, 2), kNoColor), globalData.clrGrayText);
    EXPECT_EQ(look.GetStatusBarPaneTextColor(0x4000000, RGB(2, 2, 2), RGB(3, 3, 3)), RGB(3, 3, 3));
    EXPECT_EQ(look.GetExplorerNavButtonState(FALSE, FALSE, FALSE), 0);
    EXPECT_EQ(look.GetExplorerNavButtonState(TRUE, FALSE, FALSE), 5);
    EXPECT_EQ(look.GetExplorerNavButtonState(TRUE, FALSE, TRUE), 1);
    EXPECT_EQ(look.GetExplorerBackImageId(TRUE), 17114u);
    EXPECT_EQ(look.GetExplorerForwardImageId(FALSE), 17111u);
    // This compares brush handles, not colours. A stock brush has one fixed handle and is not the
    // caller's to delete.
    EXPECT_EQ(look.FillMessageBoxBackground(nullptr), static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    themetest::UseHighContrast();
    // In high contrast the look returns the brush that globalData owns, so the caller must not
    // delete this one either.
    EXPECT_EQ(look.FillMessageBoxBackground(nullptr), static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
}

TEST_F(KTVisualManagerPartsTest, ExplorerStripsStayAndTheNavigationAreaGlows)
{
    CKTVisualManager look(TRUE);
    CKTToolBarImages navigation, background;
    navigation.SetImageSize(CSize(25, 25));
    // The strips have to load, or the counts below would say nothing about whether the look left
    // them unchanged.
    ASSERT_TRUE(navigation.LoadById(look.GetExplorerBackImageId(FALSE), KTGetResourceModule()));
    background.SetImageSize(CSize(76, 29));
    ASSERT_TRUE(background.LoadById(look.GetExplorerForwardImageId(FALSE), KTGetResourceModule()));
    look.AdjustExplorerNavImages(navigation, background);
    EXPECT_EQ(navigation.GetCount(), 24) << "the base look leaves the strips";
    EXPECT_EQ(background.GetCount(), 4);
    EXPECT_FALSE(look.IsToolbarInCaption());

    PixelCanvas canvas(60, 40, kBlank);
    DcOf dc(canvas.dc());
    look.DrawNavigationAreaBackground(dc.get(), CRect(10, 5, 50, 35));
    EXPECT_LT(canvas.count(kBlank), 60 * 40) << "the glow is drawn";
    // The area starts at row 5, so row 2 lies above it and has to stay blank across the full
    // width.
    for (int x = 0; x < 60; ++x) EXPECT_EQ(canvas.rgb(x, 2), kBlank) << "only inside the area";
    canvas.fill(kBlank);
    // Left and right are both 10, which makes an area of zero width.
    look.DrawNavigationAreaBackground(dc.get(), CRect(10, 5, 10, 35));
    EXPECT_EQ(canvas.count(kBlank), 60 * 40) << "an empty area draws nothing";
}

TEST_F(KTVisualManagerPartsTest, MiniFrameBorderMarksTheDockingPreview)
{
    CKTVisualManager look(TRUE);
    // The outer colours are COLORREFs with red in the low byte: 0x00007F is a dark red for kind 1
    // and 0x7F0000 a dark blue for kind 2. Kind 0 keeps the plain bar face.
    const struct {
        int kind;
        COLORREF outer;
    } cases[] = {{0, globalData.clrBarFace}, {1, COLORREF(0x00007F)}, {2, COLORREF(0x7F0000)}};
    for (const auto& c : cases) {
        PixelCanvas canvas(30, 30, kBlank);
        DcOf dc(canvas.dc());
        look.DrawMiniFrameBorder(dc.get(), nullptr, CRect(5, 5, 25, 25), CSize(4, 4), c.kind);
        EXPECT_EQ(canvas.rgb(5, 5), PixelOf(c.outer)) << c.kind;
        // The rectangle ends at 25, which is exclusive, so (24, 24) is its last pixel. The dark
        // bottom right corner is the same for each kind.
        EXPECT_EQ(canvas.rgb(24, 24), PixelOf(globalData.clrBarDkShadow)) << c.kind;
    }
}

TEST_F(KTVisualManagerPartsTest, SliderSelectionMarkTakesTheCornerOfItsSides)
{
    CKTVisualManager look(TRUE);
    // The flags name the corner that is filled: FALSE and TRUE mean left and top, so (1, 1) is
    // painted and the far corner at (9, 9) stays blank.
    const struct {
        BOOL right, top;
        POINT corner, opposite;
    } cases[] = {
        {FALSE, TRUE, {1, 1}, {9, 9}},
        {TRUE, TRUE, {8, 1}, {1, 9}},
        {FALSE, FALSE, {1, 8}, {9, 1}},
        {TRUE, FALSE, {8, 8}, {1, 1}},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(12, 12, kBlank);
        DcOf dc(canvas.dc());
        look.DrawSliderSelectionMark(dc.get(), nullptr, CRect(0, 0, 10, 10), c.right, c.top, FALSE);
        EXPECT_EQ(canvas.rgb(c.corner.x, c.corner.y), PixelOf(look.m_clrSliderSelectionMark)) << c.right << c.top;
        EXPECT_EQ(canvas.rgb(c.opposite.x, c.opposite.y), kBlank) << c.right << c.top;
    }
}

TEST_F(KTVisualManagerPartsTest, ASelectionMarkTakesTheLooksColourWithoutASliderOrWhenTheSliderAsks)
{
    CKTVisualManager look(TRUE);
    look.m_clrSliderSelectionMark = RGB(7, 8, 9);
    // If the two colours were equal, the rows below could not show which of them was used.
    ASSERT_NE(look.m_clrSliderSelectionMark, globalData.clrBtnText);
    CKTSliderCtrl plain, asking;
    asking.m_bLookMarkColor = TRUE;
    const struct {
        const char* name;
        CWnd* slider;
        COLORREF color;
    } rows[] = {
        {"no slider", nullptr, look.m_clrSliderSelectionMark},
        {"a slider", &plain, globalData.clrBtnText},
        {"a slider asking for the look's colour", &asking, look.m_clrSliderSelectionMark},
    };
    for (const auto& row : rows) {
        PixelCanvas canvas(12, 12, kBlank);
        DcOf dc(canvas.dc());
        look.DrawSliderSelectionMark(dc.get(), row.slider, CRect(1, 1, 11, 11), FALSE, TRUE, TRUE);
        // With the last flag TRUE the mark fills its whole rectangle, unlike the corner marks of
        // the test above, which pass FALSE.
        EXPECT_TRUE(canvas.rectIs(CRect(1, 1, 11, 11), PixelOf(row.color))) << row.name;
    }
}

TEST_F(KTVisualManagerPartsTest, ARoundThumbIsACircleAcrossTheSliderUnlessItIsTenPixelsOrLess)
{
    CKTVisualManager look(TRUE);
    CKTSliderCtrl slider;
    slider.m_bRoundThumb = TRUE;
    // Hot, so that the circle's fill differs from the small thumb's highlight.
    const COLORREF fill = look.GetSliderChannelColor(&slider, TRUE, FALSE, FALSE);
    // Asked for with the same slider and the same hot flag as the drawing below, since these are
    // the colours the thumb is expected to use.
    const COLORREF outline = look.GetSliderTickColor(&slider, TRUE, FALSE, FALSE);
    // The circle and the small rectangle are told apart by their fill, so the two must differ.
    ASSERT_NE(fill, globalData.clrHilite);
    const struct {
        const char* name;
        CRect rect;
        BOOL vertical, disabled;
        bool round;
        COLORREF plain;
    } rows[] = {
        {"horizontal, 20 wide: a circle of 20", CRect(2, 4, 22, 30), FALSE, FALSE, true, 0},
        {"vertical, 20 high: a circle of 20", CRect(4, 2, 30, 22), TRUE, FALSE, true, 0},
        {"11 wide: still a circle", CRect(2, 4, 13, 30), FALSE, FALSE, true, 0},
        {"10 wide: the rectangle in the highlight", CRect(2, 4, 12, 30), FALSE, FALSE, false, globalData.clrHilite},
        {"10 wide, disabled: in the bar shadow", CRect(2, 4, 12, 30), FALSE, TRUE, false, globalData.clrBarShadow},
    };
    for (const auto& row : rows) {
        PixelCanvas canvas(34, 34, kBlank);
        DcOf dc(canvas.dc());
        look.DrawSliderThumb(dc.get(), &slider, row.rect, TRUE, FALSE, row.disabled, row.vertical, TRUE, FALSE, FALSE);
        if (!row.round) {
            EXPECT_TRUE(canvas.rectIs(row.rect, PixelOf(row.plain))) << row.name;
            continue;
        }
        // The diameter is the size across the slider: the width when it is horizontal, the height
        // when vertical.
        const int diameter = row.vertical ? row.rect.Height() : row.rect.Width();
        const CPoint centre = row.rect.CenterPoint();
        // The circle is centred along the slider. For (2, 4, 22, 30) the centre is (12, 17) and
        // the circle's box (2, 7, 22, 27). With an odd width of 11 the centre is x = 7, and 11 / 2
        // cut to 5 still brings the left side back to 2.
        const CRect circle(CPoint(centre.x - diameter / 2, centre.y - diameter / 2), CSize(diameter, diameter));
        EXPECT_EQ(canvas.rgb(centre.x, centre.y), PixelOf(fill)) << row.name;
        // The rim is smoothed: within a step of the outline colour.
        const uint32_t rim = canvas.rgb(circle.left, centre.y), want = PixelOf(outline);
        // Compares blue, green and red one at a time. The casts to int matter: the difference of
        // two unsigned values would wrap round instead of going negative.
        for (int shift : {0, 8, 16})
            EXPECT_LE(std::abs(int((rim >> shift) & 0xFF) - int((want >> shift) & 0xFF)), 2) << row.name << ": the rim";
        // The corner of the box lies outside the circle, so a thumb drawn as a square would fail
        // here.
        EXPECT_EQ(canvas.rgb(circle.left, circle.top), kBlank) << row.name << ": the corner stays";
        // The thumb's rectangle reaches further up than the circle when horizontal, from row 4
        // against row 7 in the first case, and that part must stay unpainted.
        EXPECT_EQ(canvas.rgb(centre.x, circle.top - 1), kBlank) << row.name << ": nothing above the circle";
    }
}

TEST_F(KTVisualManagerPartsTest, ScrollBarButtonsWithoutStyles)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(16, 16, kBlank);
    DcOf dc(canvas.dc());
    look.DrawScrollBarButton(dc.get(), nullptr, CRect(0, 0, 16, 16), FALSE, FALSE, TRUE, TRUE, FALSE);
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarDkShadow)) << "pressed: the dark frame";
    EXPECT_EQ(canvas.rgb(2, 2), PixelOf(globalData.clrBarShadow)) << "filled in the shadow";
    // Draws over the pressed button on the same canvas, so the frame and the fill both have to be
    // painted again.
    look.DrawScrollBarButton(dc.get(), nullptr, CRect(0, 0, 16, 16), FALSE, FALSE, FALSE, TRUE, FALSE);
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarShadow));
    EXPECT_EQ(canvas.rgb(2, 2), PixelOf(globalData.clrBarFace));
    // Inside the one pixel frame there are 14 x 14 pixels. Fewer than that in the face colour
    // means that something, the arrow, was drawn on top.
    EXPECT_LT(canvas.count(PixelOf(globalData.clrBarFace)), 14 * 14) << "the arrow glyph";
}

TEST_F(KTVisualManagerPartsTest, ProgressChunkColour)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(4, 4, kBlank);
    DcOf dc(canvas.dc());
    look.DrawProgressBarChunk(dc.get(), CRect(0, 0, 4, 4), kNoColor, TRUE, FALSE);
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(globalData.clrHilite));
    // With no colour given, the flag after it chooses between the toolkit's highlight and the
    // system's. The last call shows that a given colour is used instead.
    look.DrawProgressBarChunk(dc.get(), CRect(0, 0, 4, 4), kNoColor, FALSE, FALSE);
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(::GetSysColor(COLOR_HIGHLIGHT)));
    look.DrawProgressBarChunk(dc.get(), CRect(0, 0, 4, 4), RGB(7, 8, 9), TRUE, FALSE);
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(RGB(7, 8, 9)));
}

TEST_F(KTVisualManagerPartsTest, BarEdgeByDockingSide)
{
    CKTVisualManager look(TRUE);
    // The edge lies on the side away from the dock: a bar docked left has it in column 19, one
    // docked right in column 0. Left and top bars end in the dark shadow, right and bottom bars in
    // the highlight, and a floating bar has no edge.
    const struct {
        int side;
        POINT pixel;
        COLORREF color;
    } cases[] = {
        {CKTVisualManager::kDockedLeft, {19, 10}, globalData.clrBarDkShadow},
        {CKTVisualManager::kDockedRight, {0, 10}, globalData.clrBarHilite},
        {CKTVisualManager::kDockedTop, {10, 19}, globalData.clrBarDkShadow},
        {CKTVisualManager::kDockedBottom, {10, 0}, globalData.clrBarHilite},
        {CKTVisualManager::kFloatingBar, {10, 0}, globalData.clrBarFace},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, 20, kBlank);
        DcOf dc(canvas.dc());
        look.DrawBarEdge(dc.get(), nullptr, CRect(0, 0, 20, 20), TRUE, c.side);
        EXPECT_EQ(canvas.rgb(c.pixel.x, c.pixel.y), PixelOf(c.color)) << c.side;
        EXPECT_EQ(canvas.rgb(10, 10), PixelOf(globalData.clrBarFace)) << c.side;
    }
    PixelCanvas canvas(20, 20, kBlank);
    DcOf dc(canvas.dc());
    look.DrawBarEdge(dc.get(), nullptr, CRect(0, 0, 20, 20), FALSE, CKTVisualManager::kDockedTop);
    EXPECT_EQ(canvas.rgb(10, 19), PixelOf(globalData.clrBarFace)) << "no edge outside high contrast";
    themetest::UseHighContrast();
    // The call is the same as the one before, with the flag still FALSE, so the edge that now
    // appears comes from high contrast alone.
    look.DrawBarEdge(dc.get(), nullptr, CRect(0, 0, 20, 20), FALSE, CKTVisualManager::kDockedTop);
    EXPECT_EQ(canvas.rgb(10, 19), PixelOf(globalData.clrBarDkShadow)) << "the inner edge in high contrast";
}

TEST_F(KTVisualManagerPartsTest, NonClientBorderNeverPaintsInTheBaseLook)
{
    CKTVisualManager look(TRUE);
    themetest::CountingWnd window;
    ASSERT_TRUE(window.CreateEx(0, "Edit", "", WS_POPUP | WS_BORDER, CRect(0, 0, 50, 50), nullptr, 0));
    // The window has a border and the Windows 10 flag is set, yet the look still has to answer
    // FALSE.
    globalData.bIsWindows10 = TRUE;
    EXPECT_FALSE(look.DrawControlBorderNonClient(&window, 0xFF000000, 0xFF000000)) << "scroll bars are not themed";
    window.DestroyWindow();
}

}  // namespace kt_visual_manager_parts_test
