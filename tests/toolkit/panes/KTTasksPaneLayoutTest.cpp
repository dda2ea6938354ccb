// The tasks pane's layout in rows and its scrolling: scroll bar and scroll
// areas, wheel, pan, auto-scroll on the virtual clock and showing the
// focused item.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/AppSpy.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "tests/toolkit/panes/TasksPaneFixture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "platform/user/Inject.h"
#include "platform/user/ScrollEngine.h"


namespace kt_tasks_pane_layout_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;
using taskspanetest::MoveTo;
using taskspanetest::TasksPaneTest;

namespace {

// A pane in toolbox mode, and one that lets a test pan it.
class ToolBoxModePane : public CKTTasksPane {
public:
    BOOL IsToolBox() const override { return TRUE; }
};

// Pan is reached through this derived type, so a test keeps a PannedPane pointer beside the
// fixture's plain pane pointer.
class PannedPane : public CKTTasksPane {
public:
    BOOL Pan(int dy)
    {
        // The gesture runs straight down or up from (10, 100); a negative dy is a finger moving
        // up, which raises the scroll position. The overpan written to this variable is dropped.
        SIZE over{};
        return OnGesturePan(POINT{10, 100}, POINT{10, 100 + dy}, over);
    }
};

// Reads the arrows from the scroll state of the bar's own window, as a control (SB_CTL), so the
// result compares directly with the ESB_ values.
UINT DisabledArrows(const CWnd& bar)
{
    marlevo::user::ScrollState state;
    marlevo::user::ReadScrollState(bar.GetSafeHwnd(), SB_CTL, state);
    return state.disabledArrows;
}

// Returns a heap object that the caller must destroy and delete. The 10 by 10 rectangle hardly
// matters for a child handed to AddWindow, since the pane then places it.
CWnd* MakeChild(CWnd* parent, UINT id)
{
    auto* window = new CWnd;
    window->Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, id);
    return window;
}

}  // namespace

class KTTasksPaneLayoutTest : public TasksPaneTest {
protected:
    // The children go before the base class tears down the pane they were created under. Each
    // window is destroyed before its CWnd is deleted, because the object has to outlive its
    // window.
    void TearDown() override
    {
        for (CWnd* child : children) {
            child->DestroyWindow();
            delete child;
        }
        TasksPaneTest::TearDown();
    }
    // Needs a pane with a window, so MakePane comes first. The id is computed before the push,
    // which gives the first child 100 and the second 101.
    CWnd* Child()
    {
        children.push_back(MakeChild(pane, UINT(100 + children.size())));
        return children.back();
    }
    std::vector<CWnd*> children;
};

TEST_F(KTTasksPaneLayoutTest, NothingToScrollGivesZerosAndDisabledArrows)
{
    MakePane(200, 300);
    // With the scroll buttons off the pane uses its scroll bar; the tests of the up and down areas
    // leave this call out.
    pane->EnableScrollButtons(FALSE);
    AddTasks(0, "Short", 2, taskspanetest::kHandled);
    // Two tasks fit into 300 pixels. Page and maximum are then both zero rather than describing
    // the rows that are there.
    EXPECT_EQ(pane->GetScrollPosition(), 0);
    EXPECT_EQ(pane->GetScrollPage(), 0);
    EXPECT_EQ(pane->GetScrollMaximum(), 0);
    EXPECT_FALSE(pane->GetScrollBarCtrl().IsWindowVisible());
    EXPECT_EQ(DisabledArrows(pane->GetScrollBarCtrl()), UINT(ESB_DISABLE_BOTH));
    AddTasks(0, "Long", 30, taskspanetest::kHandled);
    // The same bar must get its arrows back once the second group makes the content taller than
    // the pane.
    EXPECT_EQ(DisabledArrows(pane->GetScrollBarCtrl()), UINT(ESB_ENABLE_BOTH));
}

TEST_F(KTTasksPaneLayoutTest, ATallerContentNarrowsTheAreaByTheScrollBarWidth)
{
    // The frame from the fixture's own SetUp belongs to the default desktop, so it goes before
    // desktops of another size and dpi take over.
    frame->DestroyWindow();
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        HeadlessDesktop scaled(640, 480, dpi);
        // The order counts: the desktop sets the dpi, the global data is rebuilt from it, and only
        // then does SetUp make a new frame that the pane is created in.
        KTRebuildGlobalDataForTest();
        SetUp();
        MakePane(200, 200);
        pane->EnableScrollButtons(FALSE);
        AddTasks(0, "Short", 1, taskspanetest::kHandled);
        // Taken while one task fits and no bar shows, as the full width to compare with.
        const CRect wide = pane->GetTasksRect();
        AddTasks(0, "Long", 30, taskspanetest::kHandled);
        const int w = globalUtils.GetSystemMetricsForWindow(pane->GetSafeHwnd(), SM_CXHSCROLL);
        EXPECT_EQ(pane->GetTasksRect().Width(), wide.Width() - w);
        EXPECT_TRUE(pane->GetScrollBarCtrl().IsWindowVisible());
        // The width comparison above would hold for whatever metric both sides agree on, so the
        // scaled run also puts a floor under the metric itself.
        if (dpi == 144) EXPECT_GT(w, 21);
        // Pane and frame are destroyed inside the loop because the scaled desktop ends with each
        // pass.
        pane->DestroyWindow();
        frame->DestroyWindow();
    }
    // Back on the default desktop, the global data is rebuilt and a frame made again, so that
    // TearDown finds the fixture as it expects it.
    KTRebuildGlobalDataForTest();
    SetUp();
}

TEST_F(KTTasksPaneLayoutTest, TasksAndGroupsTakeTheirRows)
{
    MakePane(220, 400);
    pane->SetMetric(CKTTasksPane::kTaskSpacing, 7);
    const int group = pane->AddGroup(0, "Rows");
    pane->AddTask(group, "one", -1, taskspanetest::kHandled);
    pane->AddTask(group, "hidden", -1, taskspanetest::kHandled);
    pane->AddTask(group, "two", -1, taskspanetest::kHandled);
    // Measured with the middle task visible, from the bottom of the first row to the top of the
    // third. If a row is 16 high and the vertical offset 4, hiding the middle task must take 20
    // off this gap and leave the spacing in it.
    const int gap = pane->GetTask(group, 2)->m_rect.top - pane->GetTask(group, 0)->m_rect.bottom;
    pane->ShowTask(group, 1, FALSE);
    // A hidden task still adds the spacing: the gap shrinks by the hidden task's row only.
    const CKTTasksPaneTask* one = pane->GetTask(group, 0);
    const CKTTasksPaneTask* two = pane->GetTask(group, 2);
    EXPECT_EQ(two->m_rect.top - one->m_rect.bottom,
              gap - (one->m_rect.Height() + pane->ResolvedMetric(CKTTasksPane::kTaskVertOffset)));
    EXPECT_TRUE(pane->GetTask(group, 1)->m_rect.IsRectEmpty());

    // A minimum height of 0 makes sure that the separator's 10 pixels are its own and do not come
    // from the task minimum.
    pane->SetMetric(CKTTasksPane::kTaskMinHeight, 0);
    const int separator = pane->AddSeparator(group);
    EXPECT_GE(pane->GetTask(group, separator)->m_rect.Height(), 10);

    // A right-aligned window wider than the area takes the area's width.
    CWnd* wide = Child();
    const int window = pane->AddWindow(group, wide->GetSafeHwnd(), 30);
    pane->SetWindowAlignment(group, window, 2, 5000);
    const CRect rect = pane->GetTask(group, window)->m_rect;
    const int inset = pane->ResolvedMetric(CKTTasksPane::kTaskHorzInset);
    const int margin = pane->ResolvedMetric(CKTTasksPane::kHorzMargin);
    // Margin and inset come off both sides: with a margin of 12 and an inset of 4, the window
    // would start 16 right of the tasks rectangle and end 16 before its right edge.
    EXPECT_EQ(rect.left, pane->GetTasksRect().left + margin + inset);
    EXPECT_EQ(rect.right, pane->GetTasksRect().right - margin - inset);
    CRect placed;
    wide->GetWindowRect(placed);
    // GetWindowRect gives screen coordinates while m_rect is in the pane's client coordinates. The
    // comparison shows that the real window was moved, not just the task's rectangle.
    pane->ScreenToClient(placed);
    EXPECT_EQ(placed, rect);
    // A narrower one keeps its width at the right.
    pane->SetWindowAlignment(group, window, 2, 40);
    EXPECT_EQ(pane->GetTask(group, window)->m_rect.Width(), 40);
    EXPECT_EQ(pane->GetTask(group, window)->m_rect.right, rect.right);
}

TEST_F(KTTasksPaneLayoutTest, OnlyTheLastGroupSitsAtTheBottomWhileNothingScrolls)
{
    MakePane(220, 400);
    // The TRUE asks for a place at the bottom. Both groups ask for it, and the first is still laid
    // out from the top.
    const int first = pane->AddGroup(0, "First", TRUE);
    pane->AddTask(first, "a", -1, taskspanetest::kHandled);
    const int last = pane->AddGroup(0, "Last", TRUE);
    pane->AddTask(last, "b", -1, taskspanetest::kHandled);
    const int bottom = pane->GetTasksRect().bottom - pane->ResolvedMetric(CKTTasksPane::kVertMargin);
    EXPECT_EQ(pane->GetGroup(last)->m_rectGroup.bottom, bottom);
    EXPECT_LT(pane->GetGroup(first)->m_rectGroup.bottom, pane->GetGroup(last)->m_rect.top);
    EXPECT_LT(pane->GetGroup(first)->m_rect.top, 60);
    // With something to scroll it stays under the others.
    for (int n = 0; n < 30; ++n) pane->AddTask(first, "more", -1, taskspanetest::kHandled);
    EXPECT_GT(pane->GetScrollMaximum(), 0);
    EXPECT_EQ(pane->GetGroup(last)->m_rect.top,
              pane->GetGroup(first)->m_rectGroup.bottom + pane->ResolvedMetric(CKTTasksPane::kGroupSpacing));
}

TEST_F(KTTasksPaneLayoutTest, ACollapsedGroupHidesItsWindows)
{
    MakePane(220, 400);
    const int group = pane->AddGroup(0, "Host");
    CWnd* hosted = Child();
    pane->AddWindow(group, hosted->GetSafeHwnd(), 30);
    EXPECT_TRUE(hosted->IsWindowVisible());
    pane->CollapseGroup(pane->GetGroup(group), TRUE);
    EXPECT_FALSE(hosted->IsWindowVisible());
    // m_rectGroup is the area under the caption, which is what collapsing takes away; m_rect holds
    // the caption itself.
    EXPECT_EQ(pane->GetGroup(group)->m_rectGroup.Height(), 0);
    pane->CollapseGroup(pane->GetGroup(group), FALSE);
    EXPECT_TRUE(hosted->IsWindowVisible());
}

TEST_F(KTTasksPaneLayoutTest, AnIconTallerThanTheCaptionStandsOutAboveIt)
{
    MakePane(220, 400);
    pane->SetMetric(CKTTasksPane::kCaptionHeight, 20);
    const int plain = pane->AddGroup(0, "Plain");
    const int top = pane->GetGroup(plain)->m_rect.top;
    // Removing the plain group puts the tall one in the same first place, so the two tops can be
    // compared.
    pane->RemoveGroup(plain);
    HICON icon = outlooktest::MakeSquareIcon(CSize(32, 32), RGB(200, 0, 0), FALSE);
    const int tall = pane->AddGroup(0, "Tall", FALSE, FALSE, icon);
    const CKTTasksPaneGroup* group = pane->GetGroup(tall);
    // The icon's 32 pixels start where the plain caption did and end at the caption's bottom. With
    // a caption of 20 the caption therefore starts 12 lower.
    EXPECT_EQ(group->m_rect.top, top + 32 - group->m_rect.Height());
    // The group was given this icon, so it has to go before the icon is destroyed.
    pane->RemoveAllGroups();
    ::DestroyIcon(icon);
}

TEST_F(KTTasksPaneLayoutTest, ASingleGroupLosesItsCaptionWhenAskedAndToolBoxModeHasNoInsets)
{
    MakePane(220, 400);
    pane->SetSingleGroupCaptionSuppression(TRUE);
    const int group = AddTasks(0, "Alone", 2, taskspanetest::kHandled);
    EXPECT_TRUE(pane->GetGroup(group)->m_rect.IsRectEmpty() || pane->GetGroup(group)->m_rect.Height() == 0);
    const int second = AddTasks(0, "Second", 1, taskspanetest::kHandled);
    // The suppression holds for a lone group; a second one brings the first group's caption back
    // without another call.
    EXPECT_GT(pane->GetGroup(group)->m_rect.Height(), 0);
    EXPECT_GT(pane->GetGroup(second)->m_rect.Height(), 0);
    // The old window goes before owned.reset, which deletes whatever pane object it still holds.
    pane->DestroyWindow();

    auto* toolbox = new ToolBoxModePane;
    owned.reset(toolbox);
    MakePane(220, 400, toolbox);
    pane->SetUseLookInsets(FALSE);
    for (int m = 0; m < CKTTasksPane::kMetricCount; ++m)
        if (m != CKTTasksPane::kTaskMinHeight) pane->SetMetric(CKTTasksPane::Metric(m), 0);
    EXPECT_EQ(pane->GetTasksInset(), CSize(0, 0));
    const int box = pane->AddGroup(0, "Box");
    CWnd* page = Child();
    const int window = pane->AddWindow(box, page->GetSafeHwnd(), 50);
    CRect client;
    pane->GetClientRect(client);
    // One pixel of border all round; the window spans the tasks rectangle's width.
    EXPECT_EQ(pane->GetTasksRect().left, client.left + 1);
    EXPECT_EQ(pane->GetTask(box, window)->m_rect.left, client.left + 1);
    EXPECT_EQ(pane->GetTask(box, window)->m_rect.right, pane->GetTasksRect().right);
    // The caption metric is 0 here, yet the caption keeps a height of 18, scaled to the window's
    // dpi.
    EXPECT_EQ(pane->GetGroup(box)->m_rect.Height(), globalUtils.ScaleIntForWindow(18, pane->GetSafeHwnd()));
}

TEST_F(KTTasksPaneLayoutTest, TheScrollAreasFollowThePosition)
{
    MakePane(200, 200);
    AddTasks(0, "Long", 30, taskspanetest::kHandled);
    ASSERT_GT(pane->GetScrollMaximum(), 0);
    EXPECT_TRUE(pane->GetScrollUpArea().IsRectEmpty());
    EXPECT_FALSE(pane->GetScrollDownArea().IsRectEmpty());
    pane->ScrollTasks(SB_LINEDOWN);
    EXPECT_EQ(pane->GetScrollPosition(), 1);
    EXPECT_FALSE(pane->GetScrollUpArea().IsRectEmpty());
    pane->ScrollTasks(SB_BOTTOM);
    // The usual scroll bar arithmetic for the last position: with a maximum of 29 and a page of 8
    // it is 22, where rows 22 to 29 fill the page.
    const int last = pane->GetScrollMaximum() - pane->GetScrollPage() + 1;
    EXPECT_EQ(pane->GetScrollPosition(), last);
    EXPECT_TRUE(pane->GetScrollDownArea().IsRectEmpty());
    pane->ScrollTasks(SB_LINEUP);
    EXPECT_FALSE(pane->GetScrollDownArea().IsRectEmpty());
    pane->ScrollTasks(SB_TOP);
    EXPECT_TRUE(pane->GetScrollUpArea().IsRectEmpty());
}

TEST_F(KTTasksPaneLayoutTest, HoveringTheDownAreaScrollsARowEvery80Milliseconds)
{
    MakePane(200, 200);
    AddTasks(0, "Long", 30, taskspanetest::kHandled);
    MoveTo(ScreenPoint(pane->GetScrollDownArea().CenterPoint()));
    EXPECT_EQ(pane->GetAutoScrollDirection(), 1);
    // Entering the area sets the direction but does not scroll yet; the first row waits for the
    // first tick.
    EXPECT_EQ(pane->GetScrollPosition(), 0);
    for (int tick = 1; tick <= 3; ++tick) {
        // Stopping one millisecond short pins the interval from both sides: in the first pass the
        // position is still 0 after 79 ms and 1 after 80.
        HeadlessDesktop::AdvanceTime(79);
        PumpAppUntilIdle();
        EXPECT_EQ(pane->GetScrollPosition(), tick - 1);
        HeadlessDesktop::AdvanceTime(1);
        PumpAppUntilIdle();
        EXPECT_EQ(pane->GetScrollPosition(), tick);
    }
    // Leaving the area stops it at the next tick.
    MoveTo(ScreenPoint(CPoint(100, 60)));
    // 200 ms would be enough for two more rows, so a position still at 3 shows that the scrolling
    // ended.
    HeadlessDesktop::AdvanceTime(200);
    PumpAppUntilIdle();
    EXPECT_EQ(pane->GetAutoScrollDirection(), 0);
    EXPECT_EQ(pane->GetScrollPosition(), 3);
}

TEST_F(KTTasksPaneLayoutTest, TheWheelScrollsALinePerNotchAndPanningWholeRows)
{
    struct Case {
        int delta;
        int lines;
    };
    // A notch is 120, and negative deltas scroll down. Part of a notch counts as a whole line:
    // -130 gives 2 and -60 gives 1.
    const Case cases[] = {{-120, 1}, {-240, 2}, {-130, 2}, {-60, 1}, {120, -1}};
    auto* panned = new PannedPane;
    owned.reset(panned);
    MakePane(200, 200, panned);
    AddTasks(0, "Long", 40, taskspanetest::kHandled);
    // Windows sends wheel messages to the window with the focus.
    pane->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // Each case starts again at row 5, which leaves room for the upward one to reach 4.
        pane->ScrollTasks(SB_THUMBPOSITION, 5);
        MoveTo(ScreenPoint(CPoint(100, 100)));
        marlevo::user::InjectMouseWheel(c.delta);
        PumpAppUntilIdle();
        EXPECT_EQ(pane->GetScrollPosition(), 5 + c.lines);
    }
    pane->ScrollTasks(SB_THUMBPOSITION, 5);
    const int step = pane->GetRowStep();
    // With a row step of 20 the distance is -50: two whole rows take the position from 5 to 7, and
    // the half row does not add a third.
    panned->Pan(-(step * 2 + step / 2));  // a finger moving up by two and a half rows
    EXPECT_EQ(pane->GetScrollPosition(), 7);
    panned->Pan(step / 3);  // less than a row: kept for later
    EXPECT_EQ(pane->GetScrollPosition(), 7);
    panned->Pan(step);
    EXPECT_EQ(pane->GetScrollPosition(), 6);
}

TEST_F(KTTasksPaneLayoutTest, TheFocusedItemScrollsIntoViewBothWays)
{
    MakePane(200, 200);
    const int group = AddTasks(0, "Long", 30, taskspanetest::kHandled);
    CKTTasksPaneTask* last = pane->GetTask(group, 29);
    pane->SetFocusedItem(last, nullptr);
    EXPECT_GT(pane->GetScrollPosition(), 0);
    // Both edges are checked, so the row must be wholly visible, not just touched by the tasks
    // rectangle.
    EXPECT_LE(last->m_rect.bottom, pane->GetTasksRect().bottom);
    EXPECT_GE(last->m_rect.top, pane->GetTasksRect().top);
    CKTTasksPaneTask* first = pane->GetTask(group, 0);
    pane->SetFocusedItem(first, nullptr);
    EXPECT_GE(first->m_rect.top, pane->GetTasksRect().top);
    EXPECT_LE(first->m_rect.bottom, pane->GetTasksRect().bottom);
}

TEST_F(KTTasksPaneLayoutTest, WithTheNavigationStripShownTheLastRowsScrollIntoView)
{
    MakePane(200, 240);
    // The navigation toolbar needs a second page before it shows.
    pane->AddPage("Second");
    pane->ShowNavigationToolbar(TRUE);
    const int group = AddTasks(0, "Long", 30, taskspanetest::kHandled);
    pane->AdjustLayout();
    // Without a visible strip the checks below would pass without testing anything, hence the
    // ASSERT.
    ASSERT_GT(pane->GetNavigationHeight(), 0) << "the toolbar shows";
    pane->ScrollTasks(SB_BOTTOM);
    const CKTTasksPaneTask* last = pane->GetTask(group, 29);
    EXPECT_LE(last->m_rect.bottom, pane->GetTasksRect().bottom);
    EXPECT_GE(pane->GetTasksRect().top, pane->GetNavigationHeight());
}

}  // namespace kt_tasks_pane_layout_test
