// The view base's layout in its window: scroll-bar placement, the caption
// picture, fonts, and scrolling by wheel, pan gesture and scroll code.
#include <gtest/gtest.h>

#include "PlannerWindowFixture.h"
#include "platform/afxgdi/GdiObject.h"

namespace kt_planner_view_layout_test {

using planner_test::Date;
using planner_test::PlannerStage;
using planner_test::TestView;

// Rectangle of a bar in the planner's client coordinates, or an empty one when the bar does not
// exist or is hidden. That lets a row write CRect() for a bar that must not show, whichever of the
// two is the reason.
CRect ChildRect(CKTPlannerManagerCtrl& planner, CScrollBar* bar)
{
    if (bar == nullptr || !bar->IsWindowVisible()) return CRect();
    CRect rect;
    bar->GetWindowRect(rect);
    planner.ScreenToClient(rect);
    return rect;
}

TEST(KTPlannerViewLayoutTest, ScrollBarsTakeTheirPlaceBesideTheView)
{
    struct Row {
        const char* why;
        // header is the window's setting and headerView the view's own wish. The header bar
        // appears only when both are set, as the third and fourth rows show.
        BOOL use, header, headerView, horizontal;
        CRect view, vertical, headerBar, horizontalBar;
    };
    // A 420 x 300 client and a caption row at the top; in the rows bars are
    // 16 pixels (404 and 284 stand for the edges the bars' width gives).
    const Row rows[] = {
        {"bars off", FALSE, TRUE, TRUE, TRUE, CRect(0, 1, 420, 300), CRect(), CRect(), CRect()},
        {"the vertical bar", TRUE, TRUE, FALSE, FALSE, CRect(0, 1, 404, 300), CRect(404, 0, 420, 300), CRect(),
         CRect()},
        {"header bar beside the caption", TRUE, TRUE, TRUE, FALSE, CRect(0, 1, 404, 300), CRect(404, 1, 420, 300),
         CRect(404, 0, 420, 1), CRect()},
        {"header bar off in the window", TRUE, FALSE, TRUE, FALSE, CRect(0, 1, 404, 300), CRect(404, 0, 420, 300),
         CRect(), CRect()},
        {"and a horizontal bar", TRUE, TRUE, FALSE, TRUE, CRect(0, 1, 404, 284), CRect(404, 0, 420, 284), CRect(),
         CRect(0, 284, 404, 300)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage;
        TestView* view = stage.planner->Current();
        // The view's wishes are set before SetScrollBars, the last call ahead of the checks, so
        // the placement it makes can take them into account.
        view->m_bHeaderBar = row.headerView;
        view->m_bHorizontalBar = row.horizontal;
        stage.planner->SetScrollBars(row.use, row.header, FALSE);
        const int caption = view->GetRowHeight();
        const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
        auto shifted = [caption, bar](CRect rect) {
            for (LONG* edge : {&rect.left, &rect.top, &rect.right, &rect.bottom}) {
                if (*edge == 1) *edge = caption;
                if (*edge == 404) *edge = 420 - bar;
                if (*edge == 284) *edge = 300 - bar;
            }
            return rect;
        };
        EXPECT_EQ(shifted(row.view), view->GetViewRect());
        EXPECT_EQ(shifted(row.vertical), ChildRect(*stage.planner, stage.planner->GetScrollBarCtrl(SB_VERT)));
        EXPECT_EQ(shifted(row.headerBar), ChildRect(*stage.planner, stage.planner->GetHeaderScrollBarCtrl(TRUE)));
        EXPECT_EQ(shifted(row.horizontalBar), ChildRect(*stage.planner, stage.planner->GetScrollBarCtrl(SB_HORZ)));
    }
}

TEST(KTPlannerViewLayoutTest, TheCaptionPictureIsTheLongestThatFitsEveryDay)
{
    struct Row {
        const char* why;
        std::vector<const char*> pictures;
        int extraWidth;  // beyond the widest text of the first picture + 6
        const char* chosen;
    };
    // The width is measured from "dddd" in each row. In the first row the single long picture is
    // therefore offered a column five pixels too narrow even for the weekday name, and it is still
    // taken. In the other two, one pixel decides between the weekday name and the day number.
    const Row rows[] = {
        {"one candidate: taken unmeasured", {"dddd d MMMM yyyy"}, -5, "dddd d MMMM yyyy"},
        {"exactly the width + 6 fits", {"dddd", "d"}, 0, "dddd"},
        {"a pixel less does not", {"dddd", "d"}, -1, "d"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage;
        stage.planner->SetType(CKTPlannerManagerCtrl::kWorkWeek);
        TestView* view = stage.planner->Current();
        // Set before the layout further down, which is where the picture is chosen.
        view->m_pictures = row.pictures;
        // The widest "dddd" of the shown week (Monday .. Friday), in the caption font.
        CClientDC dc(stage.planner.get());
        // The text has to be measured in the font the caption is drawn with, or the widths would
        // not meet the view's own at the exact pixel. The former font goes back into the DC after
        // the loop.
        const HFONT old = view->SelectFont(&dc, TRUE, FALSE);
        int widest = 0;
        // One picture serves all five columns, so the widest day decides.
        for (int day = 0; day < 5; ++day) {
            CString text;
            view->FormatCaptionText(view->GetDateStart() + COleDateTimeSpan(day, 0, 0, 0), text, "dddd");
            widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
        }
        if (old != nullptr) ::SelectObject(dc.GetSafeHdc(), old);
        // Five equal columns plus the vertical bar. If the widest name takes 60 pixels and the row
        // asks for -1, each column gets 65 and the window 325 plus the bar. The assertion after
        // the layout confirms the column width, so that a failure of the last check is about the
        // choice and not about the size.
        stage.planner->MoveWindow(10, 10, 5 * (widest + 6 + row.extraWidth) + ::GetSystemMetrics(SM_CXVSCROLL), 300);
        stage.planner->AdjustLayout(FALSE);
        ASSERT_EQ(widest + 6 + row.extraWidth, view->GetViewRects()[0].Width());
        EXPECT_STREQ(row.chosen, view->GetCaptionFormat());
    }
}

TEST(KTPlannerViewLayoutTest, TheWindowsFontStaysTheSendersAndTheSameFontLaysOutOnce)
{
    PlannerStage stage;
    TestView* view = stage.planner->Current();
    LOGFONTA logFont{};
    logFont.lfHeight = -16;
    strcpy(logFont.lfFaceName, "Sans");
    const HFONT font = ::CreateFontIndirectA(&logFont);
    // Layouts are counted from here because creating the stage may already have made some.
    const int layouts = view->layouts;
    // The return value is the font set before, and a new view has none.
    EXPECT_EQ(nullptr, view->SetFont(font));
    EXPECT_EQ(layouts + 1, view->layouts);
    EXPECT_EQ(font, view->SetFont(font)) << "the same font again: handed back";
    view->SetFont(font);
    EXPECT_EQ(layouts + 1, view->layouts) << "no new layout for the same font";
    // The window and its views are gone before the font is asked for. GetObject returns 0 for a
    // deleted handle, so a view that deleted the font it was lent would be caught; the test then
    // deletes it itself.
    stage.planner->DestroyWindow();
    stage.planner.reset();
    LOGFONTA still{};
    EXPECT_NE(0, ::GetObjectA(font, sizeof still, &still)) << "the sender's font outlives the views";
    ::DeleteObject(font);
}

TEST(KTPlannerViewLayoutTest, WheelPanAndScrollCodesMoveByLines)
{
    struct Row {
        const char* why;
        std::function<BOOL(TestView&)> act;
        int vertical, horizontal;  // positions after, each starting at 5
    };
    // A negative wheel delta moves down, and 60, half a notch, still moves a whole line. With
    // Shift a positive delta raises the horizontal position. Panning goes in whole steps of 4
    // pixels: from 10 to 2 is two lines down, while 3 pixels scroll nothing, so that handler
    // returns false and the row negates it. In a scroll code the low byte is horizontal and the
    // high byte vertical, 0xFF means no movement and 1 one line on; with both set the horizontal
    // one wins.
    const Row rows[] = {
        {"wheel 60: one line", [](TestView& v) { return v.OnMouseWheel(0, -60); }, 6, 5},
        {"wheel 360: three lines", [](TestView& v) { return v.OnMouseWheel(0, -360); }, 8, 5},
        {"wheel up", [](TestView& v) { return v.OnMouseWheel(0, 120); }, 4, 5},
        {"shift wheel: horizontal", [](TestView& v) { return v.OnMouseWheel(MK_SHIFT, 120); }, 5, 6},
        {"pan of 3 with step 4: none", [](TestView& v) { return !v.OnGesturePan(CPoint(0, 10), CPoint(0, 13)); }, 5, 5},
        {"pan of -8: two lines down", [](TestView& v) { return v.OnGesturePan(CPoint(0, 10), CPoint(0, 2)); }, 7, 5},
        {"code 0xFF01: one line right", [](TestView& v) { return v.OnScroll(0xFF01, 0, TRUE); }, 5, 6},
        {"code 0x01FF: one line down", [](TestView& v) { return v.OnScroll(0x01FF, 0, TRUE); }, 6, 5},
        {"code 0x0101: only horizontal", [](TestView& v) { return v.OnScroll(0x0101, 0, TRUE); }, 5, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage;
        TestView& view = *stage.planner->Current();
        view.m_bHorizontalBar = TRUE;
        // Totals of 20 on both axes with a start at 5 leave room either way, so no row is stopped
        // by the end of the range. The positions are set after the layout that takes up the
        // totals.
        view.m_nScrollTotalWanted = 20;
        view.m_nHScrollTotalWanted = 20;
        stage.planner->AdjustLayout(FALSE);
        view.m_nScrollPos = 5;
        view.m_nHScrollPos = 5;
        ASSERT_EQ(CSize(4, 4), view.m_szPanStep);
        EXPECT_TRUE(row.act(view));
        EXPECT_EQ(row.vertical, view.GetScrollPos());
        EXPECT_EQ(row.horizontal, view.GetHScrollPos());
    }
}

TEST(KTPlannerViewLayoutTest, ScrollCodesOnlyAskWithoutScrolling)
{
    PlannerStage stage;
    TestView& view = *stage.planner->Current();
    // With FALSE as the last argument OnScroll only tells whether the code could scroll. No total
    // has been asked for yet, so the answer is no.
    EXPECT_FALSE(view.OnScroll(0xFF01, 0, FALSE)) << "nothing to scroll";
    view.m_nScrollTotalWanted = 10;
    stage.planner->AdjustLayout(FALSE);
    // Only the vertical total is 10 now, so the vertical code is answered with yes and the
    // horizontal one still with no. The planner's ScrollByCode gives the answer of its current
    // view.
    EXPECT_TRUE(view.OnScroll(0x01FF, 0, FALSE));
    EXPECT_FALSE(view.OnScroll(0xFF01, 0, FALSE)) << "a horizontal code asks the horizontal total";
    EXPECT_TRUE(stage.planner->ScrollByCode(0x01FF, FALSE));
}

}  // namespace kt_planner_view_layout_test
