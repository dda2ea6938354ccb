// Marker shapes: the outline polygons of the marker codes and the drawing
// of a marker from its format.
#include <algorithm>
#include <cmath>
#include <memory>

#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTShapeBasicGeometry.h"
#include "toolkit/core/KTShapePolygonGeometry.h"
#include "toolkit/core/KTShapeStarGeometry.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kCircle = 0;
constexpr int kSquare = 2;
constexpr int kLastShape = 10;
constexpr double kStarInnerPercent = 50.0;
constexpr double kCrossArmPercent = 33.333333333333336;

// Radius of a polygon whose edge midpoints lie on the circle.
double Outer(double radius, int sides)
{
    return radius / std::cos(kPi / 180.0 * 90.0 / sides);
}

}  // namespace

// Fills polygon with the marker's outline points. The polygon is emptied first, so an early FALSE
// leaves no points from an earlier call. FALSE also tells the caller that there is no polygon to
// draw or to hit.
BOOL CKTChartVisualObject::CreateMarkerGeometry(const CKTPoint& centre, double size, double radius, int shape,
                                                CKTPointsArray& polygon)
{
    polygon.RemoveAll();
    // Circle and square get no polygon: DrawMarkerWithFormat and HitTestMarker handle both before
    // they call here.
    if (shape == kCircle || shape == kSquare || shape < 0 || shape > kLastShape) return FALSE;
    // A zero radius means half the size, so size 8 gives radius 4.
    if (radius == 0.0) radius = size * 0.5;
    if (!std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return FALSE;
    std::unique_ptr<CKTShapeGeometry> geometry;
    double angle = 0.0;
    // The lambda works by reference: besides making the shape it sets angle and may enlarge
    // radius. Both are handed to the geometry after the switch, so the setters below must stay
    // after it.
    const auto polygonOf = [&](int sides, double rotation, bool outer) {
        auto g = std::make_unique<CKTShapePolygonGeometry>();
        g->SetSides(sides);
        angle = rotation;
        if (outer) radius = Outer(radius, sides);
        return g;
    };
    switch (shape) {
    // Codes 1, 4, 5 and 6 are the same triangle, a quarter turn apart.
    case 1: geometry = polygonOf(3, 360.0, true); break;
    case 4: geometry = polygonOf(3, 270.0, true); break;
    case 5: geometry = polygonOf(3, 180.0, true); break;
    case 6: geometry = polygonOf(3, 90.0, true); break;
    case 7: geometry = polygonOf(5, 0.0, true); break;
    // The six-sided shape keeps the radius it was given; the other regular polygons here are
    // enlarged by Outer.
    case 8: geometry = polygonOf(6, 0.0, false); break;
    case 9: {
        auto star = std::make_unique<CKTShapeStarGeometry>();
        star->SetSides(5);
        star->SetInnerRadiusPercent(kStarInnerPercent);
        radius = Outer(radius, 5);
        geometry = std::move(star);
        break;
    }
    case 3:
    case 10: {
        auto basic = std::make_unique<CKTShapeBasicGeometry>();
        basic->SetCount(shape == 3 ? 2 : 6);
        if (shape == 10) {
            basic->SetShapePercentParameter(kCrossArmPercent);
            angle = 45.0;
        }
        geometry = std::move(basic);
        break;
    }
    default: break;
    }
    if (geometry == nullptr) return FALSE;
    geometry->SetCenter(centre);
    geometry->SetRadius(CKTSize(radius, radius));
    geometry->SetAngle(angle);
    // An outline without points counts as failure, so callers can use the polygon without testing
    // its size.
    return geometry->GetShapePoints(polygon) && polygon.GetSize() > 0;
}

void CKTChartVisualObject::DrawMarkerWithFormat(CKTGraphicsManager* gm, const CKTPoint& point,
                                                const DAVIChartFormatMarker& format)
{
    if (gm == nullptr) return;
    const int shape = format.m_options.m_shape;
    // The scaled size is cut to a whole number: 7 at a scale of 1.25 is 8.75 and draws as 8.
    // HitTestMarker repeats this sum, and the two must stay equal for the hit area to match the
    // drawing.
    const double size = std::trunc(format.m_options.m_nSize * format.m_szScaleRatio.cx);
    const double half = size * 0.5;
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(size > 0.0)) return;
    const CKTBrush& fill = format.m_brFillColor;
    const CKTBrush& line = format.m_outlineFormat.m_brLineColor;
    const double width = format.m_outlineFormat.GetDrawnWidth();
    if (shape == kCircle) {
        DrawEllipse(gm, CKTEllipse{point, half, half}, fill, line, width, &format.m_outlineFormat.m_strokeStyle);
        return;
    }
    if (shape == kSquare) {
        // CKTRect takes left, right, top, bottom, in that order.
        DrawRectangle(gm, CKTRect(point.x - half, point.x - half + size, point.y - half, point.y - half + size), fill,
                      line, width, &format.m_outlineFormat.m_strokeStyle);
        return;
    }
    CKTPointsArray polygon;
    if (CreateMarkerGeometry(point, size, half, shape, polygon))
        gm->DrawPolygon(polygon, fill, line, width, &format.m_outlineFormat.m_strokeStyle);
}

BOOL CKTChartVisualObject::HitTestMarker(const CKTPoint& point, const CKTPoint& markerPoint,
                                         const DAVIChartFormatMarker& format, BOOL) const
{
    const int shape = format.m_options.m_shape;
    const double size = std::trunc(format.m_options.m_nSize * format.m_szScaleRatio.cx);
    const double half = size * 0.5;
    if (!(size > 0.0) || !std::isfinite(point.x) || !std::isfinite(point.y)) return FALSE;
    const double dx = point.x - markerPoint.x, dy = point.y - markerPoint.y;
    // Squared distances avoid a root; a point exactly on the rim counts as a hit.
    if (shape == kCircle) return dx * dx + dy * dy <= half * half;
    if (shape == kSquare) return dx >= -half && dx <= size - half && dy >= -half && dy <= size - half;
    CKTPointsArray polygon;
    // The same polygon is built as for drawing, centred on the marker, so the hit follows the real
    // outline and not its bounding box.
    if (!CreateMarkerGeometry(markerPoint, size, half, shape, polygon)) return FALSE;
    return PointInPolygon(polygon.GetData(), static_cast<int>(polygon.GetSize()), point);
}
