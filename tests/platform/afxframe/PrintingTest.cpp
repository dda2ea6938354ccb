// Printing a view: three pages to the "PDF" printer's PNG pages, a job the
// view cancels after page 2, an output that cannot be created, a page that
// cannot be started; each ends with exactly one OnEndPrinting after its
// OnBeginPrinting, and the main window is enabled again. The print record
// takes the default printer's names and settings. Printing that is not
// direct asks the user first through the print dialog.
#include <gtest/gtest.h>

#include <afx.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "AnsweringWnd.h"
#include "FrameFixtures.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/controls/ButtonMessages.h"
#include "platform/controls/EditMessages.h"
#include "platform/display/Png.h"
#include "platform/print/Printer.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/core/TempFolder.h"

using namespace frametest;

namespace {

// A page-numbering view inside a main window that can also answer dialogs. A test sets the view's
// output and page limits, sends a print command, and then checks the view's counters, the files in
// the scratch folder and the prompts the application recorded. The command is sent, not posted, so
// the whole job is over when the call returns.
class PrintingTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    // Runs of these tests at the same time (other groups, seeds or suites) each need their own folder.
    TempFolder scratch;
    // Initialised from `scratch`, so it has to stay declared after it; members are constructed in
    // the order of declaration.
    std::filesystem::path folder = scratch.Path();
    AnsweringWnd parent;
    PageNumberView* view = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(parent.OpenAsMainWindow(app));
        view = new PageNumberView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 1));
    }
    void TearDown() override
    {
        // The main window is closed while the application is still in use, and the draining comes
        // after it.
        parent.CloseAsMainWindow(app);
        DrainAfterTest(app);
    }
    // The job puts the page number before the extension, so "pages.png" turns into "pages-1.png",
    // "pages-2.png" and so on.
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
    // A fourth file would mean that the job started a page past the last one.
    EXPECT_FALSE(std::filesystem::exists(Page(4)));
    auto first = marlevo::display::ReadPng(Page(1));
    ASSERT_NE(first, nullptr);
    // The preview tests scale this same golden image for their comparison, so replacing it changes
    // what they expect as well.
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*first, std::string(MARLEVO_SOURCE_DIR) +
                                                             "/tests/platform/afxframe/golden/printed_page_1.png",
                                                2, "printed_page_1"));
    auto third = marlevo::display::ReadPng(Page(3));
    ASSERT_NE(third, nullptr);
    // The squares start at 150 and are 200 apart, and 75 more reaches the middle, so column 625 is
    // the centre of the third one. The mask drops the alpha byte and leaves the colour, which has
    // to be black.
    EXPECT_EQ(third->row32(375)[150 + 2 * 200 + 75] & 0x00FFFFFFu, 0u);  // the third square
    // The job disables the main window while it runs, so a path that forgot to enable it again
    // would leave the user locked out.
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
    // Page 2 is finished and kept; stopping prevents the next page and does not undo the last.
    EXPECT_FALSE(std::filesystem::exists(Page(3)));
    EXPECT_EQ(view->begun, 1);
    EXPECT_EQ(view->ended, 1);
    EXPECT_TRUE(::IsWindowEnabled(parent.m_hWnd));
}

TEST_F(PrintingTest, AnOutputThatCannotBeCreatedIsReportedAndEndsThePrintingOnce)
{
    // The folder in the middle of this path is not created, so opening the output fails.
    view->output = (folder / "no-such-folder" / "pages.pdf").string();
    Print();
    EXPECT_TRUE(view->printed.empty());
    // The failure comes after OnBeginPrinting, so the end is owed although no page was printed. A
    // preview refused during preparation differs in that it has had no beginning.
    EXPECT_EQ(view->begun, 1);
    EXPECT_EQ(view->ended, 1);
    // Stops the test here if there is no prompt, since the next line reads the first element.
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
    // A `cancelAfter` of 0 does not hold back page 1, and the unknown page count does not make the
    // job run on after it.
    EXPECT_EQ(view->printed, (std::vector<UINT>{1}));
    EXPECT_EQ(view->ended, 1);
}

TEST_F(PrintingTest, ThePrintRecordTakesTheDefaultPrintersNamesAndMakesItsDC)
{
    // GetDefaults fills the record without showing a dialog. PD_RETURNDC is what makes it supply a
    // printer DC as well.
    CPrintDialog dialog(FALSE, PD_RETURNDC);
    ASSERT_TRUE(dialog.GetDefaults());
    EXPECT_EQ(dialog.GetDeviceName(), MARLEVO_PRINTER_NAME);
    EXPECT_EQ(dialog.GetDriverName(), "WINSPOOL");
    ASSERT_NE(dialog.GetPrinterDC(), nullptr);
    EXPECT_EQ(::GetDeviceCaps(dialog.GetPrinterDC(), LOGPIXELSX), MARLEVO_PRINTER_DPI);
    EXPECT_EQ(dialog.GetCopies(), 1);
    PRINTDLGA record{};
    EXPECT_TRUE(app.GetPrinterDeviceDefaults(&record));
    // The handles are compared, not their contents, so an equal copy would fail.
    EXPECT_EQ(record.hDevNames, dialog.m_pd.hDevNames);  // the application's settings, shared
}

TEST_F(PrintingTest, PrintingAsksForTheRangeAndPrintsWhatWasChosen)
{
    view->output = (folder / "pages.png").string();
    // With four pages to choose from, a result of 2 and 3 can come neither from printing
    // everything nor from starting at the first page.
    view->pages = 4;
    // The steps are queued before the command is sent, because the modal dialog keeps SendMessage
    // from returning until it closes. Typed keys go to the window with the focus, so each step
    // sets the focus first, and selecting the whole text makes the typing replace what was there.
    parent.steps.push_back([](HWND dialog) {
        ::SendDlgItemMessageA(dialog, rad3, BM_CLICK, 0, 0);
        ::SetFocus(::GetDlgItem(dialog, edt1));
        ::SendDlgItemMessageA(dialog, edt1, EM_SETSEL, 0, -1);
        marlevo::testkit::TypeText("2");
    });
    parent.steps.push_back([](HWND dialog) {
        ::SetFocus(::GetDlgItem(dialog, edt2));
        ::SendDlgItemMessageA(dialog, edt2, EM_SETSEL, 0, -1);
        marlevo::testkit::TypeText("3");
    });
    // Enter has to be the last step, as it accepts the dialog and starts the printing.
    parent.steps.push_back([](HWND) { marlevo::testkit::PressKey(VK_RETURN); });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view->printed, (std::vector<UINT>{2, 3}));
    EXPECT_EQ(view->begun, 1);
    EXPECT_EQ(view->ended, 1);
    EXPECT_TRUE(std::filesystem::exists(Page(2)));
    EXPECT_FALSE(std::filesystem::exists(Page(4)));
    EXPECT_TRUE(::IsWindowEnabled(parent.m_hWnd));
    // A fresh, empty record is used, so the settings found in it can come from nowhere but the
    // application.
    PRINTDLGA record{};
    EXPECT_TRUE(app.GetPrinterDeviceDefaults(&record));
    EXPECT_NE(record.hDevMode, nullptr) << "the application keeps the printer's settings";
}

TEST_F(PrintingTest, CancellingThePrintDialogPrintsNothing)
{
    view->output = (folder / "pages.png").string();
    parent.steps.push_back([](HWND) { marlevo::testkit::PressKey(VK_ESCAPE); });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // Shows that the dialog did appear; without this the test would also pass if the command did
    // nothing at all.
    EXPECT_EQ(parent.asked, 1);
    EXPECT_TRUE(view->printed.empty());
    // Cancelling happens before OnBeginPrinting, so neither call is made.
    EXPECT_EQ(view->begun, 0);
    EXPECT_EQ(view->ended, 0);
    EXPECT_FALSE(std::filesystem::exists(Page(1)));
}

TEST_F(PrintingTest, DirectPrintingAsksNothing)
{
    view->output = (folder / "pages.png").string();
    Print();
    EXPECT_EQ(parent.asked, 0);
    EXPECT_EQ(view->printed, (std::vector<UINT>{1, 2, 3}));
}

TEST_F(PrintingTest, TheClassLibrarysDialogAnswersWhatWasChosen)
{
    // With PD_USEDEVMODECOPIES the number of copies is kept in the printer's DEVMODE, so the check
    // of GetCopies below also covers reading it from there.
    CPrintDialog dialog(FALSE, PD_USEDEVMODECOPIES | PD_RETURNDC, &parent);
    dialog.m_pd.nMinPage = 1;
    dialog.m_pd.nMaxPage = 5;
    // The parameter is the dialog's window handle and hides the CPrintDialog of the same name
    // outside.
    parent.steps.push_back([](HWND dialog) {
        ::SetFocus(::GetDlgItem(dialog, edt3));
        ::SendDlgItemMessageA(dialog, edt3, EM_SETSEL, 0, -1);
        marlevo::testkit::TypeText("2");
    });
    parent.steps.push_back([](HWND) { marlevo::testkit::PressKey(VK_RETURN); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetCopies(), 2);
    // The range choice was left alone, so the answer is still all pages.
    EXPECT_TRUE(dialog.PrintAll());
    EXPECT_EQ(dialog.GetDeviceName(), MARLEVO_PRINTER_NAME);
    EXPECT_NE(dialog.GetPrinterDC(), nullptr);
    // The same object is run a second time. The earlier steps are used up, so this run needs its
    // own.
    parent.steps.push_back([](HWND) { marlevo::testkit::PressKey(VK_ESCAPE); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
