// Scale breaks: parts from manual breaks (cleaned), automatic clusters,
// screen positions, and values to points and back across the parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "AxisTestSupport.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartAxisY.h"
#include "toolkit/charts/KTChartAxisZ.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

struct PartRow {
    double minimum, maximum, startPercent, endPercent;
};

// Checks the parts in axis order. A wrong number of parts ends this function before it indexes
// past them, but the calling test goes on, as ASSERT returns only from the function it is in.
void ExpectParts(const CKTChartAxis& axis, std::initializer_list<PartRow> rows)
{
    const auto& parts = axis.GetScaleParts();
    ASSERT_EQ(parts.size(), rows.size());
    size_t i = 0;
    for (const PartRow& row : rows) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(parts[i].m_dblMinValue, row.minimum);
        EXPECT_DOUBLE_EQ(parts[i].m_dblMaxValue, row.maximum);
        EXPECT_DOUBLE_EQ(parts[i].m_dblStartPercent, row.startPercent);
        EXPECT_DOUBLE_EQ(parts[i].m_dblEndPercent, row.endPercent);
        ++i;
    }
}

// The primary Y axis of a chart over 0..1000, 400 pixels from y = 400 up to 0.
class ManualBreaks : public testing::Test {
protected:
    void SetUp() override
    {
        // Scale breaks are unavailable while the axis can scroll, so scrolling is switched off.
        // With automatic breaks off, the parts come from the list in m_lstScaleBreaks. If the
        // fixed range of 0..1000 is refused, the test body does not run.
        axis = chart.GetChartAxis(0);
        axis->m_bEnableScaleBreaks = 1;
        axis->m_bEnableScroll = 0;
        axis->m_scaleBreakOptions.m_bAutomatic = 0;
        ASSERT_TRUE(axis->SetDisplayRange(0.0, 1000.0, 100.0));
    }
    void Place()
    {
        // The order matters: parts are built from the breaks, the shown ones are updated, and only
        // then can the axis give them screen positions. CKTRect takes left, right, top, bottom, so
        // this is x = 100 to 500 and y = 0 to 400. Major units are not computed here; tests that
        // need them call CalcScalePartsUnits afterwards. After a change to the breaks or the
        // direction, Place has to run again.
        axis->BuildScaleParts();
        axis->UpdateShownParts();
        axis->CalcAxisPos(CKTRect(100.0, 500.0, 0.0, 400.0));
    }

    CKTChartVisualObject chart;
    CKTChartAxis* axis = nullptr;
};

}  // namespace

TEST_F(ManualBreaks, OneBreakMakesTwoParts)
{
    axis->m_lstScaleBreaks.emplace_back(100.0, 900.0, 60.0);
    Place();
    // The first part gets 60 percent of 400 pixels, 240, and runs from 400 up to 160. The gap is
    // taken out of the part after the break, so the second starts at 160 - 8 = 152. The last part
    // has no break after it and a gap of 0.
    ExpectParts(*axis, {{0.0, 100.0, 0.0, 60.0}, {900.0, 1000.0, 60.0, 100.0}});
    EXPECT_EQ(axis->GetScaleParts()[0].m_nGap, 8);
    EXPECT_EQ(axis->GetScaleParts()[1].m_nGap, 0);
    EXPECT_TRUE(axis->IsScaleBreakMode());
    EXPECT_DOUBLE_EQ(axis->GetScaleParts()[0].m_dblScreenStart, 400.0);
    EXPECT_DOUBLE_EQ(axis->GetScaleParts()[0].m_dblScreenEnd, 160.0);
    EXPECT_DOUBLE_EQ(axis->GetScaleParts()[1].m_dblScreenStart, 152.0);  // the break's 8 pixels
    EXPECT_DOUBLE_EQ(axis->GetScaleParts()[1].m_dblScreenEnd, 0.0);
}

TEST_F(ManualBreaks, BreaksAreSortedCleanedAndPlacedInOrder)
{
    axis->m_lstScaleBreaks = {
        {500.0, 600.0, 50.0}, {200.0, 100.0, 30.0},  // given backwards
        {150.0, 250.0, 70.0},                         // overlaps the one before: merged into it
        {300.0, 300.0, 40.0},                         // cuts nothing out
        {-10.0, 50.0, 20.0},                          // leaves no data below it
        {900.0, 1200.0, 90.0},                        // leaves none above
        {NAN, 700.0, 80.0},
    };
    Place();
    const auto& used = axis->GetUsedScaleBreaks();
    ASSERT_EQ(used.size(), 2u);
    // 200..100 is turned into 100..200 and joined with 150..250 into 100..250, keeping its own
    // position of 30 rather than the other's 70. Sorted by value, it comes before 500..600, though
    // that was given first.
    EXPECT_EQ(used[0].m_dblStartValue, 100.0);
    EXPECT_EQ(used[0].m_dblEndValue, 250.0);
    EXPECT_EQ(used[1].m_dblStartValue, 500.0);
    ExpectParts(*axis, {{0.0, 100.0, 0.0, 30.0}, {250.0, 500.0, 30.0, 50.0}, {600.0, 1000.0, 50.0, 100.0}});

    struct Row {
        double first, second, placedSecond;
    } rows[] = {{60.0, 60.0, 80.0}, {60.0, 20.0, 80.0}, {60.0, 100.0, 80.0}, {0.0, 50.0, 50.0}};
    // Positions have to rise and leave room for the last part. A second position that is not above
    // the first, or is 100, goes halfway between the first and 100: (60 + 100) / 2 = 80. In the
    // last row only the first position has to move, as 0 would leave the first part no extent.
    for (const Row& row : rows) {
        axis->m_lstScaleBreaks = {{100.0, 200.0, row.first}, {300.0, 400.0, row.second}};
        Place();
        const auto& placed = axis->GetUsedScaleBreaks();
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_GT(placed[0].m_dblPositionPercent, 0.0);
        EXPECT_DOUBLE_EQ(placed[1].m_dblPositionPercent, row.placedSecond) << row.first << " " << row.second;
    }

    axis->m_lstScaleBreaks = {{-5.0, 2000.0, 50.0}};  // nothing usable: no parts, no break mode
    Place();
    EXPECT_TRUE(axis->GetScaleParts().empty());
    EXPECT_FALSE(axis->IsScaleBreakMode());
}

TEST_F(ManualBreaks, ValuesAndPointsAcrossTheParts)
{
    axis->m_lstScaleBreaks.emplace_back(100.0, 900.0, 60.0);
    // The direction enters the screen positions, so the parts are placed anew for each. Reversed,
    // a value lies at 400 minus its normal y.
    for (BOOL reversed : {0, 1}) {
        SCOPED_TRACE(reversed);
        axis->m_bReverseOrder = reversed;
        Place();
        ASSERT_TRUE(axis->IsScaleBreakMode());
        struct Row {
            double value, normal, flipped;
        } rows[] = {
            {0.0, 400.0, 0.0},    {50.0, 280.0, 120.0}, {100.0, 160.0, 240.0},
            {900.0, 152.0, 248.0}, {950.0, 76.0, 324.0}, {1000.0, 0.0, 400.0},
        };
        // Within a part the mapping is linear: 50 is halfway through the 240 pixels of the lower
        // part, at 400 - 120 = 280; 950 is halfway through the 152 pixels left to the upper part,
        // at 76.
        for (const Row& row : rows) {
            const double y = reversed ? row.flipped : row.normal;
            EXPECT_DOUBLE_EQ(axis->ValueToPoint(row.value), y) << row.value;
            EXPECT_NEAR(axis->ValueFromPoint(CKTPoint(100.0, y)), row.value, 1e-9) << row.value;
        }
        // Values cut out map to the nearer end of the break; points in the gap read the nearer part end.
        EXPECT_DOUBLE_EQ(axis->ValueToPoint(300.0), reversed ? 240.0 : 160.0);
        // 300 is closer to 100 than to 900, and 800 the other way round. The gap pixels work
        // alike: 159 is one pixel from the lower part's end at 160, 153 one from the upper part's
        // start at 152.
        EXPECT_DOUBLE_EQ(axis->ValueToPoint(800.0), reversed ? 248.0 : 152.0);
        EXPECT_DOUBLE_EQ(axis->ValueFromPoint(CKTPoint(100.0, reversed ? 241.0 : 159.0)), 100.0);
        EXPECT_DOUBLE_EQ(axis->ValueFromPoint(CKTPoint(100.0, reversed ? 247.0 : 153.0)), 900.0);
    }
}

TEST_F(ManualBreaks, PointsBetweenTickMarksStepBackHalfACategory)
{
    // Data between tick marks: a point reads half a category less; a category one
    // major unit wide (dates) is half the part's major unit, else half a value.
    axis->m_lstScaleBreaks.emplace_back(100.0, 900.0, 60.0);
    axis->m_bDisplayDataBetweenTickMarks = 1;
    for (BOOL dates : {0, 1}) {
        axis->m_bFormatAsDate = dates;
        Place();
        axis->CalcScalePartsUnits();
        ASSERT_TRUE(axis->IsScaleBreakMode());
        const CKTChartAxisScalePart& upper = axis->GetScaleParts()[1];
        // With a major unit of 1 both cases would expect a half of 0.5 and could not be told
        // apart.
        ASSERT_GT(upper.m_dblMajorUnit, 1.0);
        const double half = dates ? upper.m_dblMajorUnit / 2 : 0.5;
        // Without dates the start of the upper part reads 899.5, below the part's own minimum of
        // 900: the half step is not cut off at the part's end.
        EXPECT_DOUBLE_EQ(axis->ValueFromPoint(CKTPoint(100.0, upper.m_dblScreenStart), 0), 900.0 - half) << dates;
        EXPECT_DOUBLE_EQ(axis->ValueFromPoint(CKTPoint(100.0, upper.m_dblScreenEnd), 0), 1000.0 - half) << dates;
    }
}

// A break's gap stays within the part after it: a negative gap does not
// push the part back over the one before, an oversized one not off the plot.
TEST_F(ManualBreaks, GapsStayWithinThePartAfterThem)
{
    const struct {
        int gap;
        double start;  // of the upper part, which spans 160 .. 0
    } rows[] = {{8, 152.0}, {0, 160.0}, {-50, 160.0}, {10000, 0.0}, {INT_MAX, 0.0}, {INT_MIN, 160.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gap);
        axis->m_lstScaleBreaks = {{100.0, 900.0, 60.0}};
        // The gap is limited to 0..160 pixels, the extent of the upper part: 8 gives 160 - 8 =
        // 152, -50 counts as 0 and 10000 as 160. The two int limits would expose an overflow in
        // that calculation.
        axis->m_lstScaleBreaks[0].m_nGap = row.gap;
        Place();
        const auto& parts = axis->GetScaleParts();
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_DOUBLE_EQ(parts[1].m_dblScreenStart, row.start);
        EXPECT_LE(parts[1].m_dblScreenStart, parts[0].m_dblScreenEnd) << "after the lower part";
        EXPECT_GE(parts[1].m_dblScreenStart, parts[1].m_dblScreenEnd) << "within its own extent";
    }
}

// A part with no screen extent has no interval: its unit is ten times the
// power of ten below its range.
TEST_F(ManualBreaks, APartWithoutScreenExtentTakesTheLargestUnit)
{
    axis->m_lstScaleBreaks.emplace_back(100.0, 900.0, 60.0);
    axis->BuildScaleParts();
    axis->UpdateShownParts();
    // Top and bottom are both 200, which leaves the axis no height; Place would give it 400
    // pixels.
    axis->CalcAxisPos(CKTRect(100.0, 500.0, 200.0, 200.0));
    axis->CalcScalePartsUnits();
    const auto& parts = axis->GetScaleParts();
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(parts[0].m_dblScreenStart, parts[0].m_dblScreenEnd);
    EXPECT_DOUBLE_EQ(parts[0].m_dblMajorUnit, 1000.0) << "range 100: ten times 100";
}

// Each part's label size is its largest label (as the chart measures it;
// nothing outside a layout pass) with the label format's padding on both
// sides; the axis's largest label takes it in.
TEST_F(ManualBreaks, PartLabelSizesTakeTheLabelFormatsPadding)
{
    axis->m_lstScaleBreaks.emplace_back(100.0, 900.0, 60.0);
    Place();
    axis->CalcScalePartsUnits();
    axis->m_axisLabelsFormat.m_szContentPadding = CKTSize(3.0, 5.0);
    axis->m_axisLabelsFormat.m_szScaleRatio = CKTSize(2.0, 1.0);
    axis->CalcScalePartsLabelSize(nullptr);
    for (const CKTChartAxisScalePart& part : axis->GetScaleParts()) {
        SCOPED_TRACE(part.m_dblMinValue);
        // A unit of 0 would keep the loop below from ever ending.
        ASSERT_GT(part.m_dblMajorUnit, 0.0);
        CKTSize largest;
        // The small addition keeps the label at the part's end, which repeated adding may
        // overshoot by a rounding error.
        for (double v = part.m_dblMinValue; v <= part.m_dblMaxValue + 1e-9; v += part.m_dblMajorUnit) {
            CString text;
            axis->GetDisplayedLabel(v, text);
            if (text.IsEmpty()) continue;
            const CKTSize size = chart.MeasureAxisLabel(axis, text);
            largest.cx = std::max(largest.cx, size.cx);
            largest.cy = std::max(largest.cy, size.cy);
        }
        // Padding is multiplied by the format's scale ratio and counts on both sides: 2 * 3 * 2 =
        // 12 in width, 2 * 5 * 1 = 10 in height.
        EXPECT_DOUBLE_EQ(part.m_szLabelSize.cx, largest.cx + 2 * 3.0 * 2.0);
        EXPECT_DOUBLE_EQ(part.m_szLabelSize.cy, largest.cy + 2 * 5.0 * 1.0);
        EXPECT_GE(axis->GetMaxLabelSize().cx, largest.cx);
        EXPECT_GE(axis->GetMaxLabelSize().cy, largest.cy);
    }
    // Labels off: the sizes stay as they were.
    const CKTSize before = axis->GetScaleParts()[0].m_szLabelSize;
    // The earlier size was copied, and this larger padding would show in any recalculation. Equal
    // sizes therefore mean that the call left the part alone.
    axis->m_axisLabelsFormat.m_szContentPadding = CKTSize(30.0, 30.0);
    axis->m_axisLabelType = 0;
    axis->CalcScalePartsLabelSize(nullptr);
    EXPECT_EQ(axis->GetScaleParts()[0].m_szLabelSize, before);
}

TEST_F(ManualBreaks, OnlyUsableWithoutScrollingLogScaleOr3D)
{
    // Starts from a usable axis. Each condition is broken alone and put back before the next, so
    // every FALSE has a single cause.
    EXPECT_TRUE(axis->IsScaleBreakEnabled());
    axis->m_bEnableScroll = 1;
    EXPECT_FALSE(axis->IsScaleBreakEnabled());
    axis->m_bEnableScroll = 0;
    ASSERT_TRUE(axis->SetLogScale(TRUE));
    EXPECT_FALSE(axis->IsScaleBreakEnabled());
    ASSERT_TRUE(axis->SetLogScale(FALSE));
    chart.m_Category = 21;
    EXPECT_FALSE(axis->IsScaleBreakEnabled());
    chart.m_Category = 1;
    axis->m_bEnableScaleBreaks = 0;
    EXPECT_FALSE(axis->IsScaleBreakEnabled());
}

// Depth, polar and ternary axes are never cut, whatever their switch says.
TEST(KTChartAxisScaleBreakKinds, OnlyPlaneXAndYAxesTakeScaleBreaks)
{
    CKTChartVisualObject chart;
    CKTChartAxisX x(0, 0, &chart);
    CKTChartAxisY y(1, 0, &chart);
    CKTChartAxisZ z(2, 0, &chart);
    CKTChartAxisPolarX polarX(3, 0, &chart);
    CKTChartAxisPolarY polarY(4, 0, &chart);
    CKTChartTernaryAxis ternary(5, 0, &chart);
    const struct {
        const char* kind;
        CKTChartAxis* axis;
        bool enabled;
    } cases[] = {{"X", &x, true},       {"Y", &y, true},           {"Z", &z, false},
                 {"polar X", &polarX, false}, {"polar Y", &polarY, false}, {"ternary", &ternary, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        c.axis->m_bEnableScaleBreaks = 1;
        c.axis->m_bEnableScroll = 0;
        EXPECT_EQ(c.axis->IsScaleBreakEnabled() != FALSE, c.enabled);
    }
}

TEST(KTChartAxisAutomaticBreaks, ClustersBecomePartsWithTheirShares)
{
    TestValueAxis axis;
    ASSERT_TRUE(axis.SetDisplayRange(0.0, 1001.0));
    // The gap is 25 percent of 1001, or 250.25. The step from 3 to 1000 is 997 and starts a second
    // part; the steps of 1 stay within theirs.
    const double gap = 1001.0 * 25.0 / 100;
    struct Step {
        double value;
        bool changed;
    } steps[] = {{1.0, false}, {2.0, false}, {3.0, false}, {1000.0, true}, {1001.0, false}, {NAN, false}};
    // The result tells whether a value added a part to existing ones: the very first value gives
    // FALSE although it opens the first part. NaN adds no part.
    for (const Step& step : steps) EXPECT_EQ(axis.AddValueToParts(step.value, gap), step.changed) << step.value;
    ASSERT_EQ(axis.GetScaleParts().size(), 2u);
    EXPECT_EQ(axis.GetScaleParts()[0].m_nValueCount, 3);
    EXPECT_EQ(axis.GetScaleParts()[1].m_dblMinValue, 1000.0);

    EXPECT_FALSE(axis.RecalcScaleParts(gap));
    const auto& parts = axis.GetScaleParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_DOUBLE_EQ(parts[0].m_dblStartPercent, 0.0);
    EXPECT_DOUBLE_EQ(parts[0].m_dblEndPercent, 70.0);
    EXPECT_DOUBLE_EQ(parts[1].m_dblStartPercent, 70.0);
    EXPECT_DOUBLE_EQ(parts[1].m_dblEndPercent, 100.0);
    EXPECT_EQ(parts[0].m_dblMinValue, 0.0);  // the fixed minimum
    EXPECT_EQ(parts[1].m_dblMaxValue, 1001.0);
    EXPECT_LT(parts[0].m_dblMaxValue, parts[1].m_dblMinValue);
}

TEST(KTChartAxisAutomaticBreaks, GapEdgeAndMergingDirections)
{
    TestValueAxis edge;
    // The part holds 0..9.5 after two values. A distance equal to the gap already separates, here
    // 19.5 - 9.5 = 10 above and from 0 down to -10 below. These values are exact in binary, so no
    // rounding blurs the edge.
    edge.AddValueToParts(0.0, 10.0);
    EXPECT_FALSE(edge.AddValueToParts(9.5, 10.0));
    EXPECT_TRUE(edge.AddValueToParts(19.5, 10.0));  // exactly a gap from 9.5
    EXPECT_TRUE(edge.AddValueToParts(-10.0, 10.0));

    for (BOOL fromTail : {0, 1}) {
        SCOPED_TRACE(fromTail);
        TestValueAxis axis;
        axis.SetRange(0.0, 1001.0);
        // One break allows two parts, but the values form three clusters: 0..1, 150..151 and
        // 1000..1001. The option decides which end takes the middle one in, not the distance:
        // merged from the tail, 151 joins 1000 although 1 is far closer to 150.
        axis.m_scaleBreakOptions.m_nMaxBreaks = 1;
        axis.m_scaleBreakOptions.m_bMergeFromTail = fromTail;
        axis.m_scaleBreakOptions.m_dblThresholdPercent = 1.0;
        for (double v : {0.0, 1.0, 150.0, 151.0, 1000.0, 1001.0}) axis.AddValueToParts(v, 10.0);
        ASSERT_EQ(axis.GetScaleParts().size(), 3u);
        EXPECT_TRUE(axis.RecalcScaleParts(10.0));
        const auto& parts = axis.GetScaleParts();
        ASSERT_EQ(parts.size(), 2u);
        if (fromTail) {  // the last part took the middle one in
            EXPECT_LT(parts[0].m_dblMaxValue, 150.0);
            EXPECT_LE(parts[1].m_dblMinValue, 150.0);
        } else {
            EXPECT_GE(parts[0].m_dblMaxValue, 151.0);
            EXPECT_GT(parts[1].m_dblMinValue, 151.0);
        }
        EXPECT_EQ(parts[0].m_nValueCount + parts[1].m_nValueCount, 6);
        EXPECT_DOUBLE_EQ(axis.GetMinimum(), parts[0].m_dblMinValue);  // not fixed: the axis takes the parts' ends
        EXPECT_DOUBLE_EQ(axis.GetMaximum(), parts[1].m_dblMaxValue);
    }

    for (BOOL includeZero : {0, 1}) {
        TestValueAxis axis;
        // 5 and 9 are less than a gap apart and form a single part, which takes the whole axis.
        // The option pulls its minimum down to 0 or below although the data start at 5; without it
        // the minimum must stay above 0.
        axis.SetRange(5.0, 9.0);
        axis.m_scaleBreakOptions.m_bIncludeZero = includeZero;
        for (double v : {5.0, 9.0}) axis.AddValueToParts(v, 10.0);
        axis.RecalcScaleParts(10.0);
        ASSERT_EQ(axis.GetScaleParts().size(), 1u);
        if (includeZero)
            EXPECT_LE(axis.GetScaleParts()[0].m_dblMinValue, 0.0);
        else
            EXPECT_GT(axis.GetScaleParts()[0].m_dblMinValue, 0.0);
        EXPECT_DOUBLE_EQ(axis.GetScaleParts()[0].m_dblEndPercent, 100.0);
    }
}

TEST(KTChartAxisAutomaticBreaks, FirstPartShareStaysBetween5And95)
{
    CKTChartAxisScaleBreakOptions options;
    struct Row {
        double asked, kept;
    } rows[] = {{1.0, 5.0}, {-40.0, 5.0}, {50.0, 50.0}, {99.0, 95.0}, {INFINITY, 95.0}};
    // Values outside 5..95 are pulled to the nearer limit and the call still returns TRUE, even
    // for infinity, which the axis setters refuse. NaN has no nearer limit, so it is refused and
    // the 95 of the last row stays.
    for (const Row& row : rows) {
        EXPECT_TRUE(options.SetFirstPartPercent(row.asked));
        EXPECT_EQ(options.GetFirstPartPercent(), row.kept);
    }
    EXPECT_FALSE(options.SetFirstPartPercent(NAN));
    EXPECT_EQ(options.GetFirstPartPercent(), 95.0);
    CKTChartAxisScaleBreak manual;
    EXPECT_EQ(manual.m_format.m_outlineFormat.m_dblWidth, -1.0);
    EXPECT_EQ(manual.m_dblPositionPercent, 60.0);
}

namespace {

// In value order these are 0.5..3, 150..151 and 1000..1001. They are listed out of order, with the
// lowest last and a NaN before it, so a result that depended on sorted points would show.
const double kValues[] = {3.0, 1.0, 1000.0, 2.0, 151.0, 150.0, 1001.0, double(NAN), 0.5};

// A chart whose primary value axis finds its breaks in one series' values.
class AutomaticBreaks : public testing::Test {
protected:
    void SetUp() override
    {
        axis = chart.GetChartAxis(0);
        axis->m_bEnableScaleBreaks = 1;
        axis->m_bEnableScroll = 0;
        axis->m_scaleBreakOptions.m_bAutomatic = 1;
        auto* series = new CKTChartSeries;
        chart.AddSeries(series);
        series->SetAxes(chart.GetChartAxis(2), axis, nullptr);
        for (double v : kValues) series->AddDataPoint(v);
    }

    CKTChartVisualObject chart;
    CKTChartAxis* axis = nullptr;
};

}  // namespace

// The values are clustered in value order: the same parts as adding them
// one by one in the series' order.
TEST_F(AutomaticBreaks, RebuildingGivesThePartsOfAddingTheValuesOneByOne)
{
    axis->m_scaleBreakOptions.m_dblThresholdPercent = 5.0;
    axis->m_scaleBreakOptions.m_nMaxBreaks = 5;
    axis->ClearComputedScale();
    axis->RebuildScaleBreaks();
    const std::vector<CKTChartAxisScalePart> rebuilt = axis->GetScaleParts();

    TestValueAxis oneByOne;
    oneByOne.SetRange(axis->GetMinimum(), axis->GetMaximum());
    oneByOne.m_scaleBreakOptions.m_dblThresholdPercent = 5.0;
    oneByOne.m_scaleBreakOptions.m_nMaxBreaks = 5;
    // 5 percent of the data range, 1000.5 * 0.05 = 50.025. The clusters lie 147 and 849 apart and
    // five breaks are allowed, so three parts come out with no merging.
    const double gap = (1001.0 - 0.5) * 5.0 / 100;
    for (double v : kValues) oneByOne.AddValueToParts(v, gap);
    oneByOne.RecalcScaleParts(gap);
    const auto& expected = oneByOne.GetScaleParts();
    ASSERT_EQ(rebuilt.size(), 3u);
    ASSERT_EQ(rebuilt.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rebuilt[i].m_dblMinValue, expected[i].m_dblMinValue);
        EXPECT_DOUBLE_EQ(rebuilt[i].m_dblMaxValue, expected[i].m_dblMaxValue);
        EXPECT_EQ(rebuilt[i].m_nValueCount, expected[i].m_nValueCount);
    }
    EXPECT_EQ(rebuilt[0].m_nValueCount, 4);
}

// Rebuilding with breaks to spare or too few, merged into the first or the
// last part, zero included or not, over values on both sides of zero: the
// same parts (ranges, displayed ranges, counts) as adding the values one by
// one and merging those parts.
TEST(KTChartAxisAutomaticBreaks, RebuildingMatchesOneByOneWhateverTheMergeOptions)
{
    std::vector<double> values;
    // Plain arithmetic instead of a random generator gives the same data on each run. The values
    // are whole numbers; every fifth is multiplied by 40, which spreads them out, and every third
    // moved down by 20000, which puts many below zero.
    for (int i = 0; i < 400; ++i)
        values.push_back(std::fmod(i * 7919.0, 997.0) * (i % 5 == 0 ? 40.0 : 1.0) - (i % 3 == 0 ? 20000.0 : 0.0));
    const struct {
        int maxBreaks;
        BOOL fromTail;
        BOOL includeZero;
        // A threshold of 1e-6 percent makes a gap below 0.001, so each distinct whole number
        // starts a part of its own, and the limit of 0 or 3 breaks then forces nearly all of them
        // to merge.
        double threshold;
        // Unshifted, the data lie within -20000..39840. Adding 50000 puts them all above zero and
        // -90000 all below, so including zero then has to reach past the data.
        double shift;  // added to every value
    } cases[] = {
        {5, TRUE, TRUE, 2.0, 0.0},      {1, TRUE, TRUE, 0.5, 0.0},     {1, FALSE, TRUE, 0.5, 0.0},
        {0, TRUE, FALSE, 0.1, 0.0},     {0, FALSE, FALSE, 0.1, 0.0},   {2, FALSE, TRUE, 0.2, 50000.0},
        {2, TRUE, TRUE, 0.2, -90000.0}, {3, TRUE, FALSE, 1e-6, 0.0},   {0, FALSE, TRUE, 1e-6, -90000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "breaks " << c.maxBreaks << ", from the tail " << c.fromTail
                                        << ", zero " << c.includeZero << ", threshold " << c.threshold << ", shift "
                                        << c.shift);
        CKTChartVisualObject chart;
        CKTChartAxis* axis = chart.GetChartAxis(0);
        axis->m_bEnableScaleBreaks = 1;
        axis->m_bEnableScroll = 0;
        TestValueAxis oneByOne;
        for (CKTChartAxisScaleBreakOptions* options : {&axis->m_scaleBreakOptions, &oneByOne.m_scaleBreakOptions}) {
            options->m_bAutomatic = 1;
            options->m_nMaxBreaks = c.maxBreaks;
            options->m_bMergeFromTail = c.fromTail;
            options->m_bIncludeZero = c.includeZero;
            options->m_dblThresholdPercent = c.threshold;
        }
        auto* series = new CKTChartSeries;
        chart.AddSeries(series);
        series->SetAxes(chart.GetChartAxis(2), axis, nullptr);
        double low = INFINITY, high = -INFINITY;
        for (double v : values) {
            series->AddDataPoint(v + c.shift);
            low = std::min(low, v + c.shift);
            high = std::max(high, v + c.shift);
        }
        axis->ClearComputedScale();
        axis->RebuildScaleBreaks();
        const std::vector<CKTChartAxisScalePart> rebuilt = axis->GetScaleParts();

        oneByOne.SetRange(low, high);
        const double gap = (high - low) * c.threshold / 100;
        // The shift is added to each value in the same way as for the series, so both sides
        // cluster identical doubles.
        for (double v : values) oneByOne.AddValueToParts(v + c.shift, gap);
        oneByOne.RecalcScaleParts(gap);
        const auto& expected = oneByOne.GetScaleParts();
        ASSERT_EQ(rebuilt.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(rebuilt[i].m_dblMinValue, expected[i].m_dblMinValue);
            EXPECT_DOUBLE_EQ(rebuilt[i].m_dblMaxValue, expected[i].m_dblMaxValue);
            EXPECT_DOUBLE_EQ(rebuilt[i].GetLow(), expected[i].GetLow());
            EXPECT_DOUBLE_EQ(rebuilt[i].GetHigh(), expected[i].GetHigh());
            EXPECT_EQ(rebuilt[i].m_nValueCount, expected[i].m_nValueCount);
        }
    }
}

// A threshold that would make each value a part of its own finds no breaks.
TEST_F(AutomaticBreaks, ThresholdsOfZeroBelowZeroOrNotANumberFindNoBreaks)
{
    // Infinity fails the other way, as no distance could reach such a gap, but the result must be
    // the same: no parts at all, not a single one.
    for (double threshold : {0.0, -5.0, double(NAN), double(INFINITY)}) {
        SCOPED_TRACE(threshold);
        axis->m_scaleBreakOptions.m_dblThresholdPercent = threshold;
        axis->ClearComputedScale();
        axis->RebuildScaleBreaks();
        EXPECT_TRUE(axis->GetScaleParts().empty());
        EXPECT_FALSE(axis->IsScaleBreakMode());
    }
    // The same axis finds its three clusters once the threshold is usable, so the earlier ones
    // have no lasting effect.
    axis->m_scaleBreakOptions.m_dblThresholdPercent = 5.0;
    axis->RebuildScaleBreaks();
    EXPECT_EQ(axis->GetScaleParts().size(), 3u);
}
