// Pictures of a grid in the 2012 studio look at 96 DPI: header, row header,
// group-by box, filter bar and a selected block, in the light and dark
// styles. Fills must match; text may differ by 2 per channel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "tests/toolkit/grid/GridFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_grid_picture_test {

using marlevo::testkit::PixelCanvas;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr int kTolerance = 2;

class KTVisualManagerVS2012GridPictureTest : public themetest::Studio2012LookTest {
protected:
    void TearDown() override
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        themetest::Studio2012LookTest::TearDown();
    }
};

// arrange: what a picture adds to the grid before it is laid out.
void ExpectGridPicture(const std::string& name, const std::function<void(CKTGridCtrl&)>& arrange = {})
{
    SCOPED_TRACE(name);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    CWnd stage;
    ASSERT_TRUE(stage.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                               WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 360, 220), nullptr, 0));
    CKTGridCtrl grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 220), &stage, 1));
    grid.SetVisualManagerStyle(TRUE);
    grid.SetVisualManagerColorTheme(TRUE, FALSE);
    gridtest::AddColumns(grid, {"Table", "PID", "Packets"});
    grid.m_bRowHeader = TRUE;
    grid.m_bGroupByBox = TRUE;
    grid.m_bFilterBar = TRUE;
    const char* names[] = {"PAT", "PMT", "SDT", "NIT", "EIT"};
    for (int i = 0; i < 5; ++i) {
        CKTGridRow* row = gridtest::NewRow(grid, i);
        gridtest::Value table, pid, packets;
        gridtest::MakeText(table, names[i]);
        gridtest::MakeI4(pid, 16 * i);
        gridtest::MakeI4(packets, 1000 - 90 * i);
        gridtest::SetCell(row, 0, table);
        gridtest::SetCell(row, 1, pid);
        gridtest::SetCell(row, 2, packets);
        grid.AppendRow(row, FALSE);
    }
    grid.MarkSortColumn(1, TRUE);
    if (arrange) arrange(grid);
    grid.AdjustLayout();
    grid.SetFocus();
    grid.SetCurSel(CKTGridItemID(1, 0));
    grid.SetCurSel(CKTGridItemID(2, 1), 0x8 | 0x100);
    grid.AdjustLayout();
    marlevo::testkit::PumpAppUntilIdle();
    PixelCanvas canvas(360, -220);
    ::PrintWindow(grid.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT);
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, kTolerance, name));
    grid.DestroyWindow();
    stage.DestroyWindow();
}

}  // namespace

TEST_F(KTVisualManagerVS2012GridPictureTest, GridInTheLightStyle)
{
    themetest::RestoreSystem();
    Choose(Look::VS2012_Light);
    ExpectGridPicture("vs2012_light_96_grid");
}

TEST_F(KTVisualManagerVS2012GridPictureTest, GridInTheDarkStyle)
{
    themetest::RestoreSystem();
    Choose(Look::VS2012_Dark);
    ExpectGridPicture("vs2012_dark_96_grid");
}

// Grouped by PID and packet count: the two in the group-by box, joined in
// the look's group-by line colour.
TEST_F(KTVisualManagerVS2012GridPictureTest, GroupedGridInTheDarkStyle)
{
    themetest::RestoreSystem();
    Choose(Look::VS2012_Dark);
    ExpectGridPicture("vs2012_dark_96_grid_grouped", [](CKTGridCtrl& grid) {
        grid.InsertGroupColumn(0, 1);
        grid.InsertGroupColumn(1, 2);
    });
}

}  // namespace kt_visual_manager_vs2012_grid_picture_test
