// One printed page read back by its pixels: the rows counted before a page
// and its offset, header cells from records with their sort arrows, check,
// colour and state-icon cells, the group-by band in the print colours, and
// a merged block cut by a page edge printed on both pages. The "printer" is
// a pixel canvas at the window's DPI (a scale of 1), so that every printed
// rectangle is a pixel rectangle.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GridPaintFixture.h"
#include "platform/afxframe/CPrintInfo.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "toolkit/grid/KTGridDataStateIconSet.h"
#include "toolkit/grid/KTGridMergedCells.h"

using namespace gridtest;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// A grid without row header printing onto a pixel canvas.
struct CanvasPrint {
    HeadlessDesktop desktop{640, 480};
    MessageSpy spy;
    CKTGridCtrl grid;
    CPrintInfo info;
    PixelCanvas canvas;
    CDC* dc;

    explicit CanvasPrint(std::initializer_list<const char*> columns, int width = 800, int height = 600)
        : canvas(width, -height), dc(CDC::FromHandle(canvas.dc()))
    {
        HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 580, 380), CWnd::FromHandle(parent), 7));
        AddColumns(grid, columns);
        grid.m_bRowHeader = FALSE;
        grid.m_nCustomRowHeight = 20;
    }
    ~CanvasPrint()
    {
        End();
        grid.DestroyWindow();
    }
    // Starts the job over the rows first..last and lays out the pages in
    // the drawing rectangle; answers the page count.
    int Begin(const CRect& draw, int first = 0, int last = -1)
    {
        End();
        grid.AdjustLayout();
        if (last < 0) last = std::max(0, static_cast<int>(grid.GetDisplayRows().GetCount()) - 1);
        grid.PreparePrintRange(&info, first, last);
        grid.OnBeginPrinting(dc, &info);
        info.m_rectDraw = draw;
        return grid.PreparePrintLayout(dc, &info);
    }
    // A drawing rectangle whose rows area holds `rows` whole rows and half of one more.
    CRect RowsHigh(int rows, int width)
    {
        Begin(CRect(0, 0, width, 100000));
        const int top = grid.m_rectPrintList.top, h = grid.m_nPrintRowHeight;
        End();
        return CRect(0, 0, width, top + rows * h + h / 2);
    }
    void Print(int page)
    {
        canvas.fill(0xFFFFFFFFu);
        info.m_nCurPage = page;
        info.m_rectDraw = CRect(0, 0, canvas.width(), canvas.height());
        grid.PrintPage(dc, &info);
    }
    void End()
    {
        if (grid.m_bIsPrinting) grid.OnEndPrinting(dc, &info);
    }
    int Count(const CRect& r, COLORREF color) const
    {
        int n = 0;
        for (int y = std::max(0, int(r.top)); y < std::min(canvas.height(), int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(canvas.width(), int(r.right)); ++x)
                n += canvas.rgb(x, y) == PixelOf(color);
        return n;
    }
    // Text is drawn smoothed: its pixels are the dark ones.
    static bool Dark(uint32_t p) { return ((p >> 16) & 255) < 110 && ((p >> 8) & 255) < 110 && (p & 255) < 110; }
    int CountDark(const CRect& r) const
    {
        int n = 0;
        for (int y = std::max(0, int(r.top)); y < std::min(canvas.height(), int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(canvas.width(), int(r.right)); ++x)
                n += Dark(canvas.rgb(x, y));
        return n;
    }
    CRect DarkBounds(const CRect& r) const
    {
        CRect bounds;
        for (int y = std::max(0, int(r.top)); y < std::min(canvas.height(), int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(canvas.width(), int(r.right)); ++x)
                if (Dark(canvas.rgb(x, y))) bounds |= CRect(x, y, x + 1, y + 1);
        return bounds;
    }
    // The bounds of the pixels of the colour within r.
    CRect BoundsIn(const CRect& r, COLORREF color) const
    {
        CRect bounds;
        for (int y = std::max(0, int(r.top)); y < std::min(canvas.height(), int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(canvas.width(), int(r.right)); ++x)
                if (canvas.rgb(x, y) == PixelOf(color)) bounds |= CRect(x, y, x + 1, y + 1);
        return bounds;
    }
};

CKTGridRow* TextRow(CKTGridCtrl& grid, DWORD_PTR data, std::initializer_list<const char*> texts)
{
    CKTGridRow* row = NewRow(grid, data);
    int c = 0;
    for (const char* text : texts) {
        Value v;
        MakeText(v, text);
        SetCell(row, c++, v);
    }
    grid.AppendRow(row, FALSE);
    return row;
}

// The rows before a page in its column band and the height they take: the
// rows before the printed range count, a page of the second band counts
// only the pages above it (as written it also counted its own rows), and a
// page number out of range leaves everything as it was.
TEST(GridPrintPage, PrecedingRowsAndPageOffset)
{
    struct Case {
        const char* why;
        int first;       // first printed row
        int pageWidth;   // 400 holds the three columns, 250 cuts them in two bands
        bool group;      // an expanded group row with five children heads the list
        std::vector<std::pair<int, int>> preceding;  // per page: rows, group rows
    } cases[] = {
        {"three pages down", 0, 400, false, {{0, 0}, {100, 0}, {200, 0}}},
        {"the range starts at row 10", 10, 400, false, {{10, 0}, {110, 0}, {210, 0}}},
        {"two bands: a band's pages share their rows", 0, 250, false,
         {{0, 0}, {0, 0}, {100, 0}, {100, 0}, {200, 0}, {200, 0}}},
        {"a group row and two children before the range", 3, 400, true, {{2, 1}, {102, 1}, {202, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CanvasPrint f({"A", "B", "C"});
        if (c.group) {
            CKTGridRow* parent = f.grid.CreateGroupRow("parent");
            f.grid.AppendRow(parent, FALSE);
            for (int i = 0; i < 5; ++i) parent->AddSubRow(NewRow(f.grid, 1000 + i), nullptr, FALSE, FALSE);
        }
        for (int i = 0; i < 250; ++i) AppendI4(f.grid, i, i);
        const CRect draw = f.RowsHigh(100, c.pageWidth);
        const int pages = f.Begin(draw, c.first, static_cast<int>(f.grid.GetDisplayRows().GetCount()) - 1);
        ASSERT_EQ(pages, static_cast<int>(c.preceding.size()));
        for (int n = 1; n <= pages; ++n) {
            f.info.m_nCurPage = n;
            f.grid.PreparePage(f.dc, &f.info);
            EXPECT_EQ(f.grid.GetPrintPrecedingRows(), c.preceding[n - 1].first) << "page " << n;
            EXPECT_EQ(f.grid.GetPrintPrecedingGroupRows(), c.preceding[n - 1].second) << "page " << n;
            EXPECT_EQ(f.grid.GetPrintPageOffset(), c.preceding[n - 1].first * f.grid.m_nPrintRowHeight +
                                                       c.preceding[n - 1].second * f.grid.m_nPrintGroupRowHeight)
                << "page " << n;
        }
        const int offset = f.grid.GetPrintPageOffset();
        for (int n : {0, pages + 1}) {
            f.info.m_nCurPage = n;
            f.grid.PreparePage(f.dc, &f.info);
            EXPECT_EQ(f.grid.GetPrintPageOffset(), offset) << "page " << n << " changes nothing";
        }
    }
}

// The rows of black pixels of an arrow in r: the widths from top to bottom.
std::vector<int> RowWidths(const CanvasPrint& f, const CRect& r)
{
    std::vector<int> widths;
    for (int y = r.top; y < r.bottom; ++y) {
        const int n = f.Count(CRect(r.left, y, r.right, y + 1), kBlack);
        if (n > 0) widths.push_back(n);
    }
    return widths;
}

// Header cells from records: the sort arrow of a sorted, shown column at
// the right end (up for ascending, down for descending), none otherwise;
// the four edges in the current pen where the clip holds them.
TEST(GridPrintPage, HeaderItemsWithTheirSortArrows)
{
    const COLORREF kPen = RGB(200, 0, 0);
    enum Arrow { kNone, kUp, kDown };
    const struct {
        const char* why;
        int column;
        int clipRight;  // from the cell's right
        Arrow arrow;
        bool rightEdge;
    } cases[] = {
        {"ascending", 1, 0, kUp, true},
        {"descending", 2, 0, kDown, true},
        {"not sorted", 0, 0, kNone, true},
        {"no column", -1, 0, kNone, true},
        {"sorted but hidden", 3, 0, kNone, true},
        {"clipped before the arrow: no arrow, no right edge", 1, -30, kNone, false},
    };
    CanvasPrint f({"A", "B", "C", "D"}, 300, 100);
    f.grid.GetColumnsInfo().EnableMultipleSort(TRUE);
    f.grid.GetColumnsInfo().SetSortColumn(1, TRUE, TRUE);
    f.grid.GetColumnsInfo().SetSortColumn(2, FALSE, TRUE);
    f.grid.GetColumnsInfo().SetSortColumn(3, TRUE, TRUE);
    f.grid.GetColumnsInfo().SetColumnVisible(3, FALSE);
    AppendI4(f.grid, 0, 0);
    f.Begin(CRect(0, 0, 300, 100));
    const CRect cell(20, 10, 140, 10 + f.grid.m_nPrintRowHeight + 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        f.canvas.fill(0xFFFFFFFFu);
        CRect clip = cell;
        clip.right += c.clipRight;
        CPen pen(PS_SOLID, 1, kPen);
        CPen* old = f.dc->SelectObject(&pen);
        CKTGridHeaderItem item;
        item.nColumn = c.column;
        f.grid.PrintHeaderItem(f.dc, cell, clip, item);
        f.dc->SelectObject(old);
        const CRect arrowZone(cell.right - f.grid.m_nPrintRowHeight, cell.top, cell.right, cell.bottom);
        const std::vector<int> widths = RowWidths(f, arrowZone);
        if (c.arrow == kNone) {
            EXPECT_TRUE(widths.empty());
        } else {
            ASSERT_GE(widths.size(), 2u);
            if (c.arrow == kUp)
                EXPECT_LT(widths.front(), widths.back()) << "the point at the top";
            else
                EXPECT_GT(widths.front(), widths.back()) << "the point at the bottom";
        }
        const int mid = (cell.top + cell.bottom) / 2;
        EXPECT_EQ(f.canvas.rgb(cell.left, mid), PixelOf(kPen)) << "left edge";
        EXPECT_EQ(f.canvas.rgb(cell.left + 5, cell.top), PixelOf(kPen)) << "top edge";
        EXPECT_EQ(f.canvas.rgb(cell.left + 5, cell.bottom), PixelOf(kPen)) << "bottom edge";
        EXPECT_EQ(f.canvas.rgb(cell.right, mid) == PixelOf(kPen), c.rightEdge) << "right edge";
        EXPECT_EQ(f.Count(CRect(clip.right + 1, 0, 300, 100), kPen), 0) << "nothing past the clip";
    }
}

// A header record's text: aligned as the record says, at the left when it
// shows an image, in the text colour.
TEST(GridPrintPage, HeaderItemTextFollowsItsRecord)
{
    const struct {
        const char* why;
        int align;
        BOOL image;
        int side;  // -1 in the left third, 0 middle third, 1 right third
    } cases[] = {
        {"left", 0, FALSE, -1},
        {"right", 1, FALSE, 1},
        {"centred", 2, FALSE, 0},
        {"right but with an image: left", 1, TRUE, -1},
    };
    CanvasPrint f({"A"}, 300, 100);
    AppendI4(f.grid, 0, 0);
    f.Begin(CRect(0, 0, 300, 100));
    const CRect cell(0, 10, 240, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        f.canvas.fill(0xFFFFFFFFu);
        CKTGridHeaderItem item;
        item.strText = "Name";
        item.nAlign = c.align;
        item.bHasImage = c.image;
        f.grid.PrintHeaderItemText(f.dc, cell, cell, item);
        const CRect text = f.BoundsIn(cell, kBlack);
        ASSERT_FALSE(text.IsRectEmpty());
        const int third = (text.CenterPoint().x - cell.left) * 3 / cell.Width() - 1;
        EXPECT_EQ(third, c.side) << text.left << ".." << text.right;
    }
}

// Check, colour and state-icon cells on a printed page: a check mark for
// state 1, nothing for 0, a dither for 2; the colour in a square box at the
// left of its cell; the state icon at the right end of the text, none in a
// cell too narrow for it.
TEST(GridPrintPage, CheckColourAndStateIconCellsByPixels)
{
    const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 200);
    CanvasPrint f({"Check", "Colour", "Text", "Narrow"});
    f.grid.GetColumnsInfo().SetColumnWidth(3, 12);
    auto* set = new CKTGridDataStateIconSet;
    AddSolidImages(set->m_Images, 10, {kBlue, kGreen});
    f.grid.m_mapDataStateIcons.SetAt(2, set);
    auto* narrowSet = new CKTGridDataStateIconSet;
    AddSolidImages(narrowSet->m_Images, 10, {kBlue, kGreen});
    f.grid.m_mapDataStateIcons.SetAt(3, narrowSet);
    for (int state = 0; state < 3; ++state) {
        CKTGridRow* row = TextRow(f.grid, state, {"", "", "x", ""});
        row->ReplaceItem(0, new CKTGridCheckItem(FALSE, 0, TRUE), FALSE, FALSE);
        static_cast<CKTGridCheckItem*>(row->GetItem(0))->SetCheckState(state, FALSE);
        row->ReplaceItem(1, new CKTGridColorItem(kRed), FALSE, FALSE);
        row->GetItem(2)->SetStateIcon(100);
        row->GetItem(3)->SetStateIcon(100);
    }
    ASSERT_EQ(f.Begin(CRect(0, 0, 800, 600)), 1);
    f.Print(1);
    auto cell = [&](int row, int column) {
        CRect r = f.grid.GetRowById(row)->GetItem(column)->GetRect();
        r.DeflateRect(1, 1);  // the borders aside
        return r;
    };
    EXPECT_GT(f.Count(cell(1, 0), kBlack), 5) << "state 1: a check mark";
    EXPECT_EQ(f.Count(cell(0, 0), kBlack), 0) << "state 0: nothing";
    const CRect dither = cell(2, 0);
    int alternations = 0;
    for (int y = dither.top; y < dither.bottom; ++y)
        for (int x = dither.left; x + 1 < dither.right; ++x)
            alternations += f.canvas.rgb(x, y) == PixelOf(kBlack) && f.canvas.rgb(x + 1, y) == 0xFFFFFFu;
    EXPECT_GT(alternations, 10) << "state 2: a 50 % dither";
    for (int r = 0; r < 3; ++r) {
        const CRect box = f.BoundsIn(cell(r, 1), kRed);
        ASSERT_FALSE(box.IsRectEmpty()) << r;
        EXPECT_LE(std::abs(box.Width() - box.Height()), 1) << "a square";
        EXPECT_LE(box.left - cell(r, 1).left, 3) << "at the cell's left";

        const CRect text = f.grid.GetRowById(r)->GetItem(2)->GetRect();
        const CRect icon = f.BoundsIn(text, kGreen);
        EXPECT_EQ(icon.Size(), CSize(10, 10)) << "the last icon of the set, for 100";
        EXPECT_EQ(icon.right, text.right - f.grid.GetPrintTextIndent()) << "at the right end";
        EXPECT_LE(std::abs(icon.CenterPoint().y - text.CenterPoint().y), 1) << "centred";
        EXPECT_EQ(f.Count(text, kBlue), 0);
        const CRect letter = f.DarkBounds(text);
        ASSERT_FALSE(letter.IsRectEmpty());
        EXPECT_LT(letter.right, icon.left) << "the text keeps left of the icon";
        const CRect narrow = f.grid.GetRowById(r)->GetItem(3)->GetRect();
        EXPECT_EQ(f.Count(narrow, kGreen), 0) << "no room in the narrow cell";
    }
}

// The group-by band prints in the print colours: the header background
// under it and its items, the grid-line colour for the frames and the
// connector, the text colour for the captions; set colours replace them.
TEST(GridPrintPage, GroupByBandInThePrintColours)
{
    const COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
    const struct {
        const char* why;
        bool custom;
        COLORREF background, line, text;
    } cases[] = {
        {"defaults: white, grey, black", false, RGB(255, 255, 255), RGB(128, 128, 128), kBlack},
        {"set by the application", true, kYellow, kRed, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CanvasPrint f({"Alpha", "Beta", "Gamma"});
        f.grid.m_bGroupByBox = TRUE;
        for (int i = 0; i < 4; ++i) TextRow(f.grid, i, {i < 2 ? "p" : "q", i % 2 ? "r" : "s", "t"});
        f.grid.InsertGroupColumn(0, 0);
        f.grid.InsertGroupColumn(1, 1);
        if (c.custom) {
            f.grid.SetPrintColor(3, kYellow);
            f.grid.SetPrintColor(2, kRed);
            f.grid.SetPrintColor(9, kBlue);
        }
        ASSERT_EQ(f.Begin(CRect(0, 0, 800, 600)), 1);
        const int band = f.grid.m_nPrintGroupByHeight;
        ASSERT_GT(band, 0);
        f.Print(1);
        const CRect area(0, 0, 800, band);
        int background = 0, line = 0, text = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const uint32_t p = f.canvas.rgb(x, y);
                if (p == PixelOf(c.background))
                    ++background;
                else if (p == PixelOf(c.line))
                    ++line;
                else if (p == PixelOf(c.text))
                    ++text;
            }
        EXPECT_GT(background, area.Width() * area.Height() / 2) << "the band's background";
        EXPECT_GT(line, 100) << "two framed items and their connector";
        EXPECT_GT(text, 20) << "the captions";
        // The second item stands lower and further right (the staircase).
        const CRect frames = f.BoundsIn(area, c.line);
        EXPECT_GT(frames.Height(), f.grid.m_nPrintBaseHeight + 3);
        EXPECT_GT(frames.Width(), 100);
    }
}

// A merged block cut by the edge between two column bands prints on both
// pages, each time clipped to the page's band, with its borders.
TEST(GridPrintPage, AMergedBlockAcrossTwoPagesPrintsOnEach)
{
    CanvasPrint f({"A", "B", "C"});
    for (int i = 0; i < 4; ++i) TextRow(f.grid, i, {"a", "b", "c"});
    f.grid.AdjustLayout();
    auto* merged = new CKTGridMergedCells(CKTGridRange(1, 1, 2, 2));  // B1:C2
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) f.grid.GetRowById(r)->GetItem(c)->SetMergedCells(merged);
    merged->Release();
    Value wide;
    MakeText(wide, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    f.grid.GetRowById(1)->GetItem(1)->SetValue(wide, FALSE);
    ASSERT_EQ(f.Begin(CRect(0, 0, 250, 600)), 2) << "C cut at the page edge";
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        f.Print(page);
        const CRect clip = f.grid.GetPrintClip();
        const CRect block = f.grid.GetRowById(1)->GetItem(1)->GetMergedRect();
        const CRect whole(0, 0, f.canvas.width(), f.canvas.height());
        const CRect inBlock(std::max(block.left, clip.left) + 1, block.top + 1, std::min(block.right, clip.right),
                            block.bottom - 1);
        EXPECT_GT(f.CountDark(inBlock), 20) << "the block's text on this page";
        EXPECT_EQ(f.CountDark(CRect(clip.right + 1, 0, whole.right, whole.bottom)), 0) << "nothing past the band";
        // The block's top edge runs across its part of the band.
        const COLORREF rowLine = f.grid.GetPrintColor(8);
        EXPECT_EQ(f.Count(CRect(inBlock.left, block.top, inBlock.right, block.top + 1), rowLine), inBlock.Width());
    }
}

}  // namespace
