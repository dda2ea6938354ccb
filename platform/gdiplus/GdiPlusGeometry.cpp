// Paths, regions and matrices of the flat API.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/gdiplus/GdiPlusObjects.h"

namespace marlevo::gdiplus {

namespace {

// The finite square that stands in for an unbounded plane. It runs from -4194304 to -4194304 +
// 8388608 = 4194304 on both axes. Both values are powers of two, so a REAL holds them exactly.
// Combined uses the square as an operand and GdipGetRegionBounds reports it as the bounds of an
// infinite region, so the two must keep sharing these constants.
constexpr REAL kInfiniteOrigin = -4194304.0f;
constexpr REAL kInfiniteSize = 8388608.0f;

// Lists the corners from (X, Y) along the width first, then down the height and back. Sizes are
// taken as they come; AreaOfRect has already made them positive by the time it calls here.
vector::Polygon RectPolygon(const RectF& r)
{
    vector::Polygon polygon;
    polygon.closed = true;
    polygon.points = {{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}};
    return polygon;
}

// Replace has no boolean counterpart and would fall into the default branch with Complement.
// Combined returns before it gets here with that mode, and the exported functions reject values
// outside the enum's range.
vector::BooleanOp OpOf(CombineMode mode)
{
    switch (mode) {
    case CombineModeIntersect: return vector::BooleanOp::Intersect;
    case CombineModeUnion: return vector::BooleanOp::Union;
    case CombineModeXor: return vector::BooleanOp::Xor;
    case CombineModeExclude: return vector::BooleanOp::Exclude;
    default: return vector::BooleanOp::Complement;
    }
}

}  // namespace

// Accepts rectangles drawn in any direction by moving the origin to the other edge: X = 10 with
// Width = -4 becomes X = 6 with Width = 4. If either side is zero, no polygon is added, and a
// finite area without polygons is how an empty region is represented throughout.
Area AreaOfRect(const RectF& rect)
{
    RectF r = rect;
    if (r.Width < 0) {
        r.X += r.Width;
        r.Width = -r.Width;
    }
    if (r.Height < 0) {
        r.Y += r.Height;
        r.Height = -r.Height;
    }
    Area area;
    // A default Area is infinite, so the flag has to be cleared before polygons mean anything. The
    // same holds wherever an Area is built by hand.
    area.infinite = false;
    if (r.Width > 0 && r.Height > 0) area.polygons.push_back(RectPolygon(r));
    return area;
}

// Turns a path into the polygon form that regions store. Curves become line segments at a flatness
// of 0.05 with the matrix applied, so the result no longer follows later changes to the path or
// keeps its curves.
Area AreaOfPath(const vector::Path& path, const vector::Matrix& matrix)
{
    Area area;
    area.infinite = false;
    std::vector<vector::Polygon> flat = path.Flatten(matrix, 0.05);
    for (vector::Polygon& polygon : flat) polygon.closed = true;  // a fill closes every figure
    // Normalised to rings and holes, so later combinations need no fill rule.
    area.polygons = vector::Combine(flat, path.fillRule, {}, vector::FillRule::Alternate, vector::BooleanOp::Union);
    return area;
}

// Works on a copy and moves only the vertices, leaving the infinite flag as it was. Callers with
// an infinite area skip the call, since such an area is described by its flag and not by points.
Area Transformed(const Area& area, const vector::Matrix& matrix)
{
    Area out = area;
    for (vector::Polygon& polygon : out.polygons) {
        for (vector::PointD& p : polygon.points) p = matrix.Apply(p);
    }
    return out;
}

// Combines two areas by value, so a result may be assigned back over either input. The cases with
// an infinite side are settled first, in this order, because the polygon engine can only work on
// finite shapes. What remains is computed on polygons and is marked finite, even when one operand
// was infinite: excluding a rectangle from an infinite region gives the large square with a hole,
// and GdipIsInfiniteRegion then answers false.
Area Combined(const Area& a, const Area& b, CombineMode mode)
{
    if (mode == CombineModeReplace) return b;
    // With two infinite operands, intersection and union stay infinite. Xor, exclude and
    // complement each leave nothing, hence the zero rectangle, which yields an empty area.
    if (a.infinite && b.infinite) {
        if (mode == CombineModeIntersect || mode == CombineModeUnion) return a;
        return AreaOfRect({0, 0, 0, 0});
    }
    const Area big = AreaOfRect({kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize});
    // Intersecting with everything returns the other operand exactly, without clipping it to the
    // large square. At this point at most one side is infinite.
    if (a.infinite && mode == CombineModeIntersect) return b;
    if (b.infinite && mode == CombineModeIntersect) return a;
    // Area() is infinite by default, which is the answer when either side of a union already
    // covers everything.
    if ((a.infinite || b.infinite) && mode == CombineModeUnion) return Area();
    // Only xor, exclude and complement can still have an infinite side here, and the large square
    // takes its place. These are references, so big has to outlive the Combine call.
    const Area& left = a.infinite ? big : a;
    const Area& right = b.infinite ? big : b;
    Area out;
    out.infinite = false;
    out.polygons = vector::Combine(left.polygons, vector::FillRule::Alternate, right.polygons,
                                   vector::FillRule::Alternate, OpOf(mode));
    return out;
}

namespace {

// Callers test the result for null to detect a handle that does not give a path.
PathObject* P(const void* handle) { return Get<PathObject>(handle); }

// Gives an action direct access to the geometry inside the handle, so changes are made in place.
// Many exported functions pass their handle here without checking it, which leaves handle errors
// to With; the action's status becomes the status of the call.
Status WithPath(GpPath* handle, const std::function<Status(vector::Path&)>& action)
{
    return With<PathObject>(handle, [&](PathObject& p) { return action(p.path); });
}

Status WithRegion(GpRegion* handle, const std::function<Status(RegionObject&)>& action)
{
    return With<RegionObject>(handle, action);
}

// Takes a const handle yet passes a mutable matrix, which lets getters and modifying calls share
// one helper. Actions behind a const handle must therefore refrain from writing to the matrix
// themselves.
Status WithMatrix(const GpMatrix* handle, const std::function<Status(vector::Matrix&)>& action)
{
    return With<MatrixObject>(handle, [&](MatrixObject& m) { return action(m.m); });
}

// Shared end of the multiply, translate, scale, rotate and shear calls. The order decides which
// transform a point meets first. Take a matrix that scales by 2 and a translation by (10, 0):
// prepended, the point (1, 0) is moved to 11 and then scaled to 22; appended, it is scaled to 2
// and then moved to 12.
Status MultiplyBy(GpMatrix* handle, const vector::Matrix& other, MatrixOrder order)
{
    if (order != MatrixOrderPrepend && order != MatrixOrderAppend) return InvalidParameter;
    return WithMatrix(handle, [&](vector::Matrix& m) {
        m.Multiply(other, order == MatrixOrderAppend);
        return Ok;
    });
}

}  // namespace

}  // namespace marlevo::gdiplus

namespace Gdiplus::DllExports {

using namespace marlevo::gdiplus;
// The GDI has objects of the same names; these are the ones meant here.
using marlevo::gdiplus::BrushObject;
using marlevo::gdiplus::FontObject;
using marlevo::gdiplus::PenObject;
using marlevo::gdiplus::RegionObject;
namespace vector = marlevo::vector;
using marlevo::vector::PointD;

// ---- paths ----

GpStatus WINAPI GdipCreatePath(GpFillMode fillMode, GpPath** path)
{
    MARLEVO_GDIP_STARTED();
    if (path == nullptr) return InvalidParameter;
    auto object = std::make_unique<PathObject>();
    // Any value other than FillModeWinding selects Alternate, here and in the other functions that
    // accept a fill mode, so an unknown mode is not an error.
    object->path.fillRule = fillMode == FillModeWinding ? marlevo::vector::FillRule::Winding
                                                        : marlevo::vector::FillRule::Alternate;
    // Ownership of the new object moves into Hand, and the caller receives its handle through the
    // out parameter.
    return Hand(std::move(object), path);
}

GpStatus WINAPI GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, GpFillMode fillMode,
                                GpPath** path)
{
    MARLEVO_GDIP_STARTED();
    // A count of zero is valid and creates an empty path. The arrays may then be null, because the
    // copy below covers an empty range and the loop does not run.
    if (path == nullptr || count < 0 || (count > 0 && (points == nullptr || types == nullptr))) return InvalidParameter;
    auto object = std::make_unique<PathObject>();
    std::vector<PointD> p;
    std::vector<uint8_t> t(types, types + count);
    for (INT i = 0; i < count; ++i) p.push_back({points[i].X, points[i].Y});
    object->path.SetData(std::move(p), std::move(t));
    object->path.fillRule = fillMode == FillModeWinding ? marlevo::vector::FillRule::Winding
                                                        : marlevo::vector::FillRule::Alternate;
    return Hand(std::move(object), path);
}

GpStatus WINAPI GdipClonePath(GpPath* path, GpPath** clone)
{
    MARLEVO_GDIP_STARTED();
    PathObject* source = P(path);
    if (source == nullptr || clone == nullptr) return InvalidParameter;
    auto object = std::make_unique<PathObject>();
    // Copies points, types and fill rule together, so the two paths can be edited independently
    // afterwards.
    object->path = source->path;
    return Hand(std::move(object), clone);
}

GpStatus WINAPI GdipDeletePath(GpPath* path)
{
    MARLEVO_GDIP_STARTED();
    // The expected kind goes along with the handle, and a refusal from Unregister is reported as
    // InvalidParameter.
    return Unregister(path, Kind::Path) ? Ok : InvalidParameter;
}

GpStatus WINAPI GdipResetPath(GpPath* path)
{
    return WithPath(path, [](marlevo::vector::Path& p) {
        p.Reset();
        // Resetting covers the fill mode as well as the points: a winding path comes back as an
        // alternate one.
        p.fillRule = marlevo::vector::FillRule::Alternate;
        return Ok;
    });
}

GpStatus WINAPI GdipGetPointCount(GpPath* path, INT* count)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        // The out pointer is tested inside the action, so a handle that With rejects is reported
        // before a null pointer is. The other getters built on these helpers follow the same
        // order.
        if (count == nullptr) return InvalidParameter;
        *count = static_cast<INT>(p.Points().size());
        return Ok;
    });
}

GpStatus WINAPI GdipGetPathTypes(GpPath* path, BYTE* types, INT count)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        // A null buffer counts as one that is too small, even for an empty path. A larger buffer
        // is accepted and its surplus entries are left untouched. Callers can size it with
        // GdipGetPointCount.
        if (types == nullptr || count < static_cast<INT>(p.Types().size())) return InsufficientBuffer;
        std::copy(p.Types().begin(), p.Types().end(), types);
        return Ok;
    });
}

GpStatus WINAPI GdipGetPathPoints(GpPath* path, GpPointF* points, INT count)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        if (points == nullptr || count < static_cast<INT>(p.Points().size())) return InsufficientBuffer;
        // Coordinates are narrowed to REAL on the way out, so a value read back can differ
        // slightly from the one held in the path.
        for (size_t i = 0; i < p.Points().size(); ++i)
            points[i] = {static_cast<REAL>(p.Points()[i].x), static_cast<REAL>(p.Points()[i].y)};
        return Ok;
    });
}

GpStatus WINAPI GdipGetPathFillMode(GpPath* path, GpFillMode* fillMode)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        if (fillMode == nullptr) return InvalidParameter;
        *fillMode = p.fillRule == marlevo::vector::FillRule::Winding ? FillModeWinding : FillModeAlternate;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPathFillMode(GpPath* path, GpFillMode fillMode)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        p.fillRule = fillMode == FillModeWinding ? marlevo::vector::FillRule::Winding
                                                 : marlevo::vector::FillRule::Alternate;
        return Ok;
    });
}

GpStatus WINAPI GdipStartPathFigure(GpPath* path)
{
    return WithPath(path, [](marlevo::vector::Path& p) {
        p.StartFigure();
        return Ok;
    });
}

GpStatus WINAPI GdipClosePathFigure(GpPath* path)
{
    return WithPath(path, [](marlevo::vector::Path& p) {
        p.CloseFigure();
        return Ok;
    });
}

// Closes each figure in the path, not just the current one, by editing the type bytes. A point
// ends its figure if it is the last one or if the next point is a start. For the types 0, 1, 1, 0,
// 1 the points at index 2 and 4 get the close flag and become 0x81, while the points themselves
// stay the same.
GpStatus WINAPI GdipClosePathFigures(GpPath* path)
{
    return WithPath(path, [](marlevo::vector::Path& p) {
        std::vector<uint8_t> types = p.Types();
        for (size_t i = 0; i < types.size(); ++i) {
            // The type byte also carries flags in its upper bits, so the mask is needed before
            // comparing with the start type. The test for the last index comes first and keeps
            // types[i + 1] within the array.
            const bool lastOfFigure = i + 1 == types.size() || (types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
            if (lastOfFigure) types[i] |= PathPointTypeCloseSubpath;
        }
        p.SetData(p.Points(), std::move(types));
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        // The first point also goes through LineTo, which connects it to a figure that is still
        // open. Callers wanting a separate line start a new figure beforehand.
        p.LineTo({x1, y1});
        p.LineTo({x2, y2});
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count)
{
    // This check runs before WithPath, so it has to look at the started state itself: an
    // uninitialised library is reported as such even when the arguments are bad too. The other
    // functions that check early use the same expression.
    if (points == nullptr || count < 1) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return WithPath(path, [&](marlevo::vector::Path& p) {
        for (INT i = 0; i < count; ++i) p.LineTo({points[i].X, points[i].Y});
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        // An arc needs a box with a positive width and height; nothing is added to the path
        // otherwise.
        if (width <= 0 || height <= 0) return InvalidParameter;
        p.AddArc({x, y, width, height}, startAngle, sweepAngle);
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        // The start point is joined to an open figure by a line, and the curve then runs from
        // there through two control points to its end.
        p.LineTo({x1, y1});
        p.CubicTo({x2, y2}, {x3, y3}, {x4, y4});
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count)
{
    // One start point is followed by three points per curve, so valid counts are 4, 7, 10 and so
    // on. A count of 5 fails because (5 - 1) % 3 is 1.
    if (points == nullptr || count < 4 || (count - 1) % 3 != 0) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return WithPath(path, [&](marlevo::vector::Path& p) {
        p.LineTo({points[0].X, points[0].Y});
        // Each curve starts where the previous one ended. With 7 points, i = 1 uses points 1 to 3,
        // i = 4 uses points 4 to 6, and the loop ends at i = 7.
        for (INT i = 1; i + 2 < count; i += 3)
            p.CubicTo({points[i].X, points[i].Y}, {points[i + 1].X, points[i + 1].Y}, {points[i + 2].X, points[i + 2].Y});
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        p.AddRectangle({x, y, width, height});
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        p.AddEllipse({x, y, width, height});
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        // The order of these calls makes the wedge. A new figure keeps it apart from earlier
        // geometry, the centre becomes its first point so the arc is joined to it by one straight
        // side, and closing the figure draws the other side back. For x = 0 and width = 10 the
        // centre lies at 5.
        p.StartFigure();
        p.MoveTo({x + width / 2.0, y + height / 2.0});
        p.AddArc({x, y, width, height}, startAngle, sweepAngle);
        p.CloseFigure();
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count)
{
    // Fewer than three points enclose no area and are rejected.
    if (points == nullptr || count < 3) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return WithPath(path, [&](marlevo::vector::Path& p) {
        std::vector<PointD> polygon;
        for (INT i = 0; i < count; ++i) polygon.push_back({points[i].X, points[i].Y});
        p.AddPolygon(polygon);
        return Ok;
    });
}

GpStatus WINAPI GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect)
{
    MARLEVO_GDIP_STARTED();
    PathObject* adding = P(addingPath);
    if (adding == nullptr) return InvalidParameter;
    const marlevo::vector::Path copy = adding->path;  // the same path may be added to itself
    return WithPath(path, [&](marlevo::vector::Path& p) {
        p.Append(copy, connect != FALSE);
        return Ok;
    });
}

GpStatus WINAPI GdipTransformPath(GpPath* path, GpMatrix* matrix)
{
    MARLEVO_GDIP_STARTED();
    // A null matrix means no transformation. The path handle is still checked, so a bad one is not
    // hidden by the shortcut.
    if (matrix == nullptr) return P(path) != nullptr ? Ok : InvalidParameter;
    MatrixObject* m = Get<MatrixObject>(matrix);
    if (m == nullptr) return InvalidParameter;
    return WithPath(path, [&](marlevo::vector::Path& p) {
        p.Transform(m->m);
        return Ok;
    });
}

// Replaces the path with straight segments and applies the matrix in the same step, so the
// coordinates change too when one is given. A null matrix stands for identity, whereas a non-null
// handle that is not a matrix is an error.
GpStatus WINAPI GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness)
{
    MARLEVO_GDIP_STARTED();
    MatrixObject* m = matrix != nullptr ? Get<MatrixObject>(matrix) : nullptr;
    if (matrix != nullptr && m == nullptr) return InvalidParameter;
    return WithPath(path, [&](marlevo::vector::Path& p) {
        // The flatness has a floor of 0.01, so zero or a negative value is raised to that instead
        // of asking for endless subdivision.
        const auto polygons = p.Flatten(m != nullptr ? m->m : marlevo::vector::Matrix(), std::max(flatness, 0.01f));
        // The result is assembled in a separate path and assigned at the end. The fill rule must
        // be carried over explicitly, since the new path would otherwise lose it. StartFigure
        // keeps the polygons from being joined to each other, and open figures stay open.
        marlevo::vector::Path flat;
        flat.fillRule = p.fillRule;
        for (const auto& polygon : polygons) {
            flat.StartFigure();
            for (const PointD& point : polygon.points) flat.LineTo(point);
            if (polygon.closed) flat.CloseFigure();
        }
        p = flat;
        return Ok;
    });
}

// Matrix and pen are optional, but a handle that is given must resolve. The matrix is applied to
// the path first and the pen width is added afterwards, so the width is not scaled by the matrix.
GpStatus WINAPI GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen)
{
    MARLEVO_GDIP_STARTED();
    MatrixObject* m = matrix != nullptr ? Get<MatrixObject>(matrix) : nullptr;
    PenObject* widening = pen != nullptr ? Get<PenObject>(pen) : nullptr;
    if (bounds == nullptr || (matrix != nullptr && m == nullptr) || (pen != nullptr && widening == nullptr))
        return InvalidParameter;
    return WithPath(path, [&](marlevo::vector::Path& p) {
        marlevo::vector::RectD r = p.Bounds(m != nullptr ? m->m : marlevo::vector::Matrix());
        // Half the pen width is added on each side. A box of (0, 0, 10, 10) with a pen of width 4
        // becomes (-2, -2, 14, 14). An empty path has no outline to widen, so its bounds are left
        // as they are.
        if (widening != nullptr && !p.Empty()) {
            const double half = widening->width / 2;
            r = {r.x - half, r.y - half, r.width + 2 * half, r.height + 2 * half};
        }
        *bounds = {static_cast<REAL>(r.x), static_cast<REAL>(r.y), static_cast<REAL>(r.width),
                   static_cast<REAL>(r.height)};
        return Ok;
    });
}

// The graphics argument is not read; the point is tested in the path's own coordinates.
GpStatus WINAPI GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics*, BOOL* result)
{
    return WithPath(path, [&](marlevo::vector::Path& p) {
        if (result == nullptr) return InvalidParameter;
        *result = p.Contains({x, y}) ? TRUE : FALSE;
        return Ok;
    });
}

// ---- regions ----

GpStatus WINAPI GdipCreateRegion(GpRegion** region)
{
    MARLEVO_GDIP_STARTED();
    return Hand(std::make_unique<RegionObject>(), region);
}

GpStatus WINAPI GdipCreateRegionRect(const GpRectF* rect, GpRegion** region)
{
    MARLEVO_GDIP_STARTED();
    if (rect == nullptr) return InvalidParameter;
    auto object = std::make_unique<RegionObject>();
    object->area = AreaOfRect(*rect);
    return Hand(std::move(object), region);
}

GpStatus WINAPI GdipCreateRegionPath(GpPath* path, GpRegion** region)
{
    MARLEVO_GDIP_STARTED();
    PathObject* p = P(path);
    if (p == nullptr) return InvalidParameter;
    auto object = std::make_unique<RegionObject>();
    // The region takes a snapshot of the path in untransformed coordinates. Editing or deleting
    // the path later does not alter the region.
    object->area = AreaOfPath(p->path, marlevo::vector::Matrix());
    return Hand(std::move(object), region);
}

GpStatus WINAPI GdipCloneRegion(GpRegion* region, GpRegion** clone)
{
    MARLEVO_GDIP_STARTED();
    RegionObject* source = Get<RegionObject>(region);
    if (source == nullptr) return InvalidParameter;
    auto object = std::make_unique<RegionObject>();
    object->area = source->area;
    return Hand(std::move(object), clone);
}

GpStatus WINAPI GdipDeleteRegion(GpRegion* region)
{
    MARLEVO_GDIP_STARTED();
    return Unregister(region, Kind::Region) ? Ok : InvalidParameter;
}

GpStatus WINAPI GdipSetInfinite(GpRegion* region)
{
    return WithRegion(region, [](RegionObject& r) {
        r.area = Area();
        return Ok;
    });
}

GpStatus WINAPI GdipSetEmpty(GpRegion* region)
{
    return WithRegion(region, [](RegionObject& r) {
        // A zero rectangle yields a finite area with no polygons, the state GdipIsEmptyRegion
        // looks for.
        r.area = AreaOfRect({0, 0, 0, 0});
        return Ok;
    });
}

GpStatus WINAPI GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode)
{
    // Modes are accepted from Replace through Complement. The range has to be checked here,
    // because OpOf would silently treat an unknown value as Complement.
    if (rect == nullptr || mode < CombineModeReplace || mode > CombineModeComplement)
        return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return WithRegion(region, [&](RegionObject& r) {
        r.area = Combined(r.area, AreaOfRect(*rect), mode);
        return Ok;
    });
}

GpStatus WINAPI GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode)
{
    MARLEVO_GDIP_STARTED();
    PathObject* p = P(path);
    if (p == nullptr || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    return WithRegion(region, [&](RegionObject& r) {
        // The path is converted to polygons under its own fill rule before it meets the region, so
        // a winding path keeps its shape although the combination itself uses Alternate.
        r.area = Combined(r.area, AreaOfPath(p->path, marlevo::vector::Matrix()), mode);
        return Ok;
    });
}

GpStatus WINAPI GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode)
{
    MARLEVO_GDIP_STARTED();
    RegionObject* o = Get<RegionObject>(other);
    if (o == nullptr || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    // The second operand is copied before the target is changed, so one region can serve as both.
    // Combining a finite region with itself by Xor, for example, removes everything.
    const Area otherArea = o->area;
    return WithRegion(region, [&](RegionObject& r) {
        r.area = Combined(r.area, otherArea, mode);
        return Ok;
    });
}

GpStatus WINAPI GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy)
{
    return WithRegion(region, [&](RegionObject& r) {
        // An infinite area stays infinite wherever it is moved, so only finite ones have points to
        // shift.
        if (!r.area.infinite) r.area = Transformed(r.area, marlevo::vector::Matrix(1, 0, 0, 1, dx, dy));
        return Ok;
    });
}

GpStatus WINAPI GdipTransformRegion(GpRegion* region, GpMatrix* matrix)
{
    MARLEVO_GDIP_STARTED();
    MatrixObject* m = Get<MatrixObject>(matrix);
    if (m == nullptr) return InvalidParameter;
    return WithRegion(region, [&](RegionObject& r) {
        // As with translation, an infinite area is left alone. For a finite one each vertex is
        // replaced, so repeated transforms accumulate in the stored points.
        if (!r.area.infinite) r.area = Transformed(r.area, m->m);
        return Ok;
    });
}

GpStatus WINAPI GdipGetRegionBounds(GpRegion* region, GpGraphics*, GpRectF* rect)
{
    return WithRegion(region, [&](RegionObject& r) {
        if (rect == nullptr) return InvalidParameter;
        // An infinite area is known by its flag, so its polygons cannot supply bounds and the
        // fixed square is reported instead.
        if (r.area.infinite) {
            *rect = {kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize};
            return Ok;
        }
        const marlevo::vector::RectD b = marlevo::vector::PolygonBounds(r.area.polygons);
        *rect = {static_cast<REAL>(b.x), static_cast<REAL>(b.y), static_cast<REAL>(b.width),
                 static_cast<REAL>(b.height)};
        return Ok;
    });
}

GpStatus WINAPI GdipIsEmptyRegion(GpRegion* region, GpGraphics*, BOOL* result)
{
    return WithRegion(region, [&](RegionObject& r) {
        // Emptiness is judged by the polygon list alone. Code that produces an area must therefore
        // leave the list empty when nothing is covered, as AreaOfRect does for a zero side.
        if (result == nullptr) return InvalidParameter;
        *result = !r.area.infinite && r.area.polygons.empty();
        return Ok;
    });
}

GpStatus WINAPI GdipIsInfiniteRegion(GpRegion* region, GpGraphics*, BOOL* result)
{
    return WithRegion(region, [&](RegionObject& r) {
        // Reads only the flag. An area that merely covers the large square does not count as
        // infinite.
        if (result == nullptr) return InvalidParameter;
        *result = r.area.infinite;
        return Ok;
    });
}

GpStatus WINAPI GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics*, BOOL* result)
{
    return WithRegion(region, [&](RegionObject& r) {
        // The Alternate rule is correct for any stored area because AreaOfPath and Combined reduce
        // their shapes to rings and holes. An infinite area contains every point and skips the
        // polygon test.
        if (result == nullptr) return InvalidParameter;
        *result = r.area.infinite ||
                  marlevo::vector::PolygonsContain(r.area.polygons, marlevo::vector::FillRule::Alternate, {x, y});
        return Ok;
    });
}

// Converts the area to a GDI region with whole-number coordinates. With a graphics object the
// points go through its device transform first; without one they are used as stored. The caller
// receives the HRGN and has to release it with DeleteObject.
GpStatus WINAPI GdipGetRegionHRgn(GpRegion* region, GpGraphics* graphics, HRGN* hRgn)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* g = graphics != nullptr ? Get<GraphicsObject>(graphics) : nullptr;
    if (hRgn == nullptr || (graphics != nullptr && g == nullptr)) return InvalidParameter;
    return WithRegion(region, [&](RegionObject& r) {
        *hRgn = nullptr;
        if (r.area.infinite) return Ok;  // an infinite region has no handle
        const Area device = g != nullptr ? Transformed(r.area, g->DeviceTransform()) : r.area;
        // GDI expects the vertices of all polygons in one run, with a second array saying how many
        // belong to each. Two polygons of 4 and 3 points give 7 points and the counts 4, 3, so
        // both vectors must be filled in the same order. Rounding sends halves away from zero: 2.5
        // becomes 3 and -2.5 becomes -3.
        std::vector<POINT> points;
        std::vector<INT> counts;
        for (const auto& polygon : device.polygons) {
            counts.push_back(static_cast<INT>(polygon.points.size()));
            for (const PointD& p : polygon.points)
                points.push_back({static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))});
        }
        *hRgn = counts.empty() ? CreateRectRgn(0, 0, 0, 0)
                               : CreatePolyPolygonRgn(points.data(), counts.data(), static_cast<int>(counts.size()),
                                                      ALTERNATE);
        // An empty area gets a real, empty region above, because the polygon call needs at least
        // one polygon. A null handle at this point therefore means that creation failed, unlike
        // the null returned with Ok for an infinite region.
        return *hRgn != nullptr ? Ok : OutOfMemory;
    });
}

// ---- matrices ----

GpStatus WINAPI GdipCreateMatrix(GpMatrix** matrix)
{
    MARLEVO_GDIP_STARTED();
    return Hand(std::make_unique<MatrixObject>(), matrix);
}

GpStatus WINAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix)
{
    MARLEVO_GDIP_STARTED();
    auto object = std::make_unique<MatrixObject>();
    // The elements are given row by row with the translation last, so a point maps to x * m11 + y
    // * m21 + dx and x * m12 + y * m22 + dy.
    object->m = marlevo::vector::Matrix(m11, m12, m21, m22, dx, dy);
    return Hand(std::move(object), matrix);
}

GpStatus WINAPI GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone)
{
    MARLEVO_GDIP_STARTED();
    MatrixObject* source = Get<MatrixObject>(matrix);
    if (source == nullptr) return InvalidParameter;
    auto object = std::make_unique<MatrixObject>();
    object->m = source->m;
    return Hand(std::move(object), clone);
}

GpStatus WINAPI GdipDeleteMatrix(GpMatrix* matrix)
{
    MARLEVO_GDIP_STARTED();
    return Unregister(matrix, Kind::Matrix) ? Ok : InvalidParameter;
}

GpStatus WINAPI GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    return WithMatrix(matrix, [&](marlevo::vector::Matrix& m) {
        m = marlevo::vector::Matrix(m11, m12, m21, m22, dx, dy);
        return Ok;
    });
}

GpStatus WINAPI GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements)
{
    return WithMatrix(matrix, [&](marlevo::vector::Matrix& m) {
        if (elements == nullptr) return InvalidParameter;
        // The order matches the parameters of GdipCreateMatrix2, so the output can be passed
        // straight back. The caller's array needs room for six values; no length is passed that
        // could be checked.
        const double values[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
        for (int i = 0; i < 6; ++i) elements[i] = static_cast<REAL>(values[i]);
        return Ok;
    });
}

GpStatus WINAPI GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order)
{
    MARLEVO_GDIP_STARTED();
    // Only the second matrix is resolved here. The order and the target handle are checked in
    // MultiplyBy.
    MatrixObject* o = Get<MatrixObject>(other);
    if (o == nullptr) return InvalidParameter;
    return MultiplyBy(matrix, o->m, order);
}

GpStatus WINAPI GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, MatrixOrder order)
{
    return MultiplyBy(matrix, marlevo::vector::Matrix(1, 0, 0, 1, dx, dy), order);
}

GpStatus WINAPI GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, MatrixOrder order)
{
    return MultiplyBy(matrix, marlevo::vector::Matrix(sx, 0, 0, sy, 0, 0), order);
}

GpStatus WINAPI GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order)
{
    // The rotation is built on an identity matrix, where prepending and appending give the same
    // result, so the false has no effect on the outcome. The caller's order is applied in
    // MultiplyBy.
    marlevo::vector::Matrix rotation;
    rotation.Rotate(angle, false);
    return MultiplyBy(matrix, rotation, order);
}

GpStatus WINAPI GdipShearMatrix(GpMatrix* matrix, REAL sx, REAL sy, MatrixOrder order)
{
    // The factors look swapped but follow the element layout: sx belongs in m21, where it scales y
    // into x, and sy in m12. With sx = 2 and sy = 0 the point (1, 3) moves to (1 + 2 * 3, 3) = (7,
    // 3).
    return MultiplyBy(matrix, marlevo::vector::Matrix(1, sy, sx, 1, 0, 0), order);
}

GpStatus WINAPI GdipInvertMatrix(GpMatrix* matrix)
{
    // A matrix without an inverse, such as one that scales x by 0, is reported as
    // InvalidParameter.
    return WithMatrix(matrix, [](marlevo::vector::Matrix& m) { return m.Invert() ? Ok : InvalidParameter; });
}

GpStatus WINAPI GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count)
{
    return WithMatrix(matrix, [&](marlevo::vector::Matrix& m) {
        if (points == nullptr || count <= 0) return InvalidParameter;
        for (INT i = 0; i < count; ++i) {
            // Both results depend on the original X and Y, so the point is computed in full before
            // the array entry is overwritten.
            const PointD p = m.Apply({points[i].X, points[i].Y});
            points[i] = {static_cast<REAL>(p.x), static_cast<REAL>(p.y)};
        }
        return Ok;
    });
}

GpStatus WINAPI GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result)
{
    return WithMatrix(matrix, [&](marlevo::vector::Matrix& m) {
        if (result == nullptr) return InvalidParameter;
        *result = m.IsIdentity();
        return Ok;
    });
}

// Lets a caller find out beforehand whether GdipInvertMatrix can work. A matrix that cannot be
// inverted is a normal answer here, given as FALSE with status Ok.
GpStatus WINAPI GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result)
{
    return WithMatrix(matrix, [&](marlevo::vector::Matrix& m) {
        if (result == nullptr) return InvalidParameter;
        *result = m.IsInvertible();
        return Ok;
    });
}

}  // namespace Gdiplus::DllExports
