#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"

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
