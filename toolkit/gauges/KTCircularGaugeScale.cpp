/*
 * Copies a circular scale and empties its drawing caches. Both ways of copying go through
 * CopyAngles, so a new setting has to be added there; cached points and rectangles are left out.
 */
#include "toolkit/gauges/KTCircularGaugeScale.h"

IMPLEMENT_DYNCREATE(CKTCircularGaugeScale, CKTGaugeScaleObject)

CKTCircularGaugeScale::CKTCircularGaugeScale(const CKTCircularGaugeScale& other) : CKTGaugeScaleObject(other)
{
    CopyAngles(other);
}

CKTGaugeScaleObject* CKTCircularGaugeScale::CreateCopy() const
{
    return new CKTCircularGaugeScale(*this);
}

void CKTCircularGaugeScale::CopyFrom(const CKTGaugeScaleObject& source)
{
    if (&source == this) return;
    CKTGaugeScaleObject::CopyFrom(source);
    // Another kind of scale supplies its base data alone.
    if (const auto* circular = dynamic_cast<const CKTCircularGaugeScale*>(&source)) CopyAngles(*circular);
}

void CKTCircularGaugeScale::CopyAngles(const CKTCircularGaugeScale& source)
{
    m_dblStartAngle = source.m_dblStartAngle;
    m_dblFinishAngle = source.m_dblFinishAngle;
    m_bRotateLabels = source.m_bRotateLabels;
    m_bEquidistantLabels = source.m_bEquidistantLabels;
    m_bIsClosed = source.m_bIsClosed;
    m_bDrawLastTickMark = source.m_bDrawLastTickMark;
    m_bAnimationThroughStart = source.m_bAnimationThroughStart;
}

void CKTCircularGaugeScale::ResetShape()
{
    CKTGaugeScaleObject::ResetShape();
    // The three arrays are emptied together because DrawScale fills them in one walk.
    m_arTickMarksOuter.RemoveAll();
    m_arTickMarksInner.RemoveAll();
    m_arLabelRects.RemoveAll();
}
