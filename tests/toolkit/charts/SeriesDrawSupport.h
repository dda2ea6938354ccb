// Recording the drawing of one series renderer in the chart tests.
#pragma once

#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"

// Starts a recording manager's drawing with an empty log.
inline void BeginRecording(RecordingGraphicsManager& gm)
{
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    gm.TakeLog();
}

// The index of the first recorded line holding the text; -1 when none does.
inline int FindRecorded(const std::vector<std::string>& log, const std::string& text)
{
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

// The number of recorded lines that start with a prefix.
inline int CountRecorded(const std::vector<std::string>& log, const std::string& prefix)
{
    int n = 0;
    for (const std::string& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
}

// The chart's layout as its drawing pass runs it: clusters, axes, series.
template <typename Chart>
void LayoutChartSeries(Chart& chart, RecordingGraphicsManager& gm)
{
    chart.AssignBarClusterIndexes();
    chart.RecalcLayout(&gm);
    chart.RecalcSeriesLayout(&gm, TRUE);
}

// What one series' renderer records when it draws the series.
template <typename Series>
std::vector<std::string> RecordSeriesDrawing(Series* series)
{
    RecordingGraphicsManager out;
    BeginRecording(out);
    series->GetChartImpl()->OnDrawDiagram(&out, CKTRect(), series, FALSE);
    return out.TakeLog();
}

// A data point hit of the series' renderer alone, for layouts placed by hand:
// the series' own hit test is bounded by its axes rectangle, which only the
// chart's layout sets.
template <typename Series, typename Point, typename HitInfo>
BOOL HitPointByRenderer(const Series* series, const Point& point, HitInfo& hit)
{
    return series->GetChartImpl()->HitTest(series, point, &hit, 0x200);
}
