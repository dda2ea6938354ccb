// Selection ranges and merged blocks (range algebra on a grid without a
// window) and the selection entry with its notifications and the animated
// frame (on a headless desktop).
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "GridPaintFixture.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/grid/KTGridMessages.h"

using namespace gridtest;
using marlevo::testkit::PumpUntilIdle;

namespace {

// `columns` columns and `rows` rows, placed, without a window.
struct Cells {
    CKTGridCtrl grid;
    // RepositionRows gives the rows their ids. Without it the lookups by row id in Merge and in
    // the tests would have nothing to go by.
    Cells(int columns, int rows)
    {
        for (int c = 0; c < columns; ++c) grid.InsertColumn(c, "C", 100);
        for (int r = 0; r < rows; ++r) grid.AppendRow(NewRow(grid, r), FALSE);
        grid.RepositionRows();
    }
    int lastColumn() const { return grid.GetColumnCount() - 1; }
    int lastRow() const { return grid.GetRowCount() - 1; }
    // The last four arguments bound the range as first column, first row, last column, last row;
    // here they span the whole grid. A result of 0 means that nothing was added.
    int Add(CKTGridItemID id, BOOL newRange = TRUE, DWORD flags = 0)
    {
        return grid.AddSelRange(id, flags, newRange, FALSE, 0, 0, lastColumn(), lastRow());
    }
    // A range from `from` to `to`, as a press and a Shift press make it.
    void AddRange(CKTGridItemID from, CKTGridItemID to)
    {
        // The first call opens a range of one cell, the second stretches that same range because
        // it passes FALSE for a new one. The corners may come in any order.
        Add(from);
        Add(to, FALSE);
    }
    // Needs placed rows, and a range inside the grid, since the cells are looked up by row id and
    // used unchecked. The block is shared by its cells and outlives the Release that drops the
    // creating reference.
    void Merge(const CKTGridRange& range)
    {
        auto* merged = new CKTGridMergedCells(range);
        for (int r = range.m_nTop; r <= range.m_nBottom; ++r)
            for (int c = range.m_nLeft; c <= range.m_nRight; ++c) grid.GetRowById(r)->GetItem(c)->SetMergedCells(merged);
        merged->Release();
    }
    // Copies the ranges in list order, so comparing two results checks the order as well, and a
    // copy taken earlier is not touched by later changes to the grid.
    std::vector<CKTGridRange> Ranges() const
    {
        std::vector<CKTGridRange> out;
        for (int i = 0; i < grid.GetSelectionCount(); ++i) out.push_back(*grid.GetSelection(i));
        return out;
    }
};

}  // namespace

TEST(GridRanges, ADuplicateRangeAnswersZero)
{
    Cells cells(3, 3);
    EXPECT_EQ(cells.Add(CKTGridItemID(1, 1)), 1);
    EXPECT_EQ(cells.Add(CKTGridItemID(1, 1)), 0);
    EXPECT_EQ(cells.grid.GetSelectionCount(), 1);
}

TEST(GridRanges, RemovingTheMiddleOfABlockLeavesTheRest)
{
    Cells cells(3, 3);
    cells.AddRange(CKTGridItemID(0, 0), CKTGridItemID(2, 2));
    ASSERT_EQ(cells.Ranges(), (std::vector<CKTGridRange>{{0, 0, 2, 2}}));
    // The middle cell of nine is taken out. One rectangle cannot describe what is left, so the
    // range is replaced by four pieces around the hole.
    EXPECT_EQ(cells.grid.RemoveItemFromSel(CKTGridItemID(1, 1), 0, FALSE, 0, 0, 2, 2), 1);
    EXPECT_EQ(cells.grid.GetSelectionCount(), 4);
    int total = 0;
    // Bounds are inclusive, hence the + 1 on both sides. Overlapping pieces would push the sum
    // above 9 - 1 = 8, which the cell-by-cell check below could not notice.
    for (const CKTGridRange& r : cells.Ranges()) total += (r.m_nBottom - r.m_nTop + 1) * (r.m_nRight - r.m_nLeft + 1);
    EXPECT_EQ(total, 8) << "no cell twice";
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cells.grid.IsItemSelected(CKTGridItemID(r, c)), !(r == 1 && c == 1)) << r << "," << c;
}

TEST(GridRanges, ExtendingFromTheWholeGridStartsAtTheTopLeftBound)
{
    Cells cells(3, 4);
    // Selecting everything leaves (-2, -2) as the current id, which is no cell and so cannot serve
    // as the anchor of an extension.
    cells.grid.SetCurSel(CKTGridItemID(-1, -1), 0x1);
    ASSERT_EQ(cells.grid.GetCurSelItemID(), CKTGridItemID(-2, -2));
    // The extension takes the bounds' first cell (0, 0) as its anchor. Up to row 2, column 1 that
    // makes columns 0 to 1 and rows 0 to 2, written {0, 0, 1, 2}.
    cells.Add(CKTGridItemID(2, 1), FALSE);
    EXPECT_EQ(cells.grid.GetCurSelItemID(), CKTGridItemID(0, 0));
    EXPECT_EQ(cells.grid.GetLastSelItemID(), CKTGridItemID(2, 1));
    EXPECT_EQ(cells.Ranges(), (std::vector<CKTGridRange>{{0, 0, 1, 2}}));
}

TEST(GridRanges, NormalizeKeepsTheNewerRows)
{
    // `added` holds corner pairs as (row, column), oldest first; `after` holds ranges as left,
    // top, right, bottom. A row claimed by two ranges stays with the newer one even when their
    // columns do not meet. In the first case the older rows 0 to 5 lose 3 to 5 to the newer rows 3
    // to 8 and end at row 2. An older range with no row left is dropped, and one cut in the middle
    // becomes two.
    struct Case {
        const char* what;
        std::vector<std::pair<CKTGridItemID, CKTGridItemID>> added;
        std::vector<CKTGridRange> after;
    } cases[] = {
        {"overlapping rows", {{{0, 0}, {5, 1}}, {{3, 4}, {8, 5}}}, {{0, 0, 1, 2}, {4, 3, 5, 8}}},
        {"an older range inside the newer rows", {{{2, 0}, {3, 1}}, {{1, 4}, {5, 5}}}, {{4, 1, 5, 5}}},
        {"a middle cut", {{{0, 0}, {9, 0}}, {{4, 3}, {5, 3}}}, {{0, 0, 0, 3}, {0, 6, 0, 9}, {3, 4, 3, 5}}},
    };
    for (const Case& c : cases) {
        Cells cells(6, 10);
        for (const auto& [from, to] : c.added) cells.AddRange(from, to);
        EXPECT_TRUE(cells.grid.NormalizeSelection()) << c.what;
        EXPECT_EQ(cells.Ranges(), c.after) << c.what;
    }
}

TEST(GridRanges, NormalizeProperties)
{
    // The fixed seed makes each run build the same ranges, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        Cells cells(4, 30);
        std::set<int> rowsBefore;
        const int count = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < count; ++i) {
            // Top may lie below bottom and left beyond right: AddRange takes two corners, and the
            // ranges read back below are expected in order.
            const int top = static_cast<int>(random() % 30), bottom = static_cast<int>(random() % 30);
            const int left = static_cast<int>(random() % 4), right = static_cast<int>(random() % 4);
            cells.AddRange(CKTGridItemID(top, left), CKTGridItemID(bottom, right));
        }
        // Only rows are recorded. Columns of an older range may be lost where a newer one takes
        // its row, but no row may vanish or appear.
        for (const CKTGridRange& r : cells.Ranges())
            for (int row = r.m_nTop; row <= r.m_nBottom; ++row) rowsBefore.insert(row);
        ASSERT_TRUE(cells.grid.NormalizeSelection());
        std::set<int> rowsAfter;
        // `insert` answers false in `second` for a row already seen, which shows two ranges
        // sharing it.
        for (const CKTGridRange& r : cells.Ranges())
            for (int row = r.m_nTop; row <= r.m_nBottom; ++row)
                EXPECT_TRUE(rowsAfter.insert(row).second) << "row " << row << " in two ranges, round " << round;
        EXPECT_EQ(rowsAfter, rowsBefore) << "round " << round;
    }
    // A range without usable rows leaves the list as it was.
    Cells cells(4, 5);
    cells.AddRange(CKTGridItemID(0, 0), CKTGridItemID(1, 1));
    // With -1 as the lowest row allowed, the id of row -1 is kept instead of being moved to row 0,
    // so the range has no usable top.
    cells.grid.AddSelRange(CKTGridItemID(-1, 2), 0, TRUE, FALSE, 0, -1, 3, 4);
    const std::vector<CKTGridRange> before = cells.Ranges();
    ASSERT_EQ(before.back().m_nTop, -1);
    // The refusal must come without half the work done: even the good first range stays untouched,
    // in its old place.
    EXPECT_FALSE(cells.grid.NormalizeSelection());
    EXPECT_EQ(cells.Ranges(), before);
}

TEST(GridRanges, MergedBlocksCountOnceAndGrowRanges)
{
    Cells cells(4, 6);
    cells.Merge(CKTGridRange(0, 0, 1, 1));
    // Rows 0 to 1 by columns 0 to 2 are six cells. The merged block takes four of them and counts
    // as one, so 6 - 4 + 1 = 3 items are selected.
    cells.AddRange(CKTGridItemID(0, 0), CKTGridItemID(1, 2));
    EXPECT_EQ(cells.Ranges(), (std::vector<CKTGridRange>{{0, 0, 2, 1}}));
    EXPECT_EQ(cells.grid.GetSelectedItemCount(), 3) << "a 3 x 2 range over a 2 x 2 block";

    // A chain: each block reached brings the next one in.
    Cells chain(4, 6);
    // The blocks are columns 0 to 1 of rows 0 to 1, column 0 of rows 2 to 3, and columns 1 to 2 of
    // rows 3 to 4. No two overlap, so only a growing range can link them.
    chain.Merge(CKTGridRange(0, 0, 1, 1));
    chain.Merge(CKTGridRange(0, 2, 0, 3));
    chain.Merge(CKTGridRange(1, 3, 2, 4));
    // The single cell grows to its own block and stops there, since the next block starts at row
    // 2.
    CKTGridRange range(0, 0, 0, 0);
    EXPECT_TRUE(chain.grid.ExtendRangeToMerged(range));
    EXPECT_EQ(range, CKTGridRange(0, 0, 1, 1));
    // Column 0, rows 1 to 2 touches the first two blocks and grows to columns 0 to 1, rows 0 to 3.
    // That now reaches the third block at row 3, column 1, and ends as columns 0 to 2, rows 0 to
    // 4. One pass over the original cells would miss the third block.
    range = CKTGridRange(0, 1, 0, 2);
    EXPECT_TRUE(chain.grid.ExtendRangeToMerged(range));
    EXPECT_EQ(range, CKTGridRange(0, 0, 2, 4));
    EXPECT_FALSE(chain.grid.ExtendRangeToMerged(range)) << "nothing sticks out any more";
    // A range with a negative bound is refused rather than clipped to the grid.
    CKTGridRange negative(-1, 0, 1, 1);
    EXPECT_FALSE(chain.grid.ExtendRangeToMerged(negative));
    // Row 4, column 2 is the last cell of the third block; its main item is the block's top left
    // one, at row 3, column 1.
    CKTGridItem* inner = chain.grid.GetRowById(4)->GetItem(2);
    EXPECT_EQ(chain.grid.GetMainItem(inner), chain.grid.GetRowById(3)->GetItem(1));
}

TEST(GridRanges, IdsInRangesWithHiddenColumns)
{
    Cells cells(4, 4);
    // The hidden column keeps its index, so ranges still run across it. Its cells do not count as
    // inside, though.
    cells.grid.GetColumnsInfo().SetColumnVisible(1, FALSE);
    const CKTGridRange range(0, 0, 2, 3);
    const CKTGridRange wide(0, 0, 3, 3);
    const CKTGridRange withMinusOne(0, -1, 2, 3);
    // In an id, a column of -1 names a whole row and a row of -1 a whole column. A row is inside
    // only if the range reaches over all columns, and a column only if the range itself starts at
    // row -1. `range` is a reference, so the three ranges above must outlive the table.
    struct Case {
        const char* what;
        const CKTGridRange& range;
        CKTGridItemID id;
        BOOL in;
    } cases[] = {
        {"a shown cell", range, {1, 2}, TRUE},
        {"a hidden column", range, {1, 1}, FALSE},
        {"a row, range short of the last column", range, {1, -1}, FALSE},
        {"a row, range over every column", wide, {1, -1}, TRUE},
        {"a column-only id", range, {-1, 0}, FALSE},
        {"a column-only id, rows from -1", withMinusOne, {-1, 0}, TRUE},
        {"none", wide, {-1, -1}, FALSE},
        {"the whole grid", wide, {-2, -2}, FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(cells.grid.IsIdInRange(c.range, c.id), c.in) << c.what;
}

TEST(GridRanges, UnionOfAReversedRange)
{
    CKTGridRange destination(1, 0, 1, 0);
    // Left is 3 and right is 0. The union has to order them first: together with cell (0, 1) the
    // result spans columns 0 to 3 and rows 0 to 2.
    const CKTGridRange reversed(3, 2, 0, 2);  // right to left
    CKTGridCtrl::UnionRange(&destination, &reversed);
    EXPECT_EQ(destination, CKTGridRange(0, 0, 3, 2));
    // A default range is not valid, so there is nothing to unite with. The source is copied as it
    // stands, still right to left.
    CKTGridRange empty;
    CKTGridCtrl::UnionRange(&empty, &reversed);
    EXPECT_EQ(empty, reversed) << "an invalid destination takes the source";
    // Passes if the call returns; a null destination is ignored.
    CKTGridCtrl::UnionRange(nullptr, &reversed);
}

// ---- the selection entry ----

namespace {

struct Selecting : Painted<> {
    explicit Selecting(int rows = 6) : Painted<>(rows) {}
    // Counts the selection notifications that reached the parent since the spy was last cleared.
    int Messages() { return spy.Count("parent", VIVI_GRID_SEL_CHANGED); }
    std::vector<CKTGridRange> Ranges() const
    {
        std::vector<CKTGridRange> out;
        for (int i = 0; i < grid.GetSelectionCount(); ++i) out.push_back(*grid.GetSelection(i));
        return out;
    }
};

}  // namespace

TEST(GridSetCurSel, FlagsTable)
{
    const CKTGridItemID none(-1, -1), all(-2, -2);
    // Each case starts on a fresh grid of 3 columns and 6 rows with cell (1, 1) selected.
    // `current` is the anchor and `end` the last cell reached. The Shift press keeps the anchor
    // (1, 1) and reaches row 3, column 2, hence {1, 1, 2, 3}. The two may part company: "current
    // item only" moves the current id and leaves the range alone, and a Ctrl-add on the selected
    // cell removes its range but keeps the id.
    struct Case {
        const char* what;
        CKTGridItemID id;
        DWORD flags;
        BOOL result;
        std::vector<CKTGridRange> ranges;
        CKTGridItemID current, end;
    } cases[] = {
        {"select all", none, 0x1, TRUE, {{0, 0, 2, 5}}, {1, 1}, all},
        {"clear", {3, 2}, 0, TRUE, {}, none, none},
        {"none clears", none, 0xA0, TRUE, {}, none, none},
        {"current item only", {3, 2}, 0x10, TRUE, {{1, 1, 1, 1}}, {3, 2}, {1, 1}},
        {"extend", {3, 2}, 0x40, TRUE, {{1, 1, 2, 3}}, {1, 1}, {3, 2}},
        {"a bare new selection", {3, 2}, 0x80, FALSE, {{1, 1, 1, 1}}, {1, 1}, {1, 1}},
        {"a bare extension from the anchor", {3, 2}, 0x100, FALSE, {{1, 1, 1, 1}}, {1, 1}, {1, 1}},
        {"the same end again", {1, 1}, 0x100, FALSE, {{1, 1, 1, 1}}, {1, 1}, {1, 1}},
        {"press", {3, 2}, 0xA0, TRUE, {{2, 3, 2, 3}}, {3, 2}, {3, 2}},
        {"Shift press", {3, 2}, 0x120, TRUE, {{1, 1, 2, 3}}, {1, 1}, {3, 2}},
        {"Ctrl press", {3, 2}, 0x220, TRUE, {{1, 1, 1, 1}, {2, 3, 2, 3}}, {3, 2}, {3, 2}},
        {"Ctrl-add on a selected cell", {1, 1}, 0x620, TRUE, {}, {1, 1}, {1, 1}},
        {"Ctrl-add on another cell", {3, 2}, 0x620, TRUE, {{1, 1, 1, 1}, {2, 3, 2, 3}}, {3, 2}, {3, 2}},
        {"whole row", {2, -1}, 0xA2, TRUE, {{0, 2, 2, 2}}, {2, -1}, {2, -1}},
        {"whole column", {-1, 1}, 0xA4, TRUE, {{1, 0, 1, 5}}, {-1, 1}, {-1, 1}},
        {"row -2 becomes row 0", {-2, 1}, 0xA0, TRUE, {{1, 0, 1, 0}}, {0, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        Selecting s;
        ASSERT_TRUE(s.grid.SetCurSel(CKTGridItemID(1, 1), 0x88));
        // The selection made as the starting point sends its own notification, which must not be
        // counted.
        s.spy.Clear();
        EXPECT_EQ(s.grid.SetCurSel(c.id, c.flags), c.result) << c.what;
        // The result and the notification go together: TRUE comes with exactly one message, FALSE
        // with none and with the old selection unchanged.
        EXPECT_EQ(s.Messages(), c.result ? 1 : 0) << c.what;
        EXPECT_EQ(s.Ranges(), c.ranges) << c.what;
        EXPECT_EQ(s.grid.GetCurSelItemID(), c.current) << c.what;
        EXPECT_EQ(s.grid.GetLastSelItemID(), c.end) << c.what;
    }
}

TEST(GridSetCurSel, PointersModesAndAnEmptyGrid)
{
    Selecting s;
    CKTGridCtrl& grid = s.grid;
    grid.SetCurSel(CKTGridItemID(2, 1), 0xA0);
    EXPECT_EQ(grid.GetCurSel(), grid.GetRowById(2));
    EXPECT_EQ(grid.GetCurSelItem(), grid.GetRowById(2)->GetItem(1));
    EXPECT_TRUE(grid.GetRowById(2)->GetItem(1)->IsSelected());
    // A default id with no flags clears the selection, the current row and the marks on the items.
    grid.SetCurSel(CKTGridItemID(), 0);
    EXPECT_EQ(grid.GetCurSel(), nullptr);
    EXPECT_FALSE(grid.GetRowById(2)->GetItem(1)->IsSelected()) << "cleared ranges unmark their items";
    grid.SelectAllCells(FALSE);
    // The id says "whole grid" and is no real cell, so the two pointer getters fall back to row 0
    // and its first item.
    EXPECT_EQ(grid.GetCurSelItemID(), CKTGridItemID(-2, -2));
    EXPECT_EQ(grid.GetCurSel(), grid.GetRowById(0)) << "the whole grid's current row is the first";
    EXPECT_EQ(grid.GetCurSelItem(), grid.GetRowById(0)->GetItem(0));
    EXPECT_TRUE(grid.IsAllSelected());

    grid.m_bWholeRowSel = TRUE;
    // The id names column 1 only, but the range runs from column 0 to 2.
    grid.SetCurSel(CKTGridItemID(4, 1), 0xA0);
    EXPECT_EQ(s.Ranges(), (std::vector<CKTGridRange>{{0, 4, 2, 4}})) << "whole-row mode widens the range";
    EXPECT_TRUE(grid.IsRowSelected(4, TRUE));
    EXPECT_TRUE(grid.IsWholeRowsSelection());

    Selecting empty(0);
    empty.spy.Clear();
    // Cell (0, 0) does not exist without rows. The call still succeeds, turns into a clear and
    // notifies once.
    EXPECT_TRUE(empty.grid.SetCurSel(CKTGridItemID(0, 0), 0xA0)) << "an empty grid clears";
    EXPECT_EQ(empty.grid.GetSelectionCount(), 0);
    EXPECT_EQ(empty.grid.GetCurSelItemID(), CKTGridItemID(-1, -1));
    EXPECT_EQ(empty.Messages(), 1);
}

TEST(GridSetCurSel, TheFrameMovesAnimatedOnTheClock)
{
    Selecting s;
    CKTGridCtrl& grid = s.grid;
    grid.m_nFocusAnimationMs = 150;
    grid.SetCurSel(CKTGridItemID(1, 1), 0xA0);
    PumpUntilIdle();
    // Read after the queue has drained, so the first selection's own frame work is not mixed into
    // the move that follows.
    const CRect from = grid.m_rectSelFrame;
    grid.SetCurSel(CKTGridItemID(3, 2), 0xA0);
    // The frame rectangle jumps to its target at once. The place it comes from is kept in
    // m_rectSelFrameOld for as long as the animation runs.
    const CRect to = grid.m_rectSelFrame;
    ASSERT_TRUE(grid.IsAnimationRunning());
    EXPECT_EQ(grid.m_rectSelFrameOld, from);
    // The clip must cover both ends of the move, or parts of the travelling frame would not be
    // painted. PtInRect leaves out the right and bottom edges, hence the - 1 on the far corner.
    EXPECT_TRUE(grid.m_rectSelAnimationClip.PtInRect(from.TopLeft()));
    EXPECT_TRUE(grid.m_rectSelAnimationClip.PtInRect(CPoint(to.right - 1, to.bottom - 1)));
    // The test moves the clock by hand, one animation step at a time. The limit of ten steps lets
    // an animation that does not end fail the check below instead of looping on.
    for (int step = 0; step < 10 && grid.IsAnimationRunning(); ++step) {
        HeadlessDesktop::AdvanceTime(CKTAnimationManager::kStepMs);
        PumpUntilIdle();
    }
    EXPECT_FALSE(grid.IsAnimationRunning());
    // Both helper rectangles are emptied at the end, so later painting finds no trace of the move.
    EXPECT_TRUE(grid.m_rectSelFrameOld.IsRectEmpty());
    EXPECT_TRUE(grid.m_rectSelAnimationClip.IsRectEmpty());
    // Without 0x20 the frame jumps.
    grid.SetCurSel(CKTGridItemID(1, 1), 0x88);
    EXPECT_FALSE(grid.IsAnimationRunning());
}
