/*
 * Calculations on points, angles, rectangles, polygons and 4x4 matrices that keep no state between
 * calls. Some build on others: region codes steer ClipSegmentToRect, which
 * GetSegmentPartsOutsideRect uses to cut a segment, while PointInPolygon and SegmentIntersection
 * supply the points of polygon and triangle overlaps. Degenerate cases such as parallel lines,
 * zero lengths and singular matrices are caught by comparing with exactly 0, so input that is
 * merely close to them is still computed.
 */
#include "toolkit/core/KTGeometryRoutines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "toolkit/core/KTPointSetRoutines.h"

namespace {

constexpr double kFullTurnDeg = 360.0;
constexpr double kFullTurnRad = 2.0 * std::numbers::pi;
constexpr int kMaxRoundingDigits = 15;
// About 1.1e-16. RoundToDigits treats a fraction no larger than this as none.
const double kRoundingNudge = std::ldexp(1.0, -53);

double NormalizeTurn(double angle, double turn)
{
    if (!std::isfinite(angle)) return 0.0;
    // fmod keeps the sign of the angle, so -90 degrees stays -90 here and becomes 270 on the next
    // line.
    double result = std::fmod(angle, turn);
    if (result < 0.0) result += turn;
    // A tiny negative angle plus a full turn can round to the full turn itself, which must become
    // 0 to keep the result below the turn.
    return result >= turn ? 0.0 : result;
}

bool StrictlyBetween(double low, double middle, double high)
{
    return low < middle && middle < high;
}

// 2 when c lies beyond p1 on the line p1-p2, 3 when beyond p2, else 1.
int SideOfSegment(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& c)
{
    // Each axis is tried in both directions, so vertical, level and reversed segments need no case
    // of their own. The comparisons are strict: a point exactly at an end counts as on the
    // segment.
    if (StrictlyBetween(p2.x, p1.x, c.x) || StrictlyBetween(p2.y, p1.y, c.y) || StrictlyBetween(c.x, p1.x, p2.x) ||
        StrictlyBetween(c.y, p1.y, p2.y))
        return kSegmentBeyondStart;
    if (StrictlyBetween(p1.x, p2.x, c.x) || StrictlyBetween(p1.y, p2.y, c.y) || StrictlyBetween(c.x, p2.x, p1.x) ||
        StrictlyBetween(c.y, p2.y, p1.y))
        return kSegmentBeyondEnd;
    return kSegmentOn;
}

bool Between(double value, double a, double b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

bool SameXY(const CKTPoint& a, const CKTPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// One bit for each side, so a corner region has two: above and left is 5. Two codes with a common
// bit mean both points lie beyond the same edge.
constexpr int kCodeLeft = 1;
constexpr int kCodeRight = 2;
constexpr int kCodeAbove = 4;
constexpr int kCodeBelow = 8;
// Each of the two ends may need two moves, one for each axis.
constexpr int kMaxClipRounds = 4;
constexpr double kSectorFullTolerance = 0.1;

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

bool AngleInSector(double angle, double start, double finish)
{
    // A start above the finish means the sector passes through angle 0: from 350 to 10 degrees, 5
    // is inside and 180 is not.
    if (start <= finish) return angle >= start && angle <= finish;
    return !(angle > finish && angle < start);
}

// Moves an outside end point onto the edge its outcode names.
void MoveToEdge(const CKTRect& rect, int code, double slope, double inverseSlope, CKTPoint& point)
{
    // Handles one side for each call. A point in a corner region may still be outside afterwards,
    // so the caller computes the code again and comes back.
    if (code & kCodeLeft) {
        point.y += (rect.left - point.x) * slope;
        point.x = rect.left;
    } else if (code & kCodeRight) {
        point.y += (rect.right - point.x) * slope;
        point.x = rect.right;
    } else if (code & kCodeAbove) {
        point.x += (rect.top - point.y) * inverseSlope;
        point.y = rect.top;
    } else if (code & kCodeBelow) {
        point.x += (rect.bottom - point.y) * inverseSlope;
        point.y = rect.bottom;
    }
}

double Det3(const KTMatrix4& m, int r0, int r1, int r2, int c0, int c1, int c2)
{
    return m[r0][c0] * (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) -
           m[r0][c1] * (m[r1][c0] * m[r2][c2] - m[r1][c2] * m[r2][c0]) +
           m[r0][c2] * (m[r1][c0] * m[r2][c1] - m[r1][c1] * m[r2][c0]);
}

// The 3x3 minor of m without the given row and column.
double Minor(const KTMatrix4& m, int row, int col)
{
    int rows[3], cols[3];
    for (int i = 0, r = 0, c = 0; i < 4; ++i) {
        // Collects the three indices that remain: leaving out row 1 gives rows 0, 2 and 3.
        if (i != row) rows[r++] = i;
        if (i != col) cols[c++] = i;
    }
    return Det3(m, rows[0], rows[1], rows[2], cols[0], cols[1], cols[2]);
}

}  // namespace

double NormalizeAngleDeg(double angle)
{
    return NormalizeTurn(angle, kFullTurnDeg);
}

double NormalizeAngleRad(double angle)
{
    return NormalizeTurn(angle, kFullTurnRad);
}

BOOL IsNearlyFullArc(double start, double finish, BOOL increasing, double tolerance)
{
    // The angles are in degrees and not normalised. From 0 to 359.95 with tolerance 0.1 is a full
    // arc; from 350 to 10 the increasing span is -340, which is not.
    const double span = increasing ? finish - start : start - finish;
    return span >= kFullTurnDeg - tolerance ? TRUE : FALSE;
}

double DotProduct2D(const CKTPoint& a, const CKTPoint& b)
{
    return a.x * b.x + a.y * b.y;
}

BOOL SegmentIntersection(const CKTPoint& a1, const CKTPoint& a2, const CKTPoint& b1, const CKTPoint& b2,
                         CKTPoint& intersection)
{
    // Zero for parallel segments, including those that overlap on one line, which therefore report
    // no intersection.
    const double q = (b1.x - b2.x) * (a2.y - a1.y) - (b1.y - b2.y) * (a2.x - a1.x);
    if (q == 0.0) return FALSE;
    // Here t is the position along a and u the one along b, each from 0 to 1. The diagonals of a
    // square of side 10 give q = -200, t = u = 0.5 and the point (5, 5).
    const double t = ((b1.y - a1.y) * (b1.x - b2.x) - (b1.x - a1.x) * (b1.y - b2.y)) / q;
    const double u = ((b1.x - a1.x) * (a2.y - a1.y) - (b1.y - a1.y) * (a2.x - a1.x)) / q;
    // Written as a negation so that NaN is refused. Touching at an end counts as meeting.
    if (!(t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)) return FALSE;
    intersection = CKTPoint(a1.x + t * (a2.x - a1.x), a1.y + t * (a2.y - a1.y));
    return TRUE;
}

BOOL PointInPolygon(const CKTPoint* points, int count, const CKTPoint& point)
{
    if (points == nullptr || count < 3) return FALSE;
    // A list that repeats its first point at the end already holds the closing edge; otherwise the
    // modulo below supplies it.
    const int edges = points[0] == points[count - 1] ? count - 1 : count;
    bool inside = false;
    for (int i = 0; i < edges; ++i) {
        const CKTPoint& a = points[i];
        const CKTPoint& b = points[(i + 1) % count];
        // An edge counts only when its ends fall on different sides of the point's height. That
        // skips level edges, so the division below never has a zero divisor, and counts a corner
        // shared by two edges correctly.
        if ((point.y >= a.y) == (point.y >= b.y)) continue;
        // Toggles for each edge crossed at or to the left of the point. In a square from 0 to 10,
        // (0, 0) is therefore inside and (10, 10) outside, so adjoining polygons do not both claim
        // a shared border.
        if (point.x - a.x >= (b.x - a.x) * (point.y - a.y) / (b.y - a.y)) inside = !inside;
    }
    return inside ? TRUE : FALSE;
}

int SegmentHitTestByProjection(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& point, double tolerance)
{
    const CKTPoint direction = p2 - p1;
    const double lengthSquared = DotProduct2D(direction, direction);
    // A segment of no length has no direction to project on and is a miss here, whereas
    // SegmentHitTestBySlope tests the distance to the point.
    if (lengthSquared == 0.0) return kSegmentMiss;
    // Not limited to 0 to 1: a point near the line but past an end is reported as beyond that end,
    // not as a miss.
    const double t = DotProduct2D(point - p1, direction) / lengthSquared;
    const CKTPoint projection(p1.x + t * direction.x, p1.y + t * direction.y);
    if (!(point.DistanceTo(projection) <= tolerance)) return kSegmentMiss;
    return SideOfSegment(p1, p2, projection);
}

int SegmentHitTestBySlope(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& point, double tolerance)
{
    if (SameXY(p1, p2)) return point.DistanceTo(p1) <= tolerance ? kSegmentOn : kSegmentMiss;
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    // Near-vertical and near-level segments get a test of their own, because the sloped test
    // measures the gap along y, which grows quickly as the segment gets steeper.
    const bool steep =
        2.0 * tolerance >= std::abs(dx) && std::abs(point.x - p1.x) <= tolerance && Between(point.y, p1.y, p2.y);
    const bool flat =
        2.0 * tolerance >= std::abs(dy) && std::abs(point.y - p1.y) <= tolerance && Between(point.x, p1.x, p2.x);
    // The gap is vertical, not perpendicular: on a 45 degree segment, tolerance 2 reaches about
    // 1.41 away from the line.
    const bool sloped = dx != 0.0 && std::abs((point.x - p1.x) * dy / dx - (point.y - p1.y)) <= tolerance;
    if (!steep && !flat && !sloped) return kSegmentMiss;
    return SideOfSegment(p1, p2, point);
}

BOOL PolylineHitTest(const CKTPoint* points, int count, const CKTPoint& point, double tolerance, BOOL closed)
{
    if (points == nullptr || count <= 1) return FALSE;
    // Results beyond an end do not count, so a point past the open end of a polyline misses even
    // within the tolerance.
    for (int i = 0; i + 1 < count; ++i)
        if (SegmentHitTestByProjection(points[i], points[i + 1], point, tolerance) == kSegmentOn) return TRUE;
    // The closing edge is tested only when the list does not already end on its first point.
    if (closed && count >= 3 && !(points[0] == points[count - 1]))
        return SegmentHitTestByProjection(points[count - 1], points[0], point, tolerance) == kSegmentOn;
    return FALSE;
}

int RectRegionCode(const CKTRect& rect, const CKTPoint& point)
{
    int code = 0;
    // Strict comparisons make points on the border inside, with code 0. Left must not exceed
    // right, nor top exceed bottom.
    if (point.x < rect.left) code |= kCodeLeft;
    if (point.x > rect.right) code |= kCodeRight;
    if (point.y < rect.top) code |= kCodeAbove;
    if (point.y > rect.bottom) code |= kCodeBelow;
    return code;
}

BOOL PointInEllipseSector(const CKTRect& rect, double startAngle, double finishAngle, const CKTPoint& point,
                          double innerRatio)
{
    if (!rect.PtInRect(point)) return FALSE;
    const CKTPoint centre = rect.CenterPoint();
    const double halfWidth = rect.Width() / 2.0;
    const double halfHeight = rect.Height() / 2.0;
    double dx = point.x - centre.x;
    double dy = point.y - centre.y;
    // Shrinks the longer axis so that the ellipse becomes a circle before the angle is taken. In a
    // 200 by 100 rectangle the offset (50, 25) becomes (25, 25), which is 45 degrees.
    if (halfWidth > halfHeight) dx *= halfHeight / halfWidth;
    if (halfHeight > halfWidth) dy *= halfWidth / halfHeight;
    const double angle = NormalizeAngleRad(std::atan2(dy, dx));
    // The full-turn test needs the angles as given: normalised, a full turn
    // and an empty sector look the same.
    if (!IsNearlyFullArc(Degrees(startAngle), Degrees(finishAngle), TRUE, kSectorFullTolerance)) {
        const double start = NormalizeAngleRad(startAngle);
        const double finish = NormalizeAngleRad(finishAngle);
        if (start == finish || !AngleInSector(angle, start, finish)) return FALSE;
    }
    // Distance from the centre to the ellipse along the point's own direction. For the offset (50,
    // 25) above it is about 79.1, and the point's distance of 55.9 lies within it.
    const double edge = std::hypot(std::cos(angle) * halfWidth, std::sin(angle) * halfHeight);
    const double distance = std::hypot(point.x - centre.x, point.y - centre.y);
    // The outer border belongs to the sector, the inner one does not. An inner ratio of 0.5 leaves
    // out everything up to half way.
    return (distance <= edge && distance > edge * innerRatio) ? TRUE : FALSE;
}

BOOL ClipSegmentToRect(const CKTRect& rect, CKTPoint& p1, CKTPoint& p2)
{
    if (rect.left == rect.right || rect.top == rect.bottom) return TRUE;
    CKTPoint a = p1;
    CKTPoint b = p2;
    int codeA = RectRegionCode(rect, a);
    int codeB = RectRegionCode(rect, b);
    if (a == b) return codeA == 0 ? TRUE : FALSE;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (dx == 0.0 && dy == 0.0) return (codeA == 0 && codeB == 0) ? TRUE : FALSE;
    const double slope = dx != 0.0 ? dy / dx : 0.0;
    const double inverseSlope = dy != 0.0 ? dx / dy : 0.0;
    for (int round = 0; round <= kMaxClipRounds; ++round) {
        if (codeA == 0 && codeB == 0) {
            // The ends are handed back crossed, and GetSegmentPartsOutsideRect relies on that.
            // With a rectangle from 0 to 10, (-5, 5) to (15, 5) returns p1 = (10, 5) and p2 = (0,
            // 5).
            p1 = b;
            p2 = a;
            return TRUE;
        }
        // The round limit ends the loop if rounding keeps an end just outside. On this path p1 and
        // p2 are still as the caller gave them.
        if ((codeA & codeB) != 0 || round == kMaxClipRounds) return FALSE;
        if (codeA != 0) {
            MoveToEdge(rect, codeA, slope, inverseSlope, a);
            codeA = RectRegionCode(rect, a);
        } else {
            MoveToEdge(rect, codeB, slope, inverseSlope, b);
            codeB = RectRegionCode(rect, b);
        }
    }
    return FALSE;
}

CKTPoint PlaneNormal3D(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3)
{
    // Cross product of p1 - p2 and p2 - p3, so the order of the points sets the direction: (0, 0,
    // 0), (1, 0, 0), (0, 1, 0) gives (0, 0, 1).
    CKTPoint normal((p2.z - p3.z) * (p1.y - p2.y) - (p2.y - p3.y) * (p1.z - p2.z),
                    (p2.x - p3.x) * (p1.z - p2.z) - (p2.z - p3.z) * (p1.x - p2.x),
                    (p2.y - p3.y) * (p1.x - p2.x) - (p2.x - p3.x) * (p1.y - p2.y));
    double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    // Points on one line give the zero vector instead of a division by 0.
    if (length == 0.0) length = 1.0;
    return normal * (1.0 / length);
}

std::array<double, 4> PlaneEquationFromPoints(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3)
{
    // Coefficients a, b, c, d of ax + by + cz + d = 0, not scaled to unit length. The points (0,
    // 0, 5), (1, 0, 5), (0, 1, 5) give 0, 0, 1, -5.
    return {p1.y * (p2.z - p3.z) + p2.y * (p3.z - p1.z) + p3.y * (p1.z - p2.z),
            p1.z * (p2.x - p3.x) + p2.z * (p3.x - p1.x) + p3.z * (p1.x - p2.x),
            p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y),
            -(p1.x * (p2.y * p3.z - p3.y * p2.z) + p2.x * (p3.y * p1.z - p1.y * p3.z) +
              p3.x * (p1.y * p2.z - p2.y * p1.z))};
}

double Matrix4Determinant(const KTMatrix4& m, int order)
{
    // The order selects the top left block of that size; any other order yields 0.
    switch (order) {
    case 1:
        return m[0][0];
    case 2:
        return m[0][0] * m[1][1] - m[0][1] * m[1][0];
    case 3:
        return Det3(m, 0, 1, 2, 0, 1, 2);
    case 4: {
        double determinant = 0.0;
        for (int col = 0; col < 4; ++col) {
            const double sign = (col % 2 == 0) ? 1.0 : -1.0;
            determinant += sign * m[0][col] * Minor(m, 0, col);
        }
        return determinant;
    }
    default:
        return 0.0;
    }
}

BOOL Matrix4Invert(KTMatrix4& matrix)
{
    const double determinant = Matrix4Determinant(matrix, 4);
    // On failure the matrix is left unchanged.
    if (determinant == 0.0 || !std::isfinite(determinant)) return FALSE;
    // Built separately because the minors read the original matrix until the last element is done.
    KTMatrix4 inverse{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const double sign = ((row + col) % 2 == 0) ? 1.0 : -1.0;
            inverse[col][row] = sign * Minor(matrix, row, col) / determinant;  // adjugate is the transposed cofactors
        }
    matrix = inverse;
    return TRUE;
}

KTMatrix4 Matrix4Multiply(const KTMatrix4& a, const KTMatrix4& b)
{
    KTMatrix4 product{};
    // Points are row vectors in Matrix4TransformPoint, so the product applies a first and then b.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            for (int k = 0; k < 4; ++k) product[row][col] += a[row][k] * b[k][col];
    return product;
}

CKTPoint Matrix4TransformPoint(const KTMatrix4& m, const CKTPoint& p)
{
    // The last row holds the translation and the last column gives w. Dividing by w handles
    // perspective; for an affine matrix w is 1.
    const double w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    return {(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0]) / w,
            (p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1]) / w,
            (p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]) / w};
}

double RoundToDigits(double value, int digits)
{
    if (digits < 0 || value == 0.0 || !std::isfinite(value)) return value;
    double integral = 0.0;
    const double fraction = std::modf(value, &integral);
    // Values that are already whole are returned untouched.
    if (!(std::abs(fraction) > kRoundingNudge)) return value;
    const double scale = std::pow(10.0, std::min(digits, kMaxRoundingDigits));
    // Only the fraction is scaled, so a large whole part costs no digits in the multiplication.
    // Halves go up: to one digit, 1.25 becomes about 1.3 and -1.25 about -1.2.
    const double rounded = std::floor(scale * fraction + 0.5) / scale;
    return integral + rounded + std::copysign(kRoundingNudge, fraction);
}

int GridCellSizeForCount(const CKTSize& area, int count)
{
    const double w = std::floor(area.cx);
    const double h = std::floor(area.cy);
    // Cells are at least one pixel wide, so more cells than whole pixels cannot fit.
    if (count <= 0 || !(w > 0.0) || !(h > 0.0) || count > w * h) return 0;
    if (count == 1) return static_cast<int>(std::min(w, h));
    // The ideal number of columns for square cells. For 5 cells in 100 by 50 it is 3.16, so 3
    // columns and 1 row are tried first, which gives a side of 33.
    const double k = std::sqrt(count * w / h);
    const double s = std::min(std::floor(w / std::max(1.0, std::floor(k))), std::floor(h / std::max(1.0, std::floor(k * h / w))));
    if (!(s >= 1.0)) return 0;
    const double cols = std::floor(w / s);
    const double rows = std::floor(h / s);
    if (count <= cols * rows) return static_cast<int>(s);
    // One more column or one more row alone would not be enough, so both are added: 7 cells in 100
    // by 50 go from side 33 to 25.
    if (count > (cols + 1) * rows && count > cols * (rows + 1))
        return static_cast<int>(std::min(std::floor(w / (cols + 1)), std::floor(h / (rows + 1))));
    // Either the rows stay and columns are added, or the other way round, and the larger cell
    // wins. For 5 cells in 100 by 50 that is 20 against 25.
    const double byRows = std::min(std::floor(w / std::ceil(count / rows)), std::floor(h / rows));
    const double byCols = std::min(std::floor(w / cols), std::floor(h / std::ceil(count / cols)));
    return static_cast<int>(std::max(byRows, byCols));
}

// ---- where segments, polygons and triangles meet rectangles and each other ----

namespace {

// Which side of the line through e1 and e2 the point lies on (the sign).
double SideOfLine(const CKTPoint& e1, const CKTPoint& e2, const CKTPoint& point)
{
    // Zero means the point lies on the line.
    return (e2.x - e1.x) * (point.y - e1.y) - (e2.y - e1.y) * (point.x - e1.x);
}

// Adds every crossing of an edge of a with an edge of b whose ends lie on
// either side of the edge of a. Both polygons are closed.
void AddEdgeCrossings(const CKTPoint* a, int countA, const CKTPoint* b, int countB, CKTPoint* buffer, int capacity,
                      int& count)
{
    for (int i = 0; i < countA; ++i) {
        const CKTPoint& a1 = a[i];
        const CKTPoint& a2 = a[(i + 1) % countA];
        for (int j = 0; j < countB; ++j) {
            const CKTPoint& b1 = b[j];
            const CKTPoint& b2 = b[(j + 1) % countB];
            // An edge that only touches the line with one end has product 0 and is skipped. The
            // line is endless, so SegmentIntersection still has to confirm that the edges
            // themselves meet.
            if (SideOfLine(a1, a2, b1) * SideOfLine(a1, a2, b2) >= 0.0) continue;
            CKTPoint crossing;
            if (SegmentIntersection(a1, a2, b1, b2, crossing)) AddUniquePoint(buffer, capacity, crossing, count);
        }
    }
}

// The corners of a inside b, added; how many of them lie inside.
int AddCornersInside(const CKTPoint* a, int countA, const CKTPoint* b, int countB, CKTPoint* buffer, int capacity,
                     int& count)
{
    int inside = 0;
    for (int i = 0; i < countA; ++i) {
        if (!PointInPolygon(b, countB, a[i])) continue;
        // Counted apart from the buffer, since callers compare this number with the number of
        // corners to detect containment.
        ++inside;
        AddUniquePoint(buffer, capacity, a[i], count);
    }
    return inside;
}

}  // namespace

int GetSegmentPartsOutsideRect(const CKTRect& rect, CKTPoint& p1, CKTPoint& p2, CKTPoint* p3, CKTPoint* p4)
{
    // A rectangle without area hides nothing: the segment is one part, unchanged.
    if (rect.left == rect.right || rect.top == rect.bottom) return 1;
    const bool firstInside = RectRegionCode(rect, p1) == 0;
    const bool secondInside = RectRegionCode(rect, p2) == 0;
    if (p1 == p2) return firstInside ? 0 : 1;
    if (firstInside && secondInside) return 0;
    CKTPoint exit = p1;
    CKTPoint entry = p2;
    // The clip hands the ends back crossed: the first gets the clipped second end.
    if (!ClipSegmentToRect(rect, exit, entry)) return 1;
    // The part left over runs from where the segment leaves the rectangle to p2.
    if (firstInside) {
        p1 = exit;
        return 1;
    }
    if (secondInside) {
        p2 = entry;
        return 1;
    }
    // Saved before p2 is overwritten. With a rectangle from 0 to 10, (-5, 5) to (15, 5) leaves
    // (-5, 5) to (0, 5) in p1 and p2, and (10, 5) to (15, 5) in p3 and p4.
    const CKTPoint end = p2;
    p2 = entry;
    // Without room for the second part the result is still 2, but only the first part is handed
    // back.
    if (p3 != nullptr && p4 != nullptr) {
        *p3 = exit;
        *p4 = end;
    }
    return 2;
}

BOOL LineIntersectionPoint(const CKTRect& rect, const CKTPoint& p1, const CKTPoint& p2, CKTPoint& out)
{
    CKTPoint first = p1;
    CKTPoint second = p2;
    // A segment that crosses the whole rectangle leaves two parts and one fully inside leaves
    // none; both return FALSE.
    if (GetSegmentPartsOutsideRect(rect, first, second) != 1) return FALSE;
    out = second;
    return TRUE;
}

BOOL PolygonIntersection(const CKTPoint* a, int countA, const CKTPoint* b, int countB, CKTPoint& out)
{
    if (a == nullptr || b == nullptr || countA <= 0 || countB <= 0) return FALSE;
    // Every corner of both and every crossing of two edges, at most.
    const int capacity = countA + countB + countA * countB;
    std::vector<CKTPoint> points(static_cast<size_t>(capacity));
    int count = 0;
    const int aInB = AddCornersInside(a, countA, b, countB, points.data(), capacity, count);
    int bInA = 0;
    // With every corner of a inside b, the corners of b are not looked at.
    if (aInB != countA) bInA = AddCornersInside(b, countB, a, countA, points.data(), capacity, count);
    // When b lies wholly inside a, its corners already describe the overlap.
    if (!(aInB == 0 && bInA == countB)) AddEdgeCrossings(a, countA, b, countB, points.data(), capacity, count);
    if (count < 2) return FALSE;
    CKTPoint sum(0, 0, 0);
    for (int i = 0; i < count; ++i) sum = CKTPoint(sum.x + points[i].x, sum.y + points[i].y, sum.z + points[i].z);
    // The mean of the points found, not the centre of area. Squares from 0 to 10 and from 5 to 15
    // give (5, 5), (10, 10), (10, 5) and (5, 10), so (7.5, 7.5).
    out = CKTPoint(sum.x / count, sum.y / count, sum.z / count);
    return TRUE;
}

BOOL TriangleIntersection(const CKTPoint (&a)[3], const CKTPoint (&b)[3], CKTPoint* buffer, int& count)
{
    count = 0;
    if (buffer == nullptr) return FALSE;
    // The buffer must have room for kTriangleIntersectionPoints points.
    const int aInB = AddCornersInside(a, 3, b, 3, buffer, kTriangleIntersectionPoints, count);
    // One triangle inside the other: the overlap is the inner triangle, and its corners are
    // already stored.
    if (aInB == 3) return TRUE;
    const int bInA = AddCornersInside(b, 3, a, 3, buffer, kTriangleIntersectionPoints, count);
    if (aInB == 0 && bInA == 3) return TRUE;
    AddEdgeCrossings(a, 3, b, 3, buffer, kTriangleIntersectionPoints, count);
    if (count >= 3) return TRUE;
    // Fewer than three points enclose no area. The buffer may have been written to, so callers
    // must go by the count.
    count = 0;
    return FALSE;
}

BOOL PlaneEquationFromTriangle(const CKTPoint* corners, std::array<double, 4>& plane)
{
    // Only null is checked; the array must hold three points.
    if (corners == nullptr) return FALSE;
    plane = PlaneEquationFromPoints(corners[0], corners[1], corners[2]);
    return TRUE;
}
