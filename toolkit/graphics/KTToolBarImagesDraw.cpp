// The image store's drawing pass: images in the states toolbars and menus
// need, through the process-wide image and mask DCs.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/ImageStoreEntry.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/KTToolBarImagesPixels.h"

namespace {

// These mirror the msimg32 entries that BindBlendFunctions looks up by name, so the argument lists
// must match the Windows functions exactly; the casts there hide a mismatch from the compiler.
typedef BOOL (*AlphaBlendProc)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
typedef BOOL (*TransparentBltProc)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

constexpr DWORD kRopMaskPattern = 0xB8074A;     // pattern where the source is black, else the target
constexpr DWORD kRopMaskHighlight = 0xE20746;  // the same through the light brush
constexpr double kResizeThreshold = 1.1;

// Shared by every list of the process; set up by the first user, released
// by CleanUpStatics.
struct SharedDrawing {
    HDC imageDc = nullptr;
    HDC maskDc = nullptr;
    HMODULE msimg = nullptr;
    AlphaBlendProc alphaBlend = nullptr;
    TransparentBltProc transparentBlt = nullptr;
    // Set once set-up has been tried, whether or not it succeeded. Each user still has to test the
    // handles and pointers it needs for null.
    bool ready = false;
};

// Overwrites the module handle without freeing the earlier one, so a caller that binds again must
// keep the old handle and free it itself. When the library cannot be loaded, both entries end up
// null and drawing falls back to BlendInSoftware.
void BindBlendFunctions(SharedDrawing& shared)
{
    shared.msimg = LoadLibrary("msimg32.dll");
    shared.alphaBlend = nullptr;
    shared.transparentBlt = nullptr;
    if (shared.msimg == nullptr) return;
    shared.alphaBlend =
        reinterpret_cast<AlphaBlendProc>(reinterpret_cast<void*>(GetProcAddress(shared.msimg, "AlphaBlend")));
    shared.transparentBlt =
        reinterpret_cast<TransparentBltProc>(reinterpret_cast<void*>(GetProcAddress(shared.msimg, "TransparentBlt")));
}

// Gives the record without setting it up, for callers such as RebindBlendFunctions that must be
// able to see that nothing has been created yet. Drawing code goes through Shared instead.
SharedDrawing& SharedState()
{
    static SharedDrawing shared;
    return shared;
}

SharedDrawing& Shared()
{
    SharedDrawing& shared = SharedState();
    if (!shared.ready) {
        shared.imageDc = CreateCompatibleDC(nullptr);
        shared.maskDc = CreateCompatibleDC(nullptr);
        BindBlendFunctions(shared);
        // A failed CreateCompatibleDC is not tried again until CleanUpStatics resets the record;
        // BeginDraw refuses to start a pass while either DC is null.
        shared.ready = true;
    }
    return shared;
}

bool PerMonitorAware()
{
    return KTGetGlobalData().IsPerMonitorDpiAware();
}

// Premultiplied source pixels blended over the target's, as AlphaBlend does;
// the way images reach the target when AlphaBlend is not bound.
BOOL BlendInSoftware(HDC dc, const CRect& target, HBITMAP sourceBitmap, const CRect& source, BYTE alpha,
                     BOOL ignoreAlpha)
{
    // The source is read directly from its bits, which works while it is still selected in the
    // image DC; anything but four bytes per pixel is refused.
    CKTBitmapBits from;
    if (!from.AttachBitmap(sourceBitmap) || from.BytesPerPixel() != 4) return FALSE;
    HBITMAP below = CKTDrawManager::CreateDibSection32(target.Size(), nullptr);
    HDC work = CreateCompatibleDC(nullptr);
    CKTBitmapBits to;
    if (below == nullptr || work == nullptr || !to.AttachBitmap(below)) {
        if (below != nullptr) DeleteObject(below);
        if (work != nullptr) DeleteDC(work);
        return FALSE;
    }
    HGDIOBJ previous = SelectObject(work, below);
    // The target's present pixels are fetched first because the blend needs the colours
    // underneath. The result goes back in a single BitBlt, so the target never shows a
    // half-finished image.
    BitBlt(work, 0, 0, target.Width(), target.Height(), dc, target.left, target.top, SRCCOPY);
    for (int y = 0; y < target.Height(); ++y) {
        // Nearest-neighbour sampling: a source 16 high drawn 24 high takes row 3 * 16 / 24 = 2 for
        // target row 3. Rows and columns that fall outside the strip are skipped and leave the
        // target as it was.
        const int sourceY = source.top + y * source.Height() / target.Height();
        if (sourceY < 0 || sourceY >= from.Height()) continue;
        BYTE* out = to.Row(y);
        for (int x = 0; x < target.Width(); ++x, out += 4) {
            const int sourceX = source.left + x * source.Width() / target.Width();
            if (sourceX < 0 || sourceX >= from.Width()) continue;
            const BYTE* in = from.Row(sourceY) + sourceX * 4;
            // The source colour is already multiplied by its own alpha, so just the constant alpha
            // is applied to it, while the target is weakened by both. With pixel alpha 128,
            // constant alpha 255, source 100 and target 200, coverage is 128 and the result is 100
            // + 200 * 127 / 255 = 199. The limit of 255 catches colours larger than their
            // coverage, which would otherwise wrap in the byte.
            const int coverage = (ignoreAlpha ? 255 : in[3]) * alpha / 255;
            for (int c = 0; c < 3; ++c)
                out[c] = BYTE(std::min(255, in[c] * alpha / 255 + out[c] * (255 - coverage) / 255));
        }
    }
    BitBlt(dc, target.left, target.top, target.Width(), target.Height(), work, 0, 0, SRCCOPY);
    SelectObject(work, previous);
    DeleteDC(work);
    DeleteObject(below);
    return TRUE;
}

// An edge given in image coordinates, in those of a strip whose images are
// scaled wide instead of unit: image boundaries stay boundaries.
LONG ScaleEdge(LONG edge, int unit, int scaled)
{
    // The test for a unit of 0 or less protects the remainder and the division below. For images
    // 16 wide scaled to 20, edge 32 becomes 20 * 2 = 40, and edge 5 becomes 6.25, rounded to 6.
    if (unit == scaled || unit <= 0) return edge;
    if (edge % unit == 0) return scaled * (edge / unit);
    return MulDiv(edge, scaled, unit);
}

// Converts a caller's source rectangle from unscaled image coordinates to those of the resampled
// strip. Each axis has its own ratio, as the two sizes need not have the same proportions.
CRect ScaleSource(const CRect& source, CSize unit, CSize scaled)
{
    CRect out(ScaleEdge(source.left, unit.cx, scaled.cx), ScaleEdge(source.top, unit.cy, scaled.cy), 0, 0);
    // A whole image's width (or height) stays a whole scaled one.
    out.right = source.Width() == unit.cx ? out.left + scaled.cx : ScaleEdge(source.right, unit.cx, scaled.cx);
    out.bottom = source.Height() == unit.cy ? out.top + scaled.cy : ScaleEdge(source.bottom, unit.cy, scaled.cy);
    return out;
}

// [from, to) of the natural length placed in [low, high) by the alignment;
// false for stretching (the destination's edges are kept).
bool PlaceAlong(int alignment, LONG low, LONG high, LONG natural, LONG& from, LONG& to)
{
    // Stretch and any value outside the enumeration return here with from and to untouched, so the
    // caller must have filled them with the destination's edges beforehand.
    if (alignment < CKTToolBarImages::kNear || alignment > CKTToolBarImages::kFar) return false;
    // A length greater than the space gives edges outside it, which the caller has to clip: 24
    // centred in [0, 20) becomes [-2, 22), while 16 becomes [2, 18).
    from = alignment == CKTToolBarImages::kNear     ? low
           : alignment == CKTToolBarImages::kCentre ? low + (high - low - natural) / 2
                                                    : high - natural;
    to = from + natural;
    return true;
}

// A 32-bit copy of part of a strip in which the key colour's pixels are
// transparent; null when it cannot be made.
HBITMAP CopyWithoutKey(HBITMAP strip, const CRect& part, COLORREF key)
{
    CKTBitmapBits from, to;
    HBITMAP copy = CKTDrawManager::CreateDibSection32(part.Size(), nullptr);
    // The part is not checked against the strip's size, so it must lie wholly inside the strip;
    // DrawInRect ensures that by intersecting it with the image's column first.
    if (copy == nullptr || !from.AttachBitmap(strip) || from.BytesPerPixel() != 4 || !to.AttachBitmap(copy)) {
        if (copy != nullptr) DeleteObject(copy);
        return nullptr;
    }
    // Pixels of the key colour are simply not written, which relies on the new section starting
    // out as zeros, that is, fully transparent. Only opaque pixels are compared, because
    // premultiplication has changed the colours of the others. The bytes lie in the order blue,
    // green, red, alpha, hence the reversed indexes for RGB.
    for (int y = 0; y < part.Height(); ++y) {
        const BYTE* in = from.Row(part.top + y) + part.left * 4;
        BYTE* out = to.Row(y);
        for (int x = 0; x < part.Width(); ++x, in += 4, out += 4)
            if (!(in[3] == 255 && RGB(in[2], in[1], in[0]) == key)) std::memcpy(out, in, 4);
    }
    return copy;
}

// Draws through a memory DC of its own rather than the shared image DC. GDI allows a bitmap in
// only one DC at a time, so the bitmap passed in must not be selected elsewhere, for example by a
// running pass of the same list.
BOOL BlendBitmap(HDC dc, const CRect& target, HBITMAP bitmap, const CRect& part, BYTE alpha, BOOL ignoreAlpha)
{
    HDC memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr) return FALSE;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, BYTE(ignoreAlpha ? 0 : AC_SRC_ALPHA)};
    // An entry supplied by the image store takes precedence; without one the directly linked
    // AlphaBlend is called. Neither depends on the pointers held in SharedDrawing.
    KTAlphaBlendProc alphaBlend = KTImageStoreAlphaBlend();
    const BOOL blended = alphaBlend != nullptr
                           ? alphaBlend(dc, target.left, target.top, target.Width(), target.Height(), memory, part.left,
                                        part.top, part.Width(), part.Height(), blend)
                           : AlphaBlend(dc, target.left, target.top, target.Width(), target.Height(), memory, part.left,
                                        part.top, part.Width(), part.Height(), blend);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return blended;
}

}  // namespace

BOOL CKTToolBarImages::IsOnGlass()
{
    return CKTDrawOnGlass::IsDrawOnGlass();
}

// Returns a reference to the one set of options in the process, so a change made through it
// affects every list from its next drawing on.
KTImageLookOptions& CKTToolBarImages::LookOptions()
{
    static KTImageLookOptions options;
    return options;
}

void CKTToolBarImages::RebindBlendFunctions()
{
    // Nothing is set up before the first list draws: it binds them itself.
    SharedDrawing& shared = SharedState();
    // A null blending entry also ends here, so a list already drawing in software goes on doing
    // so.
    if (!shared.ready || shared.alphaBlend == nullptr) return;
    HMODULE previous = shared.msimg;
    // The new reference is taken before the old one is released, so the library is not unloaded in
    // between and the reference count stays balanced. If loading fails, both entries are null and
    // later drawing blends in software.
    BindBlendFunctions(shared);
    if (previous != nullptr) FreeLibrary(previous);
}

void CKTToolBarImages::CleanUpStatics()
{
    SharedDrawing& shared = Shared();
    if (shared.imageDc != nullptr) DeleteDC(shared.imageDc);
    if (shared.maskDc != nullptr) DeleteDC(shared.maskDc);
    if (shared.msimg != nullptr) FreeLibrary(shared.msimg);
    // Resetting the whole record also clears the ready flag, so a list that draws after this sets
    // everything up again instead of using deleted handles. No pass may be open at this point, as
    // its bitmaps would still be selected in these DCs.
    shared = SharedDrawing{};
}

CSize CKTToolBarImages::ImageSize(BOOL destination, HWND window) const
{
    // A pass's own destination wins over DPI scaling. The window matters only in the scaling case
    // below, and without the destination flag the plain image size is returned even during a pass.
    if (destination && m_destinationSize.cx > 0 && m_destinationSize.cy > 0) return m_destinationSize;
    if (destination && m_autoScale && PerMonitorAware())
        return KTGetGlobalUtils().ScaleSizeForWindow(m_imageSize, window);
    return m_imageSize;
}

BOOL CKTToolBarImages::PrepareResizedStrip(CSize size) const
{
    if (m_strip == nullptr || size.cx <= 0 || size.cy <= 0) return FALSE;
    BITMAP description{};
    // The cached strip is recognised by its total width: ten images at 24 wide need a strip 240
    // wide. A match returns before the threshold test, since the strip exists only because that
    // test was passed earlier.
    if (m_resized != nullptr && GetObject(m_resized, sizeof description, &description) == int(sizeof description) &&
        description.bmWidth == size.cx * m_count)
        return TRUE;
    if (m_resized != nullptr) DeleteObject(m_resized);
    m_resized = nullptr;
    // Both ratios must be within the threshold to refuse, so growth along one axis is enough to
    // resample. From 16 to 17 is 1.06 and is left to stretching; 16 to 18 is 1.125 and is
    // resampled. Plain shrinking never resamples.
    if (double(size.cx) / m_imageSize.cx <= kResizeThreshold && double(size.cy) / m_imageSize.cy <= kResizeThreshold)
        return FALSE;
    // Resampling is done on a temporary copy so that this list keeps its images and size. The
    // copy's depth is raised to at least 24 because ResampleTo accepts only such lists.
    CKTToolBarImages copy;
    if (!CopyTo(copy)) return FALSE;
    copy.m_autoScale = FALSE;
    copy.m_bitsPerPixel = std::max(copy.m_bitsPerPixel, 24);
    if (!copy.ResampleTo(size)) return FALSE;
    // Ownership of the bitmap moves to the cache; clearing the copy's handle keeps its destructor
    // from deleting the strip just taken.
    m_resized = copy.m_strip;
    copy.m_strip = nullptr;
    return m_resized != nullptr;
}

BOOL CKTToolBarImages::DrawInRect(HDC dc, const CRect& destination, int index, int horizontal, int vertical,
                                  const CRect& source, BYTE alpha, BOOL ignoreAlpha, CRect* drawn) const
{
    if (dc == nullptr || index < 0 || index >= m_count || m_strip == nullptr) return FALSE;
    // A list scaled for the DPI shows its images at the size for the system
    // DPI, from the resampled strip when that is larger than the images.
    const CSize shown = m_autoScale && PerMonitorAware() ? KTGetGlobalUtils().ScaleSizeForWindow(m_imageSize, nullptr)
                                                         : m_imageSize;
    // Three sizes are in play from here: m_imageSize is what the caller's source refers to, cell
    // is an image's size in the chosen bitmap, and shown is its size on the target. When growth is
    // too small to resample, cell stays at the image size and the blend stretches it to shown.
    const bool resized = shown.cx > m_imageSize.cx && PrepareResizedStrip(shown);
    HBITMAP bitmap = resized ? m_resized : m_strip;
    const CSize cell = resized ? shown : m_imageSize;
    CSize strip;
    if (!KTImagePixels::SizeOf(bitmap, strip)) return FALSE;
    CRect image(index * cell.cx, 0, (index + 1) * cell.cx, cell.cy);
    const CRect bounds(CPoint(0, 0), strip);
    // The last image may reach past the end of the strip; the intersection keeps its pixels from
    // being read beyond the bitmap.
    image.IntersectRect(&image, &bounds);
    CRect part = image;
    if (!source.IsRectEmpty()) {
        // A source may reach below the first image height (frames stacked
        // downwards), never outside the image's column of the bitmap.
        CRect wanted = resized ? ScaleSource(source, m_imageSize, cell) : source;
        wanted.OffsetRect(image.left, image.top);
        const CRect column(image.left, 0, image.right, strip.cy);
        part.IntersectRect(&wanted, &column);
    }
    if (part.IsRectEmpty()) return FALSE;
    // The part's size as shown; placed at that size, source and target are cut alike.
    const CSize natural(MulDiv(part.Width(), shown.cx, cell.cx), MulDiv(part.Height(), shown.cy, cell.cy));
    CRect target = destination;
    const bool placedAcross = PlaceAlong(horizontal, destination.left, destination.right, natural.cx, target.left,
                                         target.right);
    const bool placedDown = PlaceAlong(vertical, destination.top, destination.bottom, natural.cy, target.top,
                                       target.bottom);
    // Whatever clipping removes from the target is removed from the source too, converted back to
    // bitmap pixels; otherwise the image would be squeezed instead of cut. An image 16 wide placed
    // near in a space of 10 loses 6 on the right of both. A stretched axis already has the
    // destination's edges and so loses nothing.
    if (placedAcross || placedDown) {
        CRect clipped;
        clipped.IntersectRect(&target, &destination);
        part.left += MulDiv(clipped.left - target.left, cell.cx, shown.cx);
        part.top += MulDiv(clipped.top - target.top, cell.cy, shown.cy);
        part.right -= MulDiv(target.right - clipped.right, cell.cx, shown.cx);
        part.bottom -= MulDiv(target.bottom - clipped.bottom, cell.cy, shown.cy);
        target = clipped;
    }
    // A target lying wholly outside the destination leaves an empty intersection and meaningless
    // part edges, so this test has to come before either is used.
    if (target.IsRectEmpty() || part.IsRectEmpty()) return FALSE;
    // Filled in before the drawing itself, so the caller receives it even when the blend then
    // fails. The coordinates are those of the bitmap used, resampled ones included.
    if (drawn != nullptr) *drawn = CRect(part.left - image.left, part.top - image.top, part.right - image.left,
                                         part.bottom - image.top);
    // A source drawing fills the place the image takes, greyed below half alpha.
    if (GetSvgImage(index) != nullptr) return DrawSvgSource(dc, target, index, alpha < 129, alpha);
    if (!resized && m_bitsPerPixel < 32 && m_transparent != kNoColor) {
        // A list below 32 bits keeps its key colour's pixels: they are not drawn.
        HBITMAP copy = CopyWithoutKey(bitmap, part, m_transparent);
        if (copy == nullptr) return FALSE;
        // The pixel alpha is used whatever the caller asked for: ignoring it would paint the key
        // colour's pixels, which are marked in the copy by their zero alpha.
        const BOOL blended = BlendBitmap(dc, target, copy, CRect(CPoint(0, 0), part.Size()), alpha, FALSE);
        DeleteObject(copy);
        return blended;
    }
    // A strip without alpha of its own blends by the constant alpha alone.
    const int depth = resized ? 32 : m_bitsPerPixel;
    // Full opacity still goes through the strip's alpha, even for a shallow list. A resampled
    // strip counts as 32-bit here, whatever depth the list was loaded with.
    return BlendBitmap(dc, target, bitmap, part, alpha, ignoreAlpha || (depth < 32 && alpha != 255));
}

BOOL CKTToolBarImages::BeginDraw(ImageDrawContext& context, CSize destination, BOOL fadeInactive,
                                 BOOL allowDpiScaling)
{
    m_drawingResized = FALSE;
    const bool scaling = allowDpiScaling && m_autoScale && PerMonitorAware() && m_bitsPerPixel >= 24;
    if (m_strip == nullptr) return FALSE;
    // Nothing is selected or created for such a list, so the context stays zeroed. EndDraw
    // recognises this kind of pass by exactly that, which is why the caller must hand in a zeroed
    // context.
    if (IsAllSvg()) {
        // The sources draw themselves at the destination size.
        const bool svgScaling = m_autoScale && PerMonitorAware();
        m_destinationSize = destination.cx > 0 && destination.cy > 0 ? destination
                            : svgScaling ? KTGetGlobalUtils().ScaleSizeForWindow(m_imageSize, nullptr)
                                         : m_imageSize;
        return TRUE;
    }
    SharedDrawing& shared = Shared();
    if (shared.imageDc == nullptr || shared.maskDc == nullptr) return FALSE;
    if (destination.cx > 0 && destination.cy > 0)
        m_destinationSize = destination;
    else if (scaling)
        m_destinationSize = KTGetGlobalUtils().ScaleSizeForWindow(m_imageSize, nullptr);
    else
        m_destinationSize = m_imageSize;
    // Only a pass that allows DPI scaling uses the resampled strip. Any other destination size is
    // reached by stretching each image as it is blended.
    if (scaling && m_destinationSize != m_imageSize) m_drawingResized = PrepareResizedStrip(m_destinationSize);
    const KTImageLookOptions& look = LookOptions();
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    // Missing derived strips are built before one is chosen for the image DC below. They have the
    // plain strip's image size, so a resampled pass does not prepare them.
    if (!m_drawingResized) {
        // A shadow strip built from another colour than the look's now is built again.
        if (m_derived[kShadowStrip] != nullptr && m_shadowBase != ShadowBaseColor()) BuildDerivedBitmap(kShadowStrip);
        if (fadeInactive && m_bitsPerPixel < 32 && m_derived[kLightStrip] == nullptr && look.lightImages)
            BuildDerivedBitmap(kLightStrip);
        if (context.useFadedStrip && m_derived[kFadedStrip] == nullptr) BuildDerivedBitmap(kFadedStrip);
        if (m_derived[kShadowStrip] == nullptr && look.shadowHighlighted && !data.bIsBlackHighContrast &&
            !data.bIsWhiteHighContrast)
            BuildDerivedBitmap(kShadowStrip);
    }
    // The light strip serves inactive images of lists of 1 to 4 bits. Scaling needs at least 24
    // bits, so this flag and m_drawingResized are never both set.
    m_fadedInUse = fadeInactive && m_derived[kLightStrip] != nullptr && m_bitsPerPixel > 0 && m_bitsPerPixel <= 4;
    // Exactly one strip can be in the image DC, so the order of the tests is a precedence:
    // resampled, faded, light, then plain.
    HBITMAP selected = m_strip;
    if (m_drawingResized)
        selected = m_resized;
    else if (context.useFadedStrip && m_derived[kFadedStrip] != nullptr)
        selected = m_derived[kFadedStrip];
    else if (m_fadedInUse)
        selected = m_derived[kLightStrip];
    context.previousImageBitmap = SelectObject(shared.imageDc, selected);
    // From here on a failure has to undo its own work, because EndDraw is not called after a
    // failed BeginDraw.
    if (context.previousImageBitmap == nullptr) return FALSE;
    if (m_drawingResized) return TRUE;
    // The mask is one bit deep and two pixels larger than the image each way, which leaves room
    // for the copy moved one pixel right and down for disabled images.
    context.maskBitmap = CreateBitmap(m_imageSize.cx + 2, m_imageSize.cy + 2, 1, 1, nullptr);
    context.previousMaskBitmap = context.maskBitmap != nullptr ? SelectObject(shared.maskDc, context.maskBitmap) : nullptr;
    if (context.previousMaskBitmap == nullptr) {
        if (context.maskBitmap != nullptr) DeleteObject(context.maskBitmap);
        context.maskBitmap = nullptr;
        SelectObject(shared.imageDc, context.previousImageBitmap);
        return FALSE;
    }
    return TRUE;
}

void CKTToolBarImages::EndDraw(ImageDrawContext& context)
{
    // The saved bitmap is tested as well as the list: had the list become all SVG during a pass
    // that did select a strip, the strip must still be taken out of the image DC below.
    if (IsAllSvg() && context.previousImageBitmap == nullptr) {
        m_drawingResized = FALSE;
        m_destinationSize = CSize(0, 0);
        m_lastDrawn.SetRectEmpty();
        return;
    }
    SharedDrawing& shared = Shared();
    if (context.maskBitmap != nullptr) {
        // GDI does not delete a bitmap that is selected in a DC, so the old one goes back first. A
        // resampled pass has no mask and skips this.
        SelectObject(shared.maskDc, context.previousMaskBitmap);
        DeleteObject(context.maskBitmap);
        context.maskBitmap = nullptr;
    }
    // Takes the strip out of the shared DC, so that it can be deleted and the next list can start
    // a pass.
    if (context.previousImageBitmap != nullptr) SelectObject(shared.imageDc, context.previousImageBitmap);
    context.previousImageBitmap = nullptr;
    // With the destination back at 0 x 0, ImageSize answers from the DPI scale or the image size
    // again.
    m_drawingResized = FALSE;
    m_destinationSize = CSize(0, 0);
    m_lastDrawn.SetRectEmpty();
    m_fadedInUse = FALSE;
}

BOOL CKTToolBarImages::BlendFromImageDc(HDC dc, const CRect& target, const CRect& source, BYTE alpha,
                                        BOOL ignoreAlpha) const
{
    SharedDrawing& shared = Shared();
    if (shared.alphaBlend != nullptr) {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, BYTE(ignoreAlpha ? 0 : AC_SRC_ALPHA)};
        if (shared.alphaBlend(dc, target.left, target.top, target.Width(), target.Height(), shared.imageDc,
                              source.left, source.top, source.Width(), source.Height(), blend))
            return TRUE;
    }
    // Reached when AlphaBlend is not bound and also when it fails. Asking the DC for its bitmap,
    // instead of assuming m_strip, respects whichever strip BeginDraw or DrawAt has put there.
    HBITMAP selected = static_cast<HBITMAP>(GetCurrentObject(shared.imageDc, OBJ_BITMAP));
    return BlendInSoftware(dc, target, selected, source, alpha, ignoreAlpha);
}

void CKTToolBarImages::CreateMonoMask(int index, BOOL highlightWhite, BOOL shadowOffset)
{
    SharedDrawing& shared = Shared();
    const CSize size = m_imageSize;
    // The mask is built from the strip's alpha (and colours) directly: the
    // strip is premultiplied 32-bit, so "transparent" is alpha 0.
    HBITMAP picture = CKTDrawManager::CreateDibSection32(CSize(size.cx + 2, size.cy + 2), nullptr);
    CKTBitmapBits mask, strip;
    // The mask is taken from the strip selected for the pass, so it must be called between
    // BeginDraw and EndDraw, with the wanted strip already in the image DC.
    HBITMAP selected = static_cast<HBITMAP>(GetCurrentObject(shared.imageDc, OBJ_BITMAP));
    if (picture == nullptr || !mask.AttachBitmap(picture) || !strip.AttachBitmap(selected)) {
        if (picture != nullptr) DeleteObject(picture);
        return;
    }
    const COLORREF highlight = KTGetGlobalData().clrBtnHilite;
    // Pixels of the key colour count as background as well as transparent
    // ones; a 32-bit strip that is blended keys on the button face.
    const COLORREF key = m_bitsPerPixel == 32 && shared.alphaBlend != nullptr ? KTGetGlobalData().clrBtnFace
                                                                               : KeyColorOrFace();
    for (int y = 0; y < mask.Height(); ++y) {
        auto* out = reinterpret_cast<DWORD*>(mask.Row(y));
        for (int x = 0; x < mask.Width(); ++x) {
            // Pixels start as background, so the two extra rows and columns, and anything beyond
            // the strip's end, come out white.
            bool white = true;
            if (x < size.cx && y < size.cy && y < strip.Height() && index * size.cx + x < strip.Width()) {
                const BYTE* in = strip.Row(y) + (index * size.cx + x) * 4;
                const COLORREF color = RGB(in[2], in[1], in[0]);
                // Colours are compared only for opaque pixels; the premultiplied colour of a
                // partly transparent one could match by accident. Such a pixel is therefore part
                // of the image and becomes black.
                white = in[3] == 0 || (in[3] == 255 && color == key) ||
                        (highlightWhite && in[3] == 255 && color == highlight);
            }
            out[x] = white ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    if (shadowOffset) {
        // A pixel stays black when it or its upper-left neighbour is black.
        for (int y = mask.Height() - 1; y >= 1; --y) {
            auto* out = reinterpret_cast<DWORD*>(mask.Row(y));
            const auto* above = reinterpret_cast<const DWORD*>(mask.Row(y - 1));
            for (int x = mask.Width() - 1; x >= 1; --x)
                if (above[x - 1] == 0xFF000000u) out[x] = 0xFF000000u;
        }
    }
    HDC work = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(work, picture);
    // When GDI copies colour to monochrome, pixels equal to the source DC's background colour
    // become white and all others black, so the background must be white here for the mask to keep
    // its meaning.
    SetBkColor(work, RGB(255, 255, 255));
    BitBlt(shared.maskDc, 0, 0, size.cx + 2, size.cy + 2, work, 0, 0, SRCCOPY);
    SelectObject(work, previous);
    DeleteDC(work);
    DeleteObject(picture);
}

void CKTToolBarImages::DrawThroughMask(HDC dc, int x, int y, int index, BOOL highlighted, BOOL disabled,
                                       BOOL indeterminate, BOOL shadow)
{
    SharedDrawing& shared = Shared();
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    const int width = m_imageSize.cx + 2, height = m_imageSize.cy + 2;
    if (disabled || indeterminate || shadow) {
        CreateMonoMask(index, TRUE, FALSE);
        // A monochrome source takes the target DC's text colour for its black bits and the
        // background colour for its white ones. With black as text colour the brush replaces the
        // image's pixels. For a shadow both text and brush are the shadow colour, and the
        // operation then works out as target AND shadow colour: 0xC0C0C0 under 0x808080 gives
        // 0x808080, so the target shows through darkened.
        const COLORREF oldText = SetTextColor(dc, shadow ? data.clrBtnShadow : RGB(0, 0, 0));
        const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
        // The highlight copy, one pixel right and down, must come before the shade below, which
        // covers it except along the lower right edges; that gives the raised look.
        if (disabled && LookOptions().embossDisabled) {
            HBRUSH highlight = CreateSolidBrush(data.clrBtnHilite);
            HGDIOBJ previous = SelectObject(dc, highlight);
            BitBlt(dc, x + 1, y + 1, width, height, shared.maskDc, 0, 0, kRopMaskPattern);
            SelectObject(dc, previous);
            DeleteObject(highlight);
        }
        HBRUSH shade = CreateSolidBrush(data.clrBtnShadow);
        HGDIOBJ previous = SelectObject(dc, shade);
        BitBlt(dc, x, y, width, height, shared.maskDc, 0, 0, kRopMaskPattern);
        SelectObject(dc, previous);
        DeleteObject(shade);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
    }
    if (highlighted || indeterminate) {
        // The mask is built afresh because this step needs another one: indeterminate images keep
        // their highlight-white pixels as part of the image, and disabled ones widen the black
        // area to include the raised copy drawn above.
        CreateMonoMask(index, !indeterminate, disabled);
        // Pure black and white are needed again so that the raster operation makes a clean choice
        // between brush and target at each pixel.
        const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
        HGDIOBJ previous = SelectObject(dc, static_cast<HBRUSH>(KTGetGlobalData().brLight.GetSafeHandle()));
        BitBlt(dc, x, y, m_imageSize.cx, m_imageSize.cy, shared.maskDc, 0, 0, kRopMaskHighlight);
        SelectObject(dc, previous);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
    }
}

BOOL CKTToolBarImages::DrawAt(HDC dc, int x, int y, int index, BOOL highlighted, BOOL disabled, BOOL indeterminate,
                              BOOL shadow, BOOL inactive, BYTE alpha, BOOL ignoreAlpha)
{
    if (index < 0 || index >= m_count || dc == nullptr) return FALSE;
    // A display of 256 colours or fewer shows no image shadows.
    const int displayBits = KTGetGlobalData().nBitsPerPixel;
    if (shadow && displayBits > 0 && displayBits <= 8) return TRUE;
    if (GetSvgImage(index) != nullptr) {
        // A source has no shadow; a disabled one draws grey at alpha 100.
        const CSize size = m_destinationSize.cx > 0 ? m_destinationSize : m_imageSize;
        m_lastDrawn = CRect(CPoint(x, y), size);
        // A shadow request counts as done without drawing, and a disabled source uses its fixed
        // alpha in place of the caller's.
        return shadow || DrawSvgSource(dc, m_lastDrawn, index, disabled, disabled ? kSvgDisabledAlpha : alpha);
    }
    SharedDrawing& shared = Shared();
    // The size of one image in the strip selected for the pass, needed to find the image's cell:
    // index 3 at 24 wide starts at 72.
    const CSize reference = m_drawingResized ? m_destinationSize : m_imageSize;
    const int depth = m_drawingResized ? 32 : m_bitsPerPixel;
    m_lastDrawn = CRect(CPoint(x, y), m_destinationSize);
    const bool stretched = m_destinationSize != reference;
    // The marks for these states go through a mask of the plain image size, which would not line
    // up with a stretched image.
    if (stretched) highlighted = indeterminate = FALSE;

    HGDIOBJ corrected = nullptr;
    // The pass has the light strip selected, which suits only inactive, enabled images; the others
    // borrow the plain strip for this one call.
    if (m_fadedInUse && (!inactive || disabled)) corrected = SelectObject(shared.imageDc, m_strip);
    const CRect source(CPoint(index * reference.cx, 0), reference);
    const CRect target(CPoint(x, y), m_destinationSize);

    if (shadow && m_derived[kShadowStrip] != nullptr) {
        HGDIOBJ previous = SelectObject(shared.imageDc, m_derived[kShadowStrip]);
        BlendFromImageDc(dc, target, source, alpha, ignoreAlpha);
        SelectObject(shared.imageDc, previous);
    } else if (highlighted || (disabled && depth < 24) || shadow) {
        // Disabled images below 24 bits come here, while deeper ones are blended at reduced
        // opacity in the branch below.
        DrawThroughMask(dc, x, y, index, highlighted, disabled, indeterminate, shadow);
    } else {
        BYTE constant = alpha;
        // The fixed values replace the caller's alpha instead of multiplying with it: a disabled
        // 32-bit image is blended at 127 whether 255 or 100 was passed.
        if (inactive && m_fadedInUse && IsOnGlass())
            constant = kFadedAlpha;
        else if (disabled)
            constant = kDisabledAlpha;
        BlendFromImageDc(dc, target, source, constant, ignoreAlpha);
    }
    // Puts the light strip back, as the next inactive image of the pass expects to find it in the
    // image DC.
    if (corrected != nullptr) SelectObject(shared.imageDc, corrected);
    // TRUE means that the index and the DC were accepted; the results of the blending calls are
    // not passed on.
    return TRUE;
}
