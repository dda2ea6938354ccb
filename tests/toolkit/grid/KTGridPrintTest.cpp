// Printing the grid on the platform's printer: print fonts, pages down and
// across, the print scale, the spill of texts into empty neighbours (in
// printer units), virtual grids that always end, and the texts a page
// prints, read back from a recording DC.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GridFixtures.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PrinterPage.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridMergedCells.h"

using namespace gridtest;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

namespace {

// A grid in a parent window on a screen of the given DPI, printing to the
// "PDF" printer (150 DPI) or to a recording DC.
struct PrintedGrid {
    HeadlessDesktop desktop;
    MessageSpy spy;
    CKTGridCtrl grid;
    marlevo::testkit::PrinterPage page;
    CDC dc;
    CPrintInfo info;

    explicit PrintedGrid(int dpi = 96, std::initializer_list<const char*> columns = {"A", "B", "C"})
        : desktop(640, 480, dpi)
    {
        HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 580, 380), CWnd::FromHandle(parent), 7));
        AddColumns(grid, columns);
        if (page.dc() != nullptr) dc.Attach(page.dc());
    }
    ~PrintedGrid()
    {
        if (grid.m_bIsPrinting) grid.OnEndPrinting(&dc, &info);
        dc.Detach();
        grid.DestroyWindow();
    }
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i) AppendI4(grid, i, i);
        grid.AdjustLayout();
    }
    // Starts the job and lays out pages in the drawing rectangle.
    int Begin(const CRect& draw, CDC* printer = nullptr)
    {
        printer = printer != nullptr ? printer : &dc;
        const int rows = grid.GetVirtualRowCount() > 0 ? grid.GetVirtualRowCount() : grid.GetRowCount();
        grid.PreparePrintRange(&info, 0, std::max(0, rows - 1));
        grid.OnBeginPrinting(printer, &info);
        info.m_rectDraw = draw;
        return grid.PreparePrintLayout(printer, &info);
    }
    // A drawing rectangle whose rows area holds `rows` whole rows and half
    // of one more.
    CRect RowsHigh(int rows, int width = 2000)
    {
        Begin(CRect(0, 0, width, 100000));
        const int top = grid.m_rectPrintList.top;
        const int h = grid.m_nPrintRowHeight;
        grid.OnEndPrinting(&dc, &info);
        return CRect(0, 0, width, top + rows * h + h / 2);
    }
};

std::vector<int> FirstRows(const CKTGridCtrl& grid)
{
    std::vector<int> rows;
    for (int i = 0; i < grid.GetPageCount(); ++i) rows.push_back(grid.GetPage(i).nFirstRow);
    return rows;
}

TEST(GridPrint, PagesDownByRows)
{
    PrintedGrid f;
    ASSERT_NE(f.page.dc(), nullptr);
    f.AddRows(250);
    const CRect hundred = f.RowsHigh(100);
    EXPECT_EQ(f.Begin(hundred), 3) << "250 rows at 100 a page";
    EXPECT_EQ(FirstRows(f.grid), (std::vector<int>{0, 100, 200}));
    EXPECT_EQ(f.grid.GetPage(2).nRows, 50);
    f.grid.OnEndPrinting(&f.dc, &f.info);

    // A row taller than a page stands alone on its page; the walk goes on.
    f.grid.GetRowById(5)->SetLinesNumber(400);
    f.grid.AdjustLayout();
    const int pages = f.Begin(hundred);
    EXPECT_EQ(FirstRows(f.grid), (std::vector<int>{0, 5, 6, 106, 206})) << pages;
}

TEST(GridPrint, CollapsedChildrenTakeNoSpace)
{
    PrintedGrid f;
    ASSERT_NE(f.page.dc(), nullptr);
    CKTGridRow* parent = f.grid.CreateGroupRow("parent");
    f.grid.AppendRow(parent, FALSE);
    for (int i = 0; i < 60; ++i) {
        CKTGridRow* child = NewRow(f.grid, 1000 + i);
        parent->AddSubRow(child, nullptr, FALSE, FALSE);
    }
    for (int i = 0; i < 150; ++i) AppendI4(f.grid, i, i);
    parent->SetExpanded(FALSE);
    f.grid.AdjustLayout();
    ASSERT_EQ(f.grid.GetRowCount(), 211);
    EXPECT_EQ(f.Begin(f.RowsHigh(100)), 2) << "151 shown rows";
    EXPECT_EQ(f.grid.GetPage(1).nFirstRow, 160) << "the parent and 99 rows on page 1, the hidden children walked past";
}

// A virtual grid: at least one row on a page, and no pages without a row
// height (the page loop would never end).
TEST(GridPrint, VirtualPagesAlwaysEnd)
{
    struct Owner {
        static BOOL CALLBACK Answer(DAVI_GRID_DISPINFO* info, LPARAM)
        {
            if (info->item.m_nColumn == -1) return TRUE;
            info->value.vt = VT_I4;
            info->value.lVal = info->item.m_nRow;
            return TRUE;
        }
    };
    PrintedGrid f;
    ASSERT_NE(f.page.dc(), nullptr);
    f.grid.EnableVirtualMode(&Owner::Answer, 0);
    f.grid.SetVirtualRows(250);
    f.grid.AdjustLayout();
    EXPECT_EQ(f.Begin(f.RowsHigh(100)), 3);
    EXPECT_EQ(FirstRows(f.grid), (std::vector<int>{0, 100, 200}));
    f.grid.OnEndPrinting(&f.dc, &f.info);

    f.Begin(CRect(0, 0, 2000, 100000));
    f.grid.m_rectPrintList.bottom = f.grid.m_rectPrintList.top + f.grid.m_nPrintRowHeight / 2;
    EXPECT_EQ(f.grid.CalcPrintPages(&f.dc), 250) << "a rows area lower than a row: one row a page";
    f.grid.m_nPrintRowHeight = 0;
    EXPECT_EQ(f.grid.CalcPrintPages(&f.dc), 0) << "no row height: nothing to print";
}

// Pages across (first and last column of each page): a straddling column
// is cut at the page edge with split columns, moves whole without, unless
// it alone is wider than a page. Column A also carries the tree indent.
TEST(GridPrint, PagesAcrossByColumns)
{
    using Band = std::pair<int, int>;
    struct Case {
        BOOL split;
        int widthB;  // in 96-DPI pixels; A and C are 100
        std::vector<Band> bands;
        bool firstFull;  // the first page is filled to its edge
        const char* why;
    } cases[] = {
        {TRUE, 100, {{0, 2}, {2, 2}}, true, "C cut at the edge, its rest on page 2"},
        {FALSE, 100, {{0, 1}, {2, 2}}, false, "C moves whole to page 2"},
        {FALSE, 400, {{0, 1}, {1, 1}, {1, 2}}, true, "B alone wider than a page is cut anyway, twice"},
    };
    for (const Case& c : cases) {
        PrintedGrid f;
        ASSERT_NE(f.page.dc(), nullptr);
        f.AddRows(3);
        f.grid.GetColumnsInfo().SetColumnWidth(1, c.widthB);
        f.grid.m_bRowHeader = FALSE;
        f.grid.m_bPrintSplitColumns = c.split;
        f.Begin(CRect(0, 0, ::MulDiv(250, 150, 96), 2000));  // 250 pixels of page at 150 DPI
        std::vector<Band> bands;
        for (int i = 0; i < f.grid.GetPageCount(); ++i)
            bands.emplace_back(f.grid.GetPage(i).nFirstColumn, f.grid.GetPage(i).nLastColumn);
        EXPECT_EQ(bands, c.bands) << c.why;
        ASSERT_GE(f.grid.GetPageCount(), 2);
        const int w = f.grid.m_rectPrintList.Width();
        EXPECT_EQ(f.grid.GetPage(0).nWidth == w + 1, c.firstFull) << c.why;
        EXPECT_EQ(f.grid.GetPage(1).nOffsetX, f.grid.GetPage(0).nWidth - 1) << c.why;
    }
}

// The stock system font prints as it is; any other is scaled to the
// printer: 150 DPI from 96 and from 25 (a ratio of 6).
TEST(GridPrint, PrintFontsAndScale)
{
    for (int dpi : {96, 25}) {
        PrintedGrid f(dpi);
        ASSERT_NE(f.page.dc(), nullptr);
        f.grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(SYSTEM_FONT)), FALSE);
        f.grid.m_bIsPrinting = TRUE;
        f.grid.m_pPrintDC = &f.dc;
        EXPECT_EQ(f.grid.CreatePrintFonts(&f.dc), 0) << "none for the stock system font";
        EXPECT_EQ(f.grid.m_hPrintFont, nullptr);

        LOGFONT logFont = {};
        logFont.lfHeight = -12;
        strcpy(logFont.lfFaceName, "Sans");
        CFont font;
        font.CreateFontIndirect(&logFont);
        f.grid.SetFont(&font, FALSE);
        EXPECT_NE(f.grid.CreatePrintFonts(&f.dc), 0);
        ASSERT_NE(f.grid.m_hPrintFont, nullptr);
        LOGFONT printed = {};
        ::GetObject(f.grid.m_hPrintFont, sizeof(printed), &printed);
        EXPECT_EQ(printed.lfHeight, ::MulDiv(-12, 150, dpi)) << dpi;
        ::GetObject(f.grid.m_hPrintBoldFont, sizeof(printed), &printed);
        EXPECT_EQ(printed.lfWeight, FW_BOLD);
        f.grid.DeletePrintFonts();
        EXPECT_EQ(f.grid.m_hPrintFont, nullptr);
        f.grid.m_bIsPrinting = FALSE;
        f.grid.m_pPrintDC = nullptr;
        f.grid.SetFont(nullptr, FALSE);

        f.AddRows(2);
        f.Begin(CRect(0, 0, 1000, 1000));
        EXPECT_EQ(f.grid.GetPrintScaleX(), ::MulDiv(1, 150, dpi)) << "2 from 96, 6 from 25";
        EXPECT_EQ(f.grid.GetPrintMargins(&f.dc), CRect(75, 75, 75, 75)) << "half an inch";
    }
}

// Spilling texts, each case one row of four cells (A wide text in one,
// the rest as listed), the extents read back after the computation.
TEST(GridPrint, TextOverflowTable)
{
    struct Case {
        std::vector<const char*> cells;  // "" empty, "#" a check item
        int wide;                        // the cell holding the wide text
        int align;                       // 0 left, 1 right, 2 centre
        int frozen;
        std::vector<int> covered;  // cells taken by the wide text
        const char* why;
    } cases[] = {
        {{"W", "", "", "x"}, 0, 0, -1, {1, 2}, "left text into the two empty cells"},
        {{"", "", "W", ""}, 2, 1, -1, {0, 1}, "right-aligned spills left only"},
        {{"", "W", "", "x"}, 1, 2, -1, {2, 0}, "centred alternates right then left"},
        {{"W", "#", "", ""}, 0, 0, -1, {}, "a check neighbour blocks"},
        {{"", "", "W", ""}, 2, 1, 2, {}, "frozen columns block"},
        {{"x", "W", "x", ""}, 1, 2, -1, {}, "both sides blocked: it ends"},
    };
    const std::string wide(60, 'W');
    for (const Case& c : cases) {
        PrintedGrid f(96, {"A", "B", "C", "D"});
        ASSERT_NE(f.page.dc(), nullptr);
        CKTGridRow* row = NewRow(f.grid, 1);
        for (int i = 0; i < 4; ++i) {
            const char* text = i == c.wide ? wide.c_str() : c.cells[i];
            if (std::string(text) == "#") {
                row->ReplaceItem(i, new CKTGridCheckItem(FALSE), FALSE, FALSE);
                continue;
            }
            Value v;
            MakeText(v, text);
            SetCell(row, i, v);
        }
        row->GetItem(c.wide)->SetFlags(row->GetItem(c.wide)->GetFlags() |
                                       (c.align == 0   ? CKTGridItem::kFlagAlignLeft
                                        : c.align == 1 ? CKTGridItem::kFlagAlignRight
                                                       : CKTGridItem::kFlagAlignCenter));
        f.grid.AppendRow(row, FALSE);
        f.grid.GetColumnsInfo().SetFrozenColumns(c.frozen);
        f.grid.EnableTextOverflow(TRUE);
        f.grid.AdjustLayout();
        f.Begin(CRect(0, 0, 3000, 2000));
        f.grid.PreparePage(&f.dc, &f.info);
        const HFONT old = f.grid.SelectDefaultFont(&f.dc);
        row->CalcPrintOverflow(&f.dc, FALSE);
        std::vector<int> covered;
        for (int i = 0; i < 4; ++i)
            if (row->GetItem(i)->GetOverflowRight() == -1 || row->GetItem(i)->GetOverflowLeft() == -1)
                covered.push_back(i);
        std::vector<int> expected = c.covered;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(covered, expected) << c.why;
        CKTGridItem* spilling = row->GetItem(c.wide);
        if (!expected.empty()) {
            const int right = spilling->GetOverflowRight() > 0 ? spilling->GetOverflowRight() : spilling->GetRect().right;
            const int left = spilling->GetOverflowLeft() > 0 ? spilling->GetOverflowLeft() : spilling->GetRect().left;
            EXPECT_EQ(right, row->GetItem(std::max(c.wide, expected.back()))->GetRect().right) << c.why;
            EXPECT_EQ(left, row->GetItem(std::min(c.wide, expected.front()))->GetRect().left) << c.why;
        }
        row->CalcPrintOverflow(&f.dc, TRUE);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(row->GetItem(i)->IsOverflowed()) << c.why;
        if (old != nullptr) f.dc.SelectObject(static_cast<HGDIOBJ>(old));
    }
}

// The spill is measured in printer units: at a ratio of 6 a text that
// fits its cell with window-pixel margins but not with printer ones spills.
TEST(GridPrint, OverflowMarginsAreInPrinterUnits)
{
    PrintedGrid f(25, {"A", "B"});
    ASSERT_NE(f.page.dc(), nullptr);
    CKTGridRow* row = NewRow(f.grid, 1);
    Value v;
    MakeText(v, "WWWWWW");
    SetCell(row, 0, v);
    f.grid.AppendRow(row, FALSE);
    f.grid.EnableTextOverflow(TRUE);
    f.grid.AdjustLayout();
    f.Begin(CRect(0, 0, 3000, 2000));
    f.grid.PreparePage(&f.dc, &f.info);
    const HFONT old = f.grid.SelectDefaultFont(&f.dc);
    const int text = f.dc.GetTextExtent(CString("WWWWWW")).cx;
    const int indent = f.grid.GetPrintTextIndent();
    ASSERT_EQ(indent, 18) << "3 pixels at 25 DPI on a 150-DPI printer";
    // The cell between the text with window-pixel margins (3 each side) and
    // with printer ones (18 each side).
    CKTGridItem* first = row->GetItem(0);
    const int extra = first->GetRect().Width() - 6 * f.grid.GetColumnsInfo().GetColumnWidth(0);
    f.grid.OnEndPrinting(&f.dc, &f.info);
    f.grid.GetColumnsInfo().SetColumnWidth(0, (text + 20 - extra) / 6);
    f.grid.AdjustLayout();
    f.Begin(CRect(0, 0, 3000, 2000));
    f.grid.PreparePage(&f.dc, &f.info);
    f.grid.SelectDefaultFont(&f.dc);
    ASSERT_GT(first->GetRect().Width(), text + 2 * 3);
    ASSERT_LT(first->GetRect().Width(), text + 2 * indent);
    row->CalcPrintOverflow(&f.dc, FALSE);
    EXPECT_EQ(row->GetItem(1)->GetOverflowRight(), -1) << "the text spills into B";
    EXPECT_EQ(first->GetOverflowRight(), row->GetItem(1)->GetRect().right);
    row->CalcPrintOverflow(&f.dc, TRUE);
    if (old != nullptr) f.dc.SelectObject(static_cast<HGDIOBJ>(old));
}

// What pages print, read from a recording DC: the column names of each
// band, the row texts of each page, a merged block once per page band,
// and spilled cells not printed on their own.
TEST(GridPrint, PagesPrintTheirBandsAndMergedBlocksOnce)
{
    PrintedGrid f(96, {"Alpha", "Beta", "Gamma"});
    for (int i = 0; i < 6; ++i) {
        CKTGridRow* row = NewRow(f.grid, i);
        for (int c = 0; c < 3; ++c) {
            Value v;
            MakeText(v, (std::string(1, char('a' + c)) + std::to_string(i)).c_str());
            SetCell(row, c, v);
        }
        f.grid.AppendRow(row, FALSE);
    }
    f.grid.AdjustLayout();
    auto* merged = new CKTGridMergedCells(CKTGridRange(0, 1, 1, 2));  // a1:b2
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c <= 1; ++c) f.grid.GetRowById(r)->GetItem(c)->SetMergedCells(merged);
    merged->Release();
    f.grid.AdjustLayout();
    f.grid.m_bRowHeader = FALSE;
    marlevo::testkit::RecordingCanvas canvas(2000, 2000);
    CDC recording;
    recording.Attach(canvas.dc());
    // Two columns a band, three rows a page.
    f.grid.PreparePrintRange(&f.info, 0, 5);
    f.grid.OnBeginPrinting(&recording, &f.info);
    f.info.m_rectDraw = CRect(0, 0, 200, 2000);
    f.grid.PreparePrintLayout(&recording, &f.info);
    const int top = f.grid.m_rectPrintList.top, h = f.grid.m_nPrintRowHeight;
    f.info.m_rectDraw.bottom = top + 3 * h + h / 2;
    const int pages = f.grid.PreparePrintLayout(&recording, &f.info);
    ASSERT_EQ(pages, 4) << "two bands down two row pages";
    std::vector<std::vector<std::string>> texts;
    size_t seen = 0;
    for (int n = 1; n <= pages; ++n) {
        f.info.m_nCurPage = n;
        f.grid.PrintPage(&recording, &f.info);
        std::vector<std::string> page;
        const auto& calls = canvas.calls();
        for (; seen < calls.size(); ++seen)
            if (!calls[seen].text.empty()) page.push_back(calls[seen].text);
        texts.push_back(page);
    }
    f.grid.OnEndPrinting(&recording, &f.info);
    recording.Detach();
    auto count = [&](int page, const std::string& text) {
        return std::count(texts[page].begin(), texts[page].end(), text);
    };
    EXPECT_EQ(count(0, "Alpha"), 1);
    EXPECT_EQ(count(0, "Beta"), 1);
    EXPECT_EQ(count(0, "Gamma"), 0) << "Gamma starts the second band";
    EXPECT_EQ(count(1, "Gamma"), 1);
    EXPECT_EQ(count(0, "a0"), 1);
    EXPECT_EQ(count(0, "a3"), 0) << "row 3 starts the second page";
    EXPECT_EQ(count(2, "a3"), 1);
    EXPECT_EQ(count(0, "a1"), 1) << "the merged block printed once with its anchor's text";
    EXPECT_EQ(count(0, "b1") + count(0, "a2") + count(0, "b2"), 0) << "its other cells not at all";
}

// The nine printed colours: unset, each prints in its default; a colour set
// by the application is kept; SetDefaultPrintColors writes the defaults.
TEST(GridPrint, PrintColorsAndTheirDefaults)
{
    const struct {
        int index;
        COLORREF color;
        const char* use;
    } defaults[] = {
        {1, RGB(0, 0, 0), "first"},           {2, RGB(128, 128, 128), "grid lines"},
        {3, RGB(255, 255, 255), "header"},    {4, RGB(128, 128, 128), "group row band"},
        {5, RGB(255, 255, 255), "fifth"},     {6, RGB(192, 192, 192), "indent area"},
        {7, RGB(255, 255, 255), "group row"}, {8, RGB(192, 192, 192), "row lines"},
        {9, RGB(0, 0, 0), "text"},
    };
    CKTGridCtrl grid;
    for (const auto& d : defaults) {
        EXPECT_EQ(grid.m_clrPrint[d.index - 1], static_cast<COLORREF>(-1)) << d.use << ": unset at first";
        EXPECT_EQ(grid.GetPrintColor(d.index), d.color) << d.use;
    }
    grid.SetPrintColor(3, RGB(255, 0, 0));
    EXPECT_EQ(grid.GetPrintColor(3), RGB(255, 0, 0));
    EXPECT_EQ(grid.SetDefaultPrintColors(), 0);
    for (const auto& d : defaults) EXPECT_EQ(grid.m_clrPrint[d.index - 1], d.color) << d.use << ": written";
}

// A page drawn in the default colours: black text, a white header band
// framed in grey, silver row lines; a header colour set by the application
// fills the band instead.
TEST(GridPrint, PagesPrintInThePrintColors)
{
    PrintedGrid f(96, {"Alpha", "Beta"});
    f.AddRows(2);
    marlevo::testkit::RecordingCanvas canvas(2000, 2000);
    CDC recording;
    recording.Attach(canvas.dc());
    auto printPage = [&] {
        const size_t first = canvas.calls().size();
        f.grid.PreparePrintRange(&f.info, 0, 1);
        f.grid.OnBeginPrinting(&recording, &f.info);
        f.info.m_rectDraw = CRect(0, 0, 1000, 1000);
        EXPECT_EQ(f.grid.PreparePrintLayout(&recording, &f.info), 1);
        f.info.m_nCurPage = 1;
        f.grid.PrintPage(&recording, &f.info);
        f.grid.OnEndPrinting(&recording, &f.info);
        return std::vector<marlevo::gdi::RecordedCall>(canvas.calls().begin() + first, canvas.calls().end());
    };
    auto has = [](const std::vector<marlevo::gdi::RecordedCall>& calls, auto pred) {
        return std::any_of(calls.begin(), calls.end(), pred);
    };
    std::vector<marlevo::gdi::RecordedCall> calls = printPage();
    for (const auto& c : calls)
        if (!c.text.empty()) EXPECT_EQ(c.textColor, RGB(0, 0, 0)) << c.text;
    EXPECT_TRUE(has(calls, [](const auto& c) { return c.text == "Alpha"; }));
    EXPECT_TRUE(has(calls, [](const auto& c) { return c.penColor == RGB(128, 128, 128); })) << "grey grid lines";
    EXPECT_TRUE(has(calls, [](const auto& c) { return c.penColor == RGB(192, 192, 192); })) << "silver row lines";
    EXPECT_FALSE(has(calls, [](const auto& c) { return c.brushColor == RGB(255, 0, 0); }));

    f.grid.SetPrintColor(3, RGB(255, 0, 0));
    const std::vector<marlevo::gdi::RecordedCall> red = printPage();
    ASSERT_EQ(red.size(), calls.size()) << "the same page";
    int headerFills = 0;
    for (size_t i = 0; i < red.size(); ++i)
        if (red[i].brushColor == RGB(255, 0, 0)) {
            ++headerFills;
            EXPECT_EQ(calls[i].brushColor, RGB(255, 255, 255)) << red[i].name << " " << i << ": white by default";
        }
    EXPECT_GT(headerFills, 0) << "the header in red";
    recording.Detach();
}

}  // namespace
