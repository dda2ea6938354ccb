// The table of values under the plot: cells, frame, lines and text.
#pragma once

#include "toolkit/charts/DAVIChartFormatLabel.h"

struct DAVIChartFormatDataTable {
    CKTBrush m_brFillColor;
    DAVIChartStrokeFormat m_outlineFormat;
    DAVIChartStrokeFormat m_verticalLineFormat;
    DAVIChartStrokeFormat m_horizontalLineFormat;
    BOOL m_bInterlaced = 0;
    CKTBrush m_brInterlaceColor;  // derived when drawn unless custom
    DAVIChartFormatLabel m_labelFormat;
    BOOL m_bShowHorizontalLines = 1;
    BOOL m_bShowVerticalLines = 1;
    BOOL m_bShowOutline = 1;
    BOOL m_bShowLegendKeys = 0;
    BOOL m_bCustomInterlaceColor = 0;  // a theme reload keeps the interlace brush
    BOOL m_bFitValuePrecision = 1;
    CKTSize m_szCellPadding{3.0, 2.0};
    CKTSize m_szScaleRatio{1.0, 1.0};

    DAVIChartFormatDataTable() = default;
    DAVIChartFormatDataTable(const DAVIChartFormatDataTable&) = delete;
    DAVIChartFormatDataTable& operator=(const DAVIChartFormatDataTable&) = delete;
    virtual ~DAVIChartFormatDataTable() = default;

    virtual void SetScaleRatio(const CKTSize& ratio);
    // The defaults the chart gives its table.
    void Reset();
    void CopyFrom(const DAVIChartFormatDataTable& source);
    // The brush of every second row: the interlace brush when set, else the
    // fill (or the chart background when the fill is empty) darker by 0.02
    // when very light, lighter by 0.1 otherwise.
    CKTBrush GetInterlaceBrush(const CKTBrush& chartBackground) const;
};
