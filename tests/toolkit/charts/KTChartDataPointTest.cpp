// Chart data points: components, own format, copies and ownership.
#include <gtest/gtest.h>

#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTChartDataPoint.h"

namespace {

// Checks what a chart data point stores, what it copies and what it owns. Values sit in numbered
// components, and a component that was never set reads as empty. A format passed in is copied,
// while a linked object is taken over and deleted by the point. CountedObject makes that deletion
// visible by keeping a count of its live instances in an integer of the test.
class CountedObject : public CObject {
public:
    explicit CountedObject(int& alive) : m_alive(alive) { ++m_alive; }
    ~CountedObject() override { --m_alive; }

private:
    // Refers to the test's own counter, which must outlive the object because the destructor still
    // writes to it.
    int& m_alive;
};

}  // namespace

TEST(KTChartDataPoint, ThreeValuesGoToComponentsOneZeroAndThree)
{
    // The first number goes to X, the second to Y and the third to the size, so Z stays empty
    // between filled components.
    CKTChartDataPoint point("Q1", 2.0, 5.0, 7.0, 99);
    EXPECT_EQ(point.GetFormat(), nullptr);
    EXPECT_STREQ(point.GetLabel(), "Q1");
    EXPECT_EQ(point.m_dwUserData, 99u);
    struct Row {
        int component;
        BOOL empty;
        double value;
    } rows[] = {{CHART_VALUE_Y, FALSE, 5.0}, {CHART_VALUE_X, FALSE, 2.0}, {CHART_VALUE_Z, TRUE, 0.0},
                {CHART_VALUE_SIZE, FALSE, 7.0}, {4, TRUE, 0.0}, {-1, TRUE, 0.0}};
    for (const Row& row : rows) {
        // A gap, an index past the last component and a negative index all give an empty value
        // holding 0.0, so reading needs no range check by the caller.
        const CKTChartValue v = point.GetValue(row.component);
        EXPECT_EQ(v.isEmpty, row.empty) << row.component;
        EXPECT_EQ(v.value, row.value) << row.component;
    }
    EXPECT_EQ(point.GetCustomValue(), -1);
    EXPECT_EQ(point.m_nSmartLabelAngle, -1);
    // The largest finite double, which can be compared exactly because it is stored and never
    // calculated.
    EXPECT_EQ(point.m_dblSmartLabelDistance, 1.7976931348623157e308);
}

TEST(KTChartDataPoint, OwnFormatIsACopy)
{
    auto* callers = new DAVIChartFormatSeries;
    callers->m_markerFormat.m_options.m_shape = 5;
    // The point is on the heap so that it can be destroyed while the caller's format is still in
    // use.
    auto* point = new CKTChartDataPoint(3.0, CHART_VALUE_Y, 0, callers);
    ASSERT_NE(point->GetFormat(), nullptr);
    EXPECT_NE(point->GetFormat(), callers);
    EXPECT_EQ(point->GetFormat()->m_markerFormat.m_options.m_shape, 5);
    delete point;  // frees its copy only
    // Reading the caller's format after the point is gone shows that the two did not share it.
    EXPECT_EQ(callers->m_markerFormat.m_options.m_shape, 5);
    delete callers;
}

// The cap itself is a valid index. Refused calls leave the storage untouched, so the count is
// still 0 after them.
TEST(KTChartDataPoint, ComponentsBeyondTheCapAreRefused)
{
    CKTChartDataPoint point;
    EXPECT_FALSE(point.SetValue(1.0, -1));
    EXPECT_FALSE(point.SetValue(1.0, CKTChartDataPoint::kMaxComponent + 1));
    EXPECT_EQ(point.GetComponentCount(), 0);
    EXPECT_TRUE(point.SetValue(1.0, CKTChartDataPoint::kMaxComponent));
    // Setting one high component extends the storage up to it, so the count is the highest index
    // plus one, not the number of values set.
    EXPECT_EQ(point.GetComponentCount(), CKTChartDataPoint::kMaxComponent + 1);
}

// The label rectangle and its anchor do not come along, but the connector's start does. The format
// is duplicated, so both points can be destroyed independently.
TEST(KTChartDataPoint, CopyTakesValuesLabelAndFormatButNotTheScreenRectangle)
{
    DAVIChartFormatSeries format;
    CKTChartDataPoint source("East", 1.0, 2.0, 3.0, 5, &format);
    source.SetCustomValue(4);
    source.m_rectLabel = CKTRect(1, 2, 3, 4);
    source.m_ptLabelAnchor = CKTPoint(9, 9);
    source.m_ptConnectorStart = CKTPoint(5, 6);
    CKTChartDataPoint target(8.0, CHART_VALUE_Z);
    target.CopyFrom(source);
    EXPECT_STREQ(target.GetLabel(), "East");
    EXPECT_EQ(target.GetValue(CHART_VALUE_SIZE).value, 3.0);
    // The target's old Z value of 8.0 is gone: a copy replaces the whole set of components and
    // does not merge into it.
    EXPECT_TRUE(target.GetValue(CHART_VALUE_Z).isEmpty);
    EXPECT_EQ(target.GetCustomValue(), 4);
    EXPECT_NE(target.GetFormat(), nullptr);
    EXPECT_NE(target.GetFormat(), source.GetFormat());
    EXPECT_EQ(target.m_rectLabel, CKTRect());
    EXPECT_EQ(target.m_ptLabelAnchor, CKTPoint());
    EXPECT_EQ(target.m_ptConnectorStart, CKTPoint(5, 6));

    CKTChartDataPoint plain(1.0, CHART_VALUE_Y);
    // Copying from a point without its own format also removes the one the target had.
    target.CopyFrom(plain);
    EXPECT_EQ(target.GetFormat(), nullptr);
}

TEST(KTChartDataPoint, LinkedObjectIsOwned)
{
    int alive = 0;
    {
        CKTChartDataPoint point;
        point.SetLinkedObject(new CountedObject(alive));
        // The second object is created before the call, so two are alive for a moment. The setter
        // then deletes the first, which brings the count back to 1.
        point.SetLinkedObject(new CountedObject(alive));
        EXPECT_EQ(alive, 1);
    }
    // Leaving the inner scope destroyed the point and with it the remaining object. The counter is
    // declared outside that scope so that it can still be read.
    EXPECT_EQ(alive, 0);
}
