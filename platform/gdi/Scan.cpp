/*
 * Turns ellipses, rounded rectangles and polygons into regions built from one-pixel-high
 * rectangles, and turns arcs and cubic curves into point lists. The area functions share one
 * pattern: for each row they work out where the shape starts and ends, push a rectangle when the
 * span is not empty, and hand the rows to Region::fromRects. Ellipses and rounded corners are
 * sampled at pixel centres, polygons at whole coordinates. Curve points come back as doubles, and
 * a caller that wants a filled curve passes them on to PolygonArea. No state is kept between
 * calls.
 */
#include "platform/gdi/Scan.h"

#include <algorithm>
#include <cmath>

namespace marlevo::gdi {

namespace {
constexpr int kMaxSpanRows = 1 << 16;  // shapes taller than any surface are cut at this many rows
constexpr int kBezierDepth = 10;

// Half-width of the ellipse at row centre py, for an ellipse with centre cy and radii rx, ry.
bool RowHalfWidth(double py, double cy, double rx, double ry, double& half)
{
    // ry must not be 0; both callers return before this when the ellipse is too flat. A row
    // outside the ellipse makes v negative and yields no span.
    const double dy = (py - cy) / ry;
    const double v = 1.0 - dy * dy;
    if (v < 0)
        return false;
    half = rx * std::sqrt(v);
    return true;
}
}  // namespace

Region EllipseArea(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    std::vector<RECT> rows;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return Region();
    const int height = std::min(bottom - top, kMaxSpanRows);
    for (int i = 0; i < height; ++i) {
        // The bottom half samples its mirror row, so the shape is exactly symmetric.
        const int y = top + i;
        const int sampleRow = std::min(y, top + (bottom - 1 - y));
        double half;
        // In a 4 x 4 box at the origin, row 0 gives half = 1.32, so x0 = ceil(0.18) = 1 and x1 =
        // 3. Row 1 gives half = 1.94 and spans 0 to 4.
        if (!RowHalfWidth(sampleRow + 0.5, cy, rx, ry, half))
            continue;
        // Pixel x is in when |x + 0.5 - cx| <= half.
        const int x0 = int(std::ceil(cx - half - 0.5));
        const int x1 = left + right - x0;  // mirror of x0 about the centre, exclusive
        if (x1 > x0)
            rows.push_back(RECT{x0, y, x1, y + 1});
    }
    return Region::fromRects(rows);
}

Region RoundRectArea(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    ellipseWidth = std::min(std::abs(ellipseWidth), right - left);
    ellipseHeight = std::min(std::abs(ellipseHeight), bottom - top);
    if (ellipseWidth < 2 || ellipseHeight < 2)
        return Region(RECT{left, top, right, bottom});
    const double rx = ellipseWidth / 2.0, ry = ellipseHeight / 2.0;
    std::vector<RECT> rows;
    const int height = std::min(bottom - top, kMaxSpanRows);
    for (int i = 0; i < height; ++i) {
        const int y = top + i;
        const int sampleRow = std::min(y, top + (bottom - 1 - y));
        const double py = sampleRow + 0.5;
        int inset = 0;
        // sampleRow has folded the lower half onto the upper, so this test covers the bottom
        // corners as well. Rows between the corners keep an inset of 0.
        if (py < top + ry) {
            double half;
            if (!RowHalfWidth(py, top + ry, rx, ry, half))
                continue;
            // Corner ellipse centre at left + rx: pixel x in when x + 0.5 >= left + rx - half.
            inset = int(std::ceil(left + rx - half - 0.5)) - left;
        }
        const int x0 = left + inset, x1 = right - inset;
        if (x1 > x0)
            rows.push_back(RECT{x0, y, x1, y + 1});
    }
    return Region::fromRects(rows);
}

Region PolygonArea(const std::vector<std::vector<PointF>>& polygons, bool winding)
{
    struct Edge {
        double x0, y0, x1, y1;
        int direction;
    };
    std::vector<Edge> edges;
    double minY = 1e18, maxY = -1e18;
    for (const auto& poly : polygons) {
        const size_t n = poly.size();
        for (size_t i = 0; i < n && n >= 3; ++i) {
            const PointF& a = poly[i];
            const PointF& b = poly[(i + 1) % n];
            if (a.y == b.y)
                continue;
            // Edges are stored running downwards, with their original direction kept for the
            // winding count.
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
            minY = std::min({minY, a.y, b.y});
            maxY = std::max({maxY, a.y, b.y});
        }
    }
    if (edges.empty())
        return Region();
    std::vector<RECT> rows;
    const int yStart = int(std::ceil(minY));
    const int yEnd = std::min(int(std::ceil(maxY)), yStart + kMaxSpanRows);
    std::vector<std::pair<double, int>> crossings;
    for (int y = yStart; y < yEnd; ++y) {
        crossings.clear();
        for (const Edge& e : edges) {
            // The half-open test counts a vertex shared by two stacked edges once. Counting it
            // twice would flip the even-odd state for the rest of the row.
            if (y < e.y0 || y >= e.y1)
                continue;
            const double x = e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            crossings.emplace_back(x, e.direction);
        }
        std::sort(crossings.begin(), crossings.end());
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].second : 1;
            const bool inside = winding ? count != 0 : (count & 1);
            if (!inside)
                continue;
            // Rounding both ends up lets neighbouring spans meet without overlapping. A square
            // from 0 to 4 has crossings at 0 and 4, which cover pixels 0 to 3.
            const int x0 = int(std::ceil(crossings[i].first));
            const int x1 = int(std::ceil(crossings[i + 1].first));
            if (x1 > x0)
                rows.push_back(RECT{x0, y, x1, y + 1});
        }
    }
    return Region::fromRects(rows);
}

std::vector<PointF> EllipseArcPoints(double left, double top, double right, double bottom, double a0, double sweep)
{
    const double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
    const double rx = (right - left - 1) / 2.0, ry = (bottom - top - 1) / 2.0;
    // Gives roughly one step per pixel of arc length: radii of 50 and a full turn make 3.2 * 100 =
    // 320 steps.
    const double circumference = 3.2 * (std::abs(rx) + std::abs(ry)) * std::abs(sweep) / (2 * M_PI);
    const int steps = std::clamp(int(circumference), 4, 4096);
    std::vector<PointF> out;
    out.reserve(size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        out.push_back(PointF{cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return out;
}

namespace {
void Subdivide(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3, int depth,
               std::vector<PointF>& out)
{
    const double flat = std::abs((p1.x - p0.x) * (p3.y - p0.y) - (p1.y - p0.y) * (p3.x - p0.x)) +
                        std::abs((p2.x - p0.x) * (p3.y - p0.y) - (p2.y - p0.y) * (p3.x - p0.x));
    const double length2 = (p3.x - p0.x) * (p3.x - p0.x) + (p3.y - p0.y) * (p3.y - p0.y);
    // flat is the chord length times the summed distances of p1 and p2 from the chord. For chords
    // of length 1 or more, splitting stops once those distances add up to at most 0.5. The depth
    // limit caps one curve at 1024 points.
    if (depth >= kBezierDepth || flat * flat <= 0.25 * std::max(length2, 1.0)) {
        out.push_back(p3);
        return;
    }
    const PointF a{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, b{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2},
        c{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
    const PointF d{(a.x + b.x) / 2, (a.y + b.y) / 2}, e{(b.x + c.x) / 2, (b.y + c.y) / 2};
    const PointF m{(d.x + e.x) / 2, (d.y + e.y) / 2};
    // m is the curve point at t = 1/2. The first half must be emitted first, because out is filled
    // in drawing order.
    Subdivide(p0, a, d, m, depth + 1, out);
    Subdivide(m, e, c, p3, depth + 1, out);
}
}  // namespace

void FlattenBezier(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3, std::vector<PointF>& out)
{
    Subdivide(p0, p1, p2, p3, 0, out);
}

}  // namespace marlevo::gdi
