// Whole-list effects of the image store that a reload applies again, and the
// edits of single images.
#include <algorithm>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/BitmapEffects.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/KTToolBarImagesPixels.h"
#include "toolkit/graphics/svg/KTSVGImage.h"

namespace {

// Recolours the image strip as a whole, rebuilds it from its file or resources, and writes single
// cells into it. The strip is one horizontal row of cells, each m_imageSize.cx wide. Effects and
// edits change its pixels in place and then call DeleteDerivedBitmaps, because bitmaps made from
// the old pixels no longer match. The two grey effects also keep their settings in members, from
// which ReloadFromSource can run them again. Pixel work goes through the KTImagePixels helpers,
// which pass over fully transparent pixels so that colours can be divided by alpha.
constexpr int kDefaultGrayPercent = 130;

// Copies a w x h block between two 32-bit bitmaps.
bool CopyBlock(HBITMAP from, CPoint fromAt, HBITMAP to, CPoint toAt, CSize block)
{
    // Any depth other than 32 bits is refused before a pixel is written, since the offsets below
    // count 4 bytes a pixel.
    CKTBitmapBits source, target;
    if (!source.AttachBitmap(from) || !target.AttachBitmap(to) || source.BytesPerPixel() != 4 ||
        target.BytesPerPixel() != 4)
        return false;
    for (int y = 0; y < block.cy; ++y) {
        if (fromAt.y + y >= source.Height() || toAt.y + y >= target.Height()) break;
        // Clips at the right edges only, so both points must be non-negative. With a source 48
        // wide, fromAt.x 40 and a block of 16, 8 pixels a row are copied. A clipped block still
        // counts as success.
        const int pixels = std::min({block.cx, source.Width() - fromAt.x, target.Width() - toAt.x});
        if (pixels <= 0) break;
        std::copy_n(source.Row(fromAt.y + y) + fromAt.x * 4, pixels * 4, target.Row(toAt.y + y) + toAt.x * 4);
    }
    return true;
}

}  // namespace

namespace KTImagePixels {

bool SizeOf(HBITMAP bitmap, CSize& size)
{
    BITMAP description{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof description, &description) != int(sizeof description))
        return false;
    // A bitmap height can be negative for top-down rows, so callers get its absolute value.
    size = CSize(description.bmWidth, std::abs(description.bmHeight));
    return size.cx > 0 && size.cy > 0;
}

BOOL ForEachVisiblePixel(HBITMAP bitmap, const std::function<void(BYTE* pixel)>& edit)
{
    // Works on 32-bit bitmaps only and returns FALSE for others without calling edit. The callback
    // gets blue, green, red and alpha in that order and may change them in place.
    CKTBitmapBits bits;
    if (bitmap == nullptr || !bits.AttachBitmap(bitmap) || bits.BytesPerPixel() != 4) return FALSE;
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4)
            if (pixel[3] != 0) edit(pixel);
    }
    return TRUE;
}

void PremultipliedToHls(const BYTE* pixel, double& hue, double& saturation, double& lightness)
{
    // Alpha must not be 0 here, as it is the divisor; ForEachVisiblePixel guarantees that. A
    // channel of 64 at alpha 128 becomes 64 * 255 / 128 = 127. The cap at 255 covers a channel
    // larger than its alpha, which would overflow a BYTE.
    const int alpha = pixel[3];
    auto straight = [alpha](BYTE channel) { return BYTE(std::min(255, channel * 255 / alpha)); };
    CKTDrawManager::RgbToHls(RGB(straight(pixel[2]), straight(pixel[1]), straight(pixel[0])), hue, saturation,
                             lightness);
}

}  // namespace KTImagePixels

void CKTToolBarImages::MakeGrayscale(double factor, BOOL remember)
{
    if (m_strip == nullptr) return;
    // Vector sources are desaturated as well as the strip, so that a later rendering from them is
    // grey too. Slots in m_svg may be null.
    for (CKTSVGImage* source : m_svg)
        if (source != nullptr) source->Desaturate(factor);
    if (!IsAllSvg()) BitmapToGrayscale(m_strip, m_transparent, FALSE, factor);
    DeleteDerivedBitmaps();
    m_grayscaleFactor = factor;
    // Passing FALSE also clears an earlier request, so a resource reload then leaves the colours
    // alone.
    m_grayscaleApplied = remember;
}

BOOL CKTToolBarImages::ConvertToGray(int percentage)
{
    // Noted before the strip is tested: a list that is still empty turns grey when
    // ReloadFromSource next runs to its end. The percentage is stored as given, so 0 or less
    // selects the default again at that time.
    m_grayPending = TRUE;
    m_grayPercent = percentage;
    if (m_strip == nullptr) return TRUE;
    const int percent = percentage > 0 ? percentage : kDefaultGrayPercent;
    KTImagePixels::ForEachVisiblePixel(m_strip, [percent](BYTE* pixel) {
        double hue = 0, saturation = 0, lightness = 0;
        KTImagePixels::PremultipliedToHls(pixel, hue, saturation, lightness);
        const COLORREF grey = CKTDrawManager::HlsToRgb(hue, lightness, 0.0);
        const BYTE channels[3] = {GetBValue(grey), GetGValue(grey), GetRValue(grey)};
        // Brightens and caps the straight grey first, then premultiplies it. At 130 percent a grey
        // of 100 with alpha 128 gives 130, then 130 * 128 / 255 = 65. Capping after the
        // multiplication by alpha could leave a channel above its alpha.
        for (int c = 0; c < 3; ++c) pixel[c] = BYTE(std::min(255, channels[c] * percent / 100) * pixel[3] / 255);
    });
    DeleteDerivedBitmaps();
    return TRUE;
}

void CKTToolBarImages::ScaleBrightness(double factor)
{
    if (m_strip == nullptr) return;
    // Without a transparent colour of its own, the list passes the button face colour instead. The
    // factor is not recorded, unlike the settings of the grey effects.
    BitmapScaleLightness(m_strip, m_transparent != kNoColor ? m_transparent : KTGetGlobalData().clrBtnFace, factor);
    DeleteDerivedBitmaps();
}

void CKTToolBarImages::ReloadFromSource()
{
    if (m_shared) return;
    // Goes back to the unscaled cell size and transparent colour before anything is loaded,
    // because the sources are cut into cells of the original size.
    if (m_scale != 1.0) {
        m_bitsPerPixel = 0;
        if (m_savedTransparent != kNoColor) m_transparent = m_savedTransparent;
        if (m_unscaledSize.cx > 0) m_imageSize = m_unscaledSize;
        m_unscaledSize = CSize(0, 0);
        m_scale = 1.0;
    }
    // Resources come back through AddImage, which mirrors them for a
    // right-to-left list; a file's strip is mirrored here, once.
    bool mirror = false;
    if (m_strip != nullptr && m_loadedFromFile) {
        const CString file = m_fileName;
        mirror = LoadFromFile(file) && s_rightToLeft;
    } else if (m_strip != nullptr && !m_resourceIds.empty()) {
        // The loop below walks these copies, so neither ForgetResources nor LoadById can change
        // the lists under it. Both run in parallel: modules[i] is the module that holds ids[i].
        const std::vector<UINT> ids = m_resourceIds;
        const std::vector<HINSTANCE> modules = m_resourceModules;
        DeleteObject(m_strip);
        m_strip = nullptr;
        m_count = 0;
        m_bitsPerPixel = 0;
        ForgetResources();
        for (size_t i = 0; i < ids.size(); ++i) LoadById(ids[i], modules[i], TRUE);
        if (m_grayscaleApplied) MakeGrayscale(m_grayscaleFactor, TRUE);
    } else if (m_strip != nullptr) {
        // A strip with neither file nor resources cannot be rebuilt. Going on would run
        // ConvertToGray over pixels that are already grey: at 130 percent 100 would become 130,
        // then 169.
        return;
    }
    RecountImages();
    if (mirror) MirrorBitmapCells(m_strip, m_imageSize.cx);
    DeleteDerivedBitmaps();
    // Comes last, as it must work on the freshly loaded and mirrored strip.
    if (m_grayPending) ConvertToGray(m_grayPercent);
}

BOOL CKTToolBarImages::ReplaceImage(int index, HBITMAP bitmap, BOOL centre)
{
    // Only an unshared list loaded from a file can be edited.
    if (!m_loadedFromFile || m_shared || index < 0 || index >= m_count) return FALSE;
    HBITMAP copy = DuplicateBitmapPremultiplied(bitmap);
    CSize size;
    if (copy == nullptr || !KTImagePixels::SizeOf(copy, size)) {
        if (copy != nullptr) DeleteObject(copy);
        return FALSE;
    }
    CPoint at(index * m_imageSize.cx, 0);
    if (centre) {
        // A 10 x 10 bitmap in a 16 x 16 cell lands at (3, 3). A side as large as the cell or
        // larger gets offset 0 and is cropped at the right or bottom.
        const CPoint offset(size.cx < m_imageSize.cx ? (m_imageSize.cx - size.cx) / 2 : 0,
                            size.cy < m_imageSize.cy ? (m_imageSize.cy - size.cy) / 2 : 0);
        if (offset != CPoint(0, 0)) {
            // The rest of the cell shows nothing.
            CKTBitmapBits bits;
            if (bits.AttachBitmap(m_strip))
                for (int y = 0; y < std::min<int>(m_imageSize.cy, bits.Height()); ++y)
                    std::fill_n(bits.Row(y) + at.x * 4, m_imageSize.cx * 4, BYTE(0));
        }
        at += offset;
    }
    const bool copied = CopyBlock(copy, CPoint(0, 0), m_strip, at,
                                  CSize(std::min<int>(size.cx, m_imageSize.cx), std::min<int>(size.cy, m_imageSize.cy)));
    DeleteObject(copy);
    if (!copied) return FALSE;
    m_modified = TRUE;
    DeleteDerivedBitmaps();
    return TRUE;
}

int CKTToolBarImages::AddImageFrom(const CKTToolBarImages& source, int index)
{
    // Returns the new index, or -1 when nothing was added.
    if (m_shared || index < 0 || index >= source.m_count) return -1;
    const bool empty = m_strip == nullptr;
    if (m_scale == 1.0) {
        m_imageSize = source.m_imageSize;
        m_transparent = source.m_transparent;
        m_savedTransparent = source.m_savedTransparent;
    }
    HBITMAP cell = CKTDrawManager::CreateDibSection32(source.m_imageSize, nullptr);
    if (cell == nullptr) return -1;
    CopyBlock(source.m_strip, CPoint(index * source.m_imageSize.cx, 0), cell, CPoint(0, 0), source.m_imageSize);
    // The source's image is in the form its list shows it: not mirrored again.
    const int added = AppendImage(cell, FALSE);
    // The temporary cell is always 32-bit, so the first image takes over the source's recorded
    // depth instead; a list that already has images keeps its own.
    if (added >= 0 && empty) m_bitsPerPixel = source.m_bitsPerPixel;
    DeleteObject(cell);
    return added;
}
