// Series formats and colours: the point's own format or the series', the
// theme's brushes where a format has none, gradients and label geometry.
#include <algorithm>
#include <cfloat>

#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr double kSideShadeDarker = 0.2;

// The format's brushes in the order of DAVISeriesColors (the two
// alternate entries stay empty).
void CopyFormatBrushes(const DAVIChartFormatSeries& format, DAVISeriesColors& colors)
{
    const CKTBrush* from[DAVISeriesColors::kBrushCount] = {
        &format.m_seriesArea.m_brFillColor,
        &format.m_seriesArea.m_outlineFormat.m_brLineColor,
        &format.m_seriesArea.m_brFurther[0],
        &format.m_seriesArea.m_brFurther[1],
        &format.m_seriesArea.m_brFurther[2],
        nullptr,
        nullptr,
        &format.m_markerFormat.m_brFillColor,
        &format.m_markerFormat.m_outlineFormat.m_brLineColor,
        &format.m_dataLabelFormat.m_brFillColor,
        &format.m_dataLabelFormat.m_outlineFormat.m_brLineColor,
        &format.m_dataLabelFormat.m_brTextColor,
    };
    for (int i = 0; i < DAVISeriesColors::kBrushCount; ++i) {
        // An entry without a source is reset rather than skipped, so a colours object that is used
        // again keeps no brush from an earlier call.
        if (from[i] != nullptr) colors.Brush(i).CopyFrom(*from[i]);
        else colors.Brush(i) = CKTBrush();
    }
}

// Turns a two-colour fill to its paired gradient type. Types 1 and 2, and 5 and 6, also exchange
// their colours, while 17 and 18 keep the colour order. Applying it twice restores the fill: A to
// B in type 1 becomes B to A in type 2, then A to B in type 1 again.
void SwapFillGradient(DAVIChartFormatSeries& format)
{
    CKTBrush& fill = format.m_seriesArea.m_brFillColor;
    // Without a second colour there is no gradient to turn.
    if (fill.GetGradientColor().IsEmpty()) return;
    const CKTColor first = fill.GetColor();
    const CKTColor second = fill.GetGradientColor();
    const double opacity = fill.GetOpacity();
    switch (fill.GetGradientType()) {
    case 1: fill.SetColors(second, first, 2, opacity); break;
    case 2: fill.SetColors(second, first, 1, opacity); break;
    case 5: fill.SetColors(second, first, 6, opacity); break;
    case 6: fill.SetColors(second, first, 5, opacity); break;
    case 17: fill.SetColors(first, second, 18, opacity); break;
    case 18: fill.SetColors(first, second, 17, opacity); break;
    default: break;
    }
}

}  // namespace

// The result is never null, but it may be the format shared by the whole series, so it must not be
// taken for the point's own.
const DAVIChartFormatSeries* CKTChartSeries::GetDataPointFormat(int index) const
{
    if (IsVirtualSeries()) return &m_format;
    const CKTChartDataPoint* point = PointObject(index);
    return point != nullptr && point->GetFormat() != nullptr ? point->GetFormat() : &m_format;
}

DAVIChartFormatSeries* CKTChartSeries::GetDataPointFormatForEdit(int index, BOOL create)
{
    CKTChartDataPoint* point = IsVirtualSeries() ? nullptr : PointObject(index);
    if (point == nullptr) return &m_format;
    // The own format is made from the series' format. If create is FALSE and the point has none,
    // the series' format is returned, and writing to it changes every point that relies on it.
    if (point->GetFormat() == nullptr && create) point->SetOwnFormat(&m_format);
    return point->GetFormat() != nullptr ? const_cast<DAVIChartFormatSeries*>(point->GetFormat()) : &m_format;
}

// Brings the colours of a point's own format back to those of the series, leaving options such as
// angles and visibility as they are. A point without its own format already reads m_format and
// needs nothing.
void CKTChartSeries::ApplySeriesFormatToDataPoint(int index)
{
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr || point->GetFormat() == nullptr) return;
    auto* own = const_cast<DAVIChartFormatSeries*>(point->GetFormat());
    own->m_markerFormat.m_brFillColor.CopyFrom(m_format.m_markerFormat.m_brFillColor);
    own->m_markerFormat.m_outlineFormat.m_brLineColor.CopyFrom(m_format.m_markerFormat.m_outlineFormat.m_brLineColor);
    own->m_seriesArea.m_brFillColor.CopyFrom(m_format.m_seriesArea.m_brFillColor);
    own->m_seriesArea.m_outlineFormat.m_brLineColor.CopyFrom(m_format.m_seriesArea.m_outlineFormat.m_brLineColor);
    own->m_dataLabelFormat.m_brFillColor.CopyFrom(m_format.m_dataLabelFormat.m_brFillColor);
    own->m_dataLabelFormat.m_outlineFormat.m_brLineColor.CopyFrom(
        m_format.m_dataLabelFormat.m_outlineFormat.m_brLineColor);
    own->m_dataLabelFormat.m_brTextColor.CopyFrom(m_format.m_dataLabelFormat.m_brTextColor);
    CKTBrush& side = own->m_seriesArea.m_brFurther[1];
    // The side brush is derived from the fill copied above, so this must stay after that copy.
    side.CopyFrom(own->m_seriesArea.m_brFillColor);
    side.MakeDarker(kSideShadeDarker);
}

void CKTChartSeries::OnFormatsScaleChanged(const CKTSize& scale)
{
    for (int i = 0; i < GetDataPointCount(); ++i) {
        const CKTChartDataPoint* point = PointObject(i);
        // Own formats carry their own scale ratio, so updating m_format alone would leave these
        // points at the former scale.
        if (point != nullptr && point->GetFormat() != nullptr)
            const_cast<DAVIChartFormatSeries*>(point->GetFormat())->SetScaleRatio(scale);
    }
    m_format.SetScaleRatio(scale);
    ResetMaxDataLabelSize();
}

int CKTChartSeries::GetDataPointColorIndex(int index) const
{
    const CKTChartDataPoint* point = PointObject(index);
    // The point's custom value holds its colour index; where there is no point object, the series'
    // index is used.
    return point != nullptr ? point->GetCustomValue() : m_nColorIndex;
}

BOOL CKTChartSeries::SetDataPointColorIndex(int index, int colorIndex)
{
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    point->SetCustomValue(colorIndex);
    return TRUE;
}

void CKTChartSeries::ShowDataPointsInLegend(BOOL show, BOOL redraw)
{
    // Both flags are set first so that the legend content and the colour indexes are worked out
    // under the new state.
    m_bVaryColors = show;
    m_bDataPointsInLegend = show;
    m_format.m_dwLegendContent = static_cast<int>(GetDefaultLegendContent());
    if (m_pChart == nullptr) return;
    m_pChart->UpdateSeriesColorIndexes(FALSE);
    if (redraw) m_pChart->SetDirty(TRUE, TRUE);
}

// Fills colors with the format's brushes and lets the theme supply the missing ones; index -1
// means the series itself. Returns the format used, or null without a chart, in which case colors
// is left untouched.
const DAVIChartFormatSeries* CKTChartSeries::GetDataPointColors(DAVISeriesColors& colors, int index) const
{
    if (m_pChart == nullptr) return nullptr;
    const DAVIChartFormatSeries* format = index == -1 ? &m_format : GetDataPointFormat(index);
    const int colorIndex = IsColorEachPoint() && index != -1 ? GetDataPointColorIndex(index) : m_nColorIndex;
    CopyFormatBrushes(*format, colors);
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    for (int i = 0; i < DAVISeriesColors::kBrushCount; ++i) {
        // A filled brush is passed to the theme as a pointer and a missing one as null. With a
        // fill but no line, entry 0 points into colors and entry 1 is null for the theme to
        // supply.
        if (!colors.Brush(i).IsEmpty()) brushes[i] = &colors.Brush(i);
    }
    m_pChart->m_Theme.GetSeriesColors(brushes, colorIndex, GetFillGradientType());
    for (int i = 0; i < DAVISeriesColors::kBrushCount; ++i) {
        // Pointers that still lead into colors are skipped, so a brush is never copied onto
        // itself.
        if (brushes[i] != nullptr && brushes[i] != &colors.Brush(i)) colors.Brush(i).CopyFrom(*brushes[i]);
    }
    const double opacity = format->m_dblOpacity;
    // An opacity outside 0 to 1 counts as not set, so -1 takes the chart's theme opacity, while 0
    // is kept as a real value.
    colors.Brush(0).SetOpacity(opacity >= 0.0 && opacity <= 1.0 ? opacity : m_pChart->m_dblThemeOpacity);
    return format;
}

int CKTChartSeries::GetFillGradientType() const
{
    // The chart's switch only overrides the answer; the series keeps its own type for when the
    // switch is turned off.
    if (m_pChart != nullptr && m_pChart->m_bDisableGradientFill) return 0;
    return m_nFillGradientType;
}

void CKTChartSeries::SwapGradientOrientation()
{
    // Points without an own format are passed over because they read m_format, which is swapped
    // once after the loop.
    for (int i = 0; i < GetDataPointCount(); ++i) {
        const CKTChartDataPoint* point = PointObject(i);
        if (point != nullptr && point->GetFormat() != nullptr)
            SwapFillGradient(*const_cast<DAVIChartFormatSeries*>(point->GetFormat()));
    }
    SwapFillGradient(m_format);
}

double CKTChartSeries::GetDataLabelAngle(int index) const
{
    const CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return 0.0;
    // -1 marks a smart angle that is not set; any other value, including 0, takes precedence over
    // the format's angle.
    if (point->m_nSmartLabelAngle != -1) return point->m_nSmartLabelAngle;
    return GetDataPointFormat(index)->m_dataLabelFormat.m_options.m_dblAngle;
}

double CKTChartSeries::GetDataLabelDistance(int index) const
{
    const CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return 0.0;
    const DAVIChartDataLabelOptions& options = GetDataPointFormat(index)->m_dataLabelFormat.m_options;
    // DBL_MAX marks an unset smart distance, which leaves 0 usable as a real distance.
    const double distance = point->m_dblSmartLabelDistance != DBL_MAX ? point->m_dblSmartLabelDistance
                                                                       : options.m_dblDistance;
    // The larger scale applies to either source: a distance of 8 with scales 1.5 and 2 gives 16.
    return distance * std::max(options.m_szScaleRatio.cx, options.m_szScaleRatio.cy);
}

namespace {

// Writes into the point's own format (made on first use) and, when asked,
// marks the chart dirty without a redraw; FALSE when the index holds no
// point object, so that a setter never writes the series' format.
template <typename Write>
BOOL EditOwnPointFormat(CKTChartSeries& series, CKTChartDataPoint* point, int index, BOOL markDirty, Write write)
{
    // The virtual case must be refused as well, since GetDataPointFormatForEdit would return the
    // series' format for it.
    if (point == nullptr || series.IsVirtualSeries()) return FALSE;
    write(*series.GetDataPointFormatForEdit(index, TRUE));
    if (markDirty && series.GetChart() != nullptr) series.GetChart()->SetDirty(TRUE, FALSE);
    return TRUE;
}

}  // namespace

BOOL CKTChartSeries::SetDataLabelAngle(double angle, int index)
{
    return EditOwnPointFormat(*this, PointObject(index), index, TRUE,
                              [&](DAVIChartFormatSeries& f) { f.m_dataLabelFormat.m_options.m_dblAngle = angle; });
}

BOOL CKTChartSeries::ShowDataLabel(BOOL show, int index)
{
    return EditOwnPointFormat(*this, PointObject(index), index, TRUE,
                              [&](DAVIChartFormatSeries& f) { f.m_dataLabelFormat.m_options.m_bShowDataLabel = show; });
}

BOOL CKTChartSeries::SetMarkerOptions(const DAVIChartMarkerOptions& options, int index)
{
    return EditOwnPointFormat(*this, PointObject(index), index, TRUE,
                              [&](DAVIChartFormatSeries& f) { f.m_markerFormat.m_options = options; });
}

BOOL CKTChartSeries::SetDataLabelLineFlag(BOOL value, int index)
{
    // The chart is not marked dirty here, so the new flag shows only when something else causes a
    // repaint; the box flag below works the same way.
    return EditOwnPointFormat(*this, PointObject(index), index, FALSE,
                              [&](DAVIChartFormatSeries& f) { f.m_dataLabelFormat.m_options.m_bDrawLeaderLine = value; });
}

BOOL CKTChartSeries::SetDataLabelBoxFlag(BOOL value, int index)
{
    return EditOwnPointFormat(*this, PointObject(index), index, FALSE,
                              [&](DAVIChartFormatSeries& f) { f.m_dataLabelFormat.m_options.m_bDrawLabelArea = value; });
}

double CKTChartSeries::GetShadowAngle() const
{
    const int angle = m_format.m_shadow.m_nAngle;
    // A negative angle means none was chosen; 0 is a valid angle and is kept.
    return angle >= 0 ? angle : GetDefaultShadowAngle();
}

int CKTChartSeries::GetShadowTransparency() const
{
    constexpr double kPercent = 100.0;
    constexpr double kPerPercent = 0.01;
    const double opacity = m_pChart != nullptr ? m_pChart->m_Theme.GetOpacity() : 1.0;
    // The theme scales the opaque part, not the transparency: 50 with a theme opacity of 0.5
    // leaves 0.25 opaque and returns 75. The cast drops any fraction.
    return static_cast<int>((1.0 - (kPercent - m_format.m_shadow.m_nTransparency) * kPerPercent * opacity) * kPercent);
}
