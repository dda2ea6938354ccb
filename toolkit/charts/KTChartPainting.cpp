// Painting services every part of the chart draws through: formats turned
// into brushes, widths and styles, with the theme where a format has none.
#include <algorithm>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTStrokeStyle.h"

namespace {

constexpr int kGradientScaled = 16;
constexpr double kMaxLineWidthFactor = 7.0;
constexpr int kLineBrush = 1;  // in a series' twelve brushes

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
    if (gm == nullptr || !GetElementBrushes(format, kind, fill, line)) return;
    DrawRectangle(gm, rect, fill, line, format.m_outlineFormat.GetDrawnWidth(), &format.m_outlineFormat.m_strokeStyle,
                  noFill, noOutline);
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
    line.CopyFrom(outline);
    if (!noFill && fill.GetGradientType() == kGradientScaled) line.MakeDarker(0.2);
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
    const CKTBrush& brush = format.m_brTextColor.IsEmpty() ? themeBrush : format.m_brTextColor;
    gm->DrawText(text, rect, format.m_textFormat, brush);
}

void CKTChartVisualObject::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rect, const DAVIChartFormatSeries&,
                                           CKTChartSeries* series, int pointIndex)
{
    if (series != nullptr && series->GetChartImpl() != nullptr)
        series->GetChartImpl()->OnDrawLegendKey(gm, rect, series, pointIndex);
}

void CKTChartVisualObject::OnDrawLegendLabel(CKTGraphicsManager* gm, const CString& text, const CKTRect& rect,
                                             const DAVIChartFormatLabel& format)
{
    DrawRectangleWithFormat(gm, rect, format, 7);
    DrawLabelText(gm, text, rect, format, m_Theme.m_colors.m_brLegendEntryTextColor);
}

void CKTChartVisualObject::DrawLineWithFormat(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                              CKTChartSeries* series, int pointIndex)
{
    if (gm == nullptr || series == nullptr) return;
    const DAVIChartFormatSeries& format = series->GetEffectiveFormat(series->IsColorEachPoint() ? pointIndex : -1);
    const BOOL shown = format.m_nShowLine < 0 ? m_bSeriesLineDefault : format.m_nShowLine;
    if (!shown) return;
    const DAVIChartStrokeFormat& line = format.m_seriesArea.m_outlineFormat;
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    if (!line.m_brLineColor.IsEmpty()) brushes[kLineBrush] = &line.m_brLineColor;
    m_Theme.GetSeriesColors(brushes, series->m_nColorIndex, 0);
    if (brushes[kLineBrush] == nullptr) return;
    double width = IsChart3D() ? format.m_dblLineWidth3D
                               : line.m_dblWidth * std::max(line.m_szScaleRatio.cx, line.m_szScaleRatio.cy);
    const double largerScale = std::max(m_sizeScaleRatio.cx, m_sizeScaleRatio.cy);
    width = width >= 1.0 ? std::min(width, kMaxLineWidthFactor * largerScale) : 1.0;
    gm->DrawLine(from, to, *brushes[kLineBrush], width, &line.m_strokeStyle);
}
