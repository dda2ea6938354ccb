// Planner pages printed into PDF files by the "PDF" printer and read back
// with poppler-utils: one A4 page, and the page's picture against a golden.
#include "PdfReadBack.h"
#include "PrintFixture.h"
#include "platform/print/Printer.h"
#include "toolkit/planner/print/KTPlannerPrintDual.h"
#include "toolkit/planner/print/KTPlannerPrintMonth.h"
#include "toolkit/planner/print/KTPlannerPrintWeek.h"

using namespace print_test;

namespace {

class PdfPrint : public ::testing::Test {
protected:
    void SetUp() override { planner_test::UseUnitedStatesLocale(); }
    void TearDown() override { ResetLocaleOverrides(); }
};

// Prints one job of the print object into a PDF file.
void PrintJob(PrintStage& stage, CKTPlannerPrint& print, const std::string& output)
{
    HDC hdc = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
    ASSERT_NE(hdc, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "Planner", output.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(hdc, &doc), 0);
    ASSERT_GT(StartPage(hdc), 0);
    CDC dc;
    dc.Attach(hdc);
    CPrintInfo info;
    print.OnPreparePrinting(&info);
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    print.OnBeginPrinting(&dc, &info, &stage.planner());
    print.OnPrint(&dc, &info);
    dc.Detach();
    EXPECT_GT(EndPage(hdc), 0);
    EXPECT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
}

void AddDay(PrintStage& stage)
{
    stage.planner().SetPrintHourInterval(8, 18);
    stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Standup");
    stage.Add(Date(2027, 3, 10, 11), Date(2027, 3, 10, 12, 30), "Design review");
    stage.Add(Date(2027, 3, 10, 14), Date(2027, 3, 10, 16), "Budget");
    stage.Add(Date(2027, 3, 10, 15), Date(2027, 3, 10, 17), "Interviews");
    CKTAppointment* conference = stage.Add(Date(2027, 3, 10), Date(2027, 3, 11), "Conference");
    ASSERT_NE(conference, nullptr);
}

TEST_F(PdfPrint, DayPageIsOneA4PageMatchingItsGolden)
{
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    PrintStage stage;
    AddDay(stage);
    ScratchFolder folder;
    const std::string pdf = folder.File("day.pdf");
    {
        CKTPlannerPrintDay print;
        PrintJob(stage, print, pdf);
    }
    const std::string info = PdfInfo(pdf);
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_TRUE(PageMatchesGolden(pdf, "day_en"));
}

TEST_F(PdfPrint, WeekAndDualPagesMatchTheirGoldens)
{
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    PrintStage stage;
    AddDay(stage);
    stage.Add(Date(2027, 3, 8, 10), Date(2027, 3, 8, 11), "Planning");
    stage.Add(Date(2027, 3, 13, 20), Date(2027, 3, 14, 1), "Late show");
    ScratchFolder folder;
    {
        CKTPlannerPrintWeek print;
        PrintJob(stage, print, folder.File("week.pdf"));
    }
    {
        CKTPlannerPrintDual print;
        PrintJob(stage, print, folder.File("dual.pdf"));
    }
    for (const char* name : {"week", "dual"}) {
        const std::string pdf = folder.File(std::string(name) + ".pdf");
        EXPECT_NE(PdfInfo(pdf).find("Pages:           1\n"), std::string::npos) << name;
        EXPECT_TRUE(PageMatchesGolden(pdf, std::string(name) + "_en"));
    }
}

TEST_F(PdfPrint, MonthPageWithWeekBarsMatchesItsGolden)
{
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    PrintStage stage;
    AddDay(stage);
    stage.Add(Date(2027, 3, 1, 10), Date(2027, 3, 1, 11), "Kick-off");
    stage.planner().SetDrawFlags(0x200, FALSE);
    ScratchFolder folder;
    const std::string pdf = folder.File("month.pdf");
    {
        CKTPlannerPrintMonth print;
        print.SetWeekBarType(1);
        PrintJob(stage, print, pdf);
    }
    EXPECT_NE(PdfInfo(pdf).find("Pages:           1\n"), std::string::npos);
    EXPECT_TRUE(PageMatchesGolden(pdf, "month_en"));
}

}  // namespace
