// Axes that share the plot extent of their position: splitting an axis in
// two and dragging the gap between them.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr int kLastStandardAxisId = 10;

}  // namespace

// Any id above 10 is enough; a lower id counts once either offset leaves zero, as happens to an
// axis that SplitAxis shortens.
BOOL CKTChartAxis::IsSplitOrCustomAxis() const
{
    return m_nAxisID > kLastStandardAxisId || m_dblStartPercent != 0.0 || m_dblEndPercent != 0.0;
}

// Returns null when there is no chart, percent is NaN, the class is no axis or the chart refuses
// the new axis. The part nearer the end gets percent of the current share, the other part the
// rest: cutting a whole axis at 30 with after set leaves this one 0 to 70 and gives the new one 70
// to 100.
CKTChartAxis* CKTChartAxis::SplitAxis(double percent, int splitGap, CRuntimeClass* kind, BOOL after)
{
    if (m_pChart == nullptr || std::isnan(percent)) return nullptr;
    const CRuntimeClass* made = kind != nullptr ? kind : GetRuntimeClass();
    if (!made->IsDerivedFrom(RUNTIME_CLASS(CKTChartAxis))) return nullptr;
    CObject* object = made->CreateObject();
    auto* axis = dynamic_cast<CKTChartAxis*>(object);
    if (axis == nullptr) {
        delete object;
        return nullptr;
    }
    axis->SetDefaultPosition(m_nDefaultPosition);
    axis->CommonInit();
    // A refused axis is still owned here, so it has to be deleted.
    if (m_pChart->AddAxis(axis) < 0) {
        delete axis;
        return nullptr;
    }

    const double p = std::clamp(percent, 1.0, 99.0), q = 100.0 - p;
    const double share = 100.0 - (m_dblStartPercent + m_dblEndPercent);
    if (after) {
        const double cut = share * q / 100;
        // The new axis is placed first because it takes over the end offset that the next call
        // replaces.
        axis->SetAxisOffsets(m_dblStartPercent + cut, m_dblEndPercent, splitGap);
        SetAxisOffsets(m_dblStartPercent, 100.0 - cut - m_dblStartPercent, splitGap);
        axis->m_pNextSplitAxis = m_pNextSplitAxis;
        if (m_pNextSplitAxis != nullptr) m_pNextSplitAxis->m_pPrevSplitAxis = axis;
        axis->m_pPrevSplitAxis = this;
        m_pNextSplitAxis = axis;
    } else {
        const double oldStart = m_dblStartPercent;
        SetAxisOffsets(oldStart + share * q / 100, m_dblEndPercent, splitGap);
        // This axis has moved by now, so its new start, 70 for a whole axis cut at 30, gives the
        // other an end offset of 30.
        axis->SetAxisOffsets(oldStart, 100.0 - m_dblStartPercent, splitGap);
        axis->m_pPrevSplitAxis = m_pPrevSplitAxis;
        if (m_pPrevSplitAxis != nullptr) m_pPrevSplitAxis->m_pNextSplitAxis = axis;
        axis->m_pNextSplitAxis = this;
        m_pPrevSplitAxis = axis;
    }
    return axis;
}

// Turns the dragged edge into a percentage of the plot extent. With a horizontal plot from 0 to
// 400, a right edge at 300, a gap of 10 and a drag of 20, the end offset is 400 - 330 = 70 pixels,
// or 17.5 percent.
BOOL CKTChartAxis::ResizeSplit(const CKTPoint& movement, BOOL endSide, const CKTRect& rectPlot)
{
    const double along = IsVertical() ? movement.y : movement.x;
    if (along == 0.0 || !std::isfinite(along)) return FALSE;
    const double extent = IsVertical() ? rectPlot.Height() : rectPlot.Width();
    if (!(extent > 0.0)) return FALSE;
    CKTRect bounds;
    GetBounds(bounds, FALSE, TRUE, TRUE);
    bounds.Normalize();
    const double gap = m_dblEndPercent != 0.0 ? std::trunc(GetScaledSplitGap()) : 0.0;
    double offset = 0.0;
    if (endSide) {
        offset = IsVertical() ? movement.y - gap + bounds.top - rectPlot.top
                              : rectPlot.right - (gap + movement.x + bounds.right);
        return SetAxisOffsets(m_dblStartPercent, offset * 100 / extent, m_nSplitGap);
    }
    offset = IsVertical() ? rectPlot.bottom - (bounds.bottom + movement.y) : bounds.left + movement.x - rectPlot.left;
    return SetAxisOffsets(offset * 100 / extent, m_dblEndPercent, m_nSplitGap);
}
