/*
 * Moves one dot in two animated legs with a rest between them, repainting the bar at each new
 * value. The last of the five dots waits 1.6 seconds, so a full cycle takes 1.6 + 1.2 + 1.25 + 1.2
 * = 5.25 seconds.
 */
#include "toolkit/controls/KTProgressMarqueeObject.h"

#include "toolkit/controls/KTProgressCtrl.h"

namespace {

constexpr double kDotLegSeconds = 1.2;
constexpr double kDotRestSeconds = 1.25;
constexpr int kDotTransition = 1;  // accelerate, then decelerate

}  // namespace

void CKTProgressMarqueeObject::StartCycle(int start, int middle, int end, double delay)
{
    m_bFirstLeg = TRUE;
    m_nEnd = end;
    const double ratios[4] = {0, 1, 0, 0};
    StartAnimation(start, middle, kDotLegSeconds, kDotTransition, ratios, delay);
}

void CKTProgressMarqueeObject::Stop()
{
    StopAnimation(FALSE);
    // Painting skips positions of 0 or less, so this hides the dot.
    m_nPos = -1;
}

void CKTProgressMarqueeObject::OnAnimationValueChanged(double, double current)
{
    m_nPos = static_cast<int>(current);
    if (m_pProgress != nullptr && m_pProgress->GetSafeHwnd() != nullptr)
        m_pProgress->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTProgressMarqueeObject::OnAnimationFinished()
{
    if (m_bFirstLeg) {
        // Cleared before the restart, so the next finish counts as the end of the second leg.
        m_bFirstLeg = FALSE;
        const double ratios[4] = {1, 0, 0, 0};
        StartAnimation(m_nPos, m_nEnd, kDotLegSeconds, kDotTransition, ratios, kDotRestSeconds);
        return;
    }
    // The cycle starts again only while the marquee runs, so a marquee
    // stopped as a cycle ends stays stopped.
    if (m_nIndex == kDotCount - 1 && m_pProgress != nullptr) m_pProgress->OnDotsCycleEnded();
}
