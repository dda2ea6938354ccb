// A filled, outlined box of a chart element. Empty brushes take the colour
// theme's; paddings and widths are multiplied by the scale ratio when drawn.
#pragma once

#include "toolkit/charts/DAVIChartShadowOptions.h"
#include "toolkit/charts/DAVIChartStrokeFormat.h"

struct DAVIChartFormatArea {
    static constexpr int kFurtherBrushCount = 12;

    CKTBrush m_brFillColor;
    CKTBrush m_brFurther[kFurtherBrushCount];  // derived and face colours the series kinds and axes keep here
    DAVIChartStrokeFormat m_outlineFormat;
    DAVIChartStrokeFormat m_secondaryLine1;
    DAVIChartStrokeFormat m_secondaryLine2;
    DAVIChartShadowOptions m_shadow;
    CKTSize m_szContentPadding{3.0, 3.0};
    CKTSize m_szScaleRatio{1.0, 1.0};

    DAVIChartFormatArea();
    DAVIChartFormatArea(const DAVIChartFormatArea& other);
    DAVIChartFormatArea& operator=(const DAVIChartFormatArea&) = delete;
    virtual ~DAVIChartFormatArea() = default;

    virtual void SetScaleRatio(const CKTSize& ratio);
    void Reset();
    void CopyFrom(const DAVIChartFormatArea& source);
};

// The zoom selection band.
struct DAVIChartFormatSelection : DAVIChartFormatArea {
    int m_nZoomDirection = 2;  // 0 full height, 1 full width, 2 free rectangle
};
