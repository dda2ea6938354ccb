/*
 * Duplicates a bitmap, icon or cursor handle, optionally destroying the source afterwards.
 * CopyImage sorts the request by type; bitmaps go through CopyBitmapImage, which picks one of two
 * copy routines by what GetObject reports, while icons and cursors go to CopyIcon. Nothing is
 * scaled: a size that differs from the source bitmap's is refused, as is a non-zero size for an
 * icon or cursor.
 */
#include <cstring>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/gdi/Gdi.h"
#include "platform/res/ResourceBitmaps.h"

namespace {

// The most colours an 8-bit index can reach. A table this long also leaves ample room for the
// three BI_BITFIELDS masks, which use the same space behind the header.
constexpr UINT kMaxPaletteEntries = 256;

HBITMAP CopyDibSection(HBITMAP source, const DIBSECTION& ds)
{
    // Header, masks or colour table, as the section was made.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + kMaxPaletteEntries * sizeof(RGBQUAD));
    BITMAPINFOHEADER header = ds.dsBmih;
    // The masks or colour table are written straight after a plain BITMAPINFOHEADER, so biSize
    // must state that length for CreateDIBSection to find them.
    header.biSize = sizeof(BITMAPINFOHEADER);
    UINT tableEntries = 0;
    if (header.biCompression == BI_BITFIELDS) {
        std::memcpy(info.data() + sizeof header, ds.dsBitfields, sizeof ds.dsBitfields);
    } else if (header.biBitCount <= 8) {
        // GetDIBColorTable reads from the section selected into a DC, hence the temporary one. The
        // old object goes back in before DeleteDC, so the source is no longer selected.
        HDC dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr) return nullptr;
        HGDIOBJ old = SelectObject(dc, source);
        tableEntries = GetDIBColorTable(dc, 0, kMaxPaletteEntries,
                                        reinterpret_cast<RGBQUAD*>(info.data() + sizeof header));
        SelectObject(dc, old);
        DeleteDC(dc);
        header.biClrUsed = tableEntries;
    }
    std::memcpy(info.data(), &header, sizeof header);
    void* bits = nullptr;
    HBITMAP copy =
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy == nullptr || bits == nullptr || ds.dsBm.bmBits == nullptr) {
        if (copy != nullptr) DeleteObject(copy);
        return nullptr;
    }
    std::memcpy(bits, ds.dsBm.bmBits,
                static_cast<size_t>(ds.dsBm.bmWidthBytes) * static_cast<size_t>(ds.dsBm.bmHeight));
    return copy;
}

HBITMAP CopyDeviceBitmap(HBITMAP source, const BITMAP& bm)
{
    const LONG size = bm.bmWidthBytes * bm.bmHeight;
    std::vector<BYTE> bits(static_cast<size_t>(size));
    if (GetBitmapBits(source, size, bits.data()) != size) return nullptr;
    HBITMAP copy = CreateBitmap(bm.bmWidth, bm.bmHeight, bm.bmPlanes, bm.bmBitsPixel, nullptr);
    if (copy != nullptr && SetBitmapBits(copy, static_cast<DWORD>(size), bits.data()) != size) {
        DeleteObject(copy);
        return nullptr;
    }
    return copy;
}

HANDLE CopyBitmapImage(HANDLE image, int cx, int cy)
{
    HBITMAP source = static_cast<HBITMAP>(image);
    DIBSECTION ds{};
    const int got = GetObject(source, sizeof ds, &ds);
    if (got == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if ((cx != 0 && cx != ds.dsBm.bmWidth) || (cy != 0 && cy != ds.dsBm.bmHeight)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // GetObject fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns the
    // smaller BITMAP size.
    return got == static_cast<int>(sizeof ds) ? CopyDibSection(source, ds) : CopyDeviceBitmap(source, ds.dsBm);
}

}  // namespace

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags)
{
    if ((flags & ~LR_COPYDELETEORG) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    HANDLE copy = nullptr;
    switch (type) {
    case IMAGE_BITMAP: copy = CopyBitmapImage(image, cx, cy); break;
    case IMAGE_ICON:
    case IMAGE_CURSOR:
        if (cx != 0 || cy != 0) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        }
        copy = CopyIcon(static_cast<HICON>(image));
        break;
    default: SetLastError(ERROR_NOT_SUPPORTED); return nullptr;
    }
    // The original is destroyed only once a copy exists, so after a failure the caller still owns
    // a valid handle.
    if (copy != nullptr && (flags & LR_COPYDELETEORG) != 0) {
        if (type == IMAGE_BITMAP)
            DeleteObject(image);
        else
            DestroyIcon(static_cast<HICON>(image));
    }
    return copy;
}
