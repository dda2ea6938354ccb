// Metafile DCs and playback. Objects selected while recording are kept as
// their descriptions and made anew at playback; stock objects stay stock.
#include <algorithm>

#include "platform/gdi/DeviceProfile.h"
#include "platform/gdi/FontObject.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/SurfaceDc.h"

using namespace marlevo::gdi;

namespace {

// Bounds both the recording surface and the pixel copies made for blits, so a huge frame or source
// rectangle cannot ask for an unbounded surface.
constexpr int kMaxFrameSide = 4096;

// The object table owns this object, but the recording is shared, so a playback under way can
// outlive the handle.
class MetafileObject : public GdiObject {
public:
    MetafileObject() : GdiObject(OBJ_ENHMETAFILE) {}
    std::shared_ptr<const Recording> recording;
};

MetafileObject* LookupMetafile(HENHMETAFILE hmf)
{
    return Lookup<MetafileObject>(hmf, OBJ_ENHMETAFILE);
}

}  // namespace

namespace marlevo::gdi {

// The two lists grow together: entry i of the calls describes what entry i of the replays does.
// The calls serve inspection only, as playback runs the replays alone.
void Recording::add(RecordedCall call, Replay replay)
{
    m_calls.push_back(std::move(call));
    m_replays.push_back(std::move(replay));
}

// Replays run in recorded order because each depends on the state left by those before it, such as
// a SelectObject ahead of the drawing that uses it. Objects they make are handed to the caller
// through the list and must outlive the loop, since they may still be selected.
void Recording::play(HDC target, PlaybackObjects& objects) const
{
    for (const Replay& replay : m_replays)
        replay(target, objects);
}

// One counter per thread, shared by all recording DCs on it. RecordScope records only when it
// finds zero here and lowers the count in its destructor, so scopes must end in reverse order of
// their start.
int& RecordScope::depth()
{
    thread_local int nesting = 0;
    return nesting;
}

void RecordScope::add(DeviceContext& dc, RecordedCall call, Replay replay)
{
    dc.recording()->add(std::move(call), std::move(replay));
}

// Takes a snapshot of colours, pen, brush and font by value, so later changes to the DC or its
// objects leave the recorded call alone. If a handle does not resolve, its fields keep the
// defaults of RecordedCall.
RecordedCall DescribeCall(DeviceContext& dc, const char* name, std::vector<int> args, std::string text)
{
    const DcState& st = dc.state();
    RecordedCall call;
    call.name = name;
    call.args = std::move(args);
    call.text = std::move(text);
    call.textColor = st.textColor;
    call.bkColor = st.bkColor;
    call.bkMode = st.bkMode;
    // Lookup matches one kind at a time, so a pen is tried first as OBJ_PEN and then as
    // OBJ_EXTPEN.
    if (const PenObject* pen = Lookup<PenObject>(st.pen, OBJ_PEN) ? Lookup<PenObject>(st.pen, OBJ_PEN)
                                                                  : Lookup<PenObject>(st.pen, OBJ_EXTPEN)) {
        // Pens that follow the DC colour are resolved now, so the record holds the colour in force
        // at this call and not the one stored in the pen.
        call.penColor = pen->usesDcColor ? st.dcPenColor : pen->color;
        call.penStyle = pen->lineStyle();
        call.penWidth = pen->width;
    }
    if (const BrushObject* brush = Lookup<BrushObject>(st.brush, OBJ_BRUSH)) {
        call.brushColor = brush->usesDcColor ? st.dcBrushColor : brush->color;
        call.brushStyle = brush->style;
    }
    if (const FontObject* font = Lookup<FontObject>(st.font, OBJ_FONT)) {
        call.fontFace = font->logfont.lfFaceName;
        call.fontHeight = font->logfont.lfHeight;
        call.fontWeight = font->logfont.lfWeight;
    }
    return call;
}

// The pointer refers into the live recording: adding calls can move the elements, and closing the
// metafile takes the recording from the DC.
const std::vector<RecordedCall>* RecordedCallsOf(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    return dc && dc->recording() ? &dc->recording()->calls() : nullptr;
}

// The list belongs to the recording, so it must not be used after the metafile is deleted, unless
// something else still shares that recording.
const std::vector<RecordedCall>* RecordedCallsOf(HENHMETAFILE hmf)
{
    const MetafileObject* metafile = LookupMetafile(hmf);
    return metafile ? &metafile->recording->calls() : nullptr;
}

}  // namespace marlevo::gdi

namespace {

// A new object like the one given (pens, brushes, fonts, regions), or null.
HGDIOBJ CloneObject(HGDIOBJ h)
{
    GdiObject* object = ObjectTable::instance().lookup(h);
    if (!object)
        return nullptr;
    switch (object->kind()) {
    case OBJ_PEN:
    case OBJ_EXTPEN: {
        const auto* from = static_cast<const PenObject*>(object);
        // The constructor flag keeps the kind, so a clone of an extended pen is again found under
        // OBJ_EXTPEN.
        auto pen = std::make_unique<PenObject>(object->kind() == OBJ_EXTPEN);
        pen->style = from->style;
        pen->width = from->width;
        pen->color = from->color;
        pen->userStyle = from->userStyle;
        pen->usesDcColor = from->usesDcColor;
        return Register(std::move(pen));
    }
    case OBJ_BRUSH: {
        const auto* from = static_cast<const BrushObject*>(object);
        auto brush = std::make_unique<BrushObject>();
        brush->style = from->style;
        brush->color = from->color;
        brush->hatch = from->hatch;
        brush->pattern = from->pattern;  // pattern pixels are never changed after creation
        brush->usesDcColor = from->usesDcColor;
        return Register(std::move(brush));
    }
    case OBJ_FONT: {
        auto font = std::make_unique<FontObject>();
        font->logfont = static_cast<const FontObject*>(object)->logfont;
        return Register(std::move(font));
    }
    case OBJ_REGION: {
        auto region = std::make_unique<RegionObject>();
        region->region = static_cast<const RegionObject*>(object)->region;
        return Register(std::move(region));
    }
    // Other kinds, such as metafiles, are not cloned. Callers get null and have to allow for it.
    default: return nullptr;
    }
}

// Compares handles, not contents: an ordinary brush that looks like a stock one gives -1 and is
// cloned.
int StockIndex(HGDIOBJ h)
{
    for (int i = 0; i <= DC_PEN; ++i)
        if (GetStockObject(i) == h)
            return i;
    return -1;
}

// A prototype kept by the recording: the object as it was at record time.
// Thread contract: made and cloned by the thread using the recording.
class Prototype {
public:
    // Cloning at once detaches the recording from the caller's handle, which may be deleted or,
    // for a region, changed before playback.
    explicit Prototype(HGDIOBJ h) : m_handle(CloneObject(h)) {}
    ~Prototype()
    {
        if (m_handle)
            DeleteObject(m_handle);
    }
    Prototype(const Prototype&) = delete;
    Prototype& operator=(const Prototype&) = delete;
    HGDIOBJ instance(PlaybackObjects& objects) const
    {
        // Each playback gets its own clone, listed for deletion afterwards. The prototype itself
        // is never handed out, so deleting the played objects leaves it ready for the next
        // playback.
        HGDIOBJ copy = CloneObject(m_handle);
        if (copy)
            objects.push_back(copy);
        return copy;
    }

private:
    HGDIOBJ m_handle;
};

// A stock object replays as itself, any other as a fresh copy of how it was.
std::function<HGDIOBJ(PlaybackObjects&)> ObjectMaker(HGDIOBJ h)
{
    const int stock = StockIndex(h);
    if (stock >= 0)
        return [stock](PlaybackObjects&) { return GetStockObject(stock); };
    // Held by shared_ptr because std::function needs a copyable closure and Prototype cannot be
    // copied. The prototype goes when the last closure that shares it goes.
    auto prototype = std::make_shared<Prototype>(h);
    return [prototype](PlaybackObjects& objects) { return prototype->instance(objects); };
}

// The source pixels under a rectangle, copied.
std::shared_ptr<Surface> CopySource(DeviceContext& source, int x, int y, int w, int h)
{
    const Surface* from = source.surface();
    if (!from || w == 0 || h == 0)
        return nullptr;
    // Both corners go through the source's mapping, so the copy is measured in surface pixels. A
    // negative width or a mirrored mapping can put p1 before p0, hence the minimum and absolute
    // values below.
    const POINT p0 = source.toSurface(x, y), p1 = source.toSurface(x + w, y + h);
    const int left = std::min(p0.x, p1.x), top = std::min(p0.y, p1.y);
    const int width = std::min(std::abs(p1.x - p0.x), kMaxFrameSide), height = std::min(std::abs(p1.y - p0.y), kMaxFrameSide);
    const bool mono = from->isMonochromeDdb();
    // A non-zero logical size can still map to zero pixels when scaled down. The surface is then
    // one pixel wide or high, while the loops below copy nothing.
    auto copy = Surface::create(std::max(width, 1), std::max(height, 1), mono ? 1 : 32, true);
    if (!copy)
        return nullptr;
    // Marks the copy like its source, so that a replayed blit still sees a monochrome bitmap,
    // whose colours come from the DCs.
    if (mono)
        copy->markMonochromeDdb();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // Parts of the rectangle beyond the source surface are skipped and keep the new
            // surface's initial contents.
            if (!from->contains(left + col, top + row))
                continue;
            // Monochrome pixels are copied as indexes, not colours. Other depths are widened to 32
            // bits: directly from the row if it is 32-bit already, else through getPixel.
            if (mono)
                copy->setIndex(col, row, from->getIndex(left + col, top + row));
            else
                copy->row32(row)[col] = from->bitsPerPixel() == 32 ? from->row32(top + row)[left + col]
                                                                   : from->getPixel(left + col, top + row);
        }
    }
    return copy;
}

}  // namespace

namespace marlevo::gdi {

std::pair<RecordedCall, Replay> DescribeSelect(DeviceContext& dc, HGDIOBJ object)
{
    auto make = ObjectMaker(object);
    // The only argument is the type of the object. The pen, brush and font fields show what was
    // selected when this ran, not the object passed in.
    RecordedCall call = DescribeCall(dc, "SelectObject", {int(GetObjectType(object))});
    return {std::move(call), [make](HDC h, PlaybackObjects& objects) {
                // If the object could not be cloned, the selection is left out and the previous
                // object stays selected.
                if (HGDIOBJ o = make(objects))
                    SelectObject(h, o);
            }};
}

std::pair<RecordedCall, Replay> DescribeBrushFill(DeviceContext& dc, const char* name, RECT rect, HBRUSH brush)
{
    auto make = ObjectMaker(brush);
    RecordedCall call = DescribeCall(dc, name, {rect.left, rect.top, rect.right, rect.bottom});
    // These calls draw with the brush passed in, not the selected one, so the brush fields filled
    // by DescribeCall are replaced.
    if (const BrushObject* b = Lookup<BrushObject>(brush, OBJ_BRUSH)) {
        call.brushColor = b->usesDcColor ? dc.state().dcBrushColor : b->color;
        call.brushStyle = b->style;
    }
    // Decided now and captured as a flag, so the closure does not keep the name pointer.
    const bool frame = std::string(name) == "FrameRect";
    return {std::move(call), [make, rect, frame](HDC h, PlaybackObjects& objects) {
                HBRUSH b = static_cast<HBRUSH>(make(objects));
                if (frame)
                    FrameRect(h, &rect, b);
                else
                    FillRect(h, &rect, b);
            }};
}

std::pair<RecordedCall, Replay> DescribeBlit(DeviceContext& dc, const char* name, std::vector<int> args,
                                             DeviceContext* source, int xSrc, int ySrc, int wSrc, int hSrc,
                                             std::function<void(HDC, HDC)> blit)
{
    RecordedCall call = DescribeCall(dc, name, std::move(args));
    // Copied at record time, since the source may be redrawn or deleted before playback. With no
    // source DC the pointer stays null and the blit later receives a null source.
    std::shared_ptr<Surface> pixels = source ? CopySource(*source, xSrc, ySrc, wSrc, hSrc) : nullptr;
    // GDI uses the source DC's background colour when it turns colour pixels into monochrome, so
    // it is kept with the pixels and set again at replay.
    const COLORREF sourceBk = source ? source->state().bkColor : 0xFFFFFF;
    auto brush = ObjectMaker(dc.state().brush);
    return {std::move(call), [pixels, sourceBk, brush, blit](HDC h, PlaybackObjects& objects) {
                // Pattern operations use the brush selected when the call was made.
                const int saved = SaveDC(h);
                if (HGDIOBJ b = brush(objects))
                    SelectObject(h, b);
                if (pixels) {
                    ScopedSurfaceDc src(pixels);
                    SetBkColor(src.dc(), sourceBk);
                    blit(h, src.dc());
                } else {
                    blit(h, nullptr);
                }
                // Puts the previously selected brush back, so the temporary one does not affect
                // the calls that follow.
                RestoreDC(h, saved);
            }};
}

}  // namespace marlevo::gdi

HDC CreateEnhMetaFileA(HDC hdcRef, LPCSTR lpFilename, const RECT* lprc, LPCSTR lpDesc)
{
    (void)lpDesc;
    if (lpFilename)
        return nullptr;  // metafiles live in memory only
    DeviceContext* reference = hdcRef ? LookupDc(hdcRef) : nullptr;
    if (hdcRef && !reference)
        return nullptr;
    const int dpi = reference ? reference->dpi() : GetDeviceProfile().dpi;
    RECT frame{0, 0, 0, 0};
    // The 1270 is half of 2540, the .01 mm in an inch, and rounds to the nearest pixel for
    // positive values. At 96 dpi, 2540 gives 96 and 1000 gives 97270 / 2540 = 38. The 64-bit
    // product avoids overflow.
    if (lprc) {
        // .01 mm to device pixels.
        auto pixels = [dpi](LONG v) { return LONG((int64_t(v) * dpi + 1270) / 2540); };
        frame = RECT{pixels(lprc->left), pixels(lprc->top), pixels(lprc->right), pixels(lprc->bottom)};
    } else if (reference) {
        const SIZE size = reference->deviceSize();
        frame = RECT{0, 0, size.cx, size.cy};
    } else {
        frame = RECT{0, 0, GetDeviceProfile().screenWidth, GetDeviceProfile().screenHeight};
    }
    // Only the surface is clamped; the recording keeps the full frame for scaling. A right edge of
    // 6000 gives a surface 4096 wide and a frame that still ends at 6000.
    const int width = std::clamp<int>(frame.right, 1, kMaxFrameSide);
    const int height = std::clamp<int>(frame.bottom, 1, kMaxFrameSide);
    HDC hdc = CreateSurfaceDc(Surface::create(width, height, 32, true), POINT{0, 0}, nullptr);
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return nullptr;
    // Drawing code sizes fonts and lines by the DPI it is asked for: that of
    // the device the metafile is made for.
    dc->setDpi(dpi);
    auto recording = std::make_shared<Recording>();
    recording->frame = frame;
    dc->setRecording(std::move(recording));
    return hdc;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !dc->recording())
        return nullptr;
    auto metafile = std::make_unique<MetafileObject>();
    // The recording must be taken before DeleteDC destroys its owner. From here the DC handle is
    // gone and the recording is reachable only as const.
    metafile->recording = dc->takeRecording();
    DeleteDC(hdc);
    return static_cast<HENHMETAFILE>(Register(std::move(metafile)));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE hmf)
{
    if (!LookupMetafile(hmf))
        return FALSE;
    return ObjectTable::instance().remove(hmf) ? TRUE : FALSE;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect)
{
    const MetafileObject* metafile = LookupMetafile(hmf);
    if (!metafile || !lprect || !LookupDc(hdc))
        return FALSE;
    // Keep the recording alive even if a replayed call deletes the handle.
    const std::shared_ptr<const Recording> recording = metafile->recording;
    const RECT& frame = recording->frame;
    // Everything set from here on, both the mapping and whatever the replays change, is undone by
    // the RestoreDC below.
    const int saved = SaveDC(hdc);
    // The frame onto the target rectangle, through the page mapping.
    POINT org{};
    GetViewportOrgEx(hdc, &org);
    POINT at{lprect->left, lprect->top}, end{lprect->right, lprect->bottom};
    // The target corners must be converted while the caller's mapping is still in force; after
    // SetMapMode they would come out in the new one.
    LPtoDP(hdc, &at, 1);
    LPtoDP(hdc, &end, 1);
    // Extents can be set freely only in this mode, so it comes before the window and viewport
    // calls. A frame 200 wide played into 100 device pixels halves each x.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, frame.left, frame.top, nullptr);
    SetWindowExtEx(hdc, std::max<LONG>(1, frame.right - frame.left), std::max<LONG>(1, frame.bottom - frame.top),
                   nullptr);
    SetViewportOrgEx(hdc, at.x, at.y, nullptr);
    // At least 1, so an empty or reversed target never gives a zero or negative extent.
    SetViewportExtEx(hdc, std::max<LONG>(1, end.x - at.x), std::max<LONG>(1, end.y - at.y), nullptr);
    PlaybackObjects objects;
    recording->play(hdc, objects);
    // Restoring comes before deletion, because the replays may have left some of these objects
    // selected in the DC.
    RestoreDC(hdc, saved);
    for (HGDIOBJ object : objects)
        DeleteObject(object);
    return TRUE;
}
