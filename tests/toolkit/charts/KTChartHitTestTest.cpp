// The chart's hit test: what the rectangles of the last layout report
// under a point, for the parts the mask asks for.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Every bit is set, so the mask leaves out no part.
constexpr DWORD kAll = 0xFFFFFFFF;

// Both series start with the value 2, so their first points fall on the same spot; the overlap
// test needs this.
struct HitFixture : ::testing::Test {
    HitFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        chart.m_strChartTitle = "Title";
        first = AddTestSeries(chart, "First", {2.0, 4.0, 6.0});
        second = AddTestSeries(chart, "Second", {2.0, 5.0, 1.0});
        Layout();
    }
    // The order matters: the chart's layout sets the plot area, the renderers then place their
    // points in it, and only then is the dirty flag cleared. While the flag is set the hit test
    // refuses to answer.
    void Layout()
    {
        chart.RecalcLayout(&gm);
        for (int i = 0; i < chart.GetDataCount(); ++i) {
            CKTChartSeries* s = chart.SeriesAt(i);
            s->GetChartImpl()->OnCalcScreenPositions(&gm, chart.m_rectPlotArea, s);
        }
        chart.SetDirty(FALSE);
    }
    // Also expects the call to succeed when nothing lies under the point. A miss is a success with
    // type 0, not a FALSE result.
    DAVIChartHitInfo Hit(const CKTPoint& p, DWORD mask)
    {
        DAVIChartHitInfo hit;
        EXPECT_TRUE(chart.HitTestWithMask(p, &hit, mask));
        return hit;
    }
    // Reads the first screen point without a check, so the chart must have been laid out.
    CKTPoint PointOf(const CKTChartSeries* s, int i) const { return s->GetDataPoint(i)->m_arScreenPoints[0]; }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartSeries* first = nullptr;
    CKTChartSeries* second = nullptr;
};

}  // namespace

TEST_F(HitFixture, DirtyChartOrNoRecordHitsNothing)
{
    chart.SetDirty(TRUE);
    DAVIChartHitInfo hit;
    // Values that no real hit would leave here, so the checks below show that a refused call does
    // not touch the record.
    hit.m_hitType = 77;
    hit.m_nIndex1 = 5;
    EXPECT_FALSE(chart.HitTestWithMask(chart.m_rectTitle.CenterPoint(), &hit, kAll));
    EXPECT_EQ(hit.m_hitType, 77);
    EXPECT_EQ(hit.m_nIndex1, 5);
    chart.SetDirty(FALSE);
    EXPECT_FALSE(chart.HitTestWithMask(chart.m_rectTitle.CenterPoint(), nullptr, kAll));
    // The dirty flag is already cleared, so the thumbnail mode alone makes this call fail.
    chart.m_bThumbnailMode = TRUE;
    EXPECT_FALSE(chart.HitTestWithMask(chart.m_rectTitle.CenterPoint(), &hit, kAll));
}

TEST_F(HitFixture, PartsByMask)
{
    const CKTPoint title = chart.m_rectTitle.CenterPoint();
    const CKTPoint legend(chart.m_rectLegend.left + 1.0, chart.m_rectLegend.top + 1.0);  // inside the padding
    const CKTSize pad = chart.m_legendAreaFormat.m_szContentPadding;
    const CKTPoint entry = CKTPoint(chart.m_rectLegend.left + pad.cx + 5.0, chart.m_rectLegend.top + pad.cy + 4.0);
    const CKTPoint plot(chart.m_rectPlotArea.right - 1.0, chart.m_rectPlotArea.top + 1.0);
    const DWORD tooltip = chart.m_dwTooltipHitMask;
    // A part that the mask leaves out does not give a miss. The answer falls back to a wider part:
    // the legend for an entry, or 2 for a spot inside the chart, even though the mask 64 does not
    // hold that bit. Only a point outside the chart gives 0.
    struct Row {
        const char* what;
        CKTPoint point;
        DWORD mask;
        int code;
        int index1;
        int index2;
    } rows[] = {
        {"outside", CKTPoint(500.0, 10.0), kAll, 0, -1, -1},
        {"title", title, kAll, 64, -1, -1},
        {"title unasked", title, tooltip, 2, -1, -1},
        {"legend", legend, kAll, 16, -1, -1},
        {"legend entry", entry, kAll, 32, 0, -1},
        {"legend without entries", entry, 16, 16, -1, -1},
        {"legend under the tooltip mask", entry, tooltip, 2, -1, -1},
        {"point of the second series", PointOf(second, 2), kAll, 512, 1, 2},
        {"plot", plot, 256, 256, 2, 0},
        {"plot unasked", plot, 64, 2, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const DAVIChartHitInfo hit = Hit(row.point, row.mask);
        EXPECT_EQ(hit.m_hitType, row.code);
        EXPECT_EQ(hit.m_nIndex1, row.index1);
        EXPECT_EQ(hit.m_nIndex2, row.index2);
    }
    // The one-off mask is given back.
    EXPECT_EQ(chart.m_dwHitTestMask, 0u);
}

TEST_F(HitFixture, OverlappingSeriesTheHigherSlotWins)
{
    // Both series have their first point at 2.
    ASSERT_EQ(PointOf(first, 0), PointOf(second, 0));
    const DAVIChartHitInfo hit = Hit(PointOf(first, 0), 0x200);
    EXPECT_EQ(hit.m_hitType, 0x200);
    EXPECT_EQ(hit.m_nIndex1, 1);
    EXPECT_EQ(hit.m_nIndex2, 0);
}

TEST_F(HitFixture, AxisLabelsHitAsAxis)
{
    const CKTChartAxis* y = chart.GetChartAxis(0);
    // The middle of the labels counts as the axis itself, and the first index tells which axis it
    // is.
    const DAVIChartHitInfo hit = Hit(y->GetLabelsRect().CenterPoint(), 0x4);
    EXPECT_EQ(hit.m_hitType, 0x4);
    EXPECT_EQ(hit.m_nIndex1, 0);
}

TEST_F(HitFixture, DataTableRowsAndColumns)
{
    chart.m_bShowDataTable = TRUE;
    // The table gets its rectangle and row height from the layout, so switching it on is not
    // enough.
    Layout();
    const CKTRect table = chart.m_rectDataTable;
    ASSERT_FALSE(table.IsEmpty());
    const double row = chart.m_dblDataTableRowHeight;
    ASSERT_GT(row, 0.0);
    // The columns of the table stand under the points, so a point's x also picks its column.
    const double secondX = PointOf(first, 1).x;
    struct Row {
        double x, y;
        int index1, index2;
    } rows[] = {
        {secondX, table.top + 0.5 * row, 0, 1},
        {secondX, table.top + 1.5 * row, 1, 1},
        {PointOf(first, 2).x, table.top + 1.5 * row, 1, 2},
    };
    for (const Row& r : rows) {
        const DAVIChartHitInfo hit = Hit(CKTPoint(r.x, r.y), 0x10000);
        EXPECT_EQ(hit.m_hitType, 0x10000);
        EXPECT_EQ(hit.m_nIndex1, r.index1) << r.y;
        EXPECT_EQ(hit.m_nIndex2, r.index2) << r.x;
    }
    // Below the last row: the table, no series.
    chart.m_dblDataTableRowHeight = row / 4.0;
    const DAVIChartHitInfo below = Hit(CKTPoint(secondX, table.bottom - 1.0), 0x10000);
    EXPECT_EQ(below.m_hitType, 0x10000);
    EXPECT_EQ(below.m_nIndex1, -1);
}

TEST_F(HitFixture, ScrollOffsetShiftsThePoint)
{
    const CKTPoint title = chart.m_rectTitle.CenterPoint();
    chart.m_ptScrollOffset = CKTPoint(0.0, 1000.0);
    // The offset is added to the point before the search, so a point 1000 above the title lands on
    // it. The title's own spot then moves 1000 down, far outside the 300 high chart.
    EXPECT_EQ(Hit(title - CKTPoint(0.0, 1000.0), kAll).m_hitType, 64);
    EXPECT_EQ(Hit(title, kAll).m_hitType, 0);
}

TEST(KTChartHitTest3D, TheNearerSeriesWins)
{
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    chart.m_Category = 21;
    // The smaller number is the nearer one.
    const double depths[] = {1.0, 5.0};
    for (double depth : depths) {
        CKTChartSeries* s = AddTestSeries(chart, "S", {1.0});
        // No layout is run. Both series get the same square by hand, so the depth alone can decide
        // between them.
        s->GetDataPoint(0)->m_rectScreenBounds = CKTRect(100.0, 110.0, 100.0, 110.0);
        static_cast<TestChartImpl*>(s->GetChartImpl())->m_depth = depth;
    }
    chart.SetDirty(FALSE);
    DAVIChartHitInfo hit;
    // Renderers that made no shapes: no answer.
    EXPECT_FALSE(chart.HitTestWithMask(CKTPoint(105.0, 105.0), &hit, 0x200));
    for (int i = 0; i < 2; ++i) static_cast<TestChartImpl*>(chart.SeriesAt(i)->GetChartImpl())->m_shapes = 1;
    // A fresh record, so that nothing from the refused call can pass for a result.
    hit = DAVIChartHitInfo();
    EXPECT_TRUE(chart.HitTestWithMask(CKTPoint(105.0, 105.0), &hit, 0x200));
    EXPECT_EQ(hit.m_hitType, 0x200);
    EXPECT_EQ(hit.m_nIndex1, 0);  // nearer, though in the lower slot
    // With 0.5 against 1 the second series is now in front, which shows that the depth decides and
    // not the slot.
    static_cast<TestChartImpl*>(chart.SeriesAt(1)->GetChartImpl())->m_depth = 0.5;
    EXPECT_TRUE(chart.HitTestWithMask(CKTPoint(105.0, 105.0), &hit, 0x200));
    EXPECT_EQ(hit.m_nIndex1, 1);
}
