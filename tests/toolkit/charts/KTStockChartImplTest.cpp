// The multi-value and stock series and the stock renderer: candles and
// bars up, down and equal, rectangles at layout, ranges over the four
// prices, line kinds, tooltips and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartStockSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTStockChartImpl.h"
#include "toolkit/core/KTBrush.h"

namespace kt_stock_chart_impl_test {

namespace {

// A row of kStockCases, the table in the included file. ItemsFollowTheTable turns a row into a
// record and a bar setting, lays the chart out and compares the item, the point's rectangle and a
// hit with the remaining fields.
struct StockCase {
    const char* name;
    // In the order open, high, low, close, as the test hands them on to AddRecord.
    double prices[4];
    int kind, percent;
    double half;
    BOOL up;
    // These are prices, not pixels: the test sends them through ValueToPoint. For a candle they
    // are the two ends of the body, in either order; for the other kinds they are the heights of
    // the left and the right tick.
    double left, right;
};

#include "generated/stock_items_table.inc"

constexpr double kTolerance = 1e-6;

// gtest builds a new fixture for each test, so settings made on the chart don't carry over to the
// next one. The usual order is Add, then AddRecord, then Layout, since screen points, items and
// drawing are read from the laid out chart.
struct StockFixture : ::testing::Test {
    // CKTRect takes left, right, top, bottom, so the chart is 400 wide and 300 high.
    StockFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    CKTChartStockSeries* Add(int kind = CKTBaseChartStockSeries::kCandles)
    {
        chart.m_Category = 12;
        // The cast is unchecked: it relies on CreateSeries returning a stock series for category
        // 12. The fixture hands the series to the chart and never deletes it itself.
        auto* s = static_cast<CKTChartStockSeries*>(chart.CreateSeries(12, 1));
        chart.AddSeries(s);
        s->m_nKind = kind;
        return s;
    }
    static void AddRecord(CKTChartStockSeries* s, double o, double h, double l, double c)
    {
        CKTChartStockData record;
        record.open = o;
        record.high = h;
        record.low = l;
        record.close = c;
        // The count is read before the record is appended, so the records of a new series get x =
        // 0, 1, 2 and so on.
        record.x = s->GetDataPointCount();
        s->AddStockData(record);
    }
    void Layout() { LayoutChartSeries(chart, gm); }
    std::vector<std::string> Draw(CKTChartSeries* s) { return RecordSeriesDrawing(s); }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

TEST_F(StockFixture, ItemsFollowTheTable)
{
    for (const StockCase& c : kStockCases) {
        SCOPED_TRACE(c.name);
        // The rows share one chart. The series of the previous row has to go first, or it would
        // take part in the layout and alter the axis and the bar widths.
        chart.RemoveSeries(-1, TRUE);
        CKTChartStockSeries* s = Add(c.kind);
        s->m_nBarWidthPercent = c.percent;
        AddRecord(s, 1.0, 20.0, 1.0, 2.0);  // widens the value axis
        // The record under test is therefore at index 1, the index used in the calls below.
        AddRecord(s, c.prices[0], c.prices[1], c.prices[2], c.prices[3]);
        Layout();
        EXPECT_DOUBLE_EQ(s->GetHalfWidth(), c.half);
        CKTStockChartImpl::Item item;
        // An assertion rather than an expectation, because the item is read right after it; a
        // failure ends the whole test, not just this row.
        ASSERT_TRUE(CKTStockChartImpl::GetStockItem(s, 1, item));
        EXPECT_EQ(item.up, c.up);
        const CKTChartAxis* y = s->GetAxis(1);
        const double x = s->GetScreenPoint(1, 0).x;
        // Screen y grows downwards, so the high price gives the smaller y and becomes the top of
        // the rectangle further down.
        const double high = y->ValueToPoint(c.prices[1]), low = y->ValueToPoint(c.prices[2]);
        const double left = y->ValueToPoint(c.left), right = y->ValueToPoint(c.right);
        if (c.kind == CKTBaseChartStockSeries::kCandles) {
            EXPECT_NEAR(item.body.left, x - c.half, kTolerance);
            EXPECT_NEAR(item.body.right, x + c.half, kTolerance);
            // Which end is on top depends on the direction: with open 10 and close 12 the close
            // has the smaller y, with open 10 and close 9 the open has. Taking min and max covers
            // both.
            EXPECT_NEAR(item.body.top, std::min(left, right), kTolerance);
            EXPECT_NEAR(item.body.bottom, std::max(left, right), kTolerance);
        } else {
            EXPECT_EQ(item.leftEnd, CKTPoint(x - c.half, left));
            EXPECT_EQ(item.rightEnd, CKTPoint(x + c.half, right));
        }
        // The rectangle is there straight after the layout, before a paint.
        const CKTRect r = s->GetDataPointRect(1);
        EXPECT_NEAR(r.top, high, kTolerance);
        EXPECT_NEAR(r.bottom, low, kTolerance);
        EXPECT_NEAR(r.left, x - c.half, kTolerance);
        DAVIChartHitInfo hit;
        // The point probed is on the centre line, halfway between high and low, so it lies inside
        // the rectangle whatever the body looks like.
        EXPECT_TRUE(s->HitTest(CKTPoint(x, (high + low) / 2.0), &hit, 0x200));
        EXPECT_EQ(hit.m_nIndex2, 1);
    }
}

// The three records share open, high and low and differ in the close: 12 is above the open of 10,
// 9 is below it and 10 equals it.
TEST_F(StockFixture, FallingCandlesTakeTheDownFormat)
{
    CKTChartStockSeries* s = Add();
    // A channel of 0.5 is written as hex 80 in the recording, which is why the lines are searched
    // for #000080.
    s->m_downFormat.m_brFillColor = CKTBrush(CKTColor(0.0, 0.0, 0.5));
    AddRecord(s, 10.0, 15.0, 8.0, 12.0);
    AddRecord(s, 10.0, 15.0, 8.0, 9.0);
    AddRecord(s, 10.0, 15.0, 8.0, 10.0);
    Layout();
    const std::vector<std::string> log = Draw(s);
    // One body for each record; the candle whose open equals its close is filled too, although its
    // body has no height.
    EXPECT_EQ(CountRecorded(log, "FillRectangle"), 3);
    // The two falling ones (equal counts as falling) in the down colour.
    int down = 0;
    // rfind with position 0 only matches at the start of the line, so this is a "starts with"
    // test. The && binds tighter than +=, so a line adds 1 if both conditions hold and 0
    // otherwise.
    for (const std::string& line : log) down += line.rfind("FillRectangle", 0) == 0 && line.find("#000080") != std::string::npos;
    EXPECT_EQ(down, 2);
    // One wick each, from the high to the low.
    EXPECT_EQ(CountRecorded(log, "DrawLine "), 3);
}

TEST_F(StockFixture, RangesCoverEveryPrice)
{
    CKTChartStockSeries* s = Add(CKTBaseChartStockSeries::kBars);
    AddRecord(s, 10.0, 15.0, 8.0, 12.0);
    AddRecord(s, 11.0, 17.0, 9.0, 10.0);
    // The maximum comes from the highs (15 and 17) and the minimum from the lows (8 and 9), not
    // from the opens or closes.
    EXPECT_DOUBLE_EQ(s->GetMaxValue(0).value, 17.0);
    EXPECT_DOUBLE_EQ(s->GetMinValue(0).value, 8.0);
    ASSERT_NE(s->GetStockComponent(2), nullptr);
    EXPECT_EQ(s->GetStockComponent(2)->m_nComponent, CKTBaseChartStockSeries::kClose);
    // Valid component indices are 0 to 2; one past the end gives null instead of failing, so
    // callers can test for it.
    EXPECT_EQ(s->GetStockComponent(3), nullptr);
    const CKTChartStockData record = s->GetStockData(1);
    EXPECT_DOUBLE_EQ(record.high, 17.0);
    EXPECT_DOUBLE_EQ(record.close, 10.0);
    Layout();
    // Two bars of three lines each: the stem from high to low, the left tick and the right tick.
    EXPECT_EQ(CountRecorded(Draw(s), "DrawLine"), 6);
}

TEST_F(StockFixture, EmptyRecordsAndLineKinds)
{
    CKTChartStockSeries* s = Add(CKTBaseChartStockSeries::kLineClose);
    AddRecord(s, 10.0, 15.0, 8.0, 12.0);
    // Four zero prices make an empty record. It still takes up index 1, so the next record is at
    // index 2, but its components report empty values and no stock item comes out of it.
    AddRecord(s, 0.0, 0.0, 0.0, 0.0);
    AddRecord(s, 11.0, 17.0, 9.0, 10.0);
    EXPECT_TRUE(s->GetStockComponent(2)->GetValue(1, 0).isEmpty);
    Layout();
    CKTStockChartImpl::Item item;
    EXPECT_FALSE(CKTStockChartImpl::GetStockItem(s, 1, item));
    // A line through the close values.
    const std::vector<std::string> log = Draw(s);
    // The line may be recorded segment by segment or as one polyline, so either entry is accepted.
    EXPECT_GT(CountRecorded(log, "DrawLine") + CountRecorded(log, "DrawLines"), 0);
    EXPECT_EQ(CountRecorded(log, "FillRectangle"), 0);
    EXPECT_EQ(s->GetChartImpl()->OnCalcLegendKeySize(s, -1).cx, 28.0);
    // The key size follows the kind at once, with no new layout: 28 wide for the line, 20 by 20
    // for candles.
    s->m_nKind = CKTBaseChartStockSeries::kCandles;
    EXPECT_EQ(s->GetChartImpl()->OnCalcLegendKeySize(s, -1), CKTSize(20.0, 20.0));
    // A recorder of its own keeps the key's drawing apart from the log of the series.
    RecordingGraphicsManager out;
    BeginRecording(out);
    s->GetChartImpl()->OnDrawLegendKey(&out, CKTRect(0.0, 20.0, 0.0, 20.0), s, -1);
    const std::vector<std::string> key = out.TakeLog();
    EXPECT_EQ(CountRecorded(key, "FillRectangle"), 1);
    // The wick stands in the middle of the 20 wide key (x = 10) and spans its full height.
    // FindRecorded gives -1 when nothing matches.
    EXPECT_NE(FindRecorded(key, "DrawLine (10,0)-(10,20)"), -1);
}

TEST_F(StockFixture, ACustomLineFollowsTheCallback)
{
    CKTChartStockSeries* s = Add(CKTBaseChartStockSeries::kLineCustom);
    // The middle of open and close; none where the record is empty.
    s->m_pfnCustomValue = [](int index, const CKTChartStockSeries* series) {
        const CKTChartStockData r = series->GetStockData(index);
        return r.IsEmpty() ? CKTChartValue() : CKTChartValue((r.open + r.close) / 2.0);
    };
    AddRecord(s, 10.0, 15.0, 8.0, 12.0);
    AddRecord(s, 0.0, 0.0, 0.0, 0.0);
    AddRecord(s, 11.0, 17.0, 9.0, 15.0);
    // Record 2 opens at 11 and closes at 15, so the callback returns (11 + 15) / 2 = 13.
    EXPECT_DOUBLE_EQ(s->GetCustomValue(2).value, 13.0);
    Layout();
    // For the custom kind the stock series itself acts as the line, so its own screen points carry
    // the callback's values: point 0 lies at (10 + 12) / 2 = 11, not at its open of 10.
    EXPECT_EQ(s->GetLineSeries(), s);
    const CKTChartAxis* y = s->GetAxis(1);
    EXPECT_NEAR(s->GetScreenPoint(0, 0).y, y->ValueToPoint(11.0), kTolerance);
    EXPECT_NEAR(s->GetScreenPoint(2, 0).y, y->ValueToPoint(13.0), kTolerance);
    EXPECT_TRUE(s->IsDataPointEmpty(1));
    // Drawn and hit as a line; without a callback there is nothing to draw.
    const std::vector<std::string> log = Draw(s);
    EXPECT_GT(CountRecorded(log, "DrawLine"), 0);
    EXPECT_EQ(CountRecorded(log, "FillRectangle"), 0);
    // GetCustomValue sees the missing callback straight away; the layout is run again before the
    // points and the drawing are checked.
    s->m_pfnCustomValue = nullptr;
    EXPECT_TRUE(s->GetCustomValue(0).isEmpty);
    Layout();
    EXPECT_TRUE(s->IsDataPointEmpty(0));
    EXPECT_EQ(CountRecorded(Draw(s), "DrawLine"), 0);
}

TEST_F(StockFixture, TheBufferAndIndexModeReachEveryComponent)
{
    CKTChartStockSeries* s = Add(CKTBaseChartStockSeries::kBars);
    CKTChartAxis* x = s->GetAxis(0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_pIndexedSeries, s);
    // The buffer is enabled once, on the stock series, and the loop below checks that the size of
    // 3 and the index mode have reached the components.
    ASSERT_TRUE(s->EnableDataBuffer(TRUE, 3, FALSE, TRUE, 5.0));
    for (int c = 0; c < 3; ++c) {
        const CKTBaseChartStockSeries* part = s->GetStockComponent(c);
        EXPECT_TRUE(part->IsDataBufferEnabled()) << c;
        EXPECT_EQ(part->GetDataBufferSize(), 3) << c;
        EXPECT_TRUE(part->IsIndexMode()) << c;
    }
    // Never prefilled, and the X axis still indexes the stock series.
    EXPECT_TRUE(s->GetValue(0, 0).isEmpty);
    EXPECT_EQ(x->m_pIndexedSeries, s);
    // Every component keeps the three newest records, side by side.
    for (int i = 1; i <= 5; ++i) AddRecord(s, i, 10.0 + i, i - 0.5, i + 0.5);
    for (int i = 0; i < 3; ++i) {
        const CKTChartStockData r = s->GetStockData(i);
        // The prices of record i are i, 10 + i, i - 0.5 and i + 0.5, so these differences are 10
        // and 1 only if the prices come from the same record. A component one step behind would
        // turn 10 into 9 or 11.
        EXPECT_DOUBLE_EQ(r.high - r.open, 10.0) << i;
        EXPECT_DOUBLE_EQ(r.close - r.low, 1.0) << i;
    }
    // Of the five records the buffer keeps 3, 4 and 5, and the newest stands last.
    EXPECT_DOUBLE_EQ(s->GetStockData(2).open, 5.0);
    // Leaving index mode must also clear the axis's pointer to the series, and returning to it
    // must set the pointer again.
    s->SetIndexMode(FALSE);
    EXPECT_FALSE(s->GetStockComponent(1)->IsIndexMode());
    EXPECT_EQ(x->m_pIndexedSeries, nullptr);
    s->SetIndexMode(TRUE);
    EXPECT_EQ(x->m_pIndexedSeries, s);
}

TEST_F(StockFixture, ResizingThePointsResizesEveryComponent)
{
    CKTChartStockSeries* s = Add(CKTBaseChartStockSeries::kBars);
    AddRecord(s, 10.0, 15.0, 8.0, 12.0);
    AddRecord(s, 11.0, 17.0, 9.0, 10.0);
    AddRecord(s, 12.0, 18.0, 9.5, 13.0);
    CKTChartSeries& series = *s;  // as the chart and the buffer call it
    // Shrinking drops records from the end: record 0 with its close of 12 stays.
    series.SetDataPointArraySize(1);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(s->GetStockComponent(c)->GetDataPointCount(), 1) << c;
    EXPECT_EQ(s->GetDataPointCount(), 1);
    EXPECT_DOUBLE_EQ(s->GetStockData(0).close, 12.0);
    // Growing back to 3 adds empty points; the prices of the dropped records don't return.
    series.SetDataPointArraySize(3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(s->GetStockComponent(c)->GetDataPointCount(), 3) << c;
        EXPECT_TRUE(s->GetStockComponent(c)->GetValue(2, 0).isEmpty) << c;
    }
    Layout();
    CKTStockChartImpl::Item item;
    // After the layout the kept record still yields an item and the added slot yields none, like a
    // record of zeros.
    EXPECT_TRUE(CKTStockChartImpl::GetStockItem(s, 0, item));
    EXPECT_FALSE(CKTStockChartImpl::GetStockItem(s, 2, item));
}

TEST_F(StockFixture, TooltipHasFiveLines)
{
    CKTChartStockSeries* s = Add();
    s->m_strName = "ACME";
    AddRecord(s, 10.0, 15.0, 8.0, 12.0);
    Layout();
    CString title, text;
    ASSERT_TRUE(s->GetTooltip(0, title, text));
    EXPECT_STREQ(static_cast<LPCSTR>(title), "ACME");
    const std::string t = static_cast<LPCSTR>(text);
    // Only the label of the first line is checked, not the time itself. The four prices must
    // follow in this order, on lines of their own and with four decimals.
    EXPECT_EQ(t.rfind("Time: ", 0), 0u) << t;
    EXPECT_NE(t.find("\nOpen: 10.0000\nHigh: 15.0000\nLow: 8.0000\nClose: 12.0000"), std::string::npos) << t;
}

// The chart's scale (a DPI change) reaches the components' formats and the
// falling candles' and bars' own formats.
TEST_F(StockFixture, TheChartsScaleReachesTheComponentsAndTheFallingFormats)
{
    CKTChartStockSeries* s = Add(CKTBaseChartStockSeries::kBars);
    s->m_downLineFormat.m_dblWidth = 2.0;
    s->m_downFormat.m_outlineFormat.m_dblWidth = 2.0;
    // The stored widths stay as set; the drawn width is the stored one times the ratio, 2.0 * 1.5
    // = 3.0.
    chart.SetScaleRatio(CKTSize(1.5, 1.5));
    EXPECT_DOUBLE_EQ(s->m_downLineFormat.GetDrawnWidth(), 3.0);
    EXPECT_DOUBLE_EQ(s->m_downFormat.m_outlineFormat.GetDrawnWidth(), 3.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s->GetStockComponent(i)->m_format.m_seriesArea.m_szScaleRatio, CKTSize(1.5, 1.5)) << i;
    // Stock series wipe in from the left by default.
    EXPECT_EQ(s->GetDefaultAnimationStyle(), s->CanAnimateValues() ? 4 : 1);
    // Style 4 moves the points along X, while style 2 animates their Y values.
    EXPECT_EQ(s->GetDefaultAnimatedComponent(4), CHART_VALUE_X);
    EXPECT_EQ(s->GetDefaultAnimatedComponent(2), CHART_VALUE_Y);
}

// On a chart whose new series stack, the stock components still fold
// their own prices: the highs' range is the highest high, not a sum.
TEST_F(StockFixture, ComponentsFoldTheirOwnPricesWhateverTheChartsGrouping)
{
    // The series is made by hand because Add passes 1 as the second argument of CreateSeries. The
    // chart's type is set first so that it is in place when the series is created.
    chart.m_Type = 2;
    chart.m_Category = 12;
    auto* s = static_cast<CKTChartStockSeries*>(chart.CreateSeries(12, 0));
    chart.AddSeries(s);
    // The highs are 15, 16 and 17, so the range is 15 to 17; a stacked total would be 48.
    for (int i = 0; i < 3; ++i) AddRecord(s, 10.0, 15.0 + i, 8.0, 12.0);
    const CKTChartSeries* high = s->GetStockComponent(0);
    ASSERT_NE(high, nullptr);
    EXPECT_DOUBLE_EQ(high->GetMaxValue(CHART_VALUE_Y).value, 17.0);
    EXPECT_DOUBLE_EQ(high->GetMinValue(CHART_VALUE_Y).value, 15.0);
}

// The value axis of a stock series fits the prices instead of starting at 0.
TEST_F(StockFixture, TheValueAxisFitsThePrices)
{
    CKTChartStockSeries* s = Add(CKTBaseChartStockSeries::kBars);
    // The lows run from 95 to 100 and the highs from 110 to 115, so the axis has to cover 95 to
    // 115 while its lower end stays above 0.
    for (int i = 0; i < 6; ++i) AddRecord(s, 100.0 + i, 110.0 + i, 95.0 + i, 104.0 + i);
    Layout();
    const CKTChartAxis* y = s->GetAxis(1);
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->m_bFitToData);
    EXPECT_GT(y->GetMinDisplayedValue(), 0.0);
    EXPECT_LE(y->GetMinDisplayedValue(), 95.0);
    EXPECT_GE(y->GetMaxDisplayedValue(), 115.0);
}

// The wheel over the value axis's labels zooms it; the X axis counts a
// part-filled interval too.
TEST_F(StockFixture, TheValueAxisZoomsOverItsLabels)
{
    CKTChartStockSeries* s = Add(CKTBaseChartStockSeries::kCandles);
    for (int i = 0; i < 6; ++i) AddRecord(s, 100.0 + i, 110.0 + i, 95.0 + i, 104.0 + i);
    Layout();
    CKTChartAxis* x = s->GetAxis(0);
    CKTChartAxis* y = s->GetAxis(1);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_FALSE(x->m_bWholeIntervalsOnly);
    EXPECT_TRUE(y->m_bStockValueAxis);
    EXPECT_TRUE(y->m_bStockScaleLocked);
    chart.m_bEnableZoom = 1;
    // The plot area is read after the layout, which places it.
    const CKTRect plot = chart.m_rectPlotArea;
    // Four units left of the plot at half its height, over the labels of the value axis. The
    // assertion that follows makes sure the point is outside the plot, so that this is not an
    // ordinary zoom of the plot.
    const CKTPoint overLabels(plot.left - 4.0, plot.CenterPoint().y);
    ASSERT_FALSE(plot.PtInRect(overLabels));
    const double span = y->GetMaxDisplayedValue() - y->GetMinDisplayedValue();
    chart.ZoomByStep(1, overLabels);
    // A zoomed axis has a saved state. Only the value axis may have one here, and one step in must
    // shrink the range it displays.
    EXPECT_TRUE(y->IsStateSaved());
    EXPECT_LT(y->GetMaxDisplayedValue() - y->GetMinDisplayedValue(), span);
    EXPECT_FALSE(x->IsStateSaved());
}

}  // namespace kt_stock_chart_impl_test
