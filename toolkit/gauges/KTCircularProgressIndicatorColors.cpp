/*
 * Fills five of the brushes from the visual manager's gauge style; value text and progress ring
 * share one brush, and the rest keep their default construction.
 */
#include "toolkit/gauges/KTCircularProgressIndicatorColors.h"

#include "toolkit/gauges/KTCircularGaugeColors.h"

CKTCircularProgressIndicatorColors::CKTCircularProgressIndicatorColors()
{
    CKTCircularGaugeColors look(CKTCircularGaugeColors::Default);
    look.LoadStyle(CKTCircularGaugeColors::VisualManager);
    m_brFill = look.m_brFill;
    m_brFrameOutline = look.m_brFrameOutline;
    m_brValue = look.m_brPointerOutline;
    m_brProgressFill = look.m_brPointerOutline;
    m_brLabel = look.m_brText;
}
