// Image lists. Each image keeps a 32-bit copy of its pixels, a one-bit mask
// when the list has masks (1 = transparent; the image is black there, so a
// mask SRCAND followed by the image SRCINVERT draws it transparent), and a
// premultiplied copy when a 32-bit image carries its own alpha.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/IconInternal.h"
#include "platform/gdi/SurfaceDc.h"

using namespace marlevo::gdi;

namespace {

// Register hands lists out through the same handle table as GDI objects, so this kind is what
// keeps a bitmap or icon handle from being taken for a list in LookupList.
constexpr DWORD kImageListKind = 0x41;  // not a GDI object kind: see Icon.h
constexpr int kMaxImages = 1 << 16;
constexpr int kMaxSide = 4096;

// One entry of a list. A null color is how CutImage reports failure, so callers test it before
// storing the entry; mask is null in lists without ILC_MASK, and premultiplied is null unless the
// pixels carry alpha.
struct ListImage {
    std::shared_ptr<Surface> color;
    std::shared_ptr<Surface> mask;
    std::shared_ptr<Surface> premultiplied;
};

class ImageListObject : public GdiObject {
public:
    ImageListObject() : GdiObject(kImageListKind) {}
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF bkColor = CLR_NONE;
    std::vector<ListImage> images;
    // Overlay n sits at element n - 1 and holds an image index, with -1 for unset. The four style
    // bits of ILD_OVERLAYMASK give 1 to 15, as 0 means no overlay.
    std::array<int, 15> overlays{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    bool hasMask() const { return (flags & ILC_MASK) != 0; }
    // Masking with 0xFE drops the ILC_MASK bit, so ILC_COLOR32 | ILC_MASK (0x21) gives 0x20 and
    // counts, while ILC_COLORDDB (0xFE) does not.
    bool keepsAlpha() const { return (flags & 0xFE) == ILC_COLOR32; }
};

ImageListObject* LookupList(HIMAGELIST himl)
{
    return Lookup<ImageListObject>(himl, kImageListKind);
}

// Marking the surface makes SourcePixel read it by index, and lets blits from it take the
// destination DC's text and background colours, which DrawListImage relies on.
std::shared_ptr<Surface> NewListMono(int width, int height)
{
    auto s = Surface::create(width, height, 1, true);
    if (s)
        s->markMonochromeDdb();
    return s;
}

// Reads a pixel as 32 bits whatever the source's format. Coordinates outside the surface give 0,
// so a strip lower than the list's images leaves black rows instead of failing.
uint32_t SourcePixel(const Surface& s, int x, int y)
{
    if (!s.contains(x, y))
        return 0;
    if (s.isMonochromeDdb())
        return s.getIndex(x, y) ? 0x00FFFFFFu : 0;
    return s.getPixel(x, y);
}

// Any colour other than black marks a transparent pixel, so masks need not be one-bit. A missing
// mask, or a point beyond its edge, counts as opaque.
bool MaskAt(const Surface* mask, int x, int y)
{
    if (!mask || !mask->contains(x, y))
        return false;
    return (SourcePixel(*mask, x, y) & 0x00FFFFFFu) != 0;
}

// One image cut from a strip at column x0. transparentKey is 0x00RRGGBB or ~0u for none.
ListImage CutImage(const ImageListObject& list, const Surface& strip, const Surface* maskStrip, int x0,
                   uint32_t transparentKey)
{
    // Copies pixel by pixel into fresh surfaces, so the entry no longer depends on the caller's
    // bitmaps.
    ListImage image;
    image.color = Surface::create(list.cx, list.cy, 32, true);
    if (list.hasMask())
        image.mask = NewListMono(list.cx, list.cy);
    if (!image.color || (list.hasMask() && !image.mask))
        return ListImage{};
    for (int y = 0; y < list.cy; ++y) {
        for (int x = 0; x < list.cx; ++x) {
            uint32_t p = SourcePixel(strip, x0 + x, y);
            // Clears the top byte, which would otherwise pass for alpha in a list that keeps none.
            if (!list.keepsAlpha())
                p &= 0x00FFFFFFu;
            bool transparent = MaskAt(maskStrip, x0 + x, y);
            // The key is compared without the alpha byte, and it adds to what the mask already
            // marks as transparent.
            if (transparentKey != ~0u && (p & 0x00FFFFFFu) == transparentKey)
                transparent = true;
            if (image.mask) {
                // Blacking the pixel out is what makes the later SRCINVERT leave the destination
                // alone there. Without a mask the pixel keeps its colour, even when it matches the
                // key.
                image.mask->setIndex(x, y, transparent ? 1 : 0);
                if (transparent)
                    p = 0;
            }
            image.color->row32(y)[x] = p;
        }
    }
    // Built last because it must reflect the blacked-out pixels; it stays null when no pixel has
    // alpha, and drawing then goes by the mask.
    if (list.keepsAlpha())
        image.premultiplied = PremultipliedCopy(*image.color);
    return image;
}

// Cuts a strip into as many whole images as fit, appends them and answers the index of the first,
// or -1. With 16-pixel images a 40-pixel strip gives 40 / 16 = 2, and the last 8 columns are
// ignored.
int AddStrip(ImageListObject& list, HBITMAP hbmImage, HBITMAP hbmMask, uint32_t transparentKey)
{
    const std::shared_ptr<Surface> strip = BitmapSurface(hbmImage);
    const std::shared_ptr<Surface> mask = hbmMask ? BitmapSurface(hbmMask) : nullptr;
    if (!strip || strip->width() < list.cx)
        return -1;
    const int count = strip->width() / list.cx;
    if (int(list.images.size()) + count > kMaxImages)
        return -1;
    const int first = int(list.images.size());
    for (int i = 0; i < count; ++i) {
        ListImage image = CutImage(list, *strip, mask.get(), i * list.cx, transparentKey);
        if (!image.color)
            return -1;
        list.images.push_back(std::move(image));
    }
    return first;
}

// Swaps red and blue between COLORREF (0x00BBGGRR) and the surfaces' 0x00RRGGBB: RGB(255, 128, 0)
// is 0x000080FF and becomes 0x00FF8000.
uint32_t ToPixel(COLORREF c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The image moved toward the highlight colour by percent, transparent parts kept.
std::shared_ptr<Surface> Blended(const ListImage& image, COLORREF toward, int percent)
{
    // Writes to a new surface because the stored one may be shared with duplicated lists.
    auto out = Surface::create(image.color->width(), image.color->height(), 32, true);
    if (!out)
        return nullptr;
    const uint32_t fg = ToPixel(toward);
    for (int y = 0; y < out->height(); ++y) {
        for (int x = 0; x < out->width(); ++x) {
            const uint32_t p = image.color->row32(y)[x];
            // Transparent pixels must stay black, or the SRCINVERT step would tint the
            // destination.
            if (image.mask && image.mask->getIndex(x, y)) {
                out->row32(y)[x] = p;
                continue;
            }
            // Alpha is carried over unblended, so a premultiplied copy can be made again from the
            // result.
            uint32_t v = p & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int c = int((p >> shift) & 0xFF), f = int((fg >> shift) & 0xFF);
                // Signed arithmetic, since f - c can be negative: from 200 toward 100 at 25
                // percent gives 200 - 25 = 175. The result lies between c and f, so it fits its
                // byte.
                v |= uint32_t(c + (f - c) * percent / 100) << shift;
            }
            out->row32(y)[x] = v;
        }
    }
    return out;
}

void BlitMask(HDC hdc, int x, int y, int cx, int cy, const std::shared_ptr<Surface>& mask, int sx, int sy,
              DWORD rop)
{
    ScopedSurfaceDc source(mask);
    BitBlt(hdc, x, y, cx, cy, source.dc(), sx, sy, rop);
}

// Declared ahead because it and DrawOverlay call each other; withOverlay set to false ends the
// recursion after one level.
BOOL DrawListImage(const ImageListObject& list, const IMAGELISTDRAWPARAMS& p, bool withOverlay);

BOOL DrawOverlay(const ImageListObject& list, const IMAGELISTDRAWPARAMS& p)
{
    // A style of 0x0200 gives overlay 2, looked up in overlays[1]. Having no overlay, or an unset
    // one, counts as success.
    const UINT overlay = (p.fStyle & ILD_OVERLAYMASK) >> 8;
    if (!overlay || list.overlays[overlay - 1] < 0)
        return TRUE;
    // The copy keeps the target, position and size but replaces the style, so blending, raster
    // operations and the overlay bits of the base image do not carry over. The source offset is
    // reset as well.
    IMAGELISTDRAWPARAMS o = p;
    o.i = list.overlays[overlay - 1];
    o.fStyle = ILD_TRANSPARENT;
    o.xBitmap = o.yBitmap = 0;
    return DrawListImage(list, o, false);
}

BOOL DrawListImage(const ImageListObject& list, const IMAGELISTDRAWPARAMS& p, bool withOverlay)
{
    // Also guards overlay draws, whose stored index may lie beyond the images the list now has.
    if (p.i < 0 || p.i >= int(list.images.size()) || !p.hdcDst)
        return FALSE;
    const ListImage& image = list.images[size_t(p.i)];
    // Zero means the full image; larger sizes are cut to the image, not stretched.
    const int cx = p.cx ? std::min(p.cx, list.cx) : list.cx;
    const int cy = p.cy ? std::min(p.cy, list.cy) : list.cy;
    const int saved = SaveDC(p.hdcDst);
    // Mask bits map to black and white whatever colours the DC holds.
    SetTextColor(p.hdcDst, RGB(0, 0, 0));
    SetBkColor(p.hdcDst, RGB(255, 255, 255));
    BOOL ok = TRUE;
    const UINT style = p.fStyle;
    // A mask-only draw copies the mask in black and white and returns before the overlay step. An
    // image without a mask is opaque throughout, hence solid black.
    if ((style & ILD_MASK) && !(style & ILD_IMAGE)) {
        if (image.mask)
            BlitMask(p.hdcDst, p.x, p.y, cx, cy, image.mask, p.xBitmap, p.yBitmap, SRCCOPY);
        else
            PatBlt(p.hdcDst, p.x, p.y, cx, cy, BLACKNESS);
        RestoreDC(p.hdcDst, saved);
        return TRUE;
    }
    std::shared_ptr<Surface> color = image.color, premultiplied = image.premultiplied;
    // Default or absent foreground colours blend toward the system highlight. When both blend bits
    // are set, 50 percent wins.
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        const COLORREF fg = p.rgbFg == CLR_DEFAULT || p.rgbFg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : p.rgbFg;
        color = Blended(image, fg, (style & ILD_BLEND50) ? 50 : 25);
        if (!color)
            return FALSE;
        // The stored premultiplied copy holds the unblended colours, so it has to be rebuilt from
        // the blended ones.
        premultiplied = premultiplied ? PremultipliedCopy(*color) : nullptr;
    }
    ScopedSurfaceDc source(color);
    // CLR_DEFAULT defers to the list's own background; CLR_NONE, from either place, means draw
    // transparently.
    const COLORREF bk = p.rgbBk == CLR_DEFAULT ? list.bkColor : p.rgbBk;
    // The order of these branches sets precedence: a raster operation, then the bare image, then
    // alpha, then the mask.
    if (style & ILD_ROP) {
        ok = BitBlt(p.hdcDst, p.x, p.y, cx, cy, source.dc(), p.xBitmap, p.yBitmap, p.dwRop);
    } else if (style & ILD_IMAGE) {
        ok = BitBlt(p.hdcDst, p.x, p.y, cx, cy, source.dc(), p.xBitmap, p.yBitmap, SRCCOPY);
    } else if (premultiplied && !(style & ILD_PRESERVEALPHA)) {
        ScopedSurfaceDc alpha(premultiplied);
        // The background goes down first because AlphaBlend mixes the image with what the
        // destination already holds.
        if (bk != CLR_NONE && !(style & ILD_TRANSPARENT)) {
            HBRUSH brush = CreateSolidBrush(bk);
            const RECT r{p.x, p.y, p.x + cx, p.y + cy};
            FillRect(p.hdcDst, &r, brush);
            DeleteObject(brush);
        }
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ok = AlphaBlend(p.hdcDst, p.x, p.y, cx, cy, alpha.dc(), p.xBitmap, p.yBitmap, cx, cy, blend);
    } else if (!image.mask) {
        ok = BitBlt(p.hdcDst, p.x, p.y, cx, cy, source.dc(), p.xBitmap, p.yBitmap, SRCCOPY);
    } else {
        if (bk != CLR_NONE && !(style & ILD_TRANSPARENT)) {
            // Opaque on the background colour: the mask's white parts take it.
            SetBkColor(p.hdcDst, bk);
            // With black text and bk as background, opaque pixels become 0 and transparent ones
            // bk. The SRCINVERT below then gives 0 ^ colour = colour and bk ^ 0 = bk.
            BlitMask(p.hdcDst, p.x, p.y, cx, cy, image.mask, p.xBitmap, p.yBitmap, SRCCOPY);
            SetBkColor(p.hdcDst, RGB(255, 255, 255));
            ok = BitBlt(p.hdcDst, p.x, p.y, cx, cy, source.dc(), p.xBitmap, p.yBitmap, SRCINVERT);
        } else {
            // SRCAND with white keeps the destination under transparent pixels and with black
            // clears it under opaque ones, so SRCINVERT then drops the image into the cleared
            // area.
            BlitMask(p.hdcDst, p.x, p.y, cx, cy, image.mask, p.xBitmap, p.yBitmap, SRCAND);
            ok = BitBlt(p.hdcDst, p.x, p.y, cx, cy, source.dc(), p.xBitmap, p.yBitmap, SRCINVERT);
        }
    }
    // The caller's colours come back before the overlay is drawn, which saves and sets the DC
    // again for itself.
    RestoreDC(p.hdcDst, saved);
    if (ok && withOverlay)
        ok = DrawOverlay(list, p);
    return ok;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow)
{
    (void)cGrow;  // storage grows as needed
    // cInitial is only a hint for reserving storage, capped at 256 below; the new list starts with
    // no images.
    if (cx <= 0 || cy <= 0 || cx > kMaxSide || cy > kMaxSide || cInitial < 0)
        return nullptr;
    auto list = std::make_unique<ImageListObject>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    list->images.reserve(size_t(std::min(cInitial, 256)));
    return static_cast<HIMAGELIST>(Register(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    // The table holds other kinds of objects too, and remove does not check for a list, so this
    // lookup keeps other handles from being destroyed here.
    if (!LookupList(himl))
        return FALSE;
    return ObjectTable::instance().remove(himl) ? TRUE : FALSE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST himl)
{
    const ImageListObject* source = LookupList(himl);
    if (!source)
        return nullptr;
    auto list = std::make_unique<ImageListObject>();
    list->cx = source->cx;
    list->cy = source->cy;
    list->flags = source->flags;
    list->bkColor = source->bkColor;
    list->overlays = source->overlays;
    // Only the pointers are copied, so both lists share surfaces. Code that changes an image must
    // swap in a new ListImage, as ImageList_Replace does, not write to its pixels.
    list->images = source->images;  // image surfaces are never written after creation
    return static_cast<HIMAGELIST>(Register(std::move(list)));
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    const ImageListObject* list = LookupList(himl);
    return list ? int(list->images.size()) : 0;
}

// Shrinking drops images from the end; growing appends new ones, so existing indexes below the new
// count stay valid.
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount)
{
    ImageListObject* list = LookupList(himl);
    if (!list || uNewCount > UINT(kMaxImages))
        return FALSE;
    while (list->images.size() > uNewCount)
        list->images.pop_back();
    while (list->images.size() < uNewCount) {
        ListImage blank;
        blank.color = Surface::create(list->cx, list->cy, 32, true);
        if (list->hasMask())
            blank.mask = NewListMono(list->cx, list->cy);
        if (!blank.color)
            return FALSE;
        list->images.push_back(std::move(blank));
    }
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    const ImageListObject* list = LookupList(himl);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy)
{
    ImageListObject* list = LookupList(himl);
    if (!list || cx <= 0 || cy <= 0 || cx > kMaxSide || cy > kMaxSide)
        return FALSE;
    list->cx = cx;
    list->cy = cy;
    // Stored images have the old size while drawing and ImageList_GetIcon go by cx and cy, so they
    // cannot stay; overlay indexes go with them.
    list->images.clear();
    list->overlays.fill(-1);
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    ImageListObject* list = LookupList(himl);
    return list ? AddStrip(*list, hbmImage, hbmMask, ~0u) : -1;
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    ImageListObject* list = LookupList(himl);
    if (!list)
        return -1;
    // Without a mask there is nowhere to record transparency, so the key is switched off with ~0u.
    return AddStrip(*list, hbmImage, nullptr, list->hasMask() ? ToPixel(crMask) : ~0u);
}

// Takes just the first image's width from the bitmap. Unlike adding, a bitmap narrower than the
// list's images is accepted, its missing columns read as black.
BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask)
{
    ImageListObject* list = LookupList(himl);
    if (!list || i < 0 || i >= int(list->images.size()))
        return FALSE;
    const std::shared_ptr<Surface> strip = BitmapSurface(hbmImage);
    const std::shared_ptr<Surface> mask = hbmMask ? BitmapSurface(hbmMask) : nullptr;
    if (!strip)
        return FALSE;
    ListImage image = CutImage(*list, *strip, mask.get(), 0, ~0u);
    if (!image.color)
        return FALSE;
    list->images[size_t(i)] = std::move(image);
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
{
    ImageListObject* list = LookupList(himl);
    ICONINFO info{};
    // GetIconInfo comes last so that its bitmaps, deleted at the end, are not created when an
    // earlier test fails.
    if (!list || i < -1 || i >= int(list->images.size()) || !GetIconInfo(hicon, &info))
        return -1;
    // The icon is drawn to the list's size: image and mask separately.
    HBITMAP color = CreateBitmap(list->cx, list->cy, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(list->cx, list->cy, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, color);
    DrawIconEx(dc, 0, 0, hicon, list->cx, list->cy, 0, nullptr, DI_IMAGE);
    SelectObject(dc, mask);
    DrawIconEx(dc, 0, 0, hicon, list->cx, list->cy, 0, nullptr, DI_MASK);
    // Takes the mask bitmap out of the DC before it is read and deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    int index = -1;
    if (i == -1) {
        index = AddStrip(*list, color, mask, ~0u);
    } else if (ImageList_Replace(himl, i, color, mask)) {
        index = i;
    }
    // CutImage copied the pixels, so the working bitmaps and those from GetIconInfo can all go,
    // whether or not the icon was stored.
    DeleteObject(color);
    DeleteObject(mask);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return index;
}

// Later images move down by one: removing 1 from a list of four turns 2 and 3 into 1 and 2.
BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    ImageListObject* list = LookupList(himl);
    if (!list || i < -1 || i >= int(list->images.size()))
        return FALSE;
    if (i == -1)
        list->images.clear();
    else
        list->images.erase(list->images.begin() + i);
    return TRUE;
}

// Answers the previous colour, and CLR_NONE for a bad handle as well. The new one applies to draws
// that pass CLR_DEFAULT as rgbBk.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    ImageListObject* list = LookupList(himl);
    if (!list)
        return CLR_NONE;
    const COLORREF old = list->bkColor;
    list->bkColor = clrBk;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    const ImageListObject* list = LookupList(himl);
    return list ? list->bkColor : CLR_NONE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay)
{
    ImageListObject* list = LookupList(himl);
    if (!list || iOverlay < 1 || iOverlay > 15 || iImage < 0 || iImage >= int(list->images.size()))
        return FALSE;
    list->overlays[size_t(iOverlay - 1)] = iImage;
    return TRUE;
}

BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* pimldp)
{
    // Accepts shorter structures that end before fState; DrawListImage must therefore not read
    // fState or the fields after it.
    if (!pimldp || pimldp->cbSize < offsetof(IMAGELISTDRAWPARAMS, fState))
        return FALSE;
    const ImageListObject* list = LookupList(pimldp->himl);
    return list ? DrawListImage(*list, *pimldp, true) : FALSE;
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle)
{
    // Zeroed, so the source offset starts at the image's top left corner.
    IMAGELISTDRAWPARAMS p{};
    p.cbSize = sizeof p;
    p.himl = himl;
    p.i = i;
    p.hdcDst = hdcDst;
    p.x = x;
    p.y = y;
    p.cx = dx;
    p.cy = dy;
    p.rgbBk = rgbBk;
    p.rgbFg = rgbFg;
    p.fStyle = fStyle;
    return ImageList_DrawIndirect(&p);
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    // Zero sizes draw the full image, and the CLR_DEFAULT pair picks the list's background and the
    // system highlight.
    return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

// Rebuilds an icon from the stored pixels, alpha byte included, with a mask of zeros (opaque) when
// the list keeps none.
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags)
{
    (void)flags;
    const ImageListObject* list = LookupList(himl);
    if (!list || i < 0 || i >= int(list->images.size()))
        return nullptr;
    const ListImage& image = list->images[size_t(i)];
    HBITMAP color = CreateBitmap(list->cx, list->cy, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(list->cx, list->cy, 1, 1, nullptr);
    std::shared_ptr<Surface> c = BitmapSurface(color), m = BitmapSurface(mask);
    HICON icon = nullptr;
    if (c && m) {
        for (int y = 0; y < list->cy; ++y) {
            std::copy(image.color->row32(y), image.color->row32(y) + list->cx, c->row32(y));
            for (int x = 0; x < list->cx; ++x)
                m->setIndex(x, y, image.mask ? image.mask->getIndex(x, y) : 0);
        }
        ICONINFO info{TRUE, 0, 0, mask, color};
        icon = CreateIconIndirect(&info);
    }
    // CreateIconIndirect made its own copies, so both bitmaps are deleted on success and failure
    // alike.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}
