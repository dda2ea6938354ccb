// Pictures of a grid window in several looks: a caption row, a group row
// with children, row check boxes, a colour-scale and a data-bar column, a
// sorted header and the row header. Solid fills must match exactly; text
// may differ by 2 per channel where glyphs are smoothed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GridFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace kt_grid_picture_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;

constexpr int kTolerance = 2;

uint32_t PixelCanvasRgb(COLORREF colour)
{
    return (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

std::string Golden(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/grid/golden/" + name + ".png";
}

// A popup stage at a DPI with the grid filling it.
class Stage {
public:
    Stage(int dpi, int width, int height) : m_desktop(std::make_unique<HeadlessDesktop>(800, 600, dpi))
    {
        KTRebuildGlobalDataForTest();
        const CRect rect(0, 0, ::MulDiv(width, dpi, 96), ::MulDiv(height, dpi, 96));
        EXPECT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                      WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0));
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, rect.Width(), rect.Height()), &m_parent, 1));
    }
    ~Stage()
    {
        grid.DestroyWindow();
        m_parent.DestroyWindow();
        m_desktop.reset();
        KTRebuildGlobalDataForTest();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    std::unique_ptr<PixelCanvas> Picture()
    {
        marlevo::testkit::PumpAppUntilIdle();
        CRect rect;
        grid.GetWindowRect(rect);
        auto canvas = std::make_unique<PixelCanvas>(rect.Width(), -rect.Height());
        ::PrintWindow(grid.GetSafeHwnd(), canvas->dc(), PW_RENDERFULLCONTENT);
        return canvas;
    }

    CKTGridCtrl grid;

private:
    std::unique_ptr<HeadlessDesktop> m_desktop;
    CWnd m_parent;
};

CKTGridRow* AddRow(CKTGridCtrl& grid, const char* name, int number, int scale, int bar)
{
    CKTGridRow* row = grid.CreateRow(grid.GetColumnCount());
    gridtest::Value text, value;
    gridtest::MakeText(text, name);
    gridtest::MakeI4(value, number);
    row->GetItem(0)->SetValue(text, FALSE);
    row->GetItem(1)->SetValue(value, FALSE);
    row->GetItem(2)->SetColorScale(scale);
    row->GetItem(3)->SetDataBar(bar);
    return row;
}

// Four columns and fourteen rows: a caption row, a group row with three
// children, check boxes on the rows, a sorted second column.
void Pose(CKTGridCtrl& grid)
{
    // The look's grid colours, as a grid that follows the look takes them.
    CKTVisualManager::Current()->GetGridDefaultColors(grid.m_ColorData);
    grid.UpdateColors();
    int position = 0;
    for (const char* caption : {"Name", "Count", "Scale", "Bar"})
        grid.InsertColumn(position++, caption, ::MulDiv(100, grid.GetWindowDpi(), 96));
    grid.m_bRowHeader = TRUE;
    grid.m_bShowRowCheckBoxes = TRUE;
    grid.AppendRow(grid.CreateCaptionRow("Streams of the first input"), FALSE);
    CKTGridRow* group = grid.CreateGroupRow("Video");
    grid.AppendRow(group, FALSE);
    for (int i = 0; i < 3; ++i) group->AppendSubRow(AddRow(grid, "Program", 10 * i, 50 * i, 30 * i + 10), FALSE);
    const char* names[] = {"PAT", "PMT", "SDT", "NIT", "EIT", "TDT", "CAT", "BAT", "TOT"};
    for (int i = 0; i < 9; ++i) {
        CKTGridRow* row = AddRow(grid, names[i], 100 - 7 * i, 12 * i, 11 * i);
        if (i % 3 == 0) row->SetCheck(1);
        grid.AppendRow(row, FALSE);
    }
    grid.MarkSortColumn(1, TRUE);
    grid.AdjustLayout();
}

void ExpectPicture(CRuntimeClass* look, int dpi, const std::string& name)
{
    SCOPED_TRACE(name);
    CKTVisualManager::SetDefaultManager(look);
    {
        Stage stage(dpi, 480, 330);
        Pose(stage.grid);
        auto picture = stage.Picture();
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*picture, Golden(name), kTolerance, name));
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}

TEST(GridPicture, BaseLook) { ExpectPicture(nullptr, 96, "grid_base"); }

TEST(GridPicture, BaseLookAt144Dpi) { ExpectPicture(nullptr, 144, "grid_base_144"); }

TEST(GridPicture, Office2003Look) { ExpectPicture(RUNTIME_CLASS(CKTVisualManager2003), 96, "grid_office2003"); }

TEST(GridPicture, VisualStudio2008Look) { ExpectPicture(RUNTIME_CLASS(CKTVisualManagerVS2008), 96, "grid_vs2008"); }

TEST(GridPicture, VisualStudio2010Look) { ExpectPicture(RUNTIME_CLASS(CKTVisualManagerVS2010), 96, "grid_vs2010"); }

// In the 2010 studio look the row header of a selected row takes the
// highlight gradient, any other the header gradient (near its top: the
// highlight's light colour, the menu background), when the grid has no
// header colours of its own.
TEST(GridPicture, SelectedRowHeaderInTheStudio2010Look)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2010));
    {
        Stage stage(96, 200, 100);
        auto* look = dynamic_cast<CKTVisualManagerVS2010*>(CKTVisualManager::Current());
        ASSERT_NE(look, nullptr);
        const auto distance = [](uint32_t rgb, COLORREF colour) {
            const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
                      b = static_cast<int>(rgb & 0xFF);
            return std::abs(r - GetRValue(colour)) + std::abs(g - GetGValue(colour)) + std::abs(b - GetBValue(colour));
        };
        for (const BOOL selected : {FALSE, TRUE}) {
            SCOPED_TRACE(selected);
            CKTGridHeaderParams params;
            params.nKind = 2;
            params.bSelected = selected;
            params.rect.SetRect(0, 0, 30, 20);
            PixelCanvas canvas(30, -20);
            stage.grid.DrawHeaderPart(CDC::FromHandle(canvas.dc()), params);
            const COLORREF top = selected ? look->m_clrHighlightGradientLight : look->m_clrMenuBkgnd;
            EXPECT_LT(distance(canvas.rgb(10, 2), top), 24);
            EXPECT_EQ(canvas.rgb(29, 10), PixelCanvasRgb(look->m_clrSeparatorDark)) << "the right separator";
        }
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}

}  // namespace kt_grid_picture_test
