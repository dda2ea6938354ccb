// The common part of 3-D chart shapes: points of the three kinds, side
// geometry for the depth sort, side brushes from the data point's colours.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartShape3D.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryRoutines.h"

// Keeps a 3-D shape as model, transformed and screen points together with its sides. CalcSides
// turns the points into planes, depth ranges, bounds and facing, and CollectSides then hands out
// the sides that face one way. The points must therefore be set before CalcSides, and CalcSides
// must run before sides are collected. CalcSidePolygons separately prepares flat, scaled outlines
// that GetSidePolygon returns. Colours are resolved per shape from the series, point and theme and
// are held in the shape itself.
IMPLEMENT_DYNAMIC(CKTChartShape3D, CObject)

namespace {

// The target is emptied first, so it must not be the same array as the source.
void CopyPoints(CKTPointsArray& target, const CArray<CKTPoint>& source)
{
    target.RemoveAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i) target.Add(source[i]);
}

}  // namespace

void CKTChartShape3D::CheckSide(int side) const
{
    // The side must exist both in the built array and in the shape's own count; the array can
    // still be shorter when the sides have not been set up.
    if (side < 0 || side >= m_arSides.GetSize() || side >= GetSideCount()) AfxThrowInvalidArgException();
}

// The side polygons and resolved colours are not taken over; CalcSidePolygons and GetSideBrushes
// fill them for the copy.
void CKTChartShape3D::CopyFrom(const CKTChartShape3D& source)
{
    if (&source == this) return;
    CopyPoints(m_arModelPoints, source.m_arModelPoints);
    CopyPoints(m_arTransformedPoints, source.m_arTransformedPoints);
    CopyPoints(m_arScreenPoints, source.m_arScreenPoints);
    m_pSeries = source.m_pSeries;
    m_nDataPointIndex = source.m_nDataPointIndex;
    m_arSides.RemoveAll();
    for (INT_PTR i = 0; i < source.m_arSides.GetSize(); ++i) {
        CKTChartSide3D side(source.m_arSides[i]);
        // The back pointer has to name the copy and not the source. It becomes null when this
        // shape is not a cube.
        side.m_pShape = dynamic_cast<CKTChartShape3DCube*>(this);
        // Cached brushes may point into the source's colours.
        side.ResetBrushes();
        m_arSides.Add(side);
    }
    m_bVisible = source.m_bVisible;
    m_dblMinZ = source.m_dblMinZ;
    m_dblMaxZ = source.m_dblMaxZ;
    m_pChart = source.m_pChart;
}

void CKTChartShape3D::SetScreenPoints(const CArray<CKTPoint>& points)
{
    CopyPoints(m_arScreenPoints, points);
}

// Replaces the points only. Planes, depths and facing keep the values of the last CalcSides until
// it runs again.
void CKTChartShape3D::SetTransformedPoints(const CArray<CKTPoint>& points)
{
    CopyPoints(m_arTransformedPoints, points);
}

CKTPoint CKTChartShape3D::GetPoint(int index, int kind) const
{
    const CKTPointsArray* points = kind == kModel         ? &m_arModelPoints
                                   : kind == kTransformed ? &m_arTransformedPoints
                                   : kind == kScreen      ? &m_arScreenPoints
                                                          : nullptr;
    // An unknown kind or an index out of range yields a default point, not an exception.
    if (points == nullptr || index < 0 || index >= points->GetSize()) return CKTPoint();
    return (*points)[index];
}

// Lists the corners of a side in the order of GetSideIndexes. A shape without model points gives
// an empty list, but a bad side number throws. Corners are checked against the model points, so
// one missing from the transformed or screen points comes back as a default point.
void CKTChartShape3D::GetSidePoints(CKTPointsArray& out, int side, int kind) const
{
    out.RemoveAll();
    if (m_arModelPoints.GetSize() == 0) return;
    if (side < 0 || side >= GetSideCount()) AfxThrowInvalidArgException();
    for (int vertex : GetSideIndexes()[side]) {
        if (vertex >= m_arModelPoints.GetSize()) AfxThrowInvalidArgException();
        out.Add(GetPoint(vertex, kind));
    }
}

void CKTChartShape3D::CalcSides(const CKTChartDiagram3D* diagram)
{
    // The range starts inverted so that the first side replaces both ends. Without a diagram or
    // sides it stays that way, with the minimum above the maximum.
    m_dblMinZ = 1.7976931348623157e308;
    m_dblMaxZ = -1.7976931348623157e308;
    if (diagram == nullptr) return;
    for (INT_PTR i = 0; i < m_arSides.GetSize(); ++i) {
        CKTChartSide3D& side = m_arSides[i];
        CKTPointsArray screen, transformed;
        GetSidePoints(screen, static_cast<int>(i), kScreen);
        GetSidePoints(transformed, static_cast<int>(i), kTransformed);
        // A plane needs three points. The transformed array is tested as well, because
        // GetSidePoints fills in default points when it is empty and the count alone would pass.
        if (transformed.GetSize() < 3 || m_arTransformedPoints.GetSize() == 0) AfxThrowInvalidArgException();
        side.m_plane = PlaneEquationFromPoints(transformed[0], transformed[1], transformed[2]);
        if (screen.GetSize() > 2) {
            const CKTPoint normal = PlaneNormal3D(screen[0], screen[1], screen[2]);
            side.m_normal = {normal.x, normal.y, normal.z, 0.0};
        }
        double sum = 0.0;
        side.m_dblMinZ = side.m_dblMaxZ = transformed[0].z;
        for (INT_PTR k = 0; k < transformed.GetSize(); ++k) {
            side.m_dblMinZ = std::min(side.m_dblMinZ, transformed[k].z);
            side.m_dblMaxZ = std::max(side.m_dblMaxZ, transformed[k].z);
            sum += transformed[k].z;
        }
        // The mean is taken over the corners: depths of 1, 1, 3 and 3 give 2.
        side.m_dblMeanZ = sum / static_cast<double>(transformed.GetSize());
        side.m_rectBounds = screen.GetBoundsRect();
        // The sign follows from the order of the first three corners, so reversing them turns the
        // side round. A side seen edge-on has 0 here and counts as facing back.
        side.m_bFrontFacing = side.m_plane[2] > 0.0;
        m_dblMinZ = std::min(m_dblMinZ, side.m_dblMinZ);
        m_dblMaxZ = std::max(m_dblMaxZ, side.m_dblMaxZ);
    }
}

void CKTChartShape3D::ResetSideBrushes()
{
    for (INT_PTR i = 0; i < m_arSides.GetSize(); ++i) m_arSides[i].ResetBrushes();
}

void CKTChartShape3D::ResetSideAxes()
{
    for (INT_PTR i = 0; i < m_arSides.GetSize(); ++i) m_arSides[i].ResetAxes();
}

// The outputs are written only at the end, so the caller's values stay untouched when the series,
// chart, point or a main brush is missing. The side number is not used: each side gets the same
// fill, line and width.
void CKTChartShape3D::GetSideBrushes(int, const CKTBrush*& fill, const CKTBrush*& line, const double*& width)
{
    if (m_pSeries == nullptr) return;
    CKTChartVisualObject* chart = m_pSeries->GetChart();
    if (chart == nullptr || m_pSeries->GetDataPoint(m_nDataPointIndex) == nullptr) return;
    const DAVIChartFormatSeries& format =
        m_pSeries->GetEffectiveFormat(m_pSeries->IsColorEachPoint() ? m_nDataPointIndex : -1);
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    brushes[0] = &format.m_seriesArea.m_brFillColor;
    brushes[1] = &format.m_seriesArea.m_outlineFormat.m_brLineColor;
    int colorIndex = m_pSeries->m_nColorIndex;
    // Moves on by the point number: a series at colour index 3 gives its point 2 the index 5.
    if (m_pSeries->IsColorEachPoint()) colorIndex += m_nDataPointIndex;
    chart->m_Theme.GetSeriesColors(brushes, colorIndex, 0);
    if (brushes[0] == nullptr || brushes[1] == nullptr) return;
    m_colors.m_brElementFillColor.CopyFrom(*brushes[0]);
    m_colors.m_brElementLineColor.CopyFrom(*brushes[1]);
    // Comparing addresses shows whether the format's fill survived the theme call. If so, the face
    // shades are derived from it; otherwise the theme's shades are used, with the main fill in
    // place of a missing one.
    if (brushes[0] == &format.m_seriesArea.m_brFillColor) {
        DAVISeriesColors::MakeFaceShades(*brushes[0], m_colors.m_brElementFillShade1, m_colors.m_brElementFillShade2,
                                         m_colors.m_brElementFillShade3);
    } else {
        for (int i = 2; i <= 4; ++i) m_colors.Brush(i).CopyFrom(brushes[i] != nullptr ? *brushes[i] : *brushes[0]);
    }
    // The brushes point into this shape and are overwritten by the next call, while the width
    // points into the format.
    fill = &m_colors.m_brElementFillColor;
    line = &m_colors.m_brElementLineColor;
    width = &format.m_seriesArea.m_outlineFormat.m_dblWidth;
}

void CKTChartShape3D::CollectSides(KTChartSideList& sides, BOOL frontFacing)
{
    if (!m_bVisible) return;
    for (INT_PTR i = 0; i < m_arSides.GetSize(); ++i) {
        // The list receives addresses of array elements, so it must not be used after the side
        // array has changed. Comparing both flags with 0 lets any nonzero BOOL count as true.
        if ((m_arSides[i].m_bFrontFacing != 0) == (frontFacing != 0)) sides.AddTail(&m_arSides[i]);
    }
}

void CKTChartShape3D::CalcSidePolygons(int kind)
{
    // The array is allocated on the first call and reused later; each call rewrites the polygons
    // for the kind it is given.
    if (m_nSidePolygonCount == 0) {
        m_arSidePolygons = std::make_unique<CKTPointsArray[]>(GetSideCount());
        m_nSidePolygonCount = GetSideCount();
    }
    for (int i = 0; i < GetSideCount() && i < m_nSidePolygonCount; ++i) {
        CKTPointsArray& polygon = m_arSidePolygons[i];
        GetSidePoints(polygon, i, kind);
        for (INT_PTR k = 0; k < polygon.GetSize(); ++k) {
            // Scales x and y, narrows them to float and drops the depth, which a flat outline does
            // not need.
            polygon[k] = CKTPoint(static_cast<float>(polygon[k].x * kPolygonScale),
                                  static_cast<float>(polygon[k].y * kPolygonScale), 0.0);
        }
        CKTRect bounds;
        if (polygon.GetSize() > 0) {
            // Starts from the first corner and not from zero, so that the origin is not drawn into
            // the bounds of a polygon lying away from it.
            bounds = CKTRect(polygon[0].x, polygon[0].x, polygon[0].y, polygon[0].y);
            for (INT_PTR k = 1; k < polygon.GetSize(); ++k) {
                bounds.left = std::min(bounds.left, polygon[k].x);
                bounds.right = std::max(bounds.right, polygon[k].x);
                bounds.top = std::min(bounds.top, polygon[k].y);
                bounds.bottom = std::max(bounds.bottom, polygon[k].y);
            }
        }
        polygon.SetStoredBounds(bounds);
    }
}

CKTChartSide3D& CKTChartShape3D::GetSide(int side)
{
    CheckSide(side);
    return m_arSides[side];
}

void CKTChartShape3D::SetSideHidden(int side, BOOL hidden)
{
    // Goes through GetSide, so a bad side number throws.
    GetSide(side).m_bHidden = hidden;
}

const CKTPointsArray& CKTChartShape3D::GetSidePolygon(int side) const
{
    // One shared empty polygon answers for sides not calculated yet, so a reference can be
    // returned in that case too.
    static const CKTPointsArray empty;
    if (side < 0 || side >= m_nSidePolygonCount) return empty;
    return m_arSidePolygons[side];
}
