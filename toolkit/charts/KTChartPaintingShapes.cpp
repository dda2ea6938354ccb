// Painting services for geometries, ellipses and data point shapes with
// their formats or the series' colours, markers aligned to the pixel grid,
// axis label boxes, interval fills and the sizes the layout asks for.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTImage.h"

namespace {

// The kind that makes GetDataPointLook take the marker's format and colour places instead of the
// series area's.
constexpr int kMarkerKind = 8;
// Circle and square are drawn directly, since CreateMarkerGeometry gives no polygon for these
// codes.
constexpr int kShapeCircle = 0;
constexpr int kShapeSquare = 2;
constexpr int kLabelBoxKind = 6;
// The chart category for which AlignLineWidth leaves out the thumbnail correction for screen
// resolution.
constexpr int kTextMeasureCategory = 13;
// Places in a series' colour record.
constexpr int kFill = 0;
constexpr int kLine = 1;
// Markers have their own fill and line places, so they can differ in colour from the series area.
constexpr int kMarkerFill = 7;
constexpr int kMarkerLine = 8;


}  // namespace

void CKTChartVisualObject::DrawGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry, const CKTBrush* fill,
                                        const CKTBrush& outline, double width, const CKTStrokeStyle* style,
                                        BOOL noFill, BOOL noOutline)
{
    if (gm == nullptr) return;
    // The fill is a pointer so that a caller can pass none; a shape without fill still gets its
    // outline, even in shadow mode.
    const BOOL filled = !noFill && fill != nullptr;
    if (filled) gm->FillGeometry(geometry, *fill);
    // Once the fill is drawn, a shadow needs no outline.
    if (noOutline || outline.IsEmpty() || (filled && gm->IsShadowMode())) return;
    gm->DrawGeometry(geometry, outline, width, style);
}

void CKTChartVisualObject::DrawGeometryWithFormat(CKTGraphicsManager* gm, const CKTGeometry& geometry,
                                                  const DAVIChartFormatArea& format, int kind, BOOL noFill,
                                                  BOOL noOutline)
{
    CKTBrush fill, line;
    // The graphics manager is not tested here, as DrawGeometry returns on a null one.
    if (!GetElementBrushes(format, kind, fill, line)) return;
    DrawGeometry(gm, geometry, &fill, line, format.m_outlineFormat.GetDrawnWidth(), &format.m_outlineFormat.m_strokeStyle,
                 noFill, noOutline);
}

void CKTChartVisualObject::DrawEllipseWithFormat(CKTGraphicsManager* gm, const CKTEllipse& ellipse,
                                                 const DAVIChartFormatArea& format, int kind, BOOL noFill,
                                                 BOOL noOutline)
{
    CKTBrush fill, line;
    if (!GetElementBrushes(format, kind, fill, line)) return;
    DrawEllipse(gm, ellipse, fill, line, format.m_outlineFormat.GetDrawnWidth(), &format.m_outlineFormat.m_strokeStyle,
                noFill, noOutline);
}

// Collects the fill, line, width and style for a point, for the three drawing methods below. The
// look holds pointers and no copies, so it must be used at once, while the format and brushes it
// points to still stand.
BOOL CKTChartVisualObject::GetDataPointLook(CKTChartSeries* series, int pointIndex, int kind, DataPointLook& look)
{
    if (series == nullptr) return FALSE;
    // Index -1 is asked for when the points share one look.
    const DAVIChartFormatSeries& format = series->GetEffectiveFormat(series->IsColorEachPoint() ? pointIndex : -1);
    const BOOL marker = kind == kMarkerKind;
    const DAVIChartFormatArea& area = marker ? static_cast<const DAVIChartFormatArea&>(format.m_markerFormat)
                                             : format.m_seriesArea;
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    const int fillAt = marker ? kMarkerFill : kFill;
    const int lineAt = marker ? kMarkerLine : kLine;
    // The format's own brushes are entered first, and the theme then receives the array with them
    // in place.
    brushes[fillAt] = &area.m_brFillColor;
    brushes[lineAt] = &area.m_outlineFormat.m_brLineColor;
    int colorIndex = series->m_nColorIndex;
    // With a colour for each point, the index moves on from the series' own: series colour 2 and
    // point 3 give 5. A negative point index adds nothing.
    if (series->IsColorEachPoint() && pointIndex >= 0) colorIndex += pointIndex;
    m_Theme.GetSeriesColors(brushes, colorIndex, 0);
    // Both brushes must be there, because callers dereference them without a test of their own.
    if (brushes[fillAt] == nullptr || brushes[lineAt] == nullptr) return FALSE;
    look.fill = brushes[fillAt];
    look.line = brushes[lineAt];
    look.width = area.m_outlineFormat.GetDrawnWidth();
    look.style = &area.m_outlineFormat.m_strokeStyle;
    return TRUE;
}

void CKTChartVisualObject::DrawDataPointGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry,
                                                 CKTChartSeries* series, int pointIndex, int kind, BOOL noFill,
                                                 BOOL noOutline)
{
    DataPointLook look;
    // A null series ends here, since GetDataPointLook returns FALSE for it.
    if (!GetDataPointLook(series, pointIndex, kind, look)) return;
    DrawGeometry(gm, geometry, look.fill, *look.line, look.width, look.style, noFill, noOutline);
}

void CKTChartVisualObject::DrawDataPointEllipse(CKTGraphicsManager* gm, const CKTEllipse& ellipse,
                                                CKTChartSeries* series, int pointIndex, int kind, BOOL noFill,
                                                BOOL noOutline)
{
    DataPointLook look;
    if (!GetDataPointLook(series, pointIndex, kind, look)) return;
    DrawEllipse(gm, ellipse, *look.fill, *look.line, look.width, look.style, noFill, noOutline);
}

void CKTChartVisualObject::DrawDataPointRectangle(CKTGraphicsManager* gm, const CKTRect& rect, CKTChartSeries* series,
                                                  int pointIndex, int kind, BOOL noFill, BOOL noOutline)
{
    DataPointLook look;
    if (!GetDataPointLook(series, pointIndex, kind, look)) return;
    DrawRectangle(gm, rect, *look.fill, *look.line, look.width, look.style, noFill, noOutline);
}

void CKTChartVisualObject::DrawLegendRect(CKTGraphicsManager* gm, const CKTRect& rect, CKTChartSeries* series,
                                          int pointIndex, int /*kind*/, BOOL noFill, BOOL noOutline)
{
    // The series line is the area's outline, so every kind draws alike.
    DAVISeriesColors colors;
    // One call fills the colour record and returns the format that goes with it; null, for want of
    // a series or a format, draws nothing. The record is local, so its brushes last just for this
    // drawing.
    const DAVIChartFormatSeries* format = series != nullptr ? series->GetDataPointColors(colors, pointIndex) : nullptr;
    if (format == nullptr) return;
    const DAVIChartStrokeFormat& outline = format->m_seriesArea.m_outlineFormat;
    DrawRectangle(gm, rect, colors.Brush(kFill), colors.Brush(kLine), outline.GetDrawnWidth(), &outline.m_strokeStyle,
                  noFill, noOutline);
}

void CKTChartVisualObject::DrawSeriesGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry,
                                              CKTChartSeries* series, int pointIndex, int /*kind*/, BOOL noFill,
                                              BOOL noOutline)
{
    DAVISeriesColors colors;
    // Takes its colours as DrawLegendRect does, from the point's colour record and not through
    // GetDataPointLook, so the kind has no effect here.
    const DAVIChartFormatSeries* format = series != nullptr ? series->GetDataPointColors(colors, pointIndex) : nullptr;
    if (format == nullptr) return;
    const DAVIChartStrokeFormat& outline = format->m_seriesArea.m_outlineFormat;
    DrawGeometry(gm, geometry, &colors.Brush(kFill), colors.Brush(kLine), outline.GetDrawnWidth(),
                 &outline.m_strokeStyle, noFill, noOutline);
}

// Rounds a width plus extra to an even number and, on GDI, moves the point to the middle of its
// pixel. OnDrawMarker passes the marker size as extra, so the sum is the marker's whole outer
// size.
void CKTChartVisualObject::AlignLineWidth(const CKTGraphicsManager* gm, double width, const CKTPoint& point,
                                          double extra, double& alignedWidth, double& offset,
                                          CKTPoint& alignedPoint) const
{
    double w = width;
    // Thumbnails scale the line width, but not the extra, to the resolution: width 1 at 144 DPI
    // becomes 1.5.
    if (m_bThumbnailMode && m_Category != kTextMeasureCategory) w *= GetDPI() / 96.0;
    w += extra;
    // Halving, rounding and doubling gives an even number: width 1 plus extra 8 is 9, half is 4.5,
    // which rounds to 5 and yields 10. A sum that is not finite yields 0.
    alignedWidth = std::isfinite(w) ? 2.0 * std::round(w / 2.0) : 0.0;
    alignedPoint = point;
    offset = 0.0;
    // Other back ends keep the point as it came, with an offset of 0.
    if (gm != nullptr && gm->GetBackEndType() == CKTGraphicsManager::kGdi && std::isfinite(point.x) &&
        std::isfinite(point.y)) {
        // Takes 12.7 to 12.5, the centre of pixel 12; floor makes this hold for negative positions
        // too.
        alignedPoint.x = std::floor(point.x) + 0.5;
        alignedPoint.y = std::floor(point.y) + 0.5;
        offset = std::round(alignedWidth / 2.0);
    }
}

void CKTChartVisualObject::OnDrawMarker(CKTGraphicsManager* gm, const CKTPoint& point,
                                        const DAVIChartFormatMarker& format, CKTChartSeries* series, int pointIndex,
                                        BOOL noScale)
{
    if (gm == nullptr || series == nullptr) return;
    const int shape = format.m_options.m_shape;
    double size = std::trunc(format.m_options.m_nSize * format.m_szScaleRatio.cx);
    // The negated test also stops a NaN size. The shape limits match the codes that
    // CreateMarkerGeometry accepts.
    if (!(size > 0.0) || shape < 0 || shape > 10) return;
    CKTPoint at = point;
    if (!noScale) {
        // The marker's outer size becomes even, so the outline lands on whole pixels.
        const double line = format.m_outlineFormat.GetDrawnWidth();
        double outer = 0.0, offset = 0.0;
        // The aligned point replaces at, so every shape below is centred on it; the offset is not
        // needed here.
        AlignLineWidth(gm, line, point, size, outer, offset, at);
        if (outer - line > 0.0) size = outer - line;
    }
    const double half = size * 0.5;
    if (shape == kShapeCircle) {
        DrawDataPointEllipse(gm, CKTEllipse{at, half, half}, series, pointIndex, kMarkerKind);
        return;
    }
    if (shape == kShapeSquare) {
        DrawDataPointRectangle(gm, CKTRect(at.x - half, at.x - half + size, at.y - half, at.y - half + size), series,
                               pointIndex, kMarkerKind);
        return;
    }
    CKTPointsArray polygon;
    // The adjusted size and centre go in, so the polygon shapes follow the same alignment as
    // circle and square.
    if (!CreateMarkerGeometry(at, size, half, shape, polygon)) return;
    CKTPolygonGeometry geometry;
    geometry.SetPoints(polygon, TRUE);
    DrawDataPointGeometry(gm, geometry, series, pointIndex, kMarkerKind);
}

void CKTChartVisualObject::OnDrawAxisLabelBox(CKTGraphicsManager* gm, const CString& text, const CKTChartAxis* axis,
                                              const CKTRect& rect)
{
    if (gm == nullptr || axis == nullptr) return;
    const DAVIChartFormatLabel& format = axis->m_axisLabelsFormat;
    // The box fills the whole rectangle; the padding below narrows the text's area alone.
    DrawRectangleWithFormat(gm, rect, format, kLabelBoxKind);
    CKTRect textRect = rect;
    // Padding applies in one direction: top and bottom on a vertical axis, left and right on a
    // horizontal one.
    if (axis->IsVertical()) {
        const double pad = format.m_szContentPadding.cy * format.m_szScaleRatio.cy;
        textRect.top += pad;
        textRect.bottom -= pad;
    } else {
        const double pad = format.m_szContentPadding.cx * format.m_szScaleRatio.cx;
        textRect.left += pad;
        textRect.right -= pad;
    }
    DrawLabelText(gm, text, textRect, format, m_Theme.m_colors.m_brAxisLabelTextColor);
}

void CKTChartVisualObject::DrawImage(CKTGraphicsManager* gm, const CKTImage& image, const CKTPoint& point)
{
    // An empty image is passed over, so callers need not test for one.
    if (gm != nullptr && !image.IsEmpty()) gm->DrawImage(image, point);
}

void CKTChartVisualObject::OnFillAxisInterval(CKTGraphicsManager* gm, const CKTRect& rect, const CKTBrush& brush)
{
    if (gm != nullptr) gm->FillRectangle(rect, brush);
}

void CKTChartVisualObject::OnFillAxisInterval3D(CKTGraphicsManager*, const CKTGeometry& geometry,
                                                const CKTBrush& brush)
{
    // In 3-D the interval is filled by the diagram's engine, and the graphics manager goes unused.
    // Without a diagram or an engine nothing is filled.
    CKTEngine3D* engine = m_pDiagram3D != nullptr ? m_pDiagram3D->GetEngine() : nullptr;
    if (engine != nullptr) engine->FillGeometry(geometry, brush);
}

CKTSize CKTChartVisualObject::OnCalcDataLabelSize(CKTGraphicsManager* gm, const CString& text,
                                                  const DAVIChartFormatDataLabel& format) const
{
    // The label is measured with its own text format and wrap width, so long text can come back as
    // several lines.
    return OnCalcTextSize(gm, text, format.m_textFormat, GetLabelWrapWidth(format));
}

CKTSize CKTChartVisualObject::GetLegendKeySizeForPoint(int pointIndex, const CKTChartSeries* series) const
{
    // Same result as GetLegendKeySize, with the arguments in the other order.
    return GetLegendKeySize(series, pointIndex);
}

CKTSize CKTChartVisualObject::GetCustomLegendSize(CKTGraphicsManager*) const
{
    // No custom legend here: the answer is a default size, whatever the graphics manager.
    return CKTSize();
}
