// The status bar asks open popup menus to refresh their shadows over it:
// through its redraw-shadows message and after a configuration item's click.
// A refreshed shadow has the frame repaint the strips under it, so the bar
// records a paint of exactly the part of the strips that lies over it.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "tests/toolkit/ribbon/StatusBarHost.h"
#include "toolkit/ribbon/KTRibbonStatusBarCustomizeButton.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace statusbar_shadows_test {
namespace {

namespace rf = ribbon_fixture;
using rf::StatusBarHost;

// Has to be the same number that the bar handles as its redraw-shadows message.
constexpr UINT kRedrawShadowsMessage = WM_USER + 101;

// The items give the popup a real height, which Open needs to place its bottom edge.
HMENU TwoItems()
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 100, "First");
    ::AppendMenuA(menu, MF_STRING, 101, "Second");
    return menu;
}

// The parts of the popup's shadow strips over the bar, in the bar's client coordinates.
std::vector<CRect> StripsOverBar(CKTPopupMenu* popup, CKTRibbonStatusBar& bar)
{
    CRect window, barWindow;
    popup->GetWindowRect(window);
    bar.GetWindowRect(barWindow);
    const int depth = popup->GetShadowDepth();
    // A strip is one pixel thicker than the shadow: with a depth of 4 and a right edge at 300 it
    // covers 295 to 300.
    const CRect strips[] = {CRect(window.right - depth - 1, window.top, window.right, window.bottom),
                            CRect(window.left, window.bottom - depth - 1, window.right, window.bottom)};
    std::vector<CRect> parts;
    for (const CRect& strip : strips) {
        CRect part;
        // The intersection fails for a strip that misses the bar, so a popup far above it gives an
        // empty list.
        if (!part.IntersectRect(strip, barWindow)) continue;
        bar.ScreenToClient(part);
        parts.push_back(part);
    }
    return parts;
}

class ShadowsOverStatusBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without animation the popup has its final size at once, and no later animation step can
        // add paints.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
    }
    void TearDown() override { CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation); }
    // A popup of the frame whose bottom shadow lies over the bar, or far above it.
    CKTPopupMenu* Open(bool overBar, int x = 200)
    {
        CRect barWindow;
        host.bar->GetWindowRect(barWindow);
        auto* popup = new CKTPopupMenu;
        // Only a failed creation is cleaned up here; an opened popup is ended by the test through
        // DestroyWindow.
        if (!popup->CreatePopup(host.frame, 200, 0, TwoItems())) {
            delete popup;
            return nullptr;
        }
        CRect window;
        popup->GetWindowRect(window);
        // With the bar's top at 300 and a popup 50 high, y is 254 and the bottom edge lies at 304,
        // four pixels into the bar. Otherwise y is 100 and the popup ends at 150.
        const int y = overBar ? barWindow.top + 4 - window.Height() : barWindow.top - 4 * window.Height();
        popup->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CKTPopupMenu::SetActiveMenu(popup);
        // Paints caused by opening and moving the popup are handled now, before a test clears the
        // record.
        StatusBarHost::Pump();
        return popup;
    }
    rf::RecordingStatusBar& Bar() { return static_cast<rf::RecordingStatusBar&>(*host.bar); }

    StatusBarHost host;
};

}  // namespace

TEST_F(ShadowsOverStatusBar, TheRedrawShadowsMessageRefreshesOnlyShadowsOverTheBar)
{
    for (const bool overBar : {true, false}) {
        SCOPED_TRACE(overBar ? "over the bar" : "away from the bar");
        CKTPopupMenu* popup = Open(overBar);
        ASSERT_NE(popup, nullptr);
        ASSERT_GT(popup->GetShadowDepth(), 0);
        const std::vector<CRect> expected = StripsOverBar(popup, Bar());
        // Checks the set-up itself: if the popup missed the bar, two empty lists would match and
        // prove nothing.
        ASSERT_EQ(expected.empty(), !overBar);
        Bar().paints.clear();
        EXPECT_EQ(host.bar->SendMessage(kRedrawShadowsMessage), 0);
        // Compared right after SendMessage without pumping, so the strips must be repainted before
        // the message returns.
        EXPECT_EQ(Bar().paints, expected);
        popup->DestroyWindow();
        // Lets the closing popup's paints happen before the next round starts recording.
        StatusBarHost::Pump();
    }
}

TEST_F(ShadowsOverStatusBar, AConfigurationItemsClickEndsWithTheShadowsOverTheBar)
{
    auto* inputs = dynamic_cast<CKTRibbonStatusBarCustomizeButton*>(host.bar->GetCustomizeItems()[4]);
    ASSERT_NE(inputs, nullptr);
    CKTPopupMenu* popup = Open(true);
    ASSERT_NE(popup, nullptr);
    const std::vector<CRect> expected = StripsOverBar(popup, Bar());
    ASSERT_FALSE(expected.empty());
    Bar().paints.clear();
    inputs->OnClick(CPoint());
    // The click has switched the pane off, which changes the layout and explains the paints that
    // come before the strips.
    EXPECT_FALSE(host.Element(rf::kInputsIndex)->m_bVisible);
    ASSERT_GT(Bar().paints.size(), expected.size()) << "the whole bar, then the strips";
    // Only the tail of the record is compared: the number of earlier paints is left open, but the
    // strips must be the very last.
    const std::vector<CRect> last(Bar().paints.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                  Bar().paints.end());
    EXPECT_EQ(last, expected);
    popup->DestroyWindow();
    StatusBarHost::Pump();
}

TEST_F(ShadowsOverStatusBar, SettingTheProgressWithARedrawRefreshesShadowsOverTheProgressBar)
{
    CRect progress = host.progress->GetRect();
    host.bar->ClientToScreen(progress);
    // Opened at the progress bar's left edge in screen coordinates, so that the shadow falls on
    // the part that SetPos repaints.
    CKTPopupMenu* popup = Open(true, progress.left);
    ASSERT_NE(popup, nullptr);
    const std::vector<CRect> expected = StripsOverBar(popup, Bar());
    ASSERT_FALSE(expected.empty());
    Bar().paints.clear();
    host.progress->SetPos(40, FALSE);
    // Pumping first makes the empty record meaningful, because a paint that was merely queued
    // would show up as well.
    StatusBarHost::Pump();
    EXPECT_TRUE(Bar().paints.empty()) << "no redraw asked";
    host.progress->SetPos(50, TRUE);
    StatusBarHost::Pump();
    ASSERT_GT(Bar().paints.size(), expected.size());
    const std::vector<CRect> last(Bar().paints.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                  Bar().paints.end());
    EXPECT_EQ(last, expected);
    popup->DestroyWindow();
    StatusBarHost::Pump();
}

}  // namespace statusbar_shadows_test
