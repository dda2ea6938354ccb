// World transforms, paths and PlgBlt. A path keeps device points with their
// PT_* types; filling, stroking and regions flatten the curves and go through
// the same polygon scan and pen strokes as the shape calls.
#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/ShapeDraw.h"

using namespace marlevo::gdi;

namespace {

// Append drops points beyond this count without reporting it.
constexpr size_t kMaxPathPoints = size_t(1) << 20;

// Works in double so that products of floats neither overflow nor lose small differences early.
// NaN and infinite results fail the finite test; a uniform scale of 1e-7 gives about 1e-14 and is
// refused as well.
bool Invertible(const XFORM& x)
{
    const double det = double(x.eM11) * x.eM22 - double(x.eM12) * x.eM21;
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

bool IsIdentity(const XFORM& x)
{
    return x.eM11 == 1.0f && x.eM12 == 0.0f && x.eM21 == 0.0f && x.eM22 == 1.0f && x.eDx == 0.0f && x.eDy == 0.0f;
}

// a then b.
XFORM Multiply(const XFORM& a, const XFORM& b)
{
    // Points are row vectors: x' = x * eM11 + y * eM21 + eDx. The order therefore matters: if a
    // shifts by 10 and b doubles, eDx is 10 * 2 = 20, while the other order gives 10.
    XFORM r;
    r.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
    r.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
    r.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
    r.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
    r.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
    r.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
    return r;
}

// Change the world matrix through here, so that the worldIsIdentity flag can't fall out of step
// with it.
void SetWorld(DeviceContext& dc, const XFORM& x)
{
    dc.state().world = x;
    dc.state().worldIsIdentity = IsIdentity(x);
}

// points and types must stay the same length, since readers index both with one counter; a full
// path therefore skips both pushes.
void Append(GdiPath& path, POINT device, BYTE type)
{
    if (path.points.size() >= kMaxPathPoints)
        return;
    path.points.push_back(device);
    path.types.push_back(type);
}

// A line or curve needs a figure to continue: the current position starts one.
void EnsureFigure(DeviceContext& dc, GdiPath& path)
{
    // The start is needed after CloseFigure as well as in an empty path. It is converted to device
    // units now, so a later change of transform doesn't move points already recorded.
    if (path.types.empty() || (path.types.back() & PT_CLOSEFIGURE)) {
        const POINT at = dc.state().currentPos;
        Append(path, dc.toDevice(at.x, at.y), PT_MOVETO);
    }
}

struct Figure {
    std::vector<PointF> points;  // surface coordinates, curves flattened
    bool closed = false;
};

// Splits the path at each PT_MOVETO and replaces curves by line points. A figure's first point is
// stored as it is; each curve then takes three entries, two control points and an end point,
// starting from the last point stored.
std::vector<Figure> Figures(const DeviceContext& dc, const GdiPath& path)
{
    std::vector<Figure> figures;
    auto surface = [&dc](POINT device) {
        const POINT s = dc.deviceToSurface(device);
        return PointF{double(s.x), double(s.y)};
    };
    for (size_t i = 0; i < path.points.size(); ++i) {
        // The close flag shares the byte with the type: a closing line is 0x03 and must compare as
        // PT_LINETO, 0x02.
        const BYTE type = path.types[i] & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO || figures.empty())
            figures.push_back(Figure{});
        Figure& f = figures.back();
        // An incomplete triple at the end of the path, or a curve without a start point, falls to
        // the else branch and its points are joined by lines.
        if (type == PT_BEZIERTO && i + 2 < path.points.size() && !f.points.empty()) {
            // Held as a copy, because f.points grows during the flattening and a reference into it
            // could dangle.
            const PointF p0 = f.points.back();
            FlattenBezier(p0, surface(path.points[i]), surface(path.points[i + 1]), surface(path.points[i + 2]),
                          f.points);
            // Together with the loop's own step this passes all three curve points.
            i += 2;
        } else {
            f.points.push_back(surface(path.points[i]));
        }
        // Must come after the skip above: for a curve, i now stands on its end point, which is the
        // one that carries the close flag.
        if (path.types[i] & PT_CLOSEFIGURE)
            f.closed = true;
    }
    return figures;
}

// Gives the path only once EndPath has closed it. dc is set even when the result is null, and may
// then be null itself. The pointer refers to the DC's own path, so discarding that path empties
// what it shows.
GdiPath* ClosedPath(HDC hdc, DeviceContext*& dc)
{
    dc = LookupDc(hdc);
    if (!dc || dc->path().state != GdiPath::State::Closed)
        return nullptr;
    return &dc->path();
}

Region PathArea(const DeviceContext& dc, const GdiPath& path)
{
    std::vector<std::vector<PointF>> polygons;
    // Single points enclose nothing and are left out. The closed flag isn't consulted, so open
    // figures count towards the area too.
    for (Figure& f : Figures(dc, path))
        if (f.points.size() >= 2)
            polygons.push_back(std::move(f.points));
    return PolygonArea(polygons, dc.state().polyFillMode == WINDING);
}

void StrokeFigures(DeviceContext& dc, const GdiPath& path)
{
    // Unlike the area, the outline respects the flag: only a closed figure gets the line from its
    // last point back to its first.
    for (const Figure& f : Figures(dc, path))
        StrokePolyline(dc, RoundPoints(f.points), f.closed);
}

void Discard(GdiPath& path)
{
    path = GdiPath{};
}

}  // namespace

// ---- recording (called by the shape calls) ----
bool marlevo::gdi::RecordMoveTo(DeviceContext& dc, POINT p)
{
    // All the Record functions return false when no path is being recorded, which tells the caller
    // that the points were not taken.
    GdiPath* path = dc.recordingPath();
    if (!path)
        return false;
    Append(*path, dc.toDevice(p.x, p.y), PT_MOVETO);
    return true;
}

namespace {

// Lines or curve points continuing the current figure.
bool RecordPointsTo(DeviceContext& dc, const POINT* pts, size_t count, BYTE type)
{
    GdiPath* path = dc.recordingPath();
    if (!path)
        return false;
    // Must run before the points are added, so that they continue from a start point. This happens
    // even for a count of 0.
    EnsureFigure(dc, *path);
    for (size_t i = 0; i < count; ++i)
        Append(*path, dc.toDevice(pts[i].x, pts[i].y), type);
    return true;
}

}  // namespace

bool marlevo::gdi::RecordLinesTo(DeviceContext& dc, const POINT* pts, size_t count)
{
    if (!RecordPointsTo(dc, pts, count, PT_LINETO))
        return false;
    // Kept in logical units, as given. EnsureFigure converts it if the next line has to start a
    // new figure.
    if (count)
        dc.state().currentPos = pts[count - 1];
    return true;
}

bool marlevo::gdi::RecordBeziersTo(DeviceContext& dc, const POINT* pts, size_t count)
{
    // Unlike RecordLinesTo, this leaves the current position unchanged. Points are expected in
    // threes, because Figures reads them that way.
    return RecordPointsTo(dc, pts, count, PT_BEZIERTO);
}

bool marlevo::gdi::RecordPolygon(DeviceContext& dc, const POINT* pts, size_t count)
{
    GdiPath* path = dc.recordingPath();
    // With no points nothing is added, but the result still says whether a path is recording.
    if (!path || count == 0)
        return path != nullptr;
    Append(*path, dc.toDevice(pts[0].x, pts[0].y), PT_MOVETO);
    for (size_t i = 1; i < count; ++i)
        Append(*path, dc.toDevice(pts[i].x, pts[i].y), PT_LINETO);
    path->types.back() |= PT_CLOSEFIGURE;
    return true;
}

bool marlevo::gdi::RecordEllipse(DeviceContext& dc, int left, int top, int right, int bottom)
{
    GdiPath* path = dc.recordingPath();
    if (!path)
        return false;
    // Four quarter curves with the usual circle constant; the compatible mode
    // leaves out the right and bottom edges, as the drawn shapes do.
    if (dc.state().graphicsMode != GM_ADVANCED) {
        // A box from 0 to 11 becomes 0 to 10, giving a centre of 5 and a radius of 5.
        --right;
        --bottom;
    }
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0, k = 0.5522847498;
    // Starts at the rightmost point and runs over the top, the left and the bottom back to the
    // start. With centre and radius 5, the first control point is (10, 5 - 2.76), which rounds to
    // (10, 2).
    const PointF pts[13] = {{cx + rx, cy},          {cx + rx, cy - k * ry}, {cx + k * rx, cy - ry}, {cx, cy - ry},
                            {cx - k * rx, cy - ry}, {cx - rx, cy - k * ry}, {cx - rx, cy},          {cx - rx, cy + k * ry},
                            {cx - k * rx, cy + ry}, {cx, cy + ry},          {cx + k * rx, cy + ry}, {cx + rx, cy + k * ry},
                            {cx + rx, cy}};
    // One start point and twelve curve points make four complete triples for Figures. Rounding
    // comes before the transform because toDevice takes whole logical units.
    for (int i = 0; i < 13; ++i) {
        const POINT device = dc.toDevice(LONG(std::lround(pts[i].x)), LONG(std::lround(pts[i].y)));
        Append(*path, device, i == 0 ? BYTE(PT_MOVETO) : BYTE(PT_BEZIERTO));
    }
    path->types.back() |= PT_CLOSEFIGURE;
    return true;
}

// ---- world transforms ----
BOOL SetWorldTransform(HDC hdc, const XFORM* lpxf)
{
    DeviceContext* dc = LookupDc(hdc);
    // All checks precede the store, so a refused matrix leaves the old one in force.
    if (!dc || !lpxf || dc->state().graphicsMode != GM_ADVANCED || !Invertible(*lpxf))
        return FALSE;
    SetWorld(*dc, *lpxf);
    return TRUE;
}

BOOL GetWorldTransform(HDC hdc, LPXFORM lpxf)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !lpxf)
        return FALSE;
    *lpxf = dc->state().world;
    return TRUE;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || dc->state().graphicsMode != GM_ADVANCED)
        return FALSE;
    switch (mode) {
    // The matrix argument isn't read here and may be null.
    case MWT_IDENTITY: SetWorld(*dc, XFORM{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}); return TRUE;
    case MWT_LEFTMULTIPLY:
    case MWT_RIGHTMULTIPLY: {
        if (!lpxf)
            return FALSE;
        // A reference into the DC's state, so the product goes into a separate variable before
        // SetWorld overwrites it.
        const XFORM& current = dc->state().world;
        // Left multiply applies the new matrix before the current one. With a current scale of 2
        // and a new shift of 10, it gives a shift of 20; right multiply gives 10.
        const XFORM result = mode == MWT_LEFTMULTIPLY ? Multiply(*lpxf, current) : Multiply(current, *lpxf);
        // The product is tested, not the argument, so two acceptable matrices whose combined scale
        // becomes too small are refused too.
        if (!Invertible(result))
            return FALSE;
        SetWorld(*dc, result);
        return TRUE;
    }
    default: return FALSE;
    }
}

// Needs no DC and accepts matrices without an inverse. The output may be one of the inputs, since
// Multiply finishes its result before the assignment.
BOOL CombineTransform(LPXFORM lpxfOut, const XFORM* lpxf1, const XFORM* lpxf2)
{
    if (!lpxfOut || !lpxf1 || !lpxf2)
        return FALSE;
    *lpxfOut = Multiply(*lpxf1, *lpxf2);
    return TRUE;
}

// ---- paths ----
BOOL BeginPath(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // Discard replaces the whole object, state included, so Open has to be set afterwards. A path
    // begun earlier is lost.
    Discard(dc->path());
    dc->path().state = GdiPath::State::Open;
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !dc->recordingPath())
        return FALSE;
    // Only the state changes; figures left open stay open.
    dc->path().state = GdiPath::State::Closed;
    return TRUE;
}

BOOL AbortPath(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    Discard(dc->path());
    return TRUE;
}

BOOL CloseFigure(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    GdiPath* path = dc ? dc->recordingPath() : nullptr;
    if (!path || path->types.empty())
        return FALSE;
    // The flag goes on the last recorded point, and the current position doesn't move. Lines that
    // follow get a new figure from EnsureFigure.
    path->types.back() |= PT_CLOSEFIGURE;
    return TRUE;
}

BOOL FlattenPath(HDC hdc)
{
    DeviceContext* dc = nullptr;
    GdiPath* path = ClosedPath(hdc, dc);
    if (!path)
        return FALSE;
    // Built aside because the old path is still being read. Closed is set so that the flattened
    // path can be used by the calls that need an ended one.
    GdiPath flat;
    flat.state = GdiPath::State::Closed;
    // Back from surface to device units: the origin (and a mirrored layout) undone.
    const POINT zero = dc->deviceToSurface(POINT{0, 0});
    const bool mirrored = (dc->state().layout & LAYOUT_RTL) != 0;
    for (const Figure& f : Figures(*dc, *path)) {
        const std::vector<POINT> pts = RoundPoints(f.points);
        for (size_t i = 0; i < pts.size(); ++i) {
            // With zero.x at 20, surface x 30 goes back to device 10. In a mirrored layout x runs
            // the other way: with zero.x at 99, surface x 89 gives 10.
            const LONG dx = mirrored ? zero.x - pts[i].x : pts[i].x - zero.x;
            Append(flat, POINT{dx, pts[i].y - zero.y}, i == 0 ? BYTE(PT_MOVETO) : BYTE(PT_LINETO));
        }
        if (f.closed && !pts.empty())
            flat.types.back() |= PT_CLOSEFIGURE;
    }
    *path = std::move(flat);
    return TRUE;
}

// Returns -1 both without an ended path and when the buffer is too small; in the second case
// nothing is written. The path stays available afterwards.
int GetPath(HDC hdc, LPPOINT apt, LPBYTE aj, int cpt)
{
    DeviceContext* dc = nullptr;
    GdiPath* path = ClosedPath(hdc, dc);
    if (!path)
        return -1;
    const int count = int(path->points.size());
    if (!apt || !aj || cpt == 0)
        return count;
    if (cpt < count)
        return -1;
    for (int i = 0; i < count; ++i) {
        // Stored points are in device units, so the logical values depend on the DC's mapping at
        // the time of this call, not of the recording.
        apt[i] = dc->fromDevice(path->points[size_t(i)].x, path->points[size_t(i)].y);
        aj[i] = path->types[size_t(i)];
    }
    return count;
}

namespace {

// Runs use on the ended path, which is used up afterwards.
template <class Use>
BOOL UseClosedPath(HDC hdc, Use use)
{
    DeviceContext* dc = nullptr;
    GdiPath* path = ClosedPath(hdc, dc);
    if (!path)
        return FALSE;
    // The path must outlive this call, hence the discard only after it. TRUE means an ended path
    // was there, not that any pixel changed.
    use(*dc, *path);
    Discard(*path);
    return TRUE;
}

}  // namespace

BOOL FillPath(HDC hdc)
{
    return UseClosedPath(hdc, [](DeviceContext& dc, const GdiPath& path) { FillArea(dc, PathArea(dc, path)); });
}

BOOL StrokePath(HDC hdc)
{
    return UseClosedPath(hdc, [](DeviceContext& dc, const GdiPath& path) { StrokeFigures(dc, path); });
}

BOOL StrokeAndFillPath(HDC hdc)
{
    return UseClosedPath(hdc, [](DeviceContext& dc, const GdiPath& path) {
        // The fill goes first so that the pen's outline lies on top of it.
        FillArea(dc, PathArea(dc, path));
        StrokeFigures(dc, path);
    });
}

HRGN PathToRegion(HDC hdc)
{
    DeviceContext* dc = nullptr;
    GdiPath* path = ClosedPath(hdc, dc);
    if (!path)
        return nullptr;
    Region area = PathArea(*dc, *path);
    const POINT zero = dc->deviceToSurface(POINT{0, 0});
    // With zero at (20, 30), an area starting at (25, 35) moves to (5, 5).
    area.offset(-zero.x, -zero.y);  // surface to device units
    Discard(*path);
    auto object = std::make_unique<RegionObject>();
    object->region = std::move(area);
    // The caller owns the returned region and has to delete it.
    return static_cast<HRGN>(Register(std::move(object)));
}

BOOL SelectClipPath(HDC hdc, int mode)
{
    HRGN region = PathToRegion(hdc);
    if (!region)
        return FALSE;
    // The result is held so that the temporary region is deleted on failure as well as on success.
    // The path is already used up either way.
    const int result = ExtSelectClipRgn(hdc, region, mode);
    DeleteObject(region);
    return result != ERROR ? TRUE : FALSE;
}

// ---- parallelogram blit ----
BOOL PlgBlt(HDC hdcDest, const POINT* lpPoint, HDC hdcSrc, int xSrc, int ySrc, int width, int height,
            HBITMAP hbmMask, int xMask, int yMask)
{
    DeviceContext* dst = LookupDc(hdcDest);
    DeviceContext* src = LookupDc(hdcSrc);
    if (!dst || !src || !lpPoint || !dst->surface() || !src->surface() || width <= 0 || height <= 0)
        return FALSE;
    const BitmapObject* maskObject = hbmMask ? Lookup<BitmapObject>(hbmMask, OBJ_BITMAP) : nullptr;
    // A mask handle that isn't a 1-bit bitmap fails the whole call instead of being ignored.
    if (hbmMask && (!maskObject || maskObject->surface->bitsPerPixel() != 1))
        return FALSE;
    const POINT p0 = dst->toSurface(lpPoint[0].x, lpPoint[0].y);
    const POINT p1 = dst->toSurface(lpPoint[1].x, lpPoint[1].y);
    const POINT p2 = dst->toSurface(lpPoint[2].x, lpPoint[2].y);
    // Destination = p0 + u * (p1 - p0) / width + v * (p2 - p0) / height; solved for u, v.
    const double ax = double(p1.x - p0.x) / width, ay = double(p1.y - p0.y) / width;
    // (ax, ay) and (bx, by) are the destination steps for one source pixel to the right and one
    // down.
    const double bx = double(p2.x - p0.x) / height, by = double(p2.y - p0.y) / height;
    const double det = ax * by - ay * bx;
    // Corners on one line, or coinciding ones, span no area and the equations have no solution.
    if (std::fabs(det) < 1e-12)
        return FALSE;
    const POINT s0 = src->toSurface(xSrc, ySrc);
    // The fourth corner follows from the other three. All four are needed for the box, since any
    // of them can be the outermost under rotation or shear.
    const LONG xs[4] = {p0.x, p1.x, p2.x, p1.x + p2.x - p0.x};
    const LONG ys[4] = {p0.y, p1.y, p2.y, p1.y + p2.y - p0.y};
    const RECT box{*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                   *std::max_element(ys, ys + 4)};
    const Surface& from = *src->surface();
    Surface& to = *dst->surface();
    ForEachClipped(*dst, box, [&](const RECT& c) {
        for (int y = c.top; y < c.bottom; ++y) {
            for (int x = c.left; x < c.right; ++x) {
                // Pixel centres decide which source pixel lands where.
                const double dx = x + 0.5 - p0.x, dy = y + 0.5 - p0.y;
                // With corners (0,0), (20,0), (0,10) and a 10 by 10 source, the steps are (2,0)
                // and (0,1) and det is 2. Pixel (5,3) has dx 5.5 and dy 3.5, so u is 2.75 and v is
                // 3.5: source pixel (2,3).
                const double u = (dx * by - dy * bx) / det, v = (dy * ax - dx * ay) / det;
                // Tested before the conversion to int, which cuts towards zero and would turn -0.3
                // into column 0.
                if (u < 0 || v < 0 || u >= width || v >= height)
                    continue;
                const int su = int(u), sv = int(v);
                if (maskObject) {
                    const Surface& m = *maskObject->surface;
                    // Points outside the mask bitmap count as 0 bits, so the destination keeps its
                    // pixel.
                    if (!m.contains(xMask + su, yMask + sv) || !m.getIndex(xMask + su, yMask + sv))
                        continue;
                }
                // Where the rectangle reaches beyond the source surface, the destination is left
                // unchanged.
                if (from.contains(s0.x + su, s0.y + sv))
                    to.setPixel(x, y, from.getPixel(s0.x + su, s0.y + sv));
            }
        }
    });
    return TRUE;
}
