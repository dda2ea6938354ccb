// A small series renderer for the chart tests: it draws on axes, gives
// every point a 6 x 6 box around its screen position (X from the point
// index, Y from its value) and a 20 x 10 data label, hits points by that
// box, has 10 x 8 legend keys, and logs what the chart asks of it.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTTextFormat.h"

class TestChartImpl : public CKTBaseChartImpl {
public:
    explicit TestChartImpl(std::vector<std::string>* log = nullptr, int kind = kGeneric) : m_log(log), m_kind(kind) {}

    int GetRendererKind() const override { return m_kind; }
    BOOL IsUsesAxes() const override { return m_usesAxes; }
    void OnCalcScreenPositions(CKTGraphicsManager*, const CKTRect&, CKTChartSeries* series) override
    {
        Log("layout", series);
        CKTChartAxis* x = series->GetAxis(0);
        CKTChartAxis* y = series->GetAxis(1);
        if (x == nullptr || y == nullptr) return;
        for (int i = 0; i < series->GetDataPointCount(); ++i) {
            CKTChartDataPoint* point = series->GetDataPoint(i);
            const double sx = x->ValueToScreenPoint(i + 1.0).x;
            const double sy = y->ValueToScreenPoint(point->GetValue(CHART_VALUE_Y).value).y;
            point->m_arScreenPoints.RemoveAll();
            if (!std::isfinite(sx) || !std::isfinite(sy)) continue;
            point->m_arScreenPoints.Add(CKTPoint(sx, sy));
            point->m_rectScreenBounds = CKTRect(sx - 3.0, sx + 3.0, sy - 3.0, sy + 3.0);
            point->m_rectDataLabel = CKTRect(sx, sx + 20.0, sy, sy + 10.0);
        }
    }
    void OnCalcDataPointLabelRect(CKTGraphicsManager*, const CKTRect&, CKTChartSeries* series, int index) override
    {
        Log("label " + std::to_string(index), series);
    }
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series, BOOL all) override
    {
        Log(all ? "draw all" : "draw", series, gm);
    }
    void OnDrawDiagramMarkers(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series) override
    {
        Log("markers", series, gm);
    }
    void OnDrawDiagramDataLabels(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series) override
    {
        Log("labels", series, gm);
    }
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rect, const CKTChartSeries* series, int) override
    {
        gm->FillRectangle(rect, CKTBrush(CKTColor(1.0, 0.0, 0.0)));
        Log("key", series, gm);
    }
    CKTSize OnCalcLegendKeySize(const CKTChartSeries*, int) const override { return CKTSize(10.0, 8.0); }
    BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit, DWORD kind) const override
    {
        if (kind != 0x200) return FALSE;
        for (int i = 0; i < series->GetDataPointCount(); ++i) {
            CKTRect r = series->GetDataPoint(i)->m_rectScreenBounds;
            if (!r.IsEmpty() && r.PtInRect(point)) {
                hit->m_hitType = 0x200;
                hit->m_nIndex2 = i;
                hit->m_ptHit = CKTPoint(point.x, point.y, m_depth);
                return TRUE;
            }
        }
        return FALSE;
    }

    // 3-D: the shapes made and the nearer of two hits (smaller depth).
    int GetShapeCount() const override { return m_shapes; }
    int CompareHitShapes(const DAVIChartHitInfo& first, const DAVIChartHitInfo& second, BOOL) const override
    {
        return first.m_ptHit.z < second.m_ptHit.z ? -1 : (first.m_ptHit.z > second.m_ptHit.z ? 1 : 0);
    }

    BOOL m_usesAxes = TRUE;
    int m_shapes = 0;
    double m_depth = 0.0;  // of every hit

private:
    // Into the list, and as a text marker into the drawing when there is one.
    void Log(const std::string& what, const CKTChartSeries* series, CKTGraphicsManager* gm = nullptr)
    {
        const std::string line = what + " " + std::string(static_cast<LPCSTR>(series->m_strName));
        if (m_log != nullptr) m_log->push_back(line);
        if (gm != nullptr) gm->DrawText(line.c_str(), CKTRect(), CKTTextFormat(), CKTBrush(CKTColor(0.0, 0.0, 0.0)));
    }
    std::vector<std::string>* m_log;
    int m_kind;
};

// A chart of 400 x 300 with the given series values, each series with a
// test renderer.
inline CKTChartSeries* AddTestSeries(CKTChartVisualObject& chart, const char* name, const std::vector<double>& values,
                                     std::vector<std::string>* log = nullptr)
{
    CKTChartSeries* series = chart.GetSeries(chart.GetSeriesCount(TRUE), TRUE);
    series->m_strName = name;
    for (double v : values) series->AddDataPoint(v);
    series->SetChartImpl(new TestChartImpl(log));
    return series;
}

// A surface of 6 x 6 points (a sine over a cosine, amplitude 10) in five levels.
inline void AddTestSurface(CKTChartVisualObject& chart)
{
    auto* surface = new CKTChartSurfaceSeries(&chart);
    chart.AddSeries(surface);
    surface->SetLevelCount(5);
    for (int j = 0; j < 6; ++j) {
        for (int k = 0; k < 6; ++k) {
            auto* p = new CKTChartDataPoint(std::sin(k * 0.8) * std::cos(j * 0.6) * 10.0, CHART_VALUE_Y);
            p->SetValue(CKTChartValue(k), CHART_VALUE_X);
            p->SetValue(CKTChartValue(j), CHART_VALUE_Z);
            surface->AddDataPoint(p);
        }
    }
}

// The lines a recording graphics manager logged, in the order drawn.
struct RecordedLine {
    CKTPoint a, b;
};

inline std::vector<RecordedLine> RecordedLines(const std::vector<std::string>& log)
{
    std::vector<RecordedLine> lines;
    for (const std::string& l : log) {
        RecordedLine s;
        if (std::sscanf(l.c_str(), "DrawLine (%lf,%lf)-(%lf,%lf)", &s.a.x, &s.a.y, &s.b.x, &s.b.y) == 4)
            lines.push_back(s);
    }
    return lines;
}
