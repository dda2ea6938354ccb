// Lines, outlines, arcs, geometries, images and text of the GDI back end.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTShapeGeometry.h"
#include "toolkit/core/KTSplineGeometry.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/gdi/GdiSupport.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

// Widths up to this are "thin": drawn anti-aliased by the draw manager.
constexpr double kThinWidth = 1.5;
// A line is slanted when both differences reach this.
constexpr double kSlantThreshold = 0.1;
// Starting height of the boxes GetTextSize measures in. DT_CALCRECT replaces the bottom edge with
// that of the text, so this value does not come back as a result.
constexpr int kMeasureHeight = 32767;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The direction of a point seen from a centre, counter-clockwise on screen.
double DirectionDeg(const CKTPoint& centre, const CKTPoint& point)
{
    // Screen y grows downwards, so the difference is taken as centre minus point to make "up"
    // positive: from centre (0, 0) the point (0, -10) gives dy = 10, dx = 0 and a direction of 90.
    const double dy = centre.y - point.y;
    const double dx = point.x - centre.x;
    // Horizontal directions are settled here: straight left is -180, where atan2 would give +180
    // for a zero dy, and a point on the centre itself gives 0.
    if (dy == 0.0) return dx < 0.0 ? -180.0 : 0.0;
    return Degrees(std::atan2(dy, dx));
}

// Both directions are in degrees as DirectionDeg returns them. If a radius is zero, ArcBetween
// leaves the centre at its default, and DrawArc then rejects the ellipse.
struct ArcShape {
    CKTEllipse ellipse;
    double start = 0.0;
    double finish = 0.0;
};

// The centre and radii of the arc from one point to another (radii grown
// when they cannot span the chord), and the directions of both points.
ArcShape ArcBetween(const CKTPoint& from, const CKTPoint& to, double radiusX, double radiusY, BOOL clockwise,
                    BOOL largeArc)
{
    // The signs of the radii are ignored. hx and hy are half the chord, seen from its midpoint
    // towards the start.
    double rx = std::fabs(radiusX), ry = std::fabs(radiusY);
    const double hx = (from.x - to.x) / 2.0, hy = (from.y - to.y) / 2.0;
    ArcShape arc;
    if (rx > 0.0 && ry > 0.0) {
        // lambda is the squared length of the half chord measured in radii, so above 1 no ellipse
        // of this size reaches both points. Scaling both radii by its root keeps their ratio: a
        // chord of 20 with radii 5 gives 100 / 25 = 4, the radii become 10, and the centre falls
        // on the midpoint.
        const double lambda = (hx * hx) / (rx * rx) + (hy * hy) / (ry * ry);
        if (lambda > 1.0) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        // Radii that were just grown make the numerator zero in theory, and rounding can push it
        // slightly below; the clamp keeps sqrt from returning NaN. The denominator is zero when
        // both points coincide.
        const double numerator = rx * rx * ry * ry - rx * rx * hy * hy - ry * ry * hx * hx;
        const double denominator = rx * rx * hy * hy + ry * ry * hx * hx;
        double coefficient = denominator > 0.0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0.0;
        // Two ellipses pass through both points, and the two flags pick one. From (0, 0) to (6, 0)
        // with radii 5 the coefficient is 4/3: a small clockwise arc has differing flags, keeps
        // the plus sign and gets centre (3, 4), below the chord, so it bulges upwards. Equal flags
        // give (3, -4).
        if (bool(largeArc) == bool(clockwise)) coefficient = -coefficient;
        arc.ellipse.centre = CKTPoint(coefficient * rx * hy / ry + (from.x + to.x) / 2.0,
                                      -coefficient * ry * hx / rx + (from.y + to.y) / 2.0);
    }
    arc.ellipse.radiusX = rx;
    arc.ellipse.radiusY = ry;
    arc.start = DirectionDeg(arc.ellipse.centre, from);
    arc.finish = DirectionDeg(arc.ellipse.centre, to);
    return arc;
}

// The point of an ellipse in a direction (degrees, counter-clockwise on screen).
CKTPoint ExactPointOnEllipse(const CKTEllipse& ellipse, double angleDeg)
{
    // The angle is the true direction from the centre, not the ellipse parameter, so DirectionDeg
    // of the result gives the angle back. With radii 20 and 10 at 45 degrees, r = 200 / sqrt(250),
    // about 12.65, and both offsets are 8.94. Both radii must be above zero, or the division has
    // no valid result.
    const double t = angleDeg * std::numbers::pi / 180.0;
    const double rx = ellipse.radiusX, ry = ellipse.radiusY;
    const double r = rx * ry / std::sqrt(std::pow(rx * std::sin(t), 2) + std::pow(ry * std::cos(t), 2));
    return CKTPoint(ellipse.centre.x + r * std::cos(t), ellipse.centre.y - r * std::sin(t));
}

POINT PointOnEllipse(const CKTEllipse& ellipse, double angleDeg)
{
    // Whole pixels are enough for Arc, which uses its end points only as directions from the
    // centre of the box and not as points on the curve.
    return RoundedPoint(ExactPointOnEllipse(ellipse, angleDeg));
}

// DrawText places only single lines by their vertical alignment: text of
// several lines (wrapped or broken) is measured and its box narrowed to
// the block, centred or at the bottom. A block taller than the box keeps
// the top, so that its first lines show.
void PlaceTextBlock(HDC dc, const CString& text, UINT flags, int alignment, CRect& area)
{
    // Alignment 2 is centred and 1 is bottom; other values keep the text at the top, where
    // DrawText starts anyway.
    if ((flags & DT_SINGLELINE) != 0 || (alignment != 1 && alignment != 2)) return;
    // The block has the width of the real box so that words wrap at the same places as in the
    // final drawing. The font must already be selected into the DC.
    CRect block(area.left, 0, area.right, 0);
    ::DrawText(dc, text, text.GetLength(), &block, flags | DT_CALCRECT);
    // With a box 100 high and a block of 40, 60 is free: the top moves down by 30 when centred and
    // by 60 at the bottom. The bottom edge stays where it is.
    const int free = area.Height() - block.Height();
    if (free <= 0) return;
    area.top += alignment == 2 ? free / 2 : free;
}

// Reads the font selected at the time of the call, so the caller selects its font first.
int FontDescent(HDC dc)
{
    TEXTMETRIC metrics{};
    return GetTextMetrics(dc, &metrics) ? metrics.tmDescent : 0;
}

// fmod keeps the sign of its first argument, so negative results get one full turn added: -450
// becomes -90 and then 270.
double NormalizedAngle(double angle)
{
    angle = std::fmod(angle, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

// Selects an object for a scope and puts the previous one back.
class Selected {
public:
    // A null object selects nothing, and the destructor then leaves the DC alone. The DC must
    // outlive this object.
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object != nullptr ? SelectObject(dc, object) : nullptr) {}
    ~Selected()
    {
        if (m_previous != nullptr) SelectObject(m_dc, m_previous);
    }
    // A copy would put the previous object back a second time, possibly over a later selection.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace

// Common frame of the pen-drawn outlines: the callback runs only when a DC and a pen are at hand,
// and finds the pen selected. Callers need not check for a DC themselves.
void CKTGraphicsManagerGDI::StrokeWithPen(const CKTBrush& brush, const CKTStrokeStyle* style, double width,
                                          const std::function<void(HDC)>& draw)
{
    HDC dc = GetDrawingDC();
    if (dc == nullptr || brush.IsEmpty()) return;
    HPEN pen = PenFromBrush(const_cast<CKTBrush&>(brush), style, width);
    if (pen == nullptr) return;
    Selected selectedPen(dc, pen);
    // Rectangle, RoundRect and Ellipse also fill their inside with the selected brush; the null
    // brush leaves it untouched. The two selections are undone in reverse order, after the
    // callback.
    Selected noFill(dc, GetStockObject(NULL_BRUSH));
    // In opaque mode GDI paints the gaps of a styled pen in the background colour, so dashed lines
    // switch to transparent mode for the drawing.
    const bool dashed = style != nullptr && style->GetDashStyle() != CKTStrokeStyle::kSolid;
    const int mode = dashed ? SetBkMode(dc, TRANSPARENT) : 0;
    draw(dc);
    if (dashed) SetBkMode(dc, mode);
}

void CKTGraphicsManagerGDI::DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width,
                                     const CKTStrokeStyle* style)
{
    if (!m_drawManager || brush.IsEmpty()) return;
    // Pattern shared by the methods below: coordinates and width are mapped, then the method calls
    // itself under a MappedScope. The inner call must find IsMapping() false, or the points would
    // be mapped again without end. m_transform is still read inside the scope, so the scope has to
    // leave the matrix as it is.
    if (IsMapping()) {
        const MappedScope scope(*this);
        DrawLine(m_transform.Map(from), m_transform.Map(to), brush, width * m_transform.LengthScale(), style);
        return;
    }
    // While m_exactLines is set, thin horizontal and vertical lines go to the pen and only slanted
    // ones are smoothed. A line from (0, 0) to (10, 0.05) counts as horizontal, because 0.05 is
    // under the threshold. DrawGeometry clears the flag to have all edges of a polygon smoothed
    // alike.
    const bool slanted = std::fabs(to.x - from.x) >= kSlantThreshold && std::fabs(to.y - from.y) >= kSlantThreshold;
    if (width <= kThinWidth && m_antialiasing && (!m_exactLines || slanted)) {
        m_drawManager->PaintAntialiasedLine(from.x, from.y, to.x, to.y, brush.GetColor().ToColorRef(),
                                            PenStyleFromStrokeStyle(style));
        return;
    }
    StrokeWithPen(brush, style, width, [&](HDC dc) {
        MoveToEx(dc, Truncate(from.x), Truncate(from.y), nullptr);
        LineTo(dc, Truncate(to.x), Truncate(to.y));
    });
}

// Goes out as one Polyline, whatever the width, so that corners are joined and a dash pattern runs
// on through them instead of starting anew at each point. Fewer than two points draw nothing.
void CKTGraphicsManagerGDI::DrawLines(const CKTPointsArray& points, const CKTBrush& brush, double width,
                                      const CKTStrokeStyle* style)
{
    if (!m_drawManager || points.GetSize() < 2) return;
    if (IsMapping()) {
        CKTPointsArray mapped;
        for (INT_PTR i = 0; i < points.GetSize(); ++i) mapped.Add(m_transform.Map(points[i]));
        const MappedScope scope(*this);
        DrawLines(mapped, brush, width * m_transform.LengthScale(), style);
        return;
    }
    std::vector<POINT> line;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) line.push_back(POINT{Truncate(points[i].x), Truncate(points[i].y)});
    StrokeWithPen(brush, style, width, [&](HDC dc) { Polyline(dc, line.data(), int(line.size())); });
}

void CKTGraphicsManagerGDI::DrawCrossMarkers(const CKTPointsArray& points, const CKTBrush& brush, double halfSize)
{
    if (!m_drawManager || points.GetSize() == 0) return;
    if (IsMapping()) {
        CKTPointsArray mapped;
        for (INT_PTR i = 0; i < points.GetSize(); ++i) mapped.Add(m_transform.Map(points[i]));
        const MappedScope scope(*this);
        DrawCrossMarkers(mapped, brush, halfSize * m_transform.LengthScale());
        return;
    }
    // The pen is a quarter of the half size and at least one pixel wide: 12 gives 3, while 3 gives
    // 0.75 and is raised to 1. All crosses share one pen selection.
    StrokeWithPen(brush, nullptr, std::max(1, Truncate(halfSize / 4.0)), [&](HDC dc) {
        for (INT_PTR i = 0; i < points.GetSize(); ++i) {
            const CKTPoint& p = points[i];
            MoveToEx(dc, Truncate(p.x - halfSize), Truncate(p.y), nullptr);
            LineTo(dc, Truncate(p.x + halfSize), Truncate(p.y));
            MoveToEx(dc, Truncate(p.x), Truncate(p.y - halfSize), nullptr);
            LineTo(dc, Truncate(p.x), Truncate(p.y + halfSize));
        }
    });
}

void CKTGraphicsManagerGDI::DrawRectangle(const CKTRect& rect, const CKTBrush& brush, double width,
                                          const CKTStrokeStyle* style)
{
    if (IsMapping()) {
        // Turned or skewed, the result is no longer an upright rectangle. The geometry gets the
        // unmapped rectangle, since DrawGeometry applies the transform itself; mapping it here as
        // well would apply it twice.
        if (!m_transform.IsAxisAligned()) {
            CKTRectangleGeometry shape(rect);
            DrawGeometry(shape, brush, width, style);
            return;
        }
        const MappedScope scope(*this);
        DrawRectangle(m_transform.MapBounds(rect), brush, width * m_transform.LengthScale(), style);
        return;
    }
    const CRect r = TruncatedRect(rect);
    StrokeWithPen(brush, style, width, [&](HDC dc) { Rectangle(dc, r.left, r.top, r.right, r.bottom); });
}

void CKTGraphicsManagerGDI::DrawRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush, double width,
                                                 const CKTStrokeStyle* style)
{
    // Even a plain scale takes the geometry route here, with unmapped values, as DrawGeometry does
    // the mapping.
    if (IsMapping()) {
        CKTRoundedRectangleGeometry shape(rect);
        DrawGeometry(shape, brush, width, style);
        return;
    }
    const CRect r = TruncatedRect(rect.rect);
    // RoundRect expects the full width and height of the corner ellipse, hence twice the radii: a
    // radius of 4.5 is passed as 9.
    StrokeWithPen(brush, style, width, [&](HDC dc) {
        RoundRect(dc, r.left, r.top, r.right, r.bottom, Truncate(2.0 * rect.radiusX), Truncate(2.0 * rect.radiusY));
    });
}

void CKTGraphicsManagerGDI::DrawEllipse(const CKTEllipse& ellipse, const CKTBrush& brush, double width,
                                        const CKTStrokeStyle* style)
{
    if (!m_drawManager || brush.IsEmpty()) return;
    if (IsMapping()) {
        CKTEllipseGeometry shape(ellipse);
        DrawGeometry(shape, brush, width, style);
        return;
    }
    const RECT box = EllipseBox(ellipse);
    // Thin outlines go to the draw manager and wider ones to the pen; both use the same box, so
    // the outline keeps its place when the width crosses the limit.
    if (width <= kThinWidth && m_antialiasing) {
        m_drawManager->PaintEllipse(CRect(box), COLORREF(-1), brush.GetColor().ToColorRef(),
                                    PenStyleFromStrokeStyle(style));
        return;
    }
    StrokeWithPen(brush, style, width, [&](HDC dc) { Ellipse(dc, box.left, box.top, box.right, box.bottom); });
}

void CKTGraphicsManagerGDI::DrawArc(const CKTEllipse& ellipse, double startAngle, double finishAngle, BOOL clockwise,
                                    const CKTBrush& brush, double width, const CKTStrokeStyle* style)
{
    // Written as "not above zero" so that NaN radii are turned away too. PointOnEllipse divides by
    // a term that vanishes with the radii and relies on this check.
    if (!m_drawManager || brush.IsEmpty() || !(ellipse.radiusX > 0.0) || !(ellipse.radiusY > 0.0)) return;
    if (IsMapping()) {
        DrawArcMapped(ellipse, startAngle, finishAngle, clockwise, brush, width, style);
        return;
    }
    const CRect box(EllipseBox(ellipse));
    if (width <= kThinWidth && m_antialiasing) {
        m_drawManager->PaintArcAntialiased(box, startAngle, finishAngle, clockwise, brush.GetColor().ToColorRef(),
                                           PenStyleFromStrokeStyle(style));
        return;
    }
    const POINT start = PointOnEllipse(ellipse, startAngle);
    const POINT finish = PointOnEllipse(ellipse, finishAngle);
    StrokeWithPen(brush, style, width, [&](HDC dc) {
        // The direction is a state of the DC and decides which of the two arcs between the end
        // points is drawn, so the former one is put back. If both points round to the same pixel,
        // Arc draws the whole ellipse.
        const int direction = SetArcDirection(dc, clockwise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
        Arc(dc, box.left, box.top, box.right, box.bottom, start.x, start.y, finish.x, finish.y);
        SetArcDirection(dc, direction);
    });
}

void CKTGraphicsManagerGDI::DrawArcMapped(const CKTEllipse& ellipse, double startAngle, double finishAngle,
                                          BOOL clockwise, const CKTBrush& brush, double width,
                                          const CKTStrokeStyle* style)
{
    const KTGdiMatrix& m = m_transform;
    if (m.IsAxisAligned()) {
        // Still an axis-aligned ellipse: its end points carry the new directions.
        CKTEllipse mapped = ellipse;
        // An axis-aligned matrix scales the radii by its diagonal alone; fabs keeps them positive
        // when an axis is mirrored.
        mapped.centre = m.Map(ellipse.centre);
        mapped.radiusX *= std::fabs(m.m11);
        mapped.radiusY *= std::fabs(m.m22);
        // Unequal scales change directions, so the end points are mapped and measured again. On a
        // circle of radius 10 stretched to double width, 45 degrees has offsets 7.07 and 7.07,
        // which become 14.14 and 7.07, a direction of about 26.6.
        const double start = DirectionDeg(mapped.centre, m.Map(ExactPointOnEllipse(ellipse, startAngle)));
        const double finish = DirectionDeg(mapped.centre, m.Map(ExactPointOnEllipse(ellipse, finishAngle)));
        // A negative determinant means a mirrored drawing, in which clockwise turns into
        // counter-clockwise.
        const BOOL turn = m.Determinant() < 0.0 ? !clockwise : clockwise;
        const MappedScope scope(*this);
        DrawArc(mapped, start, finish, turn, brush, width * m.LengthScale(), style);
        return;
    }
    // Turned or skewed: the arc as a fine polyline.
    double sweep = NormalizedAngle(finishAngle - startAngle);
    // The sweep so far runs counter-clockwise; clockwise takes the rest of the turn with a minus
    // sign. From 30 to 300 it is 270, or -90 clockwise. Equal angles mean a full turn in either
    // sense.
    if (clockwise) sweep = sweep == 0.0 ? -360.0 : sweep - 360.0;
    else if (sweep == 0.0) sweep = 360.0;
    // 64 steps need 65 points, hence the inclusive loop. A full turn moves 5.625 degrees per step.
    constexpr int kArcSteps = 64;
    CKTPointsArray points;
    for (int i = 0; i <= kArcSteps; ++i)
        points.Add(ExactPointOnEllipse(ellipse, startAngle + sweep * i / kArcSteps));
    // The points are still unmapped: no MappedScope is open in this branch, and DrawLines maps
    // them together with the width.
    DrawLines(points, brush, width, style);
}

void CKTGraphicsManagerGDI::DrawArc(const CKTPoint& from, const CKTPoint& to, const CKTSize& radii, BOOL clockwise,
                                    BOOL largeArc, const CKTBrush& brush, double width, const CKTStrokeStyle* style)
{
    // Coinciding end points do not determine an ellipse, so nothing is drawn. The arc is worked
    // out in unmapped coordinates; the overload it is passed to checks the brush and radii and
    // handles the transform.
    if (!m_drawManager || from == to) return;
    const ArcShape arc = ArcBetween(from, to, radii.cx, radii.cy, clockwise, largeArc);
    DrawArc(arc.ellipse, arc.start, arc.finish, clockwise, brush, width, style);
}

void CKTGraphicsManagerGDI::DrawBezierChain(const CKTPointsArray& points, BOOL closed, const CKTBrush& brush,
                                            double width, const CKTStrokeStyle* style)
{
    // The array must not be empty: the size minus one below is unsigned and would wrap, and the
    // last point is read without a check. DrawGeometry calls this with at least two points.
    std::vector<POINT> curve;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) curve.push_back(RoundedPoint(points[i]));
    // PolyBezier takes one start point and three points per segment.
    curve.resize(1 + (curve.size() - 1) / 3 * 3);
    StrokeWithPen(brush, style, width, [&](HDC dc) {
        // Points beyond the last full segment were cut off: 9 points leave 1 + 8 / 3 * 3 = 7, two
        // segments. Two or three points leave only the start, too few for a curve.
        if (curve.size() >= 4) PolyBezier(dc, curve.data(), DWORD(curve.size()));
        const POINT last = RoundedPoint(points[points.GetSize() - 1]);
        // The gap is closed with a straight line, unless both ends already round to the same
        // pixel. PolyBezier does not move the current position, so MoveToEx has to set it first.
        if (closed && (last.x != curve.front().x || last.y != curve.front().y)) {
            MoveToEx(dc, last.x, last.y, nullptr);
            LineTo(dc, curve.front().x, curve.front().y);
        }
    });
}

void CKTGraphicsManagerGDI::DrawComplexPath(const CKTComplexGeometry& path, const CKTBrush& brush, double width,
                                            const CKTStrokeStyle* style)
{
    // Segments hold only where they end, so the running point supplies each start. Every segment
    // is stroked on its own.
    CKTPoint current = path.GetStart();
    for (std::size_t i = 0; i < path.GetSegmentCount(); ++i) {
        const CKTSegment& segment = path.GetSegment(i);
        if (auto* bezier = dynamic_cast<const CKTBezierSegment*>(&segment)) {
            const POINT curve[4] = {RoundedPoint(current), RoundedPoint(bezier->GetControl1()),
                                    RoundedPoint(bezier->GetControl2()), RoundedPoint(bezier->GetEndPoint())};
            StrokeWithPen(brush, style, width, [&](HDC dc) { PolyBezier(dc, curve, 4); });
        } else if (auto* arc = dynamic_cast<const CKTArcSegment*>(&segment)) {
            // An arc without radius ends the path here.
            if (!(arc->GetRadiusX() > 0.0) || !(arc->GetRadiusY() > 0.0)) return;
            // The segment stores radii and flags but no centre, which is derived from the running
            // point. The result goes to the angle overload of DrawArc.
            const ArcShape shape = ArcBetween(current, arc->GetEndPoint(), arc->GetRadiusX(), arc->GetRadiusY(),
                                              arc->IsClockwise(), arc->IsLargeArc());
            const CKTBrush solid(brush.GetColor(), 1.0);
            DrawArc(shape.ellipse, shape.start, shape.finish, arc->IsClockwise(), solid, width, style);
        } else {
            DrawLine(current, segment.GetEndPoint(), brush, width, style);
        }
        // Must follow each kind of segment, or the next one would start from the wrong place.
        current = segment.GetEndPoint();
    }
    // The closing line is left out when the last segment already ends exactly on the start.
    if (path.IsClosed() && !(current == path.GetStart())) DrawLine(current, path.GetStart(), brush, width, style);
}

// The type checks run in order and the first match draws. What none of them takes, such as thick
// ellipses and thick closed paths, ends at the bottom as a framed region.
void CKTGraphicsManagerGDI::DrawGeometry(const CKTGeometry& geometry, const CKTBrush& brush, double width,
                                         const CKTStrokeStyle* style)
{
    if (!m_drawManager || brush.IsEmpty()) return;
    if (IsMapping()) {
        // The transformed geometry is built before the scope opens and lives until the inner call
        // returns. If there is none, nothing is drawn.
        const KTGdiTransformedGeometry mapped(geometry, m_transform);
        const MappedScope scope(*this);
        if (mapped.Get() != nullptr) DrawGeometry(*mapped.Get(), brush, width * m_transform.LengthScale(), style);
        return;
    }
    const bool thin = width <= kThinWidth;
    if (auto* polygon = dynamic_cast<const CKTPolygonGeometry*>(&geometry)) {
        const CKTPointsArray& points = polygon->GetPoints();
        if (points.GetSize() < 2) return;
        if (polygon->IsCurve()) {
            DrawBezierChain(points, polygon->IsClosed(), brush, width, style);
            return;
        }
        if (thin && m_antialiasing) {
            // Clearing the flag lets DrawLine smooth horizontal and vertical edges as well, so all
            // sides of the polygon look alike. It is member state read by later DrawLine calls, so
            // it must be set again before returning.
            m_exactLines = FALSE;
            for (INT_PTR i = 1; i < points.GetSize(); ++i) DrawLine(points[i - 1], points[i], brush, width, style);
            if (polygon->IsClosed()) DrawLine(points[points.GetSize() - 1], points[0], brush, width, style);
            m_exactLines = TRUE;
            return;
        }
        std::vector<POINT> line;
        for (INT_PTR i = 0; i < points.GetSize(); ++i) line.push_back(RoundedPoint(points[i]));
        // Polyline does not close a figure by itself, so the first point is repeated at the end.
        if (polygon->IsClosed()) line.push_back(line.front());
        StrokeWithPen(brush, style, width, [&](HDC dc) { Polyline(dc, line.data(), int(line.size())); });
        return;
    }
    if (auto* spline = dynamic_cast<const CKTSplineGeometry*>(&geometry)) {
        // One cubic segment takes four points; a shorter spline draws nothing.
        if (spline->GetPoints().GetSize() >= 4) DrawBezierChain(spline->GetPoints(), spline->IsClosed(), brush, width, style);
        return;
    }
    // A shape builds its path before it is walked.
    if (auto* shape = dynamic_cast<const CKTShapeGeometry*>(&geometry)) const_cast<CKTShapeGeometry*>(shape)->BuildShape();
    // Open paths are walked at any width, since a region would enclose an area they do not have.
    // Closed ones are walked only when thin.
    if (auto* path = dynamic_cast<const CKTComplexGeometry*>(&geometry); path != nullptr && (!path->IsClosed() || thin)) {
        DrawComplexPath(*path, brush, width, style);
        return;
    }
    if (auto* ellipse = dynamic_cast<const CKTEllipseGeometry*>(&geometry); ellipse != nullptr && thin) {
        DrawEllipse(ellipse->GetEllipse(), brush, width, style);
        return;
    }
    if (auto* group = dynamic_cast<const CKTGeometryGroup*>(&geometry)) {
        for (std::size_t i = 0; i < group->GetMemberCount(); ++i) {
            CKTGeometry* member = group->GetMember(i);
            // Drawing a member can create its native region further down. Noting beforehand
            // whether one existed separates regions of this walk from those that others may still
            // use.
            const bool hadNative = member->GetNativeObject() != nullptr;
            DrawGeometry(*member, brush, width, style);
            // A region made only for this walk is not kept.
            if (!hadNative && member->GetNativeObject() != nullptr && member->GetManager() == &Owner())
                DestroyGeometry(*member);
        }
        return;
    }
    // FrameRgn paints a border along the inside of the region with a brush, so on this route the
    // stroke style has no effect.
    HRGN region = static_cast<HRGN>(CreateGeometry(const_cast<CKTGeometry&>(geometry)));
    HBRUSH solid = SolidBrushOf(brush);
    if (region == nullptr || solid == nullptr) return;
    // A width below 1 would truncate to a frame of zero, so one pixel is the minimum.
    const int frame = std::max(1, Truncate(width));
    FrameRgn(GetDrawingDC(), region, solid, frame, frame);
}

void CKTGraphicsManagerGDI::DrawImage(const CKTImage& image, const CKTPoint& topLeft, const CKTSize& size,
                                      double opacity, int, const CKTRect& source)
{
    HDC dc = GetDrawingDC();
    if (dc == nullptr) return;
    auto* list = static_cast<CKTToolBarImages*>(CreateImage(const_cast<CKTImage&>(image)));
    if (list == nullptr || list->GetImageWell() == nullptr) return;
    CKTSize drawn = size;
    // One zero extent is enough to replace both: a size of (50, 0) draws the image at its own
    // size, not 50 wide.
    if (drawn.cx == 0.0 || drawn.cy == 0.0) drawn = CKTSize(list->GetImageSize().cx, list->GetImageSize().cy);
    if (IsMapping()) {
        // A turned image is drawn upright over the bounds of its turned place.
        const CKTRect place = m_transform.MapBounds(CKTRect(topLeft.x, topLeft.x + drawn.cx, topLeft.y, topLeft.y + drawn.cy));
        const MappedScope scope(*this);
        DrawImage(image, CKTPoint(place.left, place.top), CKTSize(place.Width(), place.Height()), opacity, 0, source);
        return;
    }
    const CRect target = TruncatedRect(CKTRect(topLeft.x, topLeft.x + drawn.cx, topLeft.y, topLeft.y + drawn.cy));
    // A source rectangle counts only if both extents are non-zero; otherwise an empty rectangle is
    // passed on and the image is stretched over the target.
    const bool part = source.Width() != 0.0 && source.Height() != 0.0;
    const int alignment = part ? CKTToolBarImages::kStretch : CKTToolBarImages::kNear;
    // Clamped before the cast, as a BYTE would wrap: 1.2 gives 306, which would turn into 50. An
    // opacity of 0.5 becomes 127.
    const BYTE alpha = BYTE(std::clamp(opacity * 255.0, 0.0, 255.0));
    // HALFTONE averages source pixels when stretching, which is smoother than dropping them. The
    // mode belongs to the DC and is put back afterwards.
    const int mode = SetStretchBltMode(dc, HALFTONE);
    list->DrawInRect(dc, target, 0, part ? alignment : CKTToolBarImages::kStretch,
                     part ? alignment : CKTToolBarImages::kStretch, part ? TruncatedRect(source) : CRect(), alpha);
    SetStretchBltMode(dc, mode);
}

// Expects the caller to have selected the turned font, the text colour and the background mode.
void CKTGraphicsManagerGDI::DrawRotatedLine(const CString& text, const CRect& rect, const CKTTextFormat& format,
                                            int descent)
{
    HDC dc = GetDrawingDC();
    // The size is asked for without rotation, because the turning is worked out below from the
    // plain width and height.
    const CKTSize size = GetTextSize(text, format, 0.0, TRUE);
    const double t = NormalizedAngle(format.GetAngle()) * std::numbers::pi / 180.0;
    const double w = size.cx, h = size.cy;
    // These terms lead to the point where the bottom left corner of the turned text goes. For w =
    // 100, h = 20 at 90 degrees, d = 10, e = -20 and g = 50: at the near edges x = left + 20 and y
    // = top + 100, so the text climbs from there and fills a place 20 wide and 100 high. At the
    // far edges the point becomes (right, bottom).
    const double d = (h * std::sin(t) - w * std::cos(t)) / 2.0;
    const double e = w * std::cos(t) - h * std::sin(t);
    const double g = (h * std::cos(t) + w * std::sin(t)) / 2.0;
    double x = rect.left + std::fabs(e) / 2.0 + d;
    if (format.GetTextAlignment() == 2) x = rect.left + (rect.Width() - e) / 2.0;
    if (format.GetTextAlignment() == 1) x = rect.right + d - std::fabs(e) / 2.0;
    double y = rect.top + std::fabs(g) + g;
    if (format.GetParagraphAlignment() == 2) y = rect.top + rect.Height() / 2.0 + g;
    if (format.GetParagraphAlignment() == 1) y = rect.bottom + std::fabs(g) - g;
    y += descent;
    // TA_BOTTOM makes TextOut take the point as the bottom edge of the text, which the formulas
    // above assume.
    const UINT alignment = SetTextAlign(dc, TA_BOTTOM);
    TextOut(dc, RoundHalfAway(x), RoundHalfAway(y), text, text.GetLength());
    SetTextAlign(dc, alignment);
}

void CKTGraphicsManagerGDI::DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& format,
                                     const CKTBrush& brush)
{
    HDC dc = GetDrawingDC();
    if (dc == nullptr || brush.IsEmpty()) return;
    if (IsMapping()) {
        // The font grows with the drawing; turned text keeps its own angle.
        CKTTextFormat scaled(format);
        scaled.SetFontSize(float(format.GetSize() * m_transform.LengthScale()));
        const CKTRect area = m_transform.MapBounds(rect);
        const MappedScope scope(*this);
        DrawText(text, area, scaled, brush);
        return;
    }
    HFONT font = static_cast<HFONT>(CreateTextFormat(const_cast<CKTTextFormat&>(format)));
    // Selected before anything is measured: both FontDescent and PlaceTextBlock work with the font
    // in the DC.
    Selected selectedFont(dc, font);
    const COLORREF color = SetTextColor(dc, brush.GetColor().ToColorRef());
    const int mode = SetBkMode(dc, TRANSPARENT);
    // Moving the text down by the descent puts its baseline, rather than the lower end of its
    // descenders, where the bottom would have been.
    const int descent = format.IsBottomOnBaseline() ? FontDescent(dc) : 0;
    CRect area = TruncatedRect(rect);
    // Only a single unwrapped line takes the turned route; wrapped or broken text goes through
    // DrawText even if the format has an angle.
    if (!format.IsWordWrap() && NormalizedAngle(format.GetAngle()) != 0.0 && text.Find('\n') < 0) {
        DrawRotatedLine(text, area, format, descent);
    } else {
        // The shift comes before the placing, so the descent is added to the centred or bottom
        // position as well.
        area.OffsetRect(0, descent);
        const UINT flags = format.ToDrawTextFlags(text);
        PlaceTextBlock(dc, text, flags, format.GetParagraphAlignment(), area);
        ::DrawText(dc, text, text.GetLength(), &area, flags);
    }
    SetBkMode(dc, mode);
    SetTextColor(dc, color);
}

CKTSize CKTGraphicsManagerGDI::GetTextSize(const CString& text, const CKTTextFormat& format, double wrapWidth,
                                           BOOL ignoreRotation)
{
    HDC dc = MeasuringDC();
    // Wrapped text has no size without a width to wrap at, so the result is empty.
    if (dc == nullptr || (format.IsWordWrap() && wrapWidth == 0.0)) return CKTSize();
    HFONT font = static_cast<HFONT>(CreateTextFormat(const_cast<CKTTextFormat&>(format)));
    Selected selectedFont(dc, font);
    CKTSize size;
    if (format.IsWordWrap()) {
        CRect area(0, 0, RoundHalfAway(wrapWidth), kMeasureHeight);
        ::DrawText(dc, text, text.GetLength(), &area, format.ToDrawTextFlags(text) | DT_CALCRECT);
        size = CKTSize(area.Width(), area.Height());
    } else if (text.Find('\n') < 0) {
        // GetTextExtentPoint32 does not break lines, so it suits text without a line feed.
        SIZE extent{};
        GetTextExtentPoint32(dc, text, text.GetLength(), &extent);
        size = CKTSize(extent.cx, extent.cy);
    } else {
        int widest = 0;
        int lineStart = 0;
        // The inclusive bound also visits the empty line after a final line feed. For "ab\ncde"
        // the lines start at 0 and 3, and the next start, 7, is past the length of 6 and ends the
        // loop.
        while (lineStart <= text.GetLength()) {
            int lineEnd = text.Find('\n', lineStart);
            if (lineEnd < 0) lineEnd = text.GetLength();
            SIZE extent{};
            GetTextExtentPoint32(dc, text.Mid(lineStart, lineEnd - lineStart), lineEnd - lineStart, &extent);
            widest = std::max(widest, int(extent.cx));
            lineStart = lineEnd + 1;
        }
        // The width is the widest line measured above; DrawText adds only the height of all lines
        // together.
        CRect area(0, 0, widest, kMeasureHeight);
        ::DrawText(dc, text, text.GetLength(), &area, format.ToDrawTextFlags(text) | DT_CALCRECT);
        size = CKTSize(widest, area.Height());
    }
    // DrawRotatedLine passes TRUE to get the plain size; otherwise the result covers the text
    // turned by its angle.
    return ignoreRotation ? size : GetRotatedBoundsSize(format.GetAngle(), size);
}
