// The format a legend cell carries of its own: what the key of a series
// looks like in that cell (fill, line, marker), the cell's background, text
// and placement, and its scale. The cell fills it from the series' format,
// the chart and the chart's theme.
#pragma once

#include "toolkit/charts/DAVIChartFormatMarker.h"
#include "toolkit/charts/DAVIChartStrokeFormat.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTTextFormat.h"

struct DAVIChartLegendCellFormat {
    // Content placement inside the cell (1 is right).
    enum ContentAlign { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

    CKTBrush m_brCellFill;
    CKTBrush m_brKeyFill;
    DAVIChartStrokeFormat m_keyLineFormat;
    CKTBrush m_brMarkerFill;
    DAVIChartStrokeFormat m_markerLineFormat;
    DAVIChartMarkerOptions m_markerOptions;
    BOOL m_bShowMarker = 0;  // the key shows the series' marker
    CKTBrush m_brTextColor;
    CKTTextFormat m_textFormat;
    double m_dblMaxTextWidth = 0.0;  // with word wrap: times the larger scale
    int m_nContentAlign = kAlignCentre;
    CKTSize m_szPadding;
    CKTSize m_szScaleRatio{1.0, 1.0};

    DAVIChartLegendCellFormat();
    // The back-end objects of the fills, lines, text brush and text format.
    void ReleaseResources();
};
