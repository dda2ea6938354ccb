// The data of a chart series: its points in both storages, the data
// buffer, moves and removals, and the point copy.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "ChartTestSupport.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartErrorBarsSeries.h"
#include "toolkit/charts/KTChartHistoricalLineSeries.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartLongSeries.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartTrendFormula.h"
#include "toolkit/charts/KTChartVirtualFormula.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTLineChartImpl.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Counts its living instances in an int of the test, which shows when a data point deletes or
// copies its linked object. The counter must outlive the shape, since the destructor still writes
// to it.
class TestShape : public CObject {
public:
    explicit TestShape(int* alive) : m_alive(alive) { ++*m_alive; }
    ~TestShape() override { --*m_alive; }

private:
    int* m_alive;
};

// The Y values of a series' points in order; NaN where no point is stored.
std::vector<double> ValuesOf(const CKTChartSeries& s)
{
    // The value is taken before the next point is asked for: in optimized storage GetDataPointAt
    // returns one reused object, so pointers gathered first would all show the last point.
    std::vector<double> out;
    for (int i = 0; i < s.GetDataPointCount(); ++i) {
        const CKTChartDataPoint* p = s.GetDataPointAt(i);
        out.push_back(p != nullptr ? p->GetValue(CHART_VALUE_Y).value : NAN);
    }
    return out;
}

bool SameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // NaN marks a slot without a point and is unequal to itself, so a plain vector comparison
        // would fail on matching gaps. Two NaNs count as equal here, a NaN against a number does
        // not.
        if (std::isnan(a[i]) != std::isnan(b[i]) || (!std::isnan(a[i]) && a[i] != b[i])) return false;
    }
    return true;
}

struct ChartFixture : ::testing::Test {
    ChartFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // Asks for the index just past the last series, with TRUE so that the chart makes it, and then
    // swaps in the test renderer. Each call therefore yields a further series already bound to the
    // chart's axes.
    CKTChartSeries* NewSeries()
    {
        CKTChartSeries* s = chart.GetSeries(chart.GetSeriesCount(TRUE), TRUE);
        s->SetChartImpl(new TestChartImpl);
        return s;
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

TEST(KTChartSeriesData, Defaults)
{
    CKTChartSeries plain;
    EXPECT_EQ(plain.GetGrouping(), 1);
    EXPECT_EQ(plain.m_strDefaultName, "Series");
    EXPECT_TRUE(plain.m_strName.IsEmpty());
    EXPECT_EQ(plain.GetEmptyValue(), 0.0);
    // DBL_MAX stands for "no distance measured yet", so that a first real distance is smaller.
    EXPECT_EQ(plain.GetMinXDistance(), DBL_MAX);
    EXPECT_EQ(plain.GetChartImpl(), nullptr);
    EXPECT_STREQ(plain.GetRuntimeClass()->m_lpszClassName, "CKTChartSeries");

    CKTChartVisualObject chart;
    chart.m_Type = 3;
    // A grouping of 0 takes over the chart's m_Type, here 3. Type 25 ends up with 1 even though 2
    // is passed.
    CKTChartSeries fromChart(&chart, 1, 0);
    EXPECT_EQ(fromChart.GetGrouping(), 3);
    CKTChartSeries surface(&chart, 25, 2);
    EXPECT_EQ(surface.GetGrouping(), 1);
}

TEST(KTChartSeriesData, AddFormsAndOwnership)
{
    CKTChartSeries s;
    // The cast chooses the point overload; a null point is refused with -1 and takes up no index,
    // so the next add returns 0.
    EXPECT_EQ(s.AddDataPoint(static_cast<CKTChartDataPoint*>(nullptr)), -1);
    EXPECT_EQ(s.AddDataPoint(1.0, 2.0, 3.0), 0);
    EXPECT_EQ(s.AddDataPoint(4.0, 5.0, nullptr, 77), 1);
    EXPECT_EQ(s.AddDataPoint(CString("c"), 6.0), 2);
    EXPECT_EQ(s.AddEmptyDataPoint(8.0), 3);
    EXPECT_EQ(s.AddEmptyDataPoint(CString("e")), 4);
    // Component 0 is Y and 1 is X; the third number of the three-value form lands in component 3.
    // An empty point may still carry an X, as index 3 does with 8. An index or component past the
    // end reads as empty instead of failing.
    struct Row {
        int index, component;
        bool empty;
        double value;
    } rows[] = {{0, 0, false, 1.0}, {0, 1, false, 2.0}, {0, 3, false, 3.0}, {1, 1, false, 5.0},
                {2, 0, false, 6.0}, {3, 0, true, 0.0},  {3, 1, false, 8.0}, {4, 0, true, 0.0},
                {9, 0, true, 0.0},  {0, 40, true, 0.0}};
    for (const Row& r : rows) {
        const CKTChartValue v = s.GetValue(r.index, r.component);
        EXPECT_EQ(v.isEmpty != 0, r.empty) << r.index << "/" << r.component;
        if (!r.empty) {
            EXPECT_EQ(v.value, r.value) << r.index << "/" << r.component;
        }
    }
    EXPECT_EQ(s.GetDataPointAt(1)->m_dwUserData, 77u);
    EXPECT_EQ(s.GetDataPointAt(4)->GetLabel(), "e");
    EXPECT_EQ(s.FindDataPointIndex(s.GetDataPointAt(3)), 3);
    EXPECT_EQ(s.FindDataPointIndex(nullptr), -1);
    EXPECT_TRUE(s.HasXValues());
    // The empty points fold 0 into the value range.
    EXPECT_EQ(s.GetMinValue(CHART_VALUE_Y).value, 0.0);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_Y).value, 6.0);
}

TEST(KTChartSeriesData, IgnoredEmptiesStayOutOfRanges)
{
    CKTChartSeries s;
    s.SetIgnoreEmptyValues(1);
    // The cast settles the overload, because a bare 0 converts equally well to double. With the
    // ignore mode on, this point leaves the range unset instead of folding a 0 into it.
    s.AddEmptyDataPoint(static_cast<DWORD_PTR>(0));
    EXPECT_TRUE(s.GetMinValue(CHART_VALUE_Y).isEmpty);
    s.AddDataPoint(4.0);
    // NaN and infinity are stored as points but kept out of the range, so 4 remains both its
    // minimum and its maximum.
    s.AddDataPoint(NAN);
    s.AddDataPoint(INFINITY);
    EXPECT_EQ(s.GetMinValue(CHART_VALUE_Y).value, 4.0);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_Y).value, 4.0);
}

TEST(KTChartSeriesData, MinXDistanceUsesDifferences)
{
    // The distance is the absolute gap between neighbours: 5 to -7 is 12. Equal X values give no
    // distance, since a zero gap would be useless as a width. A NaN breaks the chain: 3 and 4 on
    // either side of it are not compared.
    struct Row {
        std::vector<double> xs;
        double expected;
    } rows[] = {{{7.0, 5.0}, 2.0}, {{5.0, -7.0}, 12.0}, {{1.0, 1.0}, DBL_MAX}, {{0.0, 4.0, 5.0, 9.0}, 1.0},
                {{3.0, NAN, 4.0}, DBL_MAX}};
    for (const Row& r : rows) {
        CKTChartSeries s;
        for (double x : r.xs) s.AddDataPoint(1.0, x, nullptr);
        EXPECT_EQ(s.GetMinXDistance(), r.expected) << r.xs.size();
    }
}

TEST(KTChartSeriesData, SetValue)
{
    CKTChartSeries s;
    s.AddDataPoint(1.0);
    // Growing the array leaves entries 1 and 2 null. SetValue does not create points, so it fails
    // on them just as it does outside the array.
    s.SetDataPointArraySize(3);
    // Writing a component the point did not have extends the point and folds the value into the
    // series' Z range at once, with no recalculation call.
    EXPECT_TRUE(s.SetValue(0, CKTChartValue(9.0), CHART_VALUE_Z));
    EXPECT_TRUE(s.HasZValues());
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_Z).value, 9.0);
    EXPECT_FALSE(s.SetValue(1, CKTChartValue(2.0), CHART_VALUE_Y));  // a null entry
    EXPECT_FALSE(s.SetValue(3, CKTChartValue(2.0), CHART_VALUE_Y));
    EXPECT_FALSE(s.SetValue(-1, CKTChartValue(2.0), CHART_VALUE_Y));
    EXPECT_EQ(s.GetDataPointAt(1), nullptr);
    EXPECT_EQ(s.GetDataPointValues(1).size(), 0u);
}

TEST(KTChartSeriesData, OptimizedStorage)
{
    CKTChartSeries s;
    const std::vector<double> y = {1.0, 5.0, 3.0};
    const std::vector<double> size = {0.5};
    // The values go into arrays instead of point objects. The size list is shorter than the Y
    // list, and the missing entries read as 0.
    s.AddDataPointsOptimized(y, nullptr, &size);
    EXPECT_TRUE(s.HasOptimizedStorage());
    EXPECT_EQ(s.GetDataPointCount(), 3);
    CKTChartDataPoint* first = s.GetDataPointAt(0);
    EXPECT_EQ(first->GetValue(CHART_VALUE_SIZE).value, 0.5);
    // This call refills the object that first points to, so from here on first shows index 1. Code
    // that needs two points at once must copy values or use GetValue.
    CKTChartDataPoint* second = s.GetDataPointAt(1);
    EXPECT_EQ(first, second);  // one reused point, refilled
    EXPECT_EQ(first->GetValue(CHART_VALUE_Y).value, 5.0);
    EXPECT_EQ(first->GetValue(CHART_VALUE_SIZE).value, 0.0);  // padded
    EXPECT_EQ(s.GetDataPointAt(3), nullptr);
    // Reading by index never goes through the reused point.
    EXPECT_EQ(s.GetValue(2, CHART_VALUE_Y).value, 3.0);

    // An appended point continues the indexes. It carries a Y alone, so its size is filled with 0
    // to keep the arrays equally long.
    EXPECT_EQ(s.AddDataPoint(new CKTChartDataPoint(7.0, CHART_VALUE_Y)), 3);
    EXPECT_EQ(s.GetDataPointCount(), 4);
    EXPECT_EQ(s.GetValue(3, CHART_VALUE_SIZE).value, 0.0);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_Y).value, 7.0);

    EXPECT_TRUE(s.SetValue(1, CKTChartValue(-2.0), CHART_VALUE_Y));
    // There is no Z array in this storage and SetValue does not add one, so the write is refused.
    EXPECT_FALSE(s.SetValue(1, CKTChartValue(-2.0), CHART_VALUE_Z));
    // Emptiness is decided on reading here: the -2 written to index 1 equals the empty value, and
    // with the ignore mode on it reads as empty.
    s.m_dblEmptyValue = -2.0;
    s.SetIgnoreEmptyValues(1, FALSE);
    EXPECT_TRUE(s.GetValue(1, CHART_VALUE_Y).isEmpty);
}

TEST(KTChartSeriesData, OptimizedRemovalFollowsTheMaps)
{
    CKTChartSeries s;
    s.AddDataPointsOptimized({1.0, 2.0, 3.0, 4.0, 5.0});
    // Each rectangle's left edge records the index it was given at, which tells after the removal
    // whose rectangle it is.
    for (int i = 0; i < 5; ++i) s.SetDataPointRect(i, CKTRect(i, i + 1.0, 0.0, 1.0));
    s.SetDataPointTag(40, 4);
    // Rectangles and tags are kept by index, so they must move down with the values. Old 3 and 4
    // become 1 and 2, the tag of 4 is then found at 2, and index 3 has nothing left behind.
    s.RemoveDataPoints(1, 2);
    EXPECT_TRUE(SameValues(ValuesOf(s), {1.0, 4.0, 5.0}));
    EXPECT_EQ(s.GetDataPointRect(1).left, 3.0);
    EXPECT_EQ(s.GetDataPointRect(2).left, 4.0);
    EXPECT_TRUE(s.GetDataPointRect(3).IsNull());
    EXPECT_EQ(s.GetDataPointTag(2), 40);
    EXPECT_EQ(s.GetMinValue(CHART_VALUE_Y).value, 1.0);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_Y).value, 5.0);
}

TEST(KTChartSeriesData, RemoveBounds)
{
    // A run must lie wholly inside the points: 2 + 3 = 5 exceeds 4, so nothing is removed, not
    // even the two that exist. Negative and zero counts also change nothing.
    struct Row {
        int first, count;
        std::vector<double> expected;
    } rows[] = {
        {2, 3, {0, 1, 2, 3}}, {-1, 1, {0, 1, 2, 3}}, {1, -2, {0, 1, 2, 3}},
        {1, 0, {0, 1, 2, 3}}, {1, 2, {0, 3}},        {0, 4, {}},
    };
    for (const Row& r : rows) {
        CKTChartSeries s;
        for (int i = 0; i < 4; ++i) s.AddDataPoint(i);
        s.RemoveDataPoints(r.first, r.count);
        EXPECT_TRUE(SameValues(ValuesOf(s), r.expected)) << r.first << "," << r.count;
    }
}

TEST(KTChartSeriesData, MoveIsMemmoveLike)
{
    struct Row {
        // Destination, then count, follow the first index. {0, 2, 3} turns 0 1 2 3 4 into two gaps
        // and 0 1 2, while {1, 3, 4} grows the array to seven entries. Overlap in both directions
        // is covered, because a wrong copying order would overwrite values not yet moved.
        int first, destination, count;
    } rows[] = {{0, 2, 3}, {2, 0, 3}, {1, 3, 4}, {3, 1, 2}, {0, 0, 5}, {4, 6, 1}, {-1, 0, 1}, {0, -1, 1}, {9, 0, 1},
                // Past the cap on points: refused, nothing moves or grows.
                {0, 1000000000, 1}, {0, INT_MAX, 1}, {3, CKTChartSeries::kMaxDataPoints - 1, 2}};
    for (const Row& r : rows) {
        CKTChartSeries s;
        std::vector<double> model;
        for (int i = 0; i < 5; ++i) {
            s.AddDataPoint(i);
            model.push_back(i);
        }
        // The count is cut to the points that exist from the first index on. For a first index of
        // 9 this is negative, which is harmless because the next condition rejects that row before
        // using it.
        const int moved = std::min(r.count, 5 - r.first);
        // The cap is compared by subtracting from it, since destination + moved would overflow an
        // int at INT_MAX.
        if (r.first >= 0 && r.first < 5 && r.destination >= 0 && r.first != r.destination &&
            r.destination <= CKTChartSeries::kMaxDataPoints - moved) {
            // The run is set aside before its old slots are cleared, and it is written last, so
            // slots in both the old and the new place end up holding moved values.
            std::vector<double> run(model.begin() + r.first, model.begin() + r.first + moved);
            for (int k = 0; k < moved; ++k) model[r.first + k] = NAN;
            if (r.destination + moved > static_cast<int>(model.size())) model.resize(r.destination + moved, NAN);
            for (int k = 0; k < moved; ++k) model[r.destination + k] = run[k];
        }
        s.MoveDataPoints(r.first, r.destination, r.count);
        EXPECT_TRUE(SameValues(ValuesOf(s), model)) << r.first << "->" << r.destination << " x" << r.count;
        // No point object at two indexes.
        for (int i = 0; i < s.GetDataPointCount(); ++i) {
            for (int j = i + 1; j < s.GetDataPointCount(); ++j) {
                // Vacated slots are null and would be equal to one another, so they are left out
                // of the comparison.
                if (s.GetDataPointAt(i) != nullptr) {
                    EXPECT_NE(s.GetDataPointAt(i), s.GetDataPointAt(j));
                }
            }
        }
    }
}

TEST_F(ChartFixture, DataBuffer)
{
    CKTChartSeries* s = NewSeries();
    // A size below one is refused and leaves the buffer off. Enabling it a second time is refused
    // too, even with the same size.
    EXPECT_FALSE(s->EnableDataBuffer(TRUE, 0));
    EXPECT_FALSE(s->EnableDataBuffer(TRUE, -1));
    EXPECT_FALSE(s->IsDataBufferEnabled());
    ASSERT_TRUE(s->EnableDataBuffer(TRUE, 5));
    EXPECT_FALSE(s->EnableDataBuffer(TRUE, 5));
    EXPECT_TRUE(s->IsIndexMode());
    // Without fill-first the buffer has its full five slots from the start: each value enters at
    // the last one, index 4, and pushes the others down. After seven adds 1 and 2 have dropped
    // out.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(s->AddDataPoint(i * 1.0), 4);
    EXPECT_TRUE(SameValues(ValuesOf(*s), {3, 4, 5, 6, 7}));

    CKTChartSeries* f = NewSeries();
    // With fill-first the indexes climb 0, 1, 2 until the three slots are taken; from then on each
    // add shifts the others down and returns 2.
    ASSERT_TRUE(f->EnableDataBuffer(TRUE, 3, TRUE));
    const int expected[] = {0, 1, 2, 2, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f->AddDataPoint(i * 1.0), expected[i]);
    EXPECT_TRUE(SameValues(ValuesOf(*f), {2, 3, 4}));

    CKTChartSeries* p = NewSeries();
    // The last two arguments fill the four slots with a given value, so the points exist before
    // the first add.
    ASSERT_TRUE(p->EnableDataBuffer(TRUE, 4, FALSE, TRUE, 2.5));
    EXPECT_TRUE(SameValues(ValuesOf(*p), {2.5, 2.5, 2.5, 2.5}));
}

// A fill-first buffer longer than the laid-out X axis can show keeps its
// newest point in view: the axis counts its own slots, not the buffer's.
TEST_F(ChartFixture, AFillFirstBufferKeepsItsNewestPointInViewOfANarrowAxis)
{
    CKTChartSeries* s = NewSeries();
    ASSERT_TRUE(s->EnableDataBuffer(TRUE, 100, TRUE));
    CKTChartAxis* x = s->GetAxis(0);
    ASSERT_NE(x, nullptr);
    x->SetFixedIntervalWidth(20, 1);
    s->AddDataPoint(1.0);
    // The slot count depends on the axis' length, which is known only after a layout. Asked for
    // earlier, it would not describe the 400-pixel chart.
    chart.RecalcLayout(&gm);  // the axes get their lengths
    // The qualified name calls the base version directly and bypasses an override, so the expected
    // count comes from the axis' own length.
    const int slots = x->CKTChartAxis::GetNumberOfUnitsToDisplay(-1);
    ASSERT_GT(slots, 2);
    ASSERT_LT(slots, 50) << "a 400-pixel chart shows fewer than 50 slots of 20 pixels";
    EXPECT_EQ(s->BufferSlotsShown(*x), slots);
    // Each add moves the window along. With 18 slots, for example, its lower end would come to 50
    // - 18 - 1 = 31.
    for (int i = 2; i <= 50; ++i) s->AddDataPoint(i * 1.0);
    // Fifty points stand in slots 0..49: the window ends at the newest.
    EXPECT_DOUBLE_EQ(x->GetMinDisplayedValue(), 50.0 - slots - 1.0);
    EXPECT_DOUBLE_EQ(x->GetMinScrollValue(), 0.0);
    // The scroll range spans the buffer's 100 slots, 0 to 99, although just 50 of them hold
    // points.
    EXPECT_DOUBLE_EQ(x->GetMaxScrollValue(), 99.0);
}

// Across an indexed X axis of fixed-width intervals the Y axis asks each
// series for its visible window before it reads the series' range: a move
// of the X axis that told no series still scales Y to what is shown.
TEST_F(ChartFixture, AnAxisAcrossAnIndexedFixedWidthAxisReadsTheSeriesWindowAfresh)
{
    CKTChartSeries* s = NewSeries();
    // Each value equals its index, so the Y limits read off directly which points were taken in.
    for (int i = 0; i < 50; ++i) s->AddDataPoint(i * 1.0);
    CKTChartAxis* x = s->GetAxis(0);
    CKTChartAxis* y = s->GetAxis(1);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    s->SetIndexMode(TRUE);
    x->m_pIndexedSeries = s;
    chart.RecalcLayout(&gm);
    ASSERT_TRUE(x->IsIndexedSeriesMode());
    const struct {
        const char* why;
        BOOL fixedWidth;
        double low, high;
    } cases[] = {
        {"fixed-width intervals: the window 30..40 (and the next point)", TRUE, 30.0, 41.0},
        {"free intervals: the range the series folded before the move", FALSE, 0.0, 49.0},
    };
    // Each case first folds the range over the full 0..49 and then narrows the X axis behind the
    // series' back. With fixed widths the Y axis must find 30 to 41; with free intervals it keeps
    // the folded 0 to 49.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        x->SetFixedIntervalWidth(20, c.fixedWidth ? 1 : -1);
        ASSERT_TRUE(x->SetDisplayRange(0.0, 49.0));
        s->RecalcMinMaxValues();
        ASSERT_TRUE(x->SetDisplayRange(30.0, 40.0));  // nothing tells the series
        ASSERT_TRUE(y->CalcMinMaxValues());
        EXPECT_DOUBLE_EQ(y->GetMinimum(), c.low);
        EXPECT_DOUBLE_EQ(y->GetMaximum(), c.high);
    }
}

// An X axis is a value axis when its series have X values of their own,
// also when none of them lies in the axis's fixed window.
TEST_F(ChartFixture, AnXAxisTakesTheSeriesOwnXValuesEvenOutsideItsWindow)
{
    CKTChartSeries* s = NewSeries();
    // The X values 1 to 5 all miss the window 100..200. HasOwnValues must therefore look at the
    // points, because the X range is empty and would suggest that there are none.
    for (int i = 1; i <= 5; ++i) s->AddDataPoint(i * 2.0, i * 1.0, nullptr);
    auto* x = dynamic_cast<CKTChartAxisX*>(s->GetAxis(0));
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(x->SetDisplayRange(100.0, 200.0));
    s->RecalcMinMaxValues();
    ASSERT_TRUE(s->GetMinValue(CHART_VALUE_X).isEmpty) << "no point lies in the window";
    EXPECT_TRUE(s->HasOwnValues(CHART_VALUE_X));
    EXPECT_FALSE(s->HasOwnValues(CHART_VALUE_Z));
    x->UpdateXValuesState();
    EXPECT_TRUE(x->UsesNumericValues());
}

// A series that arrives with its points (a copy) brings its ranges: the
// axes scale to it without another recalculation.
TEST_F(ChartFixture, ASeriesAddedWithItsPointsBringsItsRanges)
{
    CKTChartSeries* original = NewSeries();
    for (int i = 1; i <= 5; ++i) original->AddDataPoint(i * 10.0, i * 1.0, nullptr);
    auto* copy = new CKTChartSeries(&chart, 1, 1);
    copy->SetChartImpl(new TestChartImpl);
    // The copy is filled while it is not yet in the chart, so its range stays empty until
    // AddSeries folds it. That is why the assertion has to stand before the add.
    copy->CopyFrom(*original);
    ASSERT_TRUE(copy->GetMinValue(CHART_VALUE_Y).isEmpty) << "a copy holds points, not ranges";
    chart.RemoveSeries(-1, TRUE);
    ASSERT_GE(chart.AddSeries(copy), 0);
    EXPECT_DOUBLE_EQ(copy->GetMinValue(CHART_VALUE_Y).value, 10.0);
    EXPECT_DOUBLE_EQ(copy->GetMaxValue(CHART_VALUE_Y).value, 50.0);
    EXPECT_DOUBLE_EQ(copy->GetMaxValue(CHART_VALUE_X).value, 5.0);
}

// The Y scroll range grows to the shown range even while the axis is zoomed.
TEST_F(ChartFixture, TheBuffersYScrollRangeTakesInTheShownRange)
{
    CKTChartSeries* s = NewSeries();
    ASSERT_TRUE(s->EnableDataBuffer(TRUE, 10, TRUE));
    for (double v : {2.0, 3.0}) s->AddDataPoint(v);
    chart.RecalcLayout(&gm);  // the axes get their lengths
    CKTChartAxis* y = s->GetAxis(1);
    ASSERT_NE(y, nullptr);
    const double shownLow = y->GetMinDisplayedValue(), shownHigh = y->GetMaxDisplayedValue();
    // Without this margin the later checks would prove nothing, as the shown range would coincide
    // with the data.
    ASSERT_TRUE(shownLow < 2.0 || shownHigh > 3.0) << "the shown range is wider than the data";
    y->SaveState();  // as a zoom leaves it
    // The scroll range is made narrower than the shown one, and the point added next lies inside
    // it. Growth can then come from the shown range alone. The checks read the shown limits again,
    // since the add may change them.
    y->SetScrollRange(2.5, 2.75, TRUE);
    s->AddDataPoint(2.5);
    EXPECT_DOUBLE_EQ(y->GetMinScrollValue(), std::min(2.5, y->GetMinDisplayedValue()));
    EXPECT_DOUBLE_EQ(y->GetMaxScrollValue(), std::max(2.75, y->GetMaxDisplayedValue()));
    EXPECT_LE(y->GetMinScrollValue(), y->GetMinDisplayedValue());
    EXPECT_GE(y->GetMaxScrollValue(), y->GetMaxDisplayedValue());
}

// A fill-first buffer whose points were removed fills again from the start.
TEST_F(ChartFixture, AFillFirstBufferFillsAgainAfterItsPointsAreRemoved)
{
    CKTChartSeries* f = NewSeries();
    ASSERT_TRUE(f->EnableDataBuffer(TRUE, 3, TRUE));
    for (int i = 0; i < 5; ++i) f->AddDataPoint(i * 1.0);
    f->RemoveDataPoints(0, 3);
    EXPECT_EQ(f->GetDataPointCount(), 0);
    // Starts at -2 because -1 is what a failed add returns; a leftover -2 means that the call did
    // not return at all.
    int index = -2;
    EXPECT_NO_THROW(index = f->AddDataPoint(7.0));
    EXPECT_EQ(index, 0);
    // The refilled buffer counts up from 0 and holds two points, not three: removal also resets
    // how far it was filled.
    EXPECT_EQ(f->AddDataPoint(8.0), 1);
    EXPECT_TRUE(SameValues(ValuesOf(*f), {7, 8}));
}

// Removing or moving points lays the chart out again at its next paint.
TEST_F(ChartFixture, RemovingOrMovingPointsMakesTheChartDirty)
{
    CKTChartSeries* s = NewSeries();
    for (double v : {1.0, 2.0, 3.0, 4.0}) s->AddDataPoint(v);
    const std::function<void()> changes[] = {[&] { s->RemoveDataPoints(0, 1); }, [&] { s->MoveDataPoints(0, 1, 1); }};
    for (const auto& change : changes) {
        // Adding the points, and then the first change, leaves the chart dirty, so the flag is
        // cleared before each change to show that this one sets it.
        chart.SetDirty(FALSE, FALSE);
        change();
        EXPECT_TRUE(chart.IsDirty());
    }
}

// A Y value with a format and user data, and an empty point with a category
// that reaches the X axis.
TEST_F(ChartFixture, PointsAddedWithFormatUserDataOrCategory)
{
    CKTChartSeries* s = NewSeries();
    DAVIChartFormatSeries format;
    const int index = s->AddDataPoint(5.0, &format, DWORD_PTR(42));
    ASSERT_EQ(index, 0);
    EXPECT_EQ(s->GetDataPointAt(0)->m_dwUserData, DWORD_PTR(42));
    EXPECT_NE(s->GetDataPointAt(0)->GetFormat(), nullptr);
    // The category goes to two places: the point's label and the X axis' list, at the same index
    // as the point. The size is asserted first because reading past the end of the array would
    // fail.
    const int empty = s->AddEmptyDataPoint(CString("Thursday"));
    auto* axis = dynamic_cast<CKTChartAxisX*>(s->GetAxis(0));
    ASSERT_NE(axis, nullptr);
    ASSERT_GT(axis->m_arCategories.GetSize(), empty);
    EXPECT_EQ(axis->m_arCategories[empty], CString("Thursday"));
}

TEST_F(ChartFixture, AStacked100RangeIsRefoldedWithTheWholeStackBeforeALayout)
{
    CKTChartSeries* a = NewSeries();
    CKTChartSeries* b = NewSeries();
    a->m_nType = b->m_nType = 3;
    // Folded while its stack held only itself: -100 %.
    a->AddDataPoint(-1.0);
    b->AddDataPoint(3.0);
    // Alone in its stack, -1 is the whole of it, -100 percent. Once the 3 of the other series is
    // counted, the magnitudes sum to 4 and the share is -25, which the layout has to work out
    // afresh.
    EXPECT_DOUBLE_EQ(a->GetMinValue(CHART_VALUE_Y).value, -100.0);
    chart.RecalcLayout(&gm);
    EXPECT_DOUBLE_EQ(a->GetMinValue(CHART_VALUE_Y).value, -25.0);
    // Going by its use here, the flag is TRUE once a layout has refolded the range and FALSE again
    // after a new point.
    EXPECT_TRUE(a->IsRangeDirty());
    // Once per change: the next layout keeps the range; a new point refolds.
    a->SetMinValue(CKTChartValue(-50.0), CHART_VALUE_Y);
    chart.RecalcLayout(&gm);
    EXPECT_DOUBLE_EQ(a->GetMinValue(CHART_VALUE_Y).value, -50.0);
    a->AddDataPoint(1.0);
    EXPECT_FALSE(a->IsRangeDirty());
    chart.RecalcLayout(&gm);
    EXPECT_DOUBLE_EQ(a->GetMinValue(CHART_VALUE_Y).value, -25.0);
}

// Optimized values stand at their indexes: the X axis scrolls through them
// and the Y axis keeps its scale.
TEST_F(ChartFixture, OptimizedValuesShowTheXScrollBarAndFixTheYScale)
{
    CKTChartSeries* s = NewSeries();
    s->AddDataPointsOptimized({1.0, 2.0, 3.0});
    // Some series types fall back to ordinary points, for which the axis settings below would not
    // be the ones under test.
    ASSERT_TRUE(s->HasOptimizedStorage());
    EXPECT_TRUE(s->GetAxis(0)->m_bShowScrollBar);
    EXPECT_FALSE(s->GetAxis(1)->CanZoom());
    EXPECT_FALSE(s->GetAxis(1)->CanScroll());
}

// An axis that cuts out empty stretches cuts them again when a series is
// bound to it and when the series' empty-value rule changes.
TEST_F(ChartFixture, AutomaticScaleBreaksFollowTheSeriesAxesAndEmptyValueRule)
{
    CKTChartAxis* y = chart.GetChartAxis(0);
    y->m_bEnableScaleBreaks = 1;
    y->m_bEnableScroll = 0;
    CKTChartSeries* s = NewSeries();
    for (double v : {1.0, 2.0, 3.0, 1000.0, 1001.0}) s->AddDataPoint(v);
    ASSERT_TRUE(y->IsScaleBreakEnabled());
    // Adding the points does not cut the axis by itself. Binding the series does, and the stretch
    // between 3 and 1000 then leaves two parts.
    EXPECT_TRUE(y->GetScaleParts().empty());
    s->SetAxis(y, 1);
    EXPECT_EQ(y->GetScaleParts().size(), 2u);
    // Clears the parts again, so that the two found after the next call can only come from the
    // changed empty-value rule.
    y->BuildScaleParts();  // no manual breaks: no parts
    ASSERT_TRUE(y->GetScaleParts().empty());
    s->SetIgnoreEmptyValues(1);
    EXPECT_EQ(y->GetScaleParts().size(), 2u);
}

TEST(KTChartSeriesData, BulkAdds)
{
    CKTChartSeries s;
    const std::vector<double> y = {1.0, 2.0, 3.0};
    const std::vector<double> x = {10.0, 20.0};
    const std::vector<double> size = {7.0};
    s.AddDataPoints(y, &x, &size);
    EXPECT_EQ(s.GetDataPointCount(), 3);
    EXPECT_TRUE(s.HasXValues());
    EXPECT_TRUE(s.HasZValues());
    // An X list that is too short leaves the remaining points with an empty X, not with the 0 that
    // optimized storage fills in. The sizes count as Z values for HasZValues.
    EXPECT_TRUE(s.GetValue(2, CHART_VALUE_X).isEmpty);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_X).value, 20.0);
    s.AddDataPoints({});
    EXPECT_EQ(s.GetDataPointCount(), 3);

    // Type 23 does not take the optimized storage; its values are added as ordinary points, so
    // none is lost.
    CKTChartSeries deep(nullptr, 23, 1);
    deep.AddDataPointsOptimized(y);
    EXPECT_FALSE(deep.HasOptimizedStorage());
    EXPECT_EQ(deep.GetDataPointCount(), 3);
}

TEST(KTChartSeriesData, CopyDataPoints)
{
    // Declared before the series so that it still exists when the series' destruction releases the
    // shape.
    int alive = 0;
    CKTChartSeries s;
    s.AddDataPoint(1.0);
    s.SetDataPointArraySize(2);
    s.GetDataPointAt(0)->SetLinkedObject(new TestShape(&alive));
    CArray<CKTChartDataPoint*, CKTChartDataPoint*> copies;
    s.CopyDataPointsTo(copies);
    ASSERT_EQ(copies.GetSize(), 2);
    EXPECT_EQ(copies[0]->GetValue(CHART_VALUE_Y).value, 1.0);
    EXPECT_EQ(copies[0]->GetLinkedObject(), nullptr);
    // A null entry is copied as a point without components, so the copies have no null entries and
    // keep their indexes.
    EXPECT_EQ(copies[1]->GetComponentCount(), 0);
    // The copies belong to the caller. One shape is still alive afterwards, as the copies did not
    // take over the linked object.
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) delete copies[i];
    EXPECT_EQ(alive, 1);
}

TEST(KTChartDataPointCopy, ShapeAndKeptFields)
{
    int alive = 0;
    CKTChartDataPoint source(3.0, CHART_VALUE_Y);
    CKTChartDataPoint target(1.0, CHART_VALUE_Y);
    target.SetLinkedObject(new TestShape(&alive));
    target.m_rectLabel = CKTRect(1.0, 2.0, 3.0, 4.0);
    target.m_ptLabelAnchor = CKTPoint(5.0, 6.0);
    target.SetExtraValue(12);
    // Values and the linked object follow the source, which has none, so the target's shape is
    // deleted. The label's rectangle and anchor and the extra value stay as they were in the
    // target.
    target.CopyFrom(source);
    EXPECT_EQ(alive, 0);  // the target's shape does not outlive a copy of a point without one
    EXPECT_EQ(target.GetLinkedObject(), nullptr);
    EXPECT_EQ(target.GetValue(CHART_VALUE_Y).value, 3.0);
    EXPECT_EQ(target.m_rectLabel, CKTRect(1.0, 2.0, 3.0, 4.0));
    EXPECT_EQ(target.m_ptLabelAnchor, CKTPoint(5.0, 6.0));
    EXPECT_EQ(target.GetExtraValue(), 12);
}

TEST(KTChartDataPointCopy, DisplayValues)
{
    CKTChartDataPoint p(4.0, CHART_VALUE_Y);
    EXPECT_EQ(p.GetDisplayValue(CHART_VALUE_Y).value, 4.0);
    // A display value hides the stored one without changing it; this is what an animation sets
    // while it runs.
    p.SetDisplayValue(CKTChartValue(2.0), CHART_VALUE_Y);
    EXPECT_EQ(p.GetDisplayValue(CHART_VALUE_Y).value, 2.0);
    EXPECT_TRUE(p.GetDisplayValue(CHART_VALUE_X).isEmpty);
    // Writing the size, component 3, extends the point to four components, with those skipped left
    // empty. It also drops the display values, so that a stale one does not hide the new data.
    p.SetValue(CKTChartValue(9.0), CHART_VALUE_SIZE);
    EXPECT_EQ(p.GetComponentCount(), 4);
    EXPECT_TRUE(p.GetValue(CHART_VALUE_X).isEmpty);
    EXPECT_FALSE(p.HasDisplayValues());
    EXPECT_EQ(p.GetDisplayValue(CHART_VALUE_Y).value, 4.0);
}

TEST(KTChartSeriesFactory, KindsAndRenderersByChartType)
{
    // Series class and renderer are chosen separately: types 1 and 23 share the line series but
    // draw differently, while type 20 has a series of its own and borrows the line renderer.
    struct Row {
        int type;
        const char* series;
        const char* renderer;
    } rows[] = {{1, "CKTChartLineSeries", "CKTLineChartImpl"},  {23, "CKTChartLineSeries", "CKTLineChart3DImpl"},
                {11, "CKTChartAreaSeries", "CKTAreaChartImpl"}, {24, "CKTChartAreaSeries", "CKTAreaChart3DImpl"},
                {8, "CKTChartBarSeries", "CKTBarChartImpl"},   {9, "CKTChartBarSeries", "CKTBarChartImpl"},
                {28, "CKTChartBarSeries", "CKTBarChartImpl"},  {10, "CKTChartHistogramSeries", "CKTHistogramChartImpl"},
                {2, "CKTChartPieSeries", "CKTPieChartImpl"},   {3, "CKTChartPieSeries", "CKTPieChartImpl"},
                {19, "CKTChartPieSeries", "CKTTorusChartImpl"}, {17, "CKTChartDoughnutSeries", "CKTDoughnutChartImpl"},
                {18, "CKTChartDoughnutSeries", "CKTDoughnutChartImpl"},
                {26, "CKTChartDoughnutSeries", "CKTDoughnutChartImpl"}, {13, "CKTChartBubbleSeries", "CKTBubbleChartImpl"},
                {4, "CKTChartPyramidSeries", "CKTPyramidChartImpl"}, {5, "CKTChartPyramidSeries", "CKTPyramidChartImpl"},
                {6, "CKTChartFunnelSeries", "CKTFunnelChartImpl"},   {7, "CKTChartFunnelSeries", "CKTFunnelChartImpl"},
                {16, "CKTChartPolarSeries", "CKTPolarChartImpl"},   {20, "CKTChartTernarySeries", "CKTLineChartImpl"},
                {12, "CKTChartStockSeries", "CKTStockChartImpl"},   {27, "CKTChartBoxPlotSeries", "CKTBoxPlotChartImpl"},
                {25, "CKTChartSurfaceSeries", "CKTSurfaceChart3DImpl"}, {21, "CKTChartBarSeries", "CKTBarChart3DImpl"},
                {22, "CKTChartBarSeries", "CKTBarChart3DImpl"}, {29, "CKTChartBarSeries", "CKTBarChart3DImpl"}};
    CKTChartVisualObject chart;
    for (const Row& r : rows) {
        CKTChartSeries* s = chart.CreateSeries(r.type, 1);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->GetRuntimeClass()->m_lpszClassName, r.series) << r.type;
        if (r.renderer == nullptr) {
            EXPECT_EQ(s->GetChartImpl(), nullptr);
        } else {
            EXPECT_STREQ(s->GetChartImpl()->GetRuntimeClass()->m_lpszClassName, r.renderer) << r.type;
        }
        // CreateSeries does not add the series to the chart, so the test has to delete it.
        delete s;
    }
    // Made by name, as a copy would be.
    for (const char* name : {"CKTChartLineSeries", "CKTChartAreaSeries", "CKTChartSurfaceSeries"}) {
        // Creation by name needs a registered class with a default constructor, so these series
        // must be able to exist without a chart.
        CObject* made = CRuntimeClass::FromName(name)->CreateObject();
        EXPECT_NE(dynamic_cast<CKTChartSeries*>(made), nullptr) << name;
        delete made;
    }
}

TEST(KTChartSeriesAxes, BindingWithAndWithoutAChart)
{
    CKTChartVisualObject chart;
    CKTChartAxis* x = chart.GetChartAxis(2);
    // Without a chart only the pointers are stored.
    CKTChartSeries loose;
    loose.SetAxes(x, chart.GetChartAxis(0), nullptr);
    EXPECT_EQ(loose.GetAxis(0), x);

    // The expected values alternate on one shared axis, so each binding has to set the flag
    // itself; a value left by the previous row would be wrong.
    struct Row {
        int type;
        BOOL between;
    } rows[] = {{11, FALSE}, {8, TRUE}, {14, FALSE}, {1, TRUE}};
    for (const Row& r : rows) {
        CKTChartSeries s(&chart, r.type, 1);
        s.SetAxis(x, 0);
        EXPECT_EQ(x->IsDisplayDataBetweenTickMarks() != FALSE, r.between != FALSE) << r.type;
    }
    CKTChartSeries s(&chart, 1, 1);
    s.SetAxes(x, chart.GetChartAxis(0), nullptr);
    // Looks for the slot that holds the first axis and puts the second there. The later call names
    // an axis that is in no slot, and the bindings stay as they are.
    s.ReplaceAxis(chart.GetChartAxis(0), chart.GetChartAxis(1));
    EXPECT_EQ(s.GetAxis(1), chart.GetChartAxis(1));
    s.ReplaceAxis(chart.GetChartAxis(4), chart.GetChartAxis(3));  // not bound: nothing
    EXPECT_EQ(s.GetAxis(0), x);

    // The text is kept in the point's label, so it fails while there is no point at index 0.
    EXPECT_FALSE(s.SetCategoryText("none", 0));
    s.AddDataPoint(1.0);
    EXPECT_TRUE(s.SetCategoryText("first", 0));
    EXPECT_EQ(s.GetDataPointAt(0)->GetLabel(), "first");
}

TEST(KTChartSeriesData, SeriesShapesAndFormulasWriteNothingToAnArchive)
{
    CKTChartVisualObject chart;
    auto* line = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(line);
    for (double v : {1.0, 2.0, 3.0}) line->AddDataPoint(v);
    auto* trend = new CKTChartTrendFormula;
    trend->AddInputSeries(line);
    CKTChartAreaSeries area(&chart, 11, 1);
    area.AddDataPoint(4.0);
    CKTChartLongSeries longData(&chart, 10, 10);
    longData.AddDataPoints({1.0, 2.0});
    CKTChartHistoricalLineSeries history(&chart, 4, 1.0);
    CKTChartErrorBarsSeries bars(&chart);
    CKTChartShape3DCube cube(CKTPoint(0, 0), CKTPoint(1, 0), CKTPoint(0, 1), CKTPoint(1, 1), 0.0, 1.0);
    CKTChartShape3DWall wall;
    CKTChartVirtualFormula virtualFormula;
    CObject* objects[] = {line, trend, &area, &longData, &history, &bars, &cube, &wall, &virtualFormula};
    for (CObject* object : objects) {
        // A fresh file for each object, so that its length belongs to that object alone.
        CMemFile file;
        {
            CArchive archive(&file, CArchive::store);
            object->Serialize(archive);
            // The archive buffers what it is given; closing it flushes everything to the file,
            // without which a length of zero would prove nothing.
            archive.Close();
        }
        EXPECT_EQ(file.GetLength(), 0u) << object->GetRuntimeClass()->m_lpszClassName;
    }
    // The formula was added to no chart, so it is deleted here, while its input series still
    // exists.
    delete trend;
}
