// The grid's metrics from its font on screen and on the printer, and its
// zoom: range, anchor, zoomed fonts and the owner's notification.
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "platform/afxgdi/CImageList.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PrinterPage.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridMessages.h"

namespace kt_grid_metrics_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

// A grid in a parent window that records what the grid tells it.
struct GridOnScreen {
    // Declared before the grid, so it is destroyed after it: the grid goes while the spy that made
    // its parent still exists.
    MessageSpy spy;
    CKTGridCtrl grid;
    GridOnScreen()
    {
        HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), CWnd::FromHandle(parent), 7));
        gridtest::AddColumns(grid, {"A", "B"});
    }
    ~GridOnScreen() { grid.DestroyWindow(); }
};

// A headless screen of the DPI whose global data (fonts included) is made
// for it, and made again for the default screen afterwards.
struct DesktopAt {
    struct Screen {
        // Made before the constructor body runs, so the global data is rebuilt with this desktop's
        // DPI already in force.
        HeadlessDesktop desktop;
        explicit Screen(int dpi) : desktop(320, 240, dpi) { KTRebuildGlobalDataForTest(); }
    };
    std::optional<Screen> screen;
    explicit DesktopAt(int dpi) { screen.emplace(dpi); }
    ~DesktopAt()
    {
        // The screen has to go before the rebuild. Left to the member's own destruction it would
        // go after this body, and the global data would be made for the old DPI again.
        screen.reset();
        KTRebuildGlobalDataForTest();
    }
};

// The height of a font's text on a DC.
int TextHeight(HDC dc, HFONT font)
{
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRIC metrics = {};
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, old);
    return metrics.tmHeight;
}

TEST(GridMetrics, HeightsFollowTheFontAndCustomHeightsAreScaledToTheWindowsDpi)
{
    // A custom height of zero or less falls back to the base height. A positive one counts 96-DPI
    // pixels: 24 at 192 DPI gives 48, and 20 at 144 DPI gives 30.
    const struct {
        int dpi;
        int custom, customGroup;
        int row, group;  // 0: the base height
    } cases[] = {
        {96, 0, 0, 0, 0},     {96, -4, 0, 0, 0},     {96, 24, 30, 24, 30},
        {192, 0, -1, 0, 0},   {192, 24, 30, 48, 60},  {144, 20, 0, 30, 0},
    };
    std::map<int, int> bases;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dpi " << c.dpi << " custom " << c.custom);
        // Must come before the grid, whose window and fonts are made for the DPI in force, and it
        // is destroyed after the grid.
        DesktopAt desktop(c.dpi);
        GridOnScreen screen;
        CKTGridCtrl& grid = screen.grid;
        grid.SetCustomRowHeights(c.custom, c.customGroup);
        CClientDC dc(&grid);
        // The padding is two 96-DPI pixels, scaled first and doubled afterwards: 4 at 96 DPI, 6 at
        // 144 and 8 at 192.
        const int base = TextHeight(dc.GetSafeHdc(), grid.GetBaseFont()) + 2 * ::MulDiv(2, c.dpi, 96);
        EXPECT_EQ(grid.m_nBaseHeight, base);
        EXPECT_EQ(grid.m_nRowHeight, c.row != 0 ? c.row : base);
        EXPECT_EQ(grid.m_nGroupRowHeight, c.group != 0 ? c.group : base);
        EXPECT_EQ(grid.GetCheckBoxWidth(), base);
        EXPECT_EQ(grid.m_nRowHeaderWidth, ::MulDiv(30, c.dpi, 96));
        bases[c.dpi] = base;
    }
    // The padding doubles exactly, so the slack of 2 is for the text height, which rounding may
    // keep just short of double.
    EXPECT_GE(bases[192], 2 * bases[96] - 2) << "the font grows with the DPI";
}

TEST(GridMetrics, ARowImageTallerThanTheRowRaisesTheRowHeight)
{
    HeadlessDesktop desktop;
    GridOnScreen screen;
    CKTGridCtrl& grid = screen.grid;
    CImageList images;
    ASSERT_TRUE(images.Create(16, 40, ILC_COLOR32, 1, 1));
    grid.m_pImagesRow = &images;
    grid.AdjustLayout();
    EXPECT_GT(grid.m_nBaseHeight, 0);
    EXPECT_EQ(grid.m_nRowHeight, grid.m_nBaseHeight) << "an empty image list leaves the height";
    CBitmap bitmap;
    bitmap.CreateBitmap(16, 40, 1, 32, nullptr);
    ASSERT_EQ(images.Add(&bitmap, static_cast<CBitmap*>(nullptr)), 0);
    // The list was attached while still empty, so the layout has to measure it again to find the
    // image of 40 pixels.
    grid.AdjustLayout();
    EXPECT_EQ(grid.m_nRowHeight, 40);
    EXPECT_EQ(grid.m_nGroupRowHeight, grid.m_nBaseHeight) << "group rows keep the base height";
    // The image list is declared after the grid and so destroyed before it; clearing the pointer
    // keeps the grid from holding a dead list.
    grid.m_pImagesRow = nullptr;
}

TEST(GridMetrics, PrintingHeightsAreMeasuredOnThePrinter)
{
    HeadlessDesktop desktop;
    GridOnScreen screen;
    CKTGridCtrl& grid = screen.grid;
    marlevo::testkit::PrinterPage page;
    ASSERT_NE(page.dc(), nullptr);
    CDC* printer = CDC::FromHandle(page.dc());
    const int printerDpi = printer->GetDeviceCaps(LOGPIXELSY);
    grid.m_nCustomRowHeight = 20;
    grid.m_nCustomGroupRowHeight = 0;
    // With this flag and the printer DC set, the two Calc calls below fill the m_nPrint members,
    // which are separate from the screen's metrics.
    grid.m_bIsPrinting = TRUE;
    grid.m_pPrintDC = printer;
    grid.CalcRowHeaderWidth();
    grid.CalcRowHeights();
    // Here the padding is scaled in one step, unlike on the screen, and the rounding can differ:
    // at 600 DPI this gives 25, while doubling a scaled 2 gives 26.
    const int base = TextHeight(page.dc(), grid.GetBaseFont()) + ::MulDiv(4, printerDpi, 96);
    EXPECT_EQ(grid.m_nPrintBaseHeight, base);
    EXPECT_EQ(grid.m_nPrintRowHeight, ::MulDiv(20, printerDpi, 96)) << "the custom height is in 96-DPI pixels";
    EXPECT_EQ(grid.m_nPrintGroupRowHeight, base);
    EXPECT_EQ(grid.m_nPrintCheckBoxWidth, base);
    // Widths follow the horizontal DPI and heights the vertical one, which need not be equal on a
    // printer.
    EXPECT_EQ(grid.m_nPrintRowHeaderWidth, ::MulDiv(30, printer->GetDeviceCaps(LOGPIXELSX), 96));
    // The DC belongs to the page, which is destroyed before the grid, so the grid must let go of
    // it here.
    grid.m_bIsPrinting = FALSE;
    grid.m_pPrintDC = nullptr;
}

TEST(GridZoom, FactorsAreClampedAndAnEqualFactorDoesNothing)
{
    HeadlessDesktop desktop;
    GridOnScreen screen;
    CKTGridCtrl& grid = screen.grid;
    // Minimum and maximum both start at 1.0, so 2.0 is clamped to the present scale and counts as
    // no change.
    grid.SetZoomScale(2.0);
    EXPECT_EQ(grid.GetScale(), 1.0) << "the default range never zooms";
    EXPECT_EQ(screen.spy.Count("parent", VIVI_GRID_SCALE_CHANGED), 0);
    EXPECT_EQ(grid.m_fontScaled.GetSafeHandle(), nullptr) << "no zoomed font at 1.0";
    EXPECT_EQ(grid.GetBoldFont(TRUE), &grid.m_fontBold);

    grid.SetZoomRange(0.5, 3.0);
    // The factor is clamped first and compared afterwards: 8.0 becomes 3.0 and notifies, 3.0 then
    // equals the scale and stays silent, and 0.1 becomes 0.5 and notifies again.
    const struct {
        double asked, scale;
        int messages;  // total so far
    } steps[] = {{8.0, 3.0, 1}, {3.0, 3.0, 1}, {0.1, 0.5, 2}, {1.5, 1.5, 3}, {1.5, 1.5, 3}};
    for (const auto& s : steps) {
        grid.SetZoomScale(s.asked);
        EXPECT_EQ(grid.GetScale(), s.scale) << s.asked;
        EXPECT_EQ(screen.spy.Count("parent", VIVI_GRID_SCALE_CHANGED), s.messages) << s.asked;
    }
    // The scale does change here, from 1.5 to 1.0, so the unchanged count is due to the FALSE
    // alone.
    grid.SetZoomScale(1.0, FALSE);
    EXPECT_EQ(screen.spy.Count("parent", VIVI_GRID_SCALE_CHANGED), 3) << "asked not to notify";
}

TEST(GridZoom, TheAnchorStaysOverTheSameContentAndFontsGrow)
{
    HeadlessDesktop desktop;
    GridOnScreen screen;
    CKTGridCtrl& grid = screen.grid;
    grid.SetZoomRange(1.0, 2.0);
    // Rows enough to scroll to the anchored offset.
    for (int i = 0; i < 40; ++i) grid.AppendRow(grid.CreateRow(2), FALSE);
    grid.AdjustLayout();
    const int baseHeight = grid.m_nBaseHeight;
    // Content at x 100 lies at 200 once the scale doubles, so an offset of 100 keeps it under the
    // anchor; y 50 needs 50 in the same way.
    grid.SetZoomScale(2.0, TRUE, CPoint(100, 50));
    EXPECT_EQ(grid.m_nHorzScrollOffset, 100);
    EXPECT_EQ(grid.m_nVertScrollOffset, 50);
    ASSERT_NE(grid.m_fontScaled.GetSafeHandle(), nullptr);
    EXPECT_EQ(grid.GetBoldFont(TRUE), &grid.m_fontBoldScaled);
    EXPECT_EQ(grid.GetUnderlineFont(TRUE), &grid.m_fontUnderlineScaled);
    EXPECT_EQ(grid.GetBoldFont(FALSE), &grid.m_fontBold);
    LOGFONT plain = {}, zoomed = {};
    ::GetObject(grid.GetBaseFont(), sizeof(plain), &plain);
    grid.m_fontScaled.GetLogFont(&zoomed);
    // The product is cut to a whole number, not rounded, and the test has to do the same to match
    // exactly.
    EXPECT_EQ(zoomed.lfHeight, static_cast<LONG>(plain.lfHeight * 2.0));
    EXPECT_GT(grid.m_nBaseHeight, baseHeight) << "the layout measured the zoomed font";
    grid.SetZoomScale(1.0);
    EXPECT_EQ(grid.m_fontScaled.GetSafeHandle(), nullptr) << "back at 1.0 the zoomed fonts go";
    EXPECT_EQ(grid.m_nBaseHeight, baseHeight);
}

// Text cannot be measured without a window, and then even the custom height of 25 is not taken
// over: the metrics stay 0.
TEST(GridMetrics, WithoutAWindowTheLayoutMeasuresNothing)
{
    CKTGridCtrl grid;
    grid.m_nCustomRowHeight = 25;
    grid.AdjustLayout();
    EXPECT_EQ(grid.m_nBaseHeight, 0);
    EXPECT_EQ(grid.m_nRowHeight, 0);
    EXPECT_EQ(grid.m_nRowHeaderWidth, 0);
}

}  // namespace kt_grid_metrics_test
