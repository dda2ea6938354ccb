// Pictures of editing, taken from the screen so that the editor and a
// dropped list show with the grid: check cells in their three states,
// colour and link cells and an open edit; a cell's list dropped down. In
// the base and Office 2003 looks; text may differ by 2 per channel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GridEditFixture.h"
#include "GridPaintFixture.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "toolkit/grid/KTGridURLItem.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace {

using marlevo::testkit::PixelCanvas;

// The stage, the grid and the compared part of the screen share this size, so the grid fills the
// picture from corner to corner.
constexpr int kWidth = 320, kHeight = 200;

// Rows 0-2: a three-state check cell in each state, a colour cell, a link
// cell; rows 3-4: plain text and numbers.
void PoseCells(CKTGridCtrl& grid)
{
    // These colours come from whichever look is current, so ExpectPicture has to set the look
    // before it builds the grid.
    CKTVisualManager::Current()->GetGridDefaultColors(grid.m_ColorData);
    grid.UpdateColors();
    gridtest::AddColumns(grid, {"Check", "Colour", "Link"});
    const char* links[] = {"example.com", "ops@example", "docs"};
    // The last entry, -1, can't come out of RGB(), which leaves the top byte zero; row 2 shows how
    // a colour cell draws such a value beside its automatic colour.
    const COLORREF colors[] = {RGB(255, 128, 0), RGB(0, 96, 192), static_cast<COLORREF>(-1)};
    // The row index doubles as the check state: 0 is captioned "off", 1 "on" and 2 "mixed".
    for (int i = 0; i < 3; ++i) {
        CKTGridRow* row = grid.CreateRow(grid.GetColumnCount());
        auto* check = new CKTGridCheckItem(FALSE, 0, TRUE);
        check->SetCheckState(i, FALSE);
        check->SetCaptionText(i == 0 ? "off" : i == 1 ? "on" : "mixed");
        row->ReplaceItem(0, check, FALSE, FALSE);
        auto* color = new CKTGridColorItem(colors[i]);
        color->SetAutomaticColor("Auto", RGB(0, 0, 0));
        row->ReplaceItem(1, color, FALSE, FALSE);
        row->ReplaceItem(2, new CKTGridURLItem(links[i]), FALSE, FALSE);
        grid.AppendRow(row, FALSE);
    }
    // Row 3 reads Apple, 33, 33 and row 4 Pear, 44, 44. OpenEdit works on row 3 and DropList on
    // row 4, so moving these rows breaks both.
    for (int i = 3; i < 5; ++i) {
        CKTGridRow* row = gridtest::NewRow(grid, i);
        gridtest::Value text, number;
        gridtest::MakeText(text, i == 3 ? "Apple" : "Pear");
        gridtest::MakeI4(number, i * 11);
        gridtest::SetCell(row, 0, text);
        gridtest::SetCell(row, 1, number);
        gridtest::SetCell(row, 2, number);
        grid.AppendRow(row, FALSE);
    }
    grid.AdjustLayout();
}

// Builds the grid under one look, lets act bring it into the wanted state, and compares the screen
// with the golden picture called name. A null look gives the base look.
void ExpectPicture(CRuntimeClass* look, const std::string& name, const std::function<void(CKTGridCtrl&)>& act)
{
    SCOPED_TRACE(name);
    CKTVisualManager::SetDefaultManager(look);
    {
        // The inner block ends the life of the grid, the stage and the desktop before the look is
        // reset below. The extra 140 pixels of height lie under the compared area.
        marlevo::testkit::HeadlessDesktop desktop(kWidth, kHeight + 140);
        KTRebuildGlobalDataForTest();
        CWnd stage;
        ASSERT_TRUE(stage.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, kWidth, kHeight), nullptr, 0));
        CKTGridCtrl grid;
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, kWidth, kHeight), &stage, 1));
        PoseCells(grid);
        grid.SetFocus();
        act(grid);
        // Pumped twice: first for what act left in the queue, then, after the forced repaint, for
        // what that repaint raised. RDW_ALLCHILDREN takes the open editor into the repaint.
        marlevo::testkit::PumpAppUntilIdle();
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_TRUE(gridtest::ScreenMatchesGolden(kWidth, kHeight, name));
        // The edit is cancelled while the windows still exist, and then the child window goes
        // before its parent.
        grid.EndEditItem(FALSE);
        grid.DestroyWindow();
        stage.DestroyWindow();
    }
    CKTVisualManager::SetDefaultManager(nullptr);
    KTRebuildGlobalDataForTest();
}

// Opens the Apple cell and puts other text into its editor without committing, so the picture can
// only show "Apricot" if the editor itself was drawn.
void OpenEdit(CKTGridCtrl& grid)
{
    grid.SetCurSel(CKTGridItemID(3, 0), 0x88);
    grid.SetBeginEditReason(0x400, FALSE, FALSE);
    ASSERT_TRUE(grid.EditItem(grid.GetCurrentRow(), nullptr));
    grid.GetCurrentItem()->GetInPlaceWnd()->SetWindowText("Apricot");
}

void DropList(CKTGridCtrl& grid)
{
    CKTGridItem* item = grid.GetRowById(4)->GetItem(0);
    // The list flag is or-ed in, so the cell keeps the flags it had.
    item->SetFlags(item->GetFlags() | CKTGridItem::kFlagList);
    for (const char* option : {"Apple", "Pear", "Plum"}) item->AddOption(option);
    grid.AdjustLayout();
    grid.SetCurSel(CKTGridItemID(4, 0), 0x88);
    grid.SetBeginEditReason(0x800, FALSE, FALSE);
    ASSERT_TRUE(grid.EditItem(grid.GetCurrentRow(), nullptr));
    item->DoClickButton(CPoint(-1, -1));
    // Without this check a list that failed to drop would show up only as an unexplained
    // difference in the picture.
    ASSERT_TRUE(item->IsDroppedDown());
}

}  // namespace

TEST(GridEditPicture, CellsAndAnOpenEditBaseLook)
{
    ExpectPicture(nullptr, "grid_edit_cells_base", OpenEdit);
}

TEST(GridEditPicture, CellsAndAnOpenEditOffice2003Look)
{
    ExpectPicture(RUNTIME_CLASS(CKTVisualManager2003), "grid_edit_cells_office2003", OpenEdit);
}

TEST(GridEditPicture, ADroppedListBaseLook)
{
    ExpectPicture(nullptr, "grid_edit_list_base", DropList);
}

TEST(GridEditPicture, ADroppedListOffice2003Look)
{
    ExpectPicture(RUNTIME_CLASS(CKTVisualManager2003), "grid_edit_list_office2003", DropList);
}
