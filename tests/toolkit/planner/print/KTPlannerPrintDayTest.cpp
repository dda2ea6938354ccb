// The day print: its rows filling the body, the all-day area, overlapping
// appointments side by side, long ones stacked, the time bar's labels and
// the duration column.
#include <algorithm>

#include "PrintFixture.h"

using namespace print_test;

namespace {

// Fixes the locale only. Each test builds its own PrintStage, since the hour interval and the
// appointments must be in place before Run lays out the page. TearDown also undoes the 24-hour
// locale that one test switches to.
class DayPrint : public ::testing::Test {
protected:
    void SetUp() override { planner_test::UseUnitedStatesLocale(); }
    void TearDown() override { ResetLocaleOverrides(); }
};

TEST_F(DayPrint, OneDayWithoutLongAppointmentsFillsTheBodyWithRows)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    // Both ends count, so 0 to 23 gives 24 rows.
    stage.planner().SetPrintHourInterval(0, 23);
    DayProbe print;
    stage.Run(print, stage.printer);
    const int v = print.GetUnitY(), R = print.GetRowHeight();
    EXPECT_EQ(print.GetCaptionRowHeight(), 0) << "one day: no caption row";
    ASSERT_EQ(print.GetDayRects().GetSize(), 1);
    EXPECT_EQ(print.GetPageRect().Height(), 24 * R) << "24 rows fill the body";
    EXPECT_GE(print.GetAllDayHeight(), R + 2 * v) << "one all-day row";
    // Rows have a whole-number height, so sharing a height among 24 of them leaves 0 to 23 over:
    // 1000 would give rows of 41 and a rest of 16. The all-day area takes that rest, hence the
    // strict bound of 24.
    EXPECT_LT(print.GetAllDayHeight(), R + 2 * v + 24) << "plus what the rows leave over";
    EXPECT_EQ(print.GetTimeBarRect().right, print.GetPageRect().left) << "the time bar along the left";
}

TEST_F(DayPrint, EightToSeventeenGivesTenRowsFromTheEightOClockAppointment)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    // The hour 17 has a row of its own, so the count is 17 - 8 + 1 = 10.
    stage.planner().SetPrintHourInterval(8, 17);
    CKTAppointment* eight = stage.Add(Date(2027, 3, 10, 8), Date(2027, 3, 10, 9), "Standup");
    ASSERT_NE(eight, nullptr);
    DayProbe print;
    stage.Run(print, stage.printer);
    const int v = print.GetUnitY(), R = print.GetRowHeight();
    EXPECT_EQ(print.GetHourCount(), 10);
    EXPECT_EQ(print.GetPageRect().Height(), 10 * R);
    ASSERT_EQ(print.GetAppointments().GetSize(), 1);
    const CRect piece = print.GetAppointments()[0]->GetPrintRectForDate(Date(2027, 3, 10));
    // An appointment at the first printed hour starts in the top row, moved up by one v. Its
    // height stays a full row for one hour, so its bottom edge is moved up by v too.
    EXPECT_EQ(piece.top, print.GetPageRect().top - v);
    EXPECT_EQ(piece.Height(), R);
    EXPECT_TRUE(print.GetAppointments()[0]->IsVisiblePrint(Date(2027, 3, 10)));
}

TEST_F(DayPrint, OverlappingAppointmentsStandSideBySide)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    stage.planner().SetPrintHourInterval(8, 17);
    stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 13), "A");
    stage.Add(Date(2027, 3, 10, 9, 30), Date(2027, 3, 10, 11), "B");
    stage.Add(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11), "C");
    stage.Add(Date(2027, 3, 10, 12), Date(2027, 3, 10, 13), "D");  // overlaps A only
    DayProbe print;
    stage.Run(print, stage.printer);
    const int u = print.GetUnitX();
    const CRect column = print.GetDayRects()[0];
    // A, B and C all run between 10:00 and 11:00, so the day is split in three. D starts at 12:00,
    // after B and C have ended, and may spread over both their columns. With a column from 0 to
    // 900 and u = 5, A is 0 to 285, B 300 to 585, C 600 to 870 and D 300 to 870.
    const int g = column.Width() / 3;
    struct Expect {
        const char* name;
        int left;
        int right;
    };
    const Expect expected[] = {
        {"A", column.left, column.left + g - 3 * u},
        {"B", column.left + g, column.left + 2 * g - 3 * u},
        {"C", column.left + 2 * g, column.right - 6 * u},
        {"D", column.left + g, column.right - 6 * u},
    };
    ASSERT_EQ(print.GetAppointments().GetSize(), 4);
    for (const Expect& e : expected) {
        const CKTAppointment* found = nullptr;
        for (INT_PTR i = 0; i < print.GetAppointments().GetSize(); ++i) {
            // Found by description, so the test does not depend on the order in which the print
            // lists its appointments.
            if (std::string(print.GetAppointments()[i]->GetDescription()) == e.name) found = print.GetAppointments()[i];
        }
        ASSERT_NE(found, nullptr) << e.name;
        const CRect piece = found->GetPrintRectForDate(Date(2027, 3, 10));
        EXPECT_EQ(piece.left, e.left) << e.name;
        EXPECT_EQ(piece.right, e.right) << e.name;
    }
}

TEST_F(DayPrint, LongAppointmentsStackOneRowAndTwoUnitsApart)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    CKTAppointment* first = stage.Add(Date(2027, 3, 10), Date(2027, 3, 11), "Holiday");
    // Trip begins the day before and ends after the 10th, so it is checked by its rectangle for
    // that one day, next to Holiday, which covers exactly that day.
    CKTAppointment* second = stage.Add(Date(2027, 3, 9), Date(2027, 3, 12), "Trip");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    DayProbe print;
    stage.Run(print, stage.printer);
    const int v = print.GetUnitY(), R = print.GetRowHeight();
    ASSERT_EQ(print.GetAppointments().GetSize(), 2);
    const CRect a = print.GetAppointments()[0]->GetPrintRectForDate(Date(2027, 3, 10));
    const CRect b = print.GetAppointments()[1]->GetPrintRectForDate(Date(2027, 3, 10));
    // min and abs leave open which of the two is on top; only the first offset and the distance
    // between them are fixed.
    EXPECT_EQ(std::min(a.top, b.top), print.GetPageRect().top - print.GetAllDayHeight() + v) << "one v below the area's top";
    EXPECT_EQ(std::abs(b.top - a.top), R + 2 * v);
    EXPECT_GE(print.GetAllDayHeight(), 2 * (R + 2 * v));
}

// The time bar's labels at one row per hour, as the recording DC saw them.
std::vector<std::string> TimeBarLabels(PrintStage& stage, DWORD flags = 0)
{
    marlevo::testkit::RecordingCanvas canvas(1240, 1754);
    CDC dc;
    dc.Attach(canvas.dc());
    DayProbe print;
    // Run comes before drawing because the font and the time bar's rectangle are read from the
    // print afterwards. The flags are set after it, so they act on the drawing and not on this
    // run.
    stage.Run(print, stage.printer);
    print.m_dwDrawFlags = flags;
    CFont* old = dc.SelectObject(&print.m_Font);
    print.DrawTimeBar(&dc, print.GetTimeBarRect());
    dc.SelectObject(old);
    dc.Detach();
    return DrawnTexts(canvas);
}

TEST_F(DayPrint, TimeBarLabelsOnTwelveAndTwentyFourHourClocks)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    stage.planner().SetPrintHourInterval(0, 13);
    const std::vector<std::string> twelve = TimeBarLabels(stage);
    // Hours 0 to 13 give 14 labels, so the index equals the hour. On the 12-hour clock midnight
    // and noon carry am or pm, the other checked hours show minutes, and one-digit hours are
    // padded with a space: hour 13 becomes " 1:00".
    ASSERT_EQ(twelve.size(), 14u);
    EXPECT_EQ(twelve[0], "12 am");
    EXPECT_EQ(twelve[1], " 1:00");
    EXPECT_EQ(twelve[9], " 9:00");
    EXPECT_EQ(twelve[11], "11:00");
    EXPECT_EQ(twelve[12], "12 pm");
    EXPECT_EQ(twelve[13], " 1:00");

    // The locale changes between the two calls. TimeBarLabels builds a new print and runs it again
    // each time, so the second list is laid out and drawn under the new locale.
    planner_test::UseDayFirst24HourLocale();
    const std::vector<std::string> day = TimeBarLabels(stage);
    ASSERT_EQ(day.size(), 14u);
    EXPECT_EQ(day[0], " 0:00");
    EXPECT_EQ(day[8], " 8:00");
    EXPECT_EQ(day[12], "12:00");
    EXPECT_EQ(day[13], "13:00");
}

TEST_F(DayPrint, FlagHundredRemovesTheDurationColumn)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    stage.planner().SetPrintHourInterval(8, 9);
    // Each pass has a fresh canvas and print, so the counts below belong to one flag value.
    for (DWORD flags : {DWORD(0), DWORD(0x100)}) {
        marlevo::testkit::RecordingCanvas canvas(1240, 1754);
        CDC dc;
        dc.Attach(canvas.dc());
        DayProbe print;
        stage.Run(print, stage.printer);
        print.m_dwDrawFlags = flags;
        print.DrawPageBody(&dc);
        dc.Detach();
        const CRect column = print.GetDayRects()[0];
        const int u = print.GetUnitX();
        const auto moves = canvas.named("MoveToEx");
        ASSERT_FALSE(moves.empty());
        // The first line drawn starts where the duration column ends: 7u right of the day column's
        // left edge, or 35 when u = 5. With the flag set that column is gone and the line starts
        // at the edge itself.
        EXPECT_EQ(moves[0].args[0], flags == 0 ? column.left + 7 * u : column.left) << flags;
        const auto fills = canvas.named("FillRect");
        // The body's single fill is the duration column's white, so with the flag set no fill may
        // remain.
        EXPECT_EQ(fills.size(), flags == 0 ? 1u : 0u) << "the white duration column";
    }
}

}  // namespace
