// Merged blocks on screen under frozen columns and rows: split round the
// frozen edge, the scrolled part of a block never over the frozen cells, a
// block starting frozen kept in the frozen part, a block whose first rows
// went under the frozen rows still drawn below them.
#include <gtest/gtest.h>

#include <algorithm>

#include "GridPaintFixture.h"
#include "toolkit/grid/KTGridMergedCells.h"

using namespace gridtest;

namespace {

void Merge(CKTGridCtrl& grid, const CKTGridRange& range, COLORREF text)
{
    auto* merged = new CKTGridMergedCells(range);
    for (int r = range.m_nTop; r <= range.m_nBottom; ++r)
        for (int c = range.m_nLeft; c <= range.m_nRight; ++c) grid.GetRowById(r)->GetItem(c)->SetMergedCells(merged);
    merged->Release();
    CKTGridItem* anchor = grid.GetRowById(range.m_nTop)->GetItem(range.m_nLeft);
    gridtest::Value v;
    gridtest::MakeText(v, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    anchor->SetValue(v, FALSE);
    anchor->SetTextColor(text);
}

TEST(GridMergedQuadrants, BlocksStayOnTheirSideOfTheFrozenEdges)
{
    const COLORREF red = RGB(255, 0, 0);
    const struct {
        const char* why;
        CKTGridRange range;
        int frozenRows, v, h;
        bool leftOfEdge, aboveEdge;  // whether the block's text shows there
    } cases[] = {
        {"scrolled block: nothing under the frozen column", CKTGridRange(1, 4, 2, 5), 0, 0, 30, false, false},
        {"block starting frozen keeps its frozen part", CKTGridRange(0, 4, 1, 5), 0, 0, 30, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Painted<> p(30, FALSE);
        p.grid.GetColumnsInfo().SetFrozenColumns(1);
        p.grid.m_nFrozenRows = c.frozenRows;
        Merge(p.grid, c.range, red);
        p.grid.AdjustLayout();
        p.grid.m_nVertScrollOffset = c.v;
        p.grid.m_nHorzScrollOffset = c.h;
        p.grid.AdjustLayout();
        PixelCanvas canvas(400, 300);
        p.Paint(canvas);
        const CRect text = BoundsOf(canvas, red);
        ASSERT_FALSE(text.IsRectEmpty()) << "the block is drawn";
        const int edge = p.grid.m_rectList.left + 100;
        if (c.h > 0) EXPECT_EQ(text.left < edge, c.leftOfEdge) << text.left << " edge " << edge;
        if (c.frozenRows > 0) EXPECT_EQ(text.top < p.grid.m_rectFrozenRows.bottom, c.aboveEdge) << text.top;
    }
}

// Two frozen rows and a block in column B filled green, scrolled so that
// its first rows are shown, lie under the frozen rows or have left the rows
// area: the fill covers exactly the block's rows that show (its frozen rows
// where they stand, its scrolled rows below the frozen ones) and never the
// frozen rows it does not hold.
TEST(GridMergedQuadrants, BlocksWhoseFirstRowsAreUnderTheFrozenRows)
{
    const COLORREF green = RGB(0, 200, 0);
    const struct {
        const char* why;
        int top, bottom, v;
    } cases[] = {
        {"first row shown", 3, 10, 20},
        {"first row under the frozen rows", 3, 10, 60},
        {"first two rows under the frozen rows", 3, 10, 80},
        {"first row above the rows area", 3, 10, 100},
        {"only the last three rows show", 3, 10, 140},
        {"starting in the frozen rows, its next row under them", 1, 5, 20},
        {"starting in the frozen rows, two rows under them", 1, 5, 40},
        {"starting in the first frozen row", 0, 6, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Painted<> p(30, FALSE);
        p.grid.m_nFrozenRows = 2;
        Merge(p.grid, CKTGridRange(1, c.top, 1, c.bottom), RGB(255, 0, 0));
        p.grid.GetRowById(c.top)->GetItem(1)->SetBackgroundColor(green);
        p.grid.AdjustLayout();
        p.grid.m_nVertScrollOffset = c.v;
        p.grid.AdjustLayout();
        const int edge = p.grid.m_rectFrozenRows.bottom;
        CRect shown;
        for (int r = c.top; r <= c.bottom; ++r) {
            CRect row = p.grid.GetRowById(r)->GetRect();
            if (r >= p.grid.m_nFrozenRows) row.top = std::max(row.top, edge);
            if (row.bottom > row.top) shown |= row;
        }
        ASSERT_FALSE(shown.IsRectEmpty());
        PixelCanvas canvas(400, 300);
        p.Paint(canvas);
        const CRect fill = BoundsOf(canvas, green);
        ASSERT_FALSE(fill.IsRectEmpty()) << "the block is drawn";
        EXPECT_EQ(fill.top, shown.top + 1) << "from its first shown row, under the grid line";
        EXPECT_EQ(fill.bottom, shown.bottom);
        int overFrozen = 0;
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < canvas.width(); ++x) overFrozen += canvas.rgb(x, y) == PixelOf(green);
        EXPECT_EQ(overFrozen > 0, c.top < p.grid.m_nFrozenRows) << "over the frozen rows only with a frozen row";
    }
}

}  // namespace
