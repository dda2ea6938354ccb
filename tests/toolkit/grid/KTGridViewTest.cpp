// The grid view: a factory that answers none fails the view's creation;
// the grid follows the view's size and focus; the print range of small
// grids; no drawing without a begun job; a three-page print to the "PDF"
// printer's PNG pages, with the screen layout as it was afterwards, and to
// a PDF file read back by an independent reader; jobs that end early; a
// look change reaching the grid.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "tests/core/TempFolder.h"
#include "tests/toolkit/grid/GridPaintFixture.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "toolkit/grid/KTGridDataStateIconSet.h"
#include "toolkit/grid/KTGridView.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/visual/KTGridColorData.h"

// A look whose grid colours are known: a dark blue background.
class CGridViewTestLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CGridViewTestLook)
public:
    static constexpr COLORREF kBackground = RGB(10, 20, 30);
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid) override
    {
        CKTVisualManager::GetGridDefaultColors(colors, grid);
        colors.backgroundColor = kBackground;
        return TRUE;
    }
};

IMPLEMENT_DYNCREATE(CGridViewTestLook, CKTVisualManager)

using namespace gridtest;

namespace {

// A view printing to PNG pages at `output`; `noGrid` makes the factory
// answer none; `stopAfter` pages stops the job as a user would.
class PngGridView : public CKTGridView {
public:
    std::string output;
    bool noGrid = false;
    UINT stopAfter = 0;
    CKTGridCtrl* CreateGrid() override { return noGrid ? nullptr : CKTGridView::CreateGrid(); }
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->m_strOutput = output.c_str();
        return CKTGridView::OnPreparePrinting(info);
    }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override
    {
        CKTGridView::OnPrepareDC(dc, info);
        if (info != nullptr && stopAfter > 0 && info->m_nCurPage > stopAfter) info->m_bContinuePrinting = FALSE;
    }
};

// The application: the message boxes it is asked for are noted and answered OK.
class PromptApp : public CWinApp {
public:
    PromptApp() : CWinApp("Grid View") {}
    std::vector<std::string> prompts;
    int DoMessageBox(LPCSTR prompt, UINT /*type*/, UINT /*promptId*/) override
    {
        prompts.emplace_back(prompt);
        return IDOK;
    }
};

struct ViewFixture {
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    PromptApp app;
    frametest::AnsweringWnd main;
    PngGridView* view = new PngGridView;
    TempFolder scratch;  // the printed pages, this run's own
    std::filesystem::path folder = scratch.Path();

    explicit ViewFixture(bool noGrid = false)
    {
        EXPECT_TRUE(main.OpenAsMainWindow(app));
        view->noGrid = noGrid;
        view->output = (folder / "grid.png").string();
        created = view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &main, 1);
        if (!created) view = nullptr;  // a view that fails its creation deletes itself
    }
    ~ViewFixture() { main.CloseAsMainWindow(app); }
    CKTGridCtrl& grid() { return *view->GetGridCtrl(); }
    std::string Page(int n) const { return (folder / ("grid-" + std::to_string(n) + ".png")).string(); }
    // Sixty 40-pixel rows of a name and a value: three printed pages.
    void SixtyRows()
    {
        AddColumns(grid(), {"Name", "Value"});
        grid().m_nCustomRowHeight = 40;
        for (int i = 0; i < 60; ++i) {
            CKTGridRow* row = NewRow(grid(), i);
            Value name, value;
            MakeText(name, ("row " + std::to_string(i)).c_str());
            MakeI4(value, i * 7);
            SetCell(row, 0, name);
            SetCell(row, 1, value);
            grid().AppendRow(row, FALSE);
        }
        grid().AdjustLayout();
    }
    // The grid as the screen shows it.
    std::vector<uint32_t> Screen()
    {
        marlevo::testkit::PixelCanvas canvas(400, -300);
        grid().OnDraw(CDC::FromHandle(canvas.dc()));
        return std::vector<uint32_t>(canvas.bits(), canvas.bits() + 400 * 300);
    }
    BOOL created = FALSE;
};

std::string Capture(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (pipe == nullptr) return out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return out;
}

bool HaveTool(const char* name) { return !Capture(std::string("command -v ") + name + " 2>/dev/null").empty(); }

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

namespace {

BOOL CALLBACK AnswerVirtualCell(DAVI_GRID_DISPINFO* info, LPARAM)
{
    if (info->item.m_nColumn >= 0) VariantSetLong(&info->value, info->item.m_nRow, VT_I4);
    return TRUE;
}

}  // namespace

// Fewer than two rows print the range 0..0, a virtual grid every row; no
// job begun, no drawing.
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
    f.grid().EnableVirtualMode(&AnswerVirtualCell, 0);
    f.grid().SetVirtualRows(250);
    CPrintInfo virtualInfo;
    f.view->OnBeginPrinting(&printer, &virtualInfo);
    EXPECT_EQ(f.grid().m_nPrintLastRow, 249) << "a virtual grid prints all its rows";
    f.view->OnEndPrinting(&printer, &virtualInfo);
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
    f.SixtyRows();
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

// One page showing what the other cells print: the group-by band with its
// grouped column, a sort arrow in the header, check boxes in their three
// states, colour boxes and data state icons, at the printer's 150 DPI.
TEST(GridView, CellKindsOnAPrintedPage)
{
    ViewFixture f;
    ASSERT_TRUE(f.created);
    CKTGridCtrl& grid = f.grid();
    AddColumns(grid, {"Name", "Done", "Colour", "Level", "Kind"});
    grid.m_bGroupByBox = TRUE;
    auto* icons = new CKTGridDataStateIconSet;
    AddSolidImages(icons->m_Images, 12, {RGB(220, 0, 0), RGB(230, 160, 0), RGB(0, 160, 0)});
    grid.m_mapDataStateIcons.SetAt(3, icons);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 6; ++i) {
        CKTGridRow* row = NewRow(grid, i);
        Value name, level, kind;
        MakeText(name, ("item " + std::to_string(6 - i)).c_str());
        MakeI4(level, i * 20);
        MakeText(kind, i % 2 ? "odd" : "even");
        SetCell(row, 0, name);
        SetCell(row, 3, level);
        SetCell(row, 4, kind);
        row->ReplaceItem(1, new CKTGridCheckItem(FALSE, 0, TRUE), FALSE, FALSE);
        static_cast<CKTGridCheckItem*>(row->GetItem(1))->SetCheckState(i % 3, FALSE);
        row->ReplaceItem(2, new CKTGridColorItem(colours[i % 3]), FALSE, FALSE);
        row->GetItem(3)->SetStateIcon(i * 20);
        grid.AppendRow(row, FALSE);
    }
    grid.InsertGroupColumn(0, 4);
    grid.SetSortColumn(0, TRUE);
    grid.AdjustLayout();
    f.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(std::filesystem::exists(f.Page(1)));
    EXPECT_FALSE(std::filesystem::exists(f.Page(2)));
    auto png = marlevo::display::ReadPng(f.Page(1));
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *png, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/grid/golden/grid_print_kinds.png", 2,
        "grid_print_kinds"));
}

// The same three pages written as a PDF file: three A4 pages, the first
// rendered back by an independent reader matching the first PNG page. The
// printer writes each page as a picture, so the reader finds no text in
// it; the pixels are what is compared. An A4 page is 1240.16 pixels wide at
// 150 DPI: the reader resamples the picture by that fraction, which moves
// edges by up to a quarter of full intensity (a missing or moved line or
// letter differs by far more).
TEST(GridView, ThePdfFileReadBack)
{
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils not installed";
    ViewFixture f;
    ASSERT_TRUE(f.created);
    f.SixtyRows();
    const std::string pdf = (f.folder / "grid.pdf").string();
    f.view->output = pdf;
    f.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const std::string info = Capture("pdfinfo '" + pdf + "' 2>&1");
    const size_t pages = info.find("\nPages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + pages + 7), 3) << info;
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    const std::string stem = (f.folder / "read-back").string();
    Capture("pdftoppm -png -r 150 -x 0 -y 0 -W 1240 -H 1754 -f 1 -l 1 -singlefile '" + pdf + "' '" + stem + "' 2>&1");
    auto png = marlevo::display::ReadPng(stem + ".png");
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *png, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/grid/golden/grid_print_page_1.png", 64,
        "grid_print_pdf_page_1"));
}

// Jobs that end early: the printer cannot start (the user is told, once),
// or the job is stopped after its first page. Either way the grid prints no
// more, its pages are gone, and the screen shows what it showed before.
TEST(GridView, EarlyEndsLeaveTheScreenAsItWas)
{
    const struct {
        const char* why;
        bool badOutput;
        UINT stopAfter;
        int pagesWritten;
    } cases[] = {
        {"the printer cannot start the document", true, 0, 0},
        {"stopped after the first page", false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ViewFixture f;
        ASSERT_TRUE(f.created);
        f.SixtyRows();
        f.grid().SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        const CRect list = f.grid().m_rectList;
        const CRect row20 = f.grid().GetRowById(20)->GetRect();
        const std::vector<uint32_t> before = f.Screen();
        if (c.badOutput) f.view->output = (f.folder / "missing" / "grid.pdf").string();
        f.view->stopAfter = c.stopAfter;
        f.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(f.app.prompts, c.badOutput ? std::vector<std::string>{"Could not start print job."}
                                             : std::vector<std::string>{});
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(std::filesystem::exists(f.Page(n)), n <= c.pagesWritten) << n;
        EXPECT_FALSE(f.grid().m_bIsPrinting);
        EXPECT_EQ(f.grid().m_pPrintDC, nullptr);
        EXPECT_EQ(f.grid().GetPageCount(), 0);
        EXPECT_EQ(f.grid().m_rectList, list);
        EXPECT_EQ(f.grid().GetRowById(20)->GetRect(), row20) << "the scrolled rows where they were";
        EXPECT_TRUE(f.Screen() == before) << "the same picture";
    }
}

// A look change: a grid in the look's colours takes the new look's, one
// with its own colours keeps them; the fonts are made again and the grid
// is painted at once.
TEST(GridView, ALookChangeReachesTheGrid)
{
    for (BOOL lookColours : {TRUE, FALSE}) {
        SCOPED_TRACE(lookColours ? "in the look's colours" : "in its own colours");
        ViewFixture f;
        ASSERT_TRUE(f.created);
        f.SixtyRows();
        f.grid().SetVisualManagerColorTheme(lookColours, FALSE, 0, TRUE);
        const COLORREF own = f.grid().m_ColorData.backgroundColor;
        ASSERT_NE(own, CGridViewTestLook::kBackground);
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CGridViewTestLook));
        f.grid().DeleteFonts();
        ASSERT_EQ(f.grid().m_fontBold.GetSafeHandle(), nullptr);
        f.grid().Invalidate();
        f.view->SendMessage(VIVI_CHANGEVISUALMANAGER);
        EXPECT_EQ(f.grid().m_ColorData.backgroundColor, lookColours ? CGridViewTestLook::kBackground : own);
        EXPECT_NE(f.grid().m_fontBold.GetSafeHandle(), nullptr) << "the fonts made again";
        CRect pending;
        EXPECT_FALSE(::GetUpdateRect(f.grid().GetSafeHwnd(), &pending, FALSE)) << "painted at once";
        CKTVisualManager::SetDefaultManager(nullptr);
    }
}

}  // namespace
