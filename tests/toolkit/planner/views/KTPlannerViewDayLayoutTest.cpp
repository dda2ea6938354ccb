// The day view's appointment layout: boxes in the rows, overlap columns,
// boxes across midnight, all-day bars and the more icons.
#include <gtest/gtest.h>

#include <vector>

#include "DayViewFixture.h"

namespace kt_planner_view_day_layout_test {

using day_view_test::Date;
using day_view_test::DayStage;

struct Span {
    int startHour, startMinute, finishHour, finishMinute;
};

// Which column each box starts in and ends before (in units of the column width).
struct Place {
    int left, right;
};

// Turns pixel boxes into column numbers, so that the expected places don't depend on the window's
// width. It measures against the first day column, so 10 March must be the first day shown, and
// columns must be above zero.
std::vector<Place> Places(DayStage& day, const std::vector<CKTAppointment*>& appointments, int columns)
{
    const CRect column = day.view().GetViewRects()[0];
    const int width = column.Width() / columns;
    std::vector<Place> places;
    for (CKTAppointment* appointment : appointments) {
        // The left edge is rounded down and the right edge up. In a column 200 wide split in two,
        // a box from 1 to 97 gives 1 / 100 = 0 and (97 + 99) / 100 = 1, so it fills the first half
        // even though it stops short of the middle.
        const CRect box = appointment->GetDrawRectForDate(Date(2027, 3, 10));
        // A box cut before a later column ends a gap short of it.
        places.push_back({(box.left - column.left) / width, (box.right - column.left + width - 1) / width});
    }
    return places;
}

TEST(KTPlannerViewDayLayoutTest, OverlappingBoxesGoSideBySide)
{
    struct Row {
        const char* why;
        int scale;
        std::vector<Span> spans;
        int columns;
        std::vector<Place> places;
    };
    // Boxes with equal tops are taken the longer first: 9:30-10:30 (up to
    // the 11:00 line) before 9-10.
    const Row rows[] = {
        {"9-10, 9:30-10:30, 10-11 at 60 minutes", 0, {{9, 0, 10, 0}, {9, 30, 10, 30}, {10, 0, 11, 0}}, 2,
         {{1, 2}, {0, 1}, {1, 2}}},
        {"9-9:30 and 9:30-10 share the 9:00 row", 0, {{9, 0, 9, 30}, {9, 30, 10, 0}}, 2, {{0, 1}, {1, 2}}},
        {"9-9:30 and 9:30-10 at 30 minutes", 1, {{9, 0, 9, 30}, {9, 30, 10, 0}}, 1, {{0, 1}, {0, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A scale of 0 gives rows of an hour and 1 gives rows of half an hour. The scale decides
        // whether two half-hour meetings fall into one row and so have to share its width.
        DayStage day([&row](CKTPlannerManagerCtrl& planner) { planner.SetTimeDelta(row.scale, FALSE); });
        std::vector<CKTAppointment*> added;
        for (const Span& span : row.spans) {
            added.push_back(day.Add(Date(2027, 3, 10, span.startHour, span.startMinute),
                                    Date(2027, 3, 10, span.finishHour, span.finishMinute)));
        }
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        const std::vector<Place> places = Places(day, added, row.columns);
        for (size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(i);
            // In the first case 9:30-10:30 takes the rows from 9:00 to 11:00 in column 0. The
            // meetings of 9-10 and 10-11 both overlap it but not each other, so they use column 1
            // one after the other.
            EXPECT_EQ(row.places[i].left, places[i].left);
            EXPECT_EQ(row.places[i].right, places[i].right);
        }
    }
}

// An owner that keeps one resource's appointments before another's
// (9-12 of the first, then 8-9 and 10-11 of the second): 10-11 overlaps
// 9-12 and must not share its column.
TEST(KTPlannerViewDayLayoutTest, ColumnsFollowTheBoxesNotTheOwnersOrder)
{
    DayStage day;
    CKTAppointment* long_ = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 12, 0));
    CKTAppointment* early = day.Add(Date(2027, 3, 10, 8, 0), Date(2027, 3, 10, 9, 0));
    CKTAppointment* late = day.Add(Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 11, 0));
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    const std::vector<std::vector<CKTAppointment*>> orders = {
        {long_, early, late}, {late, long_, early}, {early, late, long_}};
    for (const auto& order : orders) {
        // The order is changed behind the planner's back, so the boxes must be laid out again
        // before they are read. The same three appointments serve all the orders, and each pass
        // replaces the places of the one before.
        day.view().ReorderShown(order);
        day.view().AdjustAppointments();
        const CRect first = long_->GetDrawRectForDate(Date(2027, 3, 10));
        const CRect second = late->GetDrawRectForDate(Date(2027, 3, 10));
        CRect common;
        EXPECT_FALSE(common.IntersectRect(first, second));
        // IntersectRect returns FALSE for an empty result, and boxes that merely touch give one.
        // 8-9 ends on the line where 9-12 begins, so the two may stand in one column.
        EXPECT_FALSE(common.IntersectRect(first, early->GetDrawRectForDate(Date(2027, 3, 10))));
    }
}

TEST(KTPlannerViewDayLayoutTest, BoxesAcrossMidnightAndOfNoLength)
{
    DayStage day;
    CKTAppointment* night = day.Add(Date(2027, 3, 10, 22, 0), Date(2027, 3, 11, 2, 0));
    CKTAppointment* evening = day.Add(Date(2027, 3, 10, 22, 0), Date(2027, 3, 11, 0, 0));
    CKTAppointment* instant = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 9, 0));
    day.Show(Date(2027, 3, 10), Date(2027, 3, 11));
    const CKTPlannerViewDay& view = day.view();
    const int h = view.GetRowHeight();
    // Where midnight would lie if the rows above the first visible one were drawn too. With row 8
    // on top and rows of 20 pixels that is 160 pixels above the column's top, so the value can be
    // negative.
    const int midnight1 = view.GetViewRects()[0].top - view.GetFirstVisibleRow() * h;
    const int midnight2 = view.GetViewRects()[1].top - view.GetFirstVisibleRow() * h;
    const CRect nightFirst = night->GetDrawRectForDate(Date(2027, 3, 10));
    // Boxes sit one pixel above the row lines at both ends. The piece from 22:00 to midnight is
    // therefore exactly two rows high, from 22 * h - 1 to 24 * h - 1.
    EXPECT_EQ(midnight1 + 22 * h - 1, nightFirst.top);
    EXPECT_EQ(midnight1 + 24 * h - 1, nightFirst.bottom);
    const CRect nightSecond = night->GetDrawRectForDate(Date(2027, 3, 11));
    // The second day's piece starts at that day's own midnight and runs for the two hours left,
    // whatever the length of the first piece.
    EXPECT_EQ(midnight2 - 1, nightSecond.top);
    EXPECT_EQ(midnight2 + 2 * h - 1, nightSecond.bottom);
    EXPECT_EQ(midnight1 + 24 * h - 1, evening->GetDrawRectForDate(Date(2027, 3, 10)).bottom);
    // A finish at 0:00 counts as the end of the day before, so this appointment has no piece on
    // the 11th, unlike the one that runs on to 2:00.
    EXPECT_FALSE(CKTPlannerView::IsAppointmentInDate(*evening, Date(2027, 3, 11)));
    // Start and finish are equal, which would give a box of no height; it gets one full row so
    // that it can be seen and clicked.
    EXPECT_EQ(h, instant->GetDrawRectForDate(Date(2027, 3, 10)).Height());
}

TEST(KTPlannerViewDayLayoutTest, AllDayBarsStackAndScroll)
{
    DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetScrollBars(TRUE, TRUE, FALSE); });
    CKTAppointment* first = day.Add(Date(2027, 3, 10), Date(2027, 3, 10));
    first->SetAllDay(TRUE);
    CKTAppointment* second = day.Add(Date(2027, 3, 10), Date(2027, 3, 10), "Second");
    second->SetAllDay(TRUE);
    day_view_test::DayProbe& view = day.view();
    // The appointments became all-day ones after they were added, so the layout is worked out
    // again before their bars are measured.
    view.AdjustLayout(FALSE);
    const int h = view.GetRowHeight();
    const CRect top = first->GetDrawRectForDate(Date(2027, 3, 10));
    EXPECT_EQ(view.GetHeaderHeight() + 1, top.top);
    EXPECT_EQ(top.top + h + 2, second->GetDrawRectForDate(Date(2027, 3, 10)).top);
    // The scroll position counts bars, not pixels. With rows of 20 pixels the bars lie 22 apart,
    // so one step moves the first bar up by 22 and puts the second exactly where the first was.
    // The field is set directly, hence the call to place the boxes again.
    view.m_nHeaderScrollPos = 1;
    view.AdjustAppointments();
    EXPECT_EQ(top.top - (h + 2), first->GetDrawRectForDate(Date(2027, 3, 10)).top);
    EXPECT_EQ(top.top, second->GetDrawRectForDate(Date(2027, 3, 10)).top);
}

TEST(KTPlannerViewDayLayoutTest, MoreIconsPerDayOrAtTheTimeBar)
{
    struct Row {
        const char* why;
        DWORD flags;
        BOOL perDay, centred;
    };
    const Row rows[] = {
        {"one for all days at the time bar", 0, FALSE, FALSE},
        {"one per day", 0x2000, TRUE, FALSE},
        {"one per day, centred in a row", 0x2000 | 0x4000, TRUE, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day([&row](CKTPlannerManagerCtrl& planner) {
            planner.SetDrawFlags(row.flags, FALSE);
            planner.SetViewHourInterval(0, 23, FALSE);
        });
        day.Add(Date(2027, 3, 10, 1, 0), Date(2027, 3, 10, 2, 0));
        day.Add(Date(2027, 3, 11, 1, 0), Date(2027, 3, 11, 2, 0));
        day.Show(Date(2027, 3, 10), Date(2027, 3, 11));
        // With row 8 on top, the 1:00 meetings of both days are hidden above the view and nothing
        // is hidden below. That is why up icons are expected and no down icons.
        day.view().m_nScrollPos = 8;
        day.view().AdjustAppointments();
        const CKTPlannerViewDay& view = day.view();
        const CSize icon = day.planner().GetImageSize();
        ASSERT_NE(CSize(0, 0), icon);
        ASSERT_EQ(row.perDay ? 2 : 1, view.GetUpRects().GetSize());
        EXPECT_EQ(0, view.GetDownRects().GetSize());
        // The icon is moved down by half of the height left over in the row: a row of 21 pixels
        // and an icon of 15 give 3. Without the centring flag it sits at the column's top.
        const int b = row.centred ? (view.GetRowHeight() - icon.cy) / 2 : 0;
        const CRect day1 = view.GetViewRects()[0];
        // Icons per day are aligned to the right edge of their own column. The shared one is
        // aligned to the right edge of the time bar, and since the bar's rectangle begins above
        // the header, the header and the all-day area are added to reach the rows.
        const CRect expected =
            row.perDay ? CRect(CPoint(day1.right - icon.cx, day1.top + b), icon)
                       : CRect(CPoint(view.GetTimeBarRect().right - icon.cx,
                                      view.GetTimeBarRect().top + view.GetHeaderHeight() + view.GetAllDayHeight() + 1),
                               icon);
        EXPECT_EQ(expected, view.GetUpRects()[0]);
    }
}

}  // namespace kt_planner_view_day_layout_test
