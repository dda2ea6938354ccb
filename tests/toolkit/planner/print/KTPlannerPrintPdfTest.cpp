// Planner pages printed into PDF files by the "PDF" printer and read back
// with poppler-utils: one A4 page, its texts, and the page's picture
// against a golden, in the English and a day-first locale.
#include <memory>
#include <string>
#include <vector>

#include "PdfReadBack.h"
#include "PrintFixture.h"
#include "platform/print/Printer.h"
#include "toolkit/planner/print/KTPlannerPrintDual.h"
#include "toolkit/planner/print/KTPlannerPrintMonth.h"
#include "toolkit/planner/print/KTPlannerPrintWeek.h"

using namespace print_test;

namespace {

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

void AddWeek(PrintStage& stage)
{
    AddDay(stage);
    stage.Add(Date(2027, 3, 8, 10), Date(2027, 3, 8, 11), "Planning");
    stage.Add(Date(2027, 3, 13, 20), Date(2027, 3, 14, 1), "Late show");
}

void AddMonth(PrintStage& stage)
{
    AddDay(stage);
    stage.Add(Date(2027, 3, 1, 10), Date(2027, 3, 1, 11), "Kick-off");
    stage.planner().SetDrawFlags(0x200, FALSE);  // week bars
}

// The text of a page with every run of white space made one space.
std::string Words(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\f' || c == '\t';
        if (!space)
            out.push_back(c);
        else if (!out.empty() && out.back() != ' ')
            out.push_back(' ');
    }
    return out;
}

struct PdfCase {
    const char* golden;
    bool dayFirst;
    void (*fill)(PrintStage&);
    CRuntimeClass* printClass;
    std::vector<std::string> texts;   // what pdftotext must find on the page
    std::vector<std::string> absent;  // and what it must not
};

// Each page in both locales: the header, the captions, the time bar's labels,
// every appointment description that fits and the footer's print date. (A
// header's first line ends in " -", which text readers take for a word
// broken at the line's end and drop.)
const PdfCase kPdfCases[] = {
    {"day_en", false, AddDay, RUNTIME_CLASS(CKTPlannerPrintDay),
     {"March 10, 2027", "Wednesday", "8:00", "9:00", "12 pm", "1:00", "6:00", "Conference", "Standup",
      "11:00am-12:30pm Design review", "Budget", "Interviews", "3/10/2027"}, {}},
    {"day_dayfirst", true, AddDay, RUNTIME_CLASS(CKTPlannerPrintDay),
     {"10 March 2027", "Wednesday", "8:00", "9:00", "12:00", "13:00", "18:00", "Conference", "Standup",
      "11:00-12:30 Design review", "Budget", "Interviews", "10.03.2027"}, {}},
    {"week_en", false, AddWeek, RUNTIME_CLASS(CKTPlannerPrintWeek),
     {"March 8 2027", "March 14 2027", "Monday March 8", "Tuesday March 9", "Wednesday March 10", "Thursday March 11",
      "Friday March 12", "Saturday March 13", "Sunday March 14", "10:00am 11:00am Planning", "Conference",
      "9:00am 10:00am Standup", "11:00am 12:30pm Design review", "Budget", "Interviews", "Late show"}, {}},
    {"week_dayfirst", true, AddWeek, RUNTIME_CLASS(CKTPlannerPrintWeek),
     {"8 March 2027", "14 March 2027", "Monday 8 March", "Wednesday 10 March", "Sunday 14 March",
      "10:00 11:00 Planning", "09:00 10:00 Standup", "11:00 12:30 Design review", "20:00 00:00 Late show",
      "00:00 01:00 Late show"}, {}},
    {"dual_en", false, AddWeek, RUNTIME_CLASS(CKTPlannerPrintDual),
     {"March 10, 2027", "Wednesday", "March 8 2027", "March 14 2027", "Monday March 8", "Sunday March 14", "8:00",
      "12 pm", "Standup", "11:00am-12:30pm Design review", "Planning", "Late show"}, {}},
    {"dual_dayfirst", true, AddWeek, RUNTIME_CLASS(CKTPlannerPrintDual),
     {"10 March 2027", "8 March 2027", "14 March 2027", "Monday 8 March", "8:00", "13:00", "Standup",
      "11:00-12:30 Design review", "Planning", "Late show"}, {}},
    {"month_en", false, AddMonth, RUNTIME_CLASS(CKTPlannerPrintMonth),
     {"March 2027", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Sat/Sun", "March 1", "April 1",
      "Mar 1 - 7", "Mar 29 - Apr 4", "Kick-off", "Conference", "Standup"},
     // 12-hour times need more room than a month's cell has: no times.
     {"10:00am", "9:00am", "am Kick-off"}},
    {"month_dayfirst", true, AddMonth, RUNTIME_CLASS(CKTPlannerPrintMonth),
     {"March 2027", "Monday", "Sat/Sun", "1 March", "1 April", "1 - 7 Mar", "29 Mar - 4 Apr", "10:00 Kick-off",
      "Conference", "09:00 Standup"}, {}},
};

class PdfPages : public ::testing::TestWithParam<PdfCase> {
protected:
    void SetUp() override
    {
        if (GetParam().dayFirst)
            planner_test::UseDayFirst24HourLocale();
        else
            planner_test::UseUnitedStatesLocale();
    }
    void TearDown() override { ResetLocaleOverrides(); }
};

TEST_P(PdfPages, OneA4PageWhoseTextsReadBackAndWhosePictureMatchesItsGolden)
{
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    const PdfCase& c = GetParam();
    PrintStage stage;
    c.fill(stage);
    ScratchFolder folder;
    const std::string pdf = folder.File(std::string(c.golden) + ".pdf");
    {
        std::unique_ptr<CKTPlannerPrint> print(static_cast<CKTPlannerPrint*>(c.printClass->CreateObject()));
        if (auto* month = dynamic_cast<CKTPlannerPrintMonth*>(print.get())) month->SetWeekBarType(1);
        PrintJob(stage, *print, pdf);
    }
    const std::string info = PdfInfo(pdf);
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = Words(PdfText(pdf));
    for (const std::string& expected : c.texts) EXPECT_NE(text.find(expected), std::string::npos) << expected << " in: " << text;
    for (const std::string& unwanted : c.absent) EXPECT_EQ(text.find(unwanted), std::string::npos) << unwanted << " in: " << text;
    EXPECT_TRUE(PageMatchesGolden(pdf, c.golden));
}

INSTANTIATE_TEST_SUITE_P(Pages, PdfPages, ::testing::ValuesIn(kPdfCases),
                         [](const ::testing::TestParamInfo<PdfCase>& info) { return std::string(info.param.golden); });

}  // namespace
