/*
 * Cuts surface triangles into height bands, tidies the resulting polygons and finds the triangle
 * or data point under a screen position. Splitting works on model corners, with y as the height,
 * while the edge and hit functions read the screen corners, which have to be filled in first. No
 * state is kept here: results go into the caller's vector or triangle. IsOnEdge relies on the
 * values KTChartSurfaceCalcEdges stored.
 */
#include "toolkit/charts/KTChartSurfaceTriangle.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGeometryRoutines.h"

namespace {

constexpr double kSamePoint = 4.76837158203125e-7;   // 2^-21
constexpr double kVerticalEdge = 1.1920928955078125e-7;  // 2^-23
constexpr double kDepthMargin = 2.384185791015625e-7;    // 2^-22

// A level height of 0 (or no number) has no limits to cut along.
bool IsLevelStep(double step)
{
    return std::fabs(step) > 0.0 && std::isfinite(step);
}

// The band of a height, 0..last; a height or step that is no number gives band 0.
int BandOf(double height, double base, double step, int last)
{
    if (!IsLevelStep(step)) return 0;
    // Truncation puts a height on a limit into the band above it: with base 0 and step 10, both 20
    // and 25 give band 2. Clamping before the cast keeps a huge quotient from overflowing the int
    // and moves heights outside the limits into the first or last band.
    const double band = std::trunc((height - base) / step);
    if (!std::isfinite(band)) return 0;
    return static_cast<int>(std::clamp(band, 0.0, static_cast<double>(last)));
}

CKTChartSurfaceLevel WholeTriangle(const CKTPoint (&model)[3], int level)
{
    CKTChartSurfaceLevel band;
    band.level = level;
    band.polygon.assign(model, model + 3);
    return band;
}

// Where the edge P-Q meets the height h, appended to the band's polygon
// and its upper crossings; nothing when the edge lies wholly above or below.
void AddCrossings(const CKTPoint& p, const CKTPoint& q, double h, CKTChartSurfaceLevel& band)
{
    // An edge that touches h with one end passes this test, so a corner on the limit is added once
    // for each of its edges; KTChartSurfaceReducePolygon drops such repeats.
    if ((p.y > h && q.y > h) || (p.y < h && q.y < h)) return;
    if (p.y == h && q.y == h) {
        for (const CKTPoint& end : {p, q}) {
            band.polygon.push_back(end);
            band.upperCrossings.push_back(end);
        }
        return;
    }
    // The ends differ in y here, so the divisor is not zero. From height 5 to 15 with h = 10, t is
    // 0.5.
    const double t = (h - p.y) / (q.y - p.y);
    const CKTPoint r(p.x + (q.x - p.x) * t, h, p.z + (q.z - p.z) * t);
    band.polygon.push_back(r);
    band.upperCrossings.push_back(r);
}

}  // namespace

void KTChartSurfaceSplitLevels(const CKTPoint (&model)[3], const std::vector<double>& limits, double step,
                               BOOL split, std::vector<CKTChartSurfaceLevel>& levels)
{
    levels.clear();
    const int last = std::max(0, static_cast<int>(limits.size()) - 2);
    const double base = limits.empty() ? 0.0 : limits[0];
    double top = model[0].y, bottom = model[0].y;
    if (split) {
        top = std::max({model[0].y, model[1].y, model[2].y});
        bottom = std::min({model[0].y, model[1].y, model[2].y});
    }
    const int topBand = BandOf(top, base, step, last);
    const int bottomBand = BandOf(bottom, base, step, last);
    if (!split || topBand == bottomBand || !IsLevelStep(step) || limits.size() < 2) {
        levels.push_back(WholeTriangle(model, bottomBand));
        return;
    }
    for (int b = bottomBand; b <= topBand; ++b) {
        // g repeats the sum that gave the previous band its h, so both are exactly equal and a
        // corner on that limit enters through the crossings alone. With limits 0, 10, 20, 30 and
        // corners at 5, 15 and 25, the bands get 3, 5 and 3 points.
        const double h = limits[b] + step;
        const double g = b == 0 ? h : limits[b - 1] + step;
        CKTChartSurfaceLevel band;
        band.level = b;
        if (b == bottomBand) {
            for (const CKTPoint& v : model) {
                if (v.y < h) band.polygon.push_back(v);
            }
        } else {
            band.polygon = levels.back().upperCrossings;
            for (const CKTPoint& v : model) {
                if (v.y > g && v.y < h) band.polygon.push_back(v);
            }
        }
        for (int e = 0; e < 3; ++e) AddCrossings(model[e], model[(e + 1) % 3], h, band);
        levels.push_back(std::move(band));
    }
}

void KTChartSurfaceReducePolygon(std::vector<CKTPoint>& polygon)
{
    std::vector<CKTPoint> kept;
    kept.reserve(polygon.size());
    for (const CKTPoint& p : polygon) {
        const bool repeated = std::any_of(kept.begin(), kept.end(), [&p](const CKTPoint& k) {
            return std::fabs(k.x - p.x) <= kSamePoint && std::fabs(k.y - p.y) <= kSamePoint &&
                   std::fabs(k.z - p.z) <= kSamePoint;
        });
        if (!repeated) kept.push_back(p);
    }
    if (kept.size() > 3) {
        double cx = 0.0, cy = 0.0;
        for (const CKTPoint& p : kept) {
            cx += p.x;
            cy += p.y;
        }
        cx /= static_cast<double>(kept.size());
        cy /= static_cast<double>(kept.size());
        // Sorting by angle around the centroid yields the outline because a band cut from a
        // triangle by parallel limits is convex. Only x and y count.
        std::stable_sort(kept.begin(), kept.end(), [cx, cy](const CKTPoint& a, const CKTPoint& b) {
            return std::atan2(a.y - cy, a.x - cx) < std::atan2(b.y - cy, b.x - cx);
        });
    }
    polygon = std::move(kept);
}

void KTChartSurfaceCalcEdges(CKTChartSurfaceTriangle& triangle)
{
    for (int e = 0; e < 3; ++e) {
        const CKTPoint& u = triangle.screen[e];
        const CKTPoint& v = triangle.screen[(e + 1) % 3];
        triangle.vertical[e] = std::fabs(v.x - u.x) < kVerticalEdge;
        if (triangle.vertical[e]) {
            triangle.slopes[e] = 0.0;
            triangle.intercepts[e] = v.x;
        } else {
            triangle.slopes[e] = (v.y - u.y) / (v.x - u.x);
            triangle.intercepts[e] = v.y - triangle.slopes[e] * v.x;
        }
    }
}

int KTChartSurfaceFindTriangle(const std::vector<CKTChartSurfaceTriangle>& triangles, const CKTPoint& point)
{
    int found = -1;
    for (int i = 0; i < static_cast<int>(triangles.size()); ++i) {
        const CKTChartSurfaceTriangle& t = triangles[i];
        if (t.empty || !PointInPolygon(t.screen, 3, point)) continue;
        // A later triangle has to be nearer by at least the margin, so at equal depth the earlier
        // one stays.
        if (found < 0 || t.minDepth <= triangles[found].minDepth - kDepthMargin) found = i;
    }
    return found;
}

int KTChartSurfaceHitPoint(const std::vector<CKTChartSurfaceTriangle>& triangles, int position, int rowLength,
                           double radius, const CKTPoint& point)
{
    if (position < 0 || position >= static_cast<int>(triangles.size())) return -1;
    const CKTChartSurfaceTriangle& t = triangles[position];
    const int f = t.pointIndex;
    if (radius == 0.0 || rowLength <= 0) return f;
    // The corners in the order of the triangle's vertices: the first
    // triangle of a cell holds the points f, f + w + 1 and f + w, the second
    // f, f + 1 and f + w + 1.
    const bool first = position % 2 == 0;
    // With f = 5 and a row length of 4, the first triangle has points 5, 10 and 9, the second 5, 6
    // and 10. Parity tells them apart, so a cell's first triangle must sit at an even position.
    const int corners[3] = {f, first ? f + rowLength + 1 : f + 1, first ? f + rowLength : f + rowLength + 1};
    // Visits the corners by rising point index; a later one must be strictly nearer, so the lowest
    // index wins a tie. A distance equal to the radius still counts.
    const int order[3] = {0, first ? 2 : 1, first ? 1 : 2};
    int best = -1;
    double bestDistance = radius * radius;
    for (int k : order) {
        const double dx = t.screen[k].x - point.x, dy = t.screen[k].y - point.y;
        const double d = dx * dx + dy * dy;
        if (d <= bestDistance && (best < 0 || d < bestDistance)) {
            best = corners[k];
            bestDistance = d;
        }
    }
    return best;
}

// Tests the endless line through the edge, not just the stretch between its corners, and measures
// the offset along y, or along x for a vertical edge.
BOOL CKTChartSurfaceTriangle::IsOnEdge(const CKTPoint& p1, const CKTPoint& p2, int edge, double tolerance) const
{
    if (empty || edge < 0 || edge > 2) return FALSE;
    if (vertical[edge])
        return std::fabs(p1.x - intercepts[edge]) <= tolerance && std::fabs(p2.x - intercepts[edge]) <= tolerance;
    const auto off = [&](const CKTPoint& p) { return std::fabs(p.y - (slopes[edge] * p.x + intercepts[edge])); };
    return off(p1) <= tolerance && off(p2) <= tolerance;
}
