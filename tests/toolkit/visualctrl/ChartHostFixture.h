// A line chart in a visual container control on the headless desktop, its
// parent recording what the chart tells it, and the drag-zoom script the
// headless and the X server cases both run.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VisualCtrlFixture.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

struct AxisRanges {
    double xLow, xHigh, yLow, yHigh;
};

// The chart's points, a drag from (90, 50) to (200, 130) and its release.
struct ChartDragStep {
    enum Kind { kMove, kPress, kRelease } kind;
    int x, y;
};
inline const std::vector<ChartDragStep> kChartDragScript = {
    {ChartDragStep::kMove, 90, 50},   {ChartDragStep::kPress, 90, 50},    {ChartDragStep::kMove, 140, 90},
    {ChartDragStep::kMove, 200, 130}, {ChartDragStep::kRelease, 200, 130},
};

// Where the drag script leaves the axes (the same on the headless desktop
// and through a real display).
inline void ExpectDragZoomRanges(const AxisRanges& r)
{
    EXPECT_NEAR(r.xLow, 2.2322834645669292, 1e-9);
    EXPECT_NEAR(r.xHigh, 5.6968503937007871, 1e-9);
    EXPECT_NEAR(r.yLow, 3.0487804878048781, 1e-9);
    EXPECT_NEAR(r.yHigh, 9.5528455284552845, 1e-9);
}

// The chart's setup for a drag-zoom: zoom by the left button, no key.
inline void BindDragZoom(CKTChartVisualObject& chart)
{
    chart.m_bEnableZoom = chart.m_bEnableScroll = 1;
    chart.m_nZoomButton = 0;
    chart.m_nZoomInKey = 0;
    chart.m_nZoomOutKey = -1;
}

// A 300 x 200 line chart filling a container control in a parent.
inline CKTChartVisualObject* AddLineChart(CKTVisualContainerCtrl& ctrl)
{
    auto* chart = new CKTChartVisualObject;
    chart->SetRect(CKTRect(0.0, 300.0, 0.0, 200.0));
    chart->m_strChartTitle = "Load";
    chart->m_legendPosition = 0;
    CKTChartSeries* series = chart->GetSeries(0, TRUE);
    series->m_strName = "Load";
    for (double v : {3.0, 7.0, 5.0, 9.0, 6.0, 8.0, 4.0, 7.0}) series->AddDataPoint(v);
    chart->GetChartAxis(0)->SetDisplayRange(0.0, 10.0, 2.0);
    ctrl.GetVisualContainer()->Add(chart);
    return chart;
}

inline AxisRanges RangesOf(const CKTChartVisualObject& chart)
{
    const CKTChartAxis* x = chart.GetChartAxis(2);
    const CKTChartAxis* y = chart.GetChartAxis(0);
    return {x->GetMinDisplayedValue(), x->GetMaxDisplayedValue(), y->GetMinDisplayedValue(),
            y->GetMaxDisplayedValue()};
}

struct ChartHostFixture : ContainerHost {
    CKTChartVisualObject* chart = nullptr;

    explicit ChartHostFixture(int dpi = 96) : ContainerHost(CRect(0, 0, 300, 200), dpi, 640, 480)
    {
        chart = AddLineChart(ctrl);
        Paint();
    }
    void MoveTo(int x, int y)
    {
        marlevo::user::InjectMouseMove(Screen(x, y));
        PumpTranslated();
    }
    void Button(bool down)
    {
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, down);
        PumpTranslated();
    }
    // Runs the drag script up to (not including) step `stop`.
    void RunDrag(size_t stop = kChartDragScript.size())
    {
        for (size_t i = 0; i < stop; ++i) {
            const ChartDragStep& step = kChartDragScript[i];
            if (step.kind == ChartDragStep::kMove) MoveTo(step.x, step.y);
            else Button(step.kind == ChartDragStep::kPress);
        }
    }
};
