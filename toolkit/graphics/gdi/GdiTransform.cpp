// The GDI back end's world transform: matrices, geometries mapped into
// device coordinates, and the manager's transform stack.
#include "toolkit/graphics/gdi/GdiTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTShapeGeometry.h"
#include "toolkit/core/KTSplineGeometry.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"

namespace {

// Shapes the matrix cannot map exactly are flattened at this many times
// their size, so that their points keep sub-pixel places once mapped back.
constexpr double kFineScale = 16.0;

// The tolerance is relative for large values and absolute below 1: around 1000 a difference of
// 1e-6 still passes, while near 0 the limit is 1e-9.
bool GdiMatrixNear(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Appends to the target array without emptying it, so callers pass a fresh one.
void GdiMapPoints(const CKTPointsArray& points, const KTGdiMatrix& matrix, CKTPointsArray& mapped)
{
    for (INT_PTR i = 0; i < points.GetSize(); ++i) mapped.Add(matrix.Map(points[i]));
}

// The radii, direction and turn of an elliptic arc after the matrix, when
// the mapped arc is again an elliptic arc of the same kind.
struct MappedArc {
    double radiusX = 0.0;
    double radiusY = 0.0;
    BOOL clockwise = FALSE;
    double rotation = 0.0;
};

// Returns false when the caller has to flatten the arc instead; the output is then only partly
// filled and mustn't be used.
bool MapArcExactly(const CKTArcSegment& arc, const KTGdiMatrix& matrix, MappedArc& mapped)
{
    mapped.clockwise = arc.IsClockwise();
    mapped.rotation = arc.GetRotation();
    // Turning and even scaling keep an ellipse's proportions and its drawing direction. A turn of
    // 30 degrees with scale 2 makes radii 10 and 5 into 20 and 10 and adds 30 to the rotation.
    if (matrix.IsSimilarity()) {
        const double scale = matrix.LengthScale();
        mapped.radiusX = arc.GetRadiusX() * scale;
        mapped.radiusY = arc.GetRadiusY() * scale;
        mapped.rotation += matrix.RotationDegrees();
        return true;
    }
    if (!matrix.IsAxisAligned()) return false;
    const bool mirrored = matrix.m11 * matrix.m22 < 0.0;
    const double sx = std::fabs(matrix.m11), sy = std::fabs(matrix.m22);
    if (GdiMatrixNear(sx, sy)) {
        // A mirror reverses the sense of the angle: under Scaling(-1, 1) an arc turned by 30
        // degrees ends up at -30, and its direction flips below.
        mapped.rotation = mirrored ? -mapped.rotation : mapped.rotation;
    } else if (std::fmod(mapped.rotation, 180.0) != 0.0) {
        return false;
    }
    mapped.radiusX = arc.GetRadiusX() * sx;
    mapped.radiusY = arc.GetRadiusY() * sy;
    if (mirrored) mapped.clockwise = !mapped.clockwise;
    return true;
}

// The arc from a point flattened finely and mapped, as lines of the path.
void AddFlattenedArc(CKTComplexGeometry& path, const CKTArcSegment& arc, const CKTPoint& from,
                     const KTGdiMatrix& matrix)
{
    // A clone is scaled, so the source path stays untouched.
    std::unique_ptr<CKTSegment> fine = arc.Clone();
    fine->ScaleAround(kFineScale, kFineScale, CKTPoint(0.0, 0.0));
    std::vector<POINT> points;
    // Flattening yields whole-number points, so at 16 times the size each step stands for 1/16
    // unit: 165 maps back to 10.3125. The start must be scaled like the arc for the two to fit
    // together.
    if (fine->Flatten(CKTPoint(from.x * kFineScale, from.y * kFineScale), points))
        for (const POINT& p : points) path.AddLine(matrix.Map(CKTPoint(p.x / kFineScale, p.y / kFineScale)));
    // Ends on the exact end point, so the next segment joins without a rounding gap. If the
    // flattening fails, this line alone stands in for the arc.
    path.AddLine(matrix.Map(arc.GetEndPoint()));
}

// Rebuilds the path segment by segment. Bezier curves map exactly through their control points,
// arcs stay arcs where MapArcExactly allows it, and any other segment becomes a line to its end
// point.
std::unique_ptr<CKTComplexGeometry> MapPath(const CKTComplexGeometry& source, const KTGdiMatrix& matrix)
{
    auto path = source.IsStartSet() ? std::make_unique<CKTComplexGeometry>(matrix.Map(source.GetStart()), source.IsClosed())
                                    : std::make_unique<CKTComplexGeometry>();
    // Segments are asked for their end points alone, so the start of each is tracked here. It
    // stays in source coordinates, because AddFlattenedArc does the mapping itself.
    CKTPoint current = source.GetStart();
    for (std::size_t i = 0; i < source.GetSegmentCount(); ++i) {
        const CKTSegment& segment = source.GetSegment(i);
        if (auto* bezier = dynamic_cast<const CKTBezierSegment*>(&segment)) {
            path->AddBezier(matrix.Map(bezier->GetControl1()), matrix.Map(bezier->GetControl2()),
                            matrix.Map(bezier->GetEndPoint()));
        } else if (auto* arc = dynamic_cast<const CKTArcSegment*>(&segment)) {
            MappedArc mapped;
            if (MapArcExactly(*arc, matrix, mapped))
                path->AddArc(matrix.Map(arc->GetEndPoint()), CKTSize(mapped.radiusX, mapped.radiusY), mapped.clockwise,
                             arc->IsLargeArc(), mapped.rotation);
            else
                AddFlattenedArc(*path, *arc, current, matrix);
        } else {
            path->AddLine(matrix.Map(segment.GetEndPoint()));
        }
        current = segment.GetEndPoint();
    }
    return path;
}

// A finely scaled copy's outline, mapped back and through the matrix: one
// polygon per figure.
std::vector<std::unique_ptr<CKTPolygonGeometry>> MapFineOutline(const CKTGeometry& fine, const KTGdiMatrix& matrix)
{
    std::vector<std::unique_ptr<CKTPolygonGeometry>> figures;
    KTFlattenedOutline outline;
    if (!fine.GetFlattenedPoints(outline)) return figures;
    // The points of the figures lie one after another in a single array, and first marks where the
    // current figure begins. With counts 4 and 3, the second figure starts at index 4.
    std::size_t first = 0;
    for (std::size_t figure = 0; figure < outline.counts.size(); ++figure) {
        CKTPointsArray points;
        for (int i = 0; i < outline.counts[figure]; ++i) {
            const POINT& p = outline.points[first + std::size_t(i)];
            points.Add(matrix.Map(CKTPoint(p.x / kFineScale, p.y / kFineScale)));
        }
        first += std::size_t(outline.counts[figure]);
        auto polygon = std::make_unique<CKTPolygonGeometry>();
        polygon->SetPoints(points, outline.closed[figure]);
        figures.push_back(std::move(polygon));
    }
    return figures;
}

}  // namespace

// A matrix without values gives the default one, the same that ResetTransform sets. Otherwise six
// values are read, in the order m11, m12, m21, m22, dx, dy.
KTGdiMatrix KTGdiMatrix::From(const CKTTransformMatrix& matrix)
{
    if (matrix.GetValueCount() == 0) return KTGdiMatrix{};
    return KTGdiMatrix{matrix.GetValue(0), matrix.GetValue(1), matrix.GetValue(2),
                       matrix.GetValue(3), matrix.GetValue(4), matrix.GetValue(5)};
}

KTGdiMatrix KTGdiMatrix::Translation(double x, double y)
{
    return KTGdiMatrix{1.0, 0.0, 0.0, 1.0, x, y};
}

KTGdiMatrix KTGdiMatrix::Scaling(double sx, double sy)
{
    return KTGdiMatrix{sx, 0.0, 0.0, sy, 0.0, 0.0};
}

// Points are multiplied as row vectors, so 90 degrees takes (1, 0) to (0, 1), which is a clockwise
// turn where y grows downwards.
KTGdiMatrix KTGdiMatrix::Rotation(double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    return KTGdiMatrix{c, s, -s, c, 0.0, 0.0};
}

// The result applies this matrix first and o second, and the order matters: Translation(10,
// 0).Then(Scaling(2, 2)) takes x = 0 to 20, the reverse order takes it to 10.
KTGdiMatrix KTGdiMatrix::Then(const KTGdiMatrix& o) const
{
    return KTGdiMatrix{m11 * o.m11 + m12 * o.m21,       m11 * o.m12 + m12 * o.m22,
                       m21 * o.m11 + m22 * o.m21,       m21 * o.m12 + m22 * o.m22,
                       dx * o.m11 + dy * o.m21 + o.dx, dx * o.m12 + dy * o.m22 + o.dy};
}

CKTPoint KTGdiMatrix::Map(const CKTPoint& p) const
{
    return CKTPoint(p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy, p.z);
}

// Gives the box around the four mapped corners. That is the exact image for an axis-aligned
// matrix, but larger than the shape after a turn.
CKTRect KTGdiMatrix::MapBounds(const CKTRect& rect) const
{
    const CKTPoint corners[] = {Map(CKTPoint(rect.left, rect.top)), Map(CKTPoint(rect.right, rect.top)),
                                Map(CKTPoint(rect.right, rect.bottom)), Map(CKTPoint(rect.left, rect.bottom))};
    CKTRect bounds(corners[0].x, corners[0].x, corners[0].y, corners[0].y);
    // A mirror swaps the sides, so minimum and maximum put them in order again: left 10 and right
    // 30 under Scaling(-1, 1) become -30 and -10.
    for (const CKTPoint& corner : corners) {
        bounds.left = std::min(bounds.left, corner.x);
        bounds.right = std::max(bounds.right, corner.x);
        bounds.top = std::min(bounds.top, corner.y);
        bounds.bottom = std::max(bounds.bottom, corner.y);
    }
    return bounds;
}

// Compares exactly, so a matrix that has come back to the identity with rounding errors doesn't
// count as one.
bool KTGdiMatrix::IsIdentity() const
{
    return m11 == 1.0 && m12 == 0.0 && m21 == 0.0 && m22 == 1.0 && dx == 0.0 && dy == 0.0;
}

// True for turns combined with even scaling. Scaling(-1, 1) already fails the first test, as m11
// and m22 differ, and the determinant test rules out a matrix that collapses everything to a
// point.
bool KTGdiMatrix::IsSimilarity() const
{
    return GdiMatrixNear(m11, m22) && GdiMatrixNear(m12, -m21) && Determinant() > 0.0;
}

// The exact length factor for a similarity; for uneven scaling it is the geometric mean, so
// Scaling(2, 8) gives 4.
double KTGdiMatrix::LengthScale() const
{
    return std::sqrt(std::fabs(Determinant()));
}

// This is the direction of the mapped x axis, which is the angle of the whole turn when the matrix
// is a similarity.
double KTGdiMatrix::RotationDegrees() const
{
    return std::atan2(m12, m11) * 180.0 / std::numbers::pi;
}

// The mapping is done once, up front. The root stays null for a geometry type Build doesn't know
// or a complex path that isn't finite, so users must test it.
KTGdiTransformedGeometry::KTGdiTransformedGeometry(const CKTGeometry& geometry, const KTGdiMatrix& matrix)
{
    m_root = Build(geometry, matrix);
}

// Takes ownership and hands back a plain pointer. The pointer survives growth of the vector,
// because the geometries are held through unique_ptr and don't move themselves.
CKTGeometry* KTGdiTransformedGeometry::Keep(std::unique_ptr<CKTGeometry> geometry)
{
    m_parts.push_back(std::move(geometry));
    return m_parts.back().get();
}

// Maps each kind of geometry to the simplest kind that still represents it exactly, and flattens
// rounded rectangles and ellipses that are turned or skewed. Everything created is kept in
// m_parts, since groups refer to their members by plain pointer.
CKTGeometry* KTGdiTransformedGeometry::Build(const CKTGeometry& geometry, const KTGdiMatrix& matrix)
{
    CKTGeometry* built = nullptr;
    const bool axis = matrix.IsAxisAligned();
    std::unique_ptr<CKTGeometry> fine;  // a finely scaled copy for what has no exact image
    if (auto* rect = dynamic_cast<const CKTRectangleGeometry*>(&geometry)) {
        if (axis) {
            built = Keep(std::make_unique<CKTRectangleGeometry>(matrix.MapBounds(rect->GetRect())));
        } else {
            // The image of a rectangle under any such matrix is a parallelogram, so four mapped
            // corners in order around the outline describe it without loss.
            const CKTRect& r = rect->GetRect();
            CKTPointsArray corners;
            for (const CKTPoint& c : {CKTPoint(r.left, r.top), CKTPoint(r.right, r.top), CKTPoint(r.right, r.bottom),
                                      CKTPoint(r.left, r.bottom)})
                corners.Add(matrix.Map(c));
            auto polygon = std::make_unique<CKTPolygonGeometry>();
            polygon->SetPoints(corners, TRUE);
            built = Keep(std::move(polygon));
        }
    } else if (auto* rounded = dynamic_cast<const CKTRoundedRectangleGeometry*>(&geometry)) {
        CKTRoundedRect r = rounded->GetRoundedRect();
        if (axis) {
            r.rect = matrix.MapBounds(r.rect);
            r.radiusX *= std::fabs(matrix.m11);
            r.radiusY *= std::fabs(matrix.m22);
            built = Keep(std::make_unique<CKTRoundedRectangleGeometry>(r));
        } else {
            fine = std::make_unique<CKTRoundedRectangleGeometry>(r);
        }
    } else if (auto* ellipse = dynamic_cast<const CKTEllipseGeometry*>(&geometry)) {
        CKTEllipse e = ellipse->GetEllipse();
        if (axis) {
            e.centre = matrix.Map(e.centre);
            e.radiusX *= std::fabs(matrix.m11);
            e.radiusY *= std::fabs(matrix.m22);
            built = Keep(std::make_unique<CKTEllipseGeometry>(e));
        } else {
            fine = std::make_unique<CKTEllipseGeometry>(e);
        }
    } else if (auto* polygon = dynamic_cast<const CKTPolygonGeometry*>(&geometry)) {
        CKTPointsArray points;
        GdiMapPoints(polygon->GetPoints(), matrix, points);
        auto mapped = std::make_unique<CKTPolygonGeometry>();
        mapped->SetPoints(points, polygon->IsClosed(), polygon->IsCurve());
        built = Keep(std::move(mapped));
    } else if (auto* spline = dynamic_cast<const CKTSplineGeometry*>(&geometry)) {
        // The Bezier chain maps point by point.
        const CKTPointsArray& chain = spline->GetPoints();
        auto path = std::make_unique<CKTComplexGeometry>();
        // A chain is a start point followed by three points per curve, so fewer than 4 points give
        // an empty path. With 7 points the loop runs at i = 1 and i = 4; an incomplete rest is
        // left out.
        if (chain.GetSize() >= 4) {
            path = std::make_unique<CKTComplexGeometry>(matrix.Map(chain[0]), spline->IsClosed());
            for (INT_PTR i = 1; i + 2 < chain.GetSize(); i += 3)
                path->AddBezier(matrix.Map(chain[i]), matrix.Map(chain[i + 1]), matrix.Map(chain[i + 2]));
        }
        built = Keep(std::move(path));
    } else if (auto* complex = dynamic_cast<const CKTComplexGeometry*>(&geometry)) {
        // A shape's segments must be in place before the finiteness test and MapPath read them, so
        // it is built first, despite the const reference.
        if (auto* shape = dynamic_cast<const CKTShapeGeometry*>(complex)) const_cast<CKTShapeGeometry*>(shape)->BuildShape();
        if (!complex->IsFinite()) return nullptr;
        built = Keep(MapPath(*complex, matrix));
    } else if (auto* group = dynamic_cast<const CKTGeometryGroup*>(&geometry)) {
        auto mapped = std::make_unique<CKTGeometryGroup>();
        // Members are mapped recursively, and one that can't be mapped is left out while the rest
        // of the group remains.
        for (std::size_t i = 0; i < group->GetMemberCount(); ++i)
            if (CKTGeometry* member = Build(*group->GetMember(i), matrix)) mapped->AddGeometry(member);
        built = Keep(std::move(mapped));
    }
    if (fine != nullptr) {
        // The copy is enlarged before flattening and not afterwards, so that rounding to whole
        // points costs at most a fraction of a unit. MapFineOutline divides by the same factor.
        fine->ScaleAround(kFineScale, kFineScale, CKTPoint(0.0, 0.0));
        auto figures = MapFineOutline(*fine, matrix);
        // A single figure is used as it is. Several, or none at all, go into a group, so a failed
        // flattening gives an empty group and not null.
        if (figures.size() == 1) {
            built = Keep(std::move(figures.front()));
        } else {
            auto outline = std::make_unique<CKTGeometryGroup>();
            for (auto& figure : figures) outline->AddGeometry(Keep(std::move(figure)));
            built = Keep(std::move(outline));
        }
    }
    // The fill rule belongs to the geometry and isn't carried over by the mapping above, so
    // overlapping parts would otherwise fill differently from the source.
    if (built != nullptr) built->SetWindingFill(geometry.IsWindingFill());
    return built;
}

// ---- the manager's transform stack ----

void CKTGraphicsManagerGDI::Prepend(const KTGdiMatrix& matrix)
{
    // The new matrix acts on points before the ones already set. After Translate by 100 and then
    // Scale by 2, x = 5 becomes 5 * 2 + 100 = 110.
    m_transform = matrix.Then(m_transform);
}

// Saves a copy and leaves the current transform in force, so later calls build on it until
// PopTransform brings the saved one back.
void CKTGraphicsManagerGDI::PushTransform()
{
    m_savedTransforms.push_back(m_transform);
}

BOOL CKTGraphicsManagerGDI::PopTransform()
{
    // A pop without a matching push changes nothing and reports FALSE.
    if (m_savedTransforms.empty()) return FALSE;
    m_transform = m_savedTransforms.back();
    m_savedTransforms.pop_back();
    return TRUE;
}

void CKTGraphicsManagerGDI::ResetTransform()
{
    // Transforms saved by PushTransform stay on the stack and can still be popped.
    m_transform = KTGdiMatrix{};
}

void CKTGraphicsManagerGDI::Rotate(double angle, const CKTPoint& centre)
{
    // The largest double marks a coordinate that wasn't given; each one is replaced by 0 on its
    // own.
    const double cx = centre.x == std::numeric_limits<double>::max() ? 0.0 : centre.x;
    const double cy = centre.y == std::numeric_limits<double>::max() ? 0.0 : centre.y;
    // Moves the centre to the origin, turns there and moves back, so the centre itself stays in
    // place.
    Prepend(KTGdiMatrix::Translation(-cx, -cy).Then(KTGdiMatrix::Rotation(angle)).Then(KTGdiMatrix::Translation(cx, cy)));
}

void CKTGraphicsManagerGDI::Scale(const CKTSize& scale, const CKTPoint& centre)
{
    // The pair (-1, -1) stands for no centre and scales about the origin. A -1 in just one
    // coordinate is taken literally.
    const bool origin = centre.x == -1.0 && centre.y == -1.0;
    const double cx = origin ? 0.0 : centre.x, cy = origin ? 0.0 : centre.y;
    // Scaling by 2 about x = 10 takes 15 to (15 - 10) * 2 + 10 = 20 and leaves 10 where it is.
    Prepend(KTGdiMatrix::Translation(-cx, -cy)
                .Then(KTGdiMatrix::Scaling(scale.cx, scale.cy))
                .Then(KTGdiMatrix::Translation(cx, cy)));
}

void CKTGraphicsManagerGDI::Translate(const CKTSize& offset)
{
    // The offset is measured in the current coordinates: after Scale by 2, a translation by 10
    // moves the drawing by 20 device units.
    Prepend(KTGdiMatrix::Translation(offset.cx, offset.cy));
}

void CKTGraphicsManagerGDI::MultiplyTransform(const CKTTransformMatrix& matrix)
{
    Prepend(KTGdiMatrix::From(matrix));
}
