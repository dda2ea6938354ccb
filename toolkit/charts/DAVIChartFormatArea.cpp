/*
 * Holds the fill, outlines, shadow, padding and scale that the chart's boxed elements share.
 * Constructors delegate to Reset or CopyFrom, and derived formats call the same methods for their
 * base part before handling their own fields. Reset and CopyFrom are not virtual, so a call
 * through a base reference handles this part alone, while SetScaleRatio dispatches to the derived
 * type.
 */
#include "toolkit/charts/DAVIChartFormatArea.h"

namespace {

constexpr double kDefaultPadding = 3.0;

}  // namespace

DAVIChartFormatArea::DAVIChartFormatArea()
{
    Reset();
}

DAVIChartFormatArea::DAVIChartFormatArea(const DAVIChartFormatArea& other)
{
    CopyFrom(other);
}

void DAVIChartFormatArea::Reset()
{
    m_brFillColor = CKTBrush();
    for (CKTBrush& brush : m_brFurther) brush = CKTBrush();
    // Restores the stroke style only; the outline's width, brush and scale survive.
    m_outlineFormat.Reset();
    m_secondaryLine1.Reset();
    m_secondaryLine2.Reset();
    m_shadow.Reset();
    m_szContentPadding = CKTSize(kDefaultPadding, kDefaultPadding);
    m_szScaleRatio = CKTSize(1.0, 1.0);
}

void DAVIChartFormatArea::CopyFrom(const DAVIChartFormatArea& source)
{
    if (&source == this) return;
    m_brFillColor.CopyFrom(source.m_brFillColor);
    for (int i = 0; i < kFurtherBrushCount; ++i) m_brFurther[i].CopyFrom(source.m_brFurther[i]);
    m_outlineFormat.CopyFrom(source.m_outlineFormat);
    m_secondaryLine1.CopyFrom(source.m_secondaryLine1);
    m_secondaryLine2.CopyFrom(source.m_secondaryLine2);
    m_shadow = source.m_shadow;
    m_szContentPadding = source.m_szContentPadding;
    m_szScaleRatio = source.m_szScaleRatio;
}

void DAVIChartFormatArea::SetScaleRatio(const CKTSize& ratio)
{
    m_szScaleRatio = ratio;
    // The outline computes its drawn width from its own copy of the ratio, so it has to be told
    // too.
    m_outlineFormat.m_szScaleRatio = ratio;
}
