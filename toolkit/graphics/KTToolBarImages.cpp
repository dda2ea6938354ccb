/*
 * Keeps equally sized images side by side in one 32-bit strip and edits or replaces that strip.
 * Bitmaps and icons enter through AppendStrip, which joins them at the right end and recounts; the
 * count comes from strip width over image width, so the size must be right before bitmaps are
 * added. Scaling, recolouring, inverting and mirroring change the strip and then drop the bitmaps
 * derived from it, which would show old pixels; BuildDerivedBitmap makes one anew. m_bitsPerPixel
 * records the depth of the first source bitmap, not of the strip, and decides whether a key colour
 * still marks the background.
 */
#include "toolkit/graphics/KTToolBarImages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/res/Resource.h"
#include "platform/res/ResourceBitmaps.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ImageStoreEntry.h"
#include "toolkit/graphics/BitmapEffects.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTPngImage.h"
#include "toolkit/graphics/KTToolBarImagesPixels.h"
#include "toolkit/graphics/KTZoomKernel.h"
#include "toolkit/graphics/svg/KTSVGImage.h"

namespace {

// The largest side of a scaled image and the most pixels a scaled strip may hold.
constexpr int kMaxScaledSide = 32767;
// This is 67,108,864 pixels, or 256 MiB at four bytes each. The type is 64-bit so that the product
// compared with it cannot overflow an int.
constexpr int64_t kMaxScaledPixels = int64_t(1) << 26;

// The pointer steps four bytes and writes the fourth, so the bits must belong to a 32-bit bitmap.
void SetOpaque(const CKTBitmapBits& bits)
{
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4) pixel[3] = 255;
    }
}

bool AllAlphaZero(const CKTBitmapBits& bits)
{
    for (int line = 0; line < bits.Height(); ++line) {
        const BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4)
            if (pixel[3] != 0) return false;
    }
    return true;
}

// A premultiplied colour can never exceed its alpha, so a single pixel such as blue 200 at alpha
// 128 shows that the bitmap holds straight alpha.
bool AnyColorAboveAlpha(const CKTBitmapBits& bits)
{
    for (int line = 0; line < bits.Height(); ++line) {
        const BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4)
            if (pixel[0] > pixel[3] || pixel[1] > pixel[3] || pixel[2] > pixel[3]) return true;
    }
    return false;
}

// Copies display rows of one 32-bit bitmap into another at a column offset.
void CopyRows(const CKTBitmapBits& from, const CKTBitmapBits& to, int column)
{
    const int lines = std::min(from.Height(), to.Height());
    // A column beyond the target makes this zero or negative. The loop condition then stops before
    // the conversion to size_t could turn it into a huge length.
    const int pixels = std::min(from.Width(), to.Width() - column);
    for (int line = 0; line < lines && pixels > 0; ++line)
        std::memcpy(to.Row(line) + column * 4, from.Row(line), size_t(pixels) * 4);
}

// The bitmap drawn onto a new 32-bit section through GDI, made opaque.
HBITMAP DrawOntoSection(HBITMAP bitmap, const CSize& size)
{
    HBITMAP copy = CKTDrawManager::CreateDibSection32(size, nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    if (copy != nullptr && source != nullptr && target != nullptr) {
        HGDIOBJ sourcePrevious = SelectObject(source, bitmap);
        HGDIOBJ targetPrevious = SelectObject(target, copy);
        BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
        // Both bitmaps leave their contexts before the contexts are deleted and before the copy's
        // pixels are touched directly.
        SelectObject(source, sourcePrevious);
        SelectObject(target, targetPrevious);
        CKTBitmapBits bits;
        if (bits.AttachBitmap(copy)) SetOpaque(bits);
    }
    if (source != nullptr) DeleteDC(source);
    if (target != nullptr) DeleteDC(target);
    return copy;
}

}  // namespace

// Returns a new 32-bit bitmap that the caller must delete, or null. No colour is multiplied here:
// pixels of a 32-bit source are copied byte for byte, and PremultiplyBitmapAlpha is the function
// that converts straight alpha.
HBITMAP DuplicateBitmapPremultiplied(HBITMAP bitmap)
{
    CSize size;
    if (!KTImagePixels::SizeOf(bitmap, size)) return nullptr;
    CKTBitmapBits source;
    // Other depths, and bitmaps whose bits cannot be reached, are converted by GDI and come out
    // opaque.
    if (!source.AttachBitmap(bitmap) || source.BytesPerPixel() != 4) return DrawOntoSection(bitmap, size);
    HBITMAP copy = CKTDrawManager::CreateDibSection32(size, nullptr);
    CKTBitmapBits target;
    if (copy == nullptr || !target.AttachBitmap(copy)) {
        if (copy != nullptr) DeleteObject(copy);
        return nullptr;
    }
    CopyRows(source, target, 0);
    // Alpha of 0 throughout is taken as alpha never having been stored; kept as it is, the copy
    // would blend as invisible.
    if (AllAlphaZero(target)) SetOpaque(target);
    return copy;
}

// With check set, a bitmap in which no colour exceeds its alpha is taken as already premultiplied
// and left alone. Without it every call multiplies again, so a second call darkens translucent
// pixels further.
BOOL PremultiplyBitmapAlpha(HBITMAP bitmap, BOOL check)
{
    CKTBitmapBits bits;
    if (!bits.AttachBitmap(bitmap) || bits.BytesPerPixel() != 4) return FALSE;
    if (check && !AnyColorAboveAlpha(bits)) return TRUE;
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        // Adding 127 rounds the division: colour 200 at alpha 128 gives 25727 / 255, which is 100.
        // The result stays within alpha, as the other effects expect.
        for (int x = 0; x < bits.Width(); ++x, pixel += 4)
            for (int c = 0; c < 3; ++c) pixel[c] = BYTE(std::min<int>(pixel[3], (pixel[c] * pixel[3] + 127) / 255));
    }
    return TRUE;
}

BOOL CKTToolBarImages::s_rightToLeft = FALSE;

CKTToolBarImages::~CKTToolBarImages()
{
    if (m_shared) return;  // the strip belongs to the list it was shared from
    Clear();
}

void CKTToolBarImages::Clear()
{
    if (m_shared) return;
    DeleteDerivedBitmaps();
    if (m_strip != nullptr) DeleteObject(m_strip);
    m_strip = nullptr;
    m_count = 0;
    m_bitsPerPixel = 0;
    // A list changed by ScaleBy goes back to its original image size, so bitmaps added afterwards
    // are cut at that size. This has to run before the two fields it reads are reset.
    if (m_scale != 1.0 && m_unscaledSize.cx > 0) m_imageSize = m_unscaledSize;
    m_unscaledSize = CSize(0, 0);
    m_scale = 1.0;
    m_fileName.Empty();
    m_loadedFromFile = FALSE;
    m_modified = FALSE;
    ForgetResources();
    ClearSvgImages();
}

void CKTToolBarImages::SetImageSize(const CSize& size)
{
    m_imageSize = size;
    RecountImages();
}

void CKTToolBarImages::RecountImages()
{
    CSize strip;
    // Integer division ignores a partial cell at the right: a strip 70 wide with images 16 wide
    // counts 4. The width test also prevents a division by zero.
    m_count = (KTImagePixels::SizeOf(m_strip, strip) && m_imageSize.cx > 0) ? strip.cx / m_imageSize.cx : 0;
    // Images with SVG sources are what a list of them counts.
    if (m_count > 0 && m_svgCount > 0) m_count = m_svgCount;
}

// Takes over the bitmap in every case: it becomes the strip, is merged into it, or is deleted on
// failure. The result is the index of the last image, or -1. When joining fails the old strip
// stays, though its derived bitmaps are already gone.
int CKTToolBarImages::AppendStrip(HBITMAP premultiplied)
{
    if (premultiplied == nullptr) return -1;
    DeleteDerivedBitmaps();
    if (m_strip == nullptr) {
        m_strip = premultiplied;
    } else {
        CSize old, added;
        KTImagePixels::SizeOf(m_strip, old);
        KTImagePixels::SizeOf(premultiplied, added);
        // Joining 64 by 16 and 32 by 24 gives 96 by 24, with the added part starting at column 64.
        // With images 16 wide the count becomes 6 and the returned index 5.
        HBITMAP joined = CKTDrawManager::CreateDibSection32(CSize(old.cx + added.cx, std::max(old.cy, added.cy)), nullptr);
        CKTBitmapBits oldBits, addedBits, joinedBits;
        if (joined == nullptr || !joinedBits.AttachBitmap(joined) || !oldBits.AttachBitmap(m_strip) ||
            !addedBits.AttachBitmap(premultiplied)) {
            if (joined != nullptr) DeleteObject(joined);
            DeleteObject(premultiplied);
            return -1;
        }
        CopyRows(oldBits, joinedBits, 0);
        CopyRows(addedBits, joinedBits, old.cx);
        DeleteObject(m_strip);
        DeleteObject(premultiplied);
        m_strip = joined;
    }
    RecountImages();
    return m_count - 1;
}

namespace {

// A bitmap of images at the unscaled size, scaled as the scaled list's own
// images were; null when the list is not scaled or the bitmap already has
// the list's image height.
HBITMAP ScaledLikeTheList(const CKTToolBarImages& list, HBITMAP bitmap)
{
    CSize size;
    const CSize unscaledSize = list.GetImageSize(TRUE);
    if (list.GetScale() == 1.0 || unscaledSize == list.GetImageSize() || !KTImagePixels::SizeOf(bitmap, size) ||
        size.cy == list.GetImageSize().cy)
        return nullptr;
    // The temporary list has scale 1, so its AddImage returns from this function early and the
    // recursion ends there.
    CKTToolBarImages unscaled;
    unscaled.SetImageSize(unscaledSize);
    if (unscaled.AddImage(bitmap) < 0) return nullptr;
    // ResampleTo refuses depths below 24, so a source of 4 or 8 bits must be marked as 32-bit
    // first.
    unscaled.ConvertTo32Bit();  // the strip is 32-bit whatever it came from
    if (!unscaled.ResampleTo(list.GetImageSize())) return nullptr;
    return unscaled.DetachBitmap();
}

}  // namespace

int CKTToolBarImages::AddImage(HBITMAP bitmap)
{
    return AppendImage(bitmap, s_rightToLeft);
}

int CKTToolBarImages::AppendImage(HBITMAP bitmap, BOOL mirror)
{
    if (m_shared) return -1;
    // This is noted before AppendStrip sets m_strip, because only the first bitmap decides the
    // depth of the list.
    const bool first = m_strip == nullptr;
    HBITMAP scaled = ScaledLikeTheList(*this, bitmap);
    HBITMAP copy = DuplicateBitmapPremultiplied(scaled != nullptr ? scaled : bitmap);
    if (scaled != nullptr) DeleteObject(scaled);
    if (mirror && copy != nullptr) MirrorBitmapCells(copy, m_imageSize.cx);
    const int index = AppendStrip(copy);
    BITMAP description{};
    // The depth is read from the caller's bitmap, since the copy has 32 bits whatever the source
    // had. An 8-bit source thus leaves m_bitsPerPixel at 8, which keeps its key colour in use.
    if (first && index >= 0 && GetObject(bitmap, sizeof description, &description) == int(sizeof description))
        m_bitsPerPixel = description.bmBitsPixel;
    if (index >= 0) m_modified = TRUE;
    return index;
}

int CKTToolBarImages::AddIcon(HICON icon, BOOL alpha)
{
    if (m_shared) return -1;
    HBITMAP bitmap = IconToPremultipliedBitmap(icon);
    if (bitmap == nullptr) return -1;
    if (!alpha) {
        CKTBitmapBits bits;
        if (bits.AttachBitmap(bitmap)) SetOpaque(bits);
    }
    CSize size;
    // The first icon sets the image size. This must come before mirroring and appending, which
    // both work by that size.
    if (m_strip == nullptr && KTImagePixels::SizeOf(bitmap, size)) m_imageSize = size;
    if (s_rightToLeft) MirrorBitmapCells(bitmap, m_imageSize.cx);
    return AppendStrip(bitmap);
}

void CKTToolBarImages::UseWholeBitmapAsOneImage(BOOL rebuildDerived)
{
    if (m_svgCount == 1 && m_svg.size() == 1 && m_svg[0] != nullptr) {
        // One drawing: its own size, over an empty cell of that size.
        const CKTSVG& document = m_svg[0]->GetDocument();
        // Fractions are cut off, so a drawing 24.9 wide gets a cell 24 wide. If the size is empty,
        // already matches or no cell can be made, only the count changes.
        const CSize drawing(int(document.m_width), int(document.m_height));
        m_count = 1;
        if (drawing.cx <= 0 || drawing.cy <= 0 || drawing == m_imageSize) return;
        HBITMAP cell = CKTDrawManager::CreateDibSection32(drawing, nullptr);
        if (cell == nullptr) return;
        DeleteDerivedBitmaps();
        if (m_strip != nullptr) DeleteObject(m_strip);
        m_strip = cell;
        m_imageSize = drawing;
        return;
    }
    CSize size;
    if (!KTImagePixels::SizeOf(m_strip, size)) return;
    m_imageSize = size;
    m_count = 1;
    if (rebuildDerived) {
        // The light and shadow strips are made again at once, while the faded one is only dropped
        // and stays null until it is built.
        ClearSvgImages();
        BuildDerivedBitmap(kLightStrip);
        BuildDerivedBitmap(kShadowStrip);
        if (m_derived[kFadedStrip] != nullptr) DeleteObject(m_derived[kFadedStrip]);
        m_derived[kFadedStrip] = nullptr;
    }
}

BOOL CKTToolBarImages::CopyTo(CKTToolBarImages& target) const
{
    // This test must come before Clear, which would otherwise destroy the very strip to be copied.
    if (&target == this) return TRUE;
    if (target.m_shared) return FALSE;
    target.Clear();
    // Set after Clear, which may put the target's size back to an unscaled one. Clear also leaves
    // the target's scale at 1, so the copied size counts as its original size.
    target.m_imageSize = m_imageSize;
    target.m_mapTo3DColors = m_mapTo3DColors;
    if (m_strip == nullptr) return TRUE;
    target.m_strip = DuplicateBitmapPremultiplied(m_strip);
    if (target.m_strip == nullptr) return FALSE;
    // The copy has the depth of the images it holds, so it can be rescaled as they can.
    target.m_bitsPerPixel = m_bitsPerPixel;
    for (CKTSVGImage* source : m_svg) {
        // Null entries are copied as null to keep each drawing at its image's index; only real
        // drawings add to the count.
        target.m_svg.push_back(source != nullptr ? new CKTSVGImage(*source) : nullptr);
        if (source != nullptr) ++target.m_svgCount;
    }
    target.m_count = m_count;
    return TRUE;
}

// ---- depth, transparency, scaling and colour effects ----

namespace {

constexpr int kLightPercent = 130;
constexpr int kShadowPercent = 67;
// Shrinking uses the sharper Lanczos filter, enlarging the smoother cubic.
constexpr int kShrinkFilter = CKTZoomKernel::kLanczos3;
constexpr int kEnlargeFilter = CKTZoomKernel::kMitchell;

// Pixels of the key colour (opaque ones: the key of a loaded bitmap) become
// fully transparent.
void ClearKeyPixels(const CKTBitmapBits& bits, COLORREF key)
{
    // Only opaque pixels are compared, because a translucent premultiplied pixel no longer holds
    // its original colour. All four bytes are cleared, since colour left at alpha 0 would break
    // the premultiplied form.
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4)
            if (pixel[3] == 255 && RGB(pixel[2], pixel[1], pixel[0]) == key) std::memset(pixel, 0, 4);
    }
}

BYTE ClampChannel(double value, int limit)
{
    // The filters have negative weights, so a sum may leave the byte range: 99.6 becomes 100, -3.2
    // becomes 0 and 260 becomes the limit.
    return BYTE(std::clamp(static_cast<int>(value + 0.5), 0, limit));
}

// One image of a premultiplied strip resampled into a target cell; the
// cells' top-left corners are given.
void ResampleCell(const CKTBitmapBits& from, POINT fromCorner, const CKTBitmapBits& to, POINT toCorner,
                  const CKTZoomKernel& across, const CKTZoomKernel& down)
{
    // Each target pixel is the weighted sum of source pixels, the weight being the row weight
    // times the column weight. Kernel indices count from the cell's own corner, so one pair of
    // kernels serves all cells of the strip.
    for (unsigned y = 0; y < down.GetDestinationCount(); ++y) {
        BYTE* target = to.Row(toCorner.y + int(y)) + size_t(toCorner.x) * 4;
        for (unsigned x = 0; x < across.GetDestinationCount(); ++x, target += 4) {
            double sum[4] = {0, 0, 0, 0};
            for (const auto& row : down.GetContributions(y)) {
                const BYTE* line = from.Row(fromCorner.y + row.index) + size_t(fromCorner.x) * 4;
                for (const auto& column : across.GetContributions(x)) {
                    const double weight = row.weight * column.weight;
                    const BYTE* pixel = line + size_t(column.index) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
                }
            }
            // Alpha is settled first because it is the upper limit for the three colours.
            target[3] = ClampChannel(sum[3], 255);
            for (int c = 0; c < 3; ++c) target[c] = ClampChannel(sum[c], target[3]);
        }
    }
}

}  // namespace

CSize CKTToolBarImages::GetImageSize(BOOL unscaled) const
{
    if (unscaled && m_scale != 1.0 && m_unscaledSize.cx > 0) return m_unscaledSize;
    return m_imageSize;
}

void CKTToolBarImages::SetTransparentColor(COLORREF color)
{
    m_transparent = color;
    // Derived strips were built with the old key colour cleared, so they no longer fit.
    DeleteDerivedBitmaps();
}

HBITMAP CKTToolBarImages::GetDerivedBitmap(int kind) const
{
    return kind >= kLightStrip && kind <= kFadedStrip ? m_derived[kind] : nullptr;
}

void CKTToolBarImages::DeleteDerivedBitmaps()
{
    if (m_resized != nullptr) DeleteObject(m_resized);
    m_resized = nullptr;
    for (HBITMAP& bitmap : m_derived) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

// The strip's pixels already take 32 bits; this turns the key colour into real transparency and
// raises the recorded depth. A list already at 32 is left as it is, even when a colour is passed.
BOOL CKTToolBarImages::ConvertTo32Bit(COLORREF transparent)
{
    if (m_strip == nullptr) return FALSE;
    if (m_bitsPerPixel >= 32) return TRUE;
    const COLORREF key = transparent == kNoColor ? m_transparent : transparent;
    CKTBitmapBits bits;
    if (key != kNoColor && bits.AttachBitmap(m_strip)) ClearKeyPixels(bits, key);
    m_bitsPerPixel = 32;
    // The key has been applied and is forgotten, so later steps do not clear pixels that happen to
    // match it.
    m_transparent = kNoColor;
    DeleteDerivedBitmaps();
    return TRUE;
}

BOOL CKTToolBarImages::ScaleBy(double factor)
{
    // Written as a negated comparison, the factor test refuses NaN as well as zero and negative
    // values.
    if (m_shared || m_strip == nullptr || m_bitsPerPixel < 24 || !(factor > 0.0)) return FALSE;
    if (m_autoScale && KTGetGlobalData().IsPerMonitorDpiAware()) return FALSE;
    if (factor == 1.0) return TRUE;
    // A factor that would make a side larger than any bitmap may have leaves
    // the images as they are.
    const double width = factor * m_imageSize.cx + 0.5, height = factor * m_imageSize.cy + 0.5;
    // The limit is tested in floating point because converting an out-of-range double to int is
    // undefined. An image side of 15 at factor 1.5 gives 23.
    if (!(width <= kMaxScaledSide && height <= kMaxScaledSide)) return FALSE;
    const CSize to(static_cast<int>(width), static_cast<int>(height));
    if (!ResampleTo(to)) return FALSE;
    // Factors multiply up: 1.5 followed by 2 records 3. A factor is recorded even when rounding
    // leaves the size unchanged, as 1.01 does for 16 by 16.
    m_scale *= factor;
    return TRUE;
}

BOOL CKTToolBarImages::ResampleTo(CSize to)
{
    if (m_shared || m_strip == nullptr || m_bitsPerPixel < 24) return FALSE;
    if (m_autoScale && KTGetGlobalData().IsPerMonitorDpiAware()) return FALSE;
    const CSize from = m_imageSize;
    // Having nothing to resample counts as success and changes nothing.
    if (to == from || to.cx < 1 || to.cy < 1 || from.cx < 1 || from.cy < 1 || m_count <= 0) return TRUE;
    // The resampled strip must stay a bitmap the platform can make.
    if (to.cx > kMaxScaledSide || to.cy > kMaxScaledSide) return FALSE;
    // Working on a duplicate means that a failure further down leaves the strip, with its key
    // pixels, as it was.
    HBITMAP source = DuplicateBitmapPremultiplied(m_strip);
    CKTBitmapBits sourceBits;
    if (source == nullptr || !sourceBits.AttachBitmap(source)) {
        if (source != nullptr) DeleteObject(source);
        return FALSE;
    }
    if (m_transparent != kNoColor) ClearKeyPixels(sourceBits, m_transparent);
    const int count = m_count;
    // Frames stacked below the first image height are scaled too, each on its own.
    const int frames = std::max(1, sourceBits.Height() / from.cy);
    // A strip 48 high with images 16 high has 3 frames, so 10 images scaled to 32 by 32 need 10 *
    // 32 * 3 * 32 = 30720 pixels.
    if (int64_t(count) * to.cx * frames * to.cy > kMaxScaledPixels) {
        DeleteObject(source);
        return FALSE;
    }
    HBITMAP target = CKTDrawManager::CreateDibSection32(CSize(count * to.cx, frames * to.cy), nullptr);
    CKTBitmapBits targetBits;
    if (target == nullptr || !targetBits.AttachBitmap(target)) {
        if (target != nullptr) DeleteObject(target);
        DeleteObject(source);
        return FALSE;
    }
    // A strip lower than the image height is sampled over the rows it has and stretched to the
    // full target height.
    const int sourceHeight = std::min(from.cy, sourceBits.Height());
    CKTZoomKernel across, down;
    // Width and height choose their filters separately, so an image may shrink one way and grow
    // the other.
    across.Build(from.cx, to.cx, 0, from.cx, to.cx < from.cx ? kShrinkFilter : kEnlargeFilter);
    down.Build(sourceHeight, to.cy, 0, sourceHeight, to.cy < sourceHeight ? kShrinkFilter : kEnlargeFilter);
    for (int frame = 0; frame < frames; ++frame)
        for (int image = 0; image < count; ++image)
            ResampleCell(sourceBits, POINT{image * from.cx, frame * from.cy}, targetBits,
                         POINT{image * to.cx, frame * to.cy}, across, down);
    DeleteObject(source);

    // Only the first resampling records the size, so after several the original is still known.
    if (m_unscaledSize.cx == 0 && m_unscaledSize.cy == 0) m_unscaledSize = from;
    if (m_transparent != kNoColor) m_savedTransparent = m_transparent;
    m_transparent = kNoColor;
    DeleteDerivedBitmaps();
    // The old strip is deleted only now that its replacement is complete. Strip and size are both
    // set before the recount, which divides one by the other.
    DeleteObject(m_strip);
    m_strip = target;
    m_imageSize = to;
    m_bitsPerPixel = 32;
    RecountImages();
    return TRUE;
}

COLORREF CKTToolBarImages::KeyColorOrFace() const
{
    return m_transparent != kNoColor ? m_transparent : KTGetGlobalData().clrBtnFace;
}

BOOL CKTToolBarImages::BuildDerivedBitmap(int kind)
{
    if (kind < kLightStrip || kind > kFadedStrip) return FALSE;
    if (m_derived[kind] != nullptr) DeleteObject(m_derived[kind]);
    m_derived[kind] = nullptr;
    // An empty list has nothing to derive from; that is success with the slot left null.
    if (m_strip == nullptr) return TRUE;
    HBITMAP copy = DuplicateBitmapPremultiplied(m_strip);
    CKTBitmapBits bits;
    if (copy == nullptr || !bits.AttachBitmap(copy)) {
        if (copy != nullptr) DeleteObject(copy);
        return FALSE;
    }
    // A palette or true-colour strip has no alpha of its own: its background
    // is a colour, the button face when the list names none.
    if (kind == kShadowStrip && m_bitsPerPixel < 32)
        ClearKeyPixels(bits, KeyColorOrFace());
    else if (m_transparent != kNoColor && m_bitsPerPixel < 32)
        ClearKeyPixels(bits, m_transparent);
    const COLORREF face = KTGetGlobalData().clrBtnFace;
    // The faded strip is plain grey and does not depend on the face colour, so it does not mark
    // the colour as taken.
    if (kind != kFadedStrip) m_derivedFace = face;
    const COLORREF base = ShadowBaseColor();
    if (kind == kShadowStrip) m_shadowBase = base;
    // The order is blue, green, red, as in the pixel bytes. A base component of 200 becomes 134,
    // and a pixel of alpha 128 then stores 134 * 128 / 255 = 67.
    const int shadow[3] = {GetBValue(base) * kShadowPercent / 100, GetGValue(base) * kShadowPercent / 100,
                           GetRValue(base) * kShadowPercent / 100};
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            if (kind == kShadowStrip) {
                // Every visible pixel in the shadow colour, by its alpha.
                for (int c = 0; c < 3; ++c) pixel[c] = BYTE(shadow[c] * alpha / 255);
            } else if (kind == kFadedStrip) {
                // The weights add up to 100, so the grey of a premultiplied pixel cannot exceed
                // its alpha.
                const BYTE grey = BYTE((pixel[0] * 11 + pixel[1] * 59 + pixel[2] * 30) / 100);
                pixel[0] = pixel[1] = pixel[2] = grey;
            } else {
                // A component of 100 rises to 130. At alpha 128 a component of 110 would reach 143
                // and is held at 128 to stay premultiplied.
                for (int c = 0; c < 3; ++c) pixel[c] = BYTE(std::min(alpha, pixel[c] * kLightPercent / 100));
            }
        }
    }
    m_derived[kind] = copy;
    return TRUE;
}

COLORREF CKTToolBarImages::ShadowBaseColor()
{
    const COLORREF lookBase = LookOptions().shadowBase;
    return lookBase != kNoColor ? lookBase : KTGetGlobalData().clrBarFace;
}

void CKTToolBarImages::TakeFaceColor(COLORREF face)
{
    // An unchanged colour returns early, which spares rebuilding on repeated calls. Otherwise only
    // light and shadow strips that already exist are rebuilt.
    if (face == m_derivedFace || m_strip == nullptr) return;
    m_derivedFace = face;
    for (int kind : {kLightStrip, kShadowStrip})
        if (m_derived[kind] != nullptr) BuildDerivedBitmap(kind);
}

void CKTToolBarImages::RecolorImages(COLORREF base, COLORREF target, BOOL keepLightness)
{
    if (m_strip == nullptr) return;
    CKTDrawManager::RecolorBitmap(m_strip, base, target, keepLightness, m_transparent, 32);
    DeleteDerivedBitmaps();
}

BOOL CKTToolBarImages::InvertColors()
{
    if (m_strip == nullptr) return FALSE;
    CKTBitmapBits bits;
    if (!bits.AttachBitmap(m_strip) || bits.BytesPerPixel() != 4) return FALSE;
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        // At alpha 200 a component of 50 becomes 150. One above its alpha gives 0 instead of
        // wrapping round in the byte.
        for (int x = 0; x < bits.Width(); ++x, pixel += 4) {
            // Premultiplied: a colour component c of alpha a inverts to a - c.
            for (int c = 0; c < 3; ++c) pixel[c] = BYTE(pixel[3] - std::min(pixel[c], pixel[3]));
        }
    }
    DeleteDerivedBitmaps();
    return TRUE;
}

BOOL CKTToolBarImages::ReplaceColor(COLORREF from, COLORREF to)
{
    if (m_strip == nullptr) return FALSE;
    CKTBitmapBits bits;
    if (!bits.AttachBitmap(m_strip) || bits.BytesPerPixel() != 4) return FALSE;
    // This rounds exactly as PremultiplyBitmapAlpha does, so a translucent pixel of the searched
    // colour still matches: 200 at alpha 128 is 100 in both.
    auto scaled = [](int component, int alpha) { return BYTE((component * alpha + 127) / 255); };
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            // At alpha 0 every colour scales to 0, so such a pixel would match any searched
            // colour.
            if (alpha == 0) continue;
            if (pixel[2] != scaled(GetRValue(from), alpha) || pixel[1] != scaled(GetGValue(from), alpha) ||
                pixel[0] != scaled(GetBValue(from), alpha))
                continue;
            // Alpha is kept and the new colour scaled to it, so soft edges stay soft. The method
            // returns TRUE even if no pixel matched.
            pixel[2] = scaled(GetRValue(to), alpha);
            pixel[1] = scaled(GetGValue(to), alpha);
            pixel[0] = scaled(GetBValue(to), alpha);
        }
    }
    DeleteDerivedBitmaps();
    return TRUE;
}

BOOL CKTToolBarImages::MirrorAll()
{
    // Works in cells of the image width, so images keep their places in the strip while each is
    // reversed left to right.
    if (!MirrorBitmapCells(m_strip, m_imageSize.cx)) return FALSE;
    DeleteDerivedBitmaps();
    return TRUE;
}

BOOL CKTToolBarImages::MirrorBitmaps()
{
    // Unlike MirrorAll this turns the images upside down, in cells of the image height, so stacked
    // frames keep their order.
    if (!FlipBitmapCellsVertically(m_strip, m_imageSize.cy)) return FALSE;
    DeleteDerivedBitmaps();
    return TRUE;
}
