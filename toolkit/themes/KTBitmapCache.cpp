/*
 * Renders the frames of a skin once at a given size, so that later paints only copy or stretch
 * finished pixels. CKTBitmapCache::Cache makes an item, which draws the frames one by one into
 * 32-bit bitmaps, joins them into a strip and hands that to its image list. Items and sizes sit in
 * two vectors at matching indexes, so an index from Cache or FindSize goes to GetItem, and the
 * item's Draw or Draw3Parts paints. Lookup compares sizes alone, so Clear must come before the
 * cache serves a different or changed skin.
 */
#include "toolkit/themes/KTBitmapCache.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/graphics/KTControlRenderer.h"

IMPLEMENT_DYNCREATE(CKTBitmapCache, CObject)

// The item is a nested class: its run-time class is written out by hand.
CObject* CKTBitmapCache::CBitmapCacheItem::CreateObject()
{
    return new CBitmapCacheItem;
}
// 0xFFFF is the schema MFC gives to classes that can be created dynamically but not serialised.
CRuntimeClass CKTBitmapCache::CBitmapCacheItem::classCBitmapCacheItem = {
    "CKTBitmapCache::CBitmapCacheItem", static_cast<int>(sizeof(CKTBitmapCache::CBitmapCacheItem)), 0xFFFF,
    &CKTBitmapCache::CBitmapCacheItem::CreateObject, RUNTIME_CLASS(CObject)};
// Adds the class to MFC's run-time class list during static initialisation.
static AFX_CLASSINIT s_bitmapCacheItemInit(&CKTBitmapCache::CBitmapCacheItem::classCBitmapCacheItem);
CRuntimeClass* CKTBitmapCache::CBitmapCacheItem::GetRuntimeClass() const
{
    return &classCBitmapCacheItem;
}

namespace {

int BitmapHeightOf(HBITMAP bitmap)
{
    BITMAP description{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof description, &description) != int(sizeof description)) return 0;
    return std::abs(description.bmHeight);
}

// One image per frame; a single image holds its frames stacked downwards.
int FrameCount(const CKTControlRenderer& renderer)
{
    const CKTToolBarImages& images = renderer.GetImages();
    const int count = images.GetCount();
    if (count != 1) return count;
    const int frameHeight = renderer.GetParams().m_rectImage.Height();
    // A bitmap 90 high with frames 22 high counts as 4 frames, the remainder being dropped. A
    // rectangle without height gives 0 instead of a division by zero.
    return frameHeight > 0 ? BitmapHeightOf(images.GetImageWell()) / frameHeight : 0;
}

// Draws one frame into a fresh 32-bit bitmap of the size; null when none could be made.
HBITMAP RenderFrame(const CSize& size, CKTControlRenderer& renderer, UINT frame)
{
    LPVOID bits = nullptr;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(size, &bits);
    if (bitmap == nullptr) return nullptr;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    // The previous bitmap is selected back before the DC goes away, so the caller gets a bitmap
    // that no DC holds, and must delete it.
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
    renderer.Draw(&memory, CRect(0, 0, size.cx, size.cy), frame, 255);
    ::SelectObject(memory.GetSafeHdc(), previous);
    return bitmap;
}

// The frames side by side in one 32-bit bitmap; null when there are none,
// when it cannot be made, or when every pixel is clear (a clear skin draws
// nothing, cached or not).
HBITMAP JoinFrames(const std::vector<HBITMAP>& frames, const CSize& size)
{
    if (frames.empty()) return nullptr;
    const int count = static_cast<int>(frames.size());
    LPVOID stripBits = nullptr;
    HBITMAP strip = CKTDrawManager::CreateDibSection32(CSize(size.cx * count, size.cy), &stripBits);
    if (strip == nullptr || stripBits == nullptr) {
        if (strip != nullptr) ::DeleteObject(strip);
        return nullptr;
    }
    auto* target = static_cast<uint32_t*>(stripBits);
    bool anyAlpha = false;
    for (int i = 0; i < count; ++i) {
        DIBSECTION section{};
        // A frame whose pixels cannot be read is skipped but keeps its place in the strip, so the
        // frames after it keep their indexes.
        if (::GetObject(frames[static_cast<size_t>(i)], sizeof section, &section) != int(sizeof section) ||
            section.dsBm.bmBits == nullptr)
            continue;
        const auto* source = static_cast<const uint32_t*>(section.dsBm.bmBits);
        for (int row = 0; row < size.cy; ++row) {
            for (int x = 0; x < size.cx; ++x) {
                const uint32_t pixel = source[row * size.cx + x];
                anyAlpha = anyAlpha || (pixel >> 24) != 0;
                // Rows of 32-bit pixels need no padding, so plain widths serve as strides. With
                // three frames of 10 x 4, pixel (5, 2) of frame 1 moves from source index 25 to
                // target index 2 * 30 + 10 + 5 = 75.
                target[row * size.cx * count + i * size.cx + x] = pixel;
            }
        }
    }
    if (!anyAlpha) {
        ::DeleteObject(strip);
        return nullptr;
    }
    return strip;
}

}  // namespace

void CKTBitmapCache::CBitmapCacheItem::Cache(const CSize& size, CKTControlRenderer& renderer)
{
    // Earlier frames go first, so each early return below leaves no stale images behind.
    m_Images.Clear();
    const int count = FrameCount(renderer);
    if (count <= 0 || size.cx <= 0 || size.cy <= 0) return;
    m_Images.SetImageSize(size);
    // The frames carry their transparency in the alpha channel, so a key colour set on the list is
    // switched off.
    if (m_Images.GetTransparentColor() != CKTToolBarImages::kNoColor) {
        m_Images.SetTransparentColor(CKTToolBarImages::kNoColor);
        m_Images.BuildDerivedBitmap(CKTToolBarImages::kLightStrip);
        m_Images.BuildDerivedBitmap(CKTToolBarImages::kShadowStrip);
    }
    std::vector<HBITMAP> frames;
    for (int i = 0; i < count; ++i) {
        m_bMirrored = renderer.IsMirror();
        // Frames are cached as drawn left to right; Draw3Parts reads the
        // mirrored ends from the other side.
        if (m_bMirrored) renderer.Mirror();
        HBITMAP bitmap = RenderFrame(size, renderer, static_cast<UINT>(i));
        // Puts the renderer's mirroring back, so the next pass reads the same state and the caller
        // finds the renderer as it was.
        if (m_bMirrored) renderer.Mirror();
        if (bitmap == nullptr) break;
        frames.push_back(bitmap);
    }
    // The frames go into the list as one strip: a frame added alone that
    // is clear everywhere would be taken for one without alpha.
    HBITMAP strip = JoinFrames(frames, size);
    // The strip holds its own copy of the pixels, so the single frames are released whether or not
    // joining worked.
    for (HBITMAP frame : frames) ::DeleteObject(frame);
    if (strip != nullptr && !m_Images.AttachBitmap(strip, size)) ::DeleteObject(strip);
}

// Paints at the cached size without scaling; the point is the top left corner.
void CKTBitmapCache::CBitmapCacheItem::Draw(CDC* dc, CPoint point, UINT frame, BYTE alpha) const
{
    if (dc == nullptr) return;
    const CRect rect(point, m_Images.GetImageSize());
    m_Images.DrawInRect(dc->GetSafeHdc(), rect, static_cast<int>(frame), CKTToolBarImages::kNear,
                        CKTToolBarImages::kNear, CRect(), alpha);
}

// ends.cx is the left width and ends.cy the right one. For an image 20 wide, ends of 4 and 6 and a
// target from 0 to 100, the sources are 0-4 and 14-20, and the middle 4-14 fills 4-94. Mirrored,
// the left end comes from 16-20, the right from 0-6 and the middle from 6-16.
void CKTBitmapCache::CBitmapCacheItem::Draw3Parts(CDC* dc, const CRect& rect, const CSize& ends, UINT frame,
                                                  BYTE alpha) const
{
    if (dc == nullptr) return;
    const HDC hdc = dc->GetSafeHdc();
    const int index = static_cast<int>(frame);
    const CSize image = m_Images.GetImageSize();
    const int left = ends.cx, right = ends.cy;
    using L = CKTToolBarImages;
    if (left >= 1) {
        const CRect source = m_bMirrored ? CRect(image.cx - left, 0, image.cx, image.cy) : CRect(0, 0, left, image.cy);
        m_Images.DrawInRect(hdc, CRect(rect.left, rect.top, rect.left + left, rect.bottom), index, L::kNear,
                            L::kNear, source, alpha);
    }
    if (right > 0) {
        const CRect source =
            m_bMirrored ? CRect(0, 0, right, image.cy) : CRect(image.cx - right, 0, image.cx, image.cy);
        m_Images.DrawInRect(hdc, CRect(rect.right - right, rect.top, rect.right, rect.bottom), index, L::kFar,
                            L::kNear, source, alpha);
    }
    // A negative end counts as zero, so the middle then reaches that edge.
    const int leftEnd = left > 0 ? left : 0, rightEnd = right > 0 ? right : 0;
    // Between the two ends as they lie in the image.
    const CRect middle = m_bMirrored ? CRect(rightEnd, 0, image.cx - leftEnd, image.cy)
                                     : CRect(leftEnd, 0, image.cx - rightEnd, image.cy);
    const CRect target(rect.left + leftEnd, rect.top, rect.right - rightEnd, rect.bottom);
    // When the ends use up the image or the target, there is no middle to stretch and the ends
    // alone are painted.
    if (middle.Width() < 1 || target.Width() < 1) return;
    m_Images.DrawInRect(hdc, target, index, L::kStretch, L::kStretch, middle, alpha);
}

CKTBitmapCache::~CKTBitmapCache() = default;

// A result of -1 means the size is already present, and FindSize then gives its index. An item
// that ended up without frames is stored too, so its size is not rendered again until Clear.
int CKTBitmapCache::Cache(const CSize& size, CKTControlRenderer& renderer)
{
    if (FindSize(size) != -1) return -1;
    auto item = std::make_unique<CBitmapCacheItem>();
    item->Cache(size, renderer);
    m_Items.push_back(std::move(item));
    m_Sizes.push_back(size);
    return static_cast<int>(m_Items.size()) - 1;
}

// The item is keyed on the full size: height 30 with an image rectangle 8 wide is found later as 8
// x 30.
int CKTBitmapCache::CacheHeight(int height, CKTControlRenderer& renderer)
{
    return Cache(CSize(renderer.GetParams().m_rectImage.Width(), height), renderer);
}

int CKTBitmapCache::FindSize(const CSize& size) const
{
    for (size_t i = 0; i < m_Sizes.size(); ++i) {
        if (m_Sizes[i] == size) return static_cast<int>(i);
    }
    return -1;
}

// The cache keeps ownership. The pointer survives later Cache calls, because the vector moves only
// the owning pointers, but not Clear.
CKTBitmapCache::CBitmapCacheItem* CKTBitmapCache::GetItem(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_Items[static_cast<size_t>(index)].get();
}

// Both vectors are emptied together, as an index must mean the same entry in each.
void CKTBitmapCache::Clear()
{
    m_Items.clear();
    m_Sizes.clear();
}
