// The month print's range, header, cells and week bar type; the planner
// window's printing entry choosing the print class for its view.
#include "PrintFixture.h"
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
