// The in-place tip: shown over a cell whose text is cut off, not shown
// again over the same cell, taken away outside the grid, over the column
// chooser, during a header drag and over a cell being edited.
#include <gtest/gtest.h>

#include "GridPaintFixture.h"
#include "platform/testkit/InputScript.h"

using namespace gridtest;
using marlevo::testkit::PumpUntilIdle;

namespace grid_inplace_tip {

// Row 0 holds a text too long for its 100-pixel cell, row 1 a short one.
struct Tips : Painted<CKTGridCtrl> {
    Tips() : Painted<CKTGridCtrl>(0, TRUE, 300, 200)
    {
        AppendText(grid, 0, "a transport stream far too long for the cell");
        AppendText(grid, 1, "short");
        grid.m_bInPlaceToolTips = TRUE;
        grid.AdjustLayout();
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
    }
    CPoint Cell(int row) { return grid.GetRowById(row)->GetItem(0)->GetRect().CenterPoint(); }
    BOOL Shown() { return grid.m_ToolTip.GetSafeHwnd() != nullptr && grid.m_ToolTip.IsWindowVisible(); }
};

TEST(GridInplaceTip, OnlyOverCutOffTextAndNotAgainOverTheSameCell)
{
    Tips t;
    ASSERT_TRUE(t.grid.GetRowById(0)->GetItem(0)->IsValueTruncated());
    t.grid.TrackToolTip(t.Cell(1));
    EXPECT_FALSE(t.Shown()) << "the short text fits";
    t.grid.TrackToolTip(t.Cell(0));
    ASSERT_TRUE(t.Shown());
    EXPECT_EQ(std::string(t.grid.m_ToolTip.GetText().GetString()), "a transport stream far too long for the cell");
    CRect first;
    t.grid.m_ToolTip.GetWindowRect(first);
    t.grid.TrackToolTip(t.Cell(0) + CPoint(3, 0));
    CRect again;
    t.grid.m_ToolTip.GetWindowRect(again);
    EXPECT_EQ(again, first) << "the same cell: the tip stays as it is";
    t.grid.TrackToolTip(CPoint(-50, 20));
    EXPECT_FALSE(t.Shown()) << "outside the grid";
}

TEST(GridInplaceTip, NoneOverTheChooserDuringADragOrOverAnEditedCell)
{
    Tips t;
    // The chooser over the long cell.
    CPoint cell = t.Cell(0);
    t.grid.ClientToScreen(&cell);
    t.grid.m_rectColumnChooser = CRect(cell.x - 20, cell.y - 20, cell.x + 80, cell.y + 80);
    t.grid.ShowColumnChooser(TRUE);
    t.grid.TrackToolTip(t.Cell(0));
    EXPECT_FALSE(t.Shown()) << "over the chooser";
    t.grid.ShowColumnChooser(FALSE);
    t.grid.m_nDraggedColumn = 1;
    t.grid.TrackToolTip(t.Cell(0));
    EXPECT_FALSE(t.Shown()) << "during a header drag";
    t.grid.m_nDraggedColumn = -1;
    t.grid.SetCurSel(CKTGridItemID(0, 0), 0x88);
    t.grid.SetBeginEditReason(0x400, FALSE, FALSE);
    ASSERT_TRUE(t.grid.EditItem(t.grid.GetCurrentRow(), nullptr));
    t.grid.TrackToolTip(t.Cell(0));
    EXPECT_FALSE(t.Shown()) << "over the edited cell";
    t.grid.EndEditItem(FALSE);
}

}  // namespace grid_inplace_tip
