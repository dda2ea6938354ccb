// Block transfers, pattern fills and the rectangle helpers, in logical coordinates.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Blit.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/Rop.h"

using namespace marlevo::gdi;

namespace {

// A rectangle in surface pixels whose w and h keep their sign; a negative one later makes AxisMap
// mirror.
struct SurfaceRect {
    int x, y, w, h;
};

// Maps two opposite corners and subtracts, so scale and axis direction both end up in w and h: at
// scale 2, x = 10 and w = 5 give x = 20 and w = 10. Under a turning transform it holds just those
// two corners, not the turned shape.
SurfaceRect MapRect(const DeviceContext& dc, int x, int y, int w, int h)
{
    const POINT p0 = dc.toSurface(x, y);
    const POINT p1 = dc.toSurface(x + w, y + h);
    return SurfaceRect{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
}

// For fills, where direction does not matter. It treats x and x + w as edges: x = 10 with w = -4
// covers pixels 6 to 9, whereas AxisMap covers 7 to 10 for the same numbers.
RECT Normalised(const SurfaceRect& r)
{
    return RECT{std::min(r.x, r.x + r.w), std::min(r.y, r.y + r.h), std::max(r.x, r.x + r.w), std::max(r.y, r.y + r.h)};
}

// Both corners mapped as they are: the width of a rectangle may be more
// than an int holds, its corners never are.
RECT MapLogicalRect(const DeviceContext& dc, const RECT& rc)
{
    const POINT p0 = dc.toSurface(rc.left, rc.top);
    const POINT p1 = dc.toSurface(rc.right, rc.bottom);
    // The mapping can swap the corners, for instance when the logical y axis points up, so they
    // are put in order again.
    return RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
}

// Source coordinates of a DC are logical too: map them through the source DC.
bool SourceRect(const DeviceContext& src, int x, int y, int w, int h, SurfaceRect& out)
{
    // out is filled in even when the result is false; the result tells just whether there is a
    // surface to read.
    out = MapRect(src, x, y, w, h);
    return src.surface() != nullptr;
}

// Blends the 16-bit channels and keeps the high byte of each. num and den may both be negative, as
// their signs cancel, but den must not be zero and num should lie between 0 and den.
uint32_t Lerp(const TRIVERTEX& a, const TRIVERTEX& b, int64_t num, int64_t den)
{
    auto mix = [&](COLOR16 ca, COLOR16 cb) {
        // Signed 64-bit differences let a channel fall as well as rise. From 0x0000 to 0xFF00 at
        // 1/4 this gives 0x3FC0, stored as 0x3F.
        const int64_t v = int64_t(ca) + (int64_t(cb) - int64_t(ca)) * num / den;
        return uint32_t(uint16_t(v) >> 8);
    };
    return (mix(a.Alpha, b.Alpha) << 24) | (mix(a.Red, b.Red) << 16) | (mix(a.Green, b.Green) << 8) |
           mix(a.Blue, b.Blue);
}

// Does no bounds test: callers pass coordinates taken from ForEachClipped. At 32 bits the value is
// stored whole, including the alpha byte that the gradients compute.
void PutPixel(Surface& s, int x, int y, uint32_t v)
{
    if (s.bitsPerPixel() == 32)
        s.row32(y)[x] = v;
    else
        s.setPixel(x, y, v);
}

void GradientRect(DeviceContext& dc, const TRIVERTEX& a, const TRIVERTEX& b, bool vertical)
{
    const POINT pa = dc.toSurface(a.x, a.y), pb = dc.toSurface(b.x, b.y);
    const RECT area{std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::max(pa.x, pb.x), std::max(pa.y, pb.y)};
    Surface& s = *dc.surface();
    // area is ordered but start and length keep the direction from a to b. With a at 10 and b at
    // 0, pixel 5 gives -5 / -10, half way, so the colours run the right way round.
    const int start = vertical ? pa.y : pa.x;
    const int length = vertical ? pb.y - pa.y : pb.x - pa.x;
    // Guards the division in Lerp; the area is empty in this case anyway.
    if (length == 0)
        return;
    ForEachClipped(dc, area, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const int t = (vertical ? y : x) - start;
                PutPixel(s, x, y, Lerp(a, b, t, length));
            }
        }
    });
}

// Weights the corner colours by barycentric coordinates: for a pixel inside, the weight of a
// corner is twice the area of the triangle formed by the pixel and the opposite edge.
void GradientTriangle(DeviceContext& dc, const TRIVERTEX& a, const TRIVERTEX& b, const TRIVERTEX& c)
{
    const POINT p[3] = {dc.toSurface(a.x, a.y), dc.toSurface(b.x, b.y), dc.toSurface(c.x, c.y)};
    // Twice the signed area. Its sign tells the winding order, and zero means the corners lie on
    // one line, where the division by total below would fail.
    const int64_t area2 = int64_t(p[1].x - p[0].x) * (p[2].y - p[0].y) - int64_t(p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (area2 == 0)
        return;
    const RECT box{std::min({p[0].x, p[1].x, p[2].x}), std::min({p[0].y, p[1].y, p[2].y}),
                   std::max({p[0].x, p[1].x, p[2].x}), std::max({p[0].y, p[1].y, p[2].y})};
    Surface& s = *dc.surface();
    const TRIVERTEX* v[3] = {&a, &b, &c};
    ForEachClipped(dc, box, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                int64_t w[3];
                for (int i = 0; i < 3; ++i) {
                    const POINT& p1 = p[(i + 1) % 3];
                    const POINT& p2 = p[(i + 2) % 3];
                    w[i] = int64_t(p2.x - p1.x) * (y - p1.y) - int64_t(p2.y - p1.y) * (x - p1.x);
                    // Flips the weights of the opposite winding, so that inside means non-negative
                    // for both orders.
                    if (area2 < 0)
                        w[i] = -w[i];
                }
                // Zero counts as inside, so a pixel on an edge shared by two triangles can be
                // painted by both, and the later one stays.
                if (w[0] < 0 || w[1] < 0 || w[2] < 0)
                    continue;
                // The three weights add up to this. For corners (0,0), (4,0) and (0,4) the total
                // is 16, and pixel (1,1) has weights 8, 4 and 4: half of the first colour and a
                // quarter of each other.
                const int64_t total = area2 < 0 ? -area2 : area2;
                uint32_t out = 0;
                for (int shift = 0; shift < 4; ++shift) {
                    auto comp = [&](const TRIVERTEX& t) -> int64_t {
                        switch (shift) {
                        case 0: return t.Blue;
                        case 1: return t.Green;
                        case 2: return t.Red;
                        default: return t.Alpha;
                        }
                    };
                    const int64_t value = (comp(*v[0]) * w[0] + comp(*v[1]) * w[1] + comp(*v[2]) * w[2]) / total;
                    // shift runs from blue in the lowest byte to alpha in the highest; the 16-bit
                    // channel value is cut to its high byte.
                    out |= uint32_t((value >> 8) & 0xFF) << (shift * 8);
                }
                PutPixel(s, x, y, out);
            }
        }
    });
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    const uint8_t op = Rop3Index(rop);
    // There is no source here, so an operation that reads one is refused before anything is
    // recorded or drawn.
    if (Rop3UsesSource(op))
        return FALSE;
    // The scope object lives until the function returns and so spans the drawing below. The replay
    // closure copies its arguments and repeats the call on the context it is given.
    RecordScope record(*dc, [&] {
        return Simple(*dc, "PatBlt", {x, y, w, h, int(rop)}, [=](HDC t) { PatBlt(t, x, y, w, h, rop); });
    });
    FillRectRop3(*dc, Normalised(MapRect(*dc, x, y, w, h)), ResolveBrush(*dc, nullptr), op);
    return TRUE;
}

namespace {
// Under a turning world transform a plain copy lands on the turned
// parallelogram; other raster operations keep to the bounding rectangle.
bool TurnsCopy(const DeviceContext& dst, DWORD rop)
{
    // Compares the operation indices, not the whole codes, so bits of rop outside the index do not
    // matter.
    return dst.worldTurns() && Rop3Index(rop) == Rop3Index(SRCCOPY);
}
}  // namespace

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop)
{
    DeviceContext* dst = LookupDc(hdcDest);
    if (!dst)
        return FALSE;
    RecordScope record(*dst, [&] {
        // The replay reads its source from 0, 0 instead of xSrc, ySrc, so the context passed as s
        // must have the wanted source area at its origin.
        return DescribeBlit(*dst, "StretchBlt", {xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, int(rop)},
                            LookupDc(hdcSrc), xSrc, ySrc, wSrc, hSrc, [=](HDC t, HDC s) {
                                StretchBlt(t, xDest, yDest, wDest, hDest, s, 0, 0, wSrc, hSrc, rop);
                            });
    });
    // Source extents of zero or less stay on the ordinary path below, where StretchCore handles
    // failure and mirroring.
    if (TurnsCopy(*dst, rop) && wSrc > 0 && hSrc > 0) {
        // Upper left, upper right and lower left; PlgBlt derives the fourth corner. They stay
        // logical, since PlgBlt takes logical points and mapping them here would apply the
        // transform twice.
        const POINT corners[3] = {{xDest, yDest}, {xDest + wDest, yDest}, {xDest, yDest + hDest}};
        return PlgBlt(hdcDest, corners, hdcSrc, xSrc, ySrc, wSrc, hSrc, nullptr, 0, 0);
    }
    const SurfaceRect d = MapRect(*dst, xDest, yDest, wDest, hDest);
    const uint8_t op = Rop3Index(rop);
    // hdcSrc is not looked up for these operations, so it may be null.
    if (!Rop3UsesSource(op))
        return StretchCore(*dst, d.x, d.y, d.w, d.h, BlitSource{}, 0, 0, 0, 0, rop, ResolveBrush(*dst, nullptr));
    DeviceContext* src = LookupDc(hdcSrc);
    SurfaceRect s;
    if (!src || !SourceRect(*src, xSrc, ySrc, wSrc, hSrc, s))
        return FALSE;
    // The background colour comes from the source context, as it decides which pixels turn white
    // in a mono target.
    const BlitSource source{src->surface(), src->state().bkColor};
    return StretchCore(*dst, d.x, d.y, d.w, d.h, source, s.x, s.y, s.w, s.h, rop, ResolveBrush(*dst, nullptr));
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    DeviceContext* dst = LookupDc(hdc);
    DeviceContext* src = LookupDc(hdcSrc);
    if (!dst)
        return FALSE;
    RecordScope record(*dst, [&] {
        return DescribeBlit(*dst, "BitBlt", {x, y, cx, cy, x1, y1, int(rop)}, src, x1, y1, cx, cy,
                            [=](HDC t, HDC s) { BitBlt(t, x, y, cx, cy, s, 0, 0, rop); });
    });
    // Without scaling the source extent follows the destination's device extent.
    if ((dst && src && dst->isIdentityTransform() && src->isIdentityTransform()) || TurnsCopy(*dst, rop))
        return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
    if (dst && src) {
        const SurfaceRect d = MapRect(*dst, x, y, cx, cy);
        const POINT s0 = src->toSurface(x1, y1);
        const BlitSource source{src->surface(), src->state().bkColor};
        // The destination's mapped size is passed for the source too, so the axis maps are
        // identities. At destination scale 2, cx = 10 covers 20 pixels and reads 20 source pixels,
        // not 10 enlarged ones.
        return StretchCore(*dst, d.x, d.y, d.w, d.h, source, s0.x, s0.y, d.w, d.h, rop, ResolveBrush(*dst, nullptr));
    }
    // Reached without a source context: StretchBlt carries out operations that need no source and
    // returns FALSE for the others.
    return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc,
             HBITMAP hbmMask, int xMask, int yMask, DWORD rop)
{
    // Without a mask the foreground operation applies everywhere, and the high byte with the
    // background one is dropped.
    if (!hbmMask)
        return BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, rop & 0x00FFFFFFu);
    // Where the mask is 1 the foreground operation applies, where 0 the background one.
    DeviceContext* dst = LookupDc(hdcDest);
    BitmapObject* mask = Lookup<BitmapObject>(hbmMask, OBJ_BITMAP);
    if (!dst || !mask || mask->surface->bitsPerPixel() != 1)
        return FALSE;
    const DWORD fore = rop & 0x00FFFFFFu;
    // Moves the background index from the top byte to where an ordinary code has it: 0xAACC0020
    // splits into foreground 0x00CC0020 and background 0x00AA0020, which leaves the destination as
    // it is.
    const DWORD back = ((rop >> 8) & 0x00FF0000u) | (rop & 0xFFFFu);
    const HDC scratch = CreateCompatibleDC(hdcDest);
    const HBITMAP copy = CreateCompatibleBitmap(hdcDest, width, height);
    const HGDIOBJ old = SelectObject(scratch, copy);
    // The background operation runs in the scratch context, so it needs the same brush and colours
    // as the destination to give the same pixels.
    SelectObject(scratch, dst->state().brush);
    SetTextColor(scratch, dst->state().textColor);
    SetBkColor(scratch, dst->state().bkColor);
    // Scratch pixel 0 stands for xDest, so the brush origin moves by the same amount to keep
    // patterns aligned: origin 3 with xDest 10 becomes -7.
    SetBrushOrgEx(scratch, dst->state().brushOrg.x - xDest, dst->state().brushOrg.y - yDest, nullptr);
    // The background operation may combine with the destination, so the scratch starts as a copy
    // of it. This must happen before the foreground operation overwrites that area.
    BitBlt(scratch, 0, 0, width, height, hdcDest, xDest, yDest, SRCCOPY);
    BitBlt(scratch, 0, 0, width, height, hdcSrc, xSrc, ySrc, back);
    // Applied to the whole rectangle; the loop below then puts the background result back wherever
    // the mask is not 1.
    BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, fore);
    DeviceContext* sdc = LookupDc(scratch);
    const Surface& m = *mask->surface;
    const POINT origin = dst->toSurface(xDest, yDest);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int mx = xMask + x, my = yMask + y;
            // Positions outside the mask bitmap count as 0 and get the background result.
            if (m.contains(mx, my) && m.getIndex(mx, my))
                continue;
            const int sx = origin.x + x, sy = origin.y + y;
            // setPixel is called directly here, not through ForEachClipped, so surface bounds and
            // clip region have to be tested for each pixel.
            if (dst->surface()->contains(sx, sy) && dst->clip().contains(sx, sy))
                dst->surface()->setPixel(sx, sy, sdc->surface()->getPixel(x, y));
        }
    }
    // The bitmap must be out of the context before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(scratch, old);
    DeleteObject(copy);
    DeleteDC(scratch);
    return TRUE;
}

BOOL AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn)
{
    DeviceContext* dst = LookupDc(hdcDest);
    DeviceContext* src = LookupDc(hdcSrc);
    if (!dst || !src || !src->surface() || wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0)
        return FALSE;
    RecordScope record(*dst, [&] {
        return DescribeBlit(*dst, "AlphaBlend",
                            {xoriginDest, yoriginDest, wDest, hDest, xoriginSrc, yoriginSrc, wSrc, hSrc,
                             int(ftn.SourceConstantAlpha), int(ftn.AlphaFormat)},
                            src, xoriginSrc, yoriginSrc, wSrc, hSrc, [=](HDC t, HDC s) {
                                AlphaBlend(t, xoriginDest, yoriginDest, wDest, hDest, s, 0, 0, wSrc, hSrc, ftn);
                            });
    });
    // Both rectangles go through their own context's mapping, so differing scales turn into a
    // stretch. A flipped axis can make a mapped size negative even though the logical one is not,
    // and AlphaBlendCore then returns false.
    const SurfaceRect d = MapRect(*dst, xoriginDest, yoriginDest, wDest, hDest);
    const SurfaceRect s = MapRect(*src, xoriginSrc, yoriginSrc, wSrc, hSrc);
    return AlphaBlendCore(*dst, d.x, d.y, d.w, d.h, *src->surface(), s.x, s.y, s.w, s.h, ftn) ? TRUE : FALSE;
}

BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                    int yoriginSrc, int wSrc, int hSrc, UINT crTransparent)
{
    DeviceContext* dst = LookupDc(hdcDest);
    DeviceContext* src = LookupDc(hdcSrc);
    if (!dst || !src || !src->surface())
        return FALSE;
    const SurfaceRect d = MapRect(*dst, xoriginDest, yoriginDest, wDest, hDest);
    const SurfaceRect s = MapRect(*src, xoriginSrc, yoriginSrc, wSrc, hSrc);
    // A COLORREF has red in its lowest byte while pixels have blue there, so the key is converted
    // before it is compared.
    return TransparentCore(*dst, d.x, d.y, d.w, d.h, *src->surface(), s.x, s.y, s.w, s.h,
                           ColorRefToPixel(crTransparent))
               ? TRUE
               : FALSE;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, void* pMesh, ULONG nMesh, ULONG ulMode)
{
    DeviceContext* dc = LookupDc(hdc);
    // The surface is tested here because the gradient helpers dereference it without a check of
    // their own.
    if (!dc || !dc->surface() || !pVertex || !pMesh)
        return FALSE;
    if (ulMode == GRADIENT_FILL_RECT_H || ulMode == GRADIENT_FILL_RECT_V) {
        const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
        for (ULONG i = 0; i < nMesh; ++i) {
            // Indices are checked element by element, so a bad one ends the call with FALSE while
            // the shapes before it stay painted. An empty mesh succeeds.
            if (rects[i].UpperLeft >= nVertex || rects[i].LowerRight >= nVertex)
                return FALSE;
            GradientRect(*dc, pVertex[rects[i].UpperLeft], pVertex[rects[i].LowerRight],
                         ulMode == GRADIENT_FILL_RECT_V);
        }
        return TRUE;
    }
    if (ulMode == GRADIENT_FILL_TRIANGLE) {
        const auto* tris = static_cast<const GRADIENT_TRIANGLE*>(pMesh);
        for (ULONG i = 0; i < nMesh; ++i) {
            if (tris[i].Vertex1 >= nVertex || tris[i].Vertex2 >= nVertex || tris[i].Vertex3 >= nVertex)
                return FALSE;
            GradientTriangle(*dc, pVertex[tris[i].Vertex1], pVertex[tris[i].Vertex2], pVertex[tris[i].Vertex3]);
        }
        return TRUE;
    }
    return FALSE;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* dc = LookupDc(hDC);
    if (!dc || !lprc)
        return FALSE;
    // A system colour index + 1 stands in for a brush, as window classes use it.
    const uintptr_t value = reinterpret_cast<uintptr_t>(hbr);
    // COLOR_WINDOW is 5, so a value of 6 becomes GetSysColorBrush(5). The table lookup comes first
    // so that a real handle with such a small value still wins.
    if (value > 0 && value <= COLOR_MENUBAR + 1 && !ObjectTable::instance().lookup(hbr))
        hbr = GetSysColorBrush(int(value) - 1);
    const PaintSource source = ResolveBrush(*dc, hbr);
    // Tells a real brush that paints nothing, which succeeds, from a handle that is no brush,
    // which fails.
    if (source.isNone() && !Lookup<BrushObject>(hbr, OBJ_BRUSH))
        return FALSE;
    RecordScope record(*dc, [&] { return DescribeBrushFill(*dc, "FillRect", *lprc, hbr); });
    // 0xF0 is the index of PATCOPY: the brush replaces the destination.
    FillRectRop3(*dc, MapLogicalRect(*dc, *lprc), source, 0xF0);
    return TRUE;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* dc = LookupDc(hDC);
    // Unlike FillRect, this takes real brush objects and no system colour index.
    if (!dc || !lprc || !Lookup<BrushObject>(hbr, OBJ_BRUSH))
        return FALSE;
    RecordScope record(*dc, [&] { return DescribeBrushFill(*dc, "FrameRect", *lprc, hbr); });
    const RECT r = MapLogicalRect(*dc, *lprc);
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    const PaintSource source = ResolveBrush(*dc, hbr);
    Region frame(r);
    // The inset is made after mapping, so the frame is one surface pixel thick at any scale. A 10
    // by 4 rectangle loses its 8 by 2 inside and keeps 24 pixels; one that is 2 wide has no inside
    // and is filled.
    frame.subtract(Region(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
    int count = 0;
    const RECT* rects = frame.data(&count);
    for (int i = 0; i < count; ++i)
        FillRectRop3(*dc, rects[i], source, 0xF0);
    return TRUE;
}

BOOL InvertRect(HDC hDC, const RECT* lprc)
{
    DeviceContext* dc = LookupDc(hDC);
    if (!dc || !lprc)
        return FALSE;
    // Copied by value, so that the replay closure does not hold the caller's pointer.
    const RECT rc = *lprc;
    RecordScope record(*dc, [&] {
        return Simple(*dc, "InvertRect", {rc.left, rc.top, rc.right, rc.bottom}, [rc](HDC t) { InvertRect(t, &rc); });
    });
    // 0x55 is the index of DSTINVERT, which reads neither source nor pattern, hence the empty
    // paint source. A second call restores the pixels.
    FillRectRop3(*dc, MapLogicalRect(*dc, *lprc), PaintSource::none(), 0x55);
    return TRUE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    DeviceContext* dc = LookupDc(hDC);
    if (!dc || !lprc)
        return FALSE;
    const RECT rc = *lprc;
    RecordScope record(*dc, [&] {
        return Simple(*dc, "DrawFocusRect", {rc.left, rc.top, rc.right, rc.bottom},
                      [rc](HDC t) { DrawFocusRect(t, &rc); });
    });
    const RECT r = MapLogicalRect(*dc, *lprc);
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    // A one-pixel frame of alternate pixels, XORed, so a second call erases it: the
    // checker is anchored to the surface so that the two calls hit the same pixels.
    std::vector<uint32_t> checker{0xFFFFFFu, 0x000000u, 0x000000u, 0xFFFFFFu};
    // The tile origin is fixed at 0, 0 instead of the context's brush origin. Pixels whose x + y
    // is even get white and are flipped, the others get black and stay as they are.
    const PaintSource pattern = PaintSource::tiled(2, 2, std::move(checker), {}, POINT{0, 0});
    Region frame(r);
    frame.subtract(Region(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
    int count = 0;
    const RECT* rects = frame.data(&count);
    // 0x5A is the index of PATINVERT, destination XOR pattern. The rectangles must not overlap: a
    // corner covered twice would be flipped back and vanish from the frame.
    for (int i = 0; i < count; ++i)
        FillRectRop3(*dc, rects[i], pattern, 0x5A);
    return TRUE;
}
