// Device contexts, object selection and the DC's state.
#include <cstring>
#include <mutex>

#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceProfile.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/FontObject.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/gdi/Utf.h"

using namespace marlevo::gdi;

namespace {

std::mutex g_profileMutex;
DeviceProfile g_profile;

// Slots are indexed by the stock object numbers, with DC_PEN the highest. Numbers that Stock does
// not fill stay null, and GetStockObject returns that null. The default bitmap is held apart
// because it has no such number.
struct StockObjects {
    HGDIOBJ objects[DC_PEN + 1] = {};
    HGDIOBJ defaultBitmap = nullptr;
};

// The stock mark goes on before registration. It makes DeleteObject report success without
// removing the object. Only DC_BRUSH passes dcColor as true.
HGDIOBJ MakeStockBrush(COLORREF color, UINT style, bool dcColor = false)
{
    auto brush = std::make_unique<BrushObject>();
    brush->style = style;
    brush->color = color;
    brush->usesDcColor = dcColor;
    brush->markStock();
    return Register(std::move(brush));
}

HGDIOBJ MakeStockPen(COLORREF color, int style, bool dcColor = false)
{
    auto pen = std::make_unique<PenObject>(false);
    pen->style = DWORD(style);
    pen->color = color;
    pen->width = 1;
    pen->usesDcColor = dcColor;
    pen->markStock();
    return Register(std::move(pen));
}

HGDIOBJ MakeStockFont(LONG height, LONG weight, BYTE pitch, const char* face)
{
    auto font = std::make_unique<FontObject>();
    font->logfont.lfHeight = height;
    font->logfont.lfWeight = weight;
    font->logfont.lfCharSet = DEFAULT_CHARSET;
    font->logfont.lfPitchAndFamily = pitch;
    // Copies at most LF_FACESIZE - 1 characters, so the last byte of the field is never
    // overwritten by the name.
    std::strncpy(font->logfont.lfFaceName, face, LF_FACESIZE - 1);
    font->markStock();
    return Register(std::move(font));
}

// Builds the shared objects on first use; the language lets just one thread run the initializer
// while others wait. The structure is never freed, so its handles stay usable during process
// shutdown.
const StockObjects& Stock()
{
    static StockObjects* stock = [] {
        auto* s = new StockObjects();
        s->objects[WHITE_BRUSH] = MakeStockBrush(0xFFFFFF, BS_SOLID);
        s->objects[LTGRAY_BRUSH] = MakeStockBrush(0xC0C0C0, BS_SOLID);
        s->objects[GRAY_BRUSH] = MakeStockBrush(0x808080, BS_SOLID);
        s->objects[DKGRAY_BRUSH] = MakeStockBrush(0x404040, BS_SOLID);
        s->objects[BLACK_BRUSH] = MakeStockBrush(0x000000, BS_SOLID);
        s->objects[NULL_BRUSH] = MakeStockBrush(0, BS_NULL);
        s->objects[WHITE_PEN] = MakeStockPen(0xFFFFFF, PS_SOLID);
        s->objects[BLACK_PEN] = MakeStockPen(0x000000, PS_SOLID);
        s->objects[NULL_PEN] = MakeStockPen(0, PS_NULL);
        s->objects[OEM_FIXED_FONT] = MakeStockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
        s->objects[ANSI_FIXED_FONT] = MakeStockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
        s->objects[ANSI_VAR_FONT] = MakeStockFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        s->objects[SYSTEM_FONT] = MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        s->objects[DEVICE_DEFAULT_FONT] = MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        s->objects[SYSTEM_FIXED_FONT] = MakeStockFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
        // A negative height asks for a character height of 11, while the positive heights above
        // are cell heights including internal leading.
        s->objects[DEFAULT_GUI_FONT] = MakeStockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
        auto palette = std::make_unique<PaletteObject>();
        // The table packs red in bits 16 to 23, whereas PALETTEENTRY stores red first, hence the
        // shifts.
        for (uint32_t c : StaticColors())
            palette->entries.push_back(PALETTEENTRY{BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0});
        palette->markStock();
        s->objects[DEFAULT_PALETTE] = Register(std::move(palette));
        s->objects[DC_BRUSH] = MakeStockBrush(0xFFFFFF, BS_SOLID, true);
        s->objects[DC_PEN] = MakeStockPen(0x000000, PS_SOLID, true);
        auto bitmap = std::make_unique<BitmapObject>();
        // A one-by-one monochrome surface, the bitmap a new memory DC holds until another is
        // selected.
        bitmap->surface = Surface::create(1, 1, 1, true);
        bitmap->surface->markMonochromeDdb();
        bitmap->markStock();
        s->defaultBitmap = Register(std::move(bitmap));
        return s;
    }();
    return *stock;
}

// Replaces the whole state and selects the stock pen, brush, font and palette. The bitmap is not
// set here: a caller whose DC has one must put it in afterwards, as CreateCompatibleDC and
// ResetDcState do.
void InitDefaultState(DeviceContext& dc)
{
    const StockObjects& s = Stock();
    dc.state() = DcState();
    dc.state().pen = s.objects[BLACK_PEN];
    dc.state().brush = s.objects[WHITE_BRUSH];
    dc.state().font = s.objects[SYSTEM_FONT];
    dc.state().palette = s.objects[DEFAULT_PALETTE];
}

// Ownership passes to the object table; from here on the DC is reached through its handle and
// destroyed by DeleteDC.
HDC RegisterDc(std::unique_ptr<DeviceContext> dc)
{
    return static_cast<HDC>(Register(std::move(dc)));
}

// Computes a * b / c, rounded to nearest for the non-negative values used here, with a 64-bit
// product. A zero divisor gives 0. For 4960 pixels at 600 dpi, (4960 * 254 + 3000) / 6000 gives
// 210 millimetres.
int MulDivRound(int a, int b, int c)
{
    return c == 0 ? 0 : int((int64_t(a) * b + c / 2) / c);
}

// Stores the new value and returns the old one, which is what most of the setters below must hand
// back to their caller.
template <class T>
T Swap(T& field, T value)
{
    T old = field;
    field = value;
    return old;
}

}  // namespace

namespace marlevo::gdi {

// The reference is to the global itself, so a caller that keeps it sees later changes of profile.
const DeviceProfile& GetDeviceProfile()
{
    return g_profile;
}

// Existing DCs keep the dpi they were constructed with, but GetDeviceCaps reads screen size and
// colour depth from the profile on each call, so those change at once.
void SetDeviceProfile(const DeviceProfile& profile)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    g_profile = profile;
}

// Makes a DC that draws straight on a given surface. No bitmap is selected, since the surface is
// attached directly.
HDC CreateSurfaceDc(std::shared_ptr<Surface> surface, POINT origin, const Region* visible)
{
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Kind::Surface, GetDeviceProfile().dpi);
    InitDefaultState(*dc);
    dc->attachSurface(std::move(surface), origin, visible);
    return RegisterDc(std::move(dc));
}

// The resolution comes from the caller and not from the screen profile. The printer mark makes
// GetDeviceCaps answer with the page's measurements and lets BeginPageTexts accept the DC.
HDC CreatePrinterDc(std::shared_ptr<Surface> page, int dpi)
{
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Kind::Surface, dpi);
    InitDefaultState(*dc);
    dc->markPrinter();
    dc->attachSurface(std::move(page), POINT{0, 0}, nullptr);
    return RegisterDc(std::move(dc));
}

bool BeginPageTexts(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !dc->isPrinter())
        return false;
    // Emptied before keeping starts, so that runs left from an earlier page do not turn up in this
    // one.
    dc->pageTexts().clear();
    dc->keepPageTexts(true);
    return true;
}

// Stops the keeping and moves the collected runs out, leaving the DC with an empty list. A second
// call in a row therefore returns nothing. An unknown handle also gives an empty list.
std::vector<PageTextRun> TakePageTexts(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return {};
    dc->keepPageTexts(false);
    return std::exchange(dc->pageTexts(), {});
}

// Points an existing DC at another surface without changing its handle. Memory DCs are refused
// because their surface must stay that of the selected bitmap.
bool RetargetSurfaceDc(HDC hdc, std::shared_ptr<Surface> surface, POINT origin, const Region* visible)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || dc->isMemory())
        return false;
    dc->attachSurface(std::move(surface), origin, visible);
    return true;
}

bool TakePixelsReached(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    return dc != nullptr && dc->takePixelsReached();
}

bool ResetDcState(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return false;
    // The surface stays attached through the reset, so its bitmap must stay selected too. If the
    // handle were lost, DeleteDC could no longer find the bitmap to release it.
    const HGDIOBJ bitmap = dc->state().bitmap;
    InitDefaultState(*dc);
    dc->state().bitmap = bitmap;
    // The clip settings were replaced along with the rest of the state, so anything worked out
    // from the old ones must go.
    dc->invalidateClip();
    return true;
}

// The caller shares ownership of the surface. The origin is optional and is left untouched when
// the handle finds no DC.
std::shared_ptr<Surface> DcSurface(HDC hdc, POINT* origin)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return nullptr;
    if (origin)
        *origin = dc->origin();
    return dc->sharedSurface();
}

// Null for a handle that is not a bitmap. The shared pointer keeps the pixels alive even if the
// bitmap is deleted while the caller still holds it.
std::shared_ptr<Surface> BitmapSurface(HBITMAP hbm)
{
    BitmapObject* bitmap = Lookup<BitmapObject>(hbm, OBJ_BITMAP);
    return bitmap ? bitmap->surface : nullptr;
}

size_t LiveObjectCount()
{
    // Forces the stock objects into existence first. Otherwise a count taken before their first
    // use and one taken after would differ without anything having leaked.
    Stock();
    return ObjectTable::instance().liveCount();
}

}  // namespace marlevo::gdi

// The range check covers the whole array; a number inside it without an object gives null.
HGDIOBJ GetStockObject(int i)
{
    if (i < 0 || i > DC_PEN)
        return nullptr;
    return Stock().objects[i];
}

HDC CreateCompatibleDC(HDC hdc)
{
    DeviceContext* reference = hdc ? LookupDc(hdc) : nullptr;
    // A null handle means a DC to match the screen, but a non-null one that finds no DC is an
    // error. Only the dpi is taken from the reference.
    if (hdc && !reference)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Kind::Memory,
                                              reference ? reference->dpi() : GetDeviceProfile().dpi);
    InitDefaultState(*dc);
    const HGDIOBJ bitmap = Stock().defaultBitmap;
    // The state and the attached surface must name the same bitmap, so both are set. The bitmap's
    // selectedInto stays empty, because every new memory DC shares this stock object.
    dc->state().bitmap = bitmap;
    dc->attachSurface(BitmapSurface(static_cast<HBITMAP>(bitmap)), POINT{0, 0}, nullptr);
    return RegisterDc(std::move(dc));
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // The selected bitmap is released before the DC goes, while its state can still be read, so
    // the bitmap can be deleted or selected elsewhere.
    if (BitmapObject* bitmap = Lookup<BitmapObject>(dc->state().bitmap, OBJ_BITMAP)) {
        if (bitmap->selectedInto == hdc)
            bitmap->selectedInto = nullptr;
    }
    return ObjectTable::instance().remove(hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return 0;
    // The recorded entry pairs the call's name and arguments with a lambda that repeats it on
    // another DC. The other RecordScope uses below follow this pattern.
    RecordScope record(*dc, [&] { return Simple(*dc, "SaveDC", {}, [](HDC h) { SaveDC(h); }); });
    return dc->save();
}

BOOL RestoreDC(HDC hdc, int nSavedDC)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    RecordScope record(*dc, [&] {
        return Simple(*dc, "RestoreDC", {nSavedDC}, [nSavedDC](HDC h) { RestoreDC(h, nSavedDC); });
    });
    // Remembered because restore brings back only a handle, while the surface still attached
    // belongs to the bitmap selected now.
    const HGDIOBJ bitmapBefore = dc->state().bitmap;
    if (!dc->restore(nSavedDC))
        return FALSE;
    // The saved bitmap comes back only when it still exists and is free.
    const HGDIOBJ bitmapAfter = dc->state().bitmap;
    if (dc->isMemory() && bitmapAfter != bitmapBefore) {
        // The current handle is put back first so that SelectObject sees the true previous bitmap,
        // releases it and attaches the restored one's surface. If the selection is refused, the DC
        // simply keeps the bitmap it had.
        dc->state().bitmap = bitmapBefore;
        SelectObject(hdc, bitmapAfter);
    }
    return TRUE;
}

// Sorts the object into its slot by kind and returns the one it replaces, or null on failure.
// Pens, brushes, fonts and palettes only change a handle in the state; a bitmap also changes the
// surface the DC draws on.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    DeviceContext* dc = LookupDc(hdc);
    GdiObject* object = ObjectTable::instance().lookup(h);
    if (!dc || !object)
        return nullptr;
    RecordScope record(*dc, [&] { return DescribeSelect(*dc, h); });
    DcState& st = dc->state();
    switch (object->kind()) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return Swap(st.pen, h);
    case OBJ_BRUSH: return Swap(st.brush, h);
    case OBJ_FONT: return Swap(st.font, h);
    case OBJ_PAL: return Swap(st.palette, h);
    // For a region the result is SelectClipRgn's integer code cast to a handle, not a previous
    // object, so it must not be selected back or deleted.
    case OBJ_REGION: return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    case OBJ_BITMAP: {
        if (!dc->isMemory())
            return nullptr;
        auto* bitmap = static_cast<BitmapObject*>(object);
        // A bitmap belongs to one memory DC at a time. Selecting it again into the same DC is
        // allowed, and an owner whose handle no longer finds a DC does not block the selection.
        if (bitmap->selectedInto && bitmap->selectedInto != hdc && !bitmap->isStock() &&
            LookupDc(bitmap->selectedInto))
            return nullptr;
        const HGDIOBJ previous = st.bitmap;
        // Released before the new owner is recorded. When the same bitmap is selected again, the
        // mark is cleared here and set again just below; the other order would lose it.
        if (BitmapObject* old = Lookup<BitmapObject>(previous, OBJ_BITMAP)) {
            if (old->selectedInto == hdc)
                old->selectedInto = nullptr;
        }
        // Stock bitmaps get no owner, since several DCs may hold them at once.
        if (!bitmap->isStock())
            bitmap->selectedInto = hdc;
        st.bitmap = h;
        dc->attachSurface(bitmap->surface, POINT{0, 0}, nullptr);
        return previous;
    }
    default: return nullptr;
    }
}

// Both pen kinds share one slot, so asking for either returns the selected pen whatever its kind.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->state().pen;
    case OBJ_BRUSH: return dc->state().brush;
    case OBJ_FONT: return dc->state().font;
    case OBJ_PAL: return dc->state().palette;
    // A DC attached directly to a surface may have no bitmap selected; it reports the stock one
    // instead of null.
    case OBJ_BITMAP: return dc->state().bitmap ? dc->state().bitmap : Stock().defaultBitmap;
    default: return nullptr;
    }
}

// The order of the tests matters: foreign kinds are refused first, stock objects then report
// success without being touched, and only what passes the remaining tests leaves the table.
BOOL DeleteObject(HGDIOBJ h)
{
    GdiObject* object = ObjectTable::instance().lookup(h);
    if (!object)
        return FALSE;
    if (object->kind() > OBJ_ENHMETAFILE)
        return FALSE;  // icons and image lists share the table but are not GDI objects
    if (object->isStock())
        return TRUE;  // stock objects live for the process
    // DCs must go through DeleteDC, which also releases the selected bitmap.
    if (object->kind() == OBJ_DC || object->kind() == OBJ_MEMDC)
        return FALSE;
    if (object->kind() == OBJ_BITMAP) {
        // A bitmap selected into a live DC stays: the DC still draws on it.
        auto* bitmap = static_cast<BitmapObject*>(object);
        // The owner is looked up again, so a handle left from a DC that is gone does not keep the
        // bitmap from being deleted.
        if (bitmap->selectedInto && LookupDc(bitmap->selectedInto))
            return FALSE;
    }
    return ObjectTable::instance().remove(h) ? TRUE : FALSE;
}

// Returns 0 for unknown handles and for the kinds that share the table without being GDI objects.
DWORD GetObjectType(HGDIOBJ h)
{
    GdiObject* object = ObjectTable::instance().lookup(h);
    return object && object->kind() <= OBJ_ENHMETAFILE ? object->kind() : 0;
}

// A null buffer asks for the size needed. Otherwise the structure is copied and its size returned.
// A buffer too small gives 0, except for fonts, which are cut to the length given.
int GetObjectA(HGDIOBJ h, int c, LPVOID pv)
{
    GdiObject* object = ObjectTable::instance().lookup(h);
    if (!object)
        return 0;
    switch (object->kind()) {
    case OBJ_PEN: {
        auto* pen = static_cast<PenObject*>(object);
        if (!pv)
            return int(sizeof(LOGPEN));
        if (c < int(sizeof(LOGPEN)))
            return 0;
        // LOGPEN holds its width in the x of a POINT; y is left at 0.
        LOGPEN lp{pen->style, POINT{pen->width, 0}, pen->color};
        std::memcpy(pv, &lp, sizeof lp);
        return int(sizeof lp);
    }
    case OBJ_EXTPEN: {
        auto* pen = static_cast<PenObject*>(object);
        if (!pv)
            return int(sizeof(EXTLOGPEN));
        if (c < int(sizeof(EXTLOGPEN)))
            return 0;
        EXTLOGPEN lp{};
        lp.elpPenStyle = pen->style;
        lp.elpWidth = DWORD(pen->width);
        lp.elpBrushStyle = BS_SOLID;
        lp.elpColor = pen->color;
        std::memcpy(pv, &lp, sizeof lp);
        return int(sizeof lp);
    }
    case OBJ_BRUSH: {
        auto* brush = static_cast<BrushObject*>(object);
        if (!pv)
            return int(sizeof(LOGBRUSH));
        if (c < int(sizeof(LOGBRUSH)))
            return 0;
        LOGBRUSH lb{brush->style, brush->color, ULONG_PTR(brush->hatch)};
        std::memcpy(pv, &lb, sizeof lb);
        return int(sizeof lb);
    }
    case OBJ_FONT: {
        auto* font = static_cast<FontObject*>(object);
        if (!pv)
            return int(sizeof(LOGFONTA));
        // A shorter buffer gets the leading fields only: 28 bytes cover everything before
        // lfFaceName.
        const int n = c < int(sizeof(LOGFONTA)) ? c : int(sizeof(LOGFONTA));
        std::memcpy(pv, &font->logfont, size_t(n));
        return n;
    }
    case OBJ_BITMAP: {
        auto* bitmap = static_cast<BitmapObject*>(object);
        const Surface& s = *bitmap->surface;
        BITMAP bm{};
        bm.bmWidth = s.width();
        bm.bmHeight = s.height();
        // Rows of a plain bitmap are reported rounded up to 16 bits, whatever the surface uses
        // inside: a one-bit bitmap 17 wide gives (17 + 15) / 16 * 2 = 4 bytes. A section reports
        // its real stride, since the caller can walk its pixels.
        bm.bmWidthBytes = bitmap->isDibSection ? s.stride() : ((s.width() * s.bitsPerPixel() + 15) / 16) * 2;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = WORD(s.bitsPerPixel());
        // Only a DIB section exposes its memory; for other bitmaps the pointer is null.
        bm.bmBits = bitmap->isDibSection ? static_cast<void*>(bitmap->surface->bits()) : nullptr;
        if (!pv)
            return int(bitmap->isDibSection ? sizeof(DIBSECTION) : sizeof(BITMAP));
        // A buffer that holds a BITMAP but not a whole DIBSECTION falls through and gets just the
        // BITMAP part, even for a section.
        if (bitmap->isDibSection && c >= int(sizeof(DIBSECTION))) {
            DIBSECTION ds{};
            ds.dsBm = bm;
            ds.dsBmih = bitmap->header;
            // Taken from the surface, so it is right even if the stored header carries 0, as
            // BI_RGB headers may.
            ds.dsBmih.biSizeImage = DWORD(s.byteSize());
            ds.dsBitfields[0] = s.redMask();
            ds.dsBitfields[1] = s.greenMask();
            ds.dsBitfields[2] = s.blueMask();
            std::memcpy(pv, &ds, sizeof ds);
            return int(sizeof ds);
        }
        if (c < int(sizeof(BITMAP)))
            return 0;
        std::memcpy(pv, &bm, sizeof bm);
        return int(sizeof bm);
    }
    case OBJ_PAL: {
        if (!pv)
            return int(sizeof(WORD));
        if (c < int(sizeof(WORD)))
            return 0;
        // A palette reports only its number of entries, not the colours.
        const WORD entries = WORD(static_cast<PaletteObject*>(object)->entries.size());
        std::memcpy(pv, &entries, sizeof entries);
        return int(sizeof entries);
    }
    default: return 0;
    }
}

// Only fonts differ between the two forms, because of the face name; other handles, including
// invalid ones, go to GetObjectA.
int GetObjectW(HGDIOBJ h, int c, LPVOID pv)
{
    GdiObject* object = ObjectTable::instance().lookup(h);
    if (!object || object->kind() != OBJ_FONT)
        return GetObjectA(h, c, pv);
    if (!pv)
        return int(sizeof(LOGFONTW));
    const LOGFONTA& a = static_cast<FontObject*>(object)->logfont;
    LOGFONTW w{};
    // Both structures are laid out alike up to lfFaceName, so the numeric fields can be copied as
    // one block.
    std::memcpy(&w, &a, offsetof(LOGFONTA, lfFaceName));
    // strnlen stops at the field's end, so a name that fills it without a terminator is not read
    // past.
    const CodePoints face = DecodeUtf8(a.lfFaceName, int(strnlen(a.lfFaceName, LF_FACESIZE)));
    const std::u16string wide = EncodeUtf16(face.text);
    // Stops one short of the array, and the zeroed structure supplies the terminator.
    for (size_t i = 0; i < wide.size() && i < LF_FACESIZE - 1; ++i)
        w.lfFaceName[i] = wide[i];
    const int n = c < int(sizeof(LOGFONTW)) ? c : int(sizeof(LOGFONTW));
    std::memcpy(pv, &w, size_t(n));
    return n;
}

// A printer DC answers first from its page; any index it does not handle falls through to the
// display's answers. LOGPIXELSX comes out right for both, because it reads the DC's own dpi.
int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return 0;
    if (dc->isPrinter()) {
        // The page is all printable: no margins the printer cannot reach.
        const SIZE page = dc->surface() ? SIZE{dc->surface()->width(), dc->surface()->height()} : SIZE{0, 0};
        switch (index) {
        case TECHNOLOGY: return DT_RASPRINTER;
        case HORZRES:
        case PHYSICALWIDTH: return page.cx;
        case VERTRES:
        case PHYSICALHEIGHT: return page.cy;
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY: return 0;
        // Millimetres are pixels * 25.4 / dpi; both factors are multiplied by 10 to stay in
        // integers.
        case HORZSIZE: return MulDivRound(page.cx, 254, dc->dpi() * 10);
        case VERTSIZE: return MulDivRound(page.cy, 254, dc->dpi() * 10);
        case BITSPIXEL: return 24;
        case VREFRESH:
        case DESKTOPHORZRES:
        case DESKTOPVERTRES: return 0;
        default: break;
        }
    }
    const DeviceProfile& p = GetDeviceProfile();
    const int bpp = p.bitsPerPixel;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES:
    case DESKTOPHORZRES: return p.screenWidth;
    case VERTRES:
    case DESKTOPVERTRES: return p.screenHeight;
    case HORZSIZE: return MulDivRound(p.screenWidth, 254, p.dpi * 10);
    case VERTSIZE: return MulDivRound(p.screenHeight, 254, p.dpi * 10);
    case BITSPIXEL: return bpp;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    // At 8 bits this is 256; above 8 bits the API's answer for too many to count is -1.
    case NUMCOLORS: return bpp <= 8 ? (1 << bpp) : -1;
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the two values above: the square root of 36 * 36 + 36 * 36 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return dc->dpi();
    // The palette answers go together: at 8 bits or fewer the size, the reserved entries and the
    // RC_PALETTE bit are all reported, and above that none of them is.
    case SIZEPALETTE: return bpp <= 8 ? 256 : 0;
    case NUMRESERVED: return bpp <= 8 ? 20 : 0;
    case COLORRES: return bpp <= 8 ? 18 : 24;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
               (bpp <= 8 ? RC_PALETTE : 0);
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    case VREFRESH: return p.refreshRate;
    case CURVECAPS:
    case LINECAPS:
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    default: return 0;
    }
}

// ---- simple state ----
#define MARLEVO_DC_OR(fail) \
    DeviceContext* dc = LookupDc(hdc); \
    if (!dc) \
        return fail;

// The macro declares dc and returns the given failure value when the handle finds no DC, so
// nothing after it runs without one. Each setter and getter below names the failure value its API
// defines.
COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    MARLEVO_DC_OR(CLR_INVALID)
    RecordScope record(*dc, [&] {
        return Simple(*dc, "SetTextColor", {int(color)}, [color](HDC h) { SetTextColor(h, color); });
    });
    return Swap(dc->state().textColor, color);
}
COLORREF GetTextColor(HDC hdc) { MARLEVO_DC_OR(CLR_INVALID) return dc->state().textColor; }
COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    MARLEVO_DC_OR(CLR_INVALID)
    RecordScope record(*dc, [&] {
        return Simple(*dc, "SetBkColor", {int(color)}, [color](HDC h) { SetBkColor(h, color); });
    });
    return Swap(dc->state().bkColor, color);
}
COLORREF GetBkColor(HDC hdc) { MARLEVO_DC_OR(CLR_INVALID) return dc->state().bkColor; }
// The mode is checked before the record scope is made, so a refused call leaves no entry.
int SetBkMode(HDC hdc, int mode)
{
    MARLEVO_DC_OR(0)
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    RecordScope record(*dc, [&] { return Simple(*dc, "SetBkMode", {mode}, [mode](HDC h) { SetBkMode(h, mode); }); });
    return Swap(dc->state().bkMode, mode);
}
int GetBkMode(HDC hdc) { MARLEVO_DC_OR(0) return dc->state().bkMode; }
// The raster operations form one unbroken range, so testing its two ends is enough.
int SetROP2(HDC hdc, int rop2)
{
    MARLEVO_DC_OR(0)
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    RecordScope record(*dc, [&] { return Simple(*dc, "SetROP2", {rop2}, [rop2](HDC h) { SetROP2(h, rop2); }); });
    return Swap(dc->state().rop2, rop2);
}
int GetROP2(HDC hdc) { MARLEVO_DC_OR(0) return dc->state().rop2; }
int SetStretchBltMode(HDC hdc, int mode)
{
    MARLEVO_DC_OR(0)
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return Swap(dc->state().stretchMode, mode);
}
int GetStretchBltMode(HDC hdc) { MARLEVO_DC_OR(0) return dc->state().stretchMode; }
int SetPolyFillMode(HDC hdc, int mode)
{
    MARLEVO_DC_OR(0)
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    RecordScope record(*dc, [&] {
        return Simple(*dc, "SetPolyFillMode", {mode}, [mode](HDC h) { SetPolyFillMode(h, mode); });
    });
    return Swap(dc->state().polyFillMode, mode);
}
int GetPolyFillMode(HDC hdc) { MARLEVO_DC_OR(0) return dc->state().polyFillMode; }
// The old origin is written out before the new one is stored; lppt may be null.
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    MARLEVO_DC_OR(FALSE)
    if (lppt)
        *lppt = dc->state().brushOrg;
    dc->state().brushOrg = POINT{x, y};
    return TRUE;
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt)
{
    MARLEVO_DC_OR(FALSE)
    if (lppt)
        *lppt = dc->state().brushOrg;
    return TRUE;
}
UINT SetTextAlign(HDC hdc, UINT align)
{
    MARLEVO_DC_OR(GDI_ERROR)
    RecordScope record(*dc, [&] {
        return Simple(*dc, "SetTextAlign", {int(align)}, [align](HDC h) { SetTextAlign(h, align); });
    });
    return Swap(dc->state().textAlign, align);
}
UINT GetTextAlign(HDC hdc) { MARLEVO_DC_OR(GDI_ERROR) return dc->state().textAlign; }
// 0 and negative spacing are valid results, so failure is reported by the lowest int instead.
int SetTextCharacterExtra(HDC hdc, int extra) { MARLEVO_DC_OR(int(0x80000000)) return Swap(dc->state().charExtra, extra); }
int GetTextCharacterExtra(HDC hdc) { MARLEVO_DC_OR(int(0x80000000)) return dc->state().charExtra; }
// A count of zero or less switches justification off by clearing both fields, so the extra never
// stands without break characters to share it.
BOOL SetTextJustification(HDC hdc, int extra, int count)
{
    MARLEVO_DC_OR(FALSE)
    dc->state().justifyExtra = count > 0 ? extra : 0;
    dc->state().justifyCount = count > 0 ? count : 0;
    return TRUE;
}
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) { MARLEVO_DC_OR(CLR_INVALID) return Swap(dc->state().dcBrushColor, color); }
COLORREF GetDCBrushColor(HDC hdc) { MARLEVO_DC_OR(CLR_INVALID) return dc->state().dcBrushColor; }
COLORREF SetDCPenColor(HDC hdc, COLORREF color) { MARLEVO_DC_OR(CLR_INVALID) return Swap(dc->state().dcPenColor, color); }
COLORREF GetDCPenColor(HDC hdc) { MARLEVO_DC_OR(CLR_INVALID) return dc->state().dcPenColor; }
int SetArcDirection(HDC hdc, int dir)
{
    MARLEVO_DC_OR(0)
    if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE)
        return 0;
    return Swap(dc->state().arcDirection, dir);
}
int GetArcDirection(HDC hdc) { MARLEVO_DC_OR(0) return dc->state().arcDirection; }
int SetGraphicsMode(HDC hdc, int mode)
{
    MARLEVO_DC_OR(0)
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    // Leaving the advanced mode with a transform still set would keep it in the state under a mode
    // that has none, so the change is refused.
    if (mode == GM_COMPATIBLE && !dc->state().worldIsIdentity)
        return 0;  // the world transform must be reset first
    return Swap(dc->state().graphicsMode, mode);
}
int GetGraphicsMode(HDC hdc) { MARLEVO_DC_OR(0) return dc->state().graphicsMode; }
// The layout can mirror the x axis, so a clip already worked out in device coordinates is dropped.
DWORD SetLayout(HDC hdc, DWORD layout)
{
    MARLEVO_DC_OR(GDI_ERROR)
    dc->invalidateClip();
    return Swap(dc->state().layout, layout);
}
DWORD GetLayout(HDC hdc) { MARLEVO_DC_OR(GDI_ERROR) return dc->state().layout; }

// ---- coordinate spaces ----
namespace {
// Extents of the metric mapping modes: logical units per inch against device pixels per inch.
void ApplyMetricExtents(DeviceContext& dc, int mode)
{
    DcState& st = dc.state();
    // Ten times the units per inch keeps this whole: an inch is 254 tenths of a millimetre, hence
    // 2540 for MM_LOMETRIC. The viewport uses dpi * 10 to match, so at 96 dpi 254 units become 254
    // * 960 / 2540 = 96 pixels.
    int unitsPerInchTimes10 = 0;
    switch (mode) {
    case MM_LOMETRIC: unitsPerInchTimes10 = 2540; break;
    case MM_HIMETRIC: unitsPerInchTimes10 = 25400; break;
    case MM_LOENGLISH: unitsPerInchTimes10 = 1000; break;
    case MM_HIENGLISH: unitsPerInchTimes10 = 10000; break;
    case MM_TWIPS: unitsPerInchTimes10 = 14400; break;
    default: return;
    }
    st.windowExt = SIZE{unitsPerInchTimes10, unitsPerInchTimes10};
    // The negative height makes y grow upwards, as the metric modes define it.
    st.viewportExt = SIZE{dc.dpi() * 10, -dc.dpi() * 10};
}
}  // namespace

int SetMapMode(HDC hdc, int mode)
{
    MARLEVO_DC_OR(0)
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int old = Swap(dc->state().mapMode, mode);
    // MM_TEXT returns to one unit per pixel and the metric modes get fixed extents. The isotropic
    // and anisotropic modes keep the extents in force until the caller sets new ones.
    if (mode == MM_TEXT) {
        dc->state().windowExt = SIZE{1, 1};
        dc->state().viewportExt = SIZE{1, 1};
    } else if (mode != MM_ANISOTROPIC && mode != MM_ISOTROPIC) {
        ApplyMetricExtents(*dc, mode);
    }
    return old;
}
int GetMapMode(HDC hdc) { MARLEVO_DC_OR(0) return dc->state().mapMode; }

namespace {
// Shared by the four origin setters; the member pointer picks the window or viewport origin. The
// old value is written out before the change, and offset adds to it instead of replacing it.
BOOL SetPointField(HDC hdc, POINT DcState::*field, int x, int y, LPPOINT old, bool offset)
{
    MARLEVO_DC_OR(FALSE)
    POINT& p = dc->state().*field;
    if (old)
        *old = p;
    p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}

// Shared by the two extent setters. The old extent is reported even when the mode then keeps it
// from changing.
BOOL SetExtentField(HDC hdc, SIZE DcState::*field, int x, int y, LPSIZE old)
{
    MARLEVO_DC_OR(FALSE)
    SIZE& s = dc->state().*field;
    if (old)
        *old = s;
    const int mode = dc->state().mapMode;
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return TRUE;  // fixed extents: the call succeeds and changes nothing
    // Extents act as divisors when coordinates are converted, so a zero is refused and the
    // previous pair stays. In the fixed modes the call has already succeeded above, whatever the
    // values.
    if (x == 0 || y == 0)
        return FALSE;
    s = SIZE{x, y};
    return TRUE;
}
}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointField(hdc, &DcState::windowOrg, x, y, lppt, false); }
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointField(hdc, &DcState::windowOrg, x, y, lppt, true); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointField(hdc, &DcState::viewportOrg, x, y, lppt, false); }
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointField(hdc, &DcState::viewportOrg, x, y, lppt, true); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt)
{
    MARLEVO_DC_OR(FALSE)
    if (lppt)
        *lppt = dc->state().windowOrg;
    return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt)
{
    MARLEVO_DC_OR(FALSE)
    if (lppt)
        *lppt = dc->state().viewportOrg;
    return TRUE;
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) { return SetExtentField(hdc, &DcState::windowExt, x, y, lpsz); }
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) { return SetExtentField(hdc, &DcState::viewportExt, x, y, lpsz); }
BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsz)
{
    MARLEVO_DC_OR(FALSE)
    if (lpsz)
        *lpsz = dc->state().windowExt;
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsz)
{
    MARLEVO_DC_OR(FALSE)
    if (lpsz)
        *lpsz = dc->state().viewportExt;
    return TRUE;
}
// Converts the points in place. Both coordinates go in together before the result is stored, so x
// is not overwritten before y has used it. A null array or a count of zero changes nothing and
// still succeeds.
BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c)
{
    MARLEVO_DC_OR(FALSE)
    for (int i = 0; lppt && i < c; ++i)
        lppt[i] = dc->toDevice(lppt[i].x, lppt[i].y);
    return TRUE;
}
// The reverse of LPtoDP, with the same handling of a null or empty array.
BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c)
{
    MARLEVO_DC_OR(FALSE)
    for (int i = 0; lppt && i < c; ++i)
        lppt[i] = dc->fromDevice(lppt[i].x, lppt[i].y);
    return TRUE;
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt)
{
    MARLEVO_DC_OR(FALSE)
    if (lppt)
        *lppt = dc->state().currentPos;
    return TRUE;
}

// Drawing calls are not queued here, so there is nothing to send and the call just reports
// success.
BOOL GdiFlush(void)
{
    return TRUE;
}
