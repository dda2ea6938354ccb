// Icons: own copies of the colour image and the AND mask, drawn through the
// ordinary blits (mask SRCAND then image SRCINVERT) or, for images with their
// own alpha, through a premultiplied AlphaBlend.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/IconInternal.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/SurfaceDc.h"

using namespace marlevo::gdi;

namespace {

// Not an OBJ_* kind: the table gives icons generations, GDI calls refuse them.
constexpr DWORD kIconKind = 0x40;

// The colour image and the mask have equal dimensions, so the drawing and size code reads the size
// from the colour image alone. A null premultiplied surface sends drawing down the mask path.
class IconObject : public GdiObject {
public:
    IconObject() : GdiObject(kIconKind) {}
    BOOL isIcon = TRUE;
    POINT hotspot{0, 0};
    bool monochrome = false;              // made from a mask alone
    bool shared = false;                  // owned by the image loader
    std::shared_ptr<Surface> color;       // 32-bit, top-down, alpha as given
    std::shared_ptr<Surface> mask;        // one-bit device bitmap, 1 = keep the destination
    std::shared_ptr<Surface> premultiplied;  // only when the image has its own alpha
};

IconObject* LookupIcon(HICON icon)
{
    return Lookup<IconObject>(icon, kIconKind);
}

std::shared_ptr<Surface> NewMono(int width, int height)
{
    auto s = Surface::create(width, height, 1, true);
    if (s)
        s->markMonochromeDdb();
    return s;
}

// A monochrome device bitmap is tested by its stored index. Anything else, one-bit DIBs included,
// goes by colour: a pixel that isn't black counts as set, with the top byte ignored.
bool MaskBitSet(const Surface& s, int x, int y)
{
    if (s.isMonochromeDdb() || s.bitsPerPixel() == 1)
        return s.isMonochromeDdb() ? s.getIndex(x, y) != 0 : (s.getPixel(x, y) & 0x00FFFFFFu) != 0;
    return (s.getPixel(x, y) & 0x00FFFFFFu) != 0;
}

std::unique_ptr<IconObject> BuildIcon(const Surface* color, const Surface& mask)
{
    const int width = mask.width();
    // Without a colour bitmap the mask holds two stacked halves, AND mask above and image below,
    // so a 32x64 mask gives a 32x32 icon. An odd last row is ignored.
    const int height = color ? mask.height() : mask.height() / 2;
    // The widths must match exactly, but a colour bitmap may be taller than the mask; its extra
    // rows are not read.
    if (width <= 0 || height <= 0 || (color && (color->width() != width || color->height() < height)))
        return nullptr;
    auto icon = std::make_unique<IconObject>();
    icon->monochrome = color == nullptr;
    icon->color = Surface::create(width, height, 32, true);
    icon->mask = NewMono(width, height);
    if (!icon->color || !icon->mask)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            icon->mask->setIndex(x, y, MaskBitSet(mask, x, y) ? 1 : 0);
            uint32_t p;
            // Only a 32-bit source keeps its top byte as alpha; other depths get zero there. In
            // the mask-only case, a set bit in the lower half becomes white, which inverts the
            // destination wherever the AND mask is also 1.
            if (color)
                p = color->bitsPerPixel() == 32 ? color->row32(y)[x] : (color->getPixel(x, y) & 0x00FFFFFFu);
            else
                p = MaskBitSet(mask, x, y + height) ? 0x00FFFFFFu : 0;
            icon->color->row32(y)[x] = p;
        }
    }
    // This stays null when every alpha byte is zero, and the icon then draws through its mask.
    if (color && color->bitsPerPixel() == 32)
        icon->premultiplied = PremultipliedCopy(*icon->color);
    return icon;
}

// The source must be 32-bit, since its rows are read as whole pixels. The caller owns the returned
// bitmap.
HBITMAP BitmapFrom(const Surface& s, int height)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = s.width();
    // A negative height makes the DIB top-down, so rows can be copied in the surface's own order.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bm)
        return nullptr;
    auto* out = static_cast<uint32_t*>(bits);
    for (int y = 0; y < std::min(height, s.height()); ++y)
        std::copy(s.row32(y), s.row32(y) + s.width(), out + size_t(y) * size_t(s.width()));
    return bm;
}

// Reverses the split made in BuildIcon: a monochrome icon gets a double-height bitmap with its
// image in the lower half, so feeding it back without a colour bitmap rebuilds the same icon.
HBITMAP MaskBitmap(const IconObject& icon)
{
    const int width = icon.mask->width(), height = icon.mask->height();
    HBITMAP bm = CreateBitmap(width, icon.monochrome ? height * 2 : height, 1, 1, nullptr);
    auto s = BitmapSurface(bm);
    if (!s)
        return bm;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            s->setIndex(x, y, icon.mask->getIndex(x, y));
            if (icon.monochrome)
                s->setIndex(x, y + height, (icon.color->row32(y)[x] & 0x00FFFFFFu) ? 1 : 0);
        }
    }
    return bm;
}

}  // namespace

HICON CreateIconIndirect(PICONINFO piconinfo)
{
    if (!piconinfo || !piconinfo->hbmMask)
        return nullptr;
    const std::shared_ptr<Surface> mask = BitmapSurface(piconinfo->hbmMask);
    const std::shared_ptr<Surface> color = piconinfo->hbmColor ? BitmapSurface(piconinfo->hbmColor) : nullptr;
    // A colour handle that yields no surface is an error; going on would treat the mask as a
    // stacked monochrome pair.
    if (!mask || (piconinfo->hbmColor && !color))
        return nullptr;
    std::unique_ptr<IconObject> icon = BuildIcon(color.get(), *mask);
    if (!icon)
        return nullptr;
    icon->isIcon = piconinfo->fIcon;
    // Icons ignore the caller's hotspot and use the centre, (16, 16) for 32x32. Only cursors keep
    // the given point.
    icon->hotspot = piconinfo->fIcon ? POINT{icon->mask->width() / 2, icon->mask->height() / 2}
                                     : POINT{LONG(piconinfo->xHotspot), LONG(piconinfo->yHotspot)};
    return static_cast<HICON>(Register(std::move(icon)));
}

BOOL DestroyIcon(HICON hIcon)
{
    IconObject* icon = LookupIcon(hIcon);
    if (!icon)
        return FALSE;
    // A shared icon reports success yet stays registered, so its handle keeps working for other
    // users.
    if (icon->shared)
        return TRUE;
    return ObjectTable::instance().remove(hIcon) ? TRUE : FALSE;
}

HICON CopyIcon(HICON hIcon)
{
    const IconObject* source = LookupIcon(hIcon);
    if (!source)
        return nullptr;
    // The shared flag is not carried over: the copy belongs to the caller, and DestroyIcon really
    // removes it.
    auto icon = std::make_unique<IconObject>();
    icon->isIcon = source->isIcon;
    icon->hotspot = source->hotspot;
    icon->monochrome = source->monochrome;
    // The images never change after creation: the copy may share them.
    icon->color = source->color;
    icon->mask = source->mask;
    icon->premultiplied = source->premultiplied;
    return static_cast<HICON>(Register(std::move(icon)));
}

// Each successful call makes new bitmaps that the caller must delete. A null hbmColor marks a
// monochrome icon, whose mask bitmap is double height.
BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    const IconObject* icon = LookupIcon(hIcon);
    if (!icon || !piconinfo)
        return FALSE;
    piconinfo->fIcon = icon->isIcon;
    piconinfo->xHotspot = DWORD(icon->hotspot.x);
    piconinfo->yHotspot = DWORD(icon->hotspot.y);
    piconinfo->hbmMask = MaskBitmap(*icon);
    piconinfo->hbmColor = icon->monochrome ? nullptr : BitmapFrom(*icon->color, icon->color->height());
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags)
{
    (void)istepIfAniCur;  // icons here are never animated
    const IconObject* icon = LookupIcon(hIcon);
    DeviceContext* dc = LookupDc(hdc);
    // DI_NORMAL combines DI_MASK and DI_IMAGE, so this refuses flags that ask for neither.
    if (!icon || !dc || !(diFlags & DI_NORMAL))
        return FALSE;
    RecordScope record(*dc, [&] {
        // The replay draws a copy of the icon that lives as long as the recording.
        auto copy = std::shared_ptr<void>(CopyIcon(hIcon), [](void* h) { DestroyIcon(static_cast<HICON>(h)); });
        dc->recording()->keep.push_back(copy);
        return Simple(*dc, "DrawIconEx", {xLeft, yTop, cxWidth, cyWidth, int(diFlags)}, [=](HDC h) {
            DrawIconEx(h, xLeft, yTop, static_cast<HICON>(copy.get()), cxWidth, cyWidth, 0, hbrFlickerFreeDraw, diFlags);
        });
    });
    const int width = icon->color->width(), height = icon->color->height();
    // Each axis is settled separately: an explicit size wins, then the default size if flagged,
    // then the image's own. A width of 48 with height 0 and no flag stretches only the width.
    const int cx = cxWidth ? cxWidth : (diFlags & DI_DEFAULTSIZE) ? MARLEVO_DEFAULT_ICON_SIZE : width;
    const int cy = cyWidth ? cyWidth : (diFlags & DI_DEFAULTSIZE) ? MARLEVO_DEFAULT_ICON_SIZE : height;
    if (hbrFlickerFreeDraw) {
        const RECT r{xLeft, yTop, xLeft + cx, yTop + cy};
        FillRect(hdc, &r, hbrFlickerFreeDraw);
    }
    // Blending needs both parts requested; mask or image alone goes through the plain blits below,
    // even for an icon with alpha.
    if ((diFlags & DI_NORMAL) == DI_NORMAL && icon->premultiplied) {
        ScopedSurfaceDc image(icon->premultiplied);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        return AlphaBlend(hdc, xLeft, yTop, cx, cy, image.dc(), 0, 0, width, height, blend);
    }
    const int saved = SaveDC(hdc);
    // Mask bits map to black (0) and white (1) whatever the DC's colours are.
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));
    // Shrinking drops pixels here; the default stretch mode would AND neighbours together and
    // thicken the black parts.
    SetStretchBltMode(hdc, COLORONCOLOR);
    BOOL ok = TRUE;
    // The mask must come first. Where it is 0 the destination turns black and the XOR then puts
    // the image there; where it is 1 a black image pixel leaves the destination alone and a white
    // one inverts it. In reverse order the AND would erase the image.
    if (diFlags & DI_MASK) {
        ScopedSurfaceDc mask(icon->mask);
        ok &= StretchBlt(hdc, xLeft, yTop, cx, cy, mask.dc(), 0, 0, width, height,
                         (diFlags & DI_IMAGE) ? SRCAND : SRCCOPY);
    }
    if (diFlags & DI_IMAGE) {
        ScopedSurfaceDc image(icon->color);
        ok &= StretchBlt(hdc, xLeft, yTop, cx, cy, image.dc(), 0, 0, width, height,
                         (diFlags & DI_MASK) ? SRCINVERT : SRCCOPY);
    }
    RestoreDC(hdc, saved);
    return ok ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    // Zero sizes with DI_DEFAULTSIZE draw at the default size, whatever the image measures.
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}

// On failure the size is left untouched.
bool marlevo::gdi::IconSize(HICON hIcon, SIZE& size)
{
    const IconObject* icon = LookupIcon(hIcon);
    if (!icon)
        return false;
    size = SIZE{icon->color->width(), icon->color->height()};
    return true;
}

void marlevo::gdi::MarkIconShared(HICON hIcon)
{
    if (IconObject* icon = LookupIcon(hIcon))
        icon->shared = true;
}

std::shared_ptr<Surface> marlevo::gdi::PremultipliedCopy(const Surface& color)
{
    // All-zero alpha means the top byte is unused. Blending such an image would make it invisible,
    // so null is returned instead.
    bool anyAlpha = false;
    for (int y = 0; y < color.height() && !anyAlpha; ++y)
        for (int x = 0; x < color.width() && !anyAlpha; ++x)
            anyAlpha = (color.row32(y)[x] >> 24) != 0;
    if (!anyAlpha)
        return nullptr;
    auto out = Surface::create(color.width(), color.height(), 32, true);
    if (!out)
        return nullptr;
    for (int y = 0; y < color.height(); ++y) {
        for (int x = 0; x < color.width(); ++x) {
            const uint32_t p = color.row32(y)[x];
            const uint32_t a = p >> 24;
            uint32_t v = a << 24;
            // Adding 127 rounds to nearest: channel 201 at alpha 128 gives (25728 + 127) / 255 =
            // 101, where plain division gives 100. Alpha 255 keeps the channel unchanged, and no
            // result exceeds the alpha, as AlphaBlend expects. The division happens before the
            // shift back into place.
            for (int shift = 0; shift < 24; shift += 8)
                v |= (((p >> shift) & 0xFF) * a + 127) / 255 << shift;
            out->row32(y)[x] = v;
        }
    }
    return out;
}
