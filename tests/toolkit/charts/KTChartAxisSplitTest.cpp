// Split axes: shares of the plot extent, the links between the parts, the
// gap drag, and the refusals that leave the axis as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartAxisY.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

void ExpectOffsets(const CKTChartAxis* axis, double start, double end)
{
    ASSERT_NE(axis, nullptr);
    EXPECT_DOUBLE_EQ(axis->GetStartOffsetPercent(), start);
    EXPECT_DOUBLE_EQ(axis->GetEndOffsetPercent(), end);
}

}  // namespace

TEST(KTChartAxisSplit, SharesAndLinks)
{
    CKTChartVisualObject chart;
    CKTChartAxis* bottom = chart.GetChartAxis(2);
    EXPECT_FALSE(bottom->IsSplitOrCustomAxis());
    // The percentage is the share given to the new axis, which takes 70..100 %. Passing no class
    // yields the same class as the bottom axis.
    CKTChartAxis* second = bottom->SplitAxis(30.0, 10, nullptr, TRUE);
    ASSERT_NE(second, nullptr);
    ExpectOffsets(bottom, 0.0, 30.0);
    ExpectOffsets(second, 70.0, 0.0);
    EXPECT_EQ(second->GetRuntimeClass(), RUNTIME_CLASS(CKTChartAxisX));
    EXPECT_EQ(second->GetDefaultPosition(), 1);
    EXPECT_FALSE(second->IsVertical());
    EXPECT_EQ(second->GetChart(), &chart);
    EXPECT_EQ(chart.GetChartAxis(second->GetAxisID()), second);
    EXPECT_GE(second->GetAxisID(), CKTChartVisualObject::kFirstCustomAxisId);
    EXPECT_TRUE(bottom->IsSplitOrCustomAxis());
    EXPECT_EQ(bottom->GetNextSplitAxis(), second);
    EXPECT_EQ(second->GetPrevSplitAxis(), bottom);

    // The second of two stacked axes (from 40 %) split before it at 50 %.
    CKTChartAxis* left = chart.GetChartAxis(0);
    CKTChartAxis* upper = left->SplitAxis(60.0, 10, RUNTIME_CLASS(CKTChartAxisY), TRUE);
    ExpectOffsets(upper, 40.0, 0.0);
    // FALSE puts the new axis in front. The upper axis covers 60 % of the plot, and half of that
    // is 30: the new one gets 40..70 % and the upper one keeps 70..100 %.
    CKTChartAxis* middle = upper->SplitAxis(50.0, 10, nullptr, FALSE);
    ExpectOffsets(middle, 40.0, 30.0);
    ExpectOffsets(upper, 70.0, 0.0);
    // The new axis must be linked in on both sides, so all four links are checked.
    EXPECT_EQ(left->GetNextSplitAxis(), middle);
    EXPECT_EQ(middle->GetPrevSplitAxis(), left);
    EXPECT_EQ(middle->GetNextSplitAxis(), upper);
    EXPECT_EQ(upper->GetPrevSplitAxis(), middle);
}

TEST(KTChartAxisSplit, PercentIsLimitedAndRefusalsChangeNothing)
{
    CKTChartVisualObject chart;
    // The percentage is held within 1..99, so neither part can vanish.
    struct Row {
        double percent, thisEnd, newStart;
    } rows[] = {{0.0, 1.0, 99.0}, {-50.0, 1.0, 99.0}, {150.0, 99.0, 1.0}, {1e300, 99.0, 1.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.percent);
        CKTChartAxis* axis = chart.GetChartAxis(2);
        // All rows split the same axis, so its offsets are reset before each one.
        axis->SetAxisOffsets(0.0, 0.0, 10);
        CKTChartAxis* made = axis->SplitAxis(row.percent, 10);
        ExpectOffsets(axis, 0.0, row.thisEnd);
        ExpectOffsets(made, row.newStart, 0.0);
    }
    // This axis has not been split yet, so after all the refusals its offsets and link must still
    // be untouched.
    CKTChartAxis* axis = chart.GetChartAxis(3);
    EXPECT_EQ(axis->SplitAxis(NAN, 10), nullptr);
    // A class that is not an axis is refused, and so is splitting an axis that belongs to no
    // chart.
    EXPECT_EQ(axis->SplitAxis(50.0, 10, RUNTIME_CLASS(CKTChartSeries)), nullptr);
    CKTChartAxisX lone;
    EXPECT_EQ(lone.SplitAxis(50.0, 10), nullptr);

    for (;;) {  // every free id taken
        auto* extra = new CKTChartAxisY(-1, 0, nullptr);
        // A negative result is the only way out of the loop. Accepted axes stay with the chart.
        if (chart.AddAxis(extra) >= 0) continue;
        delete extra;  // a refused axis stays ours
        break;
    }
    EXPECT_EQ(axis->SplitAxis(50.0, 4), nullptr);  // no id left
    ExpectOffsets(axis, 0.0, 0.0);
    EXPECT_EQ(axis->GetNextSplitAxis(), nullptr);
}

TEST(KTChartAxisSplit, GapDragMovesTheOffsets)
{
    CKTChartVisualObject chart;
    const CKTRect plot(0.0, 400.0, 0.0, 400.0);
    CKTChartAxis* y = chart.GetChartAxis(0);
    // 50 % of 400 pixels would end the axis at y = 200; the gap of 10 is taken off as well, which
    // gives 210.
    ASSERT_TRUE(y->SetAxisOffsets(0.0, 50.0, 10));
    y->CalcAxisPos(plot);
    EXPECT_DOUBLE_EQ(y->GetAxisEnd().y, 210.0);
    EXPECT_FALSE(y->ResizeSplit(CKTPoint(5.0, 0.0), TRUE, plot));  // nothing along the axis
    // 20 of 400 pixels are 5 %, so the end offset grows to 55 %. CalcAxisPos has to run again
    // before the pixel position is read.
    ASSERT_TRUE(y->ResizeSplit(CKTPoint(0.0, 20.0), TRUE, plot));
    y->CalcAxisPos(plot);
    EXPECT_DOUBLE_EQ(y->GetAxisEnd().y, 230.0);
    // FALSE moves the start instead. It lands on 400 - 20 = 380, as the gap is taken only from the
    // end.
    ASSERT_TRUE(y->ResizeSplit(CKTPoint(0.0, -20.0), FALSE, plot));
    y->CalcAxisPos(plot);
    EXPECT_DOUBLE_EQ(y->GetAxisStart().y, 380.0);

    CKTChartAxis* x = chart.GetChartAxis(2);
    ASSERT_TRUE(x->SetAxisOffsets(0.0, 50.0, 10));
    x->CalcAxisPos(plot);
    EXPECT_DOUBLE_EQ(x->GetAxisEnd().x, 190.0);
    ASSERT_TRUE(x->ResizeSplit(CKTPoint(20.0, 0.0), TRUE, plot));
    x->CalcAxisPos(plot);
    EXPECT_DOUBLE_EQ(x->GetAxisEnd().x, 210.0);
    ASSERT_TRUE(x->ResizeSplit(CKTPoint(-500.0, 0.0), TRUE, plot));  // far past the plot: still below 100 %
    EXPECT_LT(x->GetStartOffsetPercent() + x->GetEndOffsetPercent(), 100.0);
    // An empty plot has no extent to turn pixels into a percentage, so the drag is refused.
    EXPECT_FALSE(x->ResizeSplit(CKTPoint(20.0, 0.0), TRUE, CKTRect()));

    CKTChartAxis* depth = chart.GetChartAxis(4);
    // This axis ignores the request to become vertical, while SwapDirection does turn the X axis.
    depth->SetVertical(TRUE);
    EXPECT_FALSE(depth->IsVertical());
    x->SwapDirection();
    EXPECT_TRUE(x->IsVertical());
}
