// Everything one series, or one data point, looks like.
#pragma once

#include "toolkit/charts/DAVIChartFormatDataLabel.h"
#include "toolkit/charts/DAVIChartFormatMarker.h"

// Wording of the series' name in legends and tooltips.
struct DAVIChartSeriesLabelOptions {
    int m_dwContent = 0;
    CString m_strSeparator = ", ";
    CString m_strFormat;
    CKTSize m_szScaleRatio{1.0, 1.0};
};

struct DAVIChartFormatSeries {
    DAVIChartFormatMarker m_markerFormat;
    DAVIChartFormatArea m_seriesArea;  // its outline is the series line
    DAVIChartShadowOptions m_shadow;
    DAVIChartFormatLabel m_legendLabelFormat;
    int m_legendKeyKind = 1;
    DAVIChartFormatDataLabel m_dataLabelFormat;
    DAVIChartSeriesLabelOptions m_labelOptions;
    int m_nShowLine = -1;  // -1 the chart's default, 0 no line, 1 line
    double m_dblLineWidth3D = 1.0;
    double m_dblLineParam = -1.0;
    int m_dwLegendContent = 1;  // what a legend entry without its own text shows (1: series name)
    double m_dblOpacity = -1.0; // fill opacity; outside 0..1 the chart's

    DAVIChartFormatSeries();
    DAVIChartFormatSeries(const DAVIChartFormatSeries& other);
    DAVIChartFormatSeries& operator=(const DAVIChartFormatSeries&) = delete;
    virtual ~DAVIChartFormatSeries() = default;

    virtual void SetScaleRatio(const CKTSize& ratio);
    void Reset();
    void CopyFrom(const DAVIChartFormatSeries& source);
};
