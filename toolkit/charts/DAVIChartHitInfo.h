// What lies under a point of a chart: the part's hit code, its indexes
// (series, axis or object id; point or second axis; a further index such as
// a grid kind or a thumb handle) and values.
#pragma once

#include "toolkit/core/KTGeometryTypes.h"

struct DAVIChartHitInfo {
    // Hit codes of the axes.
    enum AxisCode {
        kHitAxis = 0x4,          // labels, axis line or tick marks
        kHitGridLine = 0x8,
        kHitAxisName = 0x80,
        kHitScrollBar = 0x800,
        kHitScrollThumb = 0x1000,
        kHitSplitGap = 0x2000,
        kHitScaleBreak = 0x8000,
    };

    int m_hitType = 0;
    int m_nIndex1 = -1;
    int m_nIndex2 = -1;
    int m_nIndex3 = -1;
    double m_dblValue1 = 0.0;
    double m_dblValue2 = 0.0;
    void* m_pObject = nullptr;
    CKTPoint m_ptHit;
    int m_nMouseButton = -1;
};
