// Fills of the GDI back end: solid brushes, the direct gradient routines of
// the draw manager, image tiles and pre-rendered gradient bitmaps blended
// at the brush's opacity.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTDrawingSwitches.h"
#include "toolkit/graphics/KTTransferFunction.h"
#include "toolkit/graphics/gdi/GdiSupport.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

// The value maps hold one byte per pixel, so 256 steps let a straight ramp show each byte value
// exactly once.
constexpr int kRamp = 256;
// An odd side gives the square maps a true middle cell: index 127 has 127 cells on either side,
// which is the 127.0 subtracted in the radial branch.
constexpr int kSquare = 255;
// A quarter of the square, 63.75 cells, is how far an off-centre radial gradient moves its centre
// away from the middle.
constexpr double kRadialOffset = 0.25 * kSquare;
// Counted in device units, because FillBevelShape is reached after the world transform has been
// dealt with.
constexpr double kBevelInset = 3.0;
// Both offsets put the middle colour about 30 percent in from the left or the top, since the two
// maps run opposite ways. For type 17, 0.7 becomes value 178, which the falling map holds at
// column 77; for type 18, 0.3 becomes value 76, which the rising map holds at row 76.
constexpr double kBandMiddleOffsetWide = 0.7;
constexpr double kBandMiddleOffsetTall = 0.3;

// The fraction is dropped, not rounded, so an opacity of 0.5 scaled to 127.5 becomes 127.
BYTE ClampToByte(double value) { return BYTE(std::clamp(value, 0.0, 255.0)); }

double NormalizeAngleDeg(double angle)
{
    // fmod keeps the sign of its first operand, so -45 stays -45 here and needs the added turn to
    // become 315.
    angle = std::fmod(angle, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

double DirectionDeg(double dy, double dx)
{
    // A horizontal direction bypasses the normalisation, so pointing left yields -180 and not 180.
    // Other results come out as positive angles.
    if (dy == 0.0) return dx < 0.0 ? -180.0 : 0.0;
    return NormalizeAngleDeg(std::atan2(dy, dx) * 180.0 / std::numbers::pi);
}

// One byte per pixel, row after row without padding. An empty vector means the type has no map,
// and BuildGradientBitmap then stops without making an image.
struct ValueMap {
    int width = 0;
    int height = 0;
    std::vector<BYTE> values;  // rows from the top
};

// The grey values the gradient's colours are looked up by, per type.
ValueMap BuildValueMap(int type)
{
    ValueMap map;
    auto sized = [&](int width, int height) {
        map.width = width;
        map.height = height;
        map.values.assign(size_t(width) * size_t(height), 0);
    };
    switch (type) {
    case 0: case 2: case 6: case 17: {
        // A solid brush needs a single pixel, because the bitmap is stretched over the target
        // anyway. The other types in this branch get one row with step 1.0, falling from 255 at
        // the left to 0 at the right.
        sized(type == 0 ? 1 : kRamp, 1);
        // A single column has nothing to divide by.
        const double step = map.width > 1 ? 255.0 / (map.width - 1) : 0.0;
        for (int i = 0; i < map.width; ++i) map.values[size_t(i)] = BYTE(255 - ClampToByte(step * i));
        break;
    }
    case 1: case 5: case 18:
        sized(1, kRamp);
        // These maps are one column, rising from 0 in the top row to 255 in the bottom row.
        for (int i = 0; i < kRamp; ++i) map.values[size_t(i)] = BYTE(i);
        break;
    case 3: case 4: {
        sized(kSquare, kSquare);
        // The ramp is two sides long because row r reads 255 bytes starting at offset r; the last
        // row ends at index 508, inside the 510 bytes.
        BYTE ramp[2 * kSquare];
        for (int i = 0; i < kSquare; ++i) {
            // Each value is written twice, so the ramp climbs by about half a step per cell along
            // the diagonal. The last i, 254, gives 508 * 255 / 509, which is cut to 254.
            const BYTE value = ClampToByte(2.0 * i * 255.0 / 509.0);
            ramp[2 * i] = ramp[2 * i + 1] = type == 4 ? BYTE(255 - value) : value;
        }
        // Starting each row one byte further along makes the value depend on column plus r, which
        // draws diagonal bands. Type 3 begins with 0 at the top left; type 4 fills the rows from
        // the bottom with the inverted ramp, so 255 lands at the bottom left.
        for (int r = 0; r < kSquare; ++r) {
            const int row = type == 3 ? r : kSquare - 1 - r;
            std::memcpy(&map.values[size_t(row) * kSquare], ramp + r, kSquare);
        }
        break;
    }
    case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: {
        // Indexed by type minus 7 as x and y direction of the shifted centre. Type 10 takes {-1,
        // 0}, so its centre lies at column 63.25 and row 127; type 8 stays in the middle.
        static const double kOffsets[9][2] = {{0, -1}, {0, 0}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        const double dx = kOffsets[type - 7][0] * kRadialOffset;
        const double dy = kOffsets[type - 7][1] * kRadialOffset;
        sized(kSquare, kSquare);
        for (int row = 0; row < kSquare; ++row)
            for (int column = 0; column < kSquare; ++column) {
                const double i = column - 127.0 - dx, j = row - 127.0 - dy;
                const double distance = (1.5 * i) * (1.5 * i) + (1.5 * j) * (1.5 * j);
                map.values[size_t(row) * kSquare + size_t(column)] =
                    BYTE(255 - ClampToByte(255.0 * std::exp(-2.0 * distance / (255.0 * 255.0))));
            }
        break;
    }
    default: break;  // bevel and unknown types have no bitmap
    }
    return map;
}

// Returns the colour stops on the scale of the map values, where position 0 belongs to value 0 and
// position 1 to value 255. The brush's own stops are consulted last, so types 0, 5, 6, 17 and 18
// ignore them.
std::vector<CKTBrushGradientStop> StopsOf(const CKTBrush& brush)
{
    const int type = brush.GetGradientType();
    const CKTColor& c1 = brush.GetColor();
    const CKTColor& c2 = brush.GetGradientColor();
    if (type == 0) return {{c1, 0.0}};
    if (type == 5 || type == 6) return {{c2, 0.0}, {c1, 0.5}, {c2, 1.0}};
    if (type == 17 || type == 18)
        return {{c1, 0.0}, {brush.GetBandMiddleColor(), type == 17 ? kBandMiddleOffsetWide : kBandMiddleOffsetTall}, {c1, 1.0}};
    if (!brush.GetGradientStops().empty()) {
        // The maps put value 255 at the start point (or the centre), where
        // the first stop belongs.
        std::vector<CKTBrushGradientStop> stops = brush.GetGradientStops();
        // Works on a copy, so the brush keeps its stops as given. A stop at 0.25 moves to 0.75,
        // which also leaves the list in the reverse order of positions.
        for (CKTBrushGradientStop& stop : stops) stop.position = 1.0 - stop.position;
        return stops;
    }
    return {{c2, 0.0}, {c1, 1.0}};
}

}  // namespace

// The flag lives outside the manager, so it isn't a per-instance setting. FillRectWithBrush reads
// it to decide whether translucent brushes are blended, and FillEllipse to decide whether a solid
// ellipse may be painted directly.
void CKTGraphicsManagerGDI::SetGdiDrawFlag(BOOL on)
{
    KTSetGdiDrawFlag(on);
}

BOOL CKTGraphicsManagerGDI::GetGdiDrawFlag()
{
    return KTGetGdiDrawFlag();
}

// Renders the gradient once into a small 32-bit bitmap kept in the brush's image list: the value
// map picks an entry of a 256-colour table for every pixel. Brush opacity is left out, since
// FillRectAlphaBlended applies it at drawing time, so a change of opacity needs no new bitmap.
void CKTGraphicsManagerGDI::BuildGradientBitmap(CKTGraphicsManager& manager, CKTBrush& brush)
{
    CKTToolBarImages* list = brush.EnsureImageList();
    // Cleared before anything can fail, so an early return leaves no old gradient behind and the
    // caller sees the missing image.
    list->Clear();
    const ValueMap map = BuildValueMap(brush.GetGradientType());
    if (map.values.empty()) return;

    CKTColorTransferFunctions colours(256);
    CKTTransferFunction alpha;
    for (const CKTBrushGradientStop& stop : StopsOf(brush)) {
        const double x = ClampToByte(stop.position * 255.0);
        // The colour channels are multiplied by the already scaled alpha, which makes them
        // premultiplied bytes. Full red at alpha 0.5 gives a = 127 and a red of 127, not 255.
        const double a = ClampToByte(stop.color.a * 255.0);
        colours.Red().AddPoint(x, ClampToByte(a * stop.color.r));
        colours.Green().AddPoint(x, ClampToByte(a * stop.color.g));
        colours.Blue().AddPoint(x, ClampToByte(a * stop.color.b));
        alpha.AddPoint(x, a);
    }
    colours.BuildPalette();
    std::vector<double> alphaTable;
    alpha.Calculate(alphaTable);
    const RGBQUAD* palette = colours.GetPalette();
    // The map bytes index both tables without a further check, so the alpha table must cover 0 to
    // 255.
    if (palette == nullptr || alphaTable.size() < 256) return;

    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(map.width, map.height), nullptr);
    CKTBitmapBits bits;
    if (bitmap == nullptr || !bits.AttachBitmap(bitmap)) {
        // This method owns the bitmap from its creation on, so it deletes it here as well as at
        // the normal end.
        if (bitmap != nullptr) DeleteObject(bitmap);
        return;
    }
    for (int row = 0; row < map.height; ++row) {
        BYTE* pixel = bits.Row(row);
        for (int column = 0; column < map.width; ++column, pixel += 4) {
            const BYTE value = map.values[size_t(row) * size_t(map.width) + size_t(column)];
            // A 32-bit DIB stores its bytes as blue, green, red, alpha.
            pixel[0] = palette[value].rgbBlue;
            pixel[1] = palette[value].rgbGreen;
            pixel[2] = palette[value].rgbRed;
            pixel[3] = ClampToByte(alphaTable[value]);
        }
    }
    list->SetImageSize(CSize(map.width, map.height));
    list->AddImage(bitmap);
    list->UseWholeBitmapAsOneImage();
    DeleteObject(bitmap);
    // Registered, so that the manager's release of resources frees the list.
    if (brush.GetNativeObject() == nullptr) manager.CreateBrush(brush);
}

// Draws the brush's cached gradient bitmap stretched over the rectangle. FALSE means nothing was
// drawn, and FillRectWithBrush then falls back to direct painting.
BOOL CKTGraphicsManagerGDI::FillRectAlphaBlended(const CRect& rect, const CKTBrush& brush)
{
    HDC dc = GetDrawingDC();
    if (dc == nullptr || brush.GetOpacity() <= 0.0) return FALSE;
    // The bitmap is made on first use, which writes to a brush the caller passed as const. An
    // existing image is reused without comparing colours, so whoever changes them must have the
    // list cleared.
    auto& writable = const_cast<CKTBrush&>(brush);
    if (brush.GetImageList() == nullptr || brush.GetImageList()->GetImageWell() == nullptr)
        BuildGradientBitmap(*this, writable);
    CKTToolBarImages* list = brush.GetImageList();
    if (list == nullptr || list->GetImageWell() == nullptr) return FALSE;
    // The small bitmap is usually scaled to a quite different size, and the stretch mode belongs
    // to the device context, so the earlier mode is put back after drawing.
    const int mode = SetStretchBltMode(dc, HALFTONE);
    list->DrawInRect(dc, rect, 0, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch, CRect(),
                     ClampToByte(brush.GetOpacity() * 255.0));
    SetStretchBltMode(dc, mode);
    return TRUE;
}

// Paints without any blending: COLORREF carries no alpha and the opacity isn't looked at. The
// radial types 7 to 15 are approximated by linear, angled or two-part gradients.
void CKTGraphicsManagerGDI::FillDirectGradient(const CRect& rect, const CKTBrush& brush)
{
    const COLORREF c1 = brush.GetColor().ToColorRef();
    const COLORREF c2 = brush.GetGradientColor().ToColorRef();
    const COLORREF k = brush.GetBandMiddleColor().ToColorRef();
    // The two angles follow the same diagonal in opposite directions, so corner gradients fit the
    // rectangle's proportions. A square gives 315 for a and 135 for b; a wide rectangle gives
    // flatter angles.
    const int a = int(DirectionDeg(rect.top - rect.bottom, rect.right - rect.left));
    const int b = int(DirectionDeg(rect.bottom - rect.top, rect.left - rect.right));
    CKTDrawManager& dm = *m_drawManager;
    switch (brush.GetGradientType()) {
    // The BOOL goes with the direction of the value maps: TRUE for types 1, 5 and 18, whose maps
    // run down, and FALSE for 2, 6 and 17, whose maps run across.
    case 1: dm.PaintLinearGradient(rect, c1, c2, TRUE); break;
    case 2: case 11: dm.PaintLinearGradient(rect, c1, c2, FALSE); break;
    case 10: dm.PaintLinearGradient(rect, c2, c1, FALSE); break;
    case 3: case 7: case 12: dm.PaintAngledGradient(rect, c2, c1, a); break;
    case 9: case 15: dm.PaintAngledGradient(rect, c1, c2, a); break;
    case 4: case 13: dm.PaintAngledGradient(rect, c1, c2, b); break;
    case 14: dm.PaintAngledGradient(rect, c2, c1, b); break;
    case 5: dm.PaintTwoPartGradient(rect, c1, c2, c2, c1, TRUE, 50); break;
    case 8: dm.PaintTwoPartGradient(rect, c2, c1, c1, c2, TRUE, 50); break;
    case 6: dm.PaintTwoPartGradient(rect, c2, c1, c1, c2, FALSE, 50); break;
    case 17: dm.PaintTwoPartGradient(rect, c1, k, k, c1, FALSE, 50); break;
    case 18: dm.PaintTwoPartGradient(rect, k, c1, c1, k, TRUE, 50); break;
    default: break;  // types above 18 draw nothing
    }
}

// Chooses the way to paint in a fixed order: image tiles, then the blended bitmap, then a direct
// gradient, then a solid brush. The rectangle must already be in device coordinates, because no
// transform is applied here.
void CKTGraphicsManagerGDI::FillRectWithBrush(const CRect& rect, const CKTBrush& brush)
{
    HDC dc = GetDrawingDC();
    if (rect.Width() == 0 || rect.Height() == 0 || !m_drawManager || dc == nullptr || brush.IsEmpty() ||
        brush.GetOpacity() <= 0.0)
        return;
    if (!brush.GetImage().IsEmpty()) {
        FillRectWithImage(rect, brush);
        return;
    }
    const int type = brush.GetGradientType();
    // The second colour of a solid brush is never painted, so its alpha counts for gradient types
    // alone.
    const bool translucent = brush.GetOpacity() < 1.0 || brush.GetColor().a < 1.0 ||
                             (type != 0 && brush.GetGradientColor().a < 1.0);
    // With bitmap gradients on, even opaque and solid brushes take this route. With them off and
    // the draw flag off too, a translucent brush falls through and is painted opaque.
    if ((UsesBitmapGradients() || (KTGetGdiDrawFlag() && translucent)) && FillRectAlphaBlended(rect, brush)) return;
    const COLORREF c1 = brush.GetColor().ToColorRef();
    // Types 0 and 16, and brushes whose two colours end up as the same COLORREF, go on to the
    // solid fill.
    if (c1 != brush.GetGradientColor().ToColorRef() && type != 0 && type != 16) {
        FillDirectGradient(rect, brush);
        return;
    }
    if (HBRUSH solid = SolidBrushOf(brush)) FillRect(dc, &rect, solid);
}

void CKTGraphicsManagerGDI::FillRectWithImage(const CRect& rect, const CKTBrush& brush)
{
    // The tiles are laid out once in a buffer over the visible part of the
    // rectangle and blended in one go, not drawn one by one.
    HDC dc = GetDrawingDC();
    auto* list = static_cast<CKTToolBarImages*>(CreateImage(const_cast<CKTImage&>(brush.GetImage())));
    CKTBitmapBits tile;
    if (list == nullptr || !tile.AttachBitmap(list->GetImageWell())) return;
    const CSize tileSize = list->GetImageSize();
    if (tileSize.cx <= 0 || tileSize.cy <= 0) return;
    CRect visible;
    // If the clip box can't be had, the whole rectangle is taken as visible; the result is the
    // same, with a larger buffer.
    if (GetClipBox(dc, &visible) == ERROR) visible = rect;
    visible.IntersectRect(&visible, &rect);
    if (visible.IsRectEmpty()) return;
    HBITMAP buffer = CKTDrawManager::CreateDibSection32(visible.Size(), nullptr);
    CKTBitmapBits bits;
    if (buffer == nullptr || !bits.AttachBitmap(buffer)) {
        if (buffer != nullptr) DeleteObject(buffer);
        return;
    }
    // The reported image size may exceed the attached bitmap, so the smaller of the two keeps the
    // copies inside the tile's rows.
    const int tileWidth = std::min<int>(tileSize.cx, tile.Width());
    const int tileHeight = std::min<int>(tileSize.cy, tile.Height());
    for (int row = 0; row < visible.Height(); ++row) {
        // The pattern is anchored to the rectangle's corner and not to the visible part, so it
        // doesn't shift when the clip changes. The intersection above keeps these differences from
        // being negative.
        const int y = (visible.top - rect.top + row) % tileHeight;
        const BYTE* source = tile.Row(y);
        BYTE* target = bits.Row(row);
        // With a 16-pixel tile, rect.left 10 and visible.left 50, x starts at 40 % 16 = 8: the
        // first run copies 8 pixels and later runs copy whole tiles from x = 0.
        int x = (visible.left - rect.left) % tileWidth;
        for (int column = 0; column < visible.Width();) {
            const int run = std::min(tileWidth - x, visible.Width() - column);
            std::memcpy(target + size_t(column) * 4, source + size_t(x) * 4, size_t(run) * 4);
            column += run;
            x = 0;
        }
    }
    HDC memory = CreateCompatibleDC(dc);
    if (memory != nullptr) {
        HGDIOBJ previous = SelectObject(memory, buffer);
        // AC_SRC_ALPHA expects premultiplied colours, and the tile's pixels were copied unchanged,
        // so the image must already be premultiplied. The constant alpha adds the brush's opacity
        // on top.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, ClampToByte(brush.GetOpacity() * 255.0), AC_SRC_ALPHA};
        AlphaBlend(dc, visible.left, visible.top, visible.Width(), visible.Height(), memory, 0, 0, visible.Width(),
                   visible.Height(), blend);
        // GDI can't delete a bitmap that is still selected into a device context, so the old one
        // goes back before the buffer is deleted.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    DeleteObject(buffer);
}

void CKTGraphicsManagerGDI::FillRectangle(const CKTRect& rect, const CKTBrush& brush)
{
    if (brush.GetOpacity() <= 0.0) return;
    if (IsMapping()) {
        // A turned or skewed rectangle is no longer a CRect, so it is filled as a geometry, which
        // FillGeometry maps itself.
        if (!m_transform.IsAxisAligned()) {
            CKTRectangleGeometry shape(rect);
            FillGeometry(shape, brush);
            return;
        }
        // While the scope lives, coordinates count as mapped; otherwise the nested call would map
        // again and recurse without end. The next line still reads m_transform, so the scope must
        // leave the matrix itself intact.
        const MappedScope scope(*this);
        FillRectangle(m_transform.MapBounds(rect), brush);
        return;
    }
    if (brush.GetGradientType() == CKTBrush::kBevel) {
        DrawBeveledRectangle(rect, brush, brush.GetBevelWidth(), FALSE);
        return;
    }
    FillRectWithBrush(TruncatedRect(rect), brush);
}

// Fills the bounds through a clip in the shape's form, so the bounds must enclose the shape. The
// shape is intersected with the present clip, and restoring the saved context removes it again.
void CKTGraphicsManagerGDI::FillShapeClipped(const CKTGeometry& shape, const CRect& bounds, const CKTBrush& brush)
{
    HDC dc = GetDrawingDC();
    const int saved = SaveDC(dc);
    SetClipArea(shape, kIntersect);
    FillRectWithBrush(bounds, brush);
    RestoreDC(dc, saved);
}

// Fakes relief with two fills: a diagonal one over the full shape and a smaller one on top,
// leaving a rim. Exactly one pointer must be set, as the ellipse is dereferenced whenever rounded
// is null. Neither brush is of the bevel type, so the nested fills don't come back here.
void CKTGraphicsManagerGDI::FillBevelShape(const CKTRoundedRect* rounded, const CKTEllipse* ellipse,
                                          const CKTBrush& brush)
{
    CKTColor shade, pale;
    MakeGradientColorPair(brush.GetColor(), shade, pale);
    const CKTBrush outer(shade, pale, CKTBrush::kDiagonal, brush.GetOpacity());
    const CKTBrush inner(brush.GetColor(), pale, CKTBrush::kTopToBottom, brush.GetOpacity());
    if (rounded != nullptr) {
        FillRoundedRectangle(*rounded, outer);
        CKTRoundedRect shrunk = *rounded;
        shrunk.rect.Inflate(-kBevelInset, -kBevelInset);
        // Corner radii shrink by half the inset, from 10 to 8.5, while the ellipse below loses the
        // full 3 on each radius.
        shrunk.radiusX -= kBevelInset / 2.0;
        shrunk.radiusY -= kBevelInset / 2.0;
        FillRoundedRectangle(shrunk, inner);
    } else {
        FillEllipse(*ellipse, outer);
        CKTEllipse shrunk = *ellipse;
        shrunk.radiusX -= kBevelInset;
        shrunk.radiusY -= kBevelInset;
        FillEllipse(shrunk, inner);
    }
}

void CKTGraphicsManagerGDI::FillRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush)
{
    if (!m_drawManager || brush.IsEmpty() || brush.GetOpacity() <= 0.0) return;
    if (IsMapping()) {
        CKTRoundedRectangleGeometry shape(rect);
        FillGeometry(shape, brush);
        return;
    }
    if (brush.GetGradientType() == CKTBrush::kBevel) {
        FillBevelShape(&rect, nullptr, brush);
        return;
    }
    CKTRoundedRectangleGeometry shape(rect);
    FillShapeClipped(shape, TruncatedRect(rect.rect), brush);
    // The geometry is a local, so whatever native object the manager holds for it is released
    // before it goes out of scope.
    DestroyGeometry(shape);
}

void CKTGraphicsManagerGDI::FillEllipse(const CKTEllipse& ellipse, const CKTBrush& brush)
{
    if (!m_drawManager || brush.IsEmpty() || brush.GetOpacity() <= 0.0) return;
    if (IsMapping()) {
        if (!m_transform.IsAxisAligned()) {
            CKTEllipseGeometry shape(ellipse);
            FillGeometry(shape, brush);
            return;
        }
        CKTEllipse mapped = ellipse;
        mapped.centre = m_transform.Map(ellipse.centre);
        // The absolute value keeps the radii positive when the transform mirrors an axis.
        mapped.radiusX *= std::fabs(m_transform.m11);
        mapped.radiusY *= std::fabs(m_transform.m22);
        const MappedScope scope(*this);
        FillEllipse(mapped, brush);
        return;
    }
    // An image takes precedence over the gradient type, so an image brush skips both the bevel and
    // the direct ellipse below.
    const bool imageBrush = !brush.GetImage().IsEmpty();
    if (brush.GetGradientType() == CKTBrush::kBevel && !imageBrush) {
        FillBevelShape(nullptr, &ellipse, brush);
        return;
    }
    const CRect box(EllipseBox(ellipse));
    // Direct painting can't blend, so it serves full opacity, or any opacity while the draw flag
    // is off.
    if (!imageBrush && brush.GetGradientType() == CKTBrush::kSolid && (brush.GetOpacity() == 1.0 || !KTGetGdiDrawFlag())) {
        m_drawManager->PaintEllipse(box, brush.GetColor().ToColorRef(), COLORREF(-1));
        return;
    }
    CKTEllipseGeometry shape(ellipse);
    FillShapeClipped(shape, box, brush);
    DestroyGeometry(shape);
}

// Fills any geometry by clipping to it and painting its bounding box. Under a transform it first
// builds a mapped copy and calls itself with that, so the region is made from device coordinates.
void CKTGraphicsManagerGDI::FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush)
{
    if (!m_drawManager || brush.IsEmpty() || brush.GetOpacity() <= 0.0) return;
    // An open polygon is a mere line without an interior, so there is nothing to fill.
    if (auto* polygon = dynamic_cast<const CKTPolygonGeometry*>(&geometry); polygon != nullptr && !polygon->IsClosed())
        return;
    if (IsMapping()) {
        const KTGdiTransformedGeometry mapped(geometry, m_transform);
        const MappedScope scope(*this);
        if (mapped.Get() != nullptr) FillGeometry(*mapped.Get(), brush);
        return;
    }
    HRGN region = static_cast<HRGN>(CreateGeometry(const_cast<CKTGeometry&>(geometry)));
    RECT box{};
    if (region == nullptr || GetRgnBox(region, &box) == ERROR) return;
    HDC dc = GetDrawingDC();
    const int saved = SaveDC(dc);
    SetClipArea(geometry, kIntersect);
    // FillRectangle would draw a bevel brush as a bevelled box around the shape, so the plain fill
    // is called instead. Note that CKTRect takes left, right, top, bottom, unlike CRect.
    if (brush.GetGradientType() == CKTBrush::kBevel)
        FillRectWithBrush(CRect(box), brush);
    else
        FillRectangle(CKTRect(box.left, box.right, box.top, box.bottom), brush);
    RestoreDC(dc, saved);
}
