// Bitmaps and DIB sections, DIB transfers and single pixels.
#include <cstring>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Raster.h"

using namespace marlevo::gdi;

namespace {
// Caps each side at 65536. In CreateBitmap that keeps width * bpp within an int: 65536 * 32 is
// 2097152.
constexpr int kMaxBitmapDimension = 1 << 16;

// Wraps a finished surface in a bitmap object and hands that to the handle table. A null surface
// yields a null handle, so a caller may pass the result of Surface::create unchecked. Only
// CreateDIBSection passes a header; for other bitmaps the object's header stays as constructed.
HBITMAP RegisterBitmap(std::shared_ptr<Surface> surface, bool dib, const BITMAPINFOHEADER* header)
{
    if (!surface)
        return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->surface = std::move(surface);
    bitmap->isDibSection = dib;
    if (header)
        bitmap->header = *header;
    return static_cast<HBITMAP>(Register(std::move(bitmap)));
}

// Copies rows between a packed DIB (described by format, at bits) and a surface.
// Scan lines count in the DIB's storage order: scan 0 is the bottom row of a
// bottom-up DIB. Returns the number of scan lines moved.
int TransferScans(Surface& surface, const DibFormat& format, uint8_t* bits, UINT start, UINT lines, bool toDib)
{
    // This test must come first: the subtraction below is unsigned and would wrap if start lay
    // past the height.
    if (start >= UINT(format.height))
        return 0;
    if (lines > UINT(format.height) - start)
        lines = UINT(format.height) - start;
    if (lines == 0)
        return 0;
    // The buffer begins at scan start, not at scan 0, so the view covers just the requested scans.
    // It is wrapped top-down whatever the DIB's orientation, which makes view row r the r-th scan
    // in memory; imageRow below does the flipping.
    auto view = Surface::wrap(bits, format.width, int(lines), format.bitsPerPixel, true);
    if (!view)
        return 0;
    ApplyDibFormat(format, *view);
    const int width = std::min(format.width, surface.width());
    // At an equal depth of 8 bits or less the raw indices move and the two colour tables are not
    // compared. In the other cases each pixel goes through its colour.
    const bool sameLayout = surface.bitsPerPixel() == format.bitsPerPixel && format.bitsPerPixel <= 8;
    for (UINT r = 0; r < lines; ++r) {
        const int scan = int(start + r);
        // In a bottom-up DIB of height 10 with start 2, the first scan moved (r = 0) is scan 2 and
        // belongs to image row 7.
        const int imageRow = format.topDown ? scan : format.height - 1 - scan;
        // DIB and surface are aligned at their top rows. A bottom-up DIB of 10 rows against a
        // surface of 6 skips scans 0 to 3 (rows 9 to 6) and starts with scan 4 at row 5.
        if (imageRow < 0 || imageRow >= surface.height())
            continue;
        for (int x = 0; x < width; ++x) {
            if (toDib) {
                if (sameLayout)
                    view->setIndex(x, int(r), surface.getIndex(x, imageRow));
                else
                    view->setPixel(x, int(r), surface.getPixel(x, imageRow));
            } else {
                if (sameLayout)
                    surface.setIndex(x, imageRow, view->getIndex(x, int(r)));
                else
                    surface.setPixel(x, imageRow, view->getPixel(x, int(r)));
            }
        }
    }
    // Scans skipped for lying outside the surface are counted too.
    return int(lines);
}

// Describes the surface as an uncompressed DIB. The positive height means bottom-up, and biSize is
// left as the caller set it.
void FillInfoHeader(const Surface& s, BITMAPINFO* info)
{
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biWidth = s.width();
    h.biHeight = s.height();
    h.biPlanes = 1;
    h.biBitCount = WORD(s.bitsPerPixel());
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(Surface::strideFor(s.width(), s.bitsPerPixel()) * s.height());
    h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
    h.biClrUsed = h.biClrImportant = 0;
}

// The caller's structure must have room for palette.size() entries after the header. Palette
// values keep red in the high byte, unlike a COLORREF: 0x112233 gives red 0x11, green 0x22, blue
// 0x33.
void WriteColorTable(BITMAPINFO* info, const std::vector<uint32_t>& palette)
{
    for (size_t i = 0; i < palette.size(); ++i) {
        RGBQUAD& q = info->bmiColors[i];
        q.rgbRed = BYTE(palette[i] >> 16);
        q.rgbGreen = BYTE(palette[i] >> 8);
        q.rgbBlue = BYTE(palette[i]);
        q.rgbReserved = 0;
    }
}
}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    if (width < 0 || height < 0 || width > kMaxBitmapDimension || height > kMaxBitmapDimension || planes != 1)
        return nullptr;
    // An empty size becomes a 1 by 1 monochrome bitmap. Setting bitCount here, ahead of the depth
    // checks, means the requested depth no longer matters.
    if (width == 0 || height == 0)
        width = height = 1, bitCount = 1;
    // Odd depths round up to the next supported one: 0 becomes 1, 15 becomes 16. Values above 32
    // would end up as 32, so they are refused separately.
    int bpp = bitCount <= 1 ? 1 : (bitCount <= 4 ? 4 : (bitCount <= 8 ? 8 : (bitCount <= 16 ? 16 : (bitCount <= 24 ? 24 : 32))));
    if (bitCount > 32)
        return nullptr;
    // Colour device bitmaps are kept at 32 bits; one-bit bitmaps stay monochrome.
    const int stored = bpp == 1 ? 1 : 32;
    auto surface = Surface::create(width, height, stored, true);
    if (!surface)
        return nullptr;
    // CreateCompatibleBitmap looks for this mark on a memory DC's surface to decide whether to
    // make a monochrome bitmap.
    if (stored == 1)
        surface->markMonochromeDdb();
    // For example, three pixels at 24 bits take 9 bytes and the stride is (72 + 15) / 16 * 2 = 10.
    // Without bits the surface stays as created.
    if (bits) {
        // Device-bitmap rows are padded to 16 bits.
        const int srcStride = ((width * bpp + 15) / 16) * 2;
        const uint8_t* in = static_cast<const uint8_t*>(bits);
        // Depths match only at 1 and 32 bits. The copy stops at the last byte holding pixels: 17
        // one-bit pixels copy 3 bytes out of a 4-byte source row.
        if (bpp == stored) {
            for (int y = 0; y < height; ++y)
                std::memcpy(surface->row(y), in + size_t(y) * size_t(srcStride), size_t((width * bpp + 7) / 8));
        } else {
            // Device-bitmap rows are 16-bit padded: wrap each row on its own.
            for (int y = 0; y < height; ++y) {
                // The cast is needed because wrap takes a writable pointer; the row is only read
                // here.
                auto row = Surface::wrap(const_cast<uint8_t*>(in + size_t(y) * size_t(srcStride)), width, 1, bpp, true);
                if (!row)
                    break;
                // Depth is 4 or 8 here, since one-bit rows were copied above. The caller supplies
                // no colour table, so the indices need the default one before getPixel can turn
                // them into colours.
                if (bpp <= 8)
                    row->palette() = DefaultPalette(bpp);
                for (int x = 0; x < width; ++x)
                    surface->setPixel(x, y, row->getPixel(x, 0));
            }
        }
    }
    return RegisterBitmap(std::move(surface), false, nullptr);
}

// bmWidthBytes is not consulted: the rows at bmBits must have the 16-bit padding that CreateBitmap
// computes.
HBITMAP CreateBitmapIndirect(const BITMAP* pbm)
{
    if (!pbm)
        return nullptr;
    return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || cx < 0 || cy < 0 || cx > kMaxBitmapDimension || cy > kMaxBitmapDimension)
        return nullptr;
    // Checked after the DC, so an invalid DC fails even for an empty size.
    if (cx == 0 || cy == 0)
        return CreateBitmap(1, 1, 1, 1, nullptr);
    // A memory DC holding a monochrome bitmap (as every new one does) makes monochrome bitmaps.
    if (dc->isMemory() && dc->surface() && dc->surface()->isMonochromeDdb())
        return CreateBitmap(cx, cy, 1, 1, nullptr);
    return RegisterBitmap(Surface::create(cx, cy, 32, true), false, nullptr);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset)
{
    // Cleared before any check, so each failure below leaves the caller with a null pointer.
    if (ppvBits)
        *ppvBits = nullptr;
    if (hSection)
        return nullptr;  // file-mapping sections are not used by the system
    const DibFormat format = ParseDibFormat(pbmi, usage);
    if (!format.valid || format.compression == BI_RLE8 || format.compression == BI_RLE4)
        return nullptr;  // sections are addressed pixel by pixel: never compressed
    auto surface = Surface::create(format.width, format.height, format.bitsPerPixel, format.topDown);
    if (!surface)
        return nullptr;
    ApplyDibFormat(format, *surface);
    // Fetched before the surface is moved away, as the local pointer is null afterwards. The
    // bitmap object then owns the pixels, so the address handed out is good only while that
    // surface lives.
    uint8_t* bits = surface->bits();
    HBITMAP hbm = RegisterBitmap(std::move(surface), true, &pbmi->bmiHeader);
    if (hbm && ppvBits)
        *ppvBits = bits;
    return hbm;
}

// Size and depth come from pbmih, while pbmi describes the layout of pjBits.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage)
{
    if (!pbmih || pbmih->biWidth <= 0 || pbmih->biHeight == 0)
        return nullptr;
    // A negative height only marks a top-down DIB; the bitmap needs the magnitude.
    const int height = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
    // Monochrome if the header says one bit or there is no DC to match; otherwise the DC decides.
    HBITMAP hbm = pbmih->biBitCount == 1 ? CreateBitmap(pbmih->biWidth, height, 1, 1, nullptr)
                                         : (hdc ? CreateCompatibleBitmap(hdc, pbmih->biWidth, height)
                                                : CreateBitmap(pbmih->biWidth, height, 1, 1, nullptr));
    // The transfer's result is not looked at: if SetDIBits moves nothing, the new bitmap is still
    // returned.
    if (hbm && (flInit & CBM_INIT) && pjBits && pbmi)
        SetDIBits(hdc, hbm, 0, UINT(height), pjBits, pbmi, iUsage);
    return hbm;
}

// Works in three ways. Null bits with a zero bit count fill in the header, and the colour table up
// to 8 bits. Null bits with a depth fill in the table and image size for that depth. With a
// buffer, scans are converted to the requested format.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage)
{
    BitmapObject* bitmap = Lookup<BitmapObject>(hbm, OBJ_BITMAP);
    if (!bitmap || !lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    const Surface& s = *bitmap->surface;
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (!lpvBits && h.biBitCount == 0) {
        FillInfoHeader(s, lpbmi);
        if (s.bitsPerPixel() <= 8)
            WriteColorTable(lpbmi, s.palette());
        return 1;
    }
    if (h.biWidth <= 0 || h.biHeight == 0)
        return 0;
    const int requestedBpp = h.biBitCount;
    if (requestedBpp <= 8) {
        // The table handed out is the bitmap's own at its depth, else a default one.
        const std::vector<uint32_t> table =
            requestedBpp == s.bitsPerPixel() && !s.palette().empty() ? s.palette() : DefaultPalette(requestedBpp);
        // Must precede ParseDibFormat below, which reads this same structure, so that the format
        // matches the table handed out. A zero biClrUsed stands for the full table of the depth.
        WriteColorTable(lpbmi, table);
        h.biClrUsed = 0;
    }
    // A size query recomputes the field; with a buffer, a nonzero value from the caller is kept.
    if (h.biSizeImage == 0 || !lpvBits)
        h.biSizeImage = DWORD(Surface::strideFor(h.biWidth, requestedBpp) * (h.biHeight < 0 ? -h.biHeight : h.biHeight));
    // Here 1 means success, not a number of scans.
    if (!lpvBits)
        return 1;
    const DibFormat format = ParseDibFormat(lpbmi, usage);
    if (!format.valid || format.compression == BI_RLE8 || format.compression == BI_RLE4)
        return 0;  // scans are handed out uncompressed only
    return TransferScans(*bitmap->surface, format, static_cast<uint8_t*>(lpvBits), start, cLines, true);
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
              UINT colorUse)
{
    BitmapObject* bitmap = Lookup<BitmapObject>(hbm, OBJ_BITMAP);
    if (!bitmap || !lpBits)
        return 0;
    const DibFormat format = ParseDibFormat(lpbmi, colorUse);
    // Declared outside the call because pixels may point into it and must stay valid through the
    // transfer.
    std::vector<uint8_t> expanded;
    const uint8_t* pixels = DibPixels(format, lpBits, expanded);
    if (!pixels)
        return 0;
    return TransferScans(*bitmap->surface, format, const_cast<uint8_t*>(pixels), start, cLines, false);
}

// Source rows are flipped for a bottom-up DIB: with height 100, ySrc 10 and SrcHeight 20, the
// source starts at row 70 from the top.
int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop)
{
    DeviceContext* dc = LookupDc(hdc);
    const DibFormat format = ParseDibFormat(lpbmi, iUsage);
    std::vector<uint8_t> expanded;
    const uint8_t* pixels = DibPixels(format, lpBits, expanded);
    if (!dc || !pixels)
        return 0;
    auto view = Surface::wrap(const_cast<uint8_t*>(pixels), format.width, format.height, format.bitsPerPixel,
                              format.topDown);
    if (!view)
        return 0;
    ApplyDibFormat(format, *view);
    // DIB source coordinates count from the bottom-left corner of a bottom-up DIB.
    const int srcTop = format.topDown ? ySrc : format.height - ySrc - SrcHeight;
    // Both corners are mapped and the size taken as their difference, so the DC's mapping affects
    // the extent as well as the position.
    const POINT p0 = dc->toSurface(xDest, yDest);
    const POINT p1 = dc->toSurface(xDest + DestWidth, yDest + DestHeight);
    BlitSource source{view.get(), 0xFFFFFF};
    if (!StretchCore(*dc, p0.x, p0.y, p1.x - p0.x, p1.y - p0.y, source, xSrc, srcTop, SrcWidth, SrcHeight, rop,
                     ResolveBrush(*dc, nullptr)))
        return 0;
    // The source height asked for, not the number of rows that reached the surface.
    return SrcHeight < 0 ? -SrcHeight : SrcHeight;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                      UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse)
{
    DeviceContext* dc = LookupDc(hdc);
    const DibFormat format = ParseDibFormat(lpbmi, ColorUse);
    std::vector<uint8_t> expanded;
    const uint8_t* pixels = DibPixels(format, lpvBits, expanded);
    if (!dc || !pixels || cLines == 0)
        return 0;
    // The buffer holds cLines scans from StartScan; treat them as a DIB of that height.
    const int bandHeight = int(std::min<UINT>(cLines, UINT(format.height)));
    auto view = Surface::wrap(const_cast<uint8_t*>(pixels), format.width, bandHeight, format.bitsPerPixel,
                              format.topDown);
    if (!view)
        return 0;
    ApplyDibFormat(format, *view);
    // Row of the band where the source rectangle starts. Bottom-up with StartScan 40, 20 scans,
    // ySrc 45 and h 10: 60 - 55 = 5, because scan 59 is the band's row 0 and scan 54 the
    // rectangle's top. The value turns negative when the rectangle reaches above the band.
    int top;
    if (format.topDown)
        top = ySrc - int(StartScan);
    else
        top = (int(StartScan) + bandHeight) - (ySrc + int(h));
    // Only the origin is mapped; w and h are used as device pixels, unlike in StretchDIBits.
    const POINT p0 = dc->toSurface(xDest, yDest);
    BlitSource source{view.get(), 0xFFFFFF};
    StretchCore(*dc, p0.x, p0.y, int(w), int(h), source, xSrc, top, int(w), int(h), SRCCOPY, PaintSource::none());
    return bandHeight;
}

LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits)
{
    BitmapObject* bitmap = Lookup<BitmapObject>(hbit, OBJ_BITMAP);
    if (!bitmap)
        return 0;
    const Surface& s = *bitmap->surface;
    const int rowBytes = ((s.width() * s.bitsPerPixel() + 15) / 16) * 2;
    const LONG total = LONG(rowBytes) * s.height();
    // A null buffer asks for the size needed, whatever cb says.
    if (!lpvBits)
        return total;
    LONG copied = 0;
    uint8_t* out = static_cast<uint8_t*>(lpvBits);
    // Only whole rows are copied: with 4-byte rows and cb 10, two rows go out and 8 is returned.
    for (int y = 0; y < s.height() && copied + rowBytes <= cb; ++y) {
        // Reads the 16-bit padded length, which relies on surface rows being at least that long.
        std::memcpy(out + copied, s.row(y), size_t(rowBytes));
        copied += rowBytes;
    }
    return copied;
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits)
{
    BitmapObject* bitmap = Lookup<BitmapObject>(hbm, OBJ_BITMAP);
    if (!bitmap || !pvBits)
        return 0;
    Surface& s = *bitmap->surface;
    const int rowBytes = ((s.width() * s.bitsPerPixel() + 15) / 16) * 2;
    LONG copied = 0;
    const uint8_t* in = static_cast<const uint8_t*>(pvBits);
    // Stops before a row that cb does not fully cover; the rows from there on keep their pixels.
    for (int y = 0; y < s.height() && DWORD(copied + rowBytes) <= cb; ++y) {
        std::memcpy(s.row(y), in + copied, size_t(rowBytes));
        copied += rowBytes;
    }
    return copied;
}

// Reports the dimension stored with the bitmap object, which is separate from its size in pixels.
BOOL GetBitmapDimensionEx(HBITMAP hbit, LPSIZE lpsize)
{
    BitmapObject* bitmap = Lookup<BitmapObject>(hbit, OBJ_BITMAP);
    if (!bitmap || !lpsize)
        return FALSE;
    *lpsize = bitmap->dimension;
    return TRUE;
}

UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !dc->surface() || !prgbq)
        return 0;
    const std::vector<uint32_t>& palette = dc->surface()->palette();
    UINT n = 0;
    // Ends at the table's last entry, so the result can be less than cEntries, and is 0 for a
    // surface without a palette.
    for (; n < cEntries && iStart + n < palette.size(); ++n) {
        const uint32_t c = palette[iStart + n];
        // RGBQUAD lists blue first, hence the low byte of the palette value goes first.
        prgbq[n] = RGBQUAD{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0};
    }
    return n;
}

UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !dc->surface() || !prgbq || dc->surface()->bitsPerPixel() > 8)
        return 0;
    // A reference, so the entries change in place. Pixels store indices, so those already drawn
    // take the new colours at once. The loop overwrites existing entries and does not grow the
    // table.
    std::vector<uint32_t>& palette = dc->surface()->palette();
    UINT n = 0;
    for (; n < cEntries && iStart + n < palette.size(); ++n)
        palette[iStart + n] = (uint32_t(prgbq[n].rgbRed) << 16) | (uint32_t(prgbq[n].rgbGreen) << 8) | prgbq[n].rgbBlue;
    return n;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return CLR_INVALID;
    const POINT p = dc->toSurface(x, y);
    // The clip is tested in surface coordinates, after mapping. A point outside it reads as
    // CLR_INVALID even if the surface has a pixel there.
    if (!dc->clip().contains(p.x, p.y))
        return CLR_INVALID;
    return dc->readPixel(p.x, p.y);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !dc->surface())
        return CLR_INVALID;
    const POINT p = dc->toSurface(x, y);
    if (!dc->clip().contains(p.x, p.y))
        return CLR_INVALID;
    dc->surface()->setPixel(p.x, p.y, ResolveColor(*dc, color));
    // Read back instead of returning color, because the surface may hold a different one: a
    // monochrome bitmap can store only its two colours.
    return dc->readPixel(p.x, p.y);
}

// Fails exactly where SetPixel returns CLR_INVALID, such as for a point outside the clip.
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}
