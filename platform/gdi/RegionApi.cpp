// Region objects and the DC's clip region.
#include <algorithm>
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Scan.h"

using namespace marlevo::gdi;

namespace {
// Limits the total over all polygons of one call, not each polygon.
constexpr int kMaxPolygonPoints = 1 << 20;

// The object table takes ownership of the new object; the caller holds only the handle.
HRGN MakeRegion(Region region)
{
    auto object = std::make_unique<RegionObject>();
    object->region = std::move(region);
    return static_cast<HRGN>(Register(std::move(object)));
}

// Gives a borrowed pointer into the table's object, or null if the handle is not a region. Writing
// through it changes the region behind the handle.
Region* RegionOf(HRGN h)
{
    RegionObject* object = Lookup<RegionObject>(h, OBJ_REGION);
    return object ? &object->region : nullptr;
}

// Corners may come in any order: 10,10,0,0 gives the same rectangle as 0,0,10,10. Without this,
// reversed corners would make an empty region.
RECT Ordered(int x1, int y1, int x2, int y2)
{
    return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A region in logical coordinates of a DC, as surface pixels.
Region ToSurface(const DeviceContext& dc, const Region& logical)
{
    // With no scaling, moving the whole region by the DC origin is enough and keeps its rectangles
    // as they are.
    if (dc.isIdentityTransform()) {
        Region r(logical);
        r.offset(dc.origin().x, dc.origin().y);
        return r;
    }
    // Each rectangle is mapped on its own. A mirrored mapping swaps corners, so they are ordered
    // again, and scaling down can make rectangles overlap or vanish, so fromRects merges them and
    // drops the empty ones.
    std::vector<RECT> out;
    for (const RECT& r : logical.rects()) {
        const POINT a = dc.toSurface(r.left, r.top), b = dc.toSurface(r.right, r.bottom);
        out.push_back(Ordered(a.x, a.y, b.x, b.y));
    }
    return Region::fromRects(out);
}

// Clip regions are kept in device coordinates (the DC origin excluded).
Region DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    const POINT a = dc.toDevice(left, top), b = dc.toDevice(right, bottom);
    return Region(Ordered(a.x, a.y, b.x, b.y));
}

// Returns a copy that callers can change freely. With no clip set, the starting point is the whole
// device area, so that excluding or intersecting a rectangle has something to work on.
Region CurrentClipOrAll(DeviceContext& dc)
{
    if (dc.state().hasClip)
        return dc.state().clip;
    const SIZE size = dc.deviceSize();
    return Region(RECT{0, 0, size.cx, size.cy});
}

// Reports the DC's effective clip, not the region stored in its state. Callers that change the
// state call invalidateClip first, so the answer reflects the change.
int ClipResult(DeviceContext& dc)
{
    return dc.clip().complexity();
}
}  // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return MakeRegion(Region(Ordered(x1, y1, x2, y2)));
}

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    const RECT r = Ordered(x1, y1, x2, y2);
    return MakeRegion(EllipseArea(r.left, r.top, r.right, r.bottom));
}

HRGN CreateEllipticRgnIndirect(const RECT* lprect)
{
    return lprect ? CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h)
{
    const RECT r = Ordered(x1, y1, x2, y2);
    return MakeRegion(RoundRectArea(r.left, r.top, r.right, r.bottom, w, h));
}

HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode)
{
    if (!pptl || !pc || cPoly <= 0)
        return nullptr;
    std::vector<std::vector<PointF>> polygons;
    // Index of the current polygon's first point in the shared array. With counts 3 and 4, the
    // second polygon reads points 3 to 6.
    size_t at = 0;
    for (int i = 0; i < cPoly; ++i) {
        // Checked before any point of this polygon is read. A negative count or a total over the
        // limit drops the whole call.
        if (pc[i] < 0 || at + size_t(pc[i]) > size_t(kMaxPolygonPoints))
            return nullptr;
        std::vector<PointF> poly;
        for (int k = 0; k < pc[i]; ++k)
            poly.push_back(PointF{double(pptl[at + size_t(k)].x), double(pptl[at + size_t(k)].y)});
        polygons.push_back(std::move(poly));
        at += size_t(pc[i]);
    }
    // Any mode other than WINDING is passed on as false.
    return MakeRegion(PolygonArea(polygons, iMode == WINDING));
}

HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode)
{
    return CreatePolyPolygonRgn(pptl, &cPoint, 1, iMode);
}

HRGN ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData)
{
    if (lpx || !lpData || lpData->rdh.iType != RDH_RECTANGLES)
        return nullptr;  // transformed regions are not used by the system
    // The size stated by the caller must cover the header and all rectangles before any are read.
    // With a 32-byte header and 16-byte rectangles, three need 80 bytes. The size_t cast keeps the
    // product from wrapping in 32 bits where size_t is wider.
    if (nCount < sizeof(RGNDATAHEADER) + size_t(lpData->rdh.nCount) * sizeof(RECT))
        return nullptr;
    std::vector<RECT> rects(lpData->rdh.nCount);
    std::memcpy(rects.data(), lpData->Buffer, rects.size() * sizeof(RECT));
    // The rectangles may overlap or come in any order, since fromRects merges them.
    return MakeRegion(Region::fromRects(rects));
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    Region* dst = RegionOf(hrgnDst);
    Region* a = RegionOf(hrgnSrc1);
    if (!dst || !a)
        return ERROR;
    // A copy needs only the first source, so the second handle is not looked at and may be null.
    if (iMode == RGN_COPY) {
        *dst = *a;
        return dst->complexity();
    }
    Region* b = RegionOf(hrgnSrc2);
    if (!b)
        return ERROR;
    // Worked out in a separate region, so the destination may also be either source. An unknown
    // mode returns before the destination is touched.
    Region result(*a);
    switch (iMode) {
    case RGN_AND: result.intersect(*b); break;
    case RGN_OR: result.unite(*b); break;
    case RGN_XOR: result.exclusiveOr(*b); break;
    // The order matters here: the second region is taken away from the first.
    case RGN_DIFF: result.subtract(*b); break;
    default: return ERROR;
    }
    *dst = std::move(result);
    return dst->complexity();
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    Region* r = RegionOf(hrgn);
    if (!r)
        return FALSE;
    r->setRect(Ordered(left, top, right, bottom));
    return TRUE;
}

int OffsetRgn(HRGN hrgn, int x, int y)
{
    Region* r = RegionOf(hrgn);
    if (!r)
        return ERROR;
    r->offset(x, y);
    return r->complexity();
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    Region* r = RegionOf(hrgn);
    if (!r || !lprc)
        return ERROR;
    *lprc = r->bounds();
    return r->complexity();
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    Region* r = RegionOf(hrgn);
    return r && r->contains(x, y);
}

// True if any part of the rectangle lies in the region; it need not be covered.
BOOL RectInRegion(HRGN hrgn, const RECT* lprect)
{
    Region* r = RegionOf(hrgn);
    if (!r || !lprect)
        return FALSE;
    return r->intersectsRect(Ordered(lprect->left, lprect->top, lprect->right, lprect->bottom));
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    Region* a = RegionOf(hrgn1);
    Region* b = RegionOf(hrgn2);
    if (!a || !b)
        return ERROR;
    return *a == *b;
}

// Meant to be called twice: with a null buffer it returns the bytes needed, then with a buffer of
// that size it fills it and returns the same number. A buffer that is too small gets nothing and
// gives 0. ExtCreateRegion accepts the result.
DWORD GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData)
{
    Region* r = RegionOf(hrgn);
    if (!r)
        return 0;
    const std::vector<RECT> rects = r->rects();
    const DWORD size = DWORD(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    if (!lpRgnData)
        return size;
    if (nCount < size)
        return 0;
    lpRgnData->rdh.dwSize = sizeof(RGNDATAHEADER);
    lpRgnData->rdh.iType = RDH_RECTANGLES;
    lpRgnData->rdh.nCount = DWORD(rects.size());
    lpRgnData->rdh.nRgnSize = DWORD(rects.size() * sizeof(RECT));
    lpRgnData->rdh.rcBound = r->bounds();
    // An empty region yields the header alone, with a count of 0.
    if (!rects.empty()) std::memcpy(lpRgnData->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return size;
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr)
{
    DeviceContext* dc = LookupDc(hdc);
    Region* r = RegionOf(hrgn);
    if (!dc || !r || !Lookup<BrushObject>(hbr, OBJ_BRUSH))
        return FALSE;
    const Region area = ToSurface(*dc, *r);
    const PaintSource source = ResolveBrush(*dc, hbr);
    int count = 0;
    // The pointer refers into area, which therefore has to stay alive and unchanged until the loop
    // ends.
    const RECT* rects = area.data(&count);
    for (int i = 0; i < count; ++i)
        FillRectRop3(*dc, rects[i], source, 0xF0);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = LookupDc(hdc);
    return dc ? FillRgn(hdc, hrgn, static_cast<HBRUSH>(dc->state().brush)) : FALSE;
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h)
{
    DeviceContext* dc = LookupDc(hdc);
    Region* r = RegionOf(hrgn);
    // Besides being meaningless as a frame, a zero w or h would make the loops below step by 0 and
    // never end.
    if (!dc || !r || w <= 0 || h <= 0 || !Lookup<BrushObject>(hbr, OBJ_BRUSH))
        return FALSE;
    // The frame is the region minus the region shrunk by w and h: a pixel stays inside
    // when the region holds all pixels within w columns and h rows of it.
    Region inner(*r);
    // Each axis takes three shifts, back, none and forward, so nine shifted copies are
    // intersected. For a 10 by 10 square with w = 2 and h = 1, inner becomes columns 2-7 and rows
    // 1-8, 48 pixels, and the frame is the other 52.
    for (int dx = -w; dx <= w; dx += w) {
        for (int dy = -h; dy <= h; dy += h) {
            Region shifted(*r);
            shifted.offset(dx, dy);
            inner.intersect(shifted);
        }
    }
    Region frame(*r);
    frame.subtract(inner);
    // The frame is built in logical units and mapped afterwards, so its thickness scales with the
    // DC.
    const Region area = ToSurface(*dc, frame);
    const PaintSource source = ResolveBrush(*dc, hbr);
    int count = 0;
    const RECT* rects = area.data(&count);
    for (int i = 0; i < count; ++i)
        FillRectRop3(*dc, rects[i], source, 0xF0);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = LookupDc(hdc);
    Region* r = RegionOf(hrgn);
    if (!dc || !r)
        return FALSE;
    // The region's rectangles do not overlap, even after mapping, so each pixel is inverted once.
    // A second pass over a pixel would turn it back.
    const Region area = ToSurface(*dc, *r);
    int count = 0;
    const RECT* rects = area.data(&count);
    for (int i = 0; i < count; ++i)
        FillRectRop3(*dc, rects[i], PaintSource::none(), 0x55);
    return TRUE;
}

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return ERROR;
    DcState& st = dc->state();
    // A null region with RGN_COPY removes the clip altogether; no other mode accepts null.
    if (!hrgn) {
        if (mode != RGN_COPY)
            return ERROR;
        st.hasClip = false;
        st.clip.clear();
        dc->invalidateClip();
        return ClipResult(*dc);
    }
    Region* r = RegionOf(hrgn);
    if (!r)
        return ERROR;
    // The region passed is in device coordinates, as documented.
    Region result = mode == RGN_COPY ? *r : CurrentClipOrAll(*dc);
    // Works on a local copy, so an unknown mode returns with the DC's clip unchanged.
    switch (mode) {
    case RGN_COPY: break;
    case RGN_AND: result.intersect(*r); break;
    case RGN_OR: result.unite(*r); break;
    case RGN_XOR: result.exclusiveOr(*r); break;
    case RGN_DIFF: result.subtract(*r); break;
    default: return ERROR;
    }
    st.clip = std::move(result);
    // Set even if the result is empty: an empty clip hides all drawing, while no clip lets the
    // whole device area through.
    st.hasClip = true;
    dc->invalidateClip();
    return ClipResult(*dc);
}

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    return ExtSelectClipRgn(hdc, hrgn, RGN_COPY);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return ERROR;
    // The first call on an unclipped DC starts from the full device area and turns it into an
    // explicit clip. Later calls can only narrow it further.
    Region result = CurrentClipOrAll(*dc);
    result.intersect(DeviceRect(*dc, left, top, right, bottom));
    dc->state().clip = std::move(result);
    dc->state().hasClip = true;
    dc->invalidateClip();
    return ClipResult(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return ERROR;
    Region result = CurrentClipOrAll(*dc);
    // On an unscaled, unclipped 100 by 100 DC, excluding 0,0,100,50 leaves rows 50 to 99.
    result.subtract(DeviceRect(*dc, left, top, right, bottom));
    dc->state().clip = std::move(result);
    dc->state().hasClip = true;
    dc->invalidateClip();
    return ClipResult(*dc);
}

int OffsetClipRgn(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return ERROR;
    if (dc->state().hasClip) {
        // The amounts are distances, not positions, so they are scaled without adding any origin.
        // With no clip set there is nothing to move.
        dc->state().clip.offset(dc->scaleX(x), dc->scaleY(y));
        dc->invalidateClip();
    }
    return ClipResult(*dc);
}

int GetClipBox(HDC hdc, LPRECT lprect)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !lprect)
        return ERROR;
    const Region& clip = dc->clip();
    RECT b = clip.bounds();
    // The effective clip is in surface pixels, so the DC origin is taken off to reach device
    // coordinates, which fromDevice expects. Corners are ordered again because a mirrored mapping
    // swaps them.
    b.left -= dc->origin().x;
    b.right -= dc->origin().x;
    b.top -= dc->origin().y;
    b.bottom -= dc->origin().y;
    // Back to logical coordinates.
    const POINT a = dc->fromDevice(b.left, b.top), c = dc->fromDevice(b.right, b.bottom);
    *lprect = clip.empty() ? RECT{0, 0, 0, 0} : Ordered(a.x, a.y, c.x, c.y);
    return clip.complexity();
}

// Copies the explicitly set clip, in device coordinates, into the caller's region and returns 1.
// It returns 0 with the region untouched if no clip is set, and -1 for a bad handle.
int GetClipRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = LookupDc(hdc);
    Region* r = RegionOf(hrgn);
    if (!dc || !r)
        return -1;
    if (!dc->state().hasClip)
        return 0;
    *r = dc->state().clip;
    return 1;
}

// An unknown DC gives -1, which is distinct from the 0 and 1 of a real answer.
BOOL PtVisible(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return -1;
    const POINT p = dc->toSurface(x, y);
    return dc->clip().contains(p.x, p.y);
}

// Tests the clip region itself, not its bounding box, so a rectangle lying wholly in a hole of the
// clip is not visible.
BOOL RectVisible(HDC hdc, const RECT* lprect)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !lprect)
        return FALSE;
    const POINT a = dc->toSurface(lprect->left, lprect->top), b = dc->toSurface(lprect->right, lprect->bottom);
    return dc->clip().intersectsRect(Ordered(a.x, a.y, b.x, b.y));
}
