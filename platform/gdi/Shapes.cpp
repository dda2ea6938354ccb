// Pens, brushes and the shape calls: lines, polylines, polygons, rectangles,
// ellipses, rounded rectangles, arcs, chords, pies and Béziers.
#include <algorithm>
#include <cmath>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/Scan.h"
#include "platform/gdi/ShapeDraw.h"

using namespace marlevo::gdi;

namespace {
constexpr int kMaxPoints = 1 << 20;  // point arrays longer than this are refused
constexpr int kMaxPenWidth = 1 << 14;

// On and off lengths alternate from index 0, so a list needs an even number of entries: DashState
// tells on from off by the parity of its index.
const std::vector<int> kDash{18, 6};
const std::vector<int> kDot{3, 3};
const std::vector<int> kDashDot{9, 6, 3, 6};
const std::vector<int> kDashDotDot{9, 3, 3, 3, 3, 3};
const std::vector<int> kAlternate{1, 1};

// The DC's pen reduced to what the drawing code needs. null starts as true, so ResolvePen can
// return the untouched struct to mean "no outline".
struct PenInfo {
    bool null = true;
    uint32_t pixel = 0;
    int width = 1;  // device pixels
    DWORD endCap = PS_ENDCAP_ROUND;
    DWORD join = PS_JOIN_ROUND;
    bool insideFrame = false;
    std::vector<int> dashes;  // on/off lengths; empty for solid
};

PenInfo ResolvePen(DeviceContext& dc)
{
    PenInfo info;
    // The selected handle may name either kind of pen object, so both are tried. A handle that
    // matches neither acts as a null pen, not as an error.
    PenObject* pen = Lookup<PenObject>(dc.state().pen, OBJ_PEN);
    if (!pen)
        pen = Lookup<PenObject>(dc.state().pen, OBJ_EXTPEN);
    if (!pen || pen->lineStyle() == PS_NULL)
        return info;
    info.null = false;
    info.pixel = ResolveColor(dc, pen->usesDcColor ? dc.state().dcPenColor : pen->color);
    const bool extended = pen->kind() == OBJ_EXTPEN;
    const bool cosmetic = extended && !pen->geometric();
    // Cosmetic pens ignore the mapping and stay one pixel wide. Other widths are scaled, and the
    // lower bound of 1 keeps a thin pen visible when scaling rounds it down to 0.
    info.width = cosmetic ? 1 : std::clamp(dc.scaleX(pen->width), 1, kMaxPenWidth);
    info.endCap = pen->style & PS_ENDCAP_MASK;
    info.join = pen->style & PS_JOIN_MASK;
    info.insideFrame = pen->lineStyle() == PS_INSIDEFRAME;
    // The test uses the scaled width, so one pen may be dashed under one mapping and solid under
    // another. A wider pen leaves the list empty and is stroked by WideStroke.
    if (info.width == 1) {
        switch (pen->lineStyle()) {
        case PS_DASH: info.dashes = kDash; break;
        case PS_DOT: info.dashes = kDot; break;
        case PS_DASHDOT: info.dashes = kDashDot; break;
        case PS_DASHDOTDOT: info.dashes = kDashDotDot; break;
        case PS_ALTERNATE: info.dashes = kAlternate; break;
        case PS_USERSTYLE:
            // A zero length is raised to 1, so every entry covers a pixel and the period in
            // DashState::skip cannot be 0.
            for (DWORD v : pen->userStyle)
                info.dashes.push_back(int(std::max<DWORD>(v, 1)));
            // An odd list gets its last entry repeated: {4, 2, 3} becomes {4, 2, 3, 3}. Otherwise
            // the wrap from index 2 to index 0 would put two "on" runs side by side.
            if (info.dashes.size() % 2)
                info.dashes.push_back(info.dashes.back());
            break;
        default: break;
        }
    }
    return info;
}

// Walks a dash pattern pixel by pixel; the state carries over between the segments of one call.
class DashState {
public:
    // Keeps a reference, not a copy, so the vector must outlive this object. StrokePolyline
    // ensures that by holding the PenInfo for the whole stroke.
    explicit DashState(const std::vector<int>& dashes) : m_dashes(dashes) {}
    bool on() const { return m_dashes.empty() || (m_index % 2) == 0; }
    void step()
    {
        if (m_dashes.empty())
            return;
        if (++m_count >= m_dashes[m_index]) {
            m_count = 0;
            m_index = (m_index + 1) % m_dashes.size();
        }
    }
    // As `count` steps, in at most one period of the pattern.
    void skip(int64_t count)
    {
        if (m_dashes.empty() || count <= 0)
            return;
        int64_t period = 0;
        for (int length : m_dashes)
            period += length;
        // Whole periods leave the state unchanged, so only the remainder is stepped. With {18, 6}
        // the period is 24, and skipping 50 pixels takes 2 steps.
        for (int64_t left = count % period; left > 0; --left)
            step();
    }

private:
    const std::vector<int>& m_dashes;
    size_t m_index = 0;
    int m_count = 0;
};

int64_t FloorDiv(__int128 numerator, int64_t denominator)
{
    // Integer division truncates towards zero, which is too high for a negative numerator with a
    // remainder: -3 / 4 gives 0, and since 0 * 4 > -3 the result becomes -1. The denominator must
    // be positive.
    const __int128 quotient = numerator / denominator;
    return int64_t(quotient * denominator > numerator ? quotient - 1 : quotient);
}

// A Bresenham walk of `major` steps that moves `minor` times sideways: where
// step i stands is known without walking there, so a line is stepped only
// where it crosses the drawing box.
struct LineWalk {
    int64_t major = 0, minor = 0;
    bool tiesStep = false;  // an error of exactly zero steps sideways too

    // Sideways steps taken before step i.
    int64_t sidewaysBefore(int64_t i) const
    {
        // The 128-bit product is needed: for end points at opposite ends of the 32-bit range, 2 *
        // minor * i can come close to 2^65.
        const __int128 numerator = __int128(2) * minor * i - major;
        const int64_t floor = FloorDiv(numerator, 2 * major);
        // A tie shows up as a quotient without remainder and counts as a move only when tiesStep
        // is set. With major 4 and minor 2, i = 1 gives a numerator of 0, hence 1 move with
        // tiesStep and 0 without.
        if (tiesStep)
            return floor + 1;
        return __int128(floor) * 2 * major == numerator ? floor : floor + 1;
    }
    // The error term as the loop holds it when step i begins.
    int64_t errorAt(int64_t i) const
    {
        // The loop tests this value at the end of step i, so it already holds that step's minor
        // move; hence i + 1. With major 4, minor 2 and tiesStep, step 0 holds 0 and step 1 holds
        // -4.
        return int64_t(__int128(2) * minor * (i + 1) - major - __int128(2) * major * sidewaysBefore(i));
    }
    // The first step in [low, high] whose sideways count is at least `count`; high + 1 when none.
    int64_t firstWithSideways(int64_t low, int64_t high, int64_t count) const
    {
        while (low <= high) {
            const int64_t mid = low + (high - low) / 2;
            if (sidewaysBefore(mid) >= count)
                high = mid - 1;
            else
                low = mid + 1;
        }
        return low;
    }
};

// The steps [first, last] of a walk whose along coordinate runs from `start`
// by `dir` (+-1) that lie within [low, high].
void StepsWithin(int64_t start, int dir, int64_t low, int64_t high, int64_t& first, int64_t& last)
{
    // first and last are only ever narrowed, so the caller's limits still hold, and first > last
    // means that no step qualifies. With start 10, dir -1 and the range 0 to 7, steps 3 to 10 fit.
    if (dir > 0) {
        first = std::max(first, low - start);
        last = std::min(last, high - start);
    } else {
        first = std::max(first, start - high);
        last = std::min(last, start - low);
    }
}

// One-pixel line from a to b, the end point excluded.
void CosmeticSegment(DeviceContext& dc, POINT a, POINT b, const PenInfo& pen, DashState& dash)
{
    const int rop2 = dc.state().rop2;
    const bool opaqueGaps = dc.state().bkMode == OPAQUE;
    const uint32_t gap = ResolveColor(dc, dc.state().bkColor);
    // The differences are taken in 64 bits, because two 32-bit coordinates can lie farther apart
    // than an int can hold.
    const int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    const bool xMajor = dx >= dy;
    LineWalk walk;
    walk.major = xMajor ? dx : dy;
    walk.minor = xMajor ? dy : dx;
    // Ties step sideways only when the major axis runs in the positive direction, so a line and
    // its reverse cover the same pixels between their end points. (0,0) to (4,2) plots (1,1),
    // (2,1) and (3,2) on the way, and so does (4,2) to (0,0).
    walk.tiesStep = xMajor ? sx > 0 : sy > 0;
    const int64_t steps = walk.major;
    // A zero-length segment plots nothing and leaves the dash state alone. It has to stop here,
    // since LineWalk divides by 2 * major.
    if (steps == 0)
        return;
    Surface* surface = dc.surface();
    if (!surface) {
        // The pattern still advances by the full segment, so the next segment starts in the same
        // phase as if this one had been visible.
        dash.skip(steps);
        return;
    }
    // Only the steps inside the clip box (within the surface) are walked.
    RECT box = dc.clip().bounds();
    box.left = std::max<LONG>(box.left, 0);
    box.top = std::max<LONG>(box.top, 0);
    box.right = std::min<LONG>(box.right, surface->width());
    box.bottom = std::min<LONG>(box.bottom, surface->height());
    const int majorDir = xMajor ? sx : sy, minorDir = xMajor ? sy : sx;
    const int64_t majorStart = xMajor ? a.x : a.y, minorStart = xMajor ? a.y : a.x;
    const int64_t majorLow = xMajor ? box.left : box.top, majorHigh = (xMajor ? box.right : box.bottom) - 1;
    const int64_t minorLow = xMajor ? box.top : box.left, minorHigh = (xMajor ? box.bottom : box.right) - 1;
    int64_t first = 0, last = steps - 1;
    StepsWithin(majorStart, majorDir, majorLow, majorHigh, first, last);
    if (first <= last && minorHigh >= minorLow) {
        // Sideways counts that keep the pixel inside, then the steps having them.
        const int64_t fewest = minorDir > 0 ? minorLow - minorStart : minorStart - minorHigh;
        const int64_t most = minorDir > 0 ? minorHigh - minorStart : minorStart - minorLow;
        // The sideways count never falls along the walk, so both limits can be found by binary
        // search. With minorStart -3, minorDir 1 and rows 0 to 9, counts 3 to 12 are inside: the
        // range begins at the first step with 3 and ends just before the first with 13.
        const int64_t from = walk.firstWithSideways(first, last, fewest);
        last = walk.firstWithSideways(first, last, most + 1) - 1;
        first = from;
    } else {
        last = first - 1;
    }
    if (first > last) {
        dash.skip(steps);
        return;
    }
    dash.skip(first);
    // Sets up the loop as if steps 0 to first - 1 had been walked, so clipping does not shift the
    // pixels that remain visible.
    int64_t error = walk.errorAt(first);
    const int64_t sideways = walk.sidewaysBefore(first);
    int64_t along = majorStart + majorDir * first, across = minorStart + minorDir * sideways;
    const int64_t major2 = 2 * walk.major, minor2 = 2 * walk.minor;
    for (int64_t i = first; i <= last; ++i) {
        const int x = int(xMajor ? along : across), y = int(xMajor ? across : along);
        // Gap pixels are left as they are unless the background mode is OPAQUE; then they go
        // through the same ROP2 mode as the dashes.
        if (dash.on())
            PlotRop2(dc, x, y, pen.pixel, rop2);
        else if (opaqueGaps)
            PlotRop2(dc, x, y, gap, rop2);
        dash.step();
        // The move comes after the plot and so belongs to the next step. sidewaysBefore and
        // errorAt count in this order, and moving the test would put them out of step with the
        // loop.
        if (error > 0 || (error == 0 && walk.tiesStep)) {
            across += minorDir;
            error -= major2;
        }
        error += minor2;
        along += majorDir;
    }
    // Together with the skip before the loop and the steps inside it, this makes exactly `steps`
    // advances, however much was clipped.
    dash.skip(steps - 1 - last);
}

// Adds a filled circle as rows at whole coordinates. A radius of 1.5 around (0,0) gives a 3 x 3
// block: in row -1 half is 1.12, which reaches columns -1 to 1. The 1e-9 margins keep a pixel that
// lies exactly on the circle when the root comes out slightly low.
void AddDisk(std::vector<RECT>& rows, PointF c, double radius)
{
    const int y0 = int(std::ceil(c.y - radius)), y1 = int(std::floor(c.y + radius));
    for (int y = y0; y <= y1; ++y) {
        const double dy = y - c.y;
        const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        const int x0 = int(std::ceil(c.x - half - 1e-9)), x1 = int(std::floor(c.x + half + 1e-9));
        if (x1 >= x0)
            rows.push_back(RECT{x0, y, x1 + 1, y + 1});
    }
}

// The area a wide pen covers along a polyline (surface coordinates).
Region WideStroke(const std::vector<POINT>& pts, bool closed, const PenInfo& pen)
{
    const double half = pen.width / 2.0;
    std::vector<std::vector<PointF>> quads;
    std::vector<RECT> disks;
    const size_t n = pts.size();
    // An open line needs at least one point, or n - 1 wraps around; StrokePolyline passes no fewer
    // than two. A closed line has one more segment, from the last point back to the first.
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        PointF a{double(pts[i].x), double(pts[i].y)};
        PointF b{double(pts[(i + 1) % n].x), double(pts[(i + 1) % n].y)};
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0)
            continue;
        const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
        const bool first = i == 0 && !closed, last = i + 1 == segments && !closed;
        // A square cap lengthens the line by half the pen width at each open end. Round caps are
        // added as disks below, and flat ones need nothing.
        if (pen.endCap == PS_ENDCAP_SQUARE) {
            if (first)
                a = PointF{a.x - ux * half, a.y - uy * half};
            if (last)
                b = PointF{b.x + ux * half, b.y + uy * half};
        }
        // This is the segment's normal, scaled to half the pen width. The quads are all wound the
        // same way, so where they overlap the non-zero rule adds them up instead of cancelling
        // them.
        const double nx = -uy * half, ny = ux * half;
        quads.push_back({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    for (size_t i = 0; i < n; ++i) {
        const bool end = !closed && (i == 0 || i + 1 == n);
        const PointF c{double(pts[i].x), double(pts[i].y)};
        // Open ends go by the cap style and the points between them by the join style. On a closed
        // line every point is a join.
        if (end ? pen.endCap == PS_ENDCAP_ROUND : pen.join == PS_JOIN_ROUND) {
            AddDisk(disks, c, half);
        } else if (!end) {
            // Bevel (and miter, drawn as bevel): fill the wedge between the neighbouring segments.
            const POINT& p = pts[(i + n - 1) % n];
            const POINT& q = pts[(i + 1) % n];
            const double l1 = std::hypot(double(pts[i].x - p.x), double(pts[i].y - p.y));
            const double l2 = std::hypot(double(q.x - pts[i].x), double(q.y - pts[i].y));
            if (l1 == 0 || l2 == 0)
                continue;
            // n1 and n2 are the normals of the segments before and after the point. A triangle is
            // added on both sides, so the direction of the turn need not be worked out.
            const double n1x = -(pts[i].y - p.y) / l1 * half, n1y = (pts[i].x - p.x) / l1 * half;
            const double n2x = -(q.y - pts[i].y) / l2 * half, n2y = (q.x - pts[i].x) / l2 * half;
            quads.push_back({c, {c.x + n1x, c.y + n1y}, {c.x + n2x, c.y + n2y}});
            quads.push_back({c, {c.x - n1x, c.y - n1y}, {c.x - n2x, c.y - n2y}});
        }
    }
    // Everything is merged into one region before painting. Under R2_XORPEN, painting segment by
    // segment would cancel the pixels where two of them overlap.
    Region area = PolygonArea(quads, true);
    area.unite(Region::fromRects(disks));
    return area;
}

// Draws a polyline in surface coordinates with the DC's pen.
}  // namespace

void marlevo::gdi::StrokePolyline(DeviceContext& dc, const std::vector<POINT>& pts, bool closed)
{
    if (pts.size() < 2)
        return;
    const PenInfo pen = ResolvePen(dc);
    if (pen.null)
        return;
    if (pen.width <= 1) {
        // One DashState serves the whole polyline, so the pattern runs on round the corners and
        // into the closing segment.
        DashState dash(pen.dashes);
        // Each segment leaves out its end point and the next one starts there, so a corner is not
        // plotted twice, which would undo it in an XOR mode. An open line therefore lacks its last
        // pixel, while a closing segment stops just short of the first pixel drawn.
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            CosmeticSegment(dc, pts[i], pts[i + 1], pen, dash);
        if (closed)
            CosmeticSegment(dc, pts.back(), pts.front(), pen, dash);
        return;
    }
    FillRegionRop2(dc, WideStroke(pts, closed, pen), PaintSource::solid(pen.pixel), dc.state().rop2);
}

namespace {

// Point lists as recorded arguments: x0, y0, x1, y1, ...
std::vector<int> Flatten(const std::vector<POINT>& pts)
{
    std::vector<int> out;
    out.reserve(pts.size() * 2);
    for (const POINT& p : pts) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

std::vector<POINT> ToSurface(const DeviceContext& dc, const POINT* pts, size_t count)
{
    std::vector<POINT> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(dc.toSurface(pts[i].x, pts[i].y));
    return out;
}

}  // namespace

// Only neighbours are compared, so a closed ring may still end on its first point. (0.2, 0), (0.4,
// 0), (0.6, 0) becomes (0, 0), (1, 0).
std::vector<POINT> marlevo::gdi::RoundPoints(const std::vector<PointF>& pts)
{
    std::vector<POINT> out;
    out.reserve(pts.size());
    for (const PointF& p : pts) {
        const POINT q{LONG(std::lround(p.x)), LONG(std::lround(p.y))};
        if (out.empty() || out.back().x != q.x || out.back().y != q.y)
            out.push_back(q);
    }
    return out;
}

namespace {

RECT SurfaceBox(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    // Mapping two opposite corners describes the box only while its sides stay upright, so callers
    // take another route when worldTurns() holds. Sorting is needed because the mapping may mirror
    // an axis or the caller may have swapped the corners.
    const POINT a = dc.toSurface(left, top), b = dc.toSurface(right, bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

void marlevo::gdi::FillArea(DeviceContext& dc, const Region& area)
{
    FillRegionRop2(dc, area, ResolveBrush(dc, nullptr), dc.state().rop2);
}

namespace {

// A closed shape with a pen outline and a brush interior, both given as areas
// of the outer box and of the box inside the pen.
template <class AreaOf>
BOOL DrawBoxShape(HDC hdc, int left, int top, int right, int bottom, AreaOf areaOf)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    RECT box = SurfaceBox(*dc, left, top, right, bottom);
    const PenInfo pen = ResolvePen(*dc);
    // Without an outline the shape ends one pixel earlier on the right and bottom: a box from 0 to
    // 10 fills pixels 0 to 8.
    if (pen.null) {
        FillArea(*dc, areaOf(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, 0));
        return TRUE;
    }
    if (pen.width > 1 && !pen.insideFrame) {
        // Centres a wide outline on the one a thin pen would draw. Width 5 turns a box from 0 to
        // 10 into -2 to 12; the left side then covers pixels -2 to 2 and the right side 7 to 11,
        // around 0 and 9.
        const int grow = (pen.width - 1) / 2;
        box = RECT{box.left - grow, box.top - grow, box.right + grow, box.bottom + grow};
    }
    const int w = pen.width;
    // The second argument tells areaOf how far the box has moved in from the outer one, which lets
    // RoundRect shrink its corner ellipses to match.
    const Region outer = areaOf(box, 0);
    const Region inner = areaOf(RECT{box.left + w, box.top + w, box.right - w, box.bottom - w}, w);
    FillArea(*dc, inner);
    if (!pen.dashes.empty())
        return TRUE;  // styled outlines are drawn by the caller
    // The ring excludes the inner area, so fill and outline share no pixel and neither is combined
    // with the other's result.
    Region ring(outer);
    ring.subtract(inner);
    FillRegionRop2(*dc, ring, PaintSource::solid(pen.pixel), dc->state().rop2);
    return TRUE;
}

double AngleOf(double cx, double cy, int x, int y)
{
    // y is negated because rows grow downwards. The angle then runs counter-clockwise on screen,
    // the same sense in which EllipseArcPoints reads it.
    return std::atan2(-(y - cy), x - cx);
}

enum class ArcKind { Arc, Chord, Pie };

double ArcSweep(double a0, double a1, int direction)
{
    // The result lies in (0, 2 pi] counter-clockwise and in [-2 pi, 0) otherwise, so equal angles
    // give a full turn. From pi/2 to 0 it is 3 pi/2 counter-clockwise and -pi/2 clockwise.
    double sweep = a1 - a0;
    if (direction == AD_COUNTERCLOCKWISE) {
        while (sweep <= 0)
            sweep += 2 * M_PI;
    } else {
        while (sweep >= 0)
            sweep -= 2 * M_PI;
    }
    return sweep;
}

// Under a turning world transform the curve is traced in logical space and
// drawn as the polyline or polygon the transform turns.
BOOL DrawTurnedArcShape(HDC hdc, DeviceContext& dc, const RECT& box, POINT start, POINT end, ArcKind kind,
                        bool moveCurrent)
{
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    const double a0 = AngleOf(cx, cy, start.x, start.y);
    const double sweep = ArcSweep(a0, AngleOf(cx, cy, end.x, end.y), dc.state().arcDirection);
    // The points stay logical, because the public calls below map them to the surface themselves.
    // Mapping them here as well would apply the transform twice.
    std::vector<POINT> pts = RoundPoints(EllipseArcPoints(box.left, box.top, box.right, box.bottom, a0, sweep));
    if (pts.empty())
        return TRUE;
    switch (kind) {
    case ArcKind::Arc: {
        if (!moveCurrent)
            return Polyline(hdc, pts.data(), int(pts.size()));
        const POINT last = pts.back();
        const BOOL ok = PolylineTo(hdc, pts.data(), DWORD(pts.size()));
        dc.state().currentPos = last;
        return ok;
    }
    // The centre point turns the closing line into two radii. A chord needs no extra point, as
    // Polygon joins the last point to the first.
    case ArcKind::Pie: pts.push_back(POINT{LONG(std::lround(cx)), LONG(std::lround(cy))}); break;
    case ArcKind::Chord: break;
    }
    return Polygon(hdc, pts.data(), int(pts.size()));
}

// The outline of a rounded rectangle in logical space: four quarter ellipses.
std::vector<POINT> RoundRectOutline(int left, int top, int right, int bottom, int width, int height)
{
    const int ew = std::clamp(std::abs(width), 0, std::abs(right - left));
    const int eh = std::clamp(std::abs(height), 0, std::abs(bottom - top));
    std::vector<PointF> ring;
    // The corners run top right, top left, bottom left, bottom right, each starting at the angle
    // where the previous one stopped. The straight sides need no points of their own: they join
    // the end of one quarter to the start of the next.
    const struct {
        double l, t;
        double from;
    } corners[] = {{double(right - ew), double(top), 0.0},
                   {double(left), double(top), M_PI / 2},
                   {double(left), double(bottom - eh), M_PI},
                   {double(right - ew), double(bottom - eh), 3 * M_PI / 2}};
    for (const auto& c : corners) {
        const std::vector<PointF> quarter = EllipseArcPoints(c.l, c.t, c.l + ew, c.t + eh, c.from, M_PI / 2);
        ring.insert(ring.end(), quarter.begin(), quarter.end());
    }
    return RoundPoints(ring);
}

BOOL DrawArcShape(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, ArcKind kind,
                  bool moveCurrent)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    if (dc->worldTurns())
        return DrawTurnedArcShape(hdc, *dc, RECT{left, top, right, bottom}, POINT{x1, y1}, POINT{x2, y2}, kind,
                                  moveCurrent);
    const RECT box = SurfaceBox(*dc, left, top, right, bottom);
    const POINT s = dc->toSurface(x1, y1), e = dc->toSurface(x2, y2);
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    const double a0 = AngleOf(cx, cy, s.x, s.y);
    const double sweep = ArcSweep(a0, AngleOf(cx, cy, e.x, e.y), dc->state().arcDirection);
    const std::vector<PointF> arc = EllipseArcPoints(box.left, box.top, box.right, box.bottom, a0, sweep);
    std::vector<POINT> outline = RoundPoints(arc);
    if (kind == ArcKind::Arc) {
        // Putting the current position in front makes the connecting line part of the same stroke,
        // so a dash pattern runs on from it into the arc.
        if (moveCurrent && !outline.empty()) {
            std::vector<POINT> withStart;
            withStart.push_back(dc->toSurface(dc->state().currentPos.x, dc->state().currentPos.y));
            withStart.insert(withStart.end(), outline.begin(), outline.end());
            outline.swap(withStart);
        }
        StrokePolyline(*dc, outline, false);
        if (moveCurrent && !arc.empty()) {
            // The arc's end is in surface coordinates and currentPos is logical, so the DC origin
            // is taken off before mapping back.
            const POINT last = dc->fromDevice(LONG(std::lround(arc.back().x)) - dc->origin().x,
                                              LONG(std::lround(arc.back().y)) - dc->origin().y);
            dc->state().currentPos = last;
        }
        return TRUE;
    }
    std::vector<PointF> polygon = arc;
    if (kind == ArcKind::Pie) {
        // The centre is rounded in both lists, so that the fill and the outline meet at the same
        // corner.
        polygon.push_back(PointF{std::round(cx), std::round(cy)});
        outline.push_back(POINT{LONG(std::lround(cx)), LONG(std::lround(cy))});
    }
    // The fill goes first so that the outline ends up on top. Both fill rules agree on a shape
    // that does not cross itself, so polyFillMode is not consulted.
    FillArea(*dc, PolygonArea({polygon}, false));
    StrokePolyline(*dc, outline, true);
    return TRUE;
}

}  // namespace

// ---- pens and brushes ----
HPEN CreatePen(int style, int width, COLORREF color)
{
    if ((style & PS_STYLE_MASK) > PS_ALTERNATE)
        return nullptr;
    auto pen = std::make_unique<PenObject>(false);
    pen->width = std::max(width, 1);
    // Wide pens draw solid whatever dash style was asked for.
    int kind = style & PS_STYLE_MASK;
    if (width > 1 && kind != PS_NULL && kind != PS_INSIDEFRAME)
        kind = PS_SOLID;
    // Only the line style is stored. The cap and join bits stay zero, which ResolvePen reads as
    // round caps and round joins.
    pen->style = DWORD(kind);
    pen->color = StoredColor(color);
    return static_cast<HPEN>(Register(std::move(pen)));
}

HPEN CreatePenIndirect(const LOGPEN* plpen)
{
    return plpen ? CreatePen(int(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor) : nullptr;
}

HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle)
{
    if (!plbrush)
        return nullptr;
    const bool geometric = (iPenStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (!geometric && cWidth != 1)
        return nullptr;  // cosmetic pens are one pixel wide
    if ((iPenStyle & PS_STYLE_MASK) == PS_USERSTYLE && (!pstyle || cStyle == 0 || cStyle > 16))
        return nullptr;
    auto pen = std::make_unique<PenObject>(true);
    pen->style = iPenStyle;
    // The bound is applied while the value is still unsigned; a width beyond the int range could
    // otherwise turn negative in the cast.
    pen->width = int(std::min<DWORD>(std::max<DWORD>(cWidth, 1), kMaxPenWidth));
    pen->color = plbrush->lbStyle == BS_NULL ? 0 : StoredColor(plbrush->lbColor);
    // A null brush makes a pen that draws nothing. Only the line style bits are replaced by
    // PS_NULL, which ResolvePen reports as no outline.
    if (plbrush->lbStyle == BS_NULL)
        pen->style = (pen->style & ~DWORD(PS_STYLE_MASK)) | PS_NULL;
    if ((iPenStyle & PS_STYLE_MASK) == PS_USERSTYLE)
        pen->userStyle.assign(pstyle, pstyle + cStyle);
    return static_cast<HPEN>(Register(std::move(pen)));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_SOLID;
    brush->color = StoredColor(color);
    return static_cast<HBRUSH>(Register(std::move(brush)));
}

HBRUSH CreateHatchBrush(int iHatch, COLORREF color)
{
    if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS)
        return nullptr;
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_HATCHED;
    brush->hatch = iHatch;
    brush->color = StoredColor(color);
    return static_cast<HBRUSH>(Register(std::move(brush)));
}

HBRUSH CreatePatternBrush(HBITMAP hbm)
{
    BitmapObject* bitmap = Lookup<BitmapObject>(hbm, OBJ_BITMAP);
    if (!bitmap)
        return nullptr;
    // The brush keeps its own copy: the bitmap may be deleted right after.
    const Surface& s = *bitmap->surface;
    auto copy = Surface::create(s.width(), s.height(), s.bitsPerPixel(), true);
    if (!copy)
        return nullptr;
    for (int y = 0; y < s.height(); ++y)
        std::copy_n(s.row(y), s.stride(), copy->row(y));
    // The copied pixel values only make sense with the palette, the colour masks and the
    // monochrome mark they were written for, so these travel along.
    copy->palette() = s.palette();
    copy->setMasks(s.redMask(), s.greenMask(), s.blueMask());
    if (s.isMonochromeDdb())
        copy->markMonochromeDdb();
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_PATTERN;
    brush->pattern = std::move(copy);
    return static_cast<HBRUSH>(Register(std::move(brush)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    if (!plbrush)
        return nullptr;
    // lbHatch changes meaning with the style: a hatch index, a bitmap handle or a pointer to a
    // packed DIB. Styles not listed here give nullptr.
    switch (plbrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(plbrush->lbColor);
    case BS_HATCHED: return CreateHatchBrush(int(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    case BS_DIBPATTERNPT: return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(plbrush->lbHatch), DIB_RGB_COLORS);
    case BS_NULL: {
        auto brush = std::make_unique<BrushObject>();
        brush->style = BS_NULL;
        return static_cast<HBRUSH>(Register(std::move(brush)));
    }
    default: return nullptr;
    }
}

HBRUSH CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage)
{
    const auto* info = static_cast<const BITMAPINFO*>(lpPackedDIB);
    if (!info)
        return nullptr;
    void* bits = nullptr;
    // A packed DIB holds header, colour data and pixels in one block. A temporary section is made
    // from the header, the pixels are copied into it, and CreatePatternBrush then turns it into a
    // brush.
    HBITMAP section = CreateDIBSection(nullptr, info, iUsage, &bits, nullptr, 0);
    if (!section)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    size_t offset = h.biSize;
    // The three 4-byte masks follow the header only when it is the plain 40-byte one; longer
    // headers hold them in their own fields.
    if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER))
        offset += 12;
    // A biClrUsed of 0 means a full table. At 8 bits that is 256 entries of 4 bytes, so after a
    // 40-byte header the pixels start at 40 + 1024 = 1064.
    if (h.biBitCount <= 8)
        offset += sizeof(RGBQUAD) * (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount));
    // A negative biHeight marks a top-down image, so only its magnitude counts. The rows can be
    // copied as one block because the section was created from the same header.
    const size_t bytes = size_t(Surface::strideFor(h.biWidth, h.biBitCount)) * size_t(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    std::copy_n(static_cast<const uint8_t*>(lpPackedDIB) + offset, bytes, static_cast<uint8_t*>(bits));
    HBRUSH brush = CreatePatternBrush(section);
    if (BrushObject* b = Lookup<BrushObject>(brush, OBJ_BRUSH))
        b->style = BS_DIBPATTERNPT;
    // The brush has its own copy of the pixels, so the section is no longer needed. It is deleted
    // even when no brush could be made, as nothing else holds its handle.
    DeleteObject(section);
    return brush;
}

// ---- lines ----
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // The replay passes nullptr, because the caller's lppt is meant for this call alone. The old
    // position is stored there before the new one replaces it.
    RecordScope record(*dc, [&] { return Simple(*dc, "MoveToEx", {x, y}, [x, y](HDC h) { MoveToEx(h, x, y, nullptr); }); });
    if (lppt)
        *lppt = dc->state().currentPos;
    dc->state().currentPos = POINT{x, y};
    RecordMoveTo(*dc, POINT{x, y});
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    RecordScope record(*dc, [&] { return Simple(*dc, "LineTo", {x, y}, [x, y](HDC h) { LineTo(h, x, y); }); });
    const POINT from = dc->state().currentPos;
    const POINT to{x, y};
    // The line is drawn only when no path is open, but the current position moves either way. With
    // a thin pen the end pixel is left out, and a following LineTo starts on it.
    if (!RecordLinesTo(*dc, &to, 1))
        StrokePolyline(*dc, {dc->toSurface(from.x, from.y), dc->toSurface(x, y)}, false);
    dc->state().currentPos = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !apt || cpt < 2 || cpt > kMaxPoints)
        return FALSE;
    // The points are copied into the closure, so that a replay does not depend on the caller's
    // array.
    RecordScope record(*dc, [&] {
        std::vector<POINT> pts(apt, apt + cpt);
        return Simple(*dc, "Polyline", Flatten(pts), [pts](HDC h) { Polyline(h, pts.data(), int(pts.size())); });
    });
    // Without an open path RecordMoveTo returns false, the second call is not made and the line is
    // drawn. Unlike PolylineTo, this function does not itself read or set currentPos.
    if (RecordMoveTo(*dc, apt[0]) && RecordLinesTo(*dc, apt + 1, size_t(cpt - 1)))
        return TRUE;
    StrokePolyline(*dc, ToSurface(*dc, apt, size_t(cpt)), false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !apt || cpt == 0 || cpt > DWORD(kMaxPoints))
        return FALSE;
    if (RecordLinesTo(*dc, apt, cpt)) {
        dc->state().currentPos = apt[cpt - 1];
        return TRUE;
    }
    // The current position becomes the first point. It is kept in logical coordinates and must be
    // mapped like the others.
    std::vector<POINT> pts{dc->toSurface(dc->state().currentPos.x, dc->state().currentPos.y)};
    for (DWORD i = 0; i < cpt; ++i)
        pts.push_back(dc->toSurface(apt[i].x, apt[i].y));
    StrokePolyline(*dc, pts, false);
    dc->state().currentPos = apt[cpt - 1];
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !apt || !asz)
        return FALSE;
    size_t at = 0;
    for (DWORD i = 0; i < csz; ++i) {
        // Counts are checked as the loop reaches them, so lines that come before a bad count have
        // already been drawn or recorded when FALSE is returned.
        if (asz[i] < 2 || at + asz[i] > size_t(kMaxPoints))
            return FALSE;
        if (!RecordMoveTo(*dc, apt[at]) || !RecordLinesTo(*dc, apt + at + 1, asz[i] - 1))
            StrokePolyline(*dc, ToSurface(*dc, apt + at, asz[i]), false);
        at += asz[i];
    }
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !apt || !asz || csz <= 0)
        return FALSE;
    RecordScope record(*dc, [&] {
        std::vector<INT> sizes(asz, asz + csz);
        size_t total = 0;
        // The counts have not been validated at this point, so negative ones are taken as 0 and
        // the total is capped before the points are copied.
        for (INT n : sizes)
            total += size_t(std::clamp(n, 0, kMaxPoints));
        std::vector<POINT> pts(apt, apt + std::min(total, size_t(kMaxPoints)));
        return Simple(*dc, csz == 1 ? "Polygon" : "PolyPolygon", Flatten(pts), [pts, sizes](HDC h) {
            PolyPolygon(h, pts.data(), sizes.data(), int(sizes.size()));
        });
    });
    std::vector<std::vector<PointF>> polygons;
    std::vector<std::vector<POINT>> outlines;
    size_t at = 0;
    for (int i = 0; i < csz; ++i) {
        // Drawing waits until all counts have passed, so a bad one returns FALSE with nothing
        // painted. Two points are accepted: they get an outline, but PolygonArea needs three to
        // fill.
        if (asz[i] < 2 || at + size_t(asz[i]) > size_t(kMaxPoints))
            return FALSE;
        if (RecordPolygon(*dc, apt + at, size_t(asz[i]))) {
            at += size_t(asz[i]);
            continue;
        }
        std::vector<POINT> pts = ToSurface(*dc, apt + at, size_t(asz[i]));
        std::vector<PointF> poly;
        for (const POINT& p : pts)
            poly.push_back(PointF{double(p.x), double(p.y)});
        polygons.push_back(std::move(poly));
        outlines.push_back(std::move(pts));
        at += size_t(asz[i]);
    }
    if (polygons.empty())
        return TRUE;  // recorded into the open path
    // All polygons go into one call so that the fill mode can relate them to each other. With the
    // alternate rule, a square inside a larger square becomes a hole; filled one by one, both
    // would be solid.
    FillArea(*dc, PolygonArea(polygons, dc->state().polyFillMode == WINDING));
    for (const auto& outline : outlines)
        StrokePolyline(*dc, outline, true);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt)
{
    return PolyPolygon(hdc, apt, &cpt, 1);
}

namespace {
std::vector<POINT> FlattenedBezier(const DeviceContext& dc, POINT start, const POINT* apt, DWORD cpt)
{
    std::vector<PointF> pts;
    PointF p0{double(start.x), double(start.y)};
    pts.push_back(p0);
    // Each curve takes two control points and an end point, and starts where the previous one
    // ended. The points are mapped before flattening, so the tolerance in Subdivide applies to
    // surface pixels.
    for (DWORD i = 0; i + 2 < cpt; i += 3) {
        const POINT a = dc.toSurface(apt[i].x, apt[i].y), b = dc.toSurface(apt[i + 1].x, apt[i + 1].y),
                    c = dc.toSurface(apt[i + 2].x, apt[i + 2].y);
        const PointF p3{double(c.x), double(c.y)};
        FlattenBezier(p0, PointF{double(a.x), double(a.y)}, PointF{double(b.x), double(b.y)}, p3, pts);
        p0 = p3;
    }
    return RoundPoints(pts);
}
}  // namespace

BOOL PolyBezier(HDC hdc, const POINT* apt, DWORD cpt)
{
    DeviceContext* dc = LookupDc(hdc);
    // One start point plus three points per curve: 4, 7, 10 and so on are valid counts.
    if (!dc || !apt || cpt < 4 || (cpt - 1) % 3 != 0 || cpt > DWORD(kMaxPoints))
        return FALSE;
    RecordScope record(*dc, [&] {
        std::vector<POINT> pts(apt, apt + cpt);
        return Simple(*dc, "PolyBezier", Flatten(pts), [pts](HDC h) { PolyBezier(h, pts.data(), DWORD(pts.size())); });
    });
    if (RecordMoveTo(*dc, apt[0]) && RecordBeziersTo(*dc, apt + 1, cpt - 1))
        return TRUE;
    std::vector<POINT> pts = FlattenedBezier(*dc, dc->toSurface(apt[0].x, apt[0].y), apt + 1, cpt - 1);
    // The curve includes its end point, unlike a line.
    if (!pts.empty()) {
        const POINT end = pts.back();
        // Strokes with a thin pen leave out the last point, so a point one pixel further is added.
        // For an end at (10,5), the extra segment to (11,5) plots just (10,5).
        pts.push_back(POINT{end.x + 1, end.y});
        StrokePolyline(*dc, pts, false);
    }
    return TRUE;
}

BOOL PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !apt || cpt < 3 || cpt % 3 != 0 || cpt > DWORD(kMaxPoints))
        return FALSE;
    if (RecordBeziersTo(*dc, apt, cpt)) {
        dc->state().currentPos = apt[cpt - 1];
        return TRUE;
    }
    const POINT start = dc->toSurface(dc->state().currentPos.x, dc->state().currentPos.y);
    // No extra point is added here, so with a thin pen the end pixel stays undrawn, as it does in
    // LineTo.
    StrokePolyline(*dc, FlattenedBezier(*dc, start, apt, cpt), false);
    dc->state().currentPos = apt[cpt - 1];
    return TRUE;
}

// ---- closed shapes ----
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    RecordScope record(*dc, [&] {
        return Simple(*dc, "Rectangle", {left, top, right, bottom},
                      [=](HDC h) { Rectangle(h, left, top, right, bottom); });
    });
    if (dc->recordingPath() || dc->worldTurns()) {
        // A turned rectangle is a polygon; the advanced mode includes the far edges.
        const int inset = dc->state().graphicsMode == GM_ADVANCED ? 0 : 1;
        const POINT corners[4] = {{left, top}, {right - inset, top}, {right - inset, bottom - inset},
                                  {left, bottom - inset}};
        return Polygon(hdc, corners, 4);
    }
    const BOOL ok = DrawBoxShape(hdc, left, top, right, bottom, [](const RECT& r, int) { return Region(r); });
    const PenInfo pen = ResolvePen(*dc);
    // DrawBoxShape has filled only the interior for a dashed pen. Dashes imply a width of 1, so
    // the outline follows the border pixels of the original box; right and bottom are exclusive,
    // hence the - 1.
    if (!pen.null && !pen.dashes.empty()) {
        const RECT b = SurfaceBox(*dc, left, top, right, bottom);
        StrokePolyline(*dc, {{b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1}, {b.left, b.bottom - 1}},
                       true);
    }
    return ok;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    RecordScope record(*dc, [&] {
        return Simple(*dc, "Ellipse", {left, top, right, bottom}, [=](HDC h) { Ellipse(h, left, top, right, bottom); });
    });
    if (RecordEllipse(*dc, left, top, right, bottom))
        return TRUE;
    if (dc->worldTurns()) {
        // Turned: the outline through the world transform, as a polygon.
        const std::vector<PointF> ring = EllipseArcPoints(left, top, right, bottom, 0, 2 * M_PI);
        std::vector<POINT> corners = RoundPoints(ring);
        return Polygon(hdc, corners.data(), int(corners.size()));
    }
    const BOOL ok = DrawBoxShape(hdc, left, top, right, bottom,
                                 [](const RECT& r, int) { return EllipseArea(r.left, r.top, r.right, r.bottom); });
    const PenInfo pen = ResolvePen(*dc);
    if (!pen.null && !pen.dashes.empty()) {
        const RECT b = SurfaceBox(*dc, left, top, right, bottom);
        // A sweep of 2 pi traces the whole ellipse through the centres of the border pixels, for
        // the dashes that DrawBoxShape leaves to its caller.
        StrokePolyline(*dc, RoundPoints(EllipseArcPoints(b.left, b.top, b.right, b.bottom, 0, 2 * M_PI)), true);
    }
    return ok;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    RecordScope record(*dc, [&] {
        return Simple(*dc, "RoundRect", {left, top, right, bottom, width, height},
                      [=](HDC h) { RoundRect(h, left, top, right, bottom, width, height); });
    });
    if (dc->worldTurns()) {
        const std::vector<POINT> outline = RoundRectOutline(left, top, right, bottom, width, height);
        return Polygon(hdc, outline.data(), int(outline.size()));
    }
    const int ew = dc->scaleX(width), eh = dc->scaleY(height);
    // The inner corners lose the pen width on both sides, to follow the outer ones: a 20-pixel
    // corner ellipse with a 3-pixel pen becomes 20 - 2 * 3 = 14 inside.
    return DrawBoxShape(hdc, left, top, right, bottom, [ew, eh](const RECT& r, int inset) {
        return RoundRectArea(r.left, r.top, r.right, r.bottom, ew - 2 * inset, eh - 2 * inset);
    });
}

BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // An arc is an open line: the brush is not used, and the current position is neither joined to
    // it nor moved.
    return DrawArcShape(hdc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Arc, false);
}

BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    // The last argument makes the stroke start at the current position and leaves that position at
    // the end of the arc.
    return DrawArcShape(hdc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Arc, true);
}

BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return DrawArcShape(hdc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Chord, false);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    // The two radial points only set the start and end angles; their distance from the centre does
    // not matter.
    return DrawArcShape(hdc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Pie, false);
}
