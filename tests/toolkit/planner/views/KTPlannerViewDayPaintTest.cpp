// The day view's painting read back from a recording device context: the
// duration strips, the boxes and their order, the time bar's labels, the
// rows, the current-time marker in several time zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DayViewFixture.h"
#include "platform/afxgdi/Dc.h"
#include "platform/base/VirtualClock.h"
#include "platform/testkit/RecordingCanvas.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"

namespace kt_planner_view_day_paint_test {

using day_view_test::Date;
using day_view_test::DayStage;
using marlevo::gdi::RecordedCall;
using marlevo::testkit::RecordingCanvas;

// The view painted on a recording canvas the size of the client.
std::vector<RecordedCall> Paint(DayStage& day)
{
    CRect client;
    day.planner().GetClientRect(client);
    RecordingCanvas canvas(client.Width(), client.Height());
    day.view().OnPaint(CDC::FromHandle(canvas.dc()), client);
    // The calls come back in the order they were painted, which the test of the selected box
    // relies on.
    return canvas.calls();
}

std::vector<std::string> Texts(const std::vector<RecordedCall>& calls)
{
    std::vector<std::string> texts;
    for (const RecordedCall& call : calls) {
        if (call.name == "DrawText" || call.name == "ExtTextOut") {
            // A fill is recorded as ExtTextOut with no text, so calls without text are dropped
            // here and collected by Fills instead.
            if (!call.text.empty()) texts.push_back(call.text);
        }
    }
    return texts;
}

// The whole text must match, blanks included: " 9:00" is not found when "9:00" was painted.
bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Rectangles filled in one colour (FillSolidRect paints with ExtTextOut).
std::vector<CRect> Fills(const std::vector<RecordedCall>& calls, COLORREF color)
{
    std::vector<CRect> rects;
    for (const RecordedCall& call : calls) {
        // The rectangle's four edges are arguments 3 to 6, so a call with fewer than seven
        // arguments can't be read as a fill.
        if (call.name == "ExtTextOut" && call.text.empty() && call.bkColor == color && call.args.size() >= 7) {
            rects.emplace_back(call.args[3], call.args[4], call.args[5], call.args[6]);
        }
    }
    return rects;
}

TEST(KTPlannerViewDayPaintTest, StripsRunFromTheStartToTheFinishWithinTheirRows)
{
    struct Row {
        const char* why;
        int scale;
        COleDateTime start, finish;
        // As the cases use it, 1 stands for the piece that holds the start, 2 for the piece that
        // holds the finish, and 3 for a box that holds both.
        int pieceFlags;
        int rows;                   // rows of the box
        int topThirds, bottomThirds;  // strip insets in thirds of a row
    };
    const Row rows[] = {
        {"9:10-9:50 at 30 minutes", 1, Date(2027, 3, 10, 9, 10), Date(2027, 3, 10, 9, 50), 3, 2, 1, 1},
        {"9:00-10:00 fills its row", 0, Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 3, 1, 0, 0},
        {"22:00-02:00, the first day's piece", 0, Date(2027, 3, 10, 22, 0), Date(2027, 3, 11, 2, 0), 1, 2, 0, 0},
        {"22:00-02:20, the second day's piece", 0, Date(2027, 3, 10, 22, 0), Date(2027, 3, 11, 2, 20), 2, 3, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day([&row](CKTPlannerManagerCtrl& planner) { planner.SetTimeDelta(row.scale, FALSE); });
        const day_view_test::DayProbe& view = day.view();
        const CKTAppointment appointment(row.start, row.finish, "Strip");
        // The box is made up and the appointment is never added to the planner, since the strip is
        // worked out from the arguments and the view's time scale alone. Thirty pixels divide
        // evenly into thirds.
        const int h = 30;
        const CRect box(10, 100, 90, 100 + row.rows * h);
        const CRect strip = view.GetDurationStrip(appointment, box, row.pieceFlags, 6);
        // Thirds of a row, cut to whole pixels.
        EXPECT_NEAR(box.top + row.topThirds * h / 3, strip.top, 1);
        // For 9:10-9:50 the two rows run from 9:00 to 10:00, so ten of thirty minutes are cut at
        // either end: 100 + 10 = 110 and 160 - 10 = 150. For the piece ending at 2:20 the last row
        // is used for twenty of its sixty minutes, so the strip stops two thirds short, at 190 -
        // 20 = 170.
        EXPECT_NEAR(box.bottom - row.bottomThirds * h / 3, strip.bottom, 1);
        // Only the sides are compared here: the strip starts at the box's left edge and is as wide
        // as the last argument, from 10 to 16.
        EXPECT_EQ(CRect(10, 0, 16, 0), CRect(strip.left, 0, strip.right, 0));
    }
}

// Start and finish in one minute on a row's line: a mark, not a strip of
// its rows divided into none.
TEST(KTPlannerViewDayPaintTest, AnAppointmentWithinOneMinuteIsOfNoLength)
{
    DayStage day;
    const day_view_test::DayProbe& view = day.view();
    const CKTAppointment instant(Date(2027, 3, 10, 9, 0, 0), Date(2027, 3, 10, 9, 0, 30), "Call");
    // Seconds don't count: 9:00:00 to 9:00:30 lies within one minute and has no length, while 9:00
    // to 9:01 below has one.
    EXPECT_TRUE(view.IsZeroLength(instant));
    EXPECT_TRUE(view.GetDurationStrip(instant, CRect(0, 0, 80, 30), 3, 6).IsRectNull());
    const CKTAppointment minute(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 9, 1), "Call");
    EXPECT_FALSE(view.IsZeroLength(minute));

    CKTAppointment* call = day.Add(Date(2027, 3, 10, 9, 0, 0), Date(2027, 3, 10, 9, 0, 30), "Call");
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    const CRect box = call->GetDrawRectForDate(Date(2027, 3, 10));
    EXPECT_EQ(day.view().GetRowHeight(), box.Height()) << "one row";
    const std::vector<RecordedCall> calls = Paint(day);
    int marks = 0;
    for (const RecordedCall& call_ : calls) {
        // Six arguments are the x and y of three points. Equal y values in the first two mean a
        // triangle with a level edge, which tells the mark apart from other polygons.
        if (call_.name == "Polygon" && call_.args.size() == 6 && call_.args[1] == call_.args[3]) ++marks;
    }
    EXPECT_EQ(1, marks) << "the triangle at the box's top";
}

TEST(KTPlannerViewDayPaintTest, SelectedBoxesArePaintedLast)
{
    // Both choices are tried, because one of them alone could pass merely through the order in
    // which the appointments were added.
    for (const int chosen : {0, 1}) {
        SCOPED_TRACE(chosen);
        DayStage day;
        CKTAppointment* first = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 11, 0), "First");
        CKTAppointment* second = day.Add(Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 12, 0), "Second");
        day.planner().SetDate(Date(2027, 3, 10), FALSE);
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        day.planner().SelectAppointment(chosen == 0 ? first : second, TRUE, FALSE);
        std::vector<std::string> subjects;
        for (const std::string& text : Texts(Paint(day))) {
            if (text == "First" || text == "Second") subjects.push_back(text);
        }
        // The time bar's labels and other texts were filtered out above, so two entries mean that
        // each subject was painted once. It also keeps back() from being called on an empty list.
        ASSERT_EQ(2u, subjects.size());
        EXPECT_EQ(chosen == 0 ? "First" : "Second", subjects.back());
    }
}

TEST(KTPlannerViewDayPaintTest, NarrowBoxesAskForATooltip)
{
    DayStage day;
    CKTAppointment* wide = day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), "Tea");
    CKTAppointment* narrow =
        day.Add(Date(2027, 3, 10, 11, 0), Date(2027, 3, 10, 12, 0), "A subject far too long for its box");
    // Together with the long subject these make six appointments at the same hour, so each box
    // gets about a sixth of the column's width.
    for (int i = 0; i < 5; ++i) day.Add(Date(2027, 3, 10, 11, 0), Date(2027, 3, 10, 12, 0), "Crowd");
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    // The recorded calls aren't needed. The view is painted because the text rectangles and the
    // need for a tooltip are read from the appointments afterwards.
    Paint(day);
    EXPECT_FALSE(wide->IsToolTipNeeded(Date(2027, 3, 10)));
    EXPECT_TRUE(narrow->IsToolTipNeeded(Date(2027, 3, 10)));
    const CRect text = wide->GetTextRectForDate(Date(2027, 3, 10));
    CRect inside;
    // SubtractRect gives FALSE when nothing of the text rectangle is left outside the box. A text
    // that sticks out on any side leaves a remainder and fails the test.
    EXPECT_TRUE(inside.SubtractRect(text, wide->GetDrawRectForDate(Date(2027, 3, 10))) == FALSE || inside.IsRectEmpty())
        << "the text rectangle lies within the box";
}

TEST(KTPlannerViewDayPaintTest, TimeBarLabelsFollowTheLocale)
{
    struct Row {
        const char* why;
        bool dayFirst24;
        int scale;
        // The row brought to the top, counted in rows and not hours: 8 is 8:00 with hourly rows,
        // while 18 is 9:00 with half-hour rows, since 18 * 30 minutes is nine hours.
        int scroll;
        // Texts that must be among those painted, in any order; others may appear too. In
        // half-hour rows the hour and the minutes are separate texts.
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {"24 hours, one row an hour", true, 0, 8, {" 9:00", "13:00"}},
        {"12 hours: noon", false, 0, 8, {"12 pm", " 1:00"}},
        {"12 hours: midnight", false, 0, 0, {"12 am", " 1:00"}},
        {"30-minute rows: large hours, small minutes", true, 1, 18, {"9", "00", "13"}},
        {"30-minute rows in 12 hours: the first label and noon", false, 1, 18, {"am", "9", "pm", "12"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        if (row.dayFirst24) {
            planner_test::UseDayFirst24HourLocale();
        } else {
            planner_test::UseUnitedStatesLocale();
        }
        // The window has to be high enough to reach the latest label asked for. From 9:00 in
        // half-hour rows, 13:00 is eight rows further down.
        DayStage day([&row](CKTPlannerManagerCtrl& planner) { planner.SetTimeDelta(row.scale, FALSE); },
                     CRect(10, 10, 430, 610));
        day.view().OnVScroll(SB_THUMBPOSITION, row.scroll, nullptr);
        const std::vector<std::string> texts = Texts(Paint(day));
        for (const std::string& text : row.texts) EXPECT_TRUE(Has(texts, text)) << text;
        // The locale outlives the stage, so it is put back for the tests that follow. The checks
        // above are EXPECT and not ASSERT, so a failure still gets here.
        planner_test::UseUnitedStatesLocale();
    }
}

// The rows' fills: a whole-day answer of "working" even on a Saturday, a
// whole-day selection in no row, the strip left out with 0x100.
TEST(KTPlannerViewDayPaintTest, RowsShowWorkingHoursAndTheSelection)
{
    const COLORREF selection = globalData.clrHilite;
    struct Row {
        const char* why;
        DWORD flags;
        // The selection ends on the last second of its last slot. Two hourly slots from 10:00
        // therefore end at 11:59:59, not at 12:00, which would be the start of a third.
        COleDateTime from, to;
        int selectedRows;
        bool strip;
    };
    const Row rows[] = {
        {"one slot", 0, Date(2027, 3, 13, 10, 0), Date(2027, 3, 13, 10, 59, 59), 1, true},
        {"two slots", 0, Date(2027, 3, 13, 10, 0), Date(2027, 3, 13, 11, 59, 59), 2, true},
        {"the whole day", 0, Date(2027, 3, 13, 0, 0), Date(2027, 3, 13, 23, 59, 59), 0, true},
        {"no strip", 0x100, Date(2027, 3, 13, 10, 0), Date(2027, 3, 13, 10, 59, 59), 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DayStage day([&row](CKTPlannerManagerCtrl& planner) { planner.SetDrawFlags(row.flags, FALSE); });
        day.planner().SetDate(Date(2027, 3, 13), FALSE);
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        day.view().SetSelection(row.from, row.to, FALSE);
        const CRect column = day.view().GetViewRects()[0];
        std::vector<CRect> selected;
        for (const CRect& rect : Fills(Paint(day), selection)) {
            // The current-time marker is filled in the same colour, so only fills inside the day
            // column that reach its right edge are counted as selected rows.
            if (rect.top >= column.top && rect.bottom <= column.bottom && rect.right == column.right) selected.push_back(rect);
        }
        ASSERT_EQ(static_cast<size_t>(row.selectedRows), selected.size());
        // The strip at the column's left takes seven pixels that the selection leaves free. With
        // 0x100 there is no strip and the fill starts at the column's edge.
        for (const CRect& rect : selected) EXPECT_EQ(row.strip ? column.left + 7 : column.left, rect.left);
    }
}

TEST(KTPlannerViewDayPaintTest, AWorkingAnswerForTheWholeDayMakesASaturdayWork)
{
    // With 0 no answer is stored and the Saturday keeps its ordinary colours; with 2 the answer
    // for the whole day makes it a working day.
    for (const int answer : {0, 2}) {
        SCOPED_TRACE(answer);
        DayStage day;
        // The question for the whole day starts at the first row shown.
        if (answer != 0) day.planner().intervals[8] = {answer, "", CKTPlannerTimeIntervalInfo::kNoColor};
        day.planner().SetDate(Date(2027, 3, 13), FALSE);
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        // A whole-day selection marks no row, so none of the shown rows is painted as selected and
        // missed by the count.
        day.view().SetSelection(Date(2027, 3, 13), Date(2027, 3, 13, 23, 59, 59), FALSE);
        int working = 0;
        for (const RecordedCall& call : Paint(day)) {
            // A working row is recognised by its white background under a pattern brush; the count
            // relies on one such fill for each row shown.
            if (call.name == "FillRect" && call.bkColor == RGB(255, 255, 255) && call.brushStyle == BS_PATTERN) ++working;
        }
        EXPECT_EQ(answer == 2 ? day.view().GetScrollPage() : 0, working);
    }
}

// The marker crosses the day columns with 0x80000000 and stays in the time bar otherwise.
TEST(KTPlannerViewDayPaintTest, TheCurrentTimeMarker)
{
    for (const DWORD flags : {DWORD(0), DWORD(0x80000000u)}) {
        SCOPED_TRACE(flags);
        DayStage day([flags](CKTPlannerManagerCtrl& planner) { planner.SetDrawFlags(flags, FALSE); });
        day.Show(Date(2027, 3, 10), Date(2027, 3, 12));
        day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
        ASSERT_TRUE(day.view().IsCurrentTimeVisible());
        const CRect bar = day.view().GetTimeBarRect();
        int right = 0;
        for (const CRect& rect : Fills(Paint(day), globalData.clrHilite)) {
            // The marker is painted in parts: one starts five pixels into the time bar, the other
            // on the bar's last pixel and goes on over the days. The furthest right edge of the
            // two tells how far it reaches, and 0 means that none was painted.
            if (rect.left == bar.left + 5 || rect.left == bar.right - 1) right = std::max<int>(right, rect.right);
        }
        EXPECT_EQ(flags != 0 ? day.view().GetViewRect().right : bar.right, right);
    }
}

// The marker's place is the wall clock's, before, inside and after the
// hour changes of 2026; appointments keep their rows in every zone.
TEST(KTPlannerViewDayPaintTest, TheMarkerFollowsTheWallClockAcrossHourChanges)
{
    struct Row {
        const char* zone;
        SYSTEMTIME utc;
        COleDateTime local;
    };
    auto utc = [](int month, int day, int hour, int minute) {
        return planner_test::UtcTime(2026, month, day, hour, minute);
    };
    // In Berlin 0:30 and 1:30 UTC both read 2:30, because the hour is repeated. In New York one
    // minute after 1:59 it is 3:00. On Lord Howe the clock moves by half an hour only, from 1:59
    // to 2:30.
    const Row rows[] = {
        {"Europe/Berlin", utc(10, 25, 0, 29), Date(2026, 10, 25, 2, 29)},
        {"Europe/Berlin", utc(10, 25, 0, 30), Date(2026, 10, 25, 2, 30)},
        {"Europe/Berlin", utc(10, 25, 1, 30), Date(2026, 10, 25, 2, 30)},
        {"Europe/Berlin", utc(10, 25, 2, 30), Date(2026, 10, 25, 3, 30)},
        {"America/New_York", utc(3, 8, 6, 59), Date(2026, 3, 8, 1, 59)},
        {"America/New_York", utc(3, 8, 7, 0), Date(2026, 3, 8, 3, 0)},
        {"Australia/Lord_Howe", utc(10, 3, 15, 29), Date(2026, 10, 4, 1, 59)},
        {"Australia/Lord_Howe", utc(10, 3, 15, 30), Date(2026, 10, 4, 2, 30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.zone << " " << row.local.Format("%H:%M"));
        DayStage day;
        const marlevo::testkit::ScopedTimeZone zone(row.zone);
        ASSERT_TRUE(marlevo::base::SetVirtualSystemTime(row.utc));
        day.planner().SetDate(row.local, FALSE);
        // Midnight has to be the top row, because the expected place below is counted from there.
        day.view().OnVScroll(SB_TOP, 0, nullptr);
        day.view().AdjustLayout(FALSE);
        ASSERT_TRUE(day.view().IsCurrentTimeVisible());
        // The timer's handler is called directly, so the marker takes the new time at once and no
        // minute has to pass.
        day.view().OnTimer(CKTPlannerViewDay::kTimeLineTimerId);
        EXPECT_EQ(row.local.GetHour(), day.view().GetTimeLine().GetHour());
        EXPECT_EQ(row.local.GetMinute(), day.view().GetTimeLine().GetMinute());
        const int h = day.view().GetRowHeight();
        const int top = day.view().GetViewRect().top - 1;
        // The minutes count as a fraction of an hourly row. With rows of 20 pixels 2:29 lies at 20
        // * 2.4833 = 49.67, rounded to 50 below the top line.
        const int expected = top + CKTDrawManager::RoundHalfUp(h * (row.local.GetHour() + row.local.GetMinute() / 60.0));
        // Stays at -1 when no marker is found, so a missing marker fails the comparison instead of
        // passing unnoticed.
        int bottom = -1;
        for (const CRect& rect : Fills(Paint(day), globalData.clrHilite)) {
            if (rect.left == day.view().GetTimeBarRect().left + 5) bottom = rect.bottom;
        }
        EXPECT_EQ(expected, bottom);
    }
    std::vector<CRect> boxes;
    for (const char* name : planner_test::kZones) {
        SCOPED_TRACE(name);
        DayStage day;
        const marlevo::testkit::ScopedTimeZone zone(name);
        // On this date clocks in the European Union skip from 2:00 to 3:00, inside the
        // appointment. Its box must still span the rows from 1:30 to 3:30 as in a zone without the
        // change.
        CKTAppointment* night = day.Add(Date(2026, 3, 29, 1, 30), Date(2026, 3, 29, 3, 30));
        day.planner().SetDate(Date(2026, 3, 29), FALSE);
        boxes.push_back(night->GetDrawRectForDate(Date(2026, 3, 29)));
        // Each box is compared with that of the first zone; the first pass compares it with
        // itself.
        EXPECT_EQ(boxes.front(), boxes.back());
    }
}

// Timer 1974 moves the marker once a minute of virtual time and stops when
// the current time leaves the shown hours.
TEST(KTPlannerViewDayPaintTest, TheMinuteTimerMovesTheMarker)
{
    DayStage day([](CKTPlannerManagerCtrl& planner) { planner.SetViewHourInterval(8, 12, FALSE); });
    // Two minutes before the end of the shown hours, as 12 is the last hour shown and runs to
    // 12:59. The clock is set after the stage was built, so the layout and the marker are brought
    // up to date by hand below.
    ASSERT_TRUE(marlevo::base::SetVirtualSystemTime(planner_test::UtcTime(2027, 3, 10, 12, 58)));
    day.view().AdjustLayout(FALSE);
    day.view().OnTimer(CKTPlannerViewDay::kTimeLineTimerId);
    ASSERT_TRUE(day.view().IsTimeLineRunning());
    EXPECT_EQ(58, day.view().GetTimeLine().GetMinute());
    marlevo::base::AdvanceVirtualClock(60000);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(59, day.view().GetTimeLine().GetMinute()) << "a minute later";
    EXPECT_TRUE(day.view().IsTimeLineRunning());
    marlevo::base::AdvanceVirtualClock(60000);
    // Moving the virtual clock only makes the timer due; its message is handled when the thread
    // pumps. This second minute brings 13:00, where the handler has to stop the timer.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(day.view().IsTimeLineRunning()) << "13:00 lies after the last view hour";
}

}  // namespace kt_planner_view_day_paint_test
