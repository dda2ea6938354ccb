#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;

namespace {

HMENU Rows(int count)
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i)
        ::AppendMenuA(menu, MF_STRING, 100 + static_cast<UINT>(i), ("Row " + std::to_string(i)).c_str());
    return menu;
}

class KTPopupMenuListModeTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 200, 150)));
    }
    void TearDown() override
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        frame->DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // A list of rows cut to about five of them.
    CKTPopupMenu* OpenList(int rows)
    {
        auto* popup = new CKTPopupMenu;
        popup->GetMenuBar()->m_bListMode = TRUE;
        popup->m_iMaxHeight = 5 * 20;
        if (!popup->CreatePopup(frame, 20, 20, Rows(rows))) {
            delete popup;
            return nullptr;
        }
        return popup;
    }
    static int Offset(CKTPopupMenu* popup) { return popup->GetMenuBar()->m_iOffset; }
    static void Scroll(CKTPopupMenu* popup, UINT code, UINT position = 0)
    {
        popup->SendMessage(WM_VSCROLL, MAKEWPARAM(code, position),
                           reinterpret_cast<LPARAM>(popup->GetScrollBar().GetSafeHwnd()));
    }

    HeadlessDesktop desktop{320, 240};
    CFrameWnd* frame = nullptr;
};

}  // namespace

// A list taller than its limit scrolls by a scroll bar beside the bar, not by
// scroll buttons; the bar's codes move the first row within 0 … the last
// first row, and the page goes to the bar.
TEST_F(KTPopupMenuListModeTest, ATallListScrollsByItsScrollBar)
{
    CKTPopupMenu* popup = OpenList(20);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsScrollable());
    CScrollBar& scrollBar = popup->GetScrollBar();
    ASSERT_NE(scrollBar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(scrollBar.GetDlgCtrlID(), int(CKTPopupMenu::kScrollBarId));
    EXPECT_TRUE(popup->ScrollUpRect().IsRectEmpty());
    EXPECT_TRUE(popup->ScrollDownRect().IsRectEmpty());
    CRect barRect, scrollRect;
    popup->GetMenuBar()->GetWindowRect(barRect);
    scrollBar.GetWindowRect(scrollRect);
    EXPECT_EQ(scrollRect.left, barRect.right) << "beside the bar";
    EXPECT_EQ(scrollRect.Height(), barRect.Height());

    const int maximum = popup->ScrollMaximum();
    const int page = popup->GetMenuBar()->m_nPageSize;
    ASSERT_GT(page, 0);
    ASSERT_GT(maximum, page);
    const struct {
        UINT code;
        UINT position;
        int offset;
    } steps[] = {
        {SB_LINEDOWN, 0, 1},        {SB_PAGEDOWN, 0, 1 + page}, {SB_BOTTOM, 0, maximum},
        {SB_LINEDOWN, 0, maximum},  {SB_TOP, 0, 0},             {SB_LINEUP, 0, 0},
        {SB_THUMBTRACK, 2, 2},      {SB_THUMBPOSITION, 999, maximum}, {SB_ENDSCROLL, 0, maximum},
    };
    for (const auto& step : steps) {
        Scroll(popup, step.code, step.position);
        EXPECT_EQ(Offset(popup), step.offset) << "code " << step.code;
        EXPECT_EQ(scrollBar.GetScrollPos(), Offset(popup));
    }
    EXPECT_FALSE(popup->IsScrollDnAvailable()) << "at the last first row";
    EXPECT_TRUE(popup->IsScrollUpAvailable());
    popup->DestroyWindow();
}

// A list that fits has no scroll bar.
TEST_F(KTPopupMenuListModeTest, AShortListHasNoScrollBar)
{
    CKTPopupMenu* popup = OpenList(2);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsScrollable());
    EXPECT_EQ(popup->GetScrollBar().GetSafeHwnd(), nullptr);
    popup->DestroyWindow();
}

namespace {

// A list that records the rows its keys made hot, and whether the flag was set.
class CHotRecordingList : public CKTPopupMenu {
public:
    void OnChangeHot(int hot) override { calls.emplace_back(hot, IsInHotChange()); }
    std::vector<std::pair<int, BOOL>> calls;
};

}  // namespace

// Keys that move the highlight tell the list popup the new hot row; other
// keys and popups that are no list do not.
TEST_F(KTPopupMenuListModeTest, KeysThatMoveTheHighlightTellTheListItsHotRow)
{
    for (BOOL listMode : {TRUE, FALSE}) {
        SCOPED_TRACE(listMode ? "list" : "menu");
        auto* popup = new CHotRecordingList;
        popup->GetMenuBar()->m_bListMode = listMode;
        popup->m_iMaxHeight = 5 * 20;
        ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, Rows(20)));
        for (UINT key : {UINT(VK_DOWN), UINT(VK_DOWN), UINT(VK_END), UINT(VK_UP), UINT(VK_HOME), UINT(VK_NEXT), UINT('Q')})
            popup->SendMessage(WM_KEYDOWN, key, 0);
        if (listMode) {
            ASSERT_EQ(popup->calls.size(), 6u) << "not for a key that moves nothing";
            EXPECT_EQ(popup->calls[0], std::make_pair(0, TRUE));
            EXPECT_EQ(popup->calls[1], std::make_pair(1, TRUE));
            EXPECT_EQ(popup->calls[2], std::make_pair(19, TRUE));
            EXPECT_EQ(popup->calls[3], std::make_pair(18, TRUE));
            EXPECT_EQ(popup->calls[4], std::make_pair(0, TRUE));
            EXPECT_EQ(popup->calls[5].first, popup->GetMenuBar()->GetHot());
            EXPECT_FALSE(popup->IsInHotChange());
        } else {
            EXPECT_TRUE(popup->calls.empty());
        }
        popup->DestroyWindow();
    }
}

namespace {

// Whether the row lies wholly inside the bar's client area.
bool RowShows(CKTPopupMenu* popup, int index)
{
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    CRect client;
    bar->GetClientRect(client);
    const CRect row = bar->GetButton(index)->Rect();
    return row.top >= client.top && row.bottom <= client.bottom;
}

void Wheel(CKTPopupMenu* popup, int delta)
{
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
}

}  // namespace

// The scroll bar's range counts the rows and its page the rows that show:
// its bottom shows the last row, and no further.
TEST_F(KTPopupMenuListModeTest, TheScrollBarsEndShowsTheLastRow)
{
    for (int rows : {20, 100, 1000}) {
        SCOPED_TRACE(rows);
        CKTPopupMenu* popup = OpenList(rows);
        ASSERT_NE(popup, nullptr);
        const int page = popup->GetMenuBar()->m_nPageSize;
        ASSERT_GT(page, 0);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        popup->GetScrollBar().GetScrollInfo(&info, SIF_RANGE | SIF_PAGE);
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nMax, rows - 1);
        EXPECT_EQ(int(info.nPage), page);
        Scroll(popup, SB_BOTTOM);
        EXPECT_EQ(Offset(popup), rows - page);
        EXPECT_TRUE(RowShows(popup, rows - 1)) << "the last row";
        EXPECT_TRUE(RowShows(popup, rows - page)) << "a page of rows above it";
        popup->DestroyWindow();
    }
}

// The wheel moves a row per notch; a fine wheel's smaller steps add up to
// notches, and the wheel stops where the scroll bar's end is.
TEST_F(KTPopupMenuListModeTest, TheWheelAddsUpFineStepsAndStopsAtTheLastRow)
{
    CKTPopupMenu* popup = OpenList(100);
    ASSERT_NE(popup, nullptr);
    CKTPopupMenu::SetActiveMenu(popup);
    for (int step = 0; step < 3; ++step) Wheel(popup, -30);
    EXPECT_EQ(Offset(popup), 0) << "three quarters of a notch";
    Wheel(popup, -30);
    EXPECT_EQ(Offset(popup), 1) << "the fourth quarter makes a notch";
    EXPECT_EQ(popup->GetScrollBar().GetScrollPos(), 1) << "the bar follows";
    for (int step = 0; step < 200; ++step) Wheel(popup, -WHEEL_DELTA);
    EXPECT_EQ(Offset(popup), popup->ScrollMaximum());
    EXPECT_TRUE(RowShows(popup, 99));
    Wheel(popup, 3 * WHEEL_DELTA);
    EXPECT_EQ(Offset(popup), popup->ScrollMaximum() - 3);
    CKTPopupMenu::SetActiveMenu(nullptr);
    popup->DestroyWindow();
}

// A menu of buttons taller than its room: End, the wheel and the down
// button all stop at the first row that shows the last one.
TEST_F(KTPopupMenuListModeTest, KeysWheelAndScrollButtonsStopTogetherAtTheLastRow)
{
    for (int rows : {12, 40}) {
        SCOPED_TRACE(rows);
        auto* popup = new CKTPopupMenu;
        popup->m_iMaxHeight = 6 * 20;
        ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, Rows(rows)));
        ASSERT_TRUE(popup->IsScrollable());
        popup->SendMessage(WM_KEYDOWN, VK_END, 0);
        const int byKeys = Offset(popup);
        EXPECT_TRUE(RowShows(popup, rows - 1)) << "End shows the last row";
        EXPECT_GT(byKeys, 0);
        popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
        EXPECT_EQ(Offset(popup), 0);
        CKTPopupMenu::SetActiveMenu(popup);
        for (int step = 0; step < 2 * rows; ++step) Wheel(popup, -WHEEL_DELTA);
        EXPECT_EQ(Offset(popup), byKeys) << "the wheel stops where the keys do";
        EXPECT_TRUE(RowShows(popup, rows - 1));
        CRect client;
        popup->GetMenuBar()->GetClientRect(client);
        EXPECT_GT(popup->GetMenuBar()->GetButton(rows - 1)->Rect().bottom + popup->GetMenuBar()->GetRowHeight(),
                  client.bottom)
            << "a row less would not show it all";
        CKTPopupMenu::SetActiveMenu(nullptr);
        popup->DestroyWindow();
    }
}

// The entries of a drop-down list are list items to assistive clients, the
// hot one selected; rows of a plain popup stay menu items.
TEST_F(KTPopupMenuListModeTest, EntriesOfADropDownListAreListItemsTheHotOneSelected)
{
    auto* list = new CKTDropDownList(frame);
    for (const char* text : {"apple", "bear", "bison"}) list->AddString(text);
    ASSERT_TRUE(list->ShowForOwner(CPoint(20, 20), nullptr));
    CKTPopupMenuBar* bar = list->GetMenuBar();
    ASSERT_EQ(bar->GetCount(), 3);
    bar->SetHot(1);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto* item = dynamic_cast<CKTToolbarMenuButton*>(bar->GetButton(row));
        ASSERT_NE(item, nullptr);
        CKTAccessibilityData data;
        ASSERT_TRUE(item->FillAccData(bar, data));
        EXPECT_EQ(data.m_nAccRole, 34);
        EXPECT_EQ(data.m_bAccState, row == 1 ? 0x100006 : 0x100004);
        EXPECT_STREQ(data.m_strAccHelp.GetString(), "DAVIToolbarMenuButton(list)");
        EXPECT_STREQ(data.m_strAccDefAction.GetString(), "Press");
    }
    list->DestroyWindow();  // the popup deletes itself

    CKTPopupMenu* popup = OpenList(3);
    ASSERT_NE(popup, nullptr);
    auto* row = dynamic_cast<CKTToolbarMenuButton*>(popup->GetMenuBar()->GetButton(0));
    ASSERT_NE(row, nullptr);
    CKTAccessibilityData data;
    ASSERT_TRUE(row->FillAccData(popup->GetMenuBar(), data));
    EXPECT_EQ(data.m_nAccRole, 12) << "a plain popup's row is a menu item";
    popup->DestroyWindow();
}
