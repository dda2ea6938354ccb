// Painting services every part of the chart draws through: formats turned
// into brushes, widths and styles, with the theme where a format has none.
#include <algorithm>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTStrokeStyle.h"

namespace {

// A fill with this gradient type makes DrawRectangle darken the outline.
constexpr int kGradientScaled = 16;
// Upper limit of a series line's width, as a multiple of the chart's larger scale ratio.
constexpr double kMaxLineWidthFactor = 7.0;
// A series' twelve brushes.
constexpr int kLineBrush = 1;
// The three label places index the brush array that OnDrawDataLabel hands to the theme.
constexpr int kLabelFillBrush = 9;
constexpr int kLabelLineBrush = 10;
constexpr int kLabelTextBrush = 11;

// Tells whether a style changes nothing against a plain solid line; no style at all counts as
// plain. DrawRectangle uses it to choose its four-line path, which passes no style on.
bool IsDefaultStroke(const CKTStrokeStyle* style)
{
    if (style == nullptr) return true;
    return style->GetStartCap() == 0 && style->GetEndCap() == 0 && style->GetDashCap() == 0 &&
           style->GetDashStyle() == 0 && style->GetMiterLimit() == 10.0f;
}

}  // namespace

void CKTChartVisualObject::DrawRectangleWithFormat(CKTGraphicsManager* gm, const CKTRect& rect,
                                                   const DAVIChartFormatArea& format, int kind, BOOL noFill,
                                                   BOOL noOutline)
{
    CKTBrush fill, line;
    // When no brushes can be had for the element, nothing is drawn.
    if (gm == nullptr || !GetElementBrushes(format, kind, fill, line)) return;
    DrawRectangle(gm, rect, fill, line, format.m_outlineFormat.GetDrawnWidth(), &format.m_outlineFormat.m_strokeStyle,
                  noFill, noOutline);
}

void CKTChartVisualObject::DrawEllipse(CKTGraphicsManager* gm, const CKTEllipse& ellipse, const CKTBrush& fill,
                                       const CKTBrush& outline, double width, const CKTStrokeStyle* style,
                                       BOOL noFill, BOOL noOutline)
{
    if (gm == nullptr) return;
    const BOOL filled = !noFill && !fill.IsEmpty();
    if (filled) {
        gm->FillEllipse(ellipse, fill);
        // A shadow is complete with its fill. An ellipse without fill does not get here, so in
        // shadow mode it still draws its outline.
        if (gm->IsShadowMode()) return;
    }
    if (!noOutline && !outline.IsEmpty()) gm->DrawEllipse(ellipse, outline, width, style);
    if (filled) {
        // After the outline, a filled ellipse gets a second ring in the fill brush, one unit
        // further in: radii of 4 give a ring at 3. Radii of 1 or less leave no room for it, and
        // the test below skips it.
        const CKTEllipse inner{ellipse.centre, ellipse.radiusX - 1.0, ellipse.radiusY - 1.0};
        if (inner.radiusX > 0.0 && inner.radiusY > 0.0) gm->DrawEllipse(inner, fill, width, style);
    }
}

void CKTChartVisualObject::DrawRectangle(CKTGraphicsManager* gm, const CKTRect& rect, const CKTBrush& fill,
                                         const CKTBrush& outline, double width, const CKTStrokeStyle* style,
                                         BOOL noFill, BOOL noOutline)
{
    if (gm == nullptr) return;
    if (!noFill && !fill.IsEmpty()) {
        gm->FillRectangle(rect, fill);
        // Shadows get no outline.
        if (gm->IsShadowMode()) return;
    }
    if (noOutline || outline.IsEmpty()) return;
    CKTBrush line;
    // The outline is copied because MakeDarker changes the brush, and the caller's brush must stay
    // as it is.
    line.CopyFrom(outline);
    if (!noFill && fill.GetGradientType() == kGradientScaled) line.MakeDarker(0.2);
    // A plain outline of width 1 is drawn as four separate lines around the corners, ending where
    // it began. A dash style, a gradient or another width needs the real rectangle call below.
    if (IsDefaultStroke(style) && line.GetGradientType() == 0 && width == 1.0) {
        gm->DrawLine(CKTPoint(rect.left, rect.top), CKTPoint(rect.right, rect.top), line, 1.0);
        gm->DrawLine(CKTPoint(rect.right, rect.top), CKTPoint(rect.right, rect.bottom), line, 1.0);
        gm->DrawLine(CKTPoint(rect.right, rect.bottom), CKTPoint(rect.left, rect.bottom), line, 1.0);
        gm->DrawLine(CKTPoint(rect.left, rect.bottom), CKTPoint(rect.left, rect.top), line, 1.0);
        return;
    }
    gm->DrawRectangle(rect, line, width, style);
}

void CKTChartVisualObject::DrawLabelText(CKTGraphicsManager* gm, const CString& text, const CKTRect& rect,
                                         const DAVIChartFormatLabel& format, const CKTBrush& themeBrush)
{
    if (gm == nullptr || text.IsEmpty()) return;
    // The format's own text colour wins; the theme's brush stands in when it is empty.
    const CKTBrush& brush = format.m_brTextColor.IsEmpty() ? themeBrush : format.m_brTextColor;
    gm->DrawText(text, rect, format.m_textFormat, brush);
}

void CKTChartVisualObject::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rect, const DAVIChartFormatSeries&,
                                           CKTChartSeries* series, int pointIndex)
{
    // The look of a key depends on the kind of chart, so the series' own chart implementation
    // draws it. A series without one gets no key, and the format argument is not used here.
    if (series != nullptr && series->GetChartImpl() != nullptr)
        series->GetChartImpl()->OnDrawLegendKey(gm, rect, series, pointIndex);
}

void CKTChartVisualObject::OnDrawDataPointLegendKey(CKTGraphicsManager* gm, const CKTRect& rect,
                                                    const CKTChartDataPoint* point)
{
    int pointIndex = -1;
    // The search also delivers the point's index, which both the format and the key need.
    CKTChartSeries* series = FindSeriesOfDataPoint(point, &pointIndex);
    if (series == nullptr) return;
    OnDrawLegendKey(gm, rect, series->GetEffectiveFormat(pointIndex), series, pointIndex);
}

void CKTChartVisualObject::OnDrawLegendLabel(CKTGraphicsManager* gm, const CString& text, const CKTRect& rect,
                                             const DAVIChartFormatLabel& format)
{
    // The box goes first so that the text lands on top of it.
    DrawRectangleWithFormat(gm, rect, format, 7);
    DrawLabelText(gm, text, rect, format, m_Theme.m_colors.m_brLegendEntryTextColor);
}

BOOL CKTChartVisualObject::IsSeriesLineShown(const DAVIChartFormatSeries& format) const
{
    // A negative setting means not set and takes the chart's default; 0 hides the line and a
    // positive value shows it.
    return format.m_nShowLine < 0 ? m_bSeriesLineDefault : format.m_nShowLine;
}

// Picks the format for a line: the point's when the series is coloured by point, or when its
// legend key is and the point exists; otherwise index -1 is asked for. The series must not be
// null, which DrawLineWithFormat checks before it calls.
const DAVIChartFormatSeries& CKTChartVisualObject::GetSeriesLineFormat(const CKTChartSeries* series,
                                                                      int pointIndex) const
{
    const BOOL byPoint = series->IsLegendKeyColoredByPoint() && series->GetDataPoint(pointIndex) != nullptr;
    return series->GetEffectiveFormat(series->IsColorEachPoint() || byPoint ? pointIndex : -1);
}

void CKTChartVisualObject::GetHitTolerance(CKTSize& size, BOOL scaled) const
{
    size = m_szHitTolerance;
    if (!scaled) return;
    // Each direction has its own ratio: a tolerance of 4 by 4 at ratios 2 and 1 becomes 8 by 4.
    size.cx *= m_sizeScaleRatio.cx;
    size.cy *= m_sizeScaleRatio.cy;
}

void CKTChartVisualObject::DrawLineWithFormat(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                              CKTChartSeries* series, int pointIndex)
{
    if (gm == nullptr || series == nullptr) return;
    // A series coloured by point draws each segment in its end point's colours.
    const BOOL byPoint = series->IsLegendKeyColoredByPoint() && series->GetDataPoint(pointIndex) != nullptr;
    const DAVIChartFormatSeries& format = GetSeriesLineFormat(series, pointIndex);
    if (!IsSeriesLineShown(format)) return;
    const DAVIChartStrokeFormat& line = format.m_seriesArea.m_outlineFormat;
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    // Must live as long as the brush array, which may point into it until the line is drawn.
    DAVISeriesColors pointColors;
    if (byPoint && series->GetDataPointColors(pointColors, pointIndex) != nullptr) {
        brushes[kLineBrush] = &pointColors.Brush(kLineBrush);
    } else {
        // The format's own colour takes its place before the theme is asked; an empty one leaves
        // the place null.
        if (!line.m_brLineColor.IsEmpty()) brushes[kLineBrush] = &line.m_brLineColor;
        m_Theme.GetSeriesColors(brushes, series->m_nColorIndex, 0);
    }
    if (brushes[kLineBrush] == nullptr || brushes[kLineBrush]->IsEmpty()) return;
    // In 3-D the width comes from its own setting, without the format's scale ratio; in 2-D it
    // grows with the larger of the two ratios.
    double width = IsChart3D() ? format.m_dblLineWidth3D
                               : line.m_dblWidth * std::max(line.m_szScaleRatio.cx, line.m_szScaleRatio.cy);
    const double largerScale = std::max(m_sizeScaleRatio.cx, m_sizeScaleRatio.cy);
    // Keeps the width between 1 and seven times the chart's scale: at scale 1 a width of 10
    // becomes 7 and 0.4 becomes 1. A width that is NaN fails the comparison and also becomes 1.
    width = width >= 1.0 ? std::min(width, kMaxLineWidthFactor * largerScale) : 1.0;
    gm->DrawLine(from, to, *brushes[kLineBrush], width, &line.m_strokeStyle);
}

// Draws a label from back to front: leader line, box, legend key, text. The order matters because
// later parts cover earlier ones. Thumbnails show no labels, and empty points have none.
void CKTChartVisualObject::OnDrawDataLabel(CKTGraphicsManager* gm, const CKTRect& rect, const CString& text,
                                           CKTChartSeries* series, int pointIndex)
{
    if (gm == nullptr || series == nullptr || m_bThumbnailMode) return;
    const CKTChartDataPoint* point = series->GetDataPoint(pointIndex);
    if (point == nullptr || series->IsEmptyPoint(pointIndex)) return;
    const DAVIChartFormatDataLabel& format = series->GetEffectiveFormat(pointIndex).m_dataLabelFormat;
    const DAVIChartDataLabelOptions& options = format.m_options;
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    // Just the colours that the format really has are entered; the other places stay null for the
    // theme call below.
    if (!format.m_brFillColor.IsEmpty()) brushes[kLabelFillBrush] = &format.m_brFillColor;
    if (!format.m_outlineFormat.m_brLineColor.IsEmpty())
        brushes[kLabelLineBrush] = &format.m_outlineFormat.m_brLineColor;
    if (!format.m_brTextColor.IsEmpty()) brushes[kLabelTextBrush] = &format.m_brTextColor;
    m_Theme.GetSeriesColors(brushes, series->m_nColorIndex, 0);
    const CKTBrush* fill = brushes[kLabelFillBrush];
    const CKTBrush* line = brushes[kLabelLineBrush];
    const CKTBrush* textBrush = brushes[kLabelTextBrush];
    const double width = format.m_outlineFormat.GetDrawnWidth();
    const CKTStrokeStyle* style = &format.m_outlineFormat.m_strokeStyle;

    // The line runs on to the label's anchor only when no box is drawn. With a box, the to-centre
    // option alone draws no line.
    const BOOL toCentre = options.m_bLeaderLineToCenter && !options.m_bDrawLabelArea;
    // The connector's ends are stored in the data point, so they may be used only when it is
    // marked as having one.
    if (!IsChart3D() && (options.m_bDrawLeaderLine || options.m_bLeaderLineToCenter) && point->m_bHasConnector &&
        line != nullptr) {
        if (options.m_bDrawLeaderLine || toCentre)
            gm->DrawLine(point->m_ptConnectorStart, point->m_ptConnectorEnd, *line, width, style);
        // A second segment from the same start point, this time to the anchor of the label.
        if (toCentre) gm->DrawLine(point->m_ptConnectorStart, point->m_ptLabelAnchor, *line, width, style);
    }
    if (options.m_bDrawLabelArea && fill != nullptr && line != nullptr)
        DrawRectangle(gm, rect, *fill, *line, width, style);

    const double scale = std::max(format.m_szScaleRatio.cx, format.m_szScaleRatio.cy);
    // The padding is scaled before it is taken off both sides: 4 at a ratio of 1.5 removes 6 at
    // the left and 6 at the right.
    CKTRect textRect(rect.left + format.m_szContentPadding.cx * format.m_szScaleRatio.cx,
                     rect.right - format.m_szContentPadding.cx * format.m_szScaleRatio.cx,
                     rect.top + format.m_szContentPadding.cy * format.m_szScaleRatio.cy,
                     rect.bottom - format.m_szContentPadding.cy * format.m_szScaleRatio.cy);
    if (options.m_bShowLegendKey) {
        const CKTSize key = GetLegendKeySize(series, pointIndex);
        // The key is centred on the full label height, not the padded one: a label from 10 to 30
        // with a key 8 high puts the key's top at 16.
        const double top = rect.top + (rect.Height() - key.cy) / 2.0;
        const CKTRect keyRect(textRect.left, textRect.left + key.cx, top, top + key.cy);
        OnDrawLegendKey(gm, keyRect, series->GetEffectiveFormat(pointIndex), series, pointIndex);
        // The text starts after the key and its scaled spacing, so the two do not overlap.
        textRect.left = keyRect.right + options.m_nLegendKeySpacing * scale;
    }
    // Without a text colour the label still keeps its line, box and key, which are already drawn.
    if (textBrush == nullptr || textBrush->IsEmpty()) return;
    gm->DrawText(text, textRect, format.m_textFormat, *textBrush);
}
