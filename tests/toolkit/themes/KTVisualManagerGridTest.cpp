/*
 * Checks what the base look paints and returns for grid items, headers, row buttons and planner
 * appointments. The usual pattern is to fill a small canvas with kBlank, draw through a DcOf
 * wrapper, then compare single pixels or count those still blank; the returned COLORREF is the
 * text colour to use, with kNoColor when the look has none to give. Expected colours come from
 * globalData, so a test that switches to high contrast must do so after its checks of the normal
 * colours.
 */
#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "tests/toolkit/planner/PlannerTestView.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerStartup.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_visual_manager_grid_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

// Marks pixels that no drawing has touched. It is a pixel value as rgb() returns it, not a
// COLORREF, which is why real colours pass through PixelOf before they are compared.
constexpr uint32_t kBlank = 0x123456u;
constexpr COLORREF kNoColor = COLORREF(-1);

// The checks can tell one fill from another only while the global colours differ, for example
// clrBarFace from clrBtnFace.
class KTVisualManagerGridTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTVisualManagerGridTest, SelectionAndItemFillsByModeAndState)
{
    CKTVisualManager look(TRUE);
    CKTGridCtrl bar;
    bar.m_bControlBarColors = TRUE;
    CKTGridCtrl plain;
    plain.m_clrAlternateBack = RGB(4, 5, 6);
    // With m_bControlBarColors set, a selected item takes the bar colours instead of the button
    // colours. A focused item gets the window colour and an alternate row the grid's own colour,
    // and both leave the text colour to the caller by returning kNoColor.
    const struct {
        CKTGridCtrl* grid;
        BOOL selected, focusedItem, alternate;
        COLORREF fill;  // kNoColor: nothing painted
        COLORREF text;
        const char* why;
    } cases[] = {
        {&bar, TRUE, FALSE, FALSE, globalData.clrBarFace, globalData.clrBarText, "selected in an unfocused bar grid"},
        {&plain, TRUE, FALSE, FALSE, globalData.clrBtnFace, globalData.clrBtnText, "selected in an unfocused grid"},
        {&plain, TRUE, TRUE, FALSE, globalData.clrWindow, kNoColor, "the focused item"},
        {&plain, FALSE, FALSE, TRUE, RGB(4, 5, 6), kNoColor, "an alternate row"},
        {&plain, FALSE, FALSE, FALSE, kNoColor, kNoColor, "a plain item"},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(10, 10, kBlank);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.FillGridItem(dc.get(), c.grid, CRect(0, 0, 10, 10), c.selected, c.focusedItem, c.alternate),
                  c.text)
            << c.why;
        EXPECT_EQ(canvas.rgb(5, 5), c.fill == kNoColor ? kBlank : PixelOf(c.fill)) << c.why;
    }
    PixelCanvas canvas(10, 10, kBlank);
    DcOf dc(canvas.dc());
    EXPECT_EQ(look.FillGridSelection(dc.get(), &bar, CRect(0, 0, 10, 10), FALSE, FALSE), globalData.clrBarText);
    EXPECT_EQ(canvas.rgb(5, 5), PixelOf(globalData.clrBarFace));
    // Painted over the bar grid's selection on the same canvas, so the highlight pixel also shows
    // that this call really filled.
    EXPECT_EQ(look.FillGridSelection(dc.get(), &plain, CRect(0, 0, 10, 10), TRUE, TRUE), globalData.clrGrayText);
    EXPECT_EQ(canvas.rgb(5, 5), PixelOf(globalData.clrHilite));
}

TEST_F(KTVisualManagerGridTest, DataBarCellWithoutSelectionOrValuePaintsNothing)
{
    CKTVisualManager look(TRUE);
    CKTGridCtrl grid;
    PixelCanvas canvas(10, 10, kBlank);
    DcOf dc(canvas.dc());
    EXPECT_EQ(look.FillGridDataBarCell(dc.get(), &grid, CRect(0, 0, 10, 10), FALSE, FALSE), kNoColor);
    // The canvas has 10 x 10 pixels, so 100 blank ones mean that nothing was painted.
    EXPECT_EQ(canvas.count(kBlank), 100);
    EXPECT_EQ(look.FillGridDataBarCell(dc.get(), &grid, CRect(0, 0, 10, 10), FALSE, TRUE), globalData.clrHilite)
        << "the data bar colour";
    // Asking for the data bar colour returns it but still leaves the cell unpainted. The count
    // would be spoilt by the painting call below, so that one comes last.
    EXPECT_EQ(canvas.count(kBlank), 100);
    EXPECT_EQ(look.FillGridDataBarCell(dc.get(), &grid, CRect(0, 0, 10, 10), TRUE, FALSE), globalData.clrHilite);
    EXPECT_EQ(canvas.rgb(5, 5), PixelOf(globalData.clrBtnFace));
}

TEST_F(KTVisualManagerGridTest, HeaderColourIgnoresTheGridsOwnInHighContrast)
{
    CKTVisualManager look(TRUE);
    CKTGridCtrl grid;
    EXPECT_EQ(look.GetGridHeaderColors(&grid), globalData.clrBarShadow);
    grid.m_ColorData.headerColor = RGB(9, 9, 9);
    EXPECT_EQ(look.GetGridHeaderColors(&grid), RGB(9, 9, 9));
    // The grid still holds RGB(9, 9, 9) here, so the answer below shows that high contrast wins
    // over the grid's own colour.
    themetest::UseHighContrast();
    EXPECT_EQ(look.GetGridHeaderColors(&grid), globalData.clrBtnDkShadow);
}

TEST_F(KTVisualManagerGridTest, RowInfoButtonIsAnIOrOnlyItsDotWhenLow)
{
    CKTVisualManager look(TRUE);
    const uint32_t mark = PixelOf(globalData.clrGrayText);
    // The heights lie on both sides of the limit: at 14 the stem is left out, at 24 it is drawn.
    for (int height : {14, 24}) {
        PixelCanvas canvas(20, 30, kBlank);
        DcOf dc(canvas.dc());
        look.DrawGridRowInfoButton(dc.get(), nullptr, CRect(0, 0, 20, height));
        // The button is measured two pixels inside the rectangle. For both heights that gives x =
        // 10, with the dot tested in row 5 and the stem in row 9.
        const int x = CRect(2, 2, 18, height - 2).CenterPoint().x;
        EXPECT_EQ(canvas.rgb(x, 2 + 3), mark) << height << ": the dot";
        EXPECT_EQ(canvas.rgb(x, 2 + 7) == mark, height > 14) << height << ": the stem";
    }
}

TEST_F(KTVisualManagerGridTest, PlannerAppointmentFrames)
{
    // The views pass TRUE as the fourth flag; the look tells the month view
    // by the planner's view type.
    KTStartPlanner();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    planner_test::TestPlanner day, month;
    ASSERT_TRUE(day.Create(WS_CHILD, CRect(0, 0, 400, 300), &host, 10));
    ASSERT_TRUE(month.Create(WS_CHILD, CRect(0, 0, 400, 300), &host, 11));
    // Both planners are created alike; this type is the one difference the look has to go by.
    month.SetType(CKTPlannerManagerCtrl::kMonth, FALSE);
    ASSERT_EQ(month.GetType(), CKTPlannerManagerCtrl::kMonth);
    CKTVisualManager look(TRUE);
    {
        PixelCanvas canvas(20, 10, kBlank);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 20, 10);
        EXPECT_EQ(look.DrawPlannerAppointmentFrame(dc.get(), &month, rect, FALSE, FALSE, FALSE, TRUE),
                  globalData.clrBtnText);
        EXPECT_EQ(canvas.count(kBlank), 200) << "a month view leaves a resting caption alone";
        // Only the second flag differs from the call before, and it turns the untouched caption
        // into a highlighted one.
        EXPECT_EQ(look.DrawPlannerAppointmentFrame(dc.get(), &month, rect, FALSE, TRUE, FALSE, TRUE),
                  globalData.clrTextHilite);
        // The frame is taken off the caller's rectangle, one pixel on each side. The bottom is
        // then 9 and exclusive, so row 8, tested below, is the last row inside.
        EXPECT_EQ(rect, CRect(1, 1, 19, 9));
        EXPECT_EQ(canvas.rgb(10, 4), PixelOf(globalData.clrHilite));
        EXPECT_EQ(canvas.rgb(10, 8), PixelOf(globalData.clrBtnShadow)) << "the line under it";
    }
    // A null view must be accepted and treated like a day view, with the face colour filled in
    // even at rest.
    for (CWnd* view : {static_cast<CWnd*>(&day), static_cast<CWnd*>(nullptr)}) {
        PixelCanvas canvas(20, 10, kBlank);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 20, 10);
        EXPECT_EQ(look.DrawPlannerAppointmentFrame(dc.get(), view, rect, FALSE, FALSE, FALSE, TRUE),
                  globalData.clrBtnText);
        EXPECT_EQ(canvas.rgb(10, 4), PixelOf(globalData.clrBtnFace)) << "any other view fills a resting caption";
        EXPECT_EQ(canvas.rgb(10, 8), PixelOf(globalData.clrBtnShadow)) << "the line under it";
    }
    // The children go before their host. Destroying the host first would destroy their windows
    // with it, and the calls on them would come too late.
    day.DestroyWindow();
    month.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace kt_visual_manager_grid_test
