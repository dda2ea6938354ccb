/*
 * These tests move pages between two Outlook bars that share one frame, with the cursor placed by
 * SetCursorPos instead of a real drag. They cover the stages of such a move in turn: which bar
 * under the cursor accepts a page, when a page may leave its bar and float, and where a floating
 * page docks. The cursor position and the docking method decide the outcome, so each check sets
 * the cursor before it calls the page.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookWnd.h"

namespace kt_outlook_page_drag_test {

using outlooktest::OutlookBarTest;

namespace {

// Two Outlook bars side by side in one frame: the left one with two pages,
// the right one with one.
class KTOutlookPageDragTest : public OutlookBarTest {
protected:
    void SetUp() override
    {
        OutlookBarTest::SetUp();
        // The left bar covers x 0 to 180 and the other one 300 to 480, both 300 high, which leaves
        // a gap of 120 pixels between them that belongs to the frame.
        MakeBar(180, 300);
        AddPages(1);
        pane = bar->CreateCustomPage("Page 2", 502);
        ASSERT_NE(pane, nullptr);
        Tabs().ActivateTab(0);
        other = new CKTOutlookBar;
        ASSERT_TRUE(other->Create("Others", frame, CRect(300, 0, 480, 300), 0xE801, WS_CHILD | WS_VISIBLE, 0));
        other->SetWindowPos(nullptr, 300, 0, 180, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_NE(other->CreateCustomPage("Other", 700), nullptr);
        marlevo::testkit::PumpAppUntilIdle();
    }
    void TearDown() override
    {
        // The second bar goes while the frame, its parent, still exists. If SetUp stopped early,
        // other is null, which both this check and the delete accept.
        if (other != nullptr && other->GetSafeHwnd() != nullptr) other->DestroyWindow();
        delete other;
        OutlookBarTest::TearDown();
        loose.clear();  // their windows went with the bars
    }
    static CPoint Centre(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(rect);
        return rect.CenterPoint();
    }
    static std::string LastLabel(CKTOutlookBar* owner)
    {
        CString label;
        // Docked pages are added at the end, so the last tab is the newest one; the bar must have
        // at least one page.
        owner->GetOutlookWnd()->GetTabLabel(owner->GetOutlookWnd()->GetTabsNum() - 1, label);
        return std::string(label);
    }

    CKTOutlookBar* other = nullptr;
    CKTOutlookBarPane* pane = nullptr;
    std::vector<std::unique_ptr<CKTOutlookBarPane>> loose;  // pages made by a test
};

}  // namespace

TEST_F(KTOutlookPageDragTest, OnlyAnOutlookBarUnderTheCursorTakesThePage)
{
    CRect frameRect;
    frame->GetWindowRect(frameRect);
    // In the last row x 240 lies in the gap between the bars and y 350 lies below their height of
    // 300, so only the frame is under the cursor.
    const struct {
        const char* where;
        CPoint cursor;
        CKTOutlookBar* expected;
    } rows[] = {
        {"over the other bar", Centre(other), other},
        {"over its own bar", Centre(bar), bar},
        {"over the frame between them", CPoint(frameRect.left + 240, frameRect.top + 350), nullptr},
    };
    for (const auto& row : rows) {
        CKTBaseControlBar* target = nullptr;
        // The result and the target must agree: 1 with the bar that was found, or 0 with the
        // target still null.
        EXPECT_EQ(pane->FindDockingSite(row.cursor, target), row.expected != nullptr ? 1 : 0) << row.where;
        EXPECT_EQ(target, row.expected) << row.where;
    }
}

// Dragged by mouse, a page floats only once the cursor left its bar, which
// it remembers.
TEST_F(KTOutlookPageDragTest, APageFloatsOnlyOutsideItsBarAndRemembersIt)
{
    CRect rect;
    pane->GetWindowRect(rect);
    ::SetCursorPos(Centre(pane).x, Centre(pane).y);
    EXPECT_FALSE(pane->OnBeforeFloat(rect, kDockMouse)) << "still inside its bar";
    EXPECT_EQ(pane->GetDropTarget(), nullptr);
    // The cursor is still inside the bar here, so the docking method alone makes the difference to
    // the refused call above.
    EXPECT_TRUE(pane->OnBeforeFloat(rect, kDockRect)) << "other ways float at once";
    ::SetCursorPos(Centre(other).x, Centre(other).y);
    EXPECT_TRUE(pane->OnBeforeFloat(rect, kDockMouse));
    // The remembered window is the bar the page leaves, not the one now under the cursor; docking
    // back on a double click relies on it.
    EXPECT_EQ(pane->GetDropTarget(), bar->GetSafeHwnd()) << "the bar it came from";
}

// A floating page docks as the active last page of the bar it is dropped
// on, or, on a double click, of the bar it was dragged from.
TEST_F(KTOutlookPageDragTest, AFloatingPageDocksIntoTheBarUnderTheCursorOrBackOnADoubleClick)
{
    const struct {
        const char* how;
        bool doubleClick;
        int into;  // 0 the bar it came from, 1 the other
    } rows[] = {{"dropped on the other bar", false, 1}, {"double click", true, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        // The fixture owns the page object, so it lives on after the loop and is freed only when
        // the bars' windows are gone.
        loose.push_back(std::make_unique<CKTOutlookBarPane>());
        CKTOutlookBarPane* floating = loose.back().get();
        // The left bar is the parent but the page is not added as a tab, so the bar has no tab to
        // lose when the page floats.
        ASSERT_TRUE(floating->Create(bar, CKTOutlookBarPane::kPageWindowStyle, 900, kBarCanFloat));
        floating->SetWindowText("Loose");
        floating->SetWindowPos(nullptr, 10, 10, 150, 120, SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetCursorPos(Centre(other).x, Centre(other).y + 100);
        CRect rect(320, 320, 470, 440);
        // Floating by mouse is refused while the cursor is inside the page's own bar, so the
        // cursor was put over the other bar first.
        ASSERT_TRUE(floating->FloatBar(rect, kDockMouse));
        marlevo::testkit::PumpAppUntilIdle();
        ASSERT_NE(floating->GetParentMiniFrame(), nullptr) << "it floats";
        CKTOutlookBar* target = row.into == 1 ? other : bar;
        // The old count is also the index of the new tab: with one page in the other bar, the
        // docked page becomes tab 1 and the count 2.
        const int before = target->GetOutlookWnd()->GetTabsNum();
        ::SetCursorPos(Centre(other).x, Centre(other).y);
        // The cursor is over the other bar in both rows. The double click still docks into the
        // left bar, so the remembered bar wins over the cursor there.
        ASSERT_TRUE(row.doubleClick ? floating->DockToRecentPlace() : floating->DockByMouse(nullptr));
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_EQ(floating->GetParentMiniFrame(), nullptr);
        ASSERT_EQ(target->GetOutlookWnd()->GetTabsNum(), before + 1);
        EXPECT_EQ(LastLabel(target), "Loose") << "labelled with the page's text";
        EXPECT_EQ(target->GetOutlookWnd()->GetActiveTab(), before);
        EXPECT_EQ(target->GetOutlookWnd()->GetTabWnd(before), floating);
        // The page is docked by now; these two calls vary the method and then the target, and both
        // must be refused.
        EXPECT_FALSE(floating->DockPane(other, kDockRect)) << "only by mouse or a double click";
        EXPECT_FALSE(floating->DockPane(frame, kDockMouse)) << "only into an Outlook bar";
    }
}

}  // namespace kt_outlook_page_drag_test
