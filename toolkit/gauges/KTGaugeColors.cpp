/*
 * Sets the starting brushes of the general colour record and of the colour indicator's record.
 */
#include "toolkit/gauges/KTGaugeColors.h"

CKTGaugeColors::CKTGaugeColors() : m_brFill(CKTColor(1, 1, 1, 1)), m_brOutline(CKTColor(0, 0, 0, 1)) {}

CKTColorIndicatorColors::CKTColorIndicatorColors()
{
    const CKTColor lime(0.19607843458652496, 0.8039215803146362, 0.19607843458652496, 1.0);
    m_brFill.SetColors(lime, CKTColor(1, 1, 1, 1), kFillGradientType, 1.0);
    m_brOutline.SetColor(lime, 1.0);
    // Lightens the colour set just above, so it must follow SetColor.
    m_brOutline.MakeLighter(0.1);
}
