// A hosted line chart of 400 x 300 with one test series, laid out with the
// recording graphics manager: the input cases press, move and release on it
// and read the axis ranges back.
#pragma once

#include <gtest/gtest.h>

#include "ChartOwnerSpy.h"
#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "platform/user/Inject.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

struct ChartInputFixture : ::testing::Test {
    ChartInputFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        series = AddTestSeries(chart, "A", {1.0, 3.0, 2.0, 5.0, 4.0});
        Y()->SetDisplayRange(0.0, 10.0, 1.0);
        Layout();
    }
    ~ChartInputFixture() override
    {
        for (int key : keysDown) marlevo::user::InjectKey(static_cast<BYTE>(key), false);
        if (::GetCapture() != nullptr) ::ReleaseCapture();
    }
    void Layout()
    {
        chart.RecalcLayout(&gm);
        for (int i = 0; i < chart.GetDataCount(); ++i) {
            CKTChartSeries* s = chart.SeriesAt(i);
            if (s != nullptr && s->GetChartImpl() != nullptr)
                s->GetChartImpl()->OnCalcScreenPositions(&gm, chart.m_rectPlotArea, s);
        }
        chart.SetDirty(FALSE);
    }
    void KeyDown(int key)
    {
        marlevo::user::InjectKey(static_cast<BYTE>(key), true);
        keysDown.push_back(key);
    }
    void Capture() { ::SetCapture(chart.GetNotifyTarget() != nullptr ? hosted.Spy().Host()->GetSafeHwnd() : nullptr); }
    CKTChartAxis* Y() const { return chart.GetChartAxis(0); }
    CKTChartAxis* X() const { return chart.GetChartAxis(2); }
    // The screen point of a Y value in the middle of the plot's width.
    CKTPoint AtY(double value) const
    {
        return CKTPoint(chart.m_rectPlotArea.CenterPoint().x, Y()->ValueToScreenPoint(value).y);
    }
    SpyWnd& Spy() { return hosted.Spy(); }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    OwnedChart hosted{chart};
    CKTChartSeries* series = nullptr;
    std::vector<int> keysDown;
};
