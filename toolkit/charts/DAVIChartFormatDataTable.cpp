/*
 * Manages the look of the value table under the plot: defaults, copying, scaling and the colour of
 * alternate rows. Copy construction and assignment are deleted, so CopyFrom is the way to
 * duplicate a format. A new scale is passed to the three line formats and the label, which keep
 * their own copies, while the row colour is worked out on request from the current brushes.
 */
#include "toolkit/charts/DAVIChartFormatDataTable.h"

namespace {

constexpr double kVeryLightDarkening = 0.02;
constexpr double kLightening = 0.1;

}  // namespace

void DAVIChartFormatDataTable::Reset()
{
    m_brFillColor = CKTBrush();
    m_outlineFormat.Reset();
    // These line resets restore stroke styles; widths and line brushes stay as they were.
    m_verticalLineFormat.Reset();
    m_horizontalLineFormat.Reset();
    m_labelFormat.Reset();
    m_bInterlaced = 0;
    m_bShowHorizontalLines = m_bShowVerticalLines = m_bShowOutline = 1;
    m_bShowLegendKeys = 0;
    m_bCustomInterlaceColor = 0;
    m_bFitValuePrecision = 1;
    m_szCellPadding = CKTSize(3.0, 2.0);
}

void DAVIChartFormatDataTable::CopyFrom(const DAVIChartFormatDataTable& source)
{
    if (&source == this) return;
    m_brFillColor.CopyFrom(source.m_brFillColor);
    m_outlineFormat.CopyFrom(source.m_outlineFormat);
    m_verticalLineFormat.CopyFrom(source.m_verticalLineFormat);
    m_horizontalLineFormat.CopyFrom(source.m_horizontalLineFormat);
    m_bInterlaced = source.m_bInterlaced;
    m_brInterlaceColor.CopyFrom(source.m_brInterlaceColor);
    m_labelFormat.CopyFrom(source.m_labelFormat);
    m_bShowHorizontalLines = source.m_bShowHorizontalLines;
    m_bShowVerticalLines = source.m_bShowVerticalLines;
    m_bShowOutline = source.m_bShowOutline;
    m_bShowLegendKeys = source.m_bShowLegendKeys;
    m_bCustomInterlaceColor = source.m_bCustomInterlaceColor;
    m_bFitValuePrecision = source.m_bFitValuePrecision;
    m_szCellPadding = source.m_szCellPadding;
    m_szScaleRatio = source.m_szScaleRatio;
}

void DAVIChartFormatDataTable::SetScaleRatio(const CKTSize& ratio)
{
    m_outlineFormat.m_szScaleRatio = ratio;
    m_verticalLineFormat.m_szScaleRatio = ratio;
    m_horizontalLineFormat.m_szScaleRatio = ratio;
    // Goes through the label's method instead of setting its ratio field, because the label must
    // also rescale its outline and its font.
    m_labelFormat.SetScaleRatio(ratio);
    m_szScaleRatio = ratio;
}

// Does not look at m_bInterlaced, so the caller decides whether rows alternate at all. The derived
// shade is not stored, so it follows later changes of the fill or the chart background.
CKTBrush DAVIChartFormatDataTable::GetInterlaceBrush(const CKTBrush& chartBackground) const
{
    if (!m_brInterlaceColor.IsEmpty()) return m_brInterlaceColor;
    // With an empty fill and a very light chart background, the result is that background darkened
    // by 0.02.
    CKTBrush brush(m_brFillColor.IsEmpty() ? chartBackground : m_brFillColor);
    if (brush.GetColor().IsVeryLight())
        brush.MakeDarker(kVeryLightDarkening);
    else
        brush.MakeLighter(kLightening);
    return brush;
}
