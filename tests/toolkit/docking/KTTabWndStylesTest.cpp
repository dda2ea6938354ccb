// The non-flat tab styles painted through the base look: one golden per
// style row, and pixel checks of what each style must and must not draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "DockingFixture.h"
#include "TabWndFixture.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTTabButton.h"

namespace dockingtest {
namespace kt_tab_wnd_styles_test {
namespace {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

constexpr uint32_t kSentinel = 0x123456;

class TabStylePaintTest : public TabWndTest {
protected:
    // The tab window and its buttons printed on a canvas of the sentinel
    // colour, with its top-left corner at (0, y).
    static void PrintAt(CKTTabWnd* tabs, PixelCanvas& canvas, int y)
    {
        ::SetViewportOrgEx(canvas.dc(), 0, y, nullptr);
        tabs->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        for (CKTTabButton* button : tabs->Buttons()) {
            const CRect rect = RectInParent(*button);
            if (rect.IsRectEmpty() || !button->IsWindowVisible()) continue;
            ::SetViewportOrgEx(canvas.dc(), rect.left, y + rect.top, nullptr);
            button->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        }
        ::SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    }

    static std::unique_ptr<PixelCanvas> Print(CKTTabWnd* tabs) { return PrintTabs(tabs, kSentinel); }
};

constexpr int kNonFlatStyles[] = {CKTTabWnd::TabStyleSlanted, CKTTabWnd::TabStyleSlantedCompact,
                                  CKTTabWnd::TabStyleOverlapped, CKTTabWnd::TabStyleOverlappedScroll,
                                  CKTTabWnd::TabStyleStrip,    CKTTabWnd::TabStyleButtons,
                                  CKTTabWnd::TabStyleDivider};

TEST_F(TabStylePaintTest, EveryNonFlatStyleAtTheTopAndAtTheBottomMatchesItsGolden)
{
    constexpr int kWidth = 300, kHeight = 60, kGap = 4;
    const int rows = 2 * static_cast<int>(std::size(kNonFlatStyles));
    PixelCanvas canvas(kWidth, rows * (kHeight + kGap), kSentinel);
    int y = 0;
    for (int style : kNonFlatStyles) {
        for (int location : {CKTBaseTabWnd::LOCATION_TOP, CKTBaseTabWnd::LOCATION_BOTTOM}) {
            CKTTabWnd* tabs = MakeTabs(style, location, CSize(kWidth, kHeight));
            AddPages(tabs, 3, {"Inputs", "Outputs", "Log"});
            tabs->ActivateTab(1);
            PrintAt(tabs, canvas, y);
            y += kHeight + kGap;
            tabs->DestroyWindow();
        }
    }
    const std::string name = "tab_window_styles";
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/docking/golden/" + name + ".png";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, 0, name));
}

TEST_F(TabStylePaintTest, NoStylePaintsTheWindowsAreaAndEveryStylePaintsTheRest)
{
    for (int style : kNonFlatStyles) {
        for (int location : {CKTBaseTabWnd::LOCATION_TOP, CKTBaseTabWnd::LOCATION_BOTTOM}) {
            CKTTabWnd* tabs = MakeTabs(style, location);
            AddPages(tabs, 3);
            tabs->ActivateTab(2);
            const auto canvas = Print(tabs);
            const CRect windows = tabs->GetWindowsAreaRect();
            EXPECT_TRUE(canvas->rectIs(windows, kSentinel)) << "style " << style << " location " << location;
            EXPECT_EQ(canvas->count(kSentinel), windows.Width() * windows.Height())
                << "style " << style << " location " << location;
            tabs->DestroyWindow();
        }
    }
}

// The divider style marks the active tab in the strip with the look's
// highlight; moving the activation moves the mark.
TEST_F(TabStylePaintTest, TheDividerMarkFollowsTheActiveTab)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleDivider, CKTBaseTabWnd::LOCATION_TOP);
    AddPages(tabs, 3, {"Inputs", "Outputs", "Log"});
    const uint32_t mark = PixelOf(globalData.clrHilite);
    for (int active : {0, 2}) {
        tabs->ActivateTab(active);
        const CRect marker = tabs->DividerMarkerRect(tabs->GetTabStripHeight());
        ASSERT_FALSE(marker.IsRectEmpty());
        const auto canvas = Print(tabs);
        EXPECT_TRUE(canvas->rectIs(marker, mark)) << "active " << active;
        EXPECT_EQ(canvas->count(mark), marker.Width() * marker.Height()) << "only the active tab is marked";
        CRect tab;
        tabs->GetTabRect(active, tab);
        EXPECT_GE(marker.left, tab.left);
        EXPECT_LE(marker.right, tab.right);
        EXPECT_GE(marker.top, tab.bottom) << "the mark lies in the strip below the tabs";
    }
}

// The strip style draws a line with a notch under the active tab only: the
// line's colour is missing at the notch's middle column of the line.
TEST_F(TabStylePaintTest, TheStripIsInterruptedUnderTheActiveTabOnly)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleStrip, CKTBaseTabWnd::LOCATION_TOP);
    AddPages(tabs, 3, {"Inputs", "Outputs", "Log"});
    tabs->ActivateTab(1);
    const int strip = tabs->GetTabStripHeight();
    ASSERT_GT(strip, 0);
    const auto canvas = Print(tabs);
    const CRect area = tabs->GetTabAreaRect();
    const int y = area.bottom + strip - strip / 2;
    const uint32_t line = canvas->rgb(area.left + 1, y);
    EXPECT_NE(line, PixelOf(globalData.clrBarFace)) << "a line runs along the strip";
    CRect active, other;
    tabs->GetTabRect(1, active);
    tabs->GetTabRect(0, other);
    EXPECT_NE(canvas->rgb(active.CenterPoint().x, y), line) << "notch under the active tab";
    EXPECT_EQ(canvas->rgb(other.CenterPoint().x, y), line) << "no notch under another tab";
}

// In the buttons style every tab is drawn as a button and the active one is
// pushed (its dark-shadow corner), the others flat.
TEST_F(TabStylePaintTest, ButtonTabsArePushedOnlyWhenActive)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleButtons, CKTBaseTabWnd::LOCATION_TOP);
    AddPages(tabs, 3, {"Inputs", "Outputs", "Log"});
    tabs->ActivateTab(1);
    const auto canvas = Print(tabs);
    const uint32_t pushed = PixelOf(globalData.clrBarDkShadow);
    for (int tab = 0; tab < 3; ++tab) {
        CRect rect;
        tabs->GetTabRect(tab, rect);
        // The button is the centred square of the tab, 2 pixels inside it.
        const int side = std::min(rect.Width(), rect.Height());
        const CPoint corner(rect.left + (rect.Width() - side) / 2 + 2, rect.top + 2);
        EXPECT_EQ(canvas->rgb(corner.x, corner.y) == pushed, tab == 1) << "tab " << tab;
        EXPECT_NE(canvas->rgb(corner.x - 1, corner.y), pushed) << "nothing is drawn beside the button";
    }
}


// A tab window whose marker runs are taken (instead of run by the
// animation manager) so the test moves them by hand.
class MarkerTabs : public CKTTabWnd {
public:
    std::vector<double> runs;  // the durations asked for
    BOOL take = TRUE;
    void Step(double value) { OnAnimationValueChanged(0.0, value); }
    void Finish() { OnAnimationFinished(); }

protected:
    BOOL StartMarkerAnimation(double seconds) override
    {
        runs.push_back(seconds);
        return take;
    }
};

class TabMarkerTest : public TabStylePaintTest {
protected:
    MarkerTabs* MakeMarkerTabs(int style)
    {
        host.SetWindowPos(nullptr, 0, 0, 400, 200, SWP_NOZORDER | SWP_NOACTIVATE);
        auto owned = std::make_unique<MarkerTabs>();
        MarkerTabs* tabs = owned.get();
        tabWindows.push_back(std::move(owned));
        EXPECT_TRUE(tabs->CreateTabs(style, CRect(0, 0, 400, 200), &host, 100, CKTBaseTabWnd::LOCATION_TOP));
        tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
        AddPages(tabs, 3, {"Inputs", "Outputs", "Log"});
        return tabs;
    }
    static void Click(CKTTabWnd* tabs, int tab)
    {
        CRect rect;
        tabs->GetTabRect(tab, rect);
        tabs->ClientToScreen(rect);
        marlevo::testkit::ClickAt(rect.CenterPoint());
        marlevo::testkit::PumpUntilIdle();
    }
};

// A click in the divider style runs the mark from the label of the tab it
// left to the label of the tab it activated; the painted mark is where the
// run stands.
TEST_F(TabMarkerTest, AClickRunsTheDividerMarkFromTheOldTabToTheNew)
{
    MarkerTabs* tabs = MakeMarkerTabs(CKTTabWnd::TabStyleDivider);
    const int strip = tabs->GetTabStripHeight();
    const CRect from = tabs->DividerMarkerRect(strip);
    Click(tabs, 2);
    ASSERT_EQ(tabs->GetActiveTab(), 2);
    ASSERT_EQ(tabs->runs, std::vector<double>{0.3}) << "one run of the default 0.3 s";
    ASSERT_TRUE(tabs->IsMarkerAnimating());
    EXPECT_EQ(tabs->DividerMarkerRect(strip), from) << "the run starts at the old tab";

    tabs->Step(0.5);
    const uint32_t mark = PixelOf(globalData.clrHilite);
    const CRect halfway = tabs->DividerMarkerRect(strip);
    const CRect target = tabs->GetTabRectTextCentered(2);
    EXPECT_NEAR(halfway.left, (from.left + target.left) / 2, 1);
    EXPECT_NEAR(halfway.right, (from.right + target.right) / 2, 1);
    auto canvas = Print(tabs);
    EXPECT_TRUE(canvas->rectIs(halfway, mark));
    EXPECT_EQ(canvas->count(mark), halfway.Width() * halfway.Height()) << "one mark, where the run stands";

    tabs->Finish();
    EXPECT_FALSE(tabs->IsMarkerAnimating());
    const CRect end = tabs->DividerMarkerRect(strip);
    EXPECT_EQ(end.left, target.left);
    canvas = Print(tabs);
    EXPECT_TRUE(canvas->rectIs(end, mark));
}

// The strip style's notch follows the run: halfway from the first tab to
// the third it stands under the middle one.
TEST_F(TabMarkerTest, TheStripsNotchFollowsTheRun)
{
    MarkerTabs* tabs = MakeMarkerTabs(CKTTabWnd::TabStyleStrip);
    Click(tabs, 2);
    ASSERT_TRUE(tabs->IsMarkerAnimating());
    CRect first, last;
    tabs->GetTabRect(0, first);
    tabs->GetTabRect(2, last);
    tabs->Step(0.5);
    const int strip = tabs->GetTabStripHeight();
    const int y = tabs->GetTabAreaRect().bottom + strip - strip / 2;
    const int middle = (first.CenterPoint().x + last.CenterPoint().x) / 2;
    auto canvas = Print(tabs);
    const uint32_t line = canvas->rgb(tabs->GetTabAreaRect().left + 1, y);
    EXPECT_NE(canvas->rgb(middle, y), line) << "the notch halfway";
    EXPECT_EQ(canvas->rgb(last.CenterPoint().x, y), line) << "not yet under the new tab";
    tabs->Finish();
    canvas = Print(tabs);
    EXPECT_NE(canvas->rgb(last.CenterPoint().x, y), line) << "the notch under the new tab at the end";
}

// Only a click in the strip or divider style, with the animation on and a
// duration, runs the marker; a run that cannot start leaves the marker at
// the new tab, and another activation stops a run.
TEST_F(TabMarkerTest, OnlyAClickInTheMarkerStylesRunsTheMarker)
{
    struct Case {
        const char* name;
        int style;
        bool click;
        bool enabled;
        double seconds;
        BOOL taken;
        bool runs;
    };
    const Case cases[] = {
        {"click, divider", CKTTabWnd::TabStyleDivider, true, true, 0.3, TRUE, true},
        {"click, strip", CKTTabWnd::TabStyleStrip, true, true, 0.3, TRUE, true},
        {"programmatic", CKTTabWnd::TabStyleDivider, false, true, 0.3, TRUE, false},
        {"3-D style", CKTTabWnd::TabStyle3D, true, true, 0.3, TRUE, false},
        {"switched off", CKTTabWnd::TabStyleStrip, true, false, 0.3, TRUE, false},
        {"no duration", CKTTabWnd::TabStyleStrip, true, true, 0.0, TRUE, false},
        {"refused", CKTTabWnd::TabStyleDivider, true, true, 0.3, FALSE, false},
    };
    for (const Case& c : cases) {
        MarkerTabs* tabs = MakeMarkerTabs(c.style);
        tabs->EnableMarkerAnimation(c.enabled);
        tabs->SetMarkerAnimationDuration(c.seconds);
        tabs->take = c.taken;
        if (c.click)
            Click(tabs, 1);
        else
            tabs->ActivateTab(1);
        EXPECT_EQ(tabs->GetActiveTab(), 1) << c.name;
        EXPECT_EQ(tabs->IsMarkerAnimating() != FALSE, c.runs) << c.name;
        if (c.runs) {
            tabs->ActivateTab(2);
            EXPECT_FALSE(tabs->IsMarkerAnimating()) << c.name << ": an activation stops the run";
        }
        tabs->DestroyWindow();
    }
}

// The marker runs on the animation manager's own timer: 0.3 s in steps of
// 75 ms, a third of the way each, repainting as it goes.
TEST_F(TabMarkerTest, TheMarkerRunsOnTheClock)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleDivider, CKTBaseTabWnd::LOCATION_TOP);
    AddPages(tabs, 3, {"Inputs", "Outputs", "Log"});
    const int strip = tabs->GetTabStripHeight();
    const int from = tabs->DividerMarkerRect(strip).left;
    TabMarkerTest::Click(tabs, 2);
    EXPECT_EQ(tabs->GetActiveTab(), 2);
    EXPECT_DOUBLE_EQ(tabs->GetLastRequest().seconds, 0.3);
    ASSERT_TRUE(tabs->IsMarkerAnimating());
    const int to = tabs->GetTabRectTextCentered(2).left;
    ASSERT_GT(to - from, 30);
    EXPECT_EQ(tabs->DividerMarkerRect(strip).left, from) << "the run starts at the old tab";
    std::vector<int> lefts;
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_TRUE(tabs->IsMarkerAnimating()) << tick;
        marlevo::testkit::HeadlessDesktop::AdvanceTime(CKTAnimationManager::kStepMs);
        marlevo::testkit::PumpUntilIdle();
        lefts.push_back(tabs->DividerMarkerRect(strip).left);
    }
    EXPECT_NEAR(lefts[0], from + (to - from) / 3.0, 1.0);
    EXPECT_NEAR(lefts[1], from + (to - from) * 2 / 3.0, 1.0);
    EXPECT_EQ(lefts[2], to);
    EXPECT_FALSE(tabs->IsMarkerAnimating()) << "the third step ends the run";
}

}  // namespace
}  // namespace kt_tab_wnd_styles_test
}  // namespace dockingtest
