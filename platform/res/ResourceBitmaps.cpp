/*
 * Turns packed DIBs from resources or .bmp files into GDI bitmaps. LoadBitmapA and the bitmap
 * branch of LoadImageA fetch the raw bytes; FromPackedDib copies them, has ParsePackedDib check
 * the layout, recolours the copy if asked and builds a device bitmap or a DIB section. The later
 * steps do no size checks of their own, so they may run only on a DIB that passed the parser. Icon
 * and cursor requests are handed on to LoadIconOrCursorImage.
 */
#include "platform/res/ResourceBitmaps.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/gdi/Gdi.h"
#include "platform/res/Resource.h"
#include "platform/res/ResourceInternal.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr UINT kSupportedFlags = LR_DEFAULTCOLOR | LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_CREATEDIBSECTION | LR_SHARED |
                                 LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT;
// LR_MONOCHROME is accepted for icons and cursors only; with a bitmap it makes LoadImageA fail.
constexpr UINT kIconFlags = kSupportedFlags | LR_MONOCHROME;

// A packed DIB (info header, colour table, bits) checked against its size.
struct PackedDib {
    // Both pointers look into the buffer that was parsed and are valid only as long as it lives.
    const BITMAPINFO* info = nullptr;
    const BYTE* bits = nullptr;
};

bool ParsePackedDib(const BYTE* data, size_t size, PackedDib* dib)
{
    if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biPlanes != 1) {
        return false;
    }
    size_t colours = header.biClrUsed;
    // A count of 0 means a full table for palette images: 16 entries at 4 bits, 256 at 8.
    if (colours == 0 && header.biBitCount <= 8) colours = size_t{1} << header.biBitCount;
    // With BI_BITFIELDS three DWORD colour masks stand where the table would be, each the size of
    // one RGBQUAD.
    if (header.biCompression == BI_BITFIELDS) colours = 3;
    const size_t tableEnd = header.biSize + colours * sizeof(RGBQUAD);
    // A negative height marks a top-down image. Widening before the negation keeps the most
    // negative 32-bit value defined.
    const uint64_t height = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
    // bytes.
    const uint64_t stride = ((static_cast<uint64_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return false;
    // tableEnd is compared first, so the subtraction after it cannot wrap below zero.
    if (tableEnd > size || stride * height > size - tableEnd) return false;
    dib->info = reinterpret_cast<const BITMAPINFO*>(data);
    dib->bits = data + tableEnd;
    return true;
}

HBITMAP DeviceBitmap(const PackedDib& dib)
{
    const BITMAPINFOHEADER& header = dib.info->bmiHeader;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // One-bit images keep a monochrome bitmap; other depths become 32-bit, and SetDIBits converts
    // the pixels.
    HBITMAP bitmap = CreateBitmap(header.biWidth, height, 1, header.biBitCount == 1 ? 1 : 32, nullptr);
    if (bitmap == nullptr) return nullptr;
    if (SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), dib.bits, dib.info, DIB_RGB_COLORS) == 0) {
        // The new bitmap has no other owner yet, so a failed conversion must delete it here.
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

HBITMAP DibSection(const PackedDib& dib)
{
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, dib.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) return bitmap;
    const BITMAPINFOHEADER& header = dib.info->bmiHeader;
    const size_t height = static_cast<size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    const size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    // The section was created from the same header, so its row order and padding match the source
    // and the bits can be copied in one block.
    std::memcpy(bits, dib.bits, stride * height);
    return bitmap;
}

// The grey shades of 3-D artwork and their system colours.
struct GreyMapping {
    COLORREF grey;
    int systemColour;
};
constexpr GreyMapping kGreys[] = {{RGB(128, 128, 128), COLOR_3DSHADOW},
                                  {RGB(192, 192, 192), COLOR_3DFACE},
                                  {RGB(223, 223, 223), COLOR_3DLIGHT}};

// b, g, r as stored in colour tables and 24/32-bit pixels.
void MapBgr(BYTE* bgr, UINT flags)
{
    // Without the flag this does nothing, so MapColours can call it for each entry or pixel
    // unconditionally.
    if ((flags & LR_LOADMAP3DCOLORS) == 0) return;
    // The bytes are stored blue first, while RGB takes red first.
    const COLORREF colour = RGB(bgr[2], bgr[1], bgr[0]);
    for (const GreyMapping& mapping : kGreys) {
        if (colour != mapping.grey) continue;
        const COLORREF system = GetSysColor(mapping.systemColour);
        bgr[0] = GetBValue(system);
        bgr[1] = GetGValue(system);
        bgr[2] = GetRValue(system);
        return;
    }
}

void SetBgr(BYTE* bgr, COLORREF colour)
{
    bgr[0] = GetBValue(colour);
    bgr[1] = GetGValue(colour);
    bgr[2] = GetRValue(colour);
}

// LR_LOADMAP3DCOLORS maps the greys of the colour table, or of the pixels of
// 24- and 32-bit images; LR_LOADTRANSPARENT gives the table entry of the
// first stored pixel the window colour (the face colour when also mapping).
void MapColours(const PackedDib& dib, UINT flags)
{
    const BITMAPINFOHEADER& header = dib.info->bmiHeader;
    auto* table = reinterpret_cast<BYTE*>(const_cast<BITMAPINFO*>(dib.info)) + header.biSize;
    // Writing through these casts is allowed because the DIB is FromPackedDib's private copy; the
    // resource data stays unchanged.
    auto* bits = const_cast<BYTE*>(dib.bits);
    if (header.biBitCount <= 8) {
        // The parser put the bits right after the table, so the gap between the two gives the
        // number of 4-byte entries.
        const size_t colours = static_cast<size_t>((bits - table) / 4);
        for (size_t i = 0; i < colours; ++i) MapBgr(table + i * 4, flags);
        if ((flags & LR_LOADTRANSPARENT) != 0) {
            // The first pixel's index sits in the top bits of the first byte: at 4 bits, 0x3A >> 4
            // = 3. This runs after the grey mapping, so the window or face colour replaces
            // whatever that entry was mapped to.
            const size_t first = bits[0] >> (8 - header.biBitCount);
            // A table may be shorter than the depth allows, so the index can point past its end;
            // such a pixel changes nothing.
            if (first < colours)
                SetBgr(table + first * 4, GetSysColor((flags & LR_LOADMAP3DCOLORS) ? COLOR_3DFACE : COLOR_WINDOW));
        }
        return;
    }
    // Other layouts, such as 16-bit or bit-field pixels, do not hold plain b, g, r bytes and are
    // left as they are.
    if ((header.biBitCount != 24 && header.biBitCount != 32) || header.biCompression != BI_RGB) return;
    const size_t height = static_cast<size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    const size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    const size_t step = header.biBitCount / 8;
    for (size_t y = 0; y < height; ++y) {
        // In 32-bit pixels the fourth byte is stepped over and keeps its value.
        for (size_t x = 0; x < static_cast<size_t>(header.biWidth); ++x) MapBgr(bits + y * stride + x * step, flags);
    }
}

HBITMAP FromPackedDib(const BYTE* data, size_t size, bool dibSection, UINT flags)
{
    // The headers are read as structures: give them an aligned copy (a file
    // places them after a 14-byte header).
    std::vector<uint32_t> aligned((size + sizeof(uint32_t) - 1) / sizeof(uint32_t));
    // Empty input skips the copy and is then refused by the parser as too short for a header.
    if (size > 0) std::memcpy(aligned.data(), data, size);
    PackedDib dib;
    if (!ParsePackedDib(reinterpret_cast<const BYTE*>(aligned.data()), size, &dib)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The mapping edits the copy, so it must come before the bitmap is built from it.
    MapColours(dib, flags);
    return dibSection ? DibSection(dib) : DeviceBitmap(dib);
}

bool ResourceBytes(HINSTANCE instance, LPCSTR name, const BYTE** data, size_t* size)
{
    marlevo::res::ResourceBytes bytes;
    if (!marlevo::res::FindResourceBytes(instance, name, RT_BITMAP, &bytes)) return false;
    *data = bytes.data;
    *size = bytes.size;
    return true;
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    const BYTE* data = nullptr;
    size_t size = 0;
    if (!ResourceBytes(instance, name, &data, &size)) return nullptr;
    // Flags of 0 keep the stored colours unmapped.
    return FromPackedDib(data, size, false, 0);
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    // Icons and cursors branch off first because they accept sizes and one more flag that bitmaps
    // refuse.
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        if ((flags & ~kIconFlags) != 0 || cx < 0 || cy < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return marlevo::res::LoadIconOrCursorImage(instance, name, type == IMAGE_ICON, cx, cy, flags);
    }
    // LR_SHARED and LR_DEFAULTSIZE pass this check but change nothing for a bitmap: each
    // successful call builds a new one.
    if (type != IMAGE_BITMAP || (flags & ~kSupportedFlags) != 0 || cx != 0 || cy != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const bool dibSection = (flags & LR_CREATEDIBSECTION) != 0;
    if ((flags & LR_LOADFROMFILE) == 0) {
        const BYTE* data = nullptr;
        size_t size = 0;
        if (!ResourceBytes(instance, name, &data, &size)) return nullptr;
        return FromPackedDib(data, size, dibSection, flags);
    }
    // An integer id is not a readable string, so it is refused before it could be used as a path.
    if (name == nullptr || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::ifstream in(HostPath(name), std::ios::binary);
    if (!in) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Requires the "BM" signature and at least one byte beyond the file header, which is then
    // skipped to reach the packed DIB.
    if (file.size() <= kFileHeaderSize || file[0] != 'B' || file[1] != 'M') {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return FromPackedDib(file.data() + kFileHeaderSize, file.size() - kFileHeaderSize, dibSection, flags);
}
