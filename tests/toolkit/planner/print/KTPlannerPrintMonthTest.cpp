// The month print's range, header, cells and week bar type; the planner
// window's printing entry choosing the print class for its view.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "PrintFixture.h"
#include "../PlannerGolden.h"
#include "../views/WeekViewsFixture.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/print/KTPlannerPrintDual.h"
#include "toolkit/planner/print/KTPlannerPrintMonth.h"
#include "toolkit/planner/print/KTPlannerPrintWeek.h"

using namespace print_test;

namespace {

class MonthPrint : public ::testing::Test {
protected:
    void SetUp() override { planner_test::UseUnitedStatesLocale(); }
    void TearDown() override { ResetLocaleOverrides(); }
};

class MonthProbe : public CKTPlannerPrintMonth {
public:
    using CKTPlannerPrintMonth::GetPageHeaderText;
};

// A month printed on a recording DC standing in for the 150-DPI printer.
struct RecordedMonth {
    explicit RecordedMonth(PrintStage& stage, const std::function<void(MonthProbe&)>& prepare = {},
                           const CRect& draw = A4Page())
        : canvas(draw.right, draw.bottom, 150)
    {
        if (prepare) prepare(print);
        CDC dc;
        dc.Attach(canvas.dc());
        stage.Run(print, dc, draw);
        dc.Detach();
    }
    // The texts drawn left of the page's body: the week bars', top to bottom.
    std::vector<std::string> WeekBarTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& call : canvas.named("DrawText")) {
            if (call.args[2] <= print.GetPageRect().left) texts.push_back(call.text);
        }
        return texts;
    }
    // The texts drawn over the body's top edge: the weekday captions, left to right.
    std::vector<std::string> WeekdayCaptions() const
    {
        std::vector<std::string> texts;
        for (const auto& call : canvas.named("DrawText")) {
            if (call.args[3] <= print.GetPageRect().top && call.args[1] >= print.GetHeaderRect().bottom)
                texts.push_back(call.text);
        }
        return texts;
    }
    // The caption drawn in a day cell.
    std::string DayCaption(int index) const
    {
        const CRect cell = print.GetDayRects()[index];
        for (const auto& call : canvas.named("DrawText")) {
            if (call.args[1] >= cell.top && call.args[3] <= cell.top + print.GetCaptionHeight() + 1 &&
                call.args[0] >= cell.left && call.args[2] <= cell.right) {
                return call.text;
            }
        }
        return std::string();
    }

    marlevo::testkit::RecordingCanvas canvas;
    MonthProbe print;
};

TEST_F(MonthPrint, WeekBarTypeThreeKeepsTheEarlierValue)
{
    CKTPlannerPrintMonth print;
    EXPECT_EQ(print.GetWeekBarType(), 0);
    print.SetWeekBarType(2);
    print.SetWeekBarType(3);
    EXPECT_EQ(print.GetWeekBarType(), 2);
    print.SetWeekBarType(1);
    EXPECT_EQ(print.GetWeekBarType(), 1);
}

TEST_F(MonthPrint, AShortRangePrintsFiveWeeksFromTheWeekOfTheFirst)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    MonthProbe print;
    stage.Run(print, stage.printer);  // the planner shows one day: shorter than 14
    EXPECT_EQ(print.GetDaysCount(), 35);
    EXPECT_EQ(print.GetDayRects().GetSize(), 35);
    EXPECT_EQ(print.GetStart(), Date(2027, 3, 1)) << "Monday 1 March 2027 (weekend compressed: weeks from Monday)";
    EXPECT_EQ(std::string(print.GetPageHeaderText()), "March 2027");
}

TEST_F(MonthPrint, CompressedWeekendPutsSaturdayOverSunday)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    MonthProbe print;
    stage.Run(print, stage.printer);
    const CRect* r = print.GetDayRects().GetData();
    // 6 and 7 March 2027 are Saturday and Sunday of the first week.
    EXPECT_EQ(r[5].left, r[6].left);
    EXPECT_EQ(r[6].top, r[5].bottom + print.GetUnitY());
    EXPECT_EQ(r[6].right, print.GetPageRect().right);
    EXPECT_EQ(r[0].left, print.GetPageRect().left);
}

TEST_F(MonthPrint, TheHeaderNamesTwoMonthsWhenTheWeeksReachBoth)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    stage.planner().SetDateInterval(Date(2027, 3, 22), Date(2027, 4, 18), FALSE);
    MonthProbe print;
    stage.Run(print, stage.printer);
    EXPECT_EQ(print.GetDaysCount(), 28) << "the planner's four weeks stay";
    EXPECT_EQ(std::string(print.GetPageHeaderText()), "March 2027 -\rApril 2027");
}

TEST_F(MonthPrint, ASundayFirstLocaleWithACompressedWeekendPrintsMondayWeeks)
{
    // August 2027 begins on a Sunday. Compressed, the weeks run from Monday
    // (26 July) with Saturday over Sunday in the last column; not compressed,
    // they run from the Sunday the locale names, a column each.
    week_views_test::UseFirstDayOfWeek(6);
    struct Case {
        const char* name;
        BOOL compressed;
        COleDateTime start;
        std::vector<std::string> captions;
        std::vector<std::string> weekBars;  // week numbers: a compressed row holds two Sunday weeks
    };
    const Case cases[] = {
        {"compressed", TRUE, Date(2027, 7, 26), {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Sat/Sun"},
         {"31 - 32", "32 - 33", "33 - 34", "34 - 35", "35 - 36"}},
        {"seven columns", FALSE, Date(2027, 8, 1),
         {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}, {"32", "33", "34", "35", "36"}},
    };
    for (const Case& c : cases) {
        PrintStage stage;
        stage.planner().SetDate(Date(2027, 8, 10), FALSE);
        stage.planner().SetDrawFlags(0x200, FALSE);
        RecordedMonth month(stage, [&](MonthProbe& print) {
            print.SetCompressWeekend(c.compressed);
            print.SetWeekBarType(2);
        });
        EXPECT_EQ(month.print.GetStart(), c.start) << c.name;
        EXPECT_EQ(month.WeekdayCaptions(), c.captions) << c.name;
        EXPECT_EQ(month.WeekBarTexts(), c.weekBars) << c.name;
        const CRect* r = month.print.GetDayRects().GetData();
        if (c.compressed) {
            EXPECT_EQ(Weekdays(month.print)[5], 7) << "Saturday 31 July";
            EXPECT_EQ(r[5].left, r[6].left) << "Sunday 1 August under Saturday";
            EXPECT_GT(r[6].top, r[5].bottom);
        } else {
            EXPECT_LT(r[5].right, r[6].left);
            EXPECT_EQ(r[5].top, r[6].top);
        }
    }
    ResetLocaleOverrides();
}

TEST_F(MonthPrint, WeekNumbersFollowTheFirstWeekRule)
{
    // January 2027 printed from Monday 28 December 2026 (1 January is a Friday).
    struct Case {
        const char* rule;  // the locale's first-week rule
        const char* name;
        std::vector<std::string> firstTwo;
    };
    const Case cases[] = {
        {"0", "the week of 1 January is week 1", {"1", "2"}},
        {"1", "the first full week is week 1: 28 December is in 2026's 52nd", {"52", "1"}},
        {"2", "the first week of four days is week 1: 28 December is in 2026's 53rd", {"53", "1"}},
    };
    for (const Case& c : cases) {
        ResetLocaleOverrides();
        week_views_test::UseFirstDayOfWeek(0);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTWEEKOFYEAR, c.rule);
        PrintStage stage;
        stage.planner().SetDate(Date(2027, 1, 12), FALSE);
        stage.planner().SetDrawFlags(0x200, FALSE);
        RecordedMonth month(stage, [](MonthProbe& print) { print.SetWeekBarType(2); });
        ASSERT_EQ(month.print.GetStart(), Date(2026, 12, 28)) << c.name;
        const std::vector<std::string> bars = month.WeekBarTexts();
        ASSERT_GE(bars.size(), 2u) << c.name;
        EXPECT_EQ(std::vector<std::string>(bars.begin(), bars.begin() + 2), c.firstTwo) << c.name;
    }
    ResetLocaleOverrides();
}

TEST_F(MonthPrint, CaptionPicturesNarrowWithTheCells)
{
    // The weekday row takes the first picture that fits ("dddd", then "ddd");
    // the first cell's caption and 1 January's carry the month (and the year),
    // in the locale's order, falling back to the short month where it does not fit.
    struct Case {
        const char* name;
        bool dayFirst;
        int pageWidth;
        std::string monday;
        std::string newYear;  // 1 January 2027's cell
    };
    const Case cases[] = {
        {"English, A4 width", false, 1240, "Monday", "January 1, 2027"},
        {"day-first, A4 width", true, 1240, "Monday", "1 January 2027"},
        {"English, narrow", false, 600, "Mon", "Jan 1, 27"},
        {"day-first, narrow", true, 600, "Mon", "1 Jan 27"},
    };
    for (const Case& c : cases) {
        if (c.dayFirst)
            planner_test::UseDayFirst24HourLocale();
        else
            planner_test::UseUnitedStatesLocale();
        week_views_test::UseFirstDayOfWeek(0);
        PrintStage stage;
        stage.planner().SetDate(Date(2027, 1, 12), FALSE);
        RecordedMonth month(stage, {}, CRect(0, 0, c.pageWidth, 1754));
        const std::vector<std::string> captions = month.WeekdayCaptions();
        ASSERT_FALSE(captions.empty()) << c.name;
        EXPECT_EQ(captions.front(), c.monday) << c.name;
        // 1 January 2027 is the fifth cell from Monday 28 December.
        EXPECT_EQ(month.DayCaption(4), c.newYear) << c.name;
    }
    ResetLocaleOverrides();
}

TEST_F(MonthPrint, WeekBarsAreGrayStripsLeftOfTheirWeeks)
{
    // Pixel probes of the printed page: each week has a gray bar in the week
    // bar column, framed on its left, and the column is white between bars.
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    stage.planner().SetDrawFlags(0x200, FALSE);
    MonthProbe print;
    print.SetWeekBarType(1);
    stage.Run(print, stage.printer);
    const CArray<CRect, CRect>& bars = print.GetWeekRects();
    ASSERT_EQ(bars.GetSize(), 5);
    HDC dc = stage.page.dc();
    const COLORREF gray = RGB(0xE4, 0xE4, 0xE4);
    for (INT_PTR w = 0; w < bars.GetSize(); ++w) {
        const CRect& bar = bars[w];
        EXPECT_EQ(bar.right, print.GetPageRect().left) << w;
        // Near the bar's top, beside its text, the fill shows.
        EXPECT_EQ(GetPixel(dc, bar.left + 3 * print.GetUnitX(), bar.top + 3 * print.GetUnitY()), gray) << w;
        EXPECT_NE(GetPixel(dc, bar.left, bar.CenterPoint().y), gray) << "the frame line on the left " << w;
        EXPECT_NE(GetPixel(dc, bar.CenterPoint().x, bar.CenterPoint().y), RGB(255, 255, 255)) << "text or fill " << w;
        if (w > 0) {
            const int gap = (bars[w - 1].bottom + bar.top) / 2;
            EXPECT_EQ(GetPixel(dc, bar.CenterPoint().x, gap), RGB(255, 255, 255)) << "white between bars " << w;
        }
    }
    MonthProbe without;
    stage.planner().SetDrawFlags(0, FALSE);
    stage.Run(without, stage.printer);
    EXPECT_EQ(without.GetWeekRects().GetSize(), 0) << "no bars without the flag";
}

// A look that asks for week bars without text.
class CBlankWeekBarLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CBlankWeekBarLook)
public:
    int GetPlannerWeekBarType() override { return 3; }
};
IMPLEMENT_DYNCREATE(CBlankWeekBarLook, CKTVisualManager)

// Week bar type 3 from the look: the gray strips and their frames are
// printed, with nothing written on them.
TEST_F(MonthPrint, ALookWithoutWeekBarTextPrintsBlankStrips)
{
    const planner_golden::LookScope look(RUNTIME_CLASS(CBlankWeekBarLook));
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    stage.planner().SetDrawFlags(0x200, FALSE);
    RecordedMonth recorded(stage);
    EXPECT_EQ(recorded.print.GetWeekRects().GetSize(), 5);
    EXPECT_TRUE(recorded.WeekBarTexts().empty());
    MonthProbe print;
    stage.Run(print, stage.printer);
    HDC dc = stage.page.dc();
    const COLORREF gray = RGB(0xE4, 0xE4, 0xE4);
    for (INT_PTR w = 0; w < print.GetWeekRects().GetSize(); ++w) {
        const CRect& bar = print.GetWeekRects()[w];
        EXPECT_EQ(GetPixel(dc, bar.CenterPoint().x, bar.CenterPoint().y), gray) << "a blank gray strip " << w;
        EXPECT_NE(GetPixel(dc, bar.left, bar.CenterPoint().y), gray) << "framed on its left " << w;
    }
}

TEST_F(MonthPrint, ASixWeekMonthViewPrintsItsSixWeeks)
{
    week_views_test::ViewsStage views(CKTPlannerManagerCtrl::kMonth);
    views.planner().SetDateInterval(Date(2027, 3, 1), Date(2027, 4, 11), FALSE);
    ASSERT_EQ(views.planner().Month().GetDaysShown(), 42);
    views.planner().SetDrawFlags(views.planner().GetDrawFlags() | 0x200, FALSE);
    marlevo::testkit::PrinterPage page;
    ASSERT_NE(page.dc(), nullptr);
    CDC printer;
    printer.Attach(page.dc());
    CPrintInfo info;
    info.m_rectDraw = A4Page();
    views.planner().BeginPrinting(&printer, &info, nullptr);
    CKTPlannerPrint* print = views.planner().GetPrinter();
    ASSERT_NE(print, nullptr);
    ASSERT_EQ(print->GetRuntimeClass(), RUNTIME_CLASS(CKTPlannerPrintMonth));
    views.planner().OnPrint(&printer, &info);
    EXPECT_EQ(print->GetStart(), views.planner().Month().GetDateStart());
    EXPECT_EQ(print->GetDaysCount(), 42);
    EXPECT_EQ(print->GetDayRects().GetSize(), 42);
    EXPECT_EQ(static_cast<CKTPlannerPrintMonth*>(print)->GetWeekRects().GetSize(), 6);
    EXPECT_EQ(print->GetDayRects()[41].bottom, print->GetPageRect().bottom) << "the sixth week ends the page";
    views.planner().EndPrinting(&printer, &info);
    printer.Detach();
}

TEST_F(MonthPrint, ThePrintingEntryChoosesTheClassForTheView)
{
    PrintStage stage;
    struct Case {
        int type;
        int days;
        CRuntimeClass* expected;
    };
    const Case cases[] = {
        {CKTPlannerManagerCtrl::kDay, 1, RUNTIME_CLASS(CKTPlannerPrintDay)},
        {CKTPlannerManagerCtrl::kDay, 3, RUNTIME_CLASS(CKTPlannerPrintDual)},
        {CKTPlannerManagerCtrl::kWorkWeek, 5, RUNTIME_CLASS(CKTPlannerPrintWeek)},
        {CKTPlannerManagerCtrl::kWeek, 7, RUNTIME_CLASS(CKTPlannerPrintWeek)},
        {CKTPlannerManagerCtrl::kMonth, 35, RUNTIME_CLASS(CKTPlannerPrintMonth)},
    };
    for (const Case& c : cases) {
        stage.planner().SetType(c.type, FALSE);
        if (c.type == CKTPlannerManagerCtrl::kDay) {
            stage.planner().SetDateInterval(Date(2027, 3, 10), Date(2027, 3, 9 + c.days), FALSE);
        }
        CPrintInfo info;
        stage.planner().CreatePrinter(&info, nullptr);
        ASSERT_NE(stage.planner().GetPrinter(), nullptr) << c.type;
        EXPECT_EQ(stage.planner().GetPrinter()->GetRuntimeClass(), c.expected) << c.type << " " << c.days;
        EXPECT_EQ(info.GetMaxPage(), 1u);
        stage.planner().EndPrinting(nullptr, &info);
        EXPECT_EQ(stage.planner().GetPrinter(), nullptr);
    }
}

TEST_F(MonthPrint, TheWorkWeekViewPrintsWithTheWeekViewsSettings)
{
    // The work-week view prints the week print, which takes its settings
    // from the week view, whatever the work-week view's own are.
    struct Case {
        BOOL weekFinish;
        DWORD weekTimeFlags;
    };
    // The work-week view shows no finish times and keeps time flags 6.
    for (const Case& c : {Case{TRUE, 3}, Case{FALSE, 5}}) {
        week_views_test::ViewsStage views(CKTPlannerManagerCtrl::kWorkWeek);
        auto& planner = views.planner();
        planner.Week().SetDrawTimeFinish(c.weekFinish);
        planner.Week().m_dwTimeFlags = c.weekTimeFlags;
        planner.WorkWeek().m_dwTimeFlags = 6;
        marlevo::testkit::PrinterPage page;
        ASSERT_NE(page.dc(), nullptr);
        CDC printer;
        printer.Attach(page.dc());
        CPrintInfo info;
        info.m_rectDraw = A4Page();
        planner.BeginPrinting(&printer, &info, nullptr);
        const CKTPlannerPrint* print = planner.GetPrinter();
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->GetRuntimeClass(), RUNTIME_CLASS(CKTPlannerPrintWeek));
        EXPECT_EQ(print->IsDrawTimeFinish(), c.weekFinish);
        EXPECT_EQ(print->m_dwTimeFlags, c.weekTimeFlags);
        planner.EndPrinting(&printer, &info);
        printer.Detach();
    }
}

TEST_F(MonthPrint, ATypeOutsideTheTableIsRefusedAndTheEndLaysOutWithoutAPrintObject)
{
    // The window never takes a type outside 0..6, so every type has a print
    // class; a job ended without a print object still lays the planner out.
    planner_test::PlannerStage stage;
    auto& planner = *stage.planner;
    for (int type : {7, -1, 100}) {
        planner.SetType(type, FALSE);
        EXPECT_EQ(planner.GetType(), CKTPlannerManagerCtrl::kDay) << type;
    }
    CPrintInfo info;
    auto* view = static_cast<planner_test::TestView*>(planner.GetCurrentView());
    const int before = view->layouts;
    planner.OnPrint(nullptr, &info);  // nothing to print with
    planner.EndPrinting(nullptr, &info);
    EXPECT_EQ(planner.GetPrinter(), nullptr);
    EXPECT_GT(view->layouts, before) << "the planner is laid out again";
}

TEST_F(MonthPrint, ASecondCreatePrinterReplacesTheFirst)
{
    PrintStage stage;
    CPrintInfo info;
    stage.planner().CreatePrinter(&info, RUNTIME_CLASS(CKTPlannerPrintWeek));
    const CKTPlannerPrint* first = stage.planner().GetPrinter();
    ASSERT_NE(first, nullptr);
    stage.planner().CreatePrinter(&info, RUNTIME_CLASS(CKTPlannerPrintMonth));
    ASSERT_NE(stage.planner().GetPrinter(), nullptr);
    EXPECT_EQ(stage.planner().GetPrinter()->GetRuntimeClass(), RUNTIME_CLASS(CKTPlannerPrintMonth));
    stage.planner().CreatePrinter(&info, RUNTIME_CLASS(CObject));  // no print class: the view's
    EXPECT_EQ(stage.planner().GetPrinter()->GetRuntimeClass(), RUNTIME_CLASS(CKTPlannerPrintDay));
    stage.planner().EndPrinting(nullptr, &info);
}

TEST_F(MonthPrint, BeginPrintingCopiesTheViewSettingsAndPrints)
{
    PrintStage stage;
    ASSERT_NE(stage.page.dc(), nullptr);
    stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Standup");
    stage.planner().SetType(CKTPlannerManagerCtrl::kWeek, FALSE);
    stage.info.m_rectDraw = A4Page();
    stage.planner().BeginPrinting(&stage.printer, &stage.info, nullptr);
    CKTPlannerPrint* print = stage.planner().GetPrinter();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->IsDrawTimeFinish(), stage.planner().GetView(CKTPlannerManagerCtrl::kWeek)->IsDrawTimeFinish());
    stage.planner().OnPrint(&stage.printer, &stage.info);
    EXPECT_EQ(print->GetDayRects().GetSize(), 7);
    EXPECT_EQ(print->GetAppointments().GetSize(), 1);
    stage.planner().EndPrinting(&stage.printer, &stage.info);
    EXPECT_EQ(stage.planner().GetPrinter(), nullptr);
}

}  // namespace

// Three resources' all-day bars in one week: resource 2's from Monday,
// resource 1's from Tuesday, resource 3's on Wednesday. The printed cells
// stack them as the month view does: the continuing bar keeps its line,
// the newcomers take the free ones, and no two share a line.
TEST_F(MonthPrint, BarsOfSeveralResourcesKeepTheirOwnLinesAsInTheView)
{
    week_views_test::UseFirstDayOfWeek(0);
    week_views_test::ViewsStage views(
        CKTPlannerManagerCtrl::kMonth,
        [](week_views_test::ViewsPlanner& planner) {
            auto* storage = static_cast<CKTAppointmentMultiStorage*>(planner.GetStorage());
            for (UINT id = 1; id <= 3; ++id) storage->AddResource(id, new CKTAppointmentStorage, nullptr);
            storage->SetCurrentResourceID(0);
        },
        CRect(0, 0, 700, 600), 96, RUNTIME_CLASS(CKTAppointmentMultiStorage));
    auto add = [&views](UINT resource, const COleDateTime& first, const COleDateTime& last, const char* text) {
        auto* appointment = new CKTAppointment(first, last, text);
        appointment->SetAllDay(TRUE);
        appointment->SetResourceID(resource);
        EXPECT_TRUE(views.planner().AddAppointment(appointment, FALSE, FALSE));
    };
    add(1, Date(2027, 3, 9), Date(2027, 3, 11), "Tuesday");
    add(2, Date(2027, 3, 8), Date(2027, 3, 10), "Monday");
    add(3, Date(2027, 3, 10), Date(2027, 3, 10), "Wednesday");
    views.planner().SetDate(Date(2027, 3, 10), FALSE);
    marlevo::testkit::RecordingCanvas canvas(A4Page().right, A4Page().bottom, 150);
    CDC printer;
    printer.Attach(canvas.dc());
    CPrintInfo info;
    info.m_rectDraw = A4Page();
    views.planner().BeginPrinting(&printer, &info, nullptr);
    CKTPlannerPrint* print = views.planner().GetPrinter();
    ASSERT_NE(print, nullptr);
    views.planner().OnPrint(&printer, &info);
    // The printed copies are the print job's own: find them by text.
    auto lineOf = [print](const char* text, const COleDateTime& day) {
        for (INT_PTR i = 0; i < print->GetAppointments().GetSize(); ++i) {
            const CKTAppointment* appointment = print->GetAppointments()[i];
            if (appointment == nullptr || appointment->GetDescription() != text) continue;
            const CRect piece = appointment->GetPrintRectForDate(day);
            if (piece.IsRectEmpty() || !CKTPlannerView::IsAppointmentInDate(*appointment, day)) return -1;
            return piece.top;
        }
        return -1;
    };
    for (int day = 8; day <= 11; ++day) {
        SCOPED_TRACE(day);
        const COleDateTime date = Date(2027, 3, day);
        std::set<int> tops;
        int pieces = 0;
        for (const char* text : {"Tuesday", "Monday", "Wednesday"}) {
            const int top = lineOf(text, date);
            if (top < 0) continue;
            ++pieces;
            tops.insert(top);
        }
        EXPECT_EQ(pieces, static_cast<int>(tops.size())) << "no two bars on one line";
    }
    const int mondayTop = lineOf("Monday", Date(2027, 3, 8));
    const int tuesdayTop = lineOf("Tuesday", Date(2027, 3, 9));
    EXPECT_LT(mondayTop, tuesdayTop);
    for (int day = 8; day <= 10; ++day) EXPECT_EQ(mondayTop, lineOf("Monday", Date(2027, 3, day))) << day;
    for (int day = 9; day <= 11; ++day) EXPECT_EQ(tuesdayTop, lineOf("Tuesday", Date(2027, 3, day))) << day;
    EXPECT_GT(lineOf("Wednesday", Date(2027, 3, 10)), tuesdayTop);
    views.planner().EndPrinting(&printer, &info);
    printer.Detach();
}
