/*
 * Paints the tab and ribbon parts of the 2003 look into small canvases and compares them pixel by
 * pixel, mostly with a reference canvas built from the same gradient and fill routines, or with
 * what the flat look paints for the same window. FakeTabWindow supplies the tab settings the look
 * asks for. The fixture installs a fixed palette before each test, so looks and expected canvases
 * have to be created inside the test bodies. Some tests then write the look's public fields
 * directly, and globalData is shared by all looks and restored on teardown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/afxgdi/Dc.h"

#include "FakeTabWindow.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager2003.h"

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using themetest::FakeTabWindow;

namespace {

// Compared with canvas.pixel(); where ColorAt() is used, the same grey is written RGB(128, 128,
// 128).
constexpr uint32_t kBackground = 0xFF808080u;
constexpr int kWidth = 24, kHeight = 40;
// Not a real colour. In the tables it means no own colour, no accent or nothing painted, and it is
// also the value the look returns when it has no text colour to give.
constexpr COLORREF kNone = COLORREF(-1);
// Values for FakeTabWindow::style. Style 0, which has no constant, is the one the cases call 3-D.
constexpr int kFlat = 1, kSlanted = 4, kCompactSlanted = 5, kCurved = 6, kPointer = 8;

// Percentages above 100 lighten. The expected colours go through the toolkit's own function, so
// its rounding and capping at 255 need not be repeated here.
COLORREF Scale(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }

// What a vertical gradient from start (bottom) to finish (top) leaves in a canvas of the test's size.
using Canvas = std::unique_ptr<PixelCanvas>;

// A new grey canvas; as an expected value it says that the call must paint nothing.
Canvas Untouched() { return std::make_unique<PixelCanvas>(kWidth, -kHeight, kBackground); }

// Covers the full canvas with the draw manager's gradient. Callers swap the two arguments to
// express the opposite direction, so their order carries meaning.
Canvas Gradient(COLORREF start, COLORREF finish)
{
    Canvas canvas = Untouched();
    DcOf dc(canvas->dc());
    CKTDrawManager(*dc.get()).PaintLinearGradient(CRect(0, 0, kWidth, kHeight), start, finish, TRUE);
    return canvas;
}

Canvas Solid(COLORREF color)
{
    Canvas canvas = Untouched();
    DcOf dc(canvas->dc());
    dc.get()->FillSolidRect(CRect(0, 0, kWidth, kHeight), color);
    return canvas;
}

// Stops at the first differing pixel. The ASSERTs return from this helper only, so the calling
// test goes on with its next case. Width is checked but height is not: pass canvases of equal
// height.
void ExpectSame(const PixelCanvas& got, const PixelCanvas& want, const std::string& where)
{
    ASSERT_EQ(got.width(), want.width()) << where;
    // The canvases are created with a negative height, so the absolute value keeps the loop
    // running whichever sign height() reports.
    for (int y = 0; y < std::abs(got.height()); ++y) {
        for (int x = 0; x < got.width(); ++x) ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << where << " at " << x << "," << y;
    }
}

// The quick access toolbar as the looks tell it apart.
class QuickAccessToolbar : public CKTRibbonButtonsGroup {
public:
    BOOL IsQuickAccessToolbar() const override { return TRUE; }
};

// The palette is fixed in SetUp, which runs before the test body, so a look built there sees these
// colours and not those of the machine's desktop.
class KTVisualManager2003TabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::UseLookColors(RGB(255, 255, 255), RGB(236, 233, 216), RGB(172, 168, 153), RGB(49, 106, 197));
    }
    void TearDown() override { themetest::RestoreSystem(); }
};

}  // namespace

// The strip behind the tabs is a gradient whose two colours change places with the side the tabs
// are on. Property sheets and pointer tabs get a solid face colour instead, and flat tabs exactly
// the flat look's strip.
TEST_F(KTVisualManager2003TabsTest, TabAreaBackgroundByWindowKind)
{
    CKTVisualManager2003 look(TRUE);
    const COLORREF light = look.m_clrToolbarGradientLight, dark = look.m_clrToolbarGradientDark;
    // If the two were equal, a gradient painted the wrong way round would go unnoticed.
    ASSERT_NE(light, dark);
    const struct {
        const char* name;
        int style;
        BOOL onTop, buttonFace;
        // Painted while the table is being built, so the look and the palette must be ready before
        // it. The canvases are owned by the table, and the loop takes each case by reference
        // because they cannot be copied.
        Canvas want;
    } cases[] = {
        {"3-D on top", 0, TRUE, FALSE, Gradient(light, dark)},
        {"3-D at the bottom", 0, FALSE, FALSE, Gradient(dark, light)},
        {"slanted on top", kSlanted, TRUE, FALSE, Gradient(light, dark)},
        {"property sheet", 0, TRUE, TRUE, Solid(globalData.clrBtnFace)},
        {"pointer", kPointer, TRUE, FALSE, Solid(globalData.clrBarFace)},
    };
    for (const auto& c : cases) {
        FakeTabWindow tabs;
        tabs.style = c.style;
        tabs.onTop = c.onTop;
        tabs.buttonFace = c.buttonFace;
        Canvas canvas = Untouched();
        DcOf dc(canvas->dc());
        look.FillTabsBackground(dc.get(), &tabs, CRect(0, 0, kWidth, kHeight));
        ExpectSame(*canvas, *c.want, c.name);
    }
    // Flat tab windows keep the flat look's strip.
    FakeTabWindow tabs;
    tabs.style = kFlat;
    // No fixed expectation here: the same fake window is painted by both looks and the two
    // canvases must agree.
    CKTVisualManagerXP flat(TRUE);
    Canvas mine = Untouched(), theirs = Untouched();
    {
        DcOf dc(mine->dc());
        look.FillTabsBackground(dc.get(), &tabs, CRect(0, 0, kWidth, kHeight));
    }
    {
        DcOf dc(theirs->dc());
        flat.FillTabsBackground(dc.get(), &tabs, CRect(0, 0, kWidth, kHeight));
    }
    ExpectSame(*mine, *theirs, "flat");
}

// Whether and how a tab is filled depends on its style, its state and its own colour. An inactive
// 3-D tab without a colour is left alone so that the strip shows through, while a curved tab is
// filled even when inactive. An own colour is used for inactive tabs too.
TEST_F(KTVisualManager2003TabsTest, TabInteriorByColourStyleAndState)
{
    CKTVisualManager2003 look(TRUE);
    // The base of the default fill is the dock colour lightened to 105 percent, and the far end of
    // the gradient lightens that result again to 120 percent, so the two steps multiply.
    const COLORREF d = Scale(look.m_clrDockAreaDark, 105);
    const COLORREF own = RGB(200, 120, 40);
    const struct {
        const char* name;
        // Tab 1 is the one without a colour and tab 2 the one that carries ownColor, which is why
        // the coloured cases use 2.
        int style, tab;
        BOOL active, onTop, gradient;
        COLORREF ownColor;
        Canvas want;
    } cases[] = {
        {"active without colour", 0, 1, TRUE, TRUE, TRUE, kNone, Gradient(d, Scale(d, 120))},
        {"active at the bottom", 0, 1, TRUE, FALSE, TRUE, kNone, Gradient(Scale(d, 120), d)},
        {"inactive without colour", 0, 1, FALSE, TRUE, TRUE, kNone, Untouched()},
        {"compact slanted active", kCompactSlanted, 1, TRUE, TRUE, TRUE, kNone, Solid(globalData.clrWindow)},
        {"curved inactive", kCurved, 1, FALSE, TRUE, TRUE, kNone, Gradient(d, Scale(d, 120))},
        {"own colour inactive", 0, 2, FALSE, TRUE, TRUE, own, Gradient(own, Scale(own, 120))},
        {"own colour without gradient", 0, 2, FALSE, TRUE, FALSE, own, Solid(Scale(own, 110))},
        {"active in the window colour", 0, 2, TRUE, TRUE, TRUE, globalData.clrWindow, Solid(globalData.clrWindow)},
    };
    for (const auto& c : cases) {
        // One look serves all cases, so the option has to be set on each pass and not only where
        // it is off.
        look.m_bTabGradient = c.gradient;
        FakeTabWindow tabs;
        tabs.style = c.style;
        tabs.onTop = c.onTop;
        tabs.ownColor = c.ownColor;
        Canvas canvas = Untouched();
        DcOf dc(canvas->dc());
        look.FillTabInterior(dc.get(), CRect(0, 0, kWidth, kHeight), &globalData.brBarFace, c.tab, c.active, &tabs);
        ExpectSame(*canvas, *c.want, c.name);
    }
}

// A frame appears for the pushed flag alone and for either of the two state bits alone. The inside
// is never filled, and the rectangle comes back unchanged.
TEST_F(KTVisualManager2003TabsTest, TabButtonFramedOnlyWhenHotOrPressed)
{
    CKTVisualManager2003 look(TRUE);
    const struct {
        BOOL pushed;
        UINT state;
        bool framed;
    } cases[] = {{FALSE, 0, false}, {TRUE, 0, true}, {FALSE, 0x0001, true}, {FALSE, 0x0040, true}};
    for (const auto& c : cases) {
        Canvas canvas = Untouched();
        DcOf dc(canvas->dc());
        CRect rect(2, 2, 20, 20);
        look.DrawTabButtonBorder(dc.get(), rect, c.pushed, c.state);
        EXPECT_EQ(rect, CRect(2, 2, 20, 20)) << "the content keeps its place";
        EXPECT_EQ(canvas->pixel(10, 10), kBackground);
        if (c.framed) {
            EXPECT_EQ(ColorAt(*canvas, 2, 10), look.m_clrHighlightBorder) << c.state;
            // Row 19 is the last one inside the rectangle, whose bottom of 20 is exclusive.
            EXPECT_EQ(ColorAt(*canvas, 10, 19), look.m_clrHighlightBorder) << c.state;
        } else {
            EXPECT_EQ(canvas->pixel(2, 10), kBackground);
        }
    }
}

// A standard scheme brings its own tab colours, except for slanted tabs, which keep the flat
// look's. Each combination is compared with the answers of a flat look for the same window.
TEST_F(KTVisualManager2003TabsTest, TabColoursOfAStandardScheme)
{
    CKTVisualManager2003 look(TRUE);
    CKTVisualManagerXP flat(TRUE);
    for (int style : {0, kSlanted, kCompactSlanted}) {
        for (BOOL standard : {FALSE, TRUE}) {
            // Set directly on the look, so no theme has to be scripted to reach either branch.
            look.m_bStandardColorScheme = standard;
            FakeTabWindow tabs;
            tabs.style = style;
            COLORREF face, dark, text, highlight, darkShadow, light;
            COLORREF bFace, bDark, bText, bHighlight, bDarkShadow, bLight;
            CBrush *faceBrush, *shadowBrush, *bFaceBrush, *bShadowBrush;
            look.GetTabColors(&tabs, TRUE, face, dark, text, highlight, darkShadow, light, faceBrush, shadowBrush);
            flat.GetTabColors(&tabs, TRUE, bFace, bDark, bText, bHighlight, bDarkShadow, bLight, bFaceBrush,
                              bShadowBrush);
            const std::string where = "style " + std::to_string(style) + " standard " + std::to_string(standard);
            // Compares pointers, not colours: both looks must hand out the very same brush
            // objects, under a standard scheme as well.
            EXPECT_EQ(faceBrush, bFaceBrush) << where;
            EXPECT_EQ(shadowBrush, bShadowBrush) << where;
            // The cases that keep the flat look's colours. Text and dark shadow are not compared
            // on this path.
            if (!standard || style == kSlanted) {
                EXPECT_EQ(face, bFace) << where;
                EXPECT_EQ(dark, bDark) << where;
                EXPECT_EQ(highlight, bHighlight) << where;
                EXPECT_EQ(light, bLight) << where;
                continue;
            }
            EXPECT_EQ(face, globalData.clrWindow) << where;
            EXPECT_EQ(dark, globalData.clrBarShadow) << where;
            EXPECT_EQ(text, globalData.clrBarDkShadow) << where;
            // The highlight is the one colour that differs between the two remaining styles:
            // compact slanted tabs take the bar shadow, 3-D tabs the light colour.
            EXPECT_EQ(highlight, style == kCompactSlanted ? globalData.clrBarShadow : globalData.clrBarLight) << where;
            EXPECT_EQ(darkShadow, globalData.clrBarShadow) << where;
            EXPECT_EQ(light, globalData.clrBarFace) << where;
        }
    }
}

// The area where the active tab meets its page is filled with the tab's own colour, or else with a
// default that depends on the style. A property sheet tab without a colour is the exception:
// nothing is painted and the result is FALSE.
TEST_F(KTVisualManager2003TabsTest, ActiveTabJoinsItsPage)
{
    CKTVisualManager2003 look(TRUE);
    const COLORREF own = RGB(30, 160, 90);
    const struct {
        const char* name;
        int style, active;
        BOOL buttonFace;
        COLORREF expected;
        BOOL result;
    } cases[] = {
        {"slanted without colour", kSlanted, 1, FALSE, globalData.clrWindow, TRUE},
        {"3-D without colour", 0, 1, FALSE, look.m_clrDockAreaDark, TRUE},
        {"own colour", kSlanted, 2, FALSE, own, TRUE},
        {"property sheet without colour", 0, 1, TRUE, kNone, FALSE},
    };
    for (const auto& c : cases) {
        FakeTabWindow tabs;
        tabs.style = c.style;
        tabs.active = c.active;
        // Set in every case, yet the rows with active tab 1 expect the default. The fake reports
        // the colour for tab 2 and not for tab 1.
        tabs.ownColor = own;
        tabs.buttonFace = c.buttonFace;
        Canvas canvas = Untouched();
        DcOf dc(canvas->dc());
        EXPECT_EQ(look.DrawTabActiveFocus(dc.get(), CRect(0, 0, kWidth, kHeight), &tabs), c.result) << c.name;
        // An expected colour of kNone is turned into an untouched canvas, so FALSE also has to
        // mean that no pixel changed.
        ExpectSame(*canvas, c.expected == kNone ? *Untouched() : *Solid(c.expected), c.name);
    }
}

// In high contrast both looks must paint the same. High contrast is switched on before either look
// is built.
TEST_F(KTVisualManager2003TabsTest, BasicColourModeKeepsTheFlatLook)
{
    themetest::UseBlackHighContrast();
    CKTVisualManager2003 look(TRUE);
    CKTVisualManagerXP flat(TRUE);
    FakeTabWindow tabs;
    Canvas mine = Untouched(), theirs = Untouched();
    {
        DcOf dc(mine->dc());
        // The strip goes into rows 0 to 19 and the tab interior into rows 20 to 39, so one canvas
        // comparison covers both calls.
        look.FillTabsBackground(dc.get(), &tabs, CRect(0, 0, kWidth, kHeight / 2));
        look.FillTabInterior(dc.get(), CRect(0, kHeight / 2, kWidth, kHeight), &globalData.brBarFace, 1, TRUE, &tabs);
    }
    {
        DcOf dc(theirs->dc());
        flat.FillTabsBackground(dc.get(), &tabs, CRect(0, 0, kWidth, kHeight / 2));
        flat.FillTabInterior(dc.get(), CRect(0, kHeight / 2, kWidth, kHeight), &globalData.brBarFace, 1, TRUE, &tabs);
    }
    ExpectSame(*mine, *theirs, "high contrast");
    EXPECT_EQ(look.GetTabCtrlBackColor(&tabs), flat.GetTabCtrlBackColor(&tabs));
}

// The ribbon panel's caption is the solid dock colour, lightened to 108 percent while highlighted.
// For the slider, pressed takes precedence over hot: both pressed rows expect the same pair of
// colours.
TEST_F(KTVisualManager2003TabsTest, RibbonPanelCaptionAndSliderColours)
{
    CKTVisualManager2003 look(TRUE);
    EXPECT_EQ(look.GetTabCtrlBackColor(nullptr), look.m_clrToolbarGradientLight);
    for (BOOL highlighted : {FALSE, TRUE}) {
        CKTRibbonPanel panel;
        panel.m_bIsHighlighted = highlighted;
        Canvas canvas = Untouched();
        DcOf dc(canvas->dc());
        EXPECT_EQ(look.FillRibbonPanelCaption(dc.get(), &panel, CRect(0, 0, kWidth, kHeight)), globalData.clrBarText);
        ExpectSame(*canvas, *Solid(highlighted ? Scale(look.m_clrDockAreaDark, 108) : look.m_clrDockAreaDark),
                   highlighted ? "highlighted caption" : "caption");
    }
    const struct {
        BOOL hot, pressed;
        // At rest the frame uses the button's dark shadow, in the other states the bar's. These
        // are two separate palette entries with similar names.
        COLORREF frame, fill;
    } cases[] = {
        {FALSE, FALSE, globalData.clrBtnDkShadow, globalData.clrBarFace},
        {TRUE, FALSE, globalData.clrBarDkShadow, look.m_clrHighlightDnGradientLight},
        {TRUE, TRUE, globalData.clrBarDkShadow, look.m_clrHighlightDnGradientDark},
        {FALSE, TRUE, globalData.clrBarDkShadow, look.m_clrHighlightDnGradientDark},
    };
    for (const auto& c : cases) {
        // Starts from a value that no row expects, so an output the look failed to set is noticed.
        COLORREF frame = kNone, fill = kNone;
        look.GetRibbonSliderColors(nullptr, c.hot, c.pressed, FALSE, frame, fill);
        EXPECT_EQ(frame, c.frame) << c.hot << c.pressed;
        EXPECT_EQ(fill, c.fill) << c.hot << c.pressed;
    }
}

// Two vertical lines, the second one pixel right of and below the first. For the rectangle from
// (0, 4) to (10, 30) the centre column is 5: the separator line covers rows 4 to 28 there, and the
// highlight line rows 5 to 29 in column 6. The columns on either side stay clear.
TEST_F(KTVisualManager2003TabsTest, RibbonSeparatorIsAShiftedPairOfLines)
{
    CKTVisualManager2003 look(TRUE);
    PixelCanvas canvas(kWidth, -kHeight, kBackground);
    DcOf dc(canvas.dc());
    look.DrawRibbonSeparator(dc.get(), nullptr, CRect(0, 4, 10, 30));
    const int x = CRect(0, 4, 10, 30).CenterPoint().x;
    EXPECT_EQ(ColorAt(canvas, x, 4), themetest::PenColorOf(look.m_penSeparator));
    EXPECT_EQ(ColorAt(canvas, x, 28), themetest::PenColorOf(look.m_penSeparator));
    EXPECT_EQ(canvas.pixel(x, 29), kBackground);
    EXPECT_EQ(canvas.pixel(x + 1, 4), kBackground);
    EXPECT_EQ(ColorAt(canvas, x + 1, 5), themetest::PenColorOf(look.m_penBarHilite));
    EXPECT_EQ(ColorAt(canvas, x + 1, 29), themetest::PenColorOf(look.m_penBarHilite));
    EXPECT_EQ(canvas.pixel(x - 1, 15), kBackground);
    EXPECT_EQ(canvas.pixel(x + 2, 15), kBackground);
}

// An unchecked tab takes both colours from the flat look. A checked one sits on the dock colour,
// and its text turns white only if that colour is dark; otherwise the flat look's text stays.
TEST_F(KTVisualManager2003TabsTest, CheckedMdiTabOnDarkBackGetsWhiteText)
{
    CKTVisualManager2003 look(TRUE);
    CKTVisualManagerXP flat(TRUE);
    CKTRibbonCaptionMDITabsButton tab;
    EXPECT_EQ(look.GetRibbonMDITabBackColor(&tab), flat.GetRibbonMDITabBackColor(&tab));
    EXPECT_EQ(look.GetRibbonMDITabTextColor(&tab), flat.GetRibbonMDITabTextColor(&tab));
    tab.m_bIsChecked = TRUE;
    // Makes sure the two dock colours in the loop really fall on different sides of the darkness
    // test, so both branches run.
    ASSERT_TRUE(CKTDrawManager::IsDarkColor(RGB(20, 30, 60)));
    ASSERT_FALSE(CKTDrawManager::IsDarkColor(RGB(220, 230, 250)));
    for (COLORREF dock : {RGB(20, 30, 60), RGB(220, 230, 250)}) {
        // Overwrites the field of a finished look, so the answers below have to be worked out from
        // the field at the time of the call.
        look.m_clrDockAreaDark = dock;
        EXPECT_EQ(look.GetRibbonMDITabBackColor(&tab), dock);
        const COLORREF text = look.GetRibbonMDITabTextColor(&tab);
        const COLORREF expected = CKTDrawManager::IsDarkColor(dock) ? RGB(255, 255, 255)
                                                                    : flat.GetRibbonMDITabTextColor(&tab);
        EXPECT_EQ(text, expected);
    }
    // High contrast keeps the flat look's colours for the checked tab.
    globalData.bIsBlackHighContrast = TRUE;
    // The look was built before the flag was set, so it must read the flag on each call. The flag
    // is cleared by hand right after; EXPECT does not leave the test, so that line is reached.
    EXPECT_EQ(look.GetRibbonMDITabBackColor(&tab), flat.GetRibbonMDITabBackColor(&tab));
    EXPECT_EQ(look.GetRibbonMDITabTextColor(&tab), flat.GetRibbonMDITabTextColor(&tab));
    globalData.bIsBlackHighContrast = FALSE;
}

namespace {

// Wider than the fake window's tab area, which ends at column 160, so that painting past that edge
// is visible.
constexpr int kStripWidth = 170, kStripHeight = 24;

// Draws one tab on a fresh canvas. DrawTab works on a copy of the rectangle, which leaves the
// caller's constant free for reuse. The result owns its pixels: keep it in a variable before
// holding a reference into it.
Canvas DrawSlanted(CKTVisualManager2003& look, FakeTabWindow& tabs, const CRect& tabRect, int tab, BOOL active)
{
    Canvas canvas = std::make_unique<PixelCanvas>(kStripWidth, -kStripHeight, kBackground);
    DcOf dc(canvas->dc());
    CRect rect = tabRect;
    look.DrawTab(dc.get(), rect, tab, active, &tabs);
    return canvas;
}

// Loops over the strip's constants, so it is meant for canvases from DrawSlanted and not for the
// smaller ones above.
bool IsBlank(const PixelCanvas& canvas)
{
    for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 0; x < kStripWidth; ++x) {
            if (canvas.pixel(x, y) != kBackground) return false;
        }
    }
    return true;
}

}  // namespace

// A slanted tab is skipped as a whole when it does not fit into the tab area. The limit at the
// right depends on the tab: tab 1 is already dropped with its left edge at 135, whereas the first
// tab is still drawn from 145.
TEST_F(KTVisualManager2003TabsTest, SlantedTabsOutsideTheTabAreaAreNotDrawn)
{
    CKTVisualManager2003 look(TRUE);
    const struct {
        const char* name;
        CRect rect;
        int tab;
        BOOL active;
        bool drawn;
    } cases[] = {
        {"inside", CRect(40, 0, 100, 19), 1, FALSE, true},
        {"slant beyond the right edge", CRect(135, 0, 195, 19), 1, FALSE, false},
        {"first tab starts in reach", CRect(145, 0, 205, 19), 0, FALSE, true},
        {"wholly left of the area", CRect(-60, 0, 10, 19), 0, FALSE, false},
    };
    for (const auto& c : cases) {
        FakeTabWindow tabs;
        tabs.style = kSlanted;
        // A tab that none of the cases draws, so the fake's active tab agrees with the FALSE
        // passed to DrawTab.
        tabs.active = 3;
        EXPECT_EQ(!IsBlank(*DrawSlanted(look, tabs, c.rect, c.tab, c.active)), c.drawn) << c.name;
    }
}

// The tab runs from 120 to 190 and so crosses the end of the area at 160. Instead of being left
// open there, it gets a vertical outline in that column, and columns from 161 on stay untouched.
TEST_F(KTVisualManager2003TabsTest, SlantedTabCutAtTheAreaEdgeIsClosedThere)
{
    CKTVisualManager2003 look(TRUE);
    FakeTabWindow tabs;
    tabs.style = kSlanted;
    tabs.active = 0;
    const Canvas drawn = DrawSlanted(look, tabs, CRect(120, 0, 190, 19), 0, TRUE);
    const PixelCanvas& canvas = *drawn;
    // Starts at row 2 and ends with 18, the last row of the tab, leaving out the corner at the
    // top.
    for (int y = 2; y < 19; ++y) EXPECT_EQ(ColorAt(canvas, 160, y), globalData.clrBarDkShadow) << y;
    for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 161; x < kStripWidth; ++x) ASSERT_EQ(canvas.pixel(x, y), kBackground) << x << "," << y;
    }
}

// The four fakes share the style and differ in one setting each: none, hot tab, active tab, own
// colour. Active tab 3 is never drawn, so only the third fake draws its active tab.
TEST_F(KTVisualManager2003TabsTest, SlantedTabColours)
{
    CKTVisualManager2003 look(TRUE);
    ASSERT_EQ(look.m_clrHighlightAccent, kNone);
    const CRect rect(40, 0, 100, 19);
    FakeTabWindow plain, hot, active, own;
    for (FakeTabWindow* tabs : {&plain, &hot, &active, &own}) {
        tabs->style = kSlanted;
        tabs->active = 3;
    }
    hot.hot = 1;
    active.active = 1;
    own.ownColor = RGB(100, 200, 240);
    // The canvas needs a named owner because the reference on the next line points into it. Where
    // a canvas is used straight from the call, the temporary lives until the end of that
    // statement, which is long enough for a comparison.
    const Canvas restingCanvas = DrawSlanted(look, plain, rect, 1, FALSE);
    const PixelCanvas& resting = *restingCanvas;
    EXPECT_EQ(ColorAt(resting, 80, 15), look.m_clrToolbarGradientDark);
    EXPECT_EQ(ColorAt(resting, 80, 4), look.m_clrToolbarGradientLight);
    // Column 100 equals the rectangle's right, which is normally exclusive: the outline of a
    // slanted tab reaches one column further.
    EXPECT_EQ(ColorAt(resting, 100, 10), globalData.clrBarDkShadow) << "outline";
    EXPECT_EQ(ColorAt(resting, 70, 1), globalData.clrBarHilite) << "inner highlight";

    // Without a standard scheme the hot tab has no accent and looks as at rest.
    ExpectSame(*DrawSlanted(look, hot, rect, 1, FALSE), resting, "hot without accent");
    look.m_clrHighlightAccent = RGB(250, 180, 60);
    // The accent was set after the look had been built and after the first drawings, so it has to
    // be read while painting.
    EXPECT_EQ(ColorAt(*DrawSlanted(look, hot, rect, 1, FALSE), 80, 15), RGB(250, 180, 60));

    // The active tab takes the window colour and joins its page below.
    const Canvas openCanvas = DrawSlanted(look, active, rect, 1, TRUE);
    const PixelCanvas& open = *openCanvas;
    EXPECT_EQ(ColorAt(open, 80, 15), globalData.clrWindow);
    // The rectangle ends with row 18. The active tab fills row 19 as well, which removes the line
    // between it and the page.
    EXPECT_EQ(ColorAt(open, 80, 19), globalData.clrWindow);

    // Without the gradient option an own colour is lightened by a tenth throughout.
    look.m_bTabGradient = FALSE;
    const Canvas flatCanvas = DrawSlanted(look, own, CRect(40, 0, 100, 19), 2, FALSE);
    const PixelCanvas& flat = *flatCanvas;
    // Each channel grows by a tenth: 100 becomes 110, 200 becomes 220, and 240 would become 264
    // but is capped at 255. Rows 4 and 15 have the same colour, so there is no gradient.
    EXPECT_EQ(ColorAt(flat, 80, 4), RGB(110, 220, 255));
    EXPECT_EQ(ColorAt(flat, 80, 15), RGB(110, 220, 255));
}

// A resting button must look like a hole onto the strip: inside its rectangle the pixels equal
// those of the painted strip at the same coordinates, and outside nothing changes. A gradient
// squeezed into the button's own height would fail.
TEST_F(KTVisualManager2003TabsTest, TabButtonsContinueTheStrip)
{
    CKTVisualManager2003 look(TRUE);
    FakeTabWindow tabs;
    const CRect button(100, 2, 116, 18);
    PixelCanvas strip(kStripWidth, -kStripHeight, kBackground), mine(kStripWidth, -kStripHeight, kBackground);
    {
        DcOf dc(strip.dc());
        look.FillTabsBackground(dc.get(), &tabs, tabs.GetTabAreaRect());
    }
    {
        DcOf dc(mine.dc());
        look.FillTabButton(dc.get(), &tabs, button, FALSE, FALSE);
    }
    for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 0; x < kStripWidth; ++x) {
            // PtInRect leaves out the right and bottom edges, as GDI fills do, so the button
            // covers columns 100 to 115 and rows 2 to 17.
            const bool inside = button.PtInRect(CPoint(x, y)) != FALSE;
            ASSERT_EQ(mine.pixel(x, y), inside ? strip.pixel(x, y) : kBackground) << x << "," << y;
        }
    }

    // Hot buttons of slanted windows take the highlight gradients.
    tabs.style = kSlanted;
    for (BOOL pressed : {FALSE, TRUE}) {
        Canvas canvas = Untouched();
        DcOf dc(canvas->dc());
        // The hot flag is on in both passes, so the pressed pass also shows that pressed wins over
        // hot.
        look.FillTabButton(dc.get(), &tabs, CRect(0, 0, kWidth, kHeight), pressed, TRUE);
        ExpectSame(*canvas,
                   pressed ? *Gradient(look.m_clrHighlightDnGradientLight, look.m_clrHighlightDnGradientDark)
                           : *Gradient(look.m_clrHighlightGradientLight, look.m_clrHighlightGradientDark),
                   pressed ? "pressed" : "hot");
    }
}

// A button on the strip paints itself: the strip's gradient behind it is
// taken at the button's place in the strip, not at the strip's origin.
TEST_F(KTVisualManager2003TabsTest, AButtonPaintingItselfShowsTheStripBehindItsOwnPlace)
{
    // Here the button has a window of its own, and its DC starts at (0, 0) instead of at its place
    // in the strip. The look must work out the offset from the window being painted: the button's
    // pixel (0, 0) has to match the strip's pixel (100, 4).
    CKTVisualManager2003 look(TRUE);
    FakeTabWindow tabs;
    ASSERT_TRUE(tabs.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 160, 40), nullptr, 0));
    const CRect place(100, 4, 116, 18);
    CWnd button;
    ASSERT_TRUE(button.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, place, &tabs, 1));
    PixelCanvas strip(160, -20, kBackground), mine(place.Width(), -place.Height(), kBackground);
    {
        DcOf dc(strip.dc());
        look.FillTabsBackground(dc.get(), &tabs, tabs.GetTabAreaRect());
    }
    // The gradient changes from row to row, so the vertical offset of 4 is what the comparison can
    // detect. If rows 0 and 4 had the same colour, a missing offset could pass.
    ASSERT_NE(strip.pixel(0, 4), strip.pixel(0, 0)) << "the strip's gradient runs down";
    {
        // Tells the look which window is painting. The entry sits in the shared globalData and has
        // to be popped again while the button's handle is still valid.
        ASSERT_TRUE(globalData.PushPaintingWindow(button.GetSafeHwnd()));
        DcOf dc(mine.dc());
        look.FillTabButton(dc.get(), &tabs, CRect(0, 0, place.Width(), place.Height()), FALSE, FALSE);
        globalData.PopPaintingWindow(button.GetSafeHwnd());
    }
    for (int y = 0; y < place.Height(); ++y) {
        for (int x = 0; x < place.Width(); ++x) {
            ASSERT_EQ(mine.pixel(x, y), strip.pixel(place.left + x, place.top + y)) << x << "," << y;
        }
    }
    // Child first, since destroying the tab window would destroy the button's window too.
    button.DestroyWindow();
    tabs.DestroyWindow();
}

// A tab at rest, or one that is hot but disabled, paints nothing, yet the call still returns the
// bar text colour. The other states fill a gradient with an outline around it, and only an active
// tab that is also hot gets a second, inner line.
TEST_F(KTVisualManager2003TabsTest, RibbonTabPaintedOnlyWhenActiveOrHot)
{
    CKTVisualManager2003 look(TRUE);
    const CRect whole(10, 0, 70, 26);
    // The painted part begins three rows below the tab's top; the rows above stay as they were.
    const CRect gradientRect(10, 3, 70, 26);
    // Middle of the tab, clear of the outlines at the sides. Together with row 20 it gives two
    // points of the gradient, enough to notice swapped end colours.
    const int midX = 40, midY = 14;
    const struct {
        const char* name;
        BOOL active, hot, disabled;
        COLORREF start, finish;
        bool inner;
    } cases[] = {
        {"at rest", FALSE, FALSE, FALSE, kNone, kNone, false},
        {"hot but disabled", FALSE, TRUE, TRUE, kNone, kNone, false},
        {"hot", FALSE, TRUE, FALSE, look.m_clrHighlightGradientLight, look.m_clrHighlightGradientDark, false},
        {"active", TRUE, FALSE, FALSE, globalData.clrBarFace, Scale(globalData.clrBarFace, 120), false},
        {"active and hot", TRUE, TRUE, FALSE, globalData.clrBarFace, look.m_clrHighlightGradientDark, true},
    };
    for (const auto& c : cases) {
        CKTRibbonTab tab;
        tab.m_rect = whole;
        tab.m_bIsHighlighted = c.hot;
        tab.m_bIsDisabled = c.disabled;
        PixelCanvas canvas(80, -30, kBackground), reference(80, -30, kBackground);
        {
            DcOf dc(canvas.dc());
            EXPECT_EQ(look.DrawRibbonTab(dc.get(), &tab, c.active), globalData.clrBarText) << c.name;
        }
        // kNone as the start colour marks the cases that must leave the whole canvas alone, so no
        // reference is needed.
        if (c.start == kNone) {
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 80; ++x) ASSERT_EQ(canvas.pixel(x, y), kBackground) << c.name;
            }
            continue;
        }
        {
            DcOf dc(reference.dc());
            CKTDrawManager(*dc.get()).PaintLinearGradient(gradientRect, c.start, c.finish, TRUE);
        }
        EXPECT_EQ(canvas.pixel(midX, midY), reference.pixel(midX, midY)) << c.name;
        EXPECT_EQ(canvas.pixel(midX, 20), reference.pixel(midX, 20)) << c.name;
        EXPECT_EQ(ColorAt(canvas, 11, midY), globalData.clrBarShadow) << c.name << " outline";
        EXPECT_EQ(ColorAt(canvas, midX, 3), globalData.clrBarShadow) << c.name << " outline";
        EXPECT_EQ(canvas.pixel(5, midY), kBackground) << c.name;
        EXPECT_EQ(canvas.pixel(midX, 1), kBackground) << c.name;
        if (c.inner) {
            // Column 12 is next to the outline in column 11. For the other states the same pixel
            // must already belong to the gradient.
            EXPECT_EQ(ColorAt(canvas, 12, midY), look.m_clrHighlightGradientLight) << c.name;
        } else {
            EXPECT_EQ(canvas.pixel(12, midY), reference.pixel(12, midY)) << c.name;
        }
    }
}

// The caption is a gradient over its own rectangle, with a separator one pixel wide below it at
// each end of the tabs it belongs to. The whole canvas is compared, so extra painting anywhere
// fails the test.
TEST_F(KTVisualManager2003TabsTest, ContextCaptionGradientAndSeparators)
{
    CKTVisualManager2003 look(TRUE);
    CKTRibbonContextCaption caption;
    caption.m_rect = CRect(10, 0, 70, 12);
    caption.m_rectTabs = CRect(0, 12, 80, 30);
    // Right end of the tabs, exclusive: the right separator lies in column 69, the left one in the
    // caption's first column, 10.
    caption.m_nRightTabX = 70;
    PixelCanvas canvas(80, -30, kBackground), reference(80, -30, kBackground);
    {
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.DrawRibbonContextCaption(dc.get(), &caption), globalData.clrBarText);
    }
    {
        DcOf dc(reference.dc());
        CKTDrawManager draw(*dc.get());
        draw.PaintLinearGradient(CRect(10, 0, 70, 12), globalData.clrBarLight, globalData.clrBarFace, TRUE);
        // The separators start at row 12, directly under the caption, and stop at row 24, short of
        // the tab row's bottom at 30.
        draw.PaintLinearGradient(CRect(10, 12, 11, 24), globalData.clrBarShadow, globalData.clrBarDkShadow, TRUE);
        draw.PaintLinearGradient(CRect(69, 12, 70, 24), globalData.clrBarShadow, globalData.clrBarDkShadow, TRUE);
    }
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) ASSERT_EQ(canvas.pixel(x, y), reference.pixel(x, y)) << x << "," << y;
    }
}

// The first element alone decides. The group with a group item followed by a plain one is framed,
// the reverse order is not, and an empty or null group is handled like a group without a frame.
// The quick access toolbar is never framed, even if all its items are group items.
TEST_F(KTVisualManager2003TabsTest, ButtonsGroupFramedWhenItsFirstItemIsAGroupItem)
{
    // The groups own their items.
    const auto item = [](bool groupLook) {
        auto* element = new CKTBaseRibbonElement;
        element->m_bGroupLook = groupLook ? TRUE : FALSE;
        return element;
    };
    CKTRibbonButtonsGroup framed, firstPlain, empty;
    framed.AddElement(item(true));
    framed.AddElement(item(false));
    firstPlain.AddElement(item(false));
    firstPlain.AddElement(item(true));
    QuickAccessToolbar toolbar;
    toolbar.AddElement(item(true));
    toolbar.AddElement(item(true));
    const struct {
        const char* name;
        CKTRibbonButtonsGroup* group;
        bool highContrast;
        bool framed;
    } cases[] = {
        {"group items", &framed, false, true},
        {"first item not a group item", &firstPlain, false, false},
        {"empty group", &empty, false, false},
        {"quick access toolbar", &toolbar, false, false},
        {"no group", nullptr, false, false},
        {"group items, basic colours", &framed, true, true},  // last: high contrast stays on
    };
    const CRect rect(0, 0, kWidth, 20);
    for (const auto& c : cases) {
        if (c.highContrast) themetest::UseBlackHighContrast();
        CKTVisualManager2003 look(TRUE);
        PixelCanvas canvas(kWidth, -kHeight, kBackground);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.DrawRibbonButtonsGroup(dc.get(), c.group, rect), kNone) << c.name;
        // Unframed cases expect the background at the very same four points. The ASSERT that
        // follows keeps the frame colour distinct from that grey, so the two expectations cannot
        // coincide.
        const COLORREF frame = c.framed ? look.m_clrToolbarGradientDark : RGB(128, 128, 128);
        ASSERT_NE(look.m_clrToolbarGradientDark, RGB(128, 128, 128)) << c.name;
        // One pixel inside the rectangle on every side, hollow.
        EXPECT_EQ(ColorAt(canvas, 1, 10), frame) << c.name;
        // The frame runs one pixel inside the 24 by 20 rectangle: columns 1 and 22, rows 1 and 18.
        EXPECT_EQ(ColorAt(canvas, kWidth - 2, 10), frame) << c.name;
        EXPECT_EQ(ColorAt(canvas, 12, 1), frame) << c.name;
        EXPECT_EQ(ColorAt(canvas, 12, 18), frame) << c.name;
        EXPECT_EQ(canvas.pixel(0, 10), kBackground) << c.name;
        EXPECT_EQ(canvas.pixel(kWidth - 1, 10), kBackground) << c.name;
        EXPECT_EQ(canvas.pixel(12, 0), kBackground) << c.name;
        EXPECT_EQ(canvas.pixel(12, 19), kBackground) << c.name;
        EXPECT_EQ(canvas.pixel(12, 10), kBackground) << c.name;
    }
    CKTVisualManager2003 look(TRUE);
    // A null DC is accepted here even with a group that would be framed, and the answer is still
    // no text colour. High contrast is still on from the last case.
    EXPECT_EQ(look.DrawRibbonButtonsGroup(nullptr, &framed, rect), kNone);
}
