// CopyImage: copies of bitmaps, icons and cursors, resized or converted on the way.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/IconInternal.h"
#include "platform/gdi/SurfaceDc.h"

using namespace marlevo::gdi;

namespace {

// The layout a copied bitmap gets.
struct Target {
    int width;
    int height;
    bool mono;
    bool dibSection;
    bool topDown;  // for a DIB section
};

// Creates the empty bitmap that CopyBitmap fills. A plain bitmap gets 1 or 32 bits per pixel
// whatever the source has; a DIB section takes over the source's depth, palette and channel masks
// unless monochrome is asked.
HBITMAP NewBitmap(const Surface& source, const Target& t)
{
    if (!t.dibSection)
        return CreateBitmap(t.width, t.height, 1, t.mono ? 1 : 32, nullptr);
    const int depth = t.mono ? 1 : (source.isMonochromeDdb() ? 1 : source.bitsPerPixel());
    // Room for the header plus the largest colour table, zeroed so that header fields not set
    // below read as 0.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + 3 * sizeof(DWORD), 0);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = t.width;
    // A negative biHeight is how a DIB header says that the top row comes first.
    header->biHeight = t.topDown ? -t.height : t.height;
    header->biPlanes = 1;
    header->biBitCount = WORD(depth);
    header->biCompression = BI_RGB;
    auto* colors = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    if (depth <= 8) {
        std::vector<uint32_t> table = source.palette();
        // A source palette would not suit a one-bit target, so index 0 becomes black and 1 white.
        if (t.mono || source.isMonochromeDdb() || table.empty())
            table = {0x000000u, 0xFFFFFFu};
        // At depth 4, a table of 256 colours is cut to 16; a shorter table keeps its length, which
        // biClrUsed reports.
        table.resize(std::min<size_t>(table.size(), size_t(1) << depth));
        header->biClrUsed = DWORD(table.size());
        for (size_t i = 0; i < table.size(); ++i)
            colors[i] = RGBQUAD{BYTE(table[i]), BYTE(table[i] >> 8), BYTE(table[i] >> 16), 0};
    } else if (depth == 16 || (depth == 32 && source.redMask() != 0x00FF0000u)) {
        // The three masks take the place of the colour table right after the header. Without them
        // a 16-bit DIB would be read as 5-5-5 and a 32-bit one as having red in bits 16 to 23.
        header->biCompression = BI_BITFIELDS;
        auto* masks = reinterpret_cast<DWORD*>(colors);
        masks[0] = source.redMask();
        masks[1] = source.greenMask();
        masks[2] = source.blueMask();
    }
    void* bits = nullptr;
    return CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr,
                            0);
}

// Tells whether rows can be copied byte for byte. Palettes matter only up to 8 bits, where pixels
// are indexes into them.
bool SameLayout(const Surface& a, const Surface& b)
{
    return a.width() == b.width() && a.height() == b.height() && a.bitsPerPixel() == b.bitsPerPixel() &&
           a.isMonochromeDdb() == b.isMonochromeDdb() && a.redMask() == b.redMask() &&
           a.greenMask() == b.greenMask() && a.blueMask() == b.blueMask() &&
           (a.bitsPerPixel() > 8 || a.isMonochromeDdb() || a.palette() == b.palette());
}

// Returns a new bitmap that the caller owns, or null when the handle is no bitmap, a size is
// negative or creation fails. A zero cx or cy keeps that dimension of the source. Pixels move by
// plain row copy when both layouts agree, and through StretchBlt otherwise.
HBITMAP CopyBitmap(HBITMAP handle, int cx, int cy, UINT flags)
{
    const std::shared_ptr<Surface> source = BitmapSurface(handle);
    if (!source || cx < 0 || cy < 0)
        return nullptr;
    const BitmapObject* object = Lookup<BitmapObject>(handle, OBJ_BITMAP);
    const bool fromSection = object && object->isDibSection;
    const int width = cx ? cx : source->width(), height = cy ? cy : source->height();
    const bool sameSize = width == source->width() && height == source->height();
    // A DIB section copied at its own size stays one, in its own layout, even
    // without LR_CREATEDIBSECTION: the toolkit's images keep their pixels reachable.
    const bool keepsSection = fromSection && sameSize && !(flags & LR_MONOCHROME);
    // A monochrome source stays monochrome unless a DIB section is asked for; NewBitmap then makes
    // it a one-bit section. Row order is inherited only from a source that is itself a section.
    const Target target{width, height,
                        (flags & LR_MONOCHROME) || (source->isMonochromeDdb() && !(flags & LR_CREATEDIBSECTION)),
                        (flags & LR_CREATEDIBSECTION) != 0 || keepsSection, fromSection && source->topDown()};
    HBITMAP copy = NewBitmap(*source, target);
    const std::shared_ptr<Surface> out = BitmapSurface(copy);
    if (!out) {
        DeleteObject(copy);
        return nullptr;
    }
    if (SameLayout(*source, *out)) {
        // Nothing to convert: every byte, alpha and palette indexes included, comes across.
        for (int y = 0; y < out->height(); ++y)
            std::memcpy(out->row(y), source->row(y), size_t(out->stride()));
        return copy;
    }
    ScopedSurfaceDc from(source), to(out);
    const bool resized = target.width != source->width() || target.height != source->height();
    // Colour pictures are filtered when resized; masks and monochrome pictures are sampled.
    SetStretchBltMode(to.dc(), resized && !target.mono && !source->isMonochromeDdb() ? HALFTONE : COLORONCOLOR);
    StretchBlt(to.dc(), 0, 0, target.width, target.height, from.dc(), 0, 0, source->width(), source->height(),
               SRCCOPY);
    return copy;
}

// Decides whether LR_COPYRETURNORG may hand back the original. A zero size matches any size, and a
// DIB section also satisfies a request that does not ask for one.
bool BitmapIsAsAsked(HBITMAP handle, int cx, int cy, UINT flags)
{
    const std::shared_ptr<Surface> s = BitmapSurface(handle);
    const BitmapObject* bitmap = Lookup<BitmapObject>(handle, OBJ_BITMAP);
    if (!s || !bitmap)
        return false;
    const bool mono = s->isMonochromeDdb() || s->bitsPerPixel() == 1;
    return (cx == 0 || cx == s->width()) && (cy == 0 || cy == s->height()) &&
           (!(flags & LR_MONOCHROME) || mono) && (!(flags & LR_CREATEDIBSECTION) || bitmap->isDibSection);
}

// Takes the icon apart into mask and colour bitmaps, resizes each with CopyBitmap and builds a new
// icon from the results.
HICON CopyIconImage(HICON handle, UINT type, int cx, int cy, UINT flags)
{
    SIZE size{};
    if (!IconSize(handle, size) || cx < 0 || cy < 0)
        return nullptr;
    const int asked = (flags & LR_DEFAULTSIZE) ? MARLEVO_DEFAULT_ICON_SIZE : 0;
    // An explicit size wins, then the default size if LR_DEFAULTSIZE is set, then the icon's own
    // size; width and height are settled separately.
    const int width = cx ? cx : (asked ? asked : size.cx), height = cy ? cy : (asked ? asked : size.cy);
    if (width == size.cx && height == size.cy && !(flags & LR_MONOCHROME))
        return CopyIcon(handle);
    ICONINFO info{};
    if (!GetIconInfo(handle, &info))
        return nullptr;
    // A monochrome icon's mask holds both halves: it scales to twice the new height.
    const int maskHeight = info.hbmColor ? height : 2 * height;
    HBITMAP mask = CopyBitmap(info.hbmMask, width, maskHeight, LR_MONOCHROME);
    HBITMAP color = info.hbmColor && !(flags & LR_MONOCHROME)
                        ? CopyBitmap(info.hbmColor, width, height, LR_CREATEDIBSECTION)
                        : nullptr;
    if (info.hbmColor && (flags & LR_MONOCHROME)) {
        // A monochrome copy: the mask on top, the picture in black and white below.
        HBITMAP bw = CopyBitmap(info.hbmColor, width, height, LR_MONOCHROME);
        // For a height of 32, rows 0 to 31 take the mask and rows 32 to 63 the picture. All three
        // bitmaps are one-bit, made by CreateBitmap at the same width, so their rows can be copied
        // whole.
        HBITMAP both = CreateBitmap(width, 2 * height, 1, 1, nullptr);
        const auto top = BitmapSurface(mask), bottom = BitmapSurface(bw), out = BitmapSurface(both);
        if (top && bottom && out)
            for (int y = 0; y < height; ++y) {
                std::memcpy(out->row(y), top->row(y), size_t(out->stride()));
                std::memcpy(out->row(y + height), bottom->row(y), size_t(out->stride()));
            }
        DeleteObject(bw);
        DeleteObject(mask);
        // The stacked bitmap replaces the mask while color stays null, which is how ICONINFO
        // describes a monochrome icon.
        mask = both;
    }
    ICONINFO scaled{info.fIcon, info.xHotspot, info.yHotspot, mask, color};
    if (!info.fIcon || type == IMAGE_CURSOR) {
        // The hotspot moves in proportion: x 8 in a cursor 32 wide becomes 8 * 48 / 32 = 12 at
        // width 48. The 64-bit product avoids overflow, and the lower bound of 1 avoids dividing
        // by zero.
        scaled.xHotspot = DWORD(int64_t(info.xHotspot) * width / std::max<LONG>(size.cx, 1));
        scaled.yHotspot = DWORD(int64_t(info.yHotspot) * height / std::max<LONG>(size.cy, 1));
    }
    HICON copy = mask ? CreateIconIndirect(&scaled) : nullptr;
    // The bitmaps from GetIconInfo and the ones made here are temporaries, released whether or not
    // the icon was created.
    DeleteObject(mask);
    DeleteObject(color);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return copy;
}

// Uses the same size precedence as CopyIconImage. With LR_MONOCHROME the answer is no, so a copy
// is made.
bool IconIsAsAsked(HICON handle, int cx, int cy, UINT flags)
{
    SIZE size{};
    if (!IconSize(handle, size) || (flags & LR_MONOCHROME))
        return false;
    const int asked = (flags & LR_DEFAULTSIZE) ? MARLEVO_DEFAULT_ICON_SIZE : 0;
    return (cx ? cx : (asked ? asked : size.cx)) == size.cx && (cy ? cy : (asked ? asked : size.cy)) == size.cy;
}

}  // namespace

// Checks the type, then the handle, and sets the last error for either. Only then does it consider
// returning the original or making a copy.
HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags)
{
    const bool bitmap = type == IMAGE_BITMAP;
    if (!bitmap && type != IMAGE_ICON && type != IMAGE_CURSOR) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SIZE iconSize{};
    if (bitmap ? !BitmapSurface(static_cast<HBITMAP>(h)) : !IconSize(static_cast<HICON>(h), iconSize)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Returning here skips the deletion below, so the handle given back stays valid even with
    // LR_COPYDELETEORG.
    if (flags & LR_COPYRETURNORG) {
        const bool same = bitmap ? BitmapIsAsAsked(static_cast<HBITMAP>(h), cx, cy, flags)
                                 : IconIsAsAsked(static_cast<HICON>(h), cx, cy, flags);
        if (same)
            return h;
    }
    HANDLE copy = bitmap ? static_cast<HANDLE>(CopyBitmap(static_cast<HBITMAP>(h), cx, cy, flags))
                         : static_cast<HANDLE>(CopyIconImage(static_cast<HICON>(h), type, cx, cy, flags));
    // The original goes only once a copy exists, so a failed call leaves the caller's handle
    // intact.
    if (copy && (flags & LR_COPYDELETEORG)) {
        if (bitmap)
            DeleteObject(h);
        else
            DestroyIcon(static_cast<HICON>(h));
    }
    return copy;
}
