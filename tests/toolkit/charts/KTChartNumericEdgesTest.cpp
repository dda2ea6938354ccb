// Numbers at the edges, through the whole chart: empty, single, not-a-number,
// infinite, huge and (on a logarithmic Y axis) non-positive values painted
// with labels and hit tested by line, area and long-data series. Nothing
// non-finite reaches the graphics manager, empty values never get a point,
// label or hit, and no point stands where a gap would be.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartLongSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

struct Case {
    const char* name;
    std::vector<double> values;
    bool logY;
    int shown;  // points with a value to show
};

const Case kCases[] = {
    {"empty", {}, false, 0},
    {"one", {5.0}, false, 1},
    {"all not a number", {NAN, NAN, NAN}, false, 0},
    {"infinite", {INFINITY, 1.0, -INFINITY, 2.0}, false, 2},
    {"huge range", {-1e300, 1e300, 0.0}, false, 3},
    {"log with zero and negatives", {0.0, -5.0, 10.0, 100.0}, true, 2},
};

enum Kind { kLine, kArea, kLong };

CKTChartSeries* MakeSeries(CKTChartVisualObject& chart, Kind kind)
{
    switch (kind) {
    case kLine: return new CKTChartLineSeries(&chart, 1, 1);
    case kArea: return new CKTChartAreaSeries(&chart, 11, 1);
    default: return new CKTChartLongSeries(&chart, 100, 10);
    }
}

bool HasNonFinite(const std::string& line)
{
    for (const char* word : {"nan", "inf", "NAN", "INF"}) {
        if (line.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(ChartNumericEdges, PaintsLabelsAndHitsStayFinite)
{
    for (const Case& c : kCases) {
        for (Kind kind : {kLine, kArea, kLong}) {
            SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind));
            CKTChartVisualObject chart;
            chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
            CKTChartSeries* series = MakeSeries(chart, kind);
            chart.AddSeries(series);
            series->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel = TRUE;
            series->AddDataPoints(c.values);
            CKTChartAxis* y = chart.GetChartAxis(0);
            ASSERT_NE(y, nullptr);
            if (c.logY) {
                ASSERT_TRUE(y->SetLogScale(TRUE, 10.0));
            }

            RecordingGraphicsManager gm;
            BeginRecording(gm);
            chart.SetDirty(TRUE);
            chart.OnDraw(&gm, chart.GetRect(), 1);
            for (const std::string& line : gm.TakeLog()) EXPECT_FALSE(HasNonFinite(line)) << line;

            ASSERT_EQ(series->GetDataPointCount(), static_cast<int>(c.values.size()));
            int shown = 0;
            for (int i = 0; i < series->GetDataPointCount(); ++i) {
                if (series->IsDataPointEmpty(i)) continue;
                ++shown;
                const CKTPoint p = series->GetScreenPoint(i);
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
                // On a logarithmic axis nothing lands at the place of 1 but a 1.
                if (c.logY) {
                    EXPECT_NE(p.y, y->ValueToPoint(1.0)) << i;
                }
            }
            EXPECT_EQ(shown, c.shown);

            // Hits anywhere name only points that have a value.
            for (double x = 0.0; x <= 400.0; x += 23.0) {
                for (double yPos = 0.0; yPos <= 300.0; yPos += 19.0) {
                    DAVIChartHitInfo hit;
                    chart.HitTest(CKTPoint(x, yPos), &hit);
                    if ((hit.m_hitType == 0x200 || hit.m_hitType == 0x400) && hit.m_nIndex2 >= 0) {
                        ASSERT_LT(hit.m_nIndex2, series->GetDataPointCount());
                        EXPECT_FALSE(series->IsDataPointEmpty(hit.m_nIndex2)) << x << "," << yPos;
                    }
                }
            }
        }
    }
}
