// The grid view: a factory that answers none fails the view's creation;
// the grid follows the view's size and focus; the print range of small
// grids; no drawing without a begun job; and a three-page print to the
// "PDF" printer's PNG pages, with the screen layout as it was afterwards.
#include <gtest/gtest.h>

#include <afx.h>

#include <filesystem>
#include <string>

#include "GridFixtures.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PrinterPage.h"
#include "platform/testkit/RecordingCanvas.h"
#include "tests/platform/afxframe/AnsweringWnd.h"
#include "toolkit/grid/KTGridView.h"

using namespace gridtest;

namespace {

// A view printing to PNG pages at `output`; `noGrid` makes the factory answer none.
class PngGridView : public CKTGridView {
public:
    std::string output;
    bool noGrid = false;
    CKTGridCtrl* CreateGrid() override { return noGrid ? nullptr : CKTGridView::CreateGrid(); }
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->m_strOutput = output.c_str();
        return CKTGridView::OnPreparePrinting(info);
    }
};

struct ViewFixture {
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CWinApp app{"Grid View"};
    frametest::AnsweringWnd main;
    PngGridView* view = new PngGridView;
    std::filesystem::path folder = std::filesystem::path(marlevo::testkit::TestOutputFolder()) / "grid-view" /
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name();

    explicit ViewFixture(bool noGrid = false)
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(main.OpenAsMainWindow(app));
        view->noGrid = noGrid;
        view->output = (folder / "grid.png").string();
        created = view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &main, 1);
        if (!created) view = nullptr;  // a view that fails its creation deletes itself
    }
    ~ViewFixture() { main.CloseAsMainWindow(app); }
    CKTGridCtrl& grid() { return *view->GetGridCtrl(); }
    std::string Page(int n) const { return (folder / ("grid-" + std::to_string(n) + ".png")).string(); }
    BOOL created = FALSE;
};

TEST(GridView, AFactoryAnsweringNoneFailsCreation)
{
    ViewFixture f(true);
    EXPECT_FALSE(f.created);
    EXPECT_EQ(::GetWindow(f.main.GetSafeHwnd(), GW_CHILD), nullptr) << "no view window and no grid left";
}

TEST(GridView, TheGridFollowsTheViewsSizeAndFocus)
{
    ViewFixture f;
    ASSERT_TRUE(f.created);
    CRect client;
    f.grid().GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(400, 300));
    EXPECT_EQ(f.grid().GetDlgCtrlID(), 1);
    f.view->SetWindowPos(nullptr, 0, 0, 250, 120, SWP_NOMOVE | SWP_NOZORDER);
    f.grid().GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(250, 120));
    f.view->SetFocus();
    EXPECT_EQ(::GetFocus(), f.grid().GetSafeHwnd()) << "the focus goes on to the grid";
}

// Fewer than two rows print the range 0..0; no job begun, no drawing.
TEST(GridView, SmallRangesAndNoDrawingWithoutAJob)
{
    ViewFixture f;
    ASSERT_TRUE(f.created);
    AddColumns(f.grid(), {"A"});
    marlevo::testkit::PrinterPage page;
    ASSERT_NE(page.dc(), nullptr);
    CDC printer;
    printer.Attach(page.dc());
    for (int rows : {0, 1, 5}) {
        while (f.grid().GetRowCount() < rows) AppendI4(f.grid(), rows, rows);
        f.grid().AdjustLayout();
        CPrintInfo info;
        f.view->OnBeginPrinting(&printer, &info);
        EXPECT_EQ(f.grid().m_nPrintFirstRow, 0) << rows;
        EXPECT_EQ(f.grid().m_nPrintLastRow, rows >= 2 ? rows - 1 : 0) << rows;
        f.view->OnEndPrinting(&printer, &info);
        EXPECT_FALSE(f.grid().m_bIsPrinting);
    }
    printer.Detach();
    marlevo::testkit::RecordingCanvas canvas(500, 500);
    CDC recording;
    recording.Attach(canvas.dc());
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 500, 500);
    f.view->OnPrint(&recording, &info);
    EXPECT_TRUE(canvas.calls().empty()) << "OnPrint before OnBeginPrinting draws nothing";
    recording.Detach();
}

// Sixty rows at three pages, printed through the framework's page loop.
TEST(GridView, ThreePagesToThePdfPrintersPngPages)
{
    ViewFixture f;
    ASSERT_TRUE(f.created);
    AddColumns(f.grid(), {"Name", "Value"});
    f.grid().m_nCustomRowHeight = 40;
    for (int i = 0; i < 60; ++i) {
        CKTGridRow* row = NewRow(f.grid(), i);
        Value name, value;
        MakeText(name, ("row " + std::to_string(i)).c_str());
        MakeI4(value, i * 7);
        SetCell(row, 0, name);
        SetCell(row, 1, value);
        f.grid().AppendRow(row, FALSE);
    }
    f.grid().AdjustLayout();
    const CRect list = f.grid().m_rectList;
    const CRect row5 = f.grid().GetRowById(5)->GetRect();

    f.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(std::filesystem::exists(f.Page(n))) << n;
    EXPECT_FALSE(std::filesystem::exists(f.Page(4)));
    EXPECT_FALSE(f.grid().m_bIsPrinting);
    EXPECT_EQ(f.grid().m_rectList, list) << "the screen layout is back";
    EXPECT_EQ(f.grid().GetRowById(5)->GetRect(), row5);
    for (int n : {1, 3}) {
        auto png = marlevo::display::ReadPng(f.Page(n));
        ASSERT_NE(png, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(
            *png, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/grid/golden/grid_print_page_" + std::to_string(n) + ".png",
            2, "grid_print_page_" + std::to_string(n)));
    }
}

}  // namespace
