// A wipe of the values (animation styles 4 and 5) clips the shapes of bar
// and bubble series while the chart paints them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/graphics/KTAnimationStepper.h"

namespace {

bool ParseClip(const std::string& line, CKTRect& r)
{
    const size_t open = line.find('[');
    return open != std::string::npos &&
           std::sscanf(line.c_str() + open, "[%lf,%lf %lf,%lf]", &r.left, &r.top, &r.right, &r.bottom) == 4;
}

// The fills of the series pass drawn while the innermost clip is the plot
// cut to the fraction of its width from the left (style 4) or the right
// (style 5). The series pass runs inside the chart's own clips; the markers
// pass, which wipes its markers anyway, has only wipes on its stack.
int FillsUnderWipe(const std::vector<std::string>& log, const CKTRect& plot, double fraction, int style)
{
    std::vector<bool> wipes;  // the clip stack: whether each clip is the wipe
    int fills = 0;
    for (const std::string& line : log) {
        if (line.rfind("SetClipArea", 0) == 0) {
            CKTRect r;
            const bool cut = ParseClip(line, r) && std::fabs(r.Width() - plot.Width() * fraction) < 2.5 &&
                             (style == 4 ? std::fabs(r.left - plot.left) < 1.5 : std::fabs(r.right - plot.right) < 1.5);
            wipes.push_back(cut);
        } else if (line.rfind("ReleaseClipArea", 0) == 0) {
            if (!wipes.empty()) wipes.pop_back();
        } else if (line.rfind("Fill", 0) == 0 && !wipes.empty() && wipes.back() &&
                   std::find(wipes.begin(), wipes.end(), false) != wipes.end()) {
            ++fills;
        }
    }
    return fills;
}

}  // namespace

TEST(ShapeWipe, BarsAndBubblesAreClippedToTheWipedPart)
{
    constexpr int kBars = 8, kBubbles = 13;
    for (int type : {kBars, kBubbles}) {
        for (int style : {4, 5}) {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(style));
            CKTAnimationStepper stepper;
            RecordingGraphicsManager gm;
            CKTChartVisualObject chart;
            chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
            chart.m_Category = type;
            chart.m_legendPosition = 0;
            CKTChartSeries* series = chart.CreateSeries(type, 1);
            chart.AddSeries(series);
            const std::vector<double> values{1.0, 3.0, 2.0, 4.0};
            for (size_t i = 0; i < values.size(); ++i) {
                if (type == kBubbles) {
                    series->AddDataPoint(new CKTChartDataPoint(CString(), 1.0 + i, values[i], 1.0 + i % 2));
                } else {
                    series->AddDataPoint(values[i]);
                }
            }
            BeginRecording(gm);
            const auto paint = [&] {
                chart.SetDirty(TRUE);
                chart.OnDraw(&gm, chart.GetRect(), 1);
                return gm.TakeLog();
            };
            paint();
            const CKTRect plot = chart.m_rectPlotArea;
            ASSERT_GT(plot.Width(), 0.0);
            ASSERT_TRUE(series->StartValueAnimation(1.0, style, 0));
            stepper.Step(0.5);
            // Every shape of the series is filled inside the wipe.
            EXPECT_GE(FillsUnderWipe(paint(), plot, 0.5, style), static_cast<int>(values.size()));
            stepper.Finish();
            EXPECT_FALSE(series->IsAnimating());
            EXPECT_EQ(FillsUnderWipe(paint(), plot, 0.5, style), 0);
        }
    }
}
