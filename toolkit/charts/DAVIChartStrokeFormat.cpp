/*
 * Resets, copies and measures one line style.
 */
#include "toolkit/charts/DAVIChartStrokeFormat.h"

#include <algorithm>

namespace {

constexpr int kRoundCap = 2;
constexpr int kRoundJoin = 2;
constexpr float kMiterLimit = 10.0f;
constexpr int kSolidDash = 0;

}  // namespace

void DAVIChartStrokeFormat::Reset()
{
    // Replaces the stroke style and nothing else, so callers that want the default width or brush
    // must set them themselves.
    m_strokeStyle.CopyFrom(CKTStrokeStyle(kRoundCap, kRoundCap, kRoundCap, kRoundJoin, kMiterLimit, kSolidDash, 0.0f));
}

void DAVIChartStrokeFormat::CopyFrom(const DAVIChartStrokeFormat& source)
{
    m_strokeStyle.CopyFrom(source.m_strokeStyle);
    m_brLineColor.CopyFrom(source.m_brLineColor);
    m_szScaleRatio = source.m_szScaleRatio;
    m_dblWidth = source.m_dblWidth;
}

double DAVIChartStrokeFormat::GetDrawnWidth() const
{
    // A width of 2 at scale 1 by 1.5 is drawn at 3.
    return m_dblWidth * std::max(m_szScaleRatio.cx, m_szScaleRatio.cy);
}
