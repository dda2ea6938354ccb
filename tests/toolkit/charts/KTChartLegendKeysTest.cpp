// Legend keys of the line and area renderers (a series key with its
// marker, keys of legend cells that carry their own key format, and line
// segments in the colours of their points) and the legend-cell keys of
// the other kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartLongSeries.h"
#include "toolkit/charts/KTChartStockSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"

namespace {

// Pure colours, so a recorded brush tells which format field a call used: green for the key fill,
// red for the key line and the marker outline, blue for the marker fill.
const CKTColor kRed(1.0, 0.0, 0.0);
const CKTColor kBlue(0.0, 0.0, 1.0);
const CKTColor kGreen(0.0, 1.0, 0.0);

// Holds one line and one area series in the same chart, plus the legend-cell format that the tests
// change before they measure or draw a key.
struct KeyFixture : ::testing::Test {
    KeyFixture()
    {
        // CKTRect takes left, right, top, bottom, so this chart is 400 wide and 300 high. The key
        // rectangles below follow the same order.
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        line = new CKTChartLineSeries(&chart, 1, 1);
        area = new CKTChartAreaSeries(&chart, 11, 1);
        chart.AddSeries(line);
        chart.AddSeries(area);
        // Three points matter: a filled line needs more than two before its key turns into a
        // rectangle, and the segment test counts on two segments.
        for (double v : {1.0, 3.0, 2.0}) {
            line->AddDataPoint(v);
            area->AddDataPoint(v);
        }
        format.m_brKeyFill = CKTBrush(kGreen);
        format.m_keyLineFormat.m_brLineColor = CKTBrush(kRed);
        format.m_brMarkerFill = CKTBrush(kBlue);
        format.m_markerLineFormat.m_brLineColor = CKTBrush(kRed);
        BeginRecording(gm);
    }
    // Draws the key through the series' own renderer and takes the recording, so the result holds
    // just the calls of this one key. The current state of format is used, so a test sets its
    // fields first.
    std::vector<std::string> CellKey(CKTChartSeries* series, const CKTRect& rect)
    {
        series->GetChartImpl()->DrawLegendCellKey(&gm, rect, format, series);
        return gm.TakeLog();
    }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartLineSeries* line = nullptr;
    CKTChartAreaSeries* area = nullptr;
    DAVIChartLegendCellFormat format;
};

}  // namespace

TEST_F(KeyFixture, CellKeySizesFollowTheKeyFormat)
{
    // A plain base renderer shows the default size that kinds without their own measure would
    // report.
    CKTBaseChartImpl base;
    struct Row {
        int marker;
        CKTSize scale;
        CKTSize base, line, area;
    } rows[] = {
        {7, CKTSize(1.0, 1.0), CKTSize(7.0, 8.0), CKTSize(28.0, 7.0), CKTSize(28.0, 9.0)},
        {20, CKTSize(2.0, 1.5), CKTSize(14.0, 12.0), CKTSize(56.0, 13.5), CKTSize(56.0, 13.5)},
        {-4, CKTSize(1.0, 1.0), CKTSize(7.0, 8.0), CKTSize(28.0, 0.0), CKTSize(28.0, 9.0)},
    };
    for (const Row& row : rows) {
        // Both fields are set again in each row, because format is shared and would otherwise
        // carry over the values of the row before.
        format.m_markerOptions.m_nSize = row.marker;
        format.m_szScaleRatio = row.scale;
        EXPECT_EQ(base.GetLegendCellKeySize(format, line), row.base) << row.marker;
        EXPECT_EQ(line->GetChartImpl()->GetLegendCellKeySize(format, line), row.line) << row.marker;
        EXPECT_EQ(area->GetChartImpl()->GetLegendCellKeySize(format, area), row.area) << row.marker;
    }
}

TEST_F(KeyFixture, LineCellKeyDrawsItsLineAndAFittingMarker)
{
    const CKTRect key(0.0, 28.0, 0.0, 8.0);
    // A line too wide for the key is narrowed to the height less 2.
    format.m_keyLineFormat.m_dblWidth = 20.0;
    std::vector<std::string> log = CellKey(line, key);
    ASSERT_EQ(log.size(), 1u);
    // rfind with position 0 can match only at the start, so this compares a prefix and ignores
    // whatever the recorder writes after the width. The width is 8 - 2 = 6 and the line runs at
    // half the height, y = 4.
    EXPECT_EQ(log[0].rfind("DrawLine (0,4)-(28,4) solid(#FF0000) o=1 w=6", 0), 0u) << log[0];

    // A shown marker sits at the centre, shrunk to the key height less its outline.
    format.m_keyLineFormat.m_dblWidth = 1.0;
    format.m_bShowMarker = TRUE;
    format.m_markerOptions.m_shape = 2;
    format.m_markerOptions.m_nSize = 20;
    format.m_markerLineFormat.m_dblWidth = 2.0;
    log = CellKey(line, key);
    ASSERT_GE(log.size(), 2u);
    // The marker of 20 is cut to 8 - 2 = 6 and centred on (14,4), which gives 11 to 17 across and
    // 1 to 7 down. Index 1 means it is drawn after the line and so lies on top of it.
    EXPECT_EQ(FindRecorded(log, "FillRectangle [11,1 17,7] solid(#0000FF)"), 1) << log[1];

    // No marker in a 3-D chart.
    chart.m_Category = 23;
    EXPECT_EQ(CellKey(line, key).size(), 1u);
    // Back to the plain line category, or the filled case below would still be tested as a 3-D
    // chart.
    chart.m_Category = 1;

    // A filled line of more than two points shows a rectangle instead.
    line->SetFilledFigure(TRUE);
    log = CellKey(line, key);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "FillRectangle [0,0 28,8] solid(#00FF00) o=1");
    EXPECT_EQ(log[1].rfind("DrawRectangle [0,0 28,8] solid(#FF0000) o=1 w=1", 0), 0u) << log[1];
}

TEST_F(KeyFixture, AreaCellKeyIsAFilledAndOutlinedRectangle)
{
    format.m_keyLineFormat.m_dblWidth = 2.0;
    // The outline width is multiplied by the horizontal ratio: 2 * 1.5 = 3. The unequal ratios
    // show that the vertical one plays no part.
    format.m_keyLineFormat.m_szScaleRatio = CKTSize(1.5, 1.0);
    const std::vector<std::string> log = CellKey(area, CKTRect(0.0, 28.0, 0.0, 9.0));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "FillRectangle [0,0 28,9] solid(#00FF00) o=1");
    EXPECT_EQ(log[1].rfind("DrawRectangle [0,0 28,9] solid(#FF0000) o=1 w=3", 0), 0u) << log[1];
}

TEST_F(KeyFixture, SeriesKeyShowsTheMarkerShrunkToTheKey)
{
    // This key is drawn from the series' own marker format, not from the legend-cell format of the
    // fixture, so the sizes are set on the series.
    line->m_format.m_markerFormat.m_options.m_shape = 2;
    line->m_format.m_markerFormat.m_options.m_nSize = 20;
    line->GetChartImpl()->OnDrawLegendKey(&gm, CKTRect(0.0, 28.0, 0.0, 8.0), line, -1);
    std::vector<std::string> log = gm.TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("DrawLine (0,4)-(28,4)", 0), 0u) << log[0];
    // Here the marker is cut to the full key height, 8, without taking off an outline: 14 - 4 = 10
    // to 14 + 4 = 18 across, 0 to 8 down.
    EXPECT_GE(FindRecorded(log, "[10,0 18,8]"), 1);

    // The series key drops its marker in the 3-D category as the cell key does, which leaves the
    // line as the single call.
    chart.m_Category = 23;
    line->GetChartImpl()->OnDrawLegendKey(&gm, CKTRect(0.0, 28.0, 0.0, 8.0), line, -1);
    EXPECT_EQ(gm.TakeLog().size(), 1u);
}

TEST_F(KeyFixture, SegmentsTakeTheirEndPointsColoursWhenColouredByPoint)
{
    // A segment takes the colour of the point it ends at, so points 1 and 2 colour the two
    // segments. Point 0 ends no segment and gets no format.
    line->GetDataPointFormatForEdit(1, TRUE)->m_seriesArea.m_outlineFormat.m_brLineColor = CKTBrush(kRed);
    line->GetDataPointFormatForEdit(2, TRUE)->m_seriesArea.m_outlineFormat.m_brLineColor = CKTBrush(kBlue);
    LayoutChartSeries(chart, gm);
    // Lists the brush of each recorded line in drawing order. The search for the closing bracket
    // starts at the brush, because the coordinates before it contain brackets of their own.
    const auto colours = [&]() {
        std::vector<std::string> found;
        for (const std::string& l : RecordSeriesDrawing(line)) {
            if (l.rfind("DrawLine ", 0) != 0) continue;
            const size_t at = l.find("solid(");
            found.push_back(l.substr(at, l.find(')', at) - at + 1));
        }
        return found;
    };
    const std::vector<std::string> plain = colours();
    ASSERT_EQ(plain.size(), 2u);
    // The point formats are already set at this stage but must have no effect until colouring by
    // point is switched on.
    EXPECT_EQ(plain[0], plain[1]);  // the series' colour
    EXPECT_NE(plain[0], "solid(#FF0000)");
    line->SetColorByPoint(TRUE);
    EXPECT_EQ(colours(), (std::vector<std::string>{"solid(#FF0000)", "solid(#0000FF)"}));
}

TEST_F(KeyFixture, LongDataCellKeyIsALineOfAtMostSevenScaledPixels)
{
    auto* longData = new CKTChartLongSeries(&chart, 10, 10);
    chart.AddSeries(longData);
    longData->AddDataPoints({1.0, 2.0});
    format.m_szScaleRatio = CKTSize(1.0, 2.0);
    // The key is 28 x 9 before scaling, so the vertical ratio of 2 makes it 18 high.
    EXPECT_EQ(longData->GetChartImpl()->GetLegendCellKeySize(format, longData), CKTSize(28.0, 18.0));
    // Back to a ratio of 1, so that the width limits in the rows below show unscaled.
    format.m_szScaleRatio = CKTSize(1.0, 1.0);
    struct Row {
        double width;
        const char* drawn;
    } rows[] = {{20.0, "w=7"}, {0.5, "w=1"}, {3.0, "w=3"}};
    // The line width is kept between 1 and 7: 20 becomes 7, 0.5 becomes 1, and 3 passes unchanged.
    // The line runs at half the height of 9, so y = 4.5.
    for (const Row& row : rows) {
        format.m_keyLineFormat.m_dblWidth = row.width;
        const std::vector<std::string> log = CellKey(longData, CKTRect(0.0, 28.0, 0.0, 9.0));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind("DrawLine (0,4.5)-(28,4.5) solid(#FF0000) o=1 ", 0), 0u) << log[0];
        EXPECT_NE(log[0].find(row.drawn), std::string::npos) << log[0];
    }
}

// Each kind is measured and drawn at ratios 1 and 1.5. Outlines grow with the ratio, from 1 to
// 1.5, but the histogram's line stays 1 wide. The bubble's inner ring is 1 smaller than the outer
// one at both ratios (3 in 4, 5 in 6), while the pie's gap to the key edge does scale: 13 - 12 =
// 1, then 19.5 - 18 = 1.5.
TEST_F(KeyFixture, CellKeysOfTheOtherKindsFollowTheirTable)
{
    struct Row {
        const char* name;
        // The category number given to both the chart and CreateSeries. The stock kind is used for
        // stock series alone; -1 fills the column for the others.
        int type, stockKind;
        double scale;
        CKTSize size;
        // The expected calls in drawing order, as prefixes: the recorder may write more after
        // them.
        std::vector<std::string> log;
    } rows[] = {
        {"columns", 8, -1, 1.0, CKTSize(28.0, 9.0),
         {"FillRectangle [0,0 28,9] solid(#00FF00) o=1", "DrawRectangle [0,0 28,9] solid(#FF0000) o=1 w=1"}},
        {"columns", 8, -1, 1.5, CKTSize(42.0, 13.5),
         {"FillRectangle [0,0 42,13.5] solid(#00FF00) o=1", "DrawRectangle [0,0 42,13.5] solid(#FF0000) o=1 w=1.5"}},
        {"pyramid", 4, -1, 1.0, CKTSize(28.0, 9.0),
         {"FillRectangle [0,0 28,9] solid(#00FF00) o=1", "DrawRectangle [0,0 28,9] solid(#FF0000) o=1 w=1"}},
        {"pyramid", 4, -1, 1.5, CKTSize(42.0, 13.5),
         {"FillRectangle [0,0 42,13.5] solid(#00FF00) o=1", "DrawRectangle [0,0 42,13.5] solid(#FF0000) o=1 w=1.5"}},
        {"histogram", 10, -1, 1.0, CKTSize(28.0, 9.0),
         {"DrawLine (0,4.5)-(28,4.5) solid(#FF0000) o=1 w=1"}},
        {"histogram", 10, -1, 1.5, CKTSize(42.0, 13.5),
         {"DrawLine (0,6.75)-(42,6.75) solid(#FF0000) o=1 w=1"}},
        {"bubble", 13, -1, 1.0, CKTSize(7.0, 8.0),
         {"FillEllipse (3.5,4) r=4,4 solid(#00FF00) o=1", "DrawEllipse (3.5,4) r=4,4 solid(#FF0000) o=1 w=1", "DrawEllipse (3.5,4) r=3,3 solid(#00FF00)"}},
        {"bubble", 13, -1, 1.5, CKTSize(10.5, 12.0),
         {"FillEllipse (5.25,6) r=6,6 solid(#00FF00) o=1", "DrawEllipse (5.25,6) r=6,6 solid(#FF0000) o=1 w=1.5", "DrawEllipse (5.25,6) r=5,5 solid(#00FF00)"}},
        {"stock bars", 12, 0, 1.0, CKTSize(20.0, 20.0),
         {"DrawLine (10,0)-(10,20) solid(#FF0000) o=1 w=1", "DrawLine (5,5)-(10,5) solid(#FF0000) o=1 w=1", "DrawLine (15,15)-(10,15) solid(#FF0000) o=1 w=1"}},
        {"stock bars", 12, 0, 1.5, CKTSize(30.0, 30.0),
         {"DrawLine (15,0)-(15,30) solid(#FF0000) o=1 w=1.5", "DrawLine (7.5,7.5)-(15,7.5) solid(#FF0000) o=1 w=1.5", "DrawLine (22.5,22.5)-(15,22.5) solid(#FF0000) o=1 w=1.5"}},
        {"candles", 12, 1, 1.0, CKTSize(20.0, 20.0),
         {"DrawLine (10,0)-(10,20) solid(#FF0000) o=1 w=1", "FillRectangle [5,5 15,15] solid(#00FF00) o=1", "DrawRectangle [5,5 15,15] solid(#FF0000) o=1 w=1"}},
        {"candles", 12, 1, 1.5, CKTSize(30.0, 30.0),
         {"DrawLine (15,0)-(15,30) solid(#FF0000) o=1 w=1.5", "FillRectangle [7.5,7.5 22.5,22.5] solid(#00FF00) o=1", "DrawRectangle [7.5,7.5 22.5,22.5] solid(#FF0000) o=1 w=1.5"}},
        {"pie", 2, -1, 1.0, CKTSize(26.0, 26.0),
         {"FillEllipse (13,13) r=12,12 solid(#00FF00) o=1", "DrawEllipse (13,13) r=12,12 solid(#FF0000) o=1 w=1"}},
        {"pie", 2, -1, 1.5, CKTSize(39.0, 39.0),
         {"FillEllipse (19.5,19.5) r=18,18 solid(#00FF00) o=1", "DrawEllipse (19.5,19.5) r=18,18 solid(#FF0000) o=1 w=1.5"}},
        {"doughnut", 17, -1, 1.0, CKTSize(26.0, 26.0),
         {"FillEllipse (13,13) r=12,12 solid(#00FF00) o=1", "DrawEllipse (13,13) r=12,12 solid(#FF0000) o=1 w=1"}},
        {"doughnut", 17, -1, 1.5, CKTSize(39.0, 39.0),
         {"FillEllipse (19.5,19.5) r=18,18 solid(#00FF00) o=1", "DrawEllipse (19.5,19.5) r=18,18 solid(#FF0000) o=1 w=1.5"}},
        {"torus", 19, -1, 1.0, CKTSize(26.0, 26.0),
         {"FillEllipse (13,13) r=12,12 solid(#00FF00) o=1", "DrawEllipse (13,13) r=12,12 solid(#FF0000) o=1 w=1"}},
        {"torus", 19, -1, 1.5, CKTSize(39.0, 39.0),
         {"FillEllipse (19.5,19.5) r=18,18 solid(#00FF00) o=1", "DrawEllipse (19.5,19.5) r=18,18 solid(#FF0000) o=1 w=1.5"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(r.scale));
        // Set before the series is made and drawn, since a key can depend on the chart's category,
        // as the line's marker does.
        chart.m_Category = r.type;
        CKTChartSeries* s = chart.CreateSeries(r.type, 1);
        chart.AddSeries(s);
        s->AddDataPoint(2.0);
        // The cast gives null for other series, so the -1 of their rows is not written anywhere.
        if (auto* stock = dynamic_cast<CKTChartStockSeries*>(s)) stock->m_nKind = r.stockKind;
        format.m_szScaleRatio = CKTSize(r.scale, r.scale);
        // The key line has a ratio of its own. Without this the cell would grow but the outline
        // would stay at its unscaled width.
        format.m_keyLineFormat.m_szScaleRatio = CKTSize(r.scale, r.scale);
        const CKTSize size = s->GetChartImpl()->GetLegendCellKeySize(format, s);
        EXPECT_EQ(size, r.size);
        // The key is drawn in a rectangle of just the measured size, so the coordinates in the
        // table depend on the size being right as well.
        std::vector<std::string> log = CellKey(s, CKTRect(0.0, size.cx, 0.0, size.cy));
        // What the marker drawing gives back afterwards is no part of the key.
        log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Destroy", 0) == 0; }),
                  log.end());
        // The counts are compared without stopping, and the loop runs to the shorter list. A
        // missing or extra call is reported together with the lines that can still be compared.
        EXPECT_EQ(log.size(), r.log.size());
        for (size_t i = 0; i < std::min(log.size(), r.log.size()); ++i) EXPECT_EQ(log[i].rfind(r.log[i], 0), 0u) << log[i];
    }
}
