// Printing a view: three pages to the "PDF" printer's PNG pages, a job the
// view cancels after page 2, an output that cannot be created, a page that
// cannot be started; each ends with exactly one OnEndPrinting after its
// OnBeginPrinting, and the main window is enabled again. The print record
// takes the default printer's names and settings.
#include <gtest/gtest.h>

#include <afx.h>

#include <filesystem>
#include <string>

#include "FrameFixtures.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/display/Png.h"
#include "platform/print/Printer.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"

using namespace frametest;

namespace {

class PrintingTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    // ctest runs every test in its own process at once: each needs its own folder
    std::filesystem::path folder = std::filesystem::path(marlevo::testkit::TestOutputFolder()) / "afxframe-print" /
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CWnd parent;
    PageNumberView* view = nullptr;

    void SetUp() override
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(parent.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "main", WS_POPUP | WS_VISIBLE, 0, 0,
                                    200, 100, nullptr, nullptr));
        app.m_pMainWnd = &parent;
        view = new PageNumberView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 1));
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        parent.DestroyWindow();
        DrainAfterTest(app);
    }
    std::string Page(int n) const { return (folder / ("pages-" + std::to_string(n) + ".png")).string(); }
    void Print() { view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT); }
};

TEST_F(PrintingTest, ThreePagesBecomeThreePngPagesWithOneBeginAndOneEnd)
{
    view->output = (folder / "pages.png").string();
    Print();
    EXPECT_EQ(view->printed, (std::vector<UINT>{1, 2, 3}));
    EXPECT_TRUE(view->printedOnPrinterDC);
    EXPECT_EQ(view->begun, 1);
    EXPECT_EQ(view->ended, 1);
    EXPECT_EQ(view->drawArea, CRect(0, 0, 1240, 1754));  // A4 at 150 DPI
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(std::filesystem::exists(Page(page))) << page;
    EXPECT_FALSE(std::filesystem::exists(Page(4)));
    auto first = marlevo::display::ReadPng(Page(1));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*first, std::string(MARLEVO_SOURCE_DIR) +
                                                             "/tests/platform/afxframe/golden/printed_page_1.png",
                                                2, "printed_page_1"));
    auto third = marlevo::display::ReadPng(Page(3));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->row32(375)[150 + 2 * 200 + 75] & 0x00FFFFFFu, 0u);  // the third square
    EXPECT_TRUE(::IsWindowEnabled(parent.m_hWnd));
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(PrintingTest, AViewThatStopsAfterPageTwoGetsTwoPagesAndStillOneEnd)
{
    view->output = (folder / "pages.png").string();
    view->cancelAfter = 2;
    Print();
    EXPECT_EQ(view->printed, (std::vector<UINT>{1, 2}));
    EXPECT_TRUE(std::filesystem::exists(Page(2)));
    EXPECT_FALSE(std::filesystem::exists(Page(3)));
    EXPECT_EQ(view->begun, 1);
    EXPECT_EQ(view->ended, 1);
    EXPECT_TRUE(::IsWindowEnabled(parent.m_hWnd));
}

TEST_F(PrintingTest, AnOutputThatCannotBeCreatedIsReportedAndEndsThePrintingOnce)
{
    view->output = (folder / "no-such-folder" / "pages.pdf").string();
    Print();
    EXPECT_TRUE(view->printed.empty());
    EXPECT_EQ(view->begun, 1);
    EXPECT_EQ(view->ended, 1);
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(app.prompts[0], "Could not start print job.");
    EXPECT_TRUE(::IsWindowEnabled(parent.m_hWnd));
}

TEST_F(PrintingTest, WithoutAnyPageTheJobStillEndsOnce)
{
    view->output = (folder / "pages.png").string();
    view->cancelAfter = 0;
    view->pages = 0xFFFF;  // unknown: one page, as the view's default preparation says
    Print();
    EXPECT_EQ(view->printed, (std::vector<UINT>{1}));
    EXPECT_EQ(view->ended, 1);
}

TEST_F(PrintingTest, ThePrintRecordTakesTheDefaultPrintersNamesAndMakesItsDC)
{
    CPrintDialog dialog(FALSE, PD_RETURNDC);
    ASSERT_TRUE(dialog.GetDefaults());
    EXPECT_EQ(dialog.GetDeviceName(), MARLEVO_PRINTER_NAME);
    EXPECT_EQ(dialog.GetDriverName(), "WINSPOOL");
    ASSERT_NE(dialog.GetPrinterDC(), nullptr);
    EXPECT_EQ(::GetDeviceCaps(dialog.GetPrinterDC(), LOGPIXELSX), MARLEVO_PRINTER_DPI);
    EXPECT_EQ(dialog.GetCopies(), 1);
    PRINTDLGA record{};
    EXPECT_TRUE(app.GetPrinterDeviceDefaults(&record));
    EXPECT_EQ(record.hDevNames, dialog.m_pd.hDevNames);  // the application's settings, shared
}

}  // namespace
