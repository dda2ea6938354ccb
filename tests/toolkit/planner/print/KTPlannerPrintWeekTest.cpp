// The week print's cells by the first day of the week, appointments that
// do not fit left out, its two-line header; the dual print's two headers
// over one footer.
#include <functional>
#include <set>

#include "PdfReadBack.h"
#include "PrintFixture.h"
#include "toolkit/planner/print/KTPlannerPrintDual.h"
#include "toolkit/planner/print/KTPlannerPrintWeek.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

using namespace print_test;

namespace {

// Locale overrides outlive a single test, so each test starts from the United States settings and
// clears whatever it changed on the way out.
class WeekPrint : public ::testing::Test {
protected:
    void SetUp() override { planner_test::UseUnitedStatesLocale(); }
    void TearDown() override { ResetLocaleOverrides(); }
};

class WeekProbe : public CKTPlannerPrintWeek {
public:
    using CKTPlannerPrintWeek::GetPageHeaderText;
};

// A week is always seven consecutive days, but Saturday and Sunday have to share a cell. A locale
// that starts on Sunday (digit 6) is therefore printed from Monday, like digit 0, with Saturday at
// index 5. Digit 5 starts on Saturday and puts the shared cell first, at index 0.
TEST_F(WeekPrint, CellOrderFollowsTheFirstDayOfTheWeek)
{
    // Counting starts at 1 to match COleDateTime::GetDayOfWeek, whose values Weekdays returns.
    enum { Sun = 1, Mon, Tue, Wed, Thu, Fri, Sat };
    struct Case {
        const char* firstDay;  // the locale's digit: 0 Monday .. 6 Sunday
        int startWeekday;
        int splitCell;  // the cell shared by Saturday (upper) and Sunday (lower)
    };
    for (const Case& c : {Case{"0", Mon, 5}, Case{"6", Mon, 5}, Case{"5", Sat, 0}}) {
        ResetLocaleOverrides();
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, c.firstDay);
        PrintStage stage;
        ASSERT_NE(stage.page.dc(), nullptr);
        WeekProbe print;
        stage.Run(print, stage.printer);
        ASSERT_EQ(print.GetDayRects().GetSize(), 7) << c.firstDay;
        // Weekdays counts on from the first printed day, so days[i] is the weekday of rectangle i
        // and both can be indexed together.
        const std::vector<int> days = Weekdays(print);
        EXPECT_EQ(days.front(), c.startWeekday) << c.firstDay;
        const CRect* r = print.GetDayRects().GetData();
        // The split cell's two halves are consecutive rectangles in one column.
        const int sat = c.splitCell;
        EXPECT_EQ(days[sat], Sat) << c.firstDay;
        EXPECT_EQ(days[sat + 1], Sun) << c.firstDay;
        EXPECT_EQ(r[sat].left, r[sat + 1].left);
        EXPECT_EQ(r[sat + 1].top, r[sat].bottom + print.GetUnitY()) << "Sunday under Saturday";
        // Left column first, top to bottom, then the right column.
        EXPECT_EQ(r[0].left, print.GetPageRect().left);
        EXPECT_EQ(r[6].right, print.GetPageRect().right);
        EXPECT_LT(r[0].right, r[6].left);
    }
    // The Monday week of Wednesday 10 March 2027.
    ResetLocaleOverrides();
}

TEST_F(WeekPrint, AppointmentsThatDoNotFitWhollyAreLeftOut)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    // One-minute appointments from 0:00 to 0:40 all fall on Wednesday and have distinct starts,
    // and forty of them are more than the cell can hold.
    for (int i = 0; i < 40; ++i) stage.Add(Date(2027, 3, 10, 0, i), Date(2027, 3, 10, 0, i + 1), "Slot");
    WeekProbe print;
    stage.Run(print, stage.printer);
    // The printed week starts on Monday 8 March, so index 2 is Wednesday the 10th.
    const CRect wednesday = print.GetDayRects()[2];
    int visible = 0;
    for (INT_PTR i = 0; i < print.GetAppointments().GetSize(); ++i) {
        const CKTAppointment* appointment = print.GetAppointments()[i];
        const CRect piece = appointment->GetPrintRectForDate(Date(2027, 3, 10));
        if (appointment->IsVisiblePrint(Date(2027, 3, 10))) {
            ++visible;
            EXPECT_LT(piece.bottom, wednesday.bottom);
        } else {
            // An appointment that is left out still has a rectangle for the day, which shows where
            // it would have ended. A piece that just touches the bottom of the cell counts as not
            // fitting.
            EXPECT_GE(piece.bottom, wednesday.bottom) << "left out only when it does not fit";
        }
    }
    const int step = print.GetRowHeight() + 2 * print.GetUnitY();
    // Both bounds are needed: they prove that the loop above went through the fitting and the
    // overflowing branch at least once.
    EXPECT_GT(visible, 0);
    EXPECT_LT(visible, 40);
    EXPECT_LE(visible * step, wednesday.Height());
}

TEST_F(WeekPrint, HeaderInTwoLinesInADayFirstLocale)
{
    planner_test::UseDayFirst24HourLocale();
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    WeekProbe print;
    stage.Run(print, stage.printer);
    EXPECT_EQ(std::string(print.GetPageHeaderText()), "8 March 2027 -\r14 March 2027");
    planner_test::UseUnitedStatesLocale();
    // The same print answers in the new locale without another job, so the header text is built
    // when it is asked for and not kept from the layout. The carriage return separates its two
    // lines.
    EXPECT_EQ(std::string(print.GetPageHeaderText()), "March 8 2027 -\rMarch 14 2027");
}

TEST_F(WeekPrint, DualPrintHasTwoHeadersAndOneFooter)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Standup");
    {
        CKTPlannerPrintDual print;
        stage.Run(print, stage.printer);
        EXPECT_TRUE(print.GetHeaderRect().IsRectEmpty()) << "the dual's own header is empty";
        EXPECT_FALSE(print.GetFooterRect().IsRectEmpty());
        EXPECT_FALSE(print.GetDayPrint()->GetHeaderRect().IsRectEmpty());
        EXPECT_FALSE(print.GetWeekPrint()->GetHeaderRect().IsRectEmpty());
        EXPECT_TRUE(print.GetDayPrint()->GetFooterRect().IsRectEmpty());
        EXPECT_TRUE(print.GetWeekPrint()->GetFooterRect().IsRectEmpty());
        const int u = print.GetUnitX();
        // The halves stand side by side, and their headers are six units apart, which is 12 pixels
        // at the PDF printer's unit of 2.
        EXPECT_EQ(print.GetWeekPrint()->GetHeaderRect().left - print.GetDayPrint()->GetHeaderRect().right, 6 * u);
    }
    {
        CKTPlannerPrintDual print;
        // The switch is set on the dual before the job, and both halves have to follow it.
        print.SetDrawPageHeader(FALSE);
        stage.Run(print, stage.printer);
        EXPECT_TRUE(print.GetDayPrint()->GetHeaderRect().IsRectEmpty());
        EXPECT_TRUE(print.GetWeekPrint()->GetHeaderRect().IsRectEmpty());
    }
}

TEST_F(WeekPrint, DualQueriesEachFreeTheirOwnOccurrenceCopies)
{
    // A daily series: the dual's own query (the planner's one day), its day
    // half's (one day) and its week half's (seven days) each hold copies of
    // the occurrences; no copy is shared, and each array frees its own when
    // the next job queries again and when the print goes (ASan and
    // LeakSanitizer see a double or a missing delete).
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    CKTRecurrenceRuleDaily rule;
    CKTAppointment* master = planner_test::MakeMaster(Date(2027, 3, 1, 9), Date(2027, 3, 1, 10), rule, "Daily");
    ASSERT_TRUE(stage.planner().AddAppointment(master, TRUE, TRUE));
    {
        // The inner scope destroys the print before the master is checked, so the check also
        // covers the freeing of the last copies.
        CKTPlannerPrintDual print;
        // The second job on the same print makes every part query again, which replaces the copies
        // of the first.
        for (int job = 0; job < 2; ++job) {
            stage.Run(print, stage.printer);
            const CKTPlannerPrint* parts[] = {&print, print.GetDayPrint(), print.GetWeekPrint()};
            // In the order of parts: the dual and its day half hold one day each, the week half
            // seven, so a job has 1 + 1 + 7 = 9 separate copies.
            const INT_PTR copies[] = {1, 1, 7};
            // The set has to be new for each job. The copies of the previous job are freed by
            // then, and the allocator may hand out the same addresses again.
            std::set<const CKTAppointment*> seen;
            for (int p = 0; p < 3; ++p) {
                const CKTAppointmentArray& apps = parts[p]->GetAppointments();
                ASSERT_EQ(apps.GetSize(), copies[p]) << "part " << p;
                for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
                    EXPECT_TRUE(apps[i]->IsRecurrenceClone()) << "part " << p;
                    EXPECT_TRUE(seen.insert(apps[i]).second) << "a copy shared by two queries, part " << p;
                }
            }
        }
    }
    EXPECT_EQ(master->GetStart(), Date(2027, 3, 1, 9)) << "the stored series is untouched";
}

TEST_F(WeekPrint, DualRepaintDrawsEachHalfWithItsOwnPositions)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Standup");
    CKTPlannerPrintDual print;
    stage.Run(print, stage.printer);
    // A repaint, as a preview does: the texts and their places again.
    auto paint = [&] {
        // The canvas has the size of A4Page, so the recorded positions can be compared with the
        // page rectangles of the laid-out job.
        marlevo::testkit::RecordingCanvas canvas(1240, 1754);
        CDC dc;
        dc.Attach(canvas.dc());
        // Only OnPrint is repeated, without OnBeginPrinting, so the open job is painted again and
        // not started anew.
        print.OnPrint(&dc, &stage.info);
        dc.Detach();
        std::vector<std::pair<std::string, int>> standups;
        for (const auto& call : canvas.named("DrawText")) {
            if (call.text.find("Standup") != std::string::npos) standups.emplace_back(call.text, call.args[0]);
        }
        return standups;
    };
    const auto first = paint();
    // The order matters for the next two checks: the day half draws first and the week half
    // second.
    ASSERT_EQ(first.size(), 2u) << "once in the day, once in the week";
    EXPECT_LT(first[0].second, print.GetDayPrint()->GetPageRect().right);
    EXPECT_GT(first[1].second, print.GetWeekPrint()->GetPageRect().left);
    // Print rectangles are kept on the appointment by date, and both halves show 10 March. If one
    // half painted with the positions left by the other, this comparison or the two above would
    // fail.
    EXPECT_EQ(paint(), first) << "a repaint draws the same page";
}

}  // namespace

// Removing appointments while a job is open (a preview showing): an
// occurrence taken out of its series and a plain appointment leave every
// part of a day-and-week job, which then prints without them.
TEST_F(WeekPrint, AppointmentsRemovedDuringAJobLeaveEveryPart)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    CKTRecurrenceRuleDaily rule;
    CKTAppointment* master = planner_test::MakeMaster(Date(2027, 3, 1, 9), Date(2027, 3, 1, 10), rule, "Daily");
    ASSERT_TRUE(stage.planner().AddAppointment(master, TRUE, TRUE));
    CKTAppointment* single = stage.Add(Date(2027, 3, 10, 11), Date(2027, 3, 10, 12), "Single");
    ASSERT_NE(single, nullptr);
    // Three days give the dual's own query three occurrences, the day half still has Wednesday
    // alone and the week half all seven. Taking out Wednesday's leaves two, none and six.
    stage.planner().SetDateInterval(Date(2027, 3, 10), Date(2027, 3, 12), FALSE);
    CPrintInfo info;
    info.m_rectDraw = A4Page();
    stage.planner().BeginPrinting(&stage.printer, &info, nullptr);
    auto* dual = dynamic_cast<CKTPlannerPrintDual*>(stage.planner().GetPrinter());
    ASSERT_NE(dual, nullptr);
    stage.planner().OnPrint(&stage.printer, &info);
    const CKTPlannerPrint* parts[] = {dual, dual->GetDayPrint(), dual->GetWeekPrint()};
    // Empty slots in a part's array are skipped, so they count as not held.
    auto holds = [](const CKTPlannerPrint& part, const std::function<bool(const CKTAppointment&)>& match) {
        for (INT_PTR i = 0; i < part.GetAppointments().GetSize(); ++i) {
            if (part.GetAppointments()[i] != nullptr && match(*part.GetAppointments()[i])) return true;
        }
        return false;
    };
    auto isSingle = [](const CKTAppointment& a) { return a.GetDescription() == "Single"; };
    // The occurrence is recognised by its start and clone flag, not by its address, because each
    // part holds copies of its own.
    auto isWednesdays = [](const CKTAppointment& a) {
        return a.IsRecurrenceClone() && a.GetStart() == Date(2027, 3, 10, 9);
    };
    for (const CKTPlannerPrint* part : parts) {
        ASSERT_TRUE(holds(*part, isSingle));
        ASSERT_TRUE(holds(*part, isWednesdays));
    }
    // GetQueryAppointment counts from 1, so the loop runs up to and including the count.
    for (INT_PTR i = 1; i <= stage.planner().GetQueryAppointmentsCount(); ++i) {
        CKTAppointment* shown = stage.planner().GetQueryAppointment(i);
        if (isSingle(*shown) || isWednesdays(*shown)) stage.planner().SelectAppointment(shown, TRUE, FALSE);
    }
    stage.planner().RemoveSelectedAppointments(TRUE, FALSE);
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(holds(*parts[p], isSingle)) << "part " << p;
        EXPECT_FALSE(holds(*parts[p], isWednesdays)) << "part " << p;
        if (p == 1) continue;  // the day half shows Wednesday alone
        EXPECT_TRUE(holds(*parts[p], [](const CKTAppointment& a) { return a.IsRecurrenceClone(); }))
            << "the series' other days stay, part " << p;
    }
    // The page is printed again with the reduced arrays before the job ends. The parts are owned
    // by the job, so their pointers are not to be used after EndPrinting.
    stage.planner().OnPrint(&stage.printer, &info);
    stage.planner().EndPrinting(&stage.printer, &info);
}
