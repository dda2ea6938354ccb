// What lies under a point: rows, items and their boxes on a laid-out tree,
// header areas, the group-by box, virtual rows and merged blocks.
#include <gtest/gtest.h>

#include "GridPaintFixture.h"
#include "toolkit/grid/KTGridSerializeManager.h"
#include "toolkit/grid/KTGridMergedCells.h"

using namespace gridtest;

namespace {

CPoint Mid(const CRect& rect) { return rect.CenterPoint(); }

// Three 100-pixel columns; rows: "0", group "g" with children "c1" and
// "c2" (c2 has a child "gc"), "3".
struct Tree : Painted<> {
    CKTGridRow* group = nullptr;
    CKTGridRow* child = nullptr;
    Tree() : Painted<>(1)
    {
        grid.m_bShowExpandBoxes = TRUE;
        group = grid.CreateGroupRow("g");
        grid.AppendRow(group, FALSE);
        child = NewRow(grid, 11);
        group->AppendSubRow(child, FALSE);
        CKTGridRow* second = grid.CreateGroupRow("c2");
        group->AppendSubRow(second, FALSE);
        second->AppendSubRow(NewRow(grid, 12), FALSE);
        grid.AppendRow(NewRow(grid, 3), FALSE);
        // The tests read row, item and box rectangles, so the layout runs after the last row is in
        // place; rectangles taken earlier would not cover the whole tree.
        grid.AdjustLayout();
    }
    struct Hit {
        CKTGridRow* row;
        CKTGridItemID id;
        int area;
    };
    // Wraps HitTestRowItem for the table tests. The area is handed on when a row was found and
    // forced to -1 otherwise, so a miss compares equal whatever the call left in the variable.
    Hit At(CPoint point, BOOL ignore = FALSE)
    {
        CKTGridItemID id;
        CKTGridItem* item = nullptr;
        int area = -1;
        CKTGridRow* row = grid.HitTestRowItem(point, id, item, &area, ignore);
        return {row, id, row != nullptr ? area : -1};
    }
};

}  // namespace

TEST(GridHitTest, PointsOnALaidOutTree)
{
    Tree t;
    CKTGridCtrl& grid = t.grid;
    CRect box, check, indent;
    t.group->GetExpandBoxRect(box, grid.GetRowIndent(t.group));
    const CRect item1 = t.child->GetItem(1)->GetRect();
    const CRect childRow = t.child->GetRect();
    struct Case {
        const char* what;
        CPoint point;
        CKTGridRow* row;
        CKTGridItemID id;
        // The area codes as this test expects them: 0 for the expand box, 1 for the row outside
        // its items, 2 for an item, 4 for the row check box further down. The column in the id is
        // -1 wherever no item was hit.
        int area;
    } cases[] = {
        {"expand box", Mid(box), t.group, {t.group->GetRowId(), -1}, 0},
        {"an item", Mid(item1), t.child, {t.child->GetRowId(), 1}, 2},
        {"the row outside its items", CPoint(childRow.left + 2, Mid(childRow).y), t.child, {t.child->GetRowId(), -1}, 1},
        {"header", CPoint(150, grid.m_rectHeader.CenterPoint().y), nullptr, {}, -1},
        {"below the rows", CPoint(150, grid.m_rectList.bottom + 5), nullptr, {}, -1},
    };
    for (const Case& c : cases) {
        const Tree::Hit hit = t.At(c.point);
        EXPECT_EQ(hit.row, c.row) << c.what;
        EXPECT_EQ(hit.id, c.id) << c.what;
        EXPECT_EQ(hit.area, c.area) << c.what;
    }
    // Switched on after the table has run, so the points above belong to a layout without check
    // boxes. The second AdjustLayout has to come before GetCheckBoxRect, which is asked for the
    // new layout.
    grid.m_bShowRowCheckBoxes = TRUE;
    grid.AdjustLayout();
    t.child->GetCheckBoxRect(check, grid.GetRowIndent(t.child));
    const Tree::Hit onCheck = t.At(Mid(check));
    EXPECT_EQ(onCheck.row, t.child);
    EXPECT_EQ(onCheck.area, 4) << "the row check box";
}

TEST(GridHitTest, TheIgnoreFlagReachesRowsOutsideTheRowsArea)
{
    Painted<> p(20);
    CKTGridCtrl& grid = p.grid;
    const CPoint header(150, grid.m_rectHeader.CenterPoint().y);
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    EXPECT_EQ(grid.HitTestRowItem(header, id, item), nullptr);
    EXPECT_TRUE(id.IsNull());
    // A row reaching below the window's rows area.
    const CPoint outside(150, grid.m_rectList.bottom + 2);
    CKTGridRow* last = nullptr;
    // Looks for the row that is cut off by the lower end of the rows area: its rectangle goes on
    // below m_rectList.bottom and still holds a point 2 pixels further down. If no row reaches
    // that far, the ASSERT stops the test before last is used.
    for (int i = 0; i < 20 && last == nullptr; ++i)
        if (grid.GetRowById(i)->GetRect().PtInRect(outside)) last = grid.GetRowById(i);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(grid.HitTestRowItem(outside, id, item), nullptr);
    // The same point misses without the flag and finds the cut-off row with it. The 150 lies in
    // the second of the 100-pixel columns, which is why the id ends in column 1.
    EXPECT_EQ(grid.HitTestRowItem(outside, id, item, nullptr, TRUE), last);
    EXPECT_EQ(id, CKTGridItemID(last->GetRowId(), 1));
    grid.m_bGroupByBox = TRUE;
    grid.AdjustLayout();
    EXPECT_EQ(grid.HitTestRowItem(CPoint(150, grid.m_nGroupByBoxHeight / 2), id, item), nullptr) << "group-by box";
}

TEST(GridHitTest, AGeneratedGroupRowAnswersColumnMinusOne)
{
    Painted<> p(4);
    p.grid.InsertGroupColumn(0, 0);
    p.grid.AdjustLayout();
    // The group rows made by grouping appear among the display rows once AdjustLayout has run, and
    // the first of them stands at the head of the list.
    CKTGridRow* group = p.grid.GetDisplayRows().GetHead();
    ASSERT_TRUE(group->IsGeneratedGroup());
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    int area = -1;
    // At x = 250 an ordinary row would answer with its third item. The group row answers as a
    // whole instead: column -1, no item, and area 1, the code for a row hit outside its items.
    const CPoint overCells(250, group->GetRect().CenterPoint().y);
    EXPECT_EQ(p.grid.HitTestRowItem(overCells, id, item, &area), group);
    EXPECT_EQ(id, CKTGridItemID(group->GetRowId(), -1));
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(area, 1);
}

TEST(GridHitTest, AnExpandBoxRightOfTheFirstColumnIsNotHit)
{
    // A group row nested so deep that its expand box lies past the first column.
    Painted<> p(0);
    CKTGridCtrl& grid = p.grid;
    grid.m_bShowExpandBoxes = TRUE;
    CKTGridRow* parent = grid.CreateGroupRow("0");
    grid.AppendRow(parent, FALSE);
    for (int depth = 1; depth <= 8; ++depth) {
        CKTGridRow* next = grid.CreateGroupRow("deeper");
        parent->AppendSubRow(next, FALSE);
        parent = next;
    }
    // Puts a plain row under the innermost group, so the whole chain of groups ends in a real
    // child before the layout is made.
    parent->AppendSubRow(NewRow(grid, 99), FALSE);
    grid.AdjustLayout();
    // After the loop parent is the group made at depth 8, so deep is the one made at depth 7,
    // which has that group as its child.
    CKTGridRow* deep = parent->GetParent();
    CRect box;
    deep->GetExpandBoxRect(box, grid.GetRowIndent(deep));
    // Guards the premise of the test. Were the box still inside the first column, the hit below
    // would be an ordinary expand box hit and area 0 would be right.
    ASSERT_GE(box.left, deep->GetItem(0)->GetRect().right) << "the box lies right of the first column";
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    int area = -1;
    EXPECT_EQ(grid.HitTestRowItem(Mid(box), id, item, &area), deep);
    EXPECT_NE(area, 0);
}

TEST(GridHitTest, FrozenRowsStayWhileTheRestScrolls)
{
    Painted<> p(30);
    CKTGridCtrl& grid = p.grid;
    grid.m_nFrozenRows = 2;
    grid.AdjustLayout();
    // Rows are 20 pixels high here, so an offset of 60 moves three rows away. The ASSERT on the
    // offset matters because a shortened scroll would put another row under the second point.
    grid.OnVScroll(SB_THUMBPOSITION, 60, nullptr);
    ASSERT_EQ(grid.m_nVertScrollOffset, 60);
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    grid.HitTestRowItem(CPoint(150, grid.m_rectFrozenRows.top + 25), id, item);
    EXPECT_EQ(id.m_nRow, 1) << "the second frozen row";
    // Five pixels below the frozen part is 65 pixels into the scrolled rows, which is the fourth
    // of them (65 / 20 = 3). With the two frozen rows in front, that gives row 2 + 3 = 5.
    grid.HitTestRowItem(CPoint(150, grid.m_rectFrozenRows.bottom + 5), id, item);
    EXPECT_EQ(id.m_nRow, 5) << "three rows scrolled away under the frozen ones";
}

TEST(GridHitTest, HeaderAreas)
{
    Painted<> p(3);
    CKTGridCtrl& grid = p.grid;
    CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    CRect first;
    columns.GetColumnRect(0, first);
    const int y = grid.m_rectHeader.CenterPoint().y;
    int area = -1;
    // HitTestColumn takes the point, a resize-only switch, a tolerance in pixels and the area to
    // fill in. The areas expected in this test are 0 for the caption, 1 for the right edge, 2 for
    // the header button and 3 for the check box.
    EXPECT_EQ(columns.HitTestColumn(CPoint(first.right, y), FALSE, 0, &area), 0);
    EXPECT_EQ(area, 1) << "exactly on the right edge with tolerance 0";
    // Three pixels from the edge is outside a tolerance of 2. With resize only this is a miss; the
    // next call asks for the same point without it and gets the caption of column 0.
    EXPECT_EQ(columns.HitTestColumn(CPoint(first.right - 3, y), TRUE, 2), -1) << "resize only, too far";
    EXPECT_EQ(columns.HitTestColumn(CPoint(first.right - 3, y), FALSE, 2, &area), 0);
    EXPECT_EQ(area, 0) << "the caption";
    // The tolerance works on both sides: a point 2 pixels beyond the edge still counts as the edge
    // of column 0, not as the caption of its right neighbour.
    EXPECT_EQ(columns.HitTestColumn(CPoint(first.right + 2, y), FALSE, 2, &area), 0) << "within the tolerance";
    EXPECT_EQ(area, 1);
    CRect last;
    columns.GetColumnRect(2, last);
    EXPECT_EQ(columns.HitTestColumn(CPoint(last.right + 10, y), FALSE, 2, &area), -1) << "past the last column";
    EXPECT_EQ(columns.HitTestColumn(CPoint(50, grid.m_rectList.top + 5), FALSE, 2, &area), -1) << "not the header";

    grid.m_bColumnFilter = TRUE;
    CRect second;
    columns.GetColumnRect(1, second);
    // Five pixels inside the right edge is further than the tolerance of 2, so the button is
    // tested and not the resize edge.
    EXPECT_EQ(columns.HitTestColumn(CPoint(second.right - 5, y), FALSE, 2, &area), 1);
    EXPECT_EQ(area, 2) << "the header button";
    columns.EnableHeaderCheckBox(TRUE);
    const int boxX = first.left + grid.GetGroupIndent() + grid.GetExtraLeftOffset() + 2;
    EXPECT_EQ(columns.HitTestColumn(CPoint(boxX, y), FALSE, 2, &area), 0);
    EXPECT_EQ(area, 3) << "the header check box";
}

TEST(GridHitTest, VirtualArithmeticMatchesPlacedRows)
{
    Painted<> plain(40);
    Painted<> virt(0);
    // The callback supplies the row number as the value of whatever cell is asked for. The values
    // play no part in the comparison; the test is about positions computed without row objects.
    virt.grid.EnableVirtualMode([](DAVI_GRID_DISPINFO* info, LPARAM) -> BOOL {
        VariantSetLong(&info->value, info->item.m_nRow, VT_I4);
        return TRUE;
    });
    virt.grid.SetVirtualRows(40);
    virt.grid.AdjustLayout();
    // Steps of 7 pixels do not divide a 20-pixel row evenly, so the samples fall at changing
    // heights within the rows, near their borders as well as in the middle. The loop stops at the
    // end of the visible rows area.
    for (int y = plain.grid.m_rectList.top + 1; y < plain.grid.m_rectList.bottom; y += 7) {
        for (int x : {plain.grid.m_rectList.left + 30, 160, 260}) {
            CKTGridItemID a, b;
            CKTGridItem* item = nullptr;
            plain.grid.HitTestRowItem(CPoint(x, y), a, item);
            virt.grid.HitTestRowItem(CPoint(x, y), b, item);
            EXPECT_EQ(a, b) << x << "," << y;
        }
    }
    const CRect rowRect = plain.grid.GetRowById(3)->GetRect();
    const CRect virtualRect = virt.grid.GetVirtualRowRect(3);
    EXPECT_EQ(virtualRect.Height(), rowRect.Height());
    // Forty rows have the indexes 0 to 39, so 40 is the first one out of range and gets an empty
    // rectangle.
    EXPECT_TRUE(virt.grid.GetVirtualRowRect(40).IsRectEmpty());
}

TEST(GridHitTest, GroupByInsertPositions)
{
    Painted<> p(3);
    CKTGridCtrl& grid = p.grid;
    grid.m_bGroupByBox = TRUE;
    grid.AdjustLayout();
    const CPoint inside(60, grid.m_nGroupByBoxHeight - 3);
    EXPECT_EQ(grid.GetGroupByBoxInsertPos(inside), 0) << "an empty group list";
    EXPECT_EQ(grid.GetGroupByBoxInsertPos(CPoint(2, 2)), -1) << "inside the inset";
    grid.InsertGroupColumn(0, 0);
    grid.InsertGroupColumn(1, 1);
    grid.AdjustLayout();
    CClientDC dc(&grid);
    // The item rectangles are worked out with this device context, so the grid's font has to be
    // selected before they are asked for.
    grid.SelectDefaultFont(&dc);
    CRect a, b;
    grid.GetGroupByBoxItemRect(0, a, &dc);
    grid.GetGroupByBoxItemRect(1, b, &dc);
    const int y = grid.m_nGroupByBoxHeight - 3;
    // The insert position depends on the side of an item the point is near: 2 pixels inside the
    // left edge of the first item gives 0, before it, and 2 pixels inside its right edge gives 1,
    // after it.
    EXPECT_EQ(grid.GetGroupByBoxInsertPos(CPoint(a.left + 2, y)), 0);
    EXPECT_EQ(grid.GetGroupByBoxInsertPos(CPoint(a.right - 2, y)), 1);
    EXPECT_EQ(grid.GetGroupByBoxInsertPos(CPoint(b.right + 5, y)), 2) << "past the last item";
    CRect found;
    EXPECT_EQ(grid.HitTestGroupByBox(b.CenterPoint(), &found), 1);
    EXPECT_TRUE(found == b);
}

TEST(GridHitTest, AMergedBlockFollowsTheDisplayOrder)
{
    Painted<> p(3);
    CKTGridCtrl& grid = p.grid;
    // Displayed C, A, B: a block from C to A covers the first two places.
    grid.GetColumnsInfo().MoveColumn(0, 2);
    grid.AdjustLayout();
    // The range names its columns in display order, left 2 and right 0, so the left number is
    // larger than the right one. Code that compared the numbers instead of the places would find
    // the block empty.
    const CKTGridRange range(2, 0, 0, 1);
    auto* merged = new CKTGridMergedCells(range);
    for (int row = 0; row <= 1; ++row)
        for (int column : {2, 0}) grid.GetRowById(row)->GetItem(column)->SetMergedCells(merged);
    // Drops the reference that came with new. The block is still in use below, so from here on the
    // four items it was set on keep it alive.
    merged->Release();
    grid.AdjustLayout();
    // The expected block is built from the four item rectangles; the union starts from an empty
    // rectangle, which adds nothing to the result.
    CRect expected;
    for (int row = 0; row <= 1; ++row)
        for (int column : {2, 0}) expected.UnionRect(expected, grid.GetRowById(row)->GetItem(column)->GetRect());
    const CRect rect = grid.GetMergedItemRect(range, CKTGridItemID(1, 0));
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.right, expected.right);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.bottom, expected.bottom);
    // A press anywhere on the block hits its main item (in the row pressed).
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    grid.HitTestRowItem(grid.GetRowById(1)->GetItem(0)->GetRect().CenterPoint(), id, item);
    // The press is on row 1, column 0. The id keeps the pressed row but takes the main item's
    // column, giving (1, 2), while the item pointer is the main item itself in row 0.
    EXPECT_EQ(id, CKTGridItemID(1, 2));
    EXPECT_EQ(item, grid.GetRowById(0)->GetItem(2));
}

TEST(GridHitTest, SelectionBorderAndDropHalves)
{
    Painted<> p(5);
    CKTGridCtrl& grid = p.grid;
    grid.SetCurSel(CKTGridItemID(1, 1));
    const CRect frame = grid.m_rectSelFrame;
    ASSERT_FALSE(frame.IsRectEmpty());
    EXPECT_TRUE(grid.IsPointOnSelectionBorder(CPoint(frame.left, frame.CenterPoint().y)));
    // The right side of a rectangle is exclusive, so its last pixel column is right - 1.
    EXPECT_TRUE(grid.IsPointOnSelectionBorder(CPoint(frame.right - 1, frame.CenterPoint().y)));
    EXPECT_FALSE(grid.IsPointOnSelectionBorder(frame.CenterPoint()));
    EXPECT_FALSE(grid.IsPointOnSelectionBorder(CPoint(frame.right + 3, frame.top)));
    // The answer 2 means neither half: with the manager's starting format mode a drop is not
    // placed between rows. After SetFormatMode(1) the same function tells the upper half (0) from
    // the lower half (1).
    EXPECT_EQ(grid.GetDropRowHalf(frame.CenterPoint(), grid.GetRowById(1)), 2) << "a manager copying cells";
    grid.GetSerializeManager()->SetFormatMode(1);
    const CRect row = grid.GetRowById(1)->GetRect();
    EXPECT_EQ(grid.GetDropRowHalf(CPoint(row.left + 5, row.top + 2), grid.GetRowById(1)), 0) << "rows: upper half";
    EXPECT_EQ(grid.GetDropRowHalf(CPoint(row.left + 5, row.bottom - 2), grid.GetRowById(1)), 1) << "rows: lower half";
}
