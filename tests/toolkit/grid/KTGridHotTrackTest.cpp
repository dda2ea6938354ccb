// Hot tracking of header cells and items as the mouse moves and leaves, and
// the content height the scroll ranges are made from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridPaintFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/grid/KTGridItem.h"

using namespace gridtest;
using marlevo::testkit::PumpUntilIdle;
namespace input = marlevo::user;

namespace {

// Writes down the hover and leave calls it gets.
class HoverItem : public CKTGridItem {
public:
    HoverItem(const VARIANT& value, std::vector<std::string>& log) : CKTGridItem(value), m_log(log) {}
    void OnMouseHover(CPoint /*point*/) override
    {
        // Repeated hovers over the same item are folded into one entry, because the number of
        // mouse moves is not what the test checks. Leave calls are written down one by one, so a
        // doubled leave would show in the log.
        if (m_log.empty() || m_log.back() != Name() + " hover") m_log.push_back(Name() + " hover");
    }
    void OnMouseLeaveItem() override { m_log.push_back(Name() + " leave"); }

private:
    // Uses the id of the row the item sits in, so it can be called once the item has been put into
    // a row.
    std::string Name() const { return std::to_string(GetParentRow()->GetRowId()); }
    std::vector<std::string>& m_log;
};

// Rows whose items follow the mouse.
class HotRow : public CKTGridRow {
public:
    using CKTGridRow::CKTGridRow;
    BOOL HasHotTrackedItems() const override { return TRUE; }
};

class HotRowsGrid : public CKTGridCtrl {
public:
    // Overrides the grid's row factory, so that rows made through it are HotRow objects and report
    // items that follow the mouse.
    CKTGridRow* CreateRow() override { return new HotRow(0, 0, m_nRowBlockSize); }
};

struct HotGrid : Painted<HotRowsGrid> {
    std::vector<std::string> log;
    HotGrid() : Painted<HotRowsGrid>(6, TRUE, 300, 200)
    {
        grid.m_bHotTrack = TRUE;
        for (int row : {2, 3}) {
            Value v;
            MakeI4(v, row);
            // Column 1 of rows 2 and 3 gets a logging item. The layout is run after the exchange,
            // since ItemCenter reads the rectangles of the new items.
            grid.GetRowById(row)->ReplaceItem(1, new HoverItem(v, log));
        }
        grid.AdjustLayout();
    }
    // Sends a real mouse move through the input queue: the point, taken by value, is turned into
    // screen coordinates, injected, and the messages are pumped so that the grid has reacted when
    // the call returns.
    void MoveTo(CPoint client)
    {
        grid.ClientToScreen(&client);
        input::InjectMouseMove(client);
        PumpUntilIdle();
    }
    CPoint ItemCenter(int row, int column) { return grid.GetRowById(row)->GetItem(column)->GetRect().CenterPoint(); }
};

}  // namespace

TEST(GridHotTracking, HeaderCellsAndItemsFollowTheMouseUntilItLeaves)
{
    HotGrid h;
    CKTGridColumnsInfo& columns = h.grid.GetColumnsInfo();
    CRect header;
    columns.GetColumnRect(1, header);
    h.MoveTo(header.CenterPoint());
    EXPECT_EQ(columns.GetHotColumn(), 1);
    h.MoveTo(CPoint(header.right, header.CenterPoint().y));
    EXPECT_EQ(columns.GetHotColumn(), -1) << "not on a border";
    h.MoveTo(h.ItemCenter(2, 1));
    EXPECT_EQ(columns.GetHotColumn(), -1);
    h.MoveTo(h.ItemCenter(2, 1) + CPoint(3, 0));
    h.MoveTo(h.ItemCenter(3, 1));
    h.MoveTo(h.ItemCenter(2, 1));
    // The two moves inside row 2 leave a single hover. Going to row 3 and back then gives a leave
    // of the old item before the hover of the new one, both times.
    EXPECT_EQ(h.log, (std::vector<std::string>{"2 hover", "2 leave", "3 hover", "3 leave", "2 hover"}));
    h.MoveTo(header.CenterPoint() + CPoint(0, 0));
    EXPECT_EQ(columns.GetHotColumn(), 1);
    // Emptied after the move to the header, so that whatever this move wrote does not count in the
    // second list.
    h.log.clear();
    h.MoveTo(h.ItemCenter(2, 1));
    h.MoveTo(CPoint(310, 220));  // off the grid, still on the screen
    EXPECT_EQ(columns.GetHotColumn(), -1);
    EXPECT_EQ(h.log, (std::vector<std::string>{"2 hover", "2 leave"})) << "the hot item hears the mouse leave";
    EXPECT_TRUE(h.grid.GetHotItem() == nullptr);
}

TEST(GridContentHeight, RowsGroupsLinesAndVirtualRows)
{
    Painted<> p(0, TRUE, 300, 200);
    CKTGridCtrl& grid = p.grid;
    grid.SetCustomRowHeights(20, 30);
    // Measures from a rectangle of no height that starts at 7 instead of 0, so a result that
    // ignored the given top would come out wrong.
    auto height = [&] {
        CRect rect(0, 7, 100, 7);
        grid.CalcContentHeight(rect);
        return rect.Height();
    };
    EXPECT_EQ(height(), 0) << "empty";
    for (int i = 0; i < 5; ++i) AppendI4(grid, i, i);
    grid.AdjustLayout();
    EXPECT_EQ(height(), 5 * 20);
    // Two groups of two rows, one of them collapsed.
    for (int g = 0; g < 2; ++g) {
        CKTGridRow* group = grid.CreateGroupRow("g");
        grid.AppendRow(group, FALSE);
        for (int i = 0; i < 2; ++i) group->AppendSubRow(NewRow(grid, 10 * g + i), FALSE);
        if (g == 1) group->SetExpanded(FALSE);
    }
    grid.AdjustLayout();
    // The numbers are 100 for the plain rows, 60 for two group rows and 40 for the children of the
    // open group, 200 in all.
    EXPECT_EQ(height(), 5 * 20 + 2 * 30 + 2 * 20) << "the collapsed group's rows take no space";
    // A row of three lines adds two lines of text height.
    CKTGridRow* tall = grid.CreateMultiLineRow(3);
    grid.AppendRow(tall, FALSE);
    grid.AdjustLayout();
    // The height of one text line is the row height less the scaled margin above and below. With a
    // scaled margin of 3, for example, it is 14, and the total below is 220 + 28 = 248.
    const int line = 20 - 2 * grid.ScaleForWindow(grid.GetTextMargin());
    EXPECT_EQ(height(), 6 * 20 + 2 * 30 + 2 * 20 + 2 * line);
}

namespace {

// Refuses to deliver a value; the height of virtual rows has to come out right from their number
// alone.
BOOL CALLBACK NoValues(DAVI_GRID_DISPINFO* /*info*/, LPARAM /*param*/) { return FALSE; }

}  // namespace

TEST(GridContentHeight, VirtualRowsAndFixedHeights)
{
    struct Fixed : CKTGridCtrl {
        BOOL IsFixedRowHeight() const override { return TRUE; }
    };
    Painted<Fixed> p(0, TRUE, 300, 200);
    p.grid.SetCustomRowHeights(20, 30);
    // The same three-line row that added two text lines in the test before. Here IsFixedRowHeight
    // answers TRUE, so it counts as one plain row of 20.
    CKTGridRow* tall = p.grid.CreateMultiLineRow(3);
    p.grid.AppendRow(tall, FALSE);
    p.grid.AdjustLayout();
    CRect rect(0, 0, 100, 0);
    p.grid.CalcContentHeight(rect);
    EXPECT_EQ(rect.Height(), 20) << "no extra lines with fixed heights";

    Painted<> v(0, TRUE, 300, 200);
    v.grid.SetCustomRowHeights(20, 30);
    v.grid.EnableVirtualMode(&NoValues, 0);
    v.grid.SetVirtualRows(1000);
    v.grid.AdjustLayout();
    CRect all(0, 0, 100, 0);
    v.grid.CalcContentHeight(all);
    EXPECT_EQ(all.Height(), 1000 * 20);
}
