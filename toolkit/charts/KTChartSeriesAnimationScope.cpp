/*
 * Limits the drawing of one series for as long as a scope object lives, using the progress held in
 * the series. The constructor picks one effect from the animation style and records it in a flag,
 * and the destructor undoes only what the flags report. With no flag set, the graphics manager is
 * left untouched.
 */
#include "toolkit/charts/KTChartSeriesAnimationScope.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace {

constexpr int kFade = 3;
constexpr int kGrowFromLeft = 4;
constexpr int kGrowFromRight = 5;

}  // namespace

CKTChartSeriesAnimationScope::CKTChartSeriesAnimationScope(CKTGraphicsManager* gm, const CKTChartSeries* series,
                                                           const CKTRect& rect, const CKTRect& rectClip)
    : m_pGM(gm)
{
    if (gm == nullptr || series == nullptr || !series->IsAnimating()) return;
    const double progress = std::isfinite(series->m_dblAnimationValue)
                                ? std::clamp(series->m_dblAnimationValue, 0.0, 1.0)
                                : 1.0;
    const int style = series->m_nAnimationStyle;
    if (style == kFade) {
        m_dblSavedOpacity = gm->GetOpacity();
        gm->SetOpacity(progress);
        m_bOpacitySet = 1;
        return;
    }
    if ((style != kGrowFromLeft && style != kGrowFromRight) || rect.IsEmpty()) return;
    CKTRect reached = rect;
    // For a rectangle from 100 to 300 and progress 0.25, style 4 shows 100 to 150 and style 5
    // shows 250 to 300.
    const double width = rect.Width() * progress;
    if (style == kGrowFromLeft) reached.right = rect.left + width;
    else reached.left = rect.right - width;
    if (!rectClip.IsEmpty()) {
        reached.left = std::max(reached.left, rectClip.left);
        reached.right = std::min(reached.right, rectClip.right);
        reached.top = std::max(reached.top, rectClip.top);
        reached.bottom = std::min(reached.bottom, rectClip.bottom);
        // Rectangles that do not overlap give crossed edges here, so a default rectangle replaces
        // them.
        if (reached.IsEmpty()) reached = CKTRect();
    }
    m_rectClip = reached;
    gm->SetClipRect(reached);
    m_bClipped = 1;
}

CKTChartSeriesAnimationScope::~CKTChartSeriesAnimationScope()
{
    if (m_bOpacitySet) m_pGM->SetOpacity(m_dblSavedOpacity);
    if (m_bClipped) m_pGM->ReleaseClipArea();
}
