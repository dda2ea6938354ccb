// The print preview control over a view printing to the platform's PDF
// printer (each page shows its number): the layout by zoom mode, the page
// grid and pixel scrolling, going to a page and the page-changed command,
// the open range run through once, Ctrl+wheel zoom, a double click back to
// the whole page, the print job begun and ended exactly once each, the
// background in backstage mode and pages framed without the shadow, and
// pictures of one page and of a 2 x 2 grid.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CView.h"
#include "platform/print/Printer.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTPrintPreviewCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

namespace previewtest {
namespace {

using marlevo::testkit::PumpAppUntilIdle;

constexpr UINT kPreviewId = 430;
// These ids only have to differ, since the parent records bare command ids and the page test
// compares its whole list with kPageChanged.
constexpr UINT kPageChanged = 7001, kZoomChanged = 7002;
constexpr int kPreviewTolerance = 2;  // halftone scaling of text; fills exact

// Prints its page number as a heading and as that many squares; may leave
// its range open and close it when printing runs past its last page.
class NumberedView : public CView {
public:
    UINT pages = 4;
    // With this set, OnPreparePrinting names no last page, and OnPrepareDC decides page by page
    // whether printing goes on.
    bool openRange = false;
    bool closesRange = true;  // an open range is closed once printing runs past the last page
    bool refusePreparing = false;
    bool noPrinterDC = false;
    int begun = 0;
    int ended = 0;
    // Starts true and can only fall to false, so it also holds when no job has ended. A test has
    // to check the ended count beside it.
    bool endedWithLiveDC = true;
    // Page numbers in the order OnPrint got them. Nothing clears the list, so a page printed twice
    // shows up as a repeat.
    std::vector<UINT> printed;

    // Stands in for the print dialog: it gives the page range and the printer DC itself. The two
    // failure switches act at different points, one refusing outright, the other succeeding but
    // leaving the DC null.
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        if (refusePreparing) return FALSE;
        if (!openRange) info->SetMaxPage(pages);
        // A DC that is already there is kept, as overwriting it would lose its handle.
        if (!noPrinterDC && info->m_pPD->m_pd.hDC == nullptr)
            info->m_pPD->m_pd.hDC = ::CreateDCA(nullptr, MARLEVO_PRINTER_NAME, nullptr, nullptr);
        return TRUE;
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++begun; }
    void OnEndPrinting(CDC* dc, CPrintInfo*) override
    {
        ++ended;
        // ANDed with the earlier result, so one end without a usable DC stays visible after later
        // good ones.
        endedWithLiveDC = endedWithLiveDC && dc != nullptr && dc->GetSafeHdc() != nullptr;
    }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override
    {
        // The base goes first because in MFC it sets m_bContinuePrinting itself, stopping an
        // open-ended document after page 1. The lines below must have the last word.
        CView::OnPrepareDC(dc, info);
        if (info == nullptr || !openRange) return;
        // It goes on while it has pages; past them it closes its range.
        info->m_bContinuePrinting = info->m_nCurPage <= pages;
        // With three pages, pages 1 to 3 continue. Asking for page 4 stops the run and sets the
        // maximum to 3, so page 4 is never printed. Without closesRange the run stops too, but the
        // page count stays unknown.
        if (info->m_nCurPage > pages && closesRange) info->SetMaxPage(pages);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        printed.push_back(info->m_nCurPage);
        // Squares of 150 printer pixels start 200 apart, so page 3 has them at x = 150, 350 and
        // 550. At 10 % zoom a square is still about 9 screen pixels wide, so pages can be told
        // apart when the heading is too small to read. Five squares end at 1100, within the 1240
        // pixel page width; a sixth would cross the edge.
        for (UINT i = 0; i < info->m_nCurPage; ++i) dc->FillSolidRect(150 + int(i) * 200, 400, 150, 150, RGB(0, 0, 0));
        CString heading;
        heading.Format("Page %u", info->m_nCurPage);
        LOGFONT logFont{};
        logFont.lfHeight = -100;  // printer pixels
        strcpy(logFont.lfFaceName, "Sans");
        CFont font;
        font.CreateFontIndirect(&logFont);
        CFont* old = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(150, 150, heading);
        // The old font goes back before font is destroyed at the end of the scope, because a GDI
        // font must not be deleted while a DC has it selected.
        dc->SelectObject(old);
    }
    // CView declares OnDraw pure virtual in MFC, so a body is needed. Page content comes from
    // OnPrint, which does not call it.
    void OnDraw(CDC*) override {}
    void PostNcDestroy() override {}  // the test owns it
};

constexpr COLORREF kParentStripe = RGB(0x20, 0x90, 0x40);
// In the parent's client coordinates, at the full height of the parent that SetUp creates.
constexpr RECT kStripeInParent{0, 0, 40, 460};

// Counts the commands the preview sends it and its erasures, which paint a
// stripe down its left edge.
class CommandParent : public CWnd {
public:
    std::vector<UINT> commands;
    int erased = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A zero lParam means the command names no control window, as with a menu command.
        // Notifications from child controls carry a window handle and are not counted.
        if (message == WM_COMMAND && lParam == 0) commands.push_back(LOWORD(wParam));
        if (message == WM_ERASEBKGND) {
            ++erased;
            // Paints the stripe and nothing else, so whatever the DC held to the right of it stays
            // visible. The backstage test relies on that to see both colours in one picture.
            CDC::FromHandle(HDC(wParam))->FillSolidRect(CRect(kStripeInParent), kParentStripe);
            // Reports the background as erased and skips the base, whose class brush would
            // otherwise paint over the stripe.
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

constexpr COLORREF kLookFill = RGB(0xD0, 0x60, 0xA0);

// A canvas pixel as a COLORREF.
COLORREF ColorAt(const marlevo::testkit::PixelCanvas& canvas, int x, int y)
{
    const uint32_t rgb = canvas.rgb(x, y);
    // The canvas value has red in the high byte, a COLORREF has it in the low one. So 0xD060A0
    // becomes RGB(0xD0, 0x60, 0xA0), which is 0x00A060D0.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A base look that fills a preview's backstage background in a colour of
// its own, counts the fills and may frame pages without their shadow.
class PreviewLook : public CKTVisualManager {
public:
    // The window passed with each fill, in call order, so a test can check both the number of
    // fills and whom they were asked for.
    std::vector<CWnd*> filledFor;
    BOOL shadowed = TRUE;

    BOOL IsPrintPreviewPageShadowed() override { return shadowed; }
    void FillPrintPreviewBackground(CDC* dc, CWnd* parent, CRect rect) override
    {
        filledFor.push_back(parent);
        dc->FillSolidRect(rect, kLookFill);
    }
};

class PrintPreviewCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 620 by 460 leaves 10 pixels on every side of the largest preview the tests make, 600 by
        // 440 at (10, 10).
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 620, 460), nullptr, 0));
        // The window is made through CWnd directly, without a document or frame. It has no
        // WS_VISIBLE, so it never covers the parent's drawing.
        ASSERT_TRUE(view.CWnd::CreateEx(0, AfxRegisterWndClass(0), "document", WS_CHILD, CRect(0, 0, 10, 10), &parent,
                                        1));
    }
    void TearDown() override
    {
        // The preview goes first because destroying it ends a running print job through the view.
        // The check is needed as many tests have destroyed it already.
        if (preview.GetSafeHwnd() != nullptr) preview.DestroyWindow();
        view.DestroyWindow();
        parent.DestroyWindow();
        marlevo::user::ResetInputState();
    }
    void Make(int width, int height)
    {
        ASSERT_TRUE(preview.Create(WS_VISIBLE, CRect(10, 10, 10 + width, 10 + height), &parent, kPreviewId));
    }
    // The room for pages before scroll bars take their share: a 600 by 440 client leaves 568 by
    // 408.
    CRect Available() const
    {
        CRect client;
        preview.GetClientRect(client);
        client.DeflateRect(16, 16);  // outer margin and page gap at 96 DPI
        return client;
    }
    CSize PageAt(double zoom) const
    {
        // A4 at the PDF printer's 150 DPI, shown at 96.
        const double ratio = 150.0 / 96.0;
        // Truncated, not rounded, and compared exactly with the control's page size. At 25 % the
        // page is 198 by 280, at 50 % 396 by 561, at 90 % 714 by 1010.
        return CSize(int(1240 * zoom / ratio), int(1754 * zoom / ratio));
    }
    CPoint ScreenPoint(CPoint client)
    {
        preview.ClientToScreen(&client);
        return client;
    }

    // Declared first so that it is constructed before the window objects and destroyed after them.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CommandParent parent;
    NumberedView view;
    CKTPrintPreviewCtrl preview;
};

}  // namespace

TEST_F(PrintPreviewCtrlTest, LayoutTable)
{
    const struct Row {
        const char* why;
        int zoom;
        bool openRange, closesRange;
        // At 25 % two pages of 198 fit side by side in 568 but three do not, and two rows of 280
        // exceed the height of 408, hence 2 columns and 1 row.
        int columns, rows;
        // Pixel scrolling is expected where one page outgrows the area. At 50 % the page is 396 by
        // 561, too tall for 408 but not too wide, so there is a vertical bar alone; at 90 % it is
        // 714 by 1010 and needs both.
        bool vertBar, horzBar, pixels;
    } rows[] = {
        {"whole page fits the height; pages by rows", CKTPrintPreviewCtrl::kWholePage, false, true, 1, 1, true, false,
         false},
        {"whole page of a range left open: no bar by rows", CKTPrintPreviewCtrl::kWholePage, true, false, 1, 1, false,
         false, false},
        {"whole page of a range the view closed while run through", CKTPrintPreviewCtrl::kWholePage, true, true, 1, 1,
         true, false, false},
        {"page width: taller than the view, pixels", CKTPrintPreviewCtrl::kPageWidth, false, true, 1, 1, true, false,
         true},
        {"page height fits the height", CKTPrintPreviewCtrl::kPageHeight, false, true, 1, 1, true, false, false},
        {"50 %: one page taller than the view scrolls in pixels", 50, false, true, 1, 1, true, false, true},
        {"90 %: larger both ways, both bars", 90, false, true, 1, 1, true, true, true},
        {"a 25 % grid: pages side by side", 25, false, true, 2, 1, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The view's switches are set before SetPrintView, which prepares the job and runs through
        // an open range.
        view.openRange = row.openRange;
        view.closesRange = row.closesRange;
        Make(600, 440);
        ASSERT_TRUE(preview.SetPrintView(&view));
        preview.SetZoom(row.zoom);
        PumpAppUntilIdle();
        const CRect page = preview.GetPageRect();
        const CRect area = Available();
        EXPECT_EQ(preview.GetColumns(), row.columns);
        EXPECT_EQ(preview.GetRows(), row.rows);
        EXPECT_EQ(preview.IsVertScrollBarShown(), row.vertBar);
        EXPECT_EQ(preview.IsHorzScrollBarShown(), row.horzBar);
        EXPECT_EQ(preview.IsPixelScrolling(), row.pixels);
        EXPECT_EQ(page.Size(), PageAt(preview.GetZoom())) << "the page at the zoom";
        // Rows with a percentage must show exactly that zoom. The named modes work theirs out from
        // the window, so they are checked by fit below.
        if (row.zoom >= 10) EXPECT_DOUBLE_EQ(preview.GetZoom(), row.zoom / 100.0);
        if (row.zoom == CKTPrintPreviewCtrl::kWholePage || row.zoom == CKTPrintPreviewCtrl::kPageHeight) {
            EXPECT_LE(page.Height(), area.Height());
            // Two points more zoom must no longer fit, less an allowance for a horizontal bar. For
            // example, 36 % gives a height of 404 within 408, while 38 % gives 426.
            EXPECT_GT(PageAt(preview.GetZoom() + 0.02).cy, area.Height() - ::GetSystemMetrics(SM_CYHSCROLL))
                << "as large as fits";
        }
        if (row.zoom == CKTPrintPreviewCtrl::kPageWidth) {
            EXPECT_LE(page.Width(), area.Width());
            EXPECT_GT(PageAt(preview.GetZoom() + 0.02).cx, area.Width() - ::GetSystemMetrics(SM_CXVSCROLL));
        }
        // Every row starts with a fresh control, so no zoom, offset or page count carries over.
        preview.DestroyWindow();
    }
}

TEST_F(PrintPreviewCtrlTest, PixelScrollingMovesThreePixelsAWheelNotch)
{
    Make(600, 440);
    ASSERT_TRUE(preview.SetPrintView(&view));
    // At 90 % the page is larger than the view both ways, so there is room to scroll along both
    // axes.
    preview.SetZoom(90);
    preview.SetFocus();
    PumpAppUntilIdle();
    ASSERT_TRUE(preview.IsPixelScrolling());
    // A notch towards the user scrolls down, taking the offset from (0, 0) to (0, 3).
    marlevo::testkit::WheelAt(ScreenPoint(CPoint(300, 200)), -WHEEL_DELTA);
    PumpAppUntilIdle();
    EXPECT_EQ(preview.GetOffset(), CPoint(0, 3));
    marlevo::user::InjectKey(VK_SHIFT, true);
    // The opposite notch with Shift held moves right, from (0, 3) to (3, 3). Shift is released
    // only after the pump, so it is still down when the wheel message is handled.
    marlevo::testkit::WheelAt(ScreenPoint(CPoint(300, 200)), WHEEL_DELTA);
    PumpAppUntilIdle();
    marlevo::user::InjectKey(VK_SHIFT, false);
    EXPECT_EQ(preview.GetOffset(), CPoint(3, 3)) << "Shift turns the wheel to the horizontal bar";
}

TEST_F(PrintPreviewCtrlTest, GoToPageKeepsItInViewAndTellsTheParentOncePerChange)
{
    view.pages = 9;
    for (BOOL post : {FALSE, TRUE}) {
        SCOPED_TRACE(post ? "posted" : "sent");
        Make(600, 440);
        preview.m_nPageChangedCommand = kPageChanged;
        preview.m_bPostPageChanged = post;
        ASSERT_TRUE(preview.SetPrintView(&view));
        preview.SetZoom(25);
        PumpAppUntilIdle();
        ASSERT_EQ(preview.GetColumns() * preview.GetRows(), 2);
        // Drops whatever arrived while the preview was set up and zoomed, so that the steps alone
        // are counted.
        parent.commands.clear();
        const struct Step {
            UINT page;
            UINT current;
            // Two pages show at a time and the expected first page starts the current page's pair:
            // page 2 shows from 1, and page 9 stands at the start of its own.
            UINT first;
        } steps[] = {{5, 5, 5}, {5, 5, 5}, {2, 2, 1}, {20, 9, 9}, {0, 1, 1}};
        int changes = 0;
        UINT last = preview.GetCurrentPage();
        for (const Step& step : steps) {
            preview.GoToPage(step.page);
            // Pumped after every step, so a posted command has reached the parent before the list
            // is compared.
            PumpAppUntilIdle();
            EXPECT_EQ(preview.GetCurrentPage(), step.current);
            EXPECT_EQ(preview.GetFirstVisiblePage(), step.first) << "the current page stays in view";
            if (step.current != last) ++changes;
            last = step.current;
        }
        EXPECT_EQ(parent.commands, std::vector<UINT>(size_t(changes), kPageChanged));
        preview.DestroyWindow();
    }
}

TEST_F(PrintPreviewCtrlTest, AnOpenRangeIsRunThroughOnceWhileTheViewSetsIt)
{
    view.openRange = true;
    view.pages = 3;
    Make(600, 440);
    ASSERT_TRUE(preview.SetPrintView(&view));
    // Checked without pumping, so the run through the range must happen inside SetPrintView
    // itself.
    EXPECT_EQ(view.printed, (std::vector<UINT>{1, 2, 3})) << "each page once, then the view closed its range";
    EXPECT_EQ(preview.GetMaxPage(), 3u);
    EXPECT_TRUE(preview.IsPageCountKnown());
}

TEST_F(PrintPreviewCtrlTest, CtrlWheelZoomsInTenPercentStepsBetweenTenAndTheMaximum)
{
    Make(600, 440);
    ASSERT_TRUE(preview.SetPrintView(&view));
    preview.m_nZoomChangedCommand = kZoomChanged;
    preview.SetFocus();
    PumpAppUntilIdle();
    // The small addition keeps binary fractions from losing a percent: 0.29 * 100 comes out just
    // under 29 and would be cut to 28.
    const int start = int(preview.GetZoom() * 100 + 1e-6);
    std::vector<int> zooms;
    // One wheel notch with Ctrl held until the message has been handled. It records the zoom mode,
    // which is a plain percentage once the wheel has set it.
    auto notch = [&](int delta) {
        marlevo::user::InjectKey(VK_CONTROL, true);
        marlevo::testkit::WheelAt(ScreenPoint(CPoint(300, 200)), delta);
        PumpAppUntilIdle();
        marlevo::user::InjectKey(VK_CONTROL, false);
        zooms.push_back(preview.GetZoomMode());
    };
    notch(WHEEL_DELTA);
    EXPECT_EQ(zooms.back(), start + 10);
    // More notches than needed: from 46 %, six reach 100, the last of them cut short from 106, and
    // the others must leave it there.
    for (int i = 0; i < 12; ++i) notch(WHEEL_DELTA);
    EXPECT_EQ(zooms.back(), 100) << "up to the maximum zoom";
    preview.SetMaxZoom(200);
    notch(WHEEL_DELTA);
    EXPECT_EQ(zooms.back(), 110);
    // Ten notches lead from 110 down to 10, and the four beyond them must change nothing.
    for (int i = 0; i < 14; ++i) notch(-WHEEL_DELTA);
    EXPECT_EQ(zooms.back(), 10) << "down to 10 %";
    EXPECT_FALSE(parent.commands.empty());
    // A maximum below the smallest wheel step (a negative one included) is that step.
    for (const int maximum : {-5, 0, 5}) {
        SCOPED_TRACE(maximum);
        preview.SetMaxZoom(maximum);
        notch(WHEEL_DELTA);
        EXPECT_EQ(zooms.back(), 10);
        // The limit holds for a zoom set in code as well as for the wheel.
        preview.SetZoom(50, TRUE);
        EXPECT_EQ(preview.GetZoomMode(), 10);
    }
}

TEST_F(PrintPreviewCtrlTest, ADoubleClickGoesBackToTheWholePage)
{
    view.pages = 9;
    Make(600, 440);
    ASSERT_TRUE(preview.SetPrintView(&view));
    preview.SetZoom(25);
    PumpAppUntilIdle();
    CRect second = preview.GetPageRect();
    // Moves the first page's rectangle one page width and the 6 pixel gap to the right, 204 pixels
    // at 25 %, onto page 2.
    second.OffsetRect(second.Width() + 6, 0);
    marlevo::testkit::DoubleClickAt(ScreenPoint(second.CenterPoint()));
    PumpAppUntilIdle();
    EXPECT_EQ(preview.GetZoomMode(), CKTPrintPreviewCtrl::kWholePage);
    EXPECT_EQ(preview.GetCurrentPage(), 2u) << "the page under the click";
    // Lets the double-click time run out, so the next clicks are not joined with the earlier ones.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::DoubleClickAt(ScreenPoint(preview.GetPageRect().CenterPoint()));
    PumpAppUntilIdle();
    EXPECT_EQ(preview.GetZoomMode(), CKTPrintPreviewCtrl::kWholePage) << "in whole-page view nothing beyond the click";
}

TEST_F(PrintPreviewCtrlTest, ThePrintJobEndsOnceForEachBeginningWithALiveDC)
{
    const struct Row {
        const char* why;
        bool refuse, noDC;
        BOOL started;
    } rows[] = {
        {"a refused preparation begins nothing", true, false, FALSE},
        {"no printer DC after the preparation fails the start", false, true, FALSE},
        {"a start that works", false, false, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The view is shared by all rows, so its counts start afresh here.
        view.begun = view.ended = 0;
        view.refusePreparing = row.refuse;
        view.noPrinterDC = row.noDC;
        Make(400, 300);
        EXPECT_EQ(preview.SetPrintView(&view), row.started);
        // Destroyed before the counts are read, since this is what ends a job that was begun.
        preview.DestroyWindow();
        EXPECT_EQ(view.begun, row.started ? 1 : 0);
        EXPECT_EQ(view.ended, view.begun);
    }

    // Rebuilt twice, the second time refused: each beginning ends once.
    view.begun = view.ended = 0;
    view.refusePreparing = false;
    view.noPrinterDC = false;
    Make(400, 300);
    ASSERT_TRUE(preview.SetPrintView(&view));
    // A rebuild ends the running job and begins another, which makes two beginnings and one end
    // while the new job is open.
    EXPECT_TRUE(preview.RebuildPreview());
    EXPECT_EQ(view.begun, 2);
    EXPECT_EQ(view.ended, 1);
    // The refused rebuild still ends the second job but begins no third. With no job left,
    // destroying the control must not add an end.
    view.refusePreparing = true;
    EXPECT_FALSE(preview.RebuildPreview());
    EXPECT_EQ(view.ended, 2);
    preview.DestroyWindow();
    EXPECT_EQ(view.begun, 2);
    EXPECT_EQ(view.ended, 2) << "no end after the failed rebuild";
    EXPECT_TRUE(view.endedWithLiveDC);
}

TEST_F(PrintPreviewCtrlTest, GoldenOnePageAndATwoByTwoGrid)
{
    const struct Row {
        const char* name;
        int zoom;
    } rows[] = {{"print_preview_page", CKTPrintPreviewCtrl::kWholePage}, {"print_preview_grid", 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Make(400, 300);
        // At 10 % a page is 79 by 112, so more than two columns would fit in this window. The
        // limit makes the view's four pages a 2 by 2 grid.
        preview.m_nMaxColumns = 2;
        preview.m_nMaxRows = 2;
        ASSERT_TRUE(preview.SetPrintView(&view));
        preview.SetZoom(row.zoom);
        // Makes a page other than the first current, so the single-page picture shows page 2 with
        // its two squares.
        preview.GoToPage(2);
        preview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpAppUntilIdle();
        auto screen = controls_test::PrintOf(preview, true);
        EXPECT_TRUE(
            marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(row.name), kPreviewTolerance, row.name));
        preview.DestroyWindow();
    }
}

TEST_F(PrintPreviewCtrlTest, TheBackgroundByModeAndTheParentUnderABackstagePreview)
{
    const struct Row {
        const char* why;
        BOOL backstage, visualManager;
        COLORREF margin, underStripe;  // right of the page, and where the parent's stripe lies
        int lookFills, erasures;
    } rows[] = {
        {"backstage: the look fills, then the parent paints under the control", TRUE, FALSE, kLookFill, kParentStripe,
         1, 1},
        {"the look's dialog background", FALSE, TRUE, globalData.clrBarFace, globalData.clrBarFace, 0, 0},
        {"the button face", FALSE, FALSE, globalData.clrBtnFace, globalData.clrBtnFace, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Removing the current look first lets the PreviewLook constructed next take its place. No
        // other call installs it, yet the preview is expected to draw through it.
        CKTVisualManager::DestroyCurrent();
        PreviewLook look;
        Make(400, 300);
        preview.m_bBackstageMode = row.backstage;
        preview.SetVisualManagerStyle(row.visualManager);
        ASSERT_TRUE(preview.SetPrintView(&view));
        PumpAppUntilIdle();
        // Showing the control has already painted it, so both counts are cleared to measure the
        // single painting below.
        parent.erased = 0;
        look.filledFor.clear();
        marlevo::testkit::PixelCanvas canvas(400, -300);
        preview.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        EXPECT_EQ(int(look.filledFor.size()), row.lookFills);
        // The look is handed the preview's parent, not the preview itself.
        for (CWnd* asked : look.filledFor) EXPECT_EQ(asked, &parent);
        EXPECT_EQ(parent.erased, row.erasures);
        // The control lies at (10, 10) in its parent: the stripe covers its first 30 columns.
        EXPECT_EQ(ColorAt(canvas, 20, 150), row.underStripe);
        // Column 40 is column 50 in the parent, past the 40 pixel stripe, so in backstage mode the
        // look's fill must still show here.
        EXPECT_EQ(ColorAt(canvas, 40, 150), row.margin);
        preview.DestroyWindow();
    }
}

TEST_F(PrintPreviewCtrlTest, BehindAScrollBarTheParentPaintsNothing)
{
    CKTVisualManager::DestroyCurrent();
    PreviewLook look;
    Make(400, 300);
    preview.m_bBackstageMode = TRUE;
    ASSERT_TRUE(preview.SetPrintView(&view));
    PumpAppUntilIdle();
    parent.erased = 0;
    look.filledFor.clear();
    marlevo::testkit::PixelCanvas canvas(20, -20);
    COLORREF thumb = CLR_NONE;
    // Called directly on a small canvas, so the counts below belong to this one erasure and not to
    // a painting of the whole control.
    EXPECT_TRUE(preview.EraseCompactScrollBarBackground(CDC::FromHandle(canvas.dc()), CRect(0, 0, 20, 20), FALSE, thumb));
    EXPECT_EQ(look.filledFor.size(), 1u);
    EXPECT_EQ(parent.erased, 0);
    EXPECT_EQ(ColorAt(canvas, 10, 10), kLookFill);
}

TEST_F(PrintPreviewCtrlTest, WithoutShadowsPagesGetAOnePixelBorder)
{
    for (const BOOL shadowed : {TRUE, FALSE}) {
        SCOPED_TRACE(shadowed ? "shadowed" : "bordered");
        CKTVisualManager::DestroyCurrent();
        PreviewLook look;
        look.shadowed = shadowed;
        Make(400, 300);
        ASSERT_TRUE(preview.SetPrintView(&view));
        PumpAppUntilIdle();
        marlevo::testkit::PixelCanvas canvas(400, -300);
        preview.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        const CRect page = preview.GetPageRect();
        const COLORREF border = look.GetPrintPreviewPageBorderColor(TRUE);
        // Halfway down the page, the samples stay clear of its corners and of its top and bottom
        // edges.
        const int middle = page.CenterPoint().y;
        // Compares two truth values: without shadows this pixel must have the border colour, with
        // them it must not. The rectangle's right edge is exclusive, so page.right is already the
        // first column outside the page, matching page.left - 1.
        EXPECT_EQ(ColorAt(canvas, page.left - 1, middle) == border, !shadowed) << "left of the current page";
        EXPECT_EQ(ColorAt(canvas, page.right, middle) == border, !shadowed) << "right of it";
        if (!shadowed) EXPECT_EQ(ColorAt(canvas, page.left - 2, middle), globalData.clrBtnFace) << "nothing further out";
        preview.DestroyWindow();
    }
}

}  // namespace previewtest
