// Logical palettes. Surfaces are true-colour, so a palette decides colours only
// where they name its entries (PALETTEINDEX) and, on a display profile of 8 bits
// or fewer, where colours snap to the DC's palette as a palette device would.
#include <algorithm>

#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Raster.h"

using namespace marlevo::gdi;

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr UINT kMaxEntries = 1024;
constexpr UINT kSystemEntries = 256;
// Entries 0 to 9 and 246 to 255 are the fixed ones.
constexpr UINT kStaticHalf = 10;  // static colours at each end of the system palette

PaletteObject* LookupPalette(HPALETTE h)
{
    return Lookup<PaletteObject>(h, OBJ_PAL);
}

bool IsPaletteDevice(HDC hdc)
{
    return (GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) != 0;
}

// Packs an entry as 0x00RRGGBB, the surface pixel order, which is the reverse of a COLORREF. Pure
// red becomes 0xFF0000; peFlags is dropped.
uint32_t EntryPixel(const PALETTEENTRY& e)
{
    return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
}

// Linear search by squared RGB distance. The comparison is strict, so among equally near or
// duplicate entries the lowest index wins. An empty list also yields 0, which is no valid index
// there, so callers must rule that case out first.
UINT Nearest(const std::vector<PALETTEENTRY>& entries, COLORREF color)
{
    UINT best = 0;
    // A negative value means no entry has been measured yet, so the first one is taken whatever
    // its distance.
    long bestDistance = -1;
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    for (UINT i = 0; i < entries.size(); ++i) {
        const long dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The result refers to the palette object's own vector, or to a shared empty one when the handle
// finds no palette. Use it at once and don't keep it across calls that could change or delete the
// palette.
const std::vector<PALETTEENTRY>& SelectedEntries(const DeviceContext& dc)
{
    static const std::vector<PALETTEENTRY> none;
    const PaletteObject* palette = Lookup<PaletteObject>(dc.state().palette, OBJ_PAL);
    return palette ? palette->entries : none;
}

// Built afresh on each call from the default 8-bit colours, with the static colours laid over both
// ends.
std::vector<PALETTEENTRY> SystemPalette()
{
    std::vector<PALETTEENTRY> out;
    const std::vector<uint32_t> cube = DefaultPalette(8), statics = StaticColors();
    // The 20 static colours split into two halves: index 246 takes statics[246 - 236], which is
    // statics[10], and index 255 takes statics[19].
    for (UINT i = 0; i < kSystemEntries; ++i) {
        uint32_t c = cube[i];
        if (i < kStaticHalf)
            c = statics[i];
        else if (i >= kSystemEntries - kStaticHalf)
            c = statics[i - (kSystemEntries - 2 * kStaticHalf)];
        out.push_back(PALETTEENTRY{BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0});
    }
    return out;
}

}  // namespace

uint32_t marlevo::gdi::ResolveColor(const DeviceContext& dc, COLORREF color)
{
    // A high byte of 1 marks a PALETTEINDEX value, so 0x01000003 names entry 3. Other high bytes
    // are masked off below and the low three bytes are read as RGB.
    if ((color >> 24) == 0x01) {
        // An index past the palette's end gives its first entry.
        const std::vector<PALETTEENTRY>& entries = SelectedEntries(dc);
        const UINT index = color & 0xFFFFu;
        // Without any entries the answer is pixel 0, black.
        return entries.empty() ? 0 : EntryPixel(entries[index < entries.size() ? index : 0]);
    }
    return ColorRefToPixel(color & 0x00FFFFFFu);
}

HPALETTE CreatePalette(const LOGPALETTE* plpal)
{
    if (!plpal || plpal->palVersion != kPaletteVersion || plpal->palNumEntries == 0 ||
        plpal->palNumEntries > kMaxEntries)
        return nullptr;
    auto palette = std::make_unique<PaletteObject>();
    // palPalEntry is declared with one element, but the caller must supply palNumEntries of them
    // in a row; that many are copied here.
    palette->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return static_cast<HPALETTE>(Register(std::move(palette)));
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries)
{
    const PaletteObject* palette = LookupPalette(hpal);
    if (!palette)
        return 0;
    const UINT size = UINT(palette->entries.size());
    // A null buffer asks for the size, so this test comes before the range check and iStart plays
    // no part in it.
    if (!pPalEntries)
        return size;
    if (iStart >= size)
        return 0;
    // iStart is below size here, so the subtraction can't wrap. With 16 entries, a start of 10 and
    // a count of 20, six entries are copied.
    const UINT n = std::min(cEntries, size - iStart);
    std::copy_n(palette->entries.begin() + iStart, n, pPalEntries);
    return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries)
{
    PaletteObject* palette = LookupPalette(hpal);
    // Stock palettes are shared and stay as they are. Any other palette is changed in place, and
    // DCs that have it selected resolve their indexes to the new colours from then on, because
    // SelectedEntries looks the object up each time.
    if (!palette || !pPalEntries || palette->isStock())
        return 0;
    const UINT size = UINT(palette->entries.size());
    if (iStart >= size)
        return 0;
    const UINT n = std::min(cEntries, size - iStart);
    std::copy_n(pPalEntries, n, palette->entries.begin() + iStart);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color)
{
    const PaletteObject* palette = LookupPalette(h);
    // The empty test keeps Nearest from answering index 0 for a palette that has none.
    if (!palette || palette->entries.empty())
        return CLR_INVALID;
    return Nearest(palette->entries, color);
}

UINT GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries)
{
    if (!LookupDc(hdc) || !IsPaletteDevice(hdc))
        return 0;
    if (!pPalEntries)
        return kSystemEntries;
    if (iStart >= kSystemEntries)
        return 0;
    const std::vector<PALETTEENTRY> system = SystemPalette();
    const UINT n = std::min(cEntries, kSystemEntries - iStart);
    std::copy_n(system.begin() + iStart, n, pPalEntries);
    return n;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL)
{
    DeviceContext* dc = LookupDc(hdc);
    // The new handle is checked before anything is stored, so a bad one leaves the current
    // selection alone.
    if (!dc || !LookupPalette(hPal))
        return nullptr;
    HGDIOBJ old = dc->state().palette;
    dc->state().palette = hPal;
    return static_cast<HPALETTE>(old);
}

UINT RealizePalette(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return GDI_ERROR;
    // Nothing is mapped into the system palette; the count of selected entries is simply reported,
    // or 0 on a true-colour device.
    return IsPaletteDevice(hdc) ? UINT(SelectedEntries(*dc).size()) : 0;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return CLR_INVALID;
    // Resolving first turns a PALETTEINDEX value into real RGB, which Nearest needs because it
    // compares only colour bytes.
    const COLORREF resolved = PixelToColorRef(ResolveColor(*dc, color));
    const std::vector<PALETTEENTRY>& entries = SelectedEntries(*dc);
    if (!IsPaletteDevice(hdc) || entries.empty())
        return resolved;
    // With black and white entries, RGB(200, 200, 200) lies 120000 from black and 9075 from white,
    // so white is returned.
    const PALETTEENTRY& e = entries[Nearest(entries, resolved)];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}
