// The pieces the 3-D line, area and bar renderers share.
#include "toolkit/charts/KTChart3DPointShapes.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartShape3D.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTPointsArray.h"

namespace {

// KTIsDiagramDepthAutomatic takes a thickness at or below this as depth nobody has chosen yet.
constexpr double kLeastDepth = 0.01;            // the diagram's smallest depth scale
constexpr double kDepthTolerance = 4.440892098500626e-16;  // 2^-51
constexpr double kValueAxisDepthShare = 10.0;    // a tenth of the cube at most
constexpr double kStoredXRotationShift = 90.0;  // the diagram keeps the set angle plus this

// Null slots, hidden series and series without a renderer take no share of the depth, so they are
// left out.
int VisibleDrawnSeriesCount(const CKTChartVisualObject* chart)
{
    int count = 0;
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        const CKTChartSeries* series = chart->SeriesAt(i);
        if (series != nullptr && series->IsShown() && series->GetChartImpl() != nullptr) ++count;
    }
    return count;
}

}  // namespace

// Measures how far apart the axis places 0 and one major unit, then divides by the unit. If a unit
// of 5 spans 0.5 in the model, one value spans 0.1 and the result is 0.05.
double KTHalfUnitSize(const CKTChartAxis* axis)
{
    if (axis == nullptr) return 0.0;
    const double unit = axis->GetMajorUnit();
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // units.
    if (!(unit > 0.0) || !std::isfinite(unit)) return 0.0;
    // The difference cancels the axis' starting offset, and fabs covers an axis that runs
    // backwards.
    double size = std::fabs(axis->ValueToPoint(unit, TRUE) - axis->ValueToPoint(0.0, TRUE)) / unit;
    // A range of one value (a single depth row) spans the whole axis.
    if (size == 0.0 && axis->GetMaxDisplayedValue() == axis->GetMinDisplayedValue())
        size = std::fabs(axis->GetAxisSize(TRUE));
    // A value without a position makes the difference NaN; callers then get 0, which
    // KTRequestLineDepth reads as no request.
    return std::isfinite(size) ? size / 2.0 : 0.0;
}

BOOL KTIsDiagramDepthAutomatic(const CKTChartDiagram3D* diagram)
{
    return diagram != nullptr && diagram->GetThickness() <= kLeastDepth + kDepthTolerance;
}

void KTRequestLineDepth(CKTChartSeries* series)
{
    CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    const CKTChartAxis* x = series != nullptr ? series->GetAxis(0) : nullptr;
    // A thickness already above the automatic limit is left alone.
    if (chart == nullptr || x == nullptr || !KTIsDiagramDepthAutomatic(chart->GetDiagram3D())) return;
    double depth = 0.0;
    if (x->IsValueAxis()) {
        // The lower bound of 10 caps the depth at 0.1 and rules out a division by zero: 4 visible
        // series give 1/10, 12 give 1/12.
        const double count = chart->IsOneDepthRow() ? kValueAxisDepthShare
                                                    : std::max(kValueAxisDepthShare,
                                                               static_cast<double>(VisibleDrawnSeriesCount(chart)));
        depth = 1.0 / count;
    } else {
        depth = KTHalfUnitSize(x);
    }
    // Only marks the chart dirty: the layout in progress goes on.
    if (depth > 0.0) chart->SetDiagramThickness(depth);
}

// The series must not be null. Projection and naming come before the copy, so the kept shape
// carries the screen points, series and index too.
void KTFinishPointShape(CKTChartSeries* series, int index, CKTChartShape3D& shape, BOOL keep)
{
    const CKTChartVisualObject* chart = series->GetChart();
    const CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    // Without a diagram the shape stays unprojected and unnamed, and no copy is kept.
    if (diagram == nullptr) return;
    diagram->ProjectShape(shape, TRUE);
    shape.m_pSeries = series;
    shape.m_nDataPointIndex = index;
    if (!keep) return;
    series->CopyDataPointShape3D(&shape, index);
    // A copy leaves the outlines behind: the kept shape draws its own.
    if (CKTChartShape3D* kept = series->GetDataPointShape3D(index))
        kept->CalcSidePolygons(CKTChartShape3D::kTransformed);
}

CKTRect KTSideScreenBounds(const CKTChartShape3D& shape, int side)
{
    CKTPointsArray points;
    shape.GetSidePoints(points, side, CKTChartShape3D::kScreen);
    if (points.GetSize() == 0) return CKTRect();
    // Starting from the first point instead of an empty rectangle keeps the origin from being
    // drawn into the bounds.
    CKTRect bounds(points[0].x, points[0].x, points[0].y, points[0].y);
    for (INT_PTR i = 1; i < points.GetSize(); ++i) {
        bounds.left = std::min(bounds.left, points[i].x);
        bounds.right = std::max(bounds.right, points[i].x);
        bounds.top = std::min(bounds.top, points[i].y);
        bounds.bottom = std::max(bounds.bottom, points[i].y);
    }
    return bounds;
}

// Takes the stored shift off again. A missing diagram reads as 0, which KTIsFrontView counts as
// front.
double KTSetXRotation(const CKTChartDiagram3D* diagram)
{
    if (diagram == nullptr) return 0.0;
    double angle = std::fmod(diagram->GetXRotation() - kStoredXRotationShift, 360.0);
    // fmod keeps the sign of its dividend: a stored 80 gives -10, which becomes 350.
    if (angle < 0.0) angle += 360.0;
    return angle;
}

BOOL KTIsFrontView(const CKTChartDiagram3D* diagram)
{
    const double angle = KTSetXRotation(diagram);
    // The front half wraps around 0, hence two tests joined by "or": 350 and 80 are front, 110 is
    // not.
    return angle <= 90.0 || angle >= 270.0;
}

BOOL KTIsInFlatChart(const CKTChartSeries* series)
{
    return series != nullptr && series->GetChart() != nullptr && !series->GetChart()->IsChart3D();
}
