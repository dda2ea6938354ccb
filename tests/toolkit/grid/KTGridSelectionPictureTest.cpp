// Pictures of selections: a block with its frame, whole rows and a merged
// block, in the base and Office 2003 looks. Solid fills must match exactly;
// text may differ by 2 per channel where glyphs are smoothed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GridFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace {

using marlevo::testkit::PixelCanvas;

// Three columns of names and numbers in a 320 x 180 window of the look.
void Pose(CKTGridCtrl& grid)
{
    // The grid keeps its own copy of the look's colours, so the look has to be the current one
    // before this runs; ExpectPicture sets it first.
    CKTVisualManager::Current()->GetGridDefaultColors(grid.m_ColorData);
    grid.UpdateColors();
    gridtest::AddColumns(grid, {"Table", "Pid", "Rate"});
    const char* names[] = {"PAT", "PMT", "SDT", "NIT", "EIT", "TDT", "CAT"};
    // Row i gets the id i, the number 16 * i and the rate 100 - 9 * i, so row 3 reads NIT, 48, 73.
    for (int i = 0; i < 7; ++i) {
        CKTGridRow* row = gridtest::NewRow(grid, i);
        gridtest::Value name, pid, rate;
        gridtest::MakeText(name, names[i]);
        gridtest::MakeI4(pid, 16 * i);
        gridtest::MakeI4(rate, 100 - 9 * i);
        gridtest::SetCell(row, 0, name);
        gridtest::SetCell(row, 1, pid);
        gridtest::SetCell(row, 2, rate);
        grid.AppendRow(row, FALSE);
    }
    // The rows are laid out once all seven are in, so the selection functions can address them by
    // row id.
    grid.AdjustLayout();
}

// One block object is shared by all cells of the range, whose bounds are inclusive. The rows and
// columns must exist, since the lookups are dereferenced unchecked. The final Release gives up the
// reference held since `new` and leaves the block to its cells.
void Merge(CKTGridCtrl& grid, const CKTGridRange& range)
{
    auto* merged = new CKTGridMergedCells(range);
    for (int r = range.m_nTop; r <= range.m_nBottom; ++r)
        for (int c = range.m_nLeft; c <= range.m_nRight; ++c) grid.GetRowById(r)->GetItem(c)->SetMergedCells(merged);
    merged->Release();
}

// Runs one picture from look to comparison. `select` is called on a posed, focused grid and may
// change modes or merge cells as well as select. A null `look` stands for the base look.
void ExpectPicture(CRuntimeClass* look, const std::string& name, const std::function<void(CKTGridCtrl&)>& select)
{
    SCOPED_TRACE(name);
    CKTVisualManager::SetDefaultManager(look);
    {
        // The inner scope ends the grid, the stage and the desktop before the default look is put
        // back below.
        marlevo::testkit::HeadlessDesktop desktop(800, 600);
        // Built again here, with the look chosen and the desktop in place, so nothing kept from an
        // earlier test reaches the picture.
        KTRebuildGlobalDataForTest();
        CWnd stage;
        ASSERT_TRUE(stage.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 320, 180), nullptr, 0));
        CKTGridCtrl grid;
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 180), &stage, 1));
        Pose(grid);
        grid.SetFocus();  // the selection in its active colours
        select(grid);
        // `select` may have merged cells or switched the row mode, so the layout is done again
        // before drawing.
        grid.AdjustLayout();
        // Pending messages are worked off first; otherwise the picture could catch a half-updated
        // window.
        marlevo::testkit::PumpAppUntilIdle();
        PixelCanvas canvas(320, -180);
        ::PrintWindow(grid.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT);
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/grid/golden/" + name + ".png";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, 2, name));
        // The child goes before its parent window, while both C++ objects are still alive.
        grid.DestroyWindow();
        stage.DestroyWindow();
    }
    CKTVisualManager::SetDefaultManager(nullptr);
    KTRebuildGlobalDataForTest();
}

// Ids are (row, column): the first call selects cell (1, 1), the second extends to (3, 2), which
// gives columns 1 to 2 over rows 1 to 3.
void SelectBlock(CKTGridCtrl& grid)
{
    grid.SetCurSel(CKTGridItemID(1, 1), 0x88);
    grid.SetCurSel(CKTGridItemID(3, 2), 0x120);
}

void SelectRows(CKTGridCtrl& grid)
{
    // The mode is set before selecting because the range is widened when it is made. Both ids name
    // column 0, yet rows 2 to 4 are selected over their full width.
    grid.m_bWholeRowSel = TRUE;
    grid.SetCurSel(CKTGridItemID(2, 0), 0x88);
    grid.SetCurSel(CKTGridItemID(4, 0), 0x120);
}

void SelectMerged(CKTGridCtrl& grid)
{
    // Ranges are (left, top, right, bottom), so the block covers columns 1 to 2 of rows 2 to 3.
    // The cell selected below, (3, 2), is its last cell and not its main one (2, 1).
    Merge(grid, CKTGridRange(1, 2, 2, 3));
    grid.AdjustLayout();
    grid.SetCurSel(CKTGridItemID(3, 2), 0x88);
}

}  // namespace

TEST(GridSelectionPicture, BlockBaseLook) { ExpectPicture(nullptr, "grid_sel_block_base", SelectBlock); }

TEST(GridSelectionPicture, RowsBaseLook) { ExpectPicture(nullptr, "grid_sel_rows_base", SelectRows); }

TEST(GridSelectionPicture, MergedBaseLook) { ExpectPicture(nullptr, "grid_sel_merged_base", SelectMerged); }

TEST(GridSelectionPicture, BlockOffice2003Look)
{
    ExpectPicture(RUNTIME_CLASS(CKTVisualManager2003), "grid_sel_block_office2003", SelectBlock);
}

TEST(GridSelectionPicture, RowsOffice2003Look)
{
    ExpectPicture(RUNTIME_CLASS(CKTVisualManager2003), "grid_sel_rows_office2003", SelectRows);
}

TEST(GridSelectionPicture, MergedOffice2003Look)
{
    ExpectPicture(RUNTIME_CLASS(CKTVisualManager2003), "grid_sel_merged_office2003", SelectMerged);
}
