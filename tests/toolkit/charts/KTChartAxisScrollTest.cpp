// Scrolling and zooming an axis' window, the undo store, the scroll thumb
// and its handles, and what the chart's owner is told.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartOwnerSpy.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// The primary Y axis of a chart, 200 pixels from y = 250 (its minimum) up to y = 50.
class AxisScroll : public testing::Test {
protected:
    void SetUp() override
    {
        axis = chart.GetChartAxis(0);
        axis->m_bAlwaysVisible = 1;
        Window(0.0, 100.0, 10.0, 0.0, 100.0);
    }
    // Positions are recalculated last so that pixel checks refer to the new window. A failed
    // ASSERT leaves only this helper, and the calling test carries on.
    void Window(double low, double high, double major, double scrollLow, double scrollHigh)
    {
        ASSERT_TRUE(axis->SetScrollRange(scrollLow, scrollHigh, TRUE));
        ASSERT_TRUE(axis->SetDisplayRange(low, high, major));
        axis->CalcAxisPos(kPlot);
    }
    void ExpectWindow(double low, double high)
    {
        EXPECT_DOUBLE_EQ(axis->GetMinDisplayedValue(), low);
        EXPECT_DOUBLE_EQ(axis->GetMaxDisplayedValue(), high);
    }
    UINT LastNotification() { return hosted.Spy().Last(); }

    // The arguments run left, right, top, bottom.
    static inline const CKTRect kPlot{100.0, 500.0, 50.0, 250.0};
    CKTChartVisualObject chart;
    // Declared after chart because it is built from it; members are destroyed in reverse order, so
    // it is also gone before the chart.
    OwnedChart hosted{chart};
    CKTChartAxis* axis = nullptr;
};

}  // namespace

TEST_F(AxisScroll, ZoomHalvesAndDoublesAroundTheMiddleOrThePoint)
{
    // The width of 100 becomes 50 around the middle value 50.
    ASSERT_TRUE(axis->Zoom(1));
    ExpectWindow(25.0, 75.0);
    EXPECT_TRUE(axis->IsStateSaved());
    EXPECT_EQ(LastNotification(), VIVI_ON_CHART_AXIS_ZOOMED);
    ASSERT_TRUE(axis->Zoom(-1));  // back to the whole scroll range: undone
    ExpectWindow(0.0, 100.0);
    EXPECT_FALSE(axis->IsStateSaved());

    // 160 of 200 pixels above the minimum is the value 80. It keeps its place at 80 % of the
    // window, so the new low is 80 - 0.8 * 50 = 40. An amount of 2 halves the width just as 1
    // does.
    const CKTPoint over80(300.0, 250.0 - 160.0);
    ASSERT_TRUE(axis->Zoom(2, &over80));
    ExpectWindow(40.0, 90.0);
    axis->UnZoom();
    ExpectWindow(0.0, 100.0);

    // A point at y = 0 is a point all the same: the value under it stays put.
    Window(0.0, 100.0, 10.0, 0.0, 100.0);
    // The plot now begins at y = 0, so the point lies on the maximum and the window becomes
    // 50..100. Taking (0, 0) for a missing point would give 25..75 instead.
    axis->CalcAxisPos(CKTRect(100.0, 500.0, 0.0, 200.0));
    const CKTPoint top(0.0, 0.0);
    ASSERT_TRUE(axis->Zoom(1, &top));
    ExpectWindow(50.0, 100.0);
}

TEST_F(AxisScroll, RefusedZoomsLeaveTheAxisAsItWas)
{
    // The count taken here is compared at the end, so a message from any refused call, or from the
    // setup calls between them, would show.
    const size_t sent = hosted.Spy().Messages().size();
    EXPECT_FALSE(axis->Zoom(0));
    Window(0.0, 100.0, 10.0, 0.0, 1e6);  // halving would make the range 20000 windows wide
    EXPECT_FALSE(axis->Zoom(1));
    ExpectWindow(0.0, 100.0);
    // A log axis refuses both zooming and scrolling.
    ASSERT_TRUE(axis->SetLogScale(TRUE));
    EXPECT_FALSE(axis->Zoom(1));
    EXPECT_FALSE(axis->ScrollBy(1.0, FALSE));
    EXPECT_FALSE(axis->IsStateSaved());
    EXPECT_EQ(hosted.Spy().Messages().size(), sent);
}

TEST_F(AxisScroll, ScrollingStaysInTheRangeAndSavesOnlyWhenItMoves)
{
    // A window 100 wide in a range of 120 can start only between 0 and 20.
    Window(0.0, 100.0, 10.0, 0.0, 120.0);
    EXPECT_FALSE(axis->ScrollBy(-1.0, FALSE));  // already at the start
    EXPECT_FALSE(axis->IsStateSaved());
    // The amount is in major units here: 3 * 10 asks for 30.
    ASSERT_TRUE(axis->ScrollBy(3.0, FALSE));  // 30 asked, 20 left
    ExpectWindow(20.0, 120.0);
    EXPECT_TRUE(axis->IsStateSaved());
    EXPECT_EQ(LastNotification(), VIVI_ON_CHART_AXIS_SCROLLED);
    EXPECT_FALSE(axis->ScrollBy(NAN, TRUE));
    // The rows run in order on one axis. ScrollTo centres the window on the value as far as the
    // range allows, so 50 gives 0..100 and 200 stops at 20..120. Repeating 50 moves nothing and
    // returns FALSE.
    struct Row {
        double to, low, high;
        bool moved;
    } rows[] = {
        {50.0, 0.0, 100.0, true},
        {50.0, 0.0, 100.0, false},
        {200.0, 20.0, 120.0, true},
        {-300.0, 0.0, 100.0, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(axis->ScrollTo(row.to), row.moved) << row.to;
        ExpectWindow(row.low, row.high);
    }
    // Drops the state saved by the scrolling above; the check after the refused step below depends
    // on that.
    axis->RestoreState();
    ExpectWindow(0.0, 100.0);

    axis->SetFixedIntervalWidth(10, 1);  // whole steps only
    EXPECT_FALSE(axis->ScrollBy(0.4, TRUE));
    EXPECT_FALSE(axis->IsStateSaved());
    // 1.6 is rounded to 2 whole steps, while the 0.4 before it was rounded to none.
    ASSERT_TRUE(axis->ScrollBy(1.6, TRUE));
    ExpectWindow(2.0, 102.0);
}

// Both zooms must succeed, even the one by -20 from a starting count of 5, and neither may leave a
// fixed display range behind.
TEST_F(AxisScroll, ZoomInWholeStepModeCountsValuesPerInterval)
{
    axis->SetFixedIntervalWidth(10, 5);
    ASSERT_TRUE(axis->Zoom(2));
    ASSERT_TRUE(axis->Zoom(-20));
    EXPECT_EQ(LastNotification(), VIVI_ON_CHART_AXIS_ZOOMED);
    EXPECT_FALSE(axis->IsFixedDisplayRange());
}

TEST_F(AxisScroll, ThumbFollowsTheWindowOnEitherDirection)
{
    axis->m_bAlwaysShowScrollBar = 1;
    axis->m_bThumbResizable = 1;
    // The bar maps 1000 units to 200 pixels. From the bottom at 250, low 200 lies at 250 - 40 =
    // 210 and high 700 at 250 - 140 = 110; reversed, both count down from 50 instead. For 500..501
    // the middle is at 149.9, and 8 pixels either way give 141.9..157.9.
    struct Row {
        BOOL reversed;
        double low, high, top, bottom;
    } rows[] = {
        {0, 200.0, 700.0, 110.0, 210.0},
        {1, 200.0, 700.0, 90.0, 190.0},
        {0, 0.0, 1000.0, 50.0, 250.0},
        {0, 500.0, 501.0, 141.9, 157.9},  // grown to 16 pixels around its middle
        {0, 995.0, 1000.0, 50.0, 66.0},   // and kept inside the bar
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.low << ".." << row.high << " reversed " << row.reversed);
        // Set before Window, so that the positions are calculated in the new direction.
        axis->m_bReverseOrder = row.reversed;
        Window(row.low, row.high, 100.0, 0.0, 1000.0);
        axis->UpdateThumb();
        const CKTRect thumb = axis->GetThumbRect();
        EXPECT_NEAR(thumb.top, row.top, 1e-9);
        EXPECT_NEAR(thumb.bottom, row.bottom, 1e-9);
        EXPECT_EQ(thumb.left, axis->GetScrollBarRect().left);
        EXPECT_EQ(thumb.right, axis->GetScrollBarRect().right);
        // The grips are 5 pixels long and belong to sides of the screen: the start grip is at the
        // bottom of the thumb even when the axis is reversed.
        EXPECT_NEAR(axis->GetThumbStartGrip().top, thumb.bottom - 5.0, 1e-9);
        EXPECT_NEAR(axis->GetThumbEndGrip().bottom, thumb.top + 5.0, 1e-9);
    }
    axis->m_bThumbResizable = 0;
    axis->UpdateThumb();
    EXPECT_TRUE(axis->GetThumbStartGrip().IsNull());
}

TEST_F(AxisScroll, ResizingTheThumbSetsTheWindowByTheThumbRule)
{
    axis->m_bAlwaysShowScrollBar = 1;
    // 20 of 200 pixels are a tenth of the range, so the end that is dragged moves by 100 values
    // and the other stays. Which end that is depends on both the handle and the direction.
    struct Row {
        BOOL reversed, startHandle;
        double dragTo, low, high;
    } rows[] = {
        {0, 1, 230.0, 100.0, 1000.0},  // the bottom handle up by 20 of 200 pixels
        {0, 0, 70.0, 0.0, 900.0},      // the top handle down by 20
        {1, 1, 230.0, 0.0, 900.0},     // reversed: the bottom is the maximum's side
        {1, 0, 70.0, 100.0, 1000.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.reversed << " " << row.startHandle);
        // Takes back the previous row's resize, so each row starts from an axis without a saved
        // state.
        axis->RestoreState();
        axis->m_bReverseOrder = row.reversed;
        axis->m_bThumbResizable = 1;
        Window(0.0, 1000.0, 100.0, 0.0, 1000.0);
        axis->UpdateThumb();
        ASSERT_TRUE(axis->ResizeThumb(CKTPoint(300.0, row.dragTo), row.startHandle, 0.0));
        ExpectWindow(row.low, row.high);
        EXPECT_EQ(LastNotification(), VIVI_ON_CHART_AXIS_ZOOMED);
        const CKTRect dragged = axis->GetThumbRect();
        // Recomputing the thumb from the new window must give the dragged rectangle; otherwise the
        // thumb would jump after a drag.
        axis->UpdateThumb();  // the window gives back the same thumb
        EXPECT_NEAR(axis->GetThumbRect().top, dragged.top, 1e-9);
        EXPECT_NEAR(axis->GetThumbRect().bottom, dragged.bottom, 1e-9);
    }
    axis->m_bThumbResizable = 0;
    EXPECT_FALSE(axis->ResizeThumb(CKTPoint(300.0, 200.0), TRUE, 0.0));
}

TEST_F(AxisScroll, ScrollBarPointsToValues)
{
    Window(0.0, 100.0, 100.0, 0.0, 1000.0);
    // One pixel stands for 5 values, so y = 145, which is 105 pixels up, is 525. Rounding 1 goes
    // down to a multiple of the major unit 100 and rounding 2 goes up to the next.
    struct Row {
        double y;
        int rounding;
        double value;
    } rows[] = {
        {150.0, 0, 500.0}, {145.0, 0, 525.0}, {145.0, 1, 500.0}, {145.0, 2, 600.0}, {250.0, 0, 0.0},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(axis->ValueFromScrollBarPoint(CKTPoint(300.0, row.y), row.rounding), row.value) << row.y;
    // Without a scroll range the bar has no scale of its own, and both conversions must agree.
    axis->ResetZoom();  // unlimited: the axis' own values
    const CKTPoint p(300.0, 150.0);
    EXPECT_DOUBLE_EQ(axis->ValueFromScrollBarPoint(p), axis->ValueFromPoint(p));
    EXPECT_DOUBLE_EQ(axis->GetScrollBarSize(FALSE), 8.0);
}

TEST(KTChartAxisBetweenTicks, OnlyCategoryAxesAndNotWhileZoomed)
{
    CKTChartVisualObject chart;
    CKTChartAxis* x = chart.GetChartAxis(2);
    CKTChartAxis* y = chart.GetChartAxis(0);
    ASSERT_TRUE(x->SetDisplayRange(0.0, 10.0, 1.0));
    x->CalcAxisPos(CKTRect(100.0, 500.0, 50.0, 350.0));
    EXPECT_TRUE(x->IsDisplayDataBetweenTickMarks());
    // Ten categories on 400 pixels take 40 each: 5 lies at 300, and the half category adds 20.
    EXPECT_DOUBLE_EQ(x->ValueToPoint(5.0), 320.0);  // half a category further

    // Cleared first, so that the later check proves the setter marks the chart as changed.
    chart.SetDirty(FALSE);
    ASSERT_TRUE(x->SetDisplayDataBetweenTickMarks(FALSE, FALSE));
    EXPECT_FALSE(x->IsDisplayDataBetweenTickMarks());
    EXPECT_TRUE(chart.IsDirty());
    EXPECT_DOUBLE_EQ(x->ValueToPoint(5.0), 300.0);

    EXPECT_FALSE(y->SetDisplayDataBetweenTickMarks(TRUE, FALSE));  // a value axis
    EXPECT_FALSE(y->IsDisplayDataBetweenTickMarks());
    // A saved state alone counts as zoomed; the window itself has not changed.
    x->SaveState();
    EXPECT_FALSE(x->SetDisplayDataBetweenTickMarks(TRUE, FALSE));  // zoomed
    EXPECT_FALSE(x->IsDisplayDataBetweenTickMarks());
}

// Showing an axis's scroll bar turns the chart's scrolling on, so the bar
// answers presses and touch panning at once; hiding it leaves the setting.
TEST(KTChartAxisScrollBar, ShowingABarTurnsTheChartsScrollingOn)
{
    CKTChartVisualObject chart;
    // The test would prove nothing if scrolling were already on, so it stops here in that case.
    ASSERT_FALSE(chart.m_bEnableScroll);
    CKTChartAxis* y = chart.GetChartAxis(0);
    y->ShowScrollBar(TRUE, FALSE);
    EXPECT_TRUE(chart.m_bEnableScroll);
    y->ShowScrollBar(FALSE, FALSE);
    EXPECT_TRUE(chart.m_bEnableScroll);
}
