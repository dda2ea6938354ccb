// One line style of a chart element: width, stroke style and brush (an
// empty brush takes the colour theme's), drawn at the width times the
// larger scale ratio.
#pragma once

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTStrokeStyle.h"

struct DAVIChartStrokeFormat {
    double m_dblWidth = 1.0;
    CKTStrokeStyle m_strokeStyle;  // flat caps, miter join until Reset
    CKTBrush m_brLineColor;
    CKTSize m_szScaleRatio{1.0, 1.0};

    void Reset();
    void CopyFrom(const DAVIChartStrokeFormat& source);
    double GetDrawnWidth() const;
};
