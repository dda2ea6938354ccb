// A scale of a circular gauge: the base scale with the angles of its start
// and finish values (degrees counter-clockwise from 3 o'clock; it runs
// clockwise when the finish angle is the smaller), label options, the
// closed (full-circle) flags, and the caches of tick end points and label
// rectangles that the first drawing after a reset fills.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/Array.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/gauges/KTGaugeScaleObject.h"

class CKTCircularGaugeScale : public CKTGaugeScaleObject {
    DECLARE_DYNCREATE(CKTCircularGaugeScale)

public:
    CKTCircularGaugeScale() = default;
    // Angles and flags after the base data; the caches are not copied.
    CKTCircularGaugeScale(const CKTCircularGaugeScale& other);
    CKTCircularGaugeScale& operator=(const CKTCircularGaugeScale&) = delete;

    CKTGaugeScaleObject* CreateCopy() const override;
    void CopyFrom(const CKTGaugeScaleObject& source) override;
    // The band and the tick and label caches.
    void ResetShape() override;

    double m_dblStartAngle = 225.0;
    double m_dblFinishAngle = -45.0;
    BOOL m_bRotateLabels = FALSE;
    BOOL m_bEquidistantLabels = FALSE;
    BOOL m_bIsClosed = FALSE;
    BOOL m_bDrawLastTickMark = TRUE;       // which of the two coinciding end ticks a closed scale draws
    BOOL m_bAnimationThroughStart = TRUE;  // a closed scale animates forward across its start
    CKTPointsArray m_arTickMarksOuter;
    CKTPointsArray m_arTickMarksInner;
    CArray<CKTRect, const CKTRect&> m_arLabelRects;  // one per major tick; empty where the text is

private:
    void CopyAngles(const CKTCircularGaugeScale& source);
};
