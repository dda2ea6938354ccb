// A series marker: its box and its shape.
#pragma once

#include "toolkit/charts/DAVIChartFormatArea.h"

struct DAVIChartMarkerOptions {
    int m_shape = 0;        // 0 circle, 2 square, 1 and 3-10 outlines, above 10 nothing
    int m_nShapeParam = 0;  // read by the line and scatter renderers
    int m_nSize = 7;        // pixels before scaling
};

struct DAVIChartFormatMarker : DAVIChartFormatArea {
    DAVIChartMarkerOptions m_options;

    void CopyFrom(const DAVIChartFormatMarker& source)
    {
        DAVIChartFormatArea::CopyFrom(source);
        m_options = source.m_options;
    }
};
