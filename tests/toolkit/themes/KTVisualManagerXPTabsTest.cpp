/*
 * Checks how CKTVisualManagerXP draws tab windows, tab controls and the area behind the tabs. A
 * FakeTabWindow supplies the state the look asks for, such as the tabs' side, own colours and MDI
 * state, and the result is read from a grey canvas. Two derived classes exercise the override
 * points: TintedXP replaces the tab colours and counts dialog fills, and FramingTabCtrl claims a
 * frame for its tabs. Where the base look should do the work, the same call goes to
 * CKTVisualManager and the two canvases are compared.
 */
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "FakeTabWindow.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManagerXP.h"

namespace kt_visual_manager_xp_tabs_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

constexpr uint32_t kBackground = 0xFF808080u;

using FakeTabs = themetest::FakeTabWindow;

class KTVisualManagerXPTabsTest : public ::testing::Test {
protected:
    void SetUp() override { themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215)); }
    void TearDown() override { themetest::RestoreSystem(); }
};

// Tabs are 40 apart but 39 wide, which leaves a free column after each for its line. Tab 2 covers
// x 80 to 118, and its line falls on its right value, 119.
CRect TabRect(int tab) { return CRect(tab * 40, 2, tab * 40 + 39, 18); }

}  // namespace

// The line at a tab's right edge: never before the active tab, after the last only with the option.
TEST_F(KTVisualManagerXPTabsTest, SeparatorsBetweenInactiveTabs)
{
    // Tab 0 stands before the active tab and tab 3 is the last one. The option matters only for
    // tab 3; tab 2 has its line either way.
    const struct {
        int tab;
        BOOL lineAfterLast;
        bool line;
    } cases[] = {
        {0, TRUE, false}, {2, TRUE, true}, {3, TRUE, true}, {3, FALSE, false}, {2, FALSE, true},
    };
    for (const auto& c : cases) {
        CKTVisualManagerXP look(TRUE);
        look.m_bDrawLastTabLine = c.lineAfterLast;
        FakeTabs tabs;
        PixelCanvas canvas(170, -24, kBackground);
        DcOf dc(canvas.dc());
        // DrawTab gets an lvalue, so the checks below ask TabRect again and do not rely on this
        // copy being unchanged.
        CRect rect = TabRect(c.tab);
        look.DrawTab(dc.get(), rect, c.tab, FALSE, &tabs);
        const COLORREF at = ColorAt(canvas, TabRect(c.tab).right, 10);
        if (c.line) {
            EXPECT_EQ(at, globalData.clrBarShadow) << "tab " << c.tab;
        } else {
            EXPECT_EQ(canvas.pixel(TabRect(c.tab).right, 10), kBackground) << "tab " << c.tab;
        }
    }
}

TEST_F(KTVisualManagerXPTabsTest, ActiveTabOpensTowardThePages)
{
    for (BOOL onTop : {TRUE, FALSE}) {
        CKTVisualManagerXP look(TRUE);
        FakeTabs tabs;
        tabs.onTop = onTop;
        PixelCanvas canvas(170, -24, kBackground);
        DcOf dc(canvas.dc());
        CRect rect = TabRect(1);
        look.DrawTab(dc.get(), rect, 1, TRUE, &tabs);
        const CRect tab = TabRect(1);
        // The face reaches one pixel past the tab on the pages' side.
        const int beyond = onTop ? tab.bottom : tab.top - 1;
        EXPECT_EQ(ColorAt(canvas, tab.CenterPoint().x, beyond), globalData.clrBarFace) << onTop;
        EXPECT_EQ(ColorAt(canvas, tab.CenterPoint().x, tab.CenterPoint().y), globalData.clrBarFace) << onTop;
        EXPECT_EQ(ColorAt(canvas, tab.right, tab.CenterPoint().y), globalData.clrBarText) << "dark right edge";
        EXPECT_EQ(ColorAt(canvas, tab.left, tab.CenterPoint().y), globalData.clrBarHilite) << "light left edge";
    }
}

TEST_F(KTVisualManagerXPTabsTest, OwnColourFillsOnlyInactiveTabs)
{
    CKTVisualManagerXP look(TRUE);
    FakeTabs tabs;
    tabs.ownColor = RGB(200, 40, 40);
    PixelCanvas canvas(40, -20, kBackground);
    DcOf dc(canvas.dc());
    look.FillTabInterior(dc.get(), CRect(0, 0, 40, 20), &globalData.brBarFace, 2, FALSE, &tabs);
    EXPECT_EQ(ColorAt(canvas, 20, 10), RGB(200, 40, 40));
    // Painted over the first fill on the same canvas, so the bar face shows that an active tab
    // ignores its own colour and uses the brush passed in.
    look.FillTabInterior(dc.get(), CRect(0, 0, 40, 20), &globalData.brBarFace, 2, TRUE, &tabs);
    EXPECT_EQ(ColorAt(canvas, 20, 10), globalData.clrBarFace);
    PixelCanvas plain(40, -20, kBackground);
    DcOf plainDc(plain.dc());
    // Tab 1, unlike tab 2, has no colour of its own, and an inactive tab then does not fall back
    // to the brush passed in.
    look.FillTabInterior(plainDc.get(), CRect(0, 0, 40, 20), &globalData.brBarFace, 1, FALSE, &tabs);
    EXPECT_EQ(plain.pixel(20, 10), kBackground) << "an inactive tab without a colour is not filled";
}

// A tab window with any coloured tab is the base look's, whatever its style.
TEST_F(KTVisualManagerXPTabsTest, ColouredTabsAreDrawnByTheBaseLook)
{
    CKTVisualManagerXP look(TRUE);
    CKTVisualManager base(TRUE);
    FakeTabs tabs;
    tabs.coloured = TRUE;
    // Both looks draw the same active tab on equal canvases, and any pixel the flat look paints
    // its own way fails the comparison.
    PixelCanvas flat(170, -24, kBackground), plain(170, -24, kBackground);
    {
        DcOf dc(flat.dc());
        CRect rect = TabRect(1);
        look.DrawTab(dc.get(), rect, 1, TRUE, &tabs);
    }
    {
        DcOf dc(plain.dc());
        CRect rect = TabRect(1);
        base.DrawTab(dc.get(), rect, 1, TRUE, &tabs);
    }
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 170; ++x) ASSERT_EQ(flat.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
    }
}

TEST_F(KTVisualManagerXPTabsTest, TabsAreaColourFollowsTheMdiState)
{
    // Only an MDI tab window whose group is not active gets the shadow. Outside MDI the pressed
    // highlight is used even though groupActive is FALSE.
    const struct {
        BOOL mdi, groupActive;
        bool shadow;
    } cases[] = {{FALSE, FALSE, false}, {TRUE, TRUE, false}, {TRUE, FALSE, true}};
    for (const auto& c : cases) {
        CKTVisualManagerXP look(TRUE);
        FakeTabs tabs;
        tabs.mdi = c.mdi;
        tabs.groupActive = c.groupActive;
        PixelCanvas canvas(20, -10, kBackground);
        DcOf dc(canvas.dc());
        look.FillTabsArea(dc.get(), &tabs, CRect(0, 0, 20, 10));
        EXPECT_EQ(ColorAt(canvas, 5, 5), c.shadow ? globalData.clrBarShadow : look.m_clrHighlightPressed) << c.mdi;
        // Painted over the area just checked; this background has the same colour in all three
        // states.
        look.FillTabsBackground(dc.get(), &tabs, CRect(0, 0, 20, 10));
        EXPECT_EQ(ColorAt(canvas, 5, 5), look.m_clrTabArea);
    }
}

namespace {

// A look built on the flat one that names its own tab colours and records the
// dialog backgrounds it is asked to fill.
class TintedXP : public CKTVisualManagerXP {
public:
    TintedXP() : CKTVisualManagerXP(TRUE) {}
    // Three clearly different colours, so the test can tell which output of GetTabColors ended up
    // on which part of the tab.
    static constexpr COLORREF kFace = RGB(10, 200, 30), kText = RGB(200, 0, 100), kLight = RGB(250, 250, 0);
    // A member and not a local, because GetTabColors hands out its address and the caller uses the
    // brush after the call returns.
    CBrush faceBrush{kFace};
    int dialogFills = 0;
    void GetTabColors(CWnd*, BOOL, COLORREF& face, COLORREF& dark, COLORREF& text, COLORREF& highlight,
                      COLORREF& darkShadow, COLORREF& light, CBrush*& brush, CBrush*& darkBrush) override
    {
        face = kFace;
        // This and the other near-black outputs are colours no check expects, so mixing up two
        // outputs shows as a mismatch.
        dark = RGB(1, 2, 3);
        text = kText;
        highlight = kLight;
        darkShadow = RGB(4, 5, 6);
        light = RGB(7, 8, 9);
        brush = &faceBrush;
        darkBrush = &faceBrush;
    }
    BOOL FillDialogBackground(CDC* dc, CWnd* dialog, CRect rect) override
    {
        ++dialogFills;
        // Passes the call on, so the painting stays that of the flat look and only the count is
        // added.
        return CKTVisualManagerXP::FillDialogBackground(dc, dialog, rect);
    }
};

class FramingTabCtrl : public CKTTabCtrl {
public:
    // Says yes for every tab and state, so even a resting tab counts as having its own frame.
    BOOL HasOwnTabFrame(int, BOOL, BOOL) const override { return TRUE; }
};

}  // namespace

// The looks built on this one tint 3-D tab windows through their tab colours.
TEST_F(KTVisualManagerXPTabsTest, TheActiveTabTakesTheLooksTabColours)
{
    TintedXP look;
    FakeTabs tabs;
    PixelCanvas canvas(170, -24, kBackground);
    DcOf dc(canvas.dc());
    CRect rect = TabRect(1);
    look.DrawTab(dc.get(), rect, 1, TRUE, &tabs);
    const CRect tab = TabRect(1);
    EXPECT_EQ(ColorAt(canvas, tab.CenterPoint().x, tab.CenterPoint().y), TintedXP::kFace);
    EXPECT_EQ(ColorAt(canvas, tab.right, tab.CenterPoint().y), TintedXP::kText);
    // kLight is handed out as the highlight output, not as light, so the left edge is drawn in the
    // highlight colour.
    EXPECT_EQ(ColorAt(canvas, tab.left, tab.CenterPoint().y), TintedXP::kLight);
}

// A pressed tab that is not the active one shows the pressed highlight, framed.
TEST_F(KTVisualManagerXPTabsTest, TabControlTabsShowPressedHotAndResting)
{
    CKTVisualManagerXP look(TRUE);
    // Pressed outranks hot on an inactive tab, but the active tab shows the plain highlight even
    // while pressed. The resting tab alone is edged in clrBarDkShadow.
    const struct {
        const char* name;
        BOOL selected, hot, pressed;
        COLORREF inside, edge;
    } cases[] = {
        {"pressed", FALSE, FALSE, TRUE, look.m_clrHighlightPressed, look.m_clrHighlightBorder},
        {"pressed and hot", FALSE, TRUE, TRUE, look.m_clrHighlightPressed, look.m_clrHighlightBorder},
        {"active and pressed", TRUE, FALSE, TRUE, look.m_clrHighlight, look.m_clrHighlightBorder},
        {"hot", FALSE, TRUE, FALSE, look.m_clrHighlight, look.m_clrHighlightBorder},
        {"resting", FALSE, FALSE, FALSE, globalData.clrBarFace, globalData.clrBarDkShadow},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(40, -24, kBackground);
        DcOf dc(canvas.dc());
        look.DrawTabCtrlTab(dc.get(), nullptr, CRect(0, 0, 40, 24), c.selected, c.hot, c.pressed, FALSE);
        EXPECT_EQ(ColorAt(canvas, 20, 12), c.inside) << c.name;
        EXPECT_EQ(ColorAt(canvas, 0, 12), c.edge) << c.name;
    }
}

// Flat tab windows frame a live button in one dark line; other styles raise or sink it.
TEST_F(KTVisualManagerXPTabsTest, FlatTabWindowsFrameTheirButtonsInOneDarkLine)
{
    CKTVisualManagerXP look(TRUE);
    FakeTabs tabs;
    tabs.style = 1;
    // Called without a tab window, these two states swap the colours of the edges. A flat tab
    // window gets the same dark line on both edges in either state.
    for (const UINT state : {0x40u, 0x41u}) {
        PixelCanvas canvas(16, -16, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 16, 16);
        look.DrawTabButtonBorder(dc.get(), rect, FALSE, state, &tabs);
        EXPECT_EQ(ColorAt(canvas, 5, 0), globalData.clrBarDkShadow) << state;
        EXPECT_EQ(ColorAt(canvas, 15, 5), globalData.clrBarDkShadow) << state;
    }
    PixelCanvas resting(16, -16, kBackground);
    DcOf dc(resting.dc());
    CRect rect(0, 0, 16, 16);
    look.DrawTabButtonBorder(dc.get(), rect, FALSE, 0, &tabs);
    EXPECT_EQ(resting.pixel(5, 0), kBackground) << "a resting button has no frame";
}

// A tab control that frames a resting tab itself gets the whole frame, not the trailing line.
TEST_F(KTVisualManagerXPTabsTest, ATabControlThatFramesItsTabsGetsTheWholeFrame)
{
    CKTVisualManagerXP look(TRUE);
    CKTTabCtrl plain;
    FramingTabCtrl framing;
    for (CKTTabCtrl* control : {static_cast<CKTTabCtrl*>(&plain), static_cast<CKTTabCtrl*>(&framing)}) {
        PixelCanvas canvas(40, -24, kBackground);
        DcOf dc(canvas.dc());
        look.DrawTabCtrlFrame(dc.get(), control, CRect(2, 2, 30, 20), 0, FALSE, FALSE, FALSE, FALSE);
        const bool own = control == &framing;
        // The rect starts at y 2, so (15, 2) is on its top edge. Its right side is 30, so (30, 10)
        // is the column just past it, where the trailing line goes.
        EXPECT_EQ(canvas.pixel(15, 2) != kBackground, own) << "top edge, own frame " << own;
        EXPECT_NE(canvas.pixel(30, 10), kBackground) << "the trailing side is drawn either way";
    }
}

// Where the parent paints behind the tabs, the look's dialog background fills them.
TEST_F(KTVisualManagerXPTabsTest, AParentBackgroundGoesThroughTheLooksDialogFill)
{
    TintedXP look;
    FakeTabs tabs;
    tabs.buttonFace = TRUE;
    // With this set, the look hands the fill to its virtual FillDialogBackground, which is how a
    // derived look such as TintedXP gets to paint there.
    tabs.parentBackground = TRUE;
    PixelCanvas canvas(20, -10, kBackground);
    DcOf dc(canvas.dc());
    look.FillTabsBackground(dc.get(), &tabs, CRect(0, 0, 20, 10));
    look.FillTabButton(dc.get(), &tabs, CRect(0, 0, 20, 10), FALSE, FALSE);
    // One fill comes from the tabs background and one from the tab button.
    EXPECT_EQ(look.dialogFills, 2);
}

}  // namespace kt_visual_manager_xp_tabs_test
