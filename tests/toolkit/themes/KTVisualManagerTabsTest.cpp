/*
 * Paints single tab parts with CKTVisualManager onto small pixel canvases and checks chosen
 * pixels, filled rectangles, painted bounds and changed content rects against the shared colour
 * table. FakeTabs stands in for the tab window: a test sets its plain fields, hands it to a
 * drawing call, and the look reads the state back through the CKTTabLookQueries getters. The
 * canvases mostly start black, so a pixel of 0 means that nothing was painted there. Cases that
 * share one look or one FakeTabs depend on the order in which they run, because settings stay from
 * one step to the next. Where colours are not enough, a recording canvas or a list kept by the
 * fake shows which calls were made and in what order.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "ThemeTestSupport.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

// The expectations tell system colours apart by pixel value, so they need a base fixture that
// gives the compared entries of globalData different values. With two equal entries a wrong choice
// of colour would pass unnoticed.
class KTVisualManagerTabsTest : public themetest::DistinctColorsTest {};

// A tab window as the look sees it.
class FakeTabs : public CWnd, public CKTTabLookQueries {
public:
    // The defaults describe a plain case: style 0, tabs on top, tab 0 active, no colours and no
    // MDI state. A test sets just the fields that its case is about, and the getters below hand
    // them on unchanged.
    int style = 0;
    BOOL onTop = TRUE;
    int active = 0;
    // COLORREF(-1) means "no colour of its own" and makes the look fall back to its standard
    // colours. Black could not serve as the marker, since RGB(0, 0, 0) is a valid colour.
    COLORREF colors[3] = {COLORREF(-1), COLORREF(-1), COLORREF(-1)};
    BOOL mdi = FALSE, groupActive = FALSE, secondFlag = FALSE;
    BOOL borderDrawn = TRUE;
    int borderSize = 0;
    BOOL markerOption = FALSE, markerSpecial = FALSE;

    int GetTabStyleNumber() const override { return style; }
    BOOL IsTabsOnTop() const override { return onTop; }
    int GetActiveTab() const override { return active; }
    // An index outside 0 to 2 reads as "no colour" instead of reaching past the array, so a test
    // may paint a tab number without preparing a slot for it.
    COLORREF GetTabBkColor(int tab) const override { return tab >= 0 && tab < 3 ? colors[tab] : COLORREF(-1); }
    BOOL IsMDITabs() const override { return mdi; }
    BOOL IsGroupActiveLook() const override { return groupActive; }
    BOOL IsSecondActivityFlag() const override { return secondFlag; }
    BOOL IsTabBorderDrawnCopy() const override { return borderDrawn; }
    int GetTabsBorderSize() const override { return borderSize; }
    BOOL IsMarkerOptionOn() const override { return markerOption; }
    BOOL IsMarkerSpecialMode() const override { return markerSpecial; }

    int tabsHeight = 20;
    // The area is as large as the 60 x 30 canvases used by many DrawTab tests, so it cuts nothing
    // off there. Tests of the clipping make it narrower, for instance 40 wide.
    CRect area = CRect(0, 0, 60, 30);
    CString label = "Tab";
    COLORREF tabText = COLORREF(-1), tabsText = COLORREF(-1);
    BOOL upper = FALSE, selected = FALSE, closeButtons = FALSE;
    CRect closeRect;
    int GetTabsHeight() const override { return tabsHeight; }
    CRect GetTabAreaRect() const override { return area; }
    CString GetTabLabel(int) const override { return label; }
    COLORREF GetTabTextColor(int) const override { return tabText; }
    COLORREF GetTabsTextColor() const override { return tabsText; }
    BOOL IsLabelUpperCase() const override { return upper; }
    BOOL IsLabelNoPrefix() const override { return FALSE; }
    BOOL IsLabelAlignedLeft() const override { return FALSE; }
    // Takes 4 pixels off the left and right: content from 10 to 50 gives text from 14 to 46. The
    // top and bottom stay as they are.
    CRect CalcTabTextRect(int, const CRect& content) const override
    {
        CRect text = content;
        text.DeflateRect(4, 0);
        return text;
    }
    BOOL IsTabSelected(int) const override { return selected; }
    BOOL HasTabCloseButtons() const override { return closeButtons; }
    // Reports a framed, unpressed button through the two reference arguments. closeRect is empty
    // by default, so a test that turns closeButtons on has to set it as well.
    CRect GetTabCloseRect(int, BOOL& framed, BOOL& pressed) const override
    {
        framed = TRUE;
        pressed = FALSE;
        return closeRect;
    }

    // -1 stands for a tab without an image. The image test relies on this default for its first
    // step and then switches to index 0.
    int imageIndex = -1;
    CSize imageSize = CSize(16, 16);
    std::vector<std::pair<CRect, BOOL>> imageRects;  // asked image rects with the narrow flag
    int GetTabImageIndex(int) const override { return imageIndex; }
    CSize GetImageSize() const override { return imageSize; }
    // Notes the request, then places the image at the top left of the content at its full size,
    // whatever the narrow flag says. The flag is thus visible to a test only through imageRects.
    CRect CalcTabImageRect(int, const CRect& content, BOOL narrow) const override
    {
        // The interface method is const but the list has to grow. The cast is valid because the
        // tests create their FakeTabs as non-const objects.
        const_cast<FakeTabs*>(this)->imageRects.emplace_back(content, narrow);
        return CRect(content.left, content.top, content.left + imageSize.cx, content.top + imageSize.cy);
    }
    // Fills the rect it is given with a colour used nowhere else here, so a test can read from the
    // canvas where the look placed the image.
    BOOL DrawTabExtra(CDC* dc, int, const CRect& rect) override
    {
        dc->FillSolidRect(rect, RGB(1, 2, 3));
        return TRUE;
    }
};

// An own tab colour for the tests to look for; its three parts differ, so swapped colour channels
// would show up as well.
constexpr COLORREF kOwn = RGB(200, 30, 90);

}  // namespace

// Checks that a framed button gets a raised or sunken edge, and that an unframed one leaves the
// sampled pixels alone even when pressed. The close and the pin button must agree in this.
TEST_F(KTVisualManagerTabsTest, TabCloseAndPinButtonsByFrameAndPress)
{
    const auto& g = globalData;
    // The zeros in the last row are the black of the untouched canvas, not a colour that the look
    // is expected to paint.
    const struct {
        BOOL framed, pressed;
        COLORREF topLeft, bottomRight, inside;
    } cases[] = {
        {TRUE, FALSE, g.clrBarHilite, g.clrBarDkShadow, g.clrBarFace},
        {TRUE, TRUE, g.clrBarDkShadow, g.clrBarHilite, g.clrBarFace},
        {FALSE, TRUE, 0, 0, 0},
    };
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        // Kind 0 is the close button and kind 1 the pin button. They take framed and pressed at
        // different argument positions, hence the two separate calls.
        for (int kind = 0; kind < 2; ++kind) {
            PixelCanvas canvas(16, 16, 0xFF000000u);
            DcOf dc(canvas.dc());
            if (kind == 0) look.DrawTabOwnCloseButton(dc.get(), CRect(0, 0, 16, 16), nullptr, c.framed, c.pressed, FALSE);
            else look.DrawTabPinButton(dc.get(), CRect(0, 0, 16, 16), nullptr, TRUE, c.framed, c.pressed);
            // (0, 0) and (15, 15) lie on opposite corners of the edge, which swap colours when
            // pressed. (1, 14) is just inside the edge and close to a corner, clear of the glyph
            // in the middle.
            EXPECT_EQ(canvas.rgb(0, 0), PixelOf(c.topLeft)) << kind << c.framed << c.pressed;
            EXPECT_EQ(canvas.rgb(15, 15), PixelOf(c.bottomRight)) << kind << c.framed << c.pressed;
            EXPECT_EQ(canvas.rgb(1, 14), PixelOf(c.inside)) << kind << c.framed << c.pressed;
        }
    }
}

TEST_F(KTVisualManagerTabsTest, CloseGlyphIsBlackInTheMiddle)
{
    CKTVisualManager look(TRUE);
    // The canvas is white here because the glyph is black and could not be counted on the usual
    // black ground.
    PixelCanvas canvas(16, 16, 0xFFFFFFFFu);
    DcOf dc(canvas.dc());
    // Without frame and press no edge is drawn, so the black pixels counted below can come only
    // from the glyph.
    look.DrawTabOwnCloseButton(dc.get(), CRect(0, 0, 16, 16), nullptr, FALSE, FALSE, FALSE);
    EXPECT_GT(canvas.count(0u), 0) << "the cross";
    EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 16, 2), 0xFFFFFFu)) << "centred, nothing else";
}

// DrawTabButtonBorder paints the edge and also shrinks the rect it gets by reference, so the
// caller can place the content. Raised, 0..10 becomes 2..8 on both axes; sunken, the left and top
// move 2 further to 4, while the right and bottom stay at 8.
TEST_F(KTVisualManagerTabsTest, TabButtonBorderSinksAndMovesTheContent)
{
    const auto& g = globalData;
    // State 1 sinks the button just as pushed does, while state 2 leaves it raised. The two inputs
    // are therefore tested apart from each other.
    const struct {
        BOOL pushed;
        UINT state;
        COLORREF topLeft;
        CRect after;
    } cases[] = {
        {FALSE, 0, g.clrBarHilite, CRect(2, 2, 8, 8)},
        {FALSE, 1, g.clrBarDkShadow, CRect(4, 4, 8, 8)},
        {TRUE, 0, g.clrBarDkShadow, CRect(4, 4, 8, 8)},
        {FALSE, 2, g.clrBarHilite, CRect(2, 2, 8, 8)},
    };
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        // The call changes this rect, so a new one is needed for each case; a reused one would
        // shrink further from case to case.
        CRect rect(0, 0, 10, 10);
        look.DrawTabButtonBorder(dc.get(), rect, c.pushed, c.state);
        EXPECT_EQ(canvas.rgb(0, 0), PixelOf(c.topLeft)) << c.pushed << c.state;
        EXPECT_EQ(rect, c.after) << c.pushed << c.state;
    }
}

// FillTabInterior chooses between three results: the given brush, the window colour, or no
// painting. The window colour needs a slanted or curved style, an active tab and no own colour; if
// one of these fails, as in the inactive curved case, the brush is used.
TEST_F(KTVisualManagerTabsTest, TabInteriorByStyleActivityAndColour)
{
    const struct {
        int style;
        BOOL active;
        COLORREF own;
        bool window;   // the window colour instead of the brush
        bool nothing;  // left alone
        const char* why;
    } cases[] = {
        {0, TRUE, COLORREF(-1), false, false, "3-D tabs take the brush"},
        {4, TRUE, COLORREF(-1), true, false, "active slanted tab without colour"},
        {5, TRUE, COLORREF(-1), true, false, "active compact slanted tab"},
        {6, TRUE, COLORREF(-1), true, false, "active curved tab"},
        {7, FALSE, COLORREF(-1), false, false, "inactive curved tab"},
        {6, TRUE, kOwn, false, false, "a tab with a colour keeps the brush"},
        {8, TRUE, COLORREF(-1), false, true, "pointer tabs"},
        {10, FALSE, COLORREF(-1), false, true, "frameless tabs"},
    };
    CKTVisualManager look(TRUE);
    CBrush brush;
    brush.CreateSolidBrush(RGB(11, 22, 33));
    for (const auto& c : cases) {
        FakeTabs tabs;
        tabs.style = c.style;
        // Slot 1 matches the tab index 1 passed to FillTabInterior. A look that read the colour of
        // tab 0 would miss it and fail the case with an own colour.
        tabs.colors[1] = c.own;
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.FillTabInterior(dc.get(), CRect(0, 0, 10, 10), &brush, 1, c.active, &tabs);
        // The order matters: "nothing" is tested first, because those rows have window set to
        // false and would otherwise expect the brush.
        const COLORREF expected = c.nothing ? 0 : c.window ? globalData.clrWindow : RGB(11, 22, 33);
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 10), PixelOf(expected))) << c.why;
    }
    // High contrast comes last, as the switch changes the shared colours that the cases above
    // compare with. Style 4, active and without a colour, is the very combination that took the
    // window colour before, so the brush found now is due to the mode.
    themetest::UseHighContrast();
    FakeTabs tabs;
    tabs.style = 4;
    PixelCanvas canvas(10, 10, 0xFF000000u);
    DcOf dc(canvas.dc());
    look.FillTabInterior(dc.get(), CRect(0, 0, 10, 10), &brush, 1, TRUE, &tabs);
    EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 10), PixelOf(RGB(11, 22, 33)))) << "high contrast keeps the brush";
}

TEST_F(KTVisualManagerTabsTest, ActiveFocusOnlyForAColouredActiveTab)
{
    CKTVisualManager look(TRUE);
    FakeTabs tabs;
    tabs.active = 2;
    // Tab 0 has a colour but is not active. In the first round it must not count, so the call
    // returns FALSE and leaves the canvas black.
    tabs.colors[0] = kOwn;
    // false has to come first: tabs lives outside the loop, and the colour given to tab 2 in the
    // second round would remain.
    for (bool coloured : {false, true}) {
        if (coloured) tabs.colors[2] = RGB(1, 100, 200);
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.DrawTabActiveFocus(dc.get(), CRect(0, 0, 10, 10), &tabs), coloured ? TRUE : FALSE);
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 10), coloured ? PixelOf(RGB(1, 100, 200)) : 0u)) << coloured;
    }
    PixelCanvas canvas(10, 10, 0xFF000000u);
    DcOf dc(canvas.dc());
    EXPECT_FALSE(look.DrawTabActiveFocus(dc.get(), CRect(0, 0, 10, 10), nullptr)) << "a window without tabs";
}

// An MDI tab area escapes the dimming only if the group look and the second flag are both set; one
// of them is not enough. Without MDI tabs the area is light even with both flags off.
TEST_F(KTVisualManagerTabsTest, TabsAreaIsDimmedForMDITabsOutsideTheActiveGroup)
{
    const struct {
        BOOL mdi, groupActive, secondFlag;
        bool dimmed;
    } cases[] = {
        {FALSE, FALSE, FALSE, false}, {TRUE, FALSE, FALSE, true}, {TRUE, TRUE, FALSE, true},
        {TRUE, FALSE, TRUE, true},    {TRUE, TRUE, TRUE, false},
    };
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        FakeTabs tabs;
        tabs.mdi = c.mdi;
        tabs.groupActive = c.groupActive;
        tabs.secondFlag = c.secondFlag;
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.FillTabsArea(dc.get(), &tabs, CRect(0, 0, 10, 10));
        const COLORREF expected = c.dimmed ? globalData.clrBarShadow : globalData.clrHilite;
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 10), PixelOf(expected))) << c.mdi << c.groupActive << c.secondFlag;
    }
}

// Samples one diagonal of the tab: outer edge, inner edge, centre and the opposite outer corner.
// Together they tell a sunken tab from a raised one, which a single pixel could not do reliably.
TEST_F(KTVisualManagerTabsTest, TabControlTabsByState)
{
    const auto& g = globalData;
    const struct {
        BOOL selected, hot, separator;
        COLORREF outer, inner, centre, outerBottomRight;
        const char* why;
    } cases[] = {
        {TRUE, FALSE, FALSE, g.clrBarDkShadow, g.clrBarShadow, g.clrBarHilite, g.clrBarLight, "selected: sunken"},
        {FALSE, TRUE, TRUE, g.clrBarDkShadow, g.clrBarShadow, g.clrBarHilite, g.clrBarLight, "hot wins over separator"},
        {FALSE, FALSE, FALSE, g.clrBarShadow, g.clrBarHilite, g.clrBarFace, g.clrBarDkShadow, "normal: raised"},
    };
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawTabCtrlTab(dc.get(), nullptr, CRect(0, 0, 10, 10), c.selected, c.hot, FALSE, c.separator);
        EXPECT_EQ(canvas.rgb(0, 0), PixelOf(c.outer)) << c.why;
        EXPECT_EQ(canvas.rgb(1, 1), PixelOf(c.inner)) << c.why;
        EXPECT_EQ(canvas.rgb(5, 5), PixelOf(c.centre)) << c.why;
        EXPECT_EQ(canvas.rgb(9, 9), PixelOf(c.outerBottomRight)) << c.why;
    }
    PixelCanvas canvas(10, 10, 0xFF000000u);
    DcOf dc(canvas.dc());
    // Neither selected nor hot, so the separator flag takes effect here, unlike in the hot case of
    // the table, where the whole tab was drawn.
    look.DrawTabCtrlTab(dc.get(), nullptr, CRect(0, 0, 10, 10), FALSE, FALSE, FALSE, TRUE);
    // The strip is two columns wide, 8 and 9, and leaves out the top and bottom row: y runs from 1
    // to 8. The dark column is on the left and the light one on the right, which looks like a
    // groove.
    EXPECT_EQ(CRect(canvas.boundsExcept(0u)), CRect(8, 1, 10, 9)) << "a separator is a strip at the right";
    EXPECT_EQ(canvas.rgb(8, 1), PixelOf(g.clrBarShadow));
    EXPECT_EQ(canvas.rgb(9, 8), PixelOf(g.clrBarHilite));
}

TEST_F(KTVisualManagerTabsTest, TabControlBackgroundOnlyWhenAsked)
{
    CKTVisualManager look(TRUE);
    // Without the flag the canvas must stay black, so the caller's own background shows through.
    for (BOOL fill : {FALSE, TRUE}) {
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.FillTabCtrlBackground(dc.get(), nullptr, CRect(0, 0, 10, 10), 0, fill, FALSE, FALSE);
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 10), fill ? PixelOf(globalData.clrWindow) : 0u)) << fill;
    }
}

TEST_F(KTVisualManagerTabsTest, TabControlFrameIsOpenTowardsThePages)
{
    // The two style bits combine: 0x80 moves the open side from bottom or top to right or left,
    // and 0x2 flips it to the opposite side.
    const struct {
        DWORD style;
        const char* open;
    } cases[] = {{0, "bottom"}, {0x2, "top"}, {0x80, "right"}, {0x82, "left"}};
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        CWnd control;
        // A real window is needed because the cases differ in nothing but its style, from which
        // the look has to work out the open side. ASSERT ends the test if creation fails, as the
        // drawing below depends on the window.
        ASSERT_TRUE(control.CreateEx(0, "Static", "", WS_POPUP | c.style, CRect(0, 0, 20, 20), nullptr, 0));
        PixelCanvas canvas(20, 20, 0xFF000000u);
        DcOf dc(canvas.dc());
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        // The frame is drawn with the pen selected in the DC, so red marks exactly what the call
        // painted. The old pen goes back before this one is destroyed, because a GDI object must
        // not be deleted while it is selected.
        CPen* old = dc->SelectObject(&pen);
        look.DrawTabCtrlFrame(dc.get(), &control, CRect(2, 2, 12, 12), 0, TRUE, FALSE, FALSE, FALSE);
        dc->SelectObject(old);
        const uint32_t red = PixelOf(RGB(255, 0, 0));
        const std::string open = c.open;
        EXPECT_EQ(canvas.rgb(7, 2) == red, open != "top") << c.open;
        EXPECT_EQ(canvas.rgb(2, 7) == red, open != "left") << c.open;
        // The right and bottom sides may lie on 12 or on 11, since it does not matter here whether
        // the frame includes the rect's end. The samples are in the middle of the sides, at 7,
        // where no corner interferes.
        EXPECT_EQ(canvas.rgb(12, 7) == red || canvas.rgb(11, 7) == red, open != "right") << c.open;
        EXPECT_EQ(canvas.rgb(7, 12) == red || canvas.rgb(7, 11) == red, open != "bottom") << c.open;
        control.DestroyWindow();
    }
}

// The frame and the line have different colours, blue and green, so the line towards the tabs can
// be checked apart from the frame around the page.
TEST_F(KTVisualManagerTabsTest, TabFrameLineOnTheTabSide)
{
    const struct {
        int style;
        BOOL onTop, borderDrawn;
        int lineY, firstX;  // lineY -1: no line
        const char* why;
    } cases[] = {
        {0, TRUE, TRUE, 0, 0, "tabs on top: the line at the top"},
        {0, FALSE, TRUE, 9, 0, "tabs at the bottom: the line at bottom - 1"},
        {0, TRUE, FALSE, 0, 3, "no tab border: shortened by the border size"},
        {4, TRUE, TRUE, -1, 0, "slanted tabs: no line"},
    };
    CKTVisualManager look(TRUE);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    for (const auto& c : cases) {
        FakeTabs tabs;
        tabs.style = c.style;
        tabs.onTop = c.onTop;
        tabs.borderDrawn = c.borderDrawn;
        // The border size is set in every case but should count only where the tab border is not
        // drawn. The first two cases therefore expect the line to start at x = 0 despite the 3.
        tabs.borderSize = 3;
        PixelCanvas canvas(20, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawTabFrame(dc.get(), &tabs, CRect(0, 0, 20, 10), RGB(0, 0, 255), &pen);
        const uint32_t green = PixelOf(RGB(0, 255, 0));
        EXPECT_EQ(canvas.rgb(10, 5), 0u) << c.why;
        EXPECT_EQ(canvas.rgb(0, 5), PixelOf(RGB(0, 0, 255))) << c.why << ": the frame";
        // With no line there is no row to sample, and -1 would be outside the canvas, so this case
        // ends after the count of green pixels.
        if (c.lineY < 0) {
            EXPECT_EQ(canvas.count(green), 0) << c.why;
            continue;
        }
        EXPECT_EQ(canvas.rgb(10, c.lineY), green) << c.why;
        EXPECT_EQ(canvas.rgb(c.firstX, c.lineY), green) << c.why;
        // The sum comes to 19 - 2 * firstX. A full line covers x = 0 to 18, which is 19 pixels;
        // shortened by 3 at both ends it covers 3 to 15, which is 13. A GDI line leaves out its
        // end point.
        EXPECT_EQ(canvas.count(green), 19 - 2 * c.firstX - 1 + 1) << c.why << ": right - 1 not painted";
    }
}

// The bounds matter as much as the colour: an own colour on an idle marker is painted smaller,
// from 2 to 8 instead of 0 to 10, and selecting the marker brings back the full size.
TEST_F(KTVisualManagerTabsTest, TabMarkersByStateAndTabColour)
{
    const auto& g = globalData;
    const struct {
        BOOL hot, selected, markerOption;
        COLORREF own;
        COLORREF centre;
        CRect bounds;
        const char* why;
    } cases[] = {
        {FALSE, FALSE, FALSE, COLORREF(-1), g.clrBarShadow, CRect(0, 0, 10, 10), "plain"},
        {TRUE, FALSE, FALSE, COLORREF(-1), g.clrHilite, CRect(0, 0, 10, 10), "hot"},
        {FALSE, TRUE, FALSE, kOwn, kOwn, CRect(0, 0, 10, 10), "selected, coloured: full size"},
        {FALSE, FALSE, FALSE, kOwn, kOwn, CRect(2, 2, 8, 8), "coloured, idle: shrunk by 2"},
        {FALSE, FALSE, TRUE, COLORREF(-1), g.clrBtnShadow, CRect(0, 0, 10, 10), "marker option: button shadow"},
    };
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        FakeTabs tabs;
        tabs.colors[0] = c.own;
        tabs.markerOption = c.markerOption;
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawTabsScrollArrow(dc.get(), &tabs, 1, CRect(0, 0, 10, 10), 0, c.hot, c.selected);
        EXPECT_EQ(canvas.rgb(5, 5), PixelOf(c.centre)) << c.why;
        // boundsExcept(0u) gives the box around everything painted, so a pixel outside the smaller
        // marker would also be noticed.
        EXPECT_EQ(CRect(canvas.boundsExcept(0u)), c.bounds) << c.why;
    }
}

TEST_F(KTVisualManagerTabsTest, PointerLinePointsAtTheActiveTab)
{
    CKTVisualManager look(TRUE);
    // The colour is asked from the look itself, so the checks below are about the position of the
    // line and do not fix its colour.
    const uint32_t line = PixelOf(look.GetTabFrameColor(nullptr));
    for (BOOL onTop : {TRUE, FALSE}) {
        FakeTabs tabs;
        tabs.onTop = onTop;
        const CRect area(0, 0, 60, 20);
        // The line runs through the middle of a strip 10 high at the page side of the area: y = 20
        // - 5 = 15 with tabs on top, y = 5 with tabs at the bottom.
        const int y = onTop ? 20 - 5 : 5;  // strip height 10
        {
            PixelCanvas canvas(60, 20, 0xFF000000u);
            DcOf dc(canvas.dc());
            look.DrawTabsIndicatorLine(dc.get(), &tabs, area, 10, nullptr);
            EXPECT_TRUE(canvas.rectIs(CRect(0, y, 60, y + 1), line)) << onTop << ": one straight line";
            EXPECT_EQ(canvas.count(line), 60) << onTop;
        }
        PixelCanvas canvas(60, 20, 0xFF000000u);
        DcOf dc(canvas.dc());
        const CRect active(20, 0, 40, 20);  // centre 30; span 8, half 4
        // The gap lies around the active tab's centre, (20 + 40) / 2 = 30, with 4 to either side.
        // So the line is whole up to x = 26 and again from x = 34.
        look.DrawTabsIndicatorLine(dc.get(), &tabs, area, 10, &active);
        EXPECT_TRUE(canvas.rectIs(CRect(0, y, 27, y + 1), line)) << onTop << ": up to the pointer";
        EXPECT_TRUE(canvas.rectIs(CRect(34, y, 60, y + 1), line)) << onTop << ": after the pointer";
        EXPECT_EQ(canvas.rgb(30, y), 0u) << onTop << ": open under the tip";
        const int tipY = onTop ? y - 5 : y + 5;
        // The tip is checked only for being painted, not for an exact colour. It lies 5 from the
        // line towards the tab, at y = 10 for both sides, and the check 2 pixels further on makes
        // sure that the pointer ends there.
        EXPECT_NE(canvas.rgb(30, tipY), 0u) << onTop << ": the tip";
        EXPECT_EQ(canvas.rgb(30, onTop ? tipY - 2 : tipY + 2), 0u) << onTop;
    }
}

// The double line option decides between a light, a dark and an inner pen, or one middle colour
// without an inner line. The pixels are chosen by side: with tabs on top the dark edge is at the
// right, with tabs at the bottom the lower edge at y = 25 is sampled.
TEST_F(KTVisualManagerTabsTest, ThreeDTabOutlineBySideActivityAndDoubleLineOption)
{
    const auto& g = globalData;
    const struct {
        BOOL onTop, active, twoLines;
        POINT light, dark, inner;  // a pixel of each pen; inner {-1,-1}: none
        COLORREF innerColor;
        bool strip;
        const char* why;
    } cases[] = {
        {TRUE, FALSE, TRUE, {10, 15}, {50, 15}, {49, 15}, g.clrBarShadow, false, "on top, inactive"},
        {TRUE, TRUE, TRUE, {30, 5}, {50, 24}, {49, 24}, g.clrBarShadow, true, "on top, active: sides reach the page"},
        {FALSE, FALSE, TRUE, {10, 15}, {30, 25}, {30, 24}, g.clrBarShadow, false, "at the bottom"},
        {TRUE, FALSE, FALSE, {10, 15}, {50, 15}, {49, 15}, 0, false, "one line in the middle colour"},
    };
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        // The look is shared by the cases, so the option is set in every round; otherwise the
        // value of the case before would remain.
        look.m_bTabsOption2 = c.twoLines;
        FakeTabs tabs;
        tabs.onTop = c.onTop;
        // An empty label keeps text away from the centre pixel, which must stay black for a tab
        // without a colour.
        tabs.label = "";
        PixelCanvas canvas(60, 30, 0xFF000000u);
        DcOf dc(canvas.dc());
        CRect rect(10, 5, 50, 25);
        look.DrawTab(dc.get(), rect, 0, c.active, &tabs);
        const COLORREF light = c.twoLines ? g.clrBarHilite : g.clrBarShadow;
        const COLORREF dark = c.twoLines ? g.clrBarDkShadow : g.clrBarShadow;
        EXPECT_EQ(canvas.rgb(c.light.x, c.light.y), PixelOf(light)) << c.why;
        EXPECT_EQ(canvas.rgb(c.dark.x, c.dark.y), PixelOf(dark)) << c.why;
        EXPECT_EQ(canvas.rgb(c.inner.x, c.inner.y), PixelOf(c.innerColor)) << c.why;
        EXPECT_EQ(canvas.rgb(30, 15), 0u) << c.why << ": no colour, no fill";
        if (c.onTop) {
            // Row 25 is directly below the tab. An active tab fills it with the bar face so that
            // no line separates it from the page, and an inactive tab must leave it alone.
            EXPECT_EQ(canvas.rgb(30, 25) == PixelOf(g.clrBarFace), c.strip) << c.why << ": the join to the page";
            EXPECT_EQ(canvas.rgb(30, 4), 0u) << c.why;
        }
        // DrawTab takes the rect by reference and other styles shrink it for the content. Here it
        // must come back unchanged.
        EXPECT_EQ(rect, CRect(10, 5, 50, 25)) << c.why << ": a 3-D tab keeps its content rect";
    }
}

TEST_F(KTVisualManagerTabsTest, ColouredTabIsFilledAndFramedInItsOwnShades)
{
    CKTVisualManager look(TRUE);
    FakeTabs tabs;
    tabs.colors[0] = RGB(100, 150, 50);
    tabs.label = "";
    for (BOOL active : {FALSE, TRUE}) {
        PixelCanvas canvas(60, 30, 0xFF000000u);
        DcOf dc(canvas.dc());
        CRect rect(10, 5, 50, 25);
        look.DrawTab(dc.get(), rect, 0, active, &tabs);
        EXPECT_EQ(canvas.rgb(30, 15), PixelOf(RGB(100, 150, 50))) << active;
        // The inactive tab derives its dark side from its own colour at 95 percent, while the
        // active tab uses the system's dark shadow although its face is coloured.
        const COLORREF side = active ? globalData.clrBarDkShadow
                                     : CKTDrawManager::ScaleColorPercent(RGB(100, 150, 50), 95);
        EXPECT_EQ(canvas.rgb(50, 15), PixelOf(side)) << active << ": the active tab keeps the system shades";
        if (active) {
            EXPECT_EQ(canvas.rgb(30, 26), PixelOf(RGB(100, 150, 50))) << "the join in the tab colour";
        }
    }
}

TEST_F(KTVisualManagerTabsTest, TabsNearTheAreaEdgesPaintNothing)
{
    CKTVisualManager look(TRUE);
    // A tab is skipped if too little of it lies within the area of 0 to 60. At the left the limit
    // is exact: a right edge of 10 paints nothing, 11 does. At the right it falls between a left
    // edge of 45 and one of 51.
    const struct {
        CRect tab;
        bool painted;
    } cases[] = {
        {CRect(45, 5, 80, 25), true}, {CRect(51, 5, 80, 25), false}, {CRect(-30, 5, 10, 25), false},
        {CRect(-30, 5, 11, 25), true},
    };
    for (const auto& c : cases) {
        // The default label stays on, so a skipped tab must not leave its text behind either.
        FakeTabs tabs;
        PixelCanvas canvas(60, 30, 0xFF000000u);
        DcOf dc(canvas.dc());
        CRect rect = c.tab;
        look.DrawTab(dc.get(), rect, 0, FALSE, &tabs);
        EXPECT_EQ(canvas.count(0u) != 60 * 30, c.painted) << c.tab.left << "," << c.tab.right;
    }
    FakeTabs tabs;
    // The tab runs to x = 50 but the area ends at 40, so this covers clipping within a tab that is
    // drawn, unlike the skipped tabs above.
    tabs.area = CRect(0, 0, 40, 30);
    PixelCanvas canvas(60, 30, 0xFF000000u);
    DcOf dc(canvas.dc());
    CRect rect(10, 5, 50, 25);
    look.DrawTab(dc.get(), rect, 0, FALSE, &tabs);
    EXPECT_TRUE(canvas.rectIs(CRect(40, 0, 60, 30), 0u)) << "clipped at the area's right edge";
}

TEST_F(KTVisualManagerTabsTest, FlatTabIsATrapezoidInTheSelectedBrush)
{
    CKTVisualManager look(TRUE);
    FakeTabs tabs;
    tabs.style = 1;
    tabs.label = "";
    PixelCanvas canvas(60, 30, 0xFF000000u);
    DcOf dc(canvas.dc());
    CBrush brush;
    brush.CreateSolidBrush(RGB(7, 77, 177));
    // A flat tab takes its fill from whatever brush the DC holds, so the caller has to select one
    // before DrawTab.
    dc->SelectObject(&brush);
    CRect rect(10, 5, 50, 25);
    look.DrawTab(dc.get(), rect, 0, FALSE, &tabs);
    EXPECT_EQ(canvas.rgb(30, 15), PixelOf(RGB(7, 77, 177)));
    // (12, 7) is inside the tab's rect but outside its slanted left side. A plain rectangle would
    // have coloured it.
    EXPECT_EQ(canvas.rgb(12, 7), 0u) << "the top is narrower by half the strip height";
    EXPECT_EQ(rect, CRect(12, 6, 50, 25)) << "on top: one down, content two in";
}

TEST_F(KTVisualManagerTabsTest, TabContentLabelCloseButtonAndPaintedIndex)
{
    // The override records which tab index the look holds while it paints, and returns "no colour"
    // so that the drawing itself is not altered.
    class WatchingLook : public CKTVisualManager {
    public:
        WatchingLook() : CKTVisualManager(TRUE) {}
        COLORREF GetTabTextColorOverride(CWnd*) override
        {
            seen = m_nTabContentOption;
            return COLORREF(-1);
        }
        // Starts at -2, which is neither a tab index nor the -1 that the look holds after
        // painting. If the hook were not called, the check for 2 would fail.
        int seen = -2;
    };
    WatchingLook look;
    FakeTabs tabs;
    tabs.upper = TRUE;
    tabs.label = "Input";
    tabs.closeButtons = TRUE;
    tabs.closeRect = CRect(40, 8, 50, 18);
    marlevo::testkit::RecordingCanvas canvas(60, 30);
    {
        DcOf dc(canvas.dc());
        look.DrawTabContent(dc.get(), CRect(10, 5, 50, 25), 2, FALSE, &tabs, COLORREF(-1));
    }
    EXPECT_EQ(look.seen, 2) << "the painted tab is known while it paints";
    // The index is valid only during the call and has to be reset, or later code would take tab 2
    // for the one being painted.
    EXPECT_EQ(look.m_nTabContentOption, -1);
    // The close glyph first (an image of the glyph strip), then the label before it.
    const auto& calls = canvas.calls();
    // A missing glyph makes find_if return the end, which is not less than the label's position,
    // so the comparison fails then too. A missing label is caught by the text check after it.
    const auto blend = std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.name == "AlphaBlend"; });
    const auto label = std::find_if(calls.begin(), calls.end(), [](const auto& call) { return !call.text.empty(); });
    EXPECT_LT(blend - calls.begin(), label - calls.begin()) << "the close glyph is drawn, before the label";
    EXPECT_EQ(themetest::RecordedTexts(canvas), (std::vector<std::string>{"INPUT"}));


    // The close button is turned off so that the lack of room alone can suppress the label: the
    // content from 10 to 18 is just 8 wide.
    tabs.closeButtons = FALSE;
    marlevo::testkit::RecordingCanvas narrow(60, 30);
    {
        DcOf dc(narrow.dc());
        look.DrawTabContent(dc.get(), CRect(10, 5, 18, 25), 0, FALSE, &tabs, COLORREF(-1));
    }
    EXPECT_TRUE(themetest::RecordedTexts(narrow).empty()) << "narrower than twice the margin: no label";
}

TEST_F(KTVisualManagerTabsTest, CurvedTabSlopesInAndCurvesAtTheOuterEdge)
{
    CKTVisualManager look(TRUE);
    const uint32_t line = PixelOf(globalData.clrBarShadow);
    // Both sides are tested with mirrored rows. The page is below the tabs when they are on top
    // and above them otherwise, so the wide and the narrow end change places.
    for (BOOL onTop : {FALSE, TRUE}) {
        FakeTabs tabs;
        tabs.style = 6;
        tabs.onTop = onTop;
        tabs.label = "";
        PixelCanvas canvas(60, 30, 0xFF000000u);
        DcOf dc(canvas.dc());
        CRect rect(10, 5, 50, 25);
        look.DrawTab(dc.get(), rect, 0, FALSE, &tabs);
        // Rows near the page are full width, rows near the outer edge narrower.
        const int pageRow = onTop ? 23 : 6, outerRow = onTop ? 7 : 22;
        EXPECT_EQ(canvas.rgb(30, pageRow), PixelOf(globalData.clrBtnFace)) << onTop << ": filled";
        EXPECT_EQ(canvas.rgb(11, pageRow), PixelOf(globalData.clrBtnFace)) << onTop;
        EXPECT_EQ(canvas.rgb(11, outerRow), 0u) << onTop << ": the side has sloped in";
        EXPECT_EQ(canvas.rgb(30, outerRow), PixelOf(globalData.clrBtnFace)) << onTop;
        // The outline is counted roughly, since the exact pixels of a curve would make the test
        // depend on how the curve is drawn.
        EXPECT_GT(canvas.count(line), 20) << onTop << ": the outline";
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 30), 0u)) << onTop;
        // Column 50, the rect's right edge, may hold the outline; painting has to stop before 51.
        EXPECT_TRUE(canvas.rectIs(CRect(51, 0, 60, 30), 0u)) << onTop;
        EXPECT_GT(rect.left, 10) << onTop << ": the content stays inside the slopes";
        EXPECT_LT(rect.right, 50) << onTop;
    }
}

TEST_F(KTVisualManagerTabsTest, ActiveCurvedTabWithoutColourTakesTheWindowColour)
{
    CKTVisualManager look(TRUE);
    FakeTabs tabs;
    tabs.style = 7;
    tabs.label = "";
    PixelCanvas canvas(60, 32, 0xFF000000u);
    DcOf dc(canvas.dc());
    CRect rect(10, 5, 50, 25);
    look.DrawTab(dc.get(), rect, 0, TRUE, &tabs);
    EXPECT_EQ(canvas.rgb(30, 15), PixelOf(globalData.clrWindow));
    // y = 26 is below the rect's bottom of 25. Growing by 2 covers rows 25 and 26, so the tab runs
    // into the page without a gap.
    EXPECT_EQ(canvas.rgb(30, 26), PixelOf(globalData.clrWindow)) << "grown by 2 towards the page";
}

TEST_F(KTVisualManagerTabsTest, PointerTabsShowTheirColourAsAStripOnTheOuterEdge)
{
    CKTVisualManager look(TRUE);
    // The strip leaves out 2 pixels at both sides, so a tab from 10 to 40 gives 12 to 38. Its
    // height is 30 / 6 = 5; for a tab 12 high, 12 / 6 = 2 is raised to 3.
    const struct {
        BOOL onTop;
        int height;
        CRect strip;
    } cases[] = {
        {TRUE, 30, CRect(12, 0, 38, 5)},   // a sixth of the height
        {FALSE, 30, CRect(12, 25, 38, 30)},
        {TRUE, 12, CRect(12, 0, 38, 3)},   // at least 3
    };
    for (const auto& c : cases) {
        FakeTabs tabs;
        tabs.style = 8;
        tabs.onTop = c.onTop;
        tabs.colors[0] = kOwn;
        tabs.label = "";
        PixelCanvas canvas(50, 30, 0xFF000000u);
        DcOf dc(canvas.dc());
        CRect rect(10, 0, 40, c.height);
        look.DrawTab(dc.get(), rect, 0, FALSE, &tabs);
        EXPECT_EQ(CRect(canvas.boundsExcept(0u)), c.strip) << c.onTop << " " << c.height;
        // Bounds alone would also fit a hollow strip. The count requires a solid one, for example
        // 26 * 5 = 130 pixels in the first case.
        EXPECT_EQ(canvas.count(PixelOf(kOwn)), c.strip.Width() * c.strip.Height()) << c.onTop << " " << c.height;
    }
    FakeTabs plain;
    plain.style = 8;
    PixelCanvas canvas(50, 30, 0xFF000000u);
    DcOf dc(canvas.dc());
    CRect rect(10, 0, 40, 30);
    plain.label = "";
    // The tab is active here, so this also shows that being active does not make a pointer tab
    // paint a background.
    look.DrawTab(dc.get(), rect, 0, TRUE, &plain);
    EXPECT_EQ(canvas.count(0u), 50 * 30) << "no colour: no strip, no outline";
}

TEST_F(KTVisualManagerTabsTest, SlantedTabOutlinesBySideActivityAndStyle)
{
    const auto& g = globalData;
    const struct {
        int style;
        BOOL onTop, active;
        // One pixel for each part of the shape: the fill, the corner cut off by the slant, the
        // light outer edge and the right edge. A light pixel of (-1, -1) means that the case does
        // not check that edge.
        POINT inside, outside, lightPixel, rightEdge;
        COLORREF rightColor;
        CRect strip;
        CRect content;
        const char* why;
    } cases[] = {
        {4, TRUE, FALSE, {40, 15}, {15, 10}, {40, 6}, {49, 15}, g.clrBarShadow, CRect(), CRect(30, 5, 46, 25),
         "slanted on top, inactive: the right edge in the middle pen"},
        {4, TRUE, TRUE, {40, 15}, {15, 10}, {40, 6}, {49, 15}, g.clrBarHilite, CRect(12, 25, 50, 27),
         CRect(30, 5, 46, 25), "slanted on top, active: joined to the page up to its right edge"},
        {5, TRUE, TRUE, {40, 15}, {15, 10}, {40, 6}, {49, 15}, g.clrBarHilite, CRect(13, 25, 50, 27),
         CRect(25, 5, 47, 25), "compact slanted, active: smaller margins"},
        {4, FALSE, FALSE, {40, 15}, {15, 20}, {-1, -1}, {49, 15}, g.clrBarHilite, CRect(), CRect(30, 5, 46, 25),
         "slanted at the bottom: only the right edge in the light pen"},
        {5, FALSE, TRUE, {40, 15}, {15, 20}, {-1, -1}, {49, 15}, g.clrBarHilite, CRect(13, 3, 50, 5),
         CRect(25, 5, 47, 25), "compact slanted at the bottom, active"},
    };
    CKTVisualManager look(TRUE);
    for (const auto& c : cases) {
        FakeTabs tabs;
        tabs.style = c.style;
        tabs.onTop = c.onTop;
        tabs.label = "";
        PixelCanvas canvas(60, 30, 0xFF000000u);
        DcOf dc(canvas.dc());
        CRect rect(10, 5, 50, 25);
        look.DrawTab(dc.get(), rect, 0, c.active, &tabs);
        // As no tab has a colour, the fill depends on activity alone: window colour if active,
        // button face if not.
        const COLORREF fill = c.active ? g.clrWindow : g.clrBtnFace;
        EXPECT_EQ(canvas.rgb(c.inside.x, c.inside.y), PixelOf(fill)) << c.why;
        EXPECT_EQ(canvas.rgb(c.outside.x, c.outside.y), 0u) << c.why << ": outside the slant";
        if (c.lightPixel.x >= 0) {
            EXPECT_EQ(canvas.rgb(c.lightPixel.x, c.lightPixel.y), PixelOf(g.clrBarHilite)) << c.why;
        }
        EXPECT_EQ(canvas.rgb(c.rightEdge.x, c.rightEdge.y), PixelOf(c.rightColor)) << c.why;
        // An empty strip means that the case makes no claim about a join. Where given, it is 2
        // pixels high, below the tab with tabs on top (25 to 27) and above it with tabs at the
        // bottom (3 to 5).
        if (!c.strip.IsRectEmpty()) {
            EXPECT_TRUE(canvas.rectIs(c.strip, PixelOf(g.clrWindow))) << c.why;
        }
        // The content starts after the slant: 20 pixels in for style 4, from 10 to 30, and 15 in
        // for style 5, from 10 to 25. At the right they give up 4 and 3 pixels.
        EXPECT_EQ(rect, c.content) << c.why;
    }
}

TEST_F(KTVisualManagerTabsTest, SlantedTabsLeaveThePreviousTabAndTheAreaEdge)
{
    CKTVisualManager look(TRUE);
    FakeTabs tabs;
    tabs.style = 4;
    tabs.label = "";
    for (int tab : {0, 1}) {
        PixelCanvas canvas(60, 30, 0xFF000000u);
        DcOf dc(canvas.dc());
        // The slanted edge uses the DC's pen, so red sets it apart from the edges drawn with the
        // look's own pens.
        CPen pen(PS_SOLID, 1, RGB(250, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        CRect rect(10, 5, 50, 25);
        look.DrawTab(dc.get(), rect, tab, FALSE, &tabs);
        dc->SelectObject(old);
        // The slanted edge runs from (12, 25) up to (30, 7), in the DC's pen.
        EXPECT_EQ(canvas.rgb(27, 10), PixelOf(RGB(250, 0, 0))) << tab;
        // (27, 10) and (17, 20) are both on the slant, near its upper and lower end. Tab 1 has to
        // leave out the lower part, which reaches over tab 0.
        EXPECT_EQ(canvas.rgb(17, 20) == PixelOf(RGB(250, 0, 0)), tab == 0) << tab << ": over the previous tab only the first draws";
    }
    const struct {
        int style;
        bool painted;
    } cases[] = {{4, false}, {5, true}};
    for (const auto& c : cases) {
        tabs.style = c.style;
        PixelCanvas canvas(60, 30, 0xFF000000u);
        DcOf dc(canvas.dc());
        // With the content offsets of the two styles, a left edge of 31 leads to 31 + 20 = 51 for
        // style 4 and 31 + 15 = 46 for style 5. So the same rect is too close to the area's end at
        // 60 for one style and not for the other.
        CRect rect(31, 5, 71, 25);
        look.DrawTab(dc.get(), rect, 1, FALSE, &tabs);
        EXPECT_EQ(canvas.count(0u) != 60 * 30, c.painted) << "style " << c.style << ": the slant counts";
    }
    // The loop above left the style at 5, so it has to go back to 4 before the clipping is tested.
    tabs.style = 4;
    tabs.area = CRect(0, 0, 40, 30);
    PixelCanvas canvas(60, 30, 0xFF000000u);
    DcOf dc(canvas.dc());
    CRect rect(10, 5, 50, 25);
    look.DrawTab(dc.get(), rect, 0, FALSE, &tabs);
    // Column 40 is left out of the check, as the tab's right edge may be drawn on it. The fill at
    // x = 38 shows that the tab was cut short and not skipped.
    EXPECT_TRUE(canvas.rectIs(CRect(41, 0, 60, 30), 0u)) << "clamped at the area's right edge";
    EXPECT_EQ(canvas.rgb(38, 15), PixelOf(globalData.clrBtnFace));
    EXPECT_EQ(rect.right, 38) << "the content ends 2 pixels inside the area";
}

TEST_F(KTVisualManagerTabsTest, TabImageGoesWhereTheTabWindowPutsItAndShrinksInNarrowTabs)
{
    CKTVisualManager look(TRUE);
    FakeTabs tabs;
    tabs.label = "";
    PixelCanvas canvas(60, 30, 0xFF000000u);
    DcOf dc(canvas.dc());
    // One canvas and one fake serve all four steps. What matters is how imageRects grows from step
    // to step, so the order of the calls must be kept.
    look.DrawTabContent(dc.get(), CRect(10, 5, 50, 25), 0, FALSE, &tabs, COLORREF(-1));
    EXPECT_TRUE(tabs.imageRects.empty()) << "no image";
    tabs.imageIndex = 0;
    look.DrawTabContent(dc.get(), CRect(10, 5, 50, 25), 0, FALSE, &tabs, COLORREF(-1));
    // ASSERT is needed because the next line reads the first entry, which would be out of range in
    // an empty list.
    ASSERT_EQ(tabs.imageRects.size(), 1u);
    EXPECT_FALSE(tabs.imageRects[0].second);
    // The fake puts a 16 x 16 image at the content's corner (10, 5), which gives (10, 5) to (26,
    // 21). Finding its mark there shows that the look passed on the rect it was given and let the
    // window draw into it.
    EXPECT_TRUE(canvas.rectIs(CRect(10, 5, 26, 21), PixelOf(RGB(1, 2, 3)))) << "the tab window's own mark";
    look.DrawTabContent(dc.get(), CRect(10, 5, 30, 25), 0, FALSE, &tabs, COLORREF(-1));
    ASSERT_EQ(tabs.imageRects.size(), 2u);
    EXPECT_TRUE(tabs.imageRects[1].second) << "20 pixels hold no margins and a 16-pixel image";
    look.DrawTabContent(dc.get(), CRect(10, 5, 18, 25), 0, FALSE, &tabs, COLORREF(-1));
    // The content is 8 wide. The list still holds two entries, so the look gave up before it even
    // asked for an image rect.
    EXPECT_EQ(tabs.imageRects.size(), 2u) << "narrower than the margins: nothing";
}
