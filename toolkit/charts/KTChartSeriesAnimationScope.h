// A guard around the drawing of one series while it animates: a fading
// series is drawn at its current opacity, a growing one clipped to the
// part of its rectangle the animation has reached. The guard gives the
// graphics manager back the opacity it found and releases its clip.
#pragma once

#include <afx.h>

#include "toolkit/core/KTGeometryTypes.h"

class CKTChartSeries;
class CKTGraphicsManager;

class CKTChartSeriesAnimationScope {
public:
    CKTChartSeriesAnimationScope(CKTGraphicsManager* gm, const CKTChartSeries* series, const CKTRect& rect,
                                 const CKTRect& rectClip);
    ~CKTChartSeriesAnimationScope();
    CKTChartSeriesAnimationScope(const CKTChartSeriesAnimationScope&) = delete;
    CKTChartSeriesAnimationScope& operator=(const CKTChartSeriesAnimationScope&) = delete;

    BOOL IsClipping() const { return m_bClipped; }
    // The part of the rectangle drawn so far (empty when not clipping).
    const CKTRect& GetClipRect() const { return m_rectClip; }

private:
    CKTGraphicsManager* m_pGM;
    BOOL m_bOpacitySet = 0;
    double m_dblSavedOpacity = 0.0;
    BOOL m_bClipped = 0;
    CKTRect m_rectClip;
};
