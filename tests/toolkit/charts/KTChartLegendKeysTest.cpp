// Legend keys of the line and area renderers: a series key with its
// marker, keys of legend cells that carry their own key format, and line
// segments in the colours of their points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartLongSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"

namespace {

const CKTColor kRed(1.0, 0.0, 0.0);
const CKTColor kBlue(0.0, 0.0, 1.0);
const CKTColor kGreen(0.0, 1.0, 0.0);

struct KeyFixture : ::testing::Test {
    KeyFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        line = new CKTChartLineSeries(&chart, 1, 1);
        area = new CKTChartAreaSeries(&chart, 11, 1);
        chart.AddSeries(line);
        chart.AddSeries(area);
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
    EXPECT_EQ(log[0].rfind("DrawLine (0,4)-(28,4) solid(#FF0000) o=1 w=6", 0), 0u) << log[0];

    // A shown marker sits at the centre, shrunk to the key height less its outline.
    format.m_keyLineFormat.m_dblWidth = 1.0;
    format.m_bShowMarker = TRUE;
    format.m_markerOptions.m_shape = 2;
    format.m_markerOptions.m_nSize = 20;
    format.m_markerLineFormat.m_dblWidth = 2.0;
    log = CellKey(line, key);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(FindRecorded(log, "FillRectangle [11,1 17,7] solid(#0000FF)"), 1) << log[1];

    // No marker in a 3-D chart.
    chart.m_Category = 23;
    EXPECT_EQ(CellKey(line, key).size(), 1u);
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
    format.m_keyLineFormat.m_szScaleRatio = CKTSize(1.5, 1.0);
    const std::vector<std::string> log = CellKey(area, CKTRect(0.0, 28.0, 0.0, 9.0));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "FillRectangle [0,0 28,9] solid(#00FF00) o=1");
    EXPECT_EQ(log[1].rfind("DrawRectangle [0,0 28,9] solid(#FF0000) o=1 w=3", 0), 0u) << log[1];
}

TEST_F(KeyFixture, SeriesKeyShowsTheMarkerShrunkToTheKey)
{
    line->m_format.m_markerFormat.m_options.m_shape = 2;
    line->m_format.m_markerFormat.m_options.m_nSize = 20;
    line->GetChartImpl()->OnDrawLegendKey(&gm, CKTRect(0.0, 28.0, 0.0, 8.0), line, -1);
    std::vector<std::string> log = gm.TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("DrawLine (0,4)-(28,4)", 0), 0u) << log[0];
    EXPECT_GE(FindRecorded(log, "[10,0 18,8]"), 1);

    chart.m_Category = 23;
    line->GetChartImpl()->OnDrawLegendKey(&gm, CKTRect(0.0, 28.0, 0.0, 8.0), line, -1);
    EXPECT_EQ(gm.TakeLog().size(), 1u);
}

TEST_F(KeyFixture, SegmentsTakeTheirEndPointsColoursWhenColouredByPoint)
{
    line->GetDataPointFormatForEdit(1, TRUE)->m_seriesArea.m_outlineFormat.m_brLineColor = CKTBrush(kRed);
    line->GetDataPointFormatForEdit(2, TRUE)->m_seriesArea.m_outlineFormat.m_brLineColor = CKTBrush(kBlue);
    LayoutChartSeries(chart, gm);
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
    EXPECT_EQ(longData->GetChartImpl()->GetLegendCellKeySize(format, longData), CKTSize(28.0, 18.0));
    format.m_szScaleRatio = CKTSize(1.0, 1.0);
    struct Row {
        double width;
        const char* drawn;
    } rows[] = {{20.0, "w=7"}, {0.5, "w=1"}, {3.0, "w=3"}};
    for (const Row& row : rows) {
        format.m_keyLineFormat.m_dblWidth = row.width;
        const std::vector<std::string> log = CellKey(longData, CKTRect(0.0, 28.0, 0.0, 9.0));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind("DrawLine (0,4.5)-(28,4.5) solid(#FF0000) o=1 ", 0), 0u) << log[0];
        EXPECT_NE(log[0].find(row.drawn), std::string::npos) << log[0];
    }
}
