/*
 * Turns one dot through a full circle by animating its angle; each new value is stored before the
 * indicator is told, so the indicator can read the current angle.
 */
#include "toolkit/gauges/KTCircularProgressMarqueeObject.h"

#include <cmath>

#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"

void CKTCircularProgressMarqueeObject::Start(CKTCircularProgressIndicatorImpl* indicator, int index, double period)
{
    if (IsAnimationRunning()) StopAnimation(FALSE);
    m_pIndicator = indicator;
    const int n = indicator != nullptr ? indicator->GetMarqueeObjectCount() : 0;
    if (n < 1) return;
    const double d = indicator->GetOptions().m_bClockwise ? n - index - 1 : index;
    const double a0 = d * M_PI / (2.0 * n);
    m_dblAngle = a0;
    static const double kRatios[] = {0.0, 0.8, 0.0, 0.0};
    // With n = 6, d = 5 starts at 75 degrees and takes 1 period, while d = 0 starts at 0 and takes
    // 2.25.
    StartAnimation(a0, a0 + 2.0 * M_PI, (1.5 * n - d) * period * 0.25, 1, kRatios);
}

void CKTCircularProgressMarqueeObject::OnAnimationValueChanged(double, double value)
{
    m_dblAngle = value;
    if (m_pIndicator != nullptr) m_pIndicator->OnMarqueeStep();
}

void CKTCircularProgressMarqueeObject::OnAnimationFinished()
{
    if (m_pIndicator != nullptr) m_pIndicator->OnMarqueeObjectFinished();
}
