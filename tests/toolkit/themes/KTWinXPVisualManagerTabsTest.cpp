/*
 * Checks how CKTWinXPVisualManager paints tabs, their close buttons and the strip behind them when
 * a visual style is active. A ScriptedUxTheme stands in for the system's style: it records theme
 * drawing in `draws`, and FillFor gives the colour a part and state should leave on a PixelCanvas.
 * A typical test sets up the scripted theme, creates the look, describes a tab window through
 * FakeTabWindow's fields, calls one drawing method, then compares the recorded call and sometimes
 * a pixel. The static m_bThemedTabs switch is shared by all the tests, so the fixture turns it off
 * after each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/afxgdi/Dc.h"

#include "FakeTabWindow.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

namespace kt_win_xp_visual_manager_tabs_test {

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;
using themetest::FakeTabWindow;

namespace {

// Each colour channel is 0x80, so an untouched pixel reads back as RGB(128, 128, 128), the value
// the focus check compares with.
constexpr uint32_t kBackground = 0xFF808080u;

class KTWinXPVisualManagerTabsTest : public ::testing::Test {
protected:
    void SetUp() override { themetest::RestoreSystem(); }
    void TearDown() override
    {
        // The switch is static and outlives the look that read it; left on, it would leak into
        // tests that never set it, such as the close button one.
        CKTWinXPVisualManager::m_bThemedTabs = FALSE;
        themetest::RestoreSystem();
    }
};

// Counts only calls for the "TAB" class, so parts drawn from other classes don't affect the
// result.
int TabDraws(const ScriptedUxTheme& theme)
{
    int count = 0;
    for (const ThemeDrawCall& call : theme.draws) count += call.className == "TAB" ? 1 : 0;
    return count;
}

}  // namespace

TEST_F(KTWinXPVisualManagerTabsTest, OnlyPlainThreeDTabWindowsTakeTheTabStyle)
{
    // With the switch on, only styles 0 and 3 get the themed tab. The last row repeats style 0
    // with the switch off, showing that the style alone is not enough.
    const struct {
        BOOL themedTabs;
        int style;
        bool themed;
    } cases[] = {
        {TRUE, 0, true},  {TRUE, 3, true},  {TRUE, 1, false},  {TRUE, 4, false},  {TRUE, 5, false},
        {TRUE, 6, false}, {TRUE, 8, false}, {TRUE, 9, false},  {TRUE, 10, false}, {FALSE, 0, false},
    };
    for (const auto& c : cases) {
        // A fresh theme for each row starts with an empty record, so the count below belongs to
        // this row alone. It is declared before the look and therefore outlives it.
        ScriptedUxTheme theme;
        CKTWinXPVisualManager::m_bThemedTabs = c.themedTabs;
        CKTWinXPVisualManager look(TRUE);
        FakeTabWindow tabs;
        tabs.style = c.style;
        PixelCanvas canvas(60, -30, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 40, 20);
        look.DrawTab(dc.get(), rect, 1, FALSE, &tabs);
        const std::string where = std::to_string(c.themedTabs) + "/" + std::to_string(c.style);
        EXPECT_EQ(TabDraws(theme) == 1, c.themed) << where;
        // Wider than the themed rows: styles 6, 8, 9 and 10 get no themed tab, yet they must still
        // refuse the focus. Styles 1, 4 and 5 are left out of this check.
        if (c.themedTabs && c.style != 1 && c.style != 4 && c.style != 5) {
            // A separate canvas is needed because the first may already hold a painted tab, which
            // would hide whether the focus call drew anything.
            PixelCanvas focus(20, -20, kBackground);
            DcOf focusDc(focus.dc());
            EXPECT_FALSE(look.DrawTabActiveFocus(focusDc.get(), CRect(0, 0, 10, 10), &tabs)) << where;
            EXPECT_EQ(themetest::ColorAt(focus, 5, 5), RGB(128, 128, 128)) << where << ": no focus drawn";
        }
    }
}

// Themed tabs show the tab under the mouse hot, so the look asks tab
// windows to track it; the slanted tabs have nothing hot to show.
TEST_F(KTWinXPVisualManagerTabsTest, HotTrackingIsWantedOnlyWithThemedTabs)
{
    for (BOOL themedTabs : {TRUE, FALSE}) {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager::m_bThemedTabs = themedTabs;
        CKTWinXPVisualManager look(TRUE);
        // Compares the BOOL values themselves, so a nonzero result other than TRUE would fail.
        EXPECT_EQ(look.IsTabHotTrackingWanted(), themedTabs);
        EXPECT_FALSE(look.IsSlantedTabHotTracked());
    }
}

TEST_F(KTWinXPVisualManagerTabsTest, TabPartsStatesAndRectangles)
{
    // Tab 0 uses part 2 and the others part 1. State 3 for the active tab wins over state 2 for
    // the hot one, as the third row is both. From the rectangle (10, 5, 50, 25), the right edge
    // always grows by one to 51; an active tab also grows by 2 towards the page, down to 27 with
    // tabs on top or up to 3 with tabs below.
    const struct {
        const char* name;
        int tab;
        BOOL active;
        int hot;
        BOOL onTop;
        int part, state;
        CRect drawn;
    } cases[] = {
        {"first tab", 0, FALSE, -1, TRUE, 2, 1, CRect(10, 5, 51, 25)},
        {"hot tab", 1, FALSE, 1, TRUE, 1, 2, CRect(10, 5, 51, 25)},
        {"active on top", 1, TRUE, 1, TRUE, 1, 3, CRect(10, 5, 51, 27)},
        {"active below", 2, TRUE, -1, FALSE, 1, 3, CRect(10, 3, 51, 25)},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager::m_bThemedTabs = TRUE;
        CKTWinXPVisualManager look(TRUE);
        FakeTabWindow tabs;
        tabs.hot = c.hot;
        tabs.onTop = c.onTop;
        PixelCanvas canvas(80, -40, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(10, 5, 50, 25);
        look.DrawTab(dc.get(), rect, c.tab, c.active, &tabs);
        // Must be an ASSERT: it leaves the test before draws[0] is read from an empty record.
        ASSERT_EQ(TabDraws(theme), 1) << c.name;
        EXPECT_EQ(theme.draws[0].part, c.part) << c.name;
        EXPECT_EQ(theme.draws[0].state, c.state) << c.name;
        EXPECT_EQ(CRect(theme.draws[0].rect), c.drawn) << c.name;
        EXPECT_EQ(themetest::ColorAt(canvas, 30, 15), ScriptedUxTheme::FillFor("TAB", c.part, c.state)) << c.name;
    }
}

// A tab's own close button is the window style's small close button; a tab
// window that takes no clicks shows it disabled.
TEST_F(KTWinXPVisualManagerTabsTest, ATabsCloseButtonIsDisabledWithItsTabWindow)
{
    // Disabled wins over pressed, and pressed over hot: the fourth row is hot and pressed but
    // still expects state 4.
    const struct {
        BOOL enabled, hot, pressed;
        int state;
        const char* why;
    } cases[] = {
        {TRUE, FALSE, FALSE, 1, "at rest"},
        {TRUE, TRUE, FALSE, 2, "hot"},
        {TRUE, TRUE, TRUE, 3, "pressed"},
        {FALSE, TRUE, TRUE, 4, "the tab window is disabled"},
        {FALSE, FALSE, FALSE, 4, "disabled at rest"},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        FakeTabWindow tabs;
        // EnableWindow needs a real window handle, so here the fake is created as a window,
        // without WS_VISIBLE.
        ASSERT_TRUE(tabs.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 160, 40), nullptr, 0));
        tabs.EnableWindow(c.enabled);
        tabs.closeRect = CRect(34, 7, 46, 19);
        tabs.closeHot = c.hot;
        tabs.closePressed = c.pressed;
        PixelCanvas canvas(80, -40, kBackground);
        DcOf dc(canvas.dc());
        look.DrawTabContent(dc.get(), CRect(10, 5, 50, 25), 1, FALSE, &tabs, COLORREF(-1));
        // Exactly one call is allowed, so drawing the content must not draw the themed tab again.
        ASSERT_EQ(theme.draws.size(), 1u) << c.why;
        EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"WINDOW", 19, c.state, tabs.closeRect, 0})) << c.why;
        EXPECT_EQ(themetest::ColorAt(canvas, 40, 12), ScriptedUxTheme::FillFor("WINDOW", 19, c.state)) << c.why;
        tabs.DestroyWindow();
    }
}

// A button on the strip paints itself: the style's pane behind it is placed
// in the button's coordinates, so it continues the strip around the button.
TEST_F(KTWinXPVisualManagerTabsTest, AButtonPaintingItselfShowsThePaneAtItsOwnPlace)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager::m_bThemedTabs = TRUE;
    CKTWinXPVisualManager look(TRUE);
    FakeTabWindow tabs;
    ASSERT_TRUE(tabs.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 160, 40), nullptr, 0));
    CWnd button;
    ASSERT_TRUE(button.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(100, 2, 116, 18), &tabs, 1));
    const struct {
        bool buttonPaints;
        CRect pane;
    } cases[] = {
        // the strip: the client down to the tab area's bottom, grown by 10 right and 2 down
        {true, CRect(-100, -2, 70, 20)},
        {false, CRect(0, 0, 170, 22)},
    };
    for (const auto& c : cases) {
        // Both rows share one theme, so the earlier row's call has to be dropped before counting.
        theme.draws.clear();
        PixelCanvas canvas(16, -16, kBackground);
        if (c.buttonPaints) ASSERT_TRUE(globalData.PushPaintingWindow(button.GetSafeHwnd()));
        {
            DcOf dc(canvas.dc());
            look.FillTabButton(dc.get(), &tabs, CRect(0, 0, 16, 16), FALSE, FALSE);
        }
        // Popped ahead of the assertions, because a failing ASSERT returns at once and would leave
        // the button registered as the painting window.
        if (c.buttonPaints) globalData.PopPaintingWindow(button.GetSafeHwnd());
        ASSERT_EQ(theme.draws.size(), 1u) << c.buttonPaints;
        // The button sits at (100, 2) in the tab window, so the pane (0, 0, 170, 22) shifts to
        // (-100, -2, 70, 20) when the button paints itself.
        EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"TAB", 9, 0, c.pane, 0})) << c.buttonPaints;
    }
    button.DestroyWindow();
    tabs.DestroyWindow();
}

TEST_F(KTWinXPVisualManagerTabsTest, PaneBehindTheStrip)
{
    for (BOOL onTop : {TRUE, FALSE}) {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager::m_bThemedTabs = TRUE;
        CKTWinXPVisualManager look(TRUE);
        FakeTabWindow tabs;
        tabs.onTop = onTop;
        PixelCanvas canvas(200, -40, kBackground);
        DcOf dc(canvas.dc());
        look.FillTabsBackground(dc.get(), &tabs, CRect(0, 10, 160, 30));
        ASSERT_EQ(TabDraws(theme), 1) << onTop;
        EXPECT_EQ(theme.draws[0].part, 9);
        // The strip (0, 10, 160, 30) grows by 10 to the right and 2 down in both cases; with tabs
        // below, its top also moves up by 3, from 10 to 7.
        EXPECT_EQ(CRect(theme.draws[0].rect), onTop ? CRect(0, 10, 170, 32) : CRect(0, 7, 170, 32)) << onTop;
        // x = 165 lies beyond the strip's own right edge of 160, so this pixel proves the widened
        // part is really painted.
        EXPECT_EQ(themetest::ColorAt(canvas, 165, 20), ScriptedUxTheme::FillFor("TAB", 9, 0)) << onTop;
    }
    ScriptedUxTheme theme;
    CKTWinXPVisualManager::m_bThemedTabs = TRUE;
    CKTWinXPVisualManager look(TRUE);
    FakeTabWindow tabs;
    // The switch stays on here, so the missing pane is due to this setting alone.
    tabs.buttonFace = TRUE;
    PixelCanvas canvas(200, -40, kBackground);
    DcOf dc(canvas.dc());
    look.FillTabsBackground(dc.get(), &tabs, CRect(0, 10, 160, 30));
    EXPECT_EQ(TabDraws(theme), 0) << "tabs in button colours keep the flat look's background";
}

TEST_F(KTWinXPVisualManagerTabsTest, EdgeColourFromTheTabStyle)
{
    ScriptedUxTheme theme;
    theme.colors[{"TAB", 1, 0, 3808}] = RGB(90, 80, 70);
    CKTWinXPVisualManager::m_bThemedTabs = TRUE;
    CKTWinXPVisualManager look(TRUE);
    const struct {
        int style;
        bool edge;
    } cases[] = {{0, true}, {3, true}, {1, false}, {6, false}};
    for (const auto& c : cases) {
        FakeTabWindow tabs;
        tabs.style = c.style;
        // All start at 0, so a match with the scripted colour can only come from GetTabColors
        // writing it.
        COLORREF face = 0, dark = 0, text = 0, highlight = 0, darkShadow = 0, light = 0;
        CBrush* faceBrush = nullptr;
        CBrush* darkShadowBrush = nullptr;
        look.GetTabColors(&tabs, FALSE, face, dark, text, highlight, darkShadow, light, faceBrush, darkShadowBrush);
        EXPECT_EQ(dark == RGB(90, 80, 70), c.edge) << c.style;
        EXPECT_EQ(text == RGB(90, 80, 70), c.edge) << c.style << ": the dark outline";
        EXPECT_EQ(highlight == RGB(90, 80, 70), c.edge) << c.style;
        EXPECT_EQ(darkShadow, globalData.clrBtnDkShadow) << c.style << ": the dark shadow keeps the base colour";
    }
}

TEST_F(KTWinXPVisualManagerTabsTest, ATabControlsTabIsDrawnPressedWhilePressedEvenWhenHot)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(60, -30, kBackground);
    DcOf dc(canvas.dc());
    // Selected and pressed both give state 3, and pressed wins over hot. These tabs are drawn from
    // the "BUTTON" class, and the test doesn't turn on m_bThemedTabs.
    const struct {
        BOOL selected, hot, pressed;
        int state;
        const char* why;
    } cases[] = {
        {FALSE, TRUE, TRUE, 3, "pressed under the mouse"},
        {FALSE, TRUE, FALSE, 2, "hot"},
        {TRUE, FALSE, FALSE, 3, "the active tab"},
        {FALSE, FALSE, FALSE, 1, "resting"},
    };
    for (const auto& c : cases) {
        theme.draws.clear();
        look.DrawTabCtrlTab(dc.get(), nullptr, CRect(0, 0, 50, 20), c.selected, c.hot, c.pressed, FALSE);
        ASSERT_EQ(theme.draws.size(), 1u) << c.why;
        EXPECT_EQ(theme.draws[0].className, "BUTTON") << c.why;
        EXPECT_EQ(theme.draws[0].state, c.state) << c.why;
    }
}

}  // namespace kt_win_xp_visual_manager_tabs_test
