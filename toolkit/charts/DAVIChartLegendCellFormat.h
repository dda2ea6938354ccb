// The format a legend cell carries of its own: what the key of a series
// looks like in that cell (fill, line, marker) and the cell's scale. The
// legend cell fills it from the series' format and the chart's theme.
#pragma once

#include "toolkit/charts/DAVIChartFormatMarker.h"
#include "toolkit/charts/DAVIChartStrokeFormat.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"

struct DAVIChartLegendCellFormat {
    CKTBrush m_brCellFill;
    CKTBrush m_brKeyFill;
    DAVIChartStrokeFormat m_keyLineFormat;
    CKTBrush m_brMarkerFill;
    DAVIChartStrokeFormat m_markerLineFormat;
    DAVIChartMarkerOptions m_markerOptions;
    BOOL m_bShowMarker = 0;  // the key shows the series' marker
    CKTSize m_szScaleRatio{1.0, 1.0};
};
