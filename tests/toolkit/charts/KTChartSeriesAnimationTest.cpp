// Value animation run by a stepper instead of a clock: the stepper itself,
// a series growing its values, a 2-D chart wiping a series in from either
// side (a redraw at every step and at the end), and error bars drawn run
// by run under the same animation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"
#include "platform/base/SystemProfile.h"
#include "toolkit/graphics/KTAnimationStepper.h"

namespace {

// An animation that notes what it hears; it may delete another one when
// it moves.
class Probe : public CKTAnimationManager {
public:
    std::vector<double> values;
    int finished = 0;
    std::unique_ptr<Probe>* victim = nullptr;

protected:
    void OnAnimationValueChanged(double, double current) override
    {
        values.push_back(current);
        if (victim != nullptr) victim->reset();
    }
    void OnAnimationFinished() override { ++finished; }
};

// The rectangles a drawing clipped to, in order.
std::vector<CKTRect> ClipRects(const std::vector<std::string>& log)
{
    std::vector<CKTRect> rects;
    for (const std::string& line : log) {
        if (line.rfind("SetClipArea", 0) != 0) continue;
        const size_t open = line.find('[');
        CKTRect r;
        if (open != std::string::npos &&
            std::sscanf(line.c_str() + open, "[%lf,%lf %lf,%lf]", &r.left, &r.top, &r.right, &r.bottom) == 4)
            rects.push_back(r);
    }
    return rects;
}

bool Contains(const std::vector<CKTRect>& rects, const CKTRect& r)
{
    for (const CKTRect& c : rects) {
        if (c == r) return true;
    }
    return false;
}

// A line renderer that notes the index ranges it is asked to draw error bars for.
class RangeNotingLineImpl : public CKTLineChartImpl {
public:
    explicit RangeNotingLineImpl(std::vector<std::pair<int, int>>* ranges) : m_ranges(ranges) {}
    void DrawErrorBars(CKTGraphicsManager* gm, const CKTRect& rect, CKTChartSeries* series, int first,
                       int last) override
    {
        m_ranges->emplace_back(first, last);
        CKTLineChartImpl::DrawErrorBars(gm, rect, series, first, last);
    }

private:
    std::vector<std::pair<int, int>>* m_ranges;
};

class RangeNotingAreaImpl : public CKTAreaChartImpl {
public:
    explicit RangeNotingAreaImpl(std::vector<std::pair<int, int>>* ranges) : m_ranges(ranges) {}
    void DrawErrorBars(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*, int first, int last) override
    {
        m_ranges->emplace_back(first, last);
    }

private:
    std::vector<std::pair<int, int>>* m_ranges;
};

struct WipeFixture : ::testing::Test {
    WipeFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        series = new CKTChartLineSeries(&chart, 1, 1);
        chart.AddSeries(series);
        for (double v : {1.0, 3.0, 2.0, 4.0}) series->AddDataPoint(v);
        BeginRecording(gm);
    }
    std::vector<std::string> Paint()
    {
        chart.SetDirty(TRUE);
        chart.OnDraw(&gm, chart.GetRect(), 1);
        return gm.TakeLog();
    }

    CKTAnimationStepper stepper;
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartLineSeries* series = nullptr;
};

}  // namespace

TEST(KTAnimationStepper, StartsOnlyWhileInstalledAndMovesByFraction)
{
    Probe probe;
    // Without a stepper the start runs on the object's own timer.
    EXPECT_TRUE(probe.StartAnimation(10.0, 20.0, 1.0, 0, nullptr));
    EXPECT_TRUE(probe.IsAnimationRunning());
    probe.StopAnimation(FALSE);
    {
        CKTAnimationStepper stepper;
        EXPECT_EQ(CKTAnimationStepper::GetCurrent(), &stepper);
        ASSERT_TRUE(probe.StartAnimation(10.0, 20.0, 1.0, 2, nullptr));
        EXPECT_TRUE(probe.IsAnimationRunning());
        EXPECT_DOUBLE_EQ(probe.GetAnimationValue(), 10.0);
        stepper.Step(std::nan(""));  // not a fraction: nothing moves
        stepper.Step(0.25);
        stepper.Step(-3.0);  // clamped to the start
        stepper.Step(1.0);
        stepper.Step(0.5);  // ended: no longer stepped
        EXPECT_EQ(probe.values, (std::vector<double>{12.5, 10.0, 20.0}));
        EXPECT_EQ(probe.finished, 1);
        EXPECT_FALSE(probe.IsAnimationRunning());
        EXPECT_EQ(stepper.GetRunningCount(), 0);

        // A stop with notice ends it at once; a new start replaces the old one.
        probe.StartAnimation(0.0, 1.0, 1.0, 0, nullptr);
        probe.StartAnimation(0.0, 4.0, 1.0, 0, nullptr);
        EXPECT_EQ(stepper.GetRunningCount(), 1);
        stepper.Step(0.5);
        EXPECT_DOUBLE_EQ(probe.values.back(), 2.0);
        probe.StopAnimation(TRUE);
        EXPECT_EQ(probe.finished, 2);
        EXPECT_EQ(stepper.GetRunningCount(), 0);
    }
    EXPECT_EQ(CKTAnimationStepper::GetCurrent(), nullptr);
}

TEST(KTAnimationStepper, CallbacksMayDeleteOtherAnimationsAndSteppersNest)
{
    CKTAnimationStepper outer;
    auto first = std::make_unique<Probe>();
    auto second = std::make_unique<Probe>();
    first->victim = &second;
    first->StartAnimation(0.0, 1.0, 1.0, 0, nullptr);
    second->StartAnimation(0.0, 1.0, 1.0, 0, nullptr);
    outer.Step(0.5);  // the first deletes the second before its turn
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(outer.GetRunningCount(), 1);
    first->victim = nullptr;

    Probe inner;
    {
        CKTAnimationStepper nested;
        inner.StartAnimation(0.0, 1.0, 1.0, 0, nullptr);
        EXPECT_EQ(nested.GetRunningCount(), 1);
        EXPECT_EQ(outer.GetRunningCount(), 1);
    }
    // The nested stepper took its animation with it, without notice.
    EXPECT_FALSE(inner.IsAnimationRunning());
    EXPECT_EQ(inner.finished, 0);
    EXPECT_EQ(CKTAnimationStepper::GetCurrent(), &outer);
    first.reset();  // a running animation leaves its stepper when deleted
    EXPECT_EQ(outer.GetRunningCount(), 0);
    outer.Finish();
}

TEST(SeriesValueAnimation, GrowingValuesFollowTheSteps)
{
    CKTAnimationStepper stepper;
    CKTChartVisualObject chart;
    auto* series = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(series);
    series->AddDataPoint(5.0, 2.0, nullptr);
    series->AddEmptyDataPoint();

    EXPECT_FALSE(series->StartValueAnimation(1.0, 1, 0));  // no animation asked for
    EXPECT_FALSE(series->IsAnimating());
    ASSERT_TRUE(series->StartValueAnimation(1.0, 2, 0, 0));
    EXPECT_TRUE(series->IsAnimating());
    struct Row {
        double fraction;
        double y;
    } rows[] = {{0.0, 0.0}, {0.4, 2.0}, {0.8, 4.0}};
    for (const Row& row : rows) {
        stepper.Step(row.fraction);
        EXPECT_DOUBLE_EQ(series->m_dblAnimationValue, row.fraction);
        EXPECT_DOUBLE_EQ(series->GetDisplayValue(0, CHART_VALUE_Y).value, row.y) << row.fraction;
        EXPECT_DOUBLE_EQ(series->GetDisplayValue(0, CHART_VALUE_X).value, 2.0);
        EXPECT_FALSE(series->GetDataPoint(1)->HasDisplayValues());
    }
    stepper.Finish();
    EXPECT_FALSE(series->IsAnimating());
    EXPECT_FALSE(series->GetDataPoint(0)->HasDisplayValues());
    EXPECT_DOUBLE_EQ(series->GetDisplayValue(0, CHART_VALUE_Y).value, 5.0);
}

// Style 3 redraws from the animated value, which only the platform's
// animation service delivers: without it the series does not animate.
TEST(SeriesValueAnimation, TheRedrawStyleNeedsThePlatformsAnimationService)
{
    CKTAnimationStepper stepper;
    CKTChartVisualObject chart;
    auto* series = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(series);
    series->AddDataPoint(5.0, 2.0, nullptr);
    for (bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        SetProfileAnimationManager(offered);
        CKTAnimationManager::ResetWindowsAnimationAvailability();
        EXPECT_EQ(series->StartValueAnimation(1.0, 3, 0), offered ? TRUE : FALSE);
        EXPECT_EQ(series->IsAnimating(), offered ? TRUE : FALSE);
        series->StopAnimation(FALSE);
    }
    ResetSystemProfile();
    CKTAnimationManager::ResetWindowsAnimationAvailability();
}

TEST_F(WipeFixture, TwoDWipeRedrawsAtEveryStepAndAtTheEnd)
{
    const std::vector<CKTRect> still = ClipRects(Paint());
    const CKTRect plot = chart.m_rectPlotArea;
    ASSERT_GT(plot.Width(), 0.0);
    for (int style : {4, 5}) {
        SCOPED_TRACE(style);
        ASSERT_TRUE(series->StartValueAnimation(1.0, style, 0));
        EXPECT_EQ(series->m_nAnimationStyle, style);
        int redraws = chart.GetRedrawRequestCount();
        for (double fraction : {0.25, 0.5, 0.75}) {
            stepper.Step(fraction);
            EXPECT_EQ(chart.GetRedrawRequestCount(), ++redraws) << fraction;
            // Every clip the still picture does not have is the wipe: the
            // plot cut to the fraction, from the left (4) or the right (5).
            int wipes = 0;
            for (const CKTRect& r : ClipRects(Paint())) {
                if (Contains(still, r)) continue;
                ++wipes;
                EXPECT_NEAR(r.Width(), plot.Width() * fraction, 1e-3);
                if (style == 4) {
                    EXPECT_NEAR(r.left, plot.left, 1e-3);
                } else {
                    EXPECT_NEAR(r.right, plot.right, 1e-3);
                }
            }
            EXPECT_GE(wipes, 2) << "line and markers";  // the series, then its markers
        }
        // The last step reaches the end value, then the animation ends: both redraw.
        stepper.Finish();
        EXPECT_EQ(chart.GetRedrawRequestCount(), redraws + 2);
        EXPECT_FALSE(series->IsAnimating());
        EXPECT_EQ(ClipRects(Paint()), still);
    }
}

TEST(SeriesErrorBarsByRun, LineAndAreaCutTheBarsWhereTheRunsAreCut)
{
    struct Row {
        int mode;
        std::vector<std::pair<int, int>> ranges;
    } rows[] = {
        {2, {{0, 1}, {3, 4}}},
        {1, {{0, 4}}},
        {0, {{0, 4}}},
    };
    for (const Row& row : rows) {
        for (bool area : {false, true}) {
            SCOPED_TRACE(std::to_string(row.mode) + (area ? " area" : " line"));
            CKTChartVisualObject chart;
            chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
            CKTChartSeries* series = area ? static_cast<CKTChartSeries*>(new CKTChartAreaSeries(&chart, 11, 1))
                                          : new CKTChartLineSeries(&chart, 1, 1);
            chart.AddSeries(series);
            series->SetIgnoreEmptyValues(row.mode, FALSE);
            series->AddDataPoint(1.0);
            series->AddDataPoint(2.0);
            series->AddEmptyDataPoint();
            series->AddDataPoint(4.0);
            series->AddDataPoint(5.0);
            std::vector<std::pair<int, int>> ranges;
            if (area) series->SetChartImpl(new RangeNotingAreaImpl(&ranges));
            else series->SetChartImpl(new RangeNotingLineImpl(&ranges));
            RecordingGraphicsManager gm;
            BeginRecording(gm);
            LayoutChartSeries(chart, gm);
            series->GetChartImpl()->OnDrawDiagramErrorBars(&gm, chart.m_rectPlotArea, series);
            EXPECT_EQ(ranges, row.ranges);
        }
    }
}
