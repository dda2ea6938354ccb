// Drop shadows of CKTDrawManager, with a cache of the painted strips.
#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTShadowRenderer.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {
constexpr COLORREF kShadowNoColor = COLORREF(-1);

// Everything that changes the pixels of a cached strip.
struct ShadowKey {
    int depth, width, height, brightest, darkest;
    COLORREF color;
    BOOL right;
    bool operator==(const ShadowKey&) const = default;
};

// Which parameters each cache bitmap was painted with, by handle. A handle whose
// record differs from the current call (or that has none) is repainted.
std::mutex g_cacheLock;
std::map<HGDIOBJ, ShadowKey> g_cacheKeys;

bool CacheMatches(const CBitmap* cache, const ShadowKey& key, CSize size)
{
    if (!cache || !cache->GetSafeHandle())
        return false;
    BITMAP bm{};
    if (cache->GetObject(sizeof bm, &bm) != int(sizeof bm) || bm.bmWidth != size.cx || bm.bmHeight != size.cy)
        return false;
    std::lock_guard<std::mutex> lock(g_cacheLock);
    const auto it = g_cacheKeys.find(cache->GetSafeHandle());
    return it != g_cacheKeys.end() && it->second == key;
}

void Remember(const CBitmap& cache, const ShadowKey& key)
{
    std::lock_guard<std::mutex> lock(g_cacheLock);
    g_cacheKeys[cache.GetSafeHandle()] = key;
}

void Forget(CBitmap* cache)
{
    if (!cache || !cache->GetSafeHandle())
        return;
    {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        g_cacheKeys.erase(cache->GetSafeHandle());
    }
    cache->DeleteObject();
}

// Where windows can be layered, a right-hand shadow is the shadow renderer's
// soft disc drawn around the rectangle moved by the depth. The renderer only
// draws right and bottom edges, so left-hand shadows keep the manual path.
bool UsesShadowRenderer(BOOL rightSide)
{
    const KTGLOBAL_DATA& global = KTGetGlobalData();
    return rightSide && global.bLayeredWindows && !global.bLegacyPlatformB;
}

bool PaintWithRenderer(CDC& buffer, int depth, int brightest, int darkest, COLORREF color, CSize size)
{
    CKTShadowRenderer renderer;
    if (!renderer.BuildShadow(depth, color, 100 - brightest, 100 - darkest, CKTToolBarImages::IsRightToLeft(), 1.0,
                              0.25))
        return false;
    // The renderer also fills the inner corner square of the moved rectangle,
    // which lies on the rectangle itself: like the manual strips, the shadow
    // leaves the rectangle's own pixels alone.
    const int saved = buffer.SaveDC();
    buffer.ExcludeClipRect(0, 0, size.cx, size.cy);
    renderer.Draw(&buffer, CRect(depth, depth, size.cx + depth, size.cy + depth), 0, 255);
    buffer.RestoreDC(saved);
    return true;
}

void DrawBitmapAt(CDC& target, CBitmap& bitmap, int x, int y, int width, int height)
{
    CDC memory;
    if (!memory.CreateCompatibleDC(&target))
        return;
    CBitmap* previous = memory.SelectObject(&bitmap);
    target.BitBlt(x, y, width, height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
}

// Fills a cache bitmap of the given size with the target area at (x, y), copying copyWidth x copyHeight.
void FillCache(CDC& target, CBitmap& cache, CSize size, int x, int y, int copyWidth, int copyHeight)
{
    CDC memory;
    if (!memory.CreateCompatibleDC(&target) || !cache.CreateCompatibleBitmap(&target, size.cx, size.cy))
        return;
    CBitmap* previous = memory.SelectObject(&cache);
    memory.BitBlt(0, 0, copyWidth, copyHeight, &target, x, y, SRCCOPY);
    memory.SelectObject(previous);
}
}  // namespace

void CKTDrawManager::ShadeShadowPixel(DWORD* bits, const CRect& rect, int x, int y, int percent, int depth,
                                      COLORREF color, BOOL mirror)
{
    const int height = rect.Height() + depth, stride = rect.Width() + depth;
    // Buffer rows run bottom-up: image row y is buffer row height - 1 - y. (One row
    // fewer would shade the rectangle's own last row and leave the strip's last row bare.)
    const int row = height - 1 - y;
    // Mirrored, column x of the strip is column stride - 1 - x of the row.
    const long long index = mirror ? (long long)(row + 1) * stride - 1 - x : (long long)row * stride + x;
    if (index < 0 || index >= (long long)height * stride)
        return;
    DWORD& pixel = bits[index];
    int bytes[3] = {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
    const int tint[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    for (int i = 0; i < 3; ++i) {
        bytes[i] = std::min(255, bytes[i] * percent / 100);
        if (color != kShadowNoColor)
            bytes[i] = std::min(255, (3 * bytes[i] + tint[i]) / 4);
    }
    pixel = (DWORD(bytes[0]) << 16) | (DWORD(bytes[1]) << 8) | DWORD(bytes[2]);
}

BOOL CKTDrawManager::PaintShadow(CRect rect, int depth, int brightestPercent, int darkestPercent,
                                 CBitmap* bottomCache, CBitmap* sideCache, COLORREF color, BOOL rightSide)
{
    const int w = rect.Width(), h = rect.Height(), d = depth;
    if (d < 1 || rect.IsRectEmpty() || d >= w || d >= h)
        return TRUE;
    const ShadowKey key{d, w, h, brightestPercent, darkestPercent, color, rightSide ? TRUE : FALSE};
    const int left = rightSide ? rect.left : rect.left - d;
    const int sideX = rightSide ? rect.right : rect.left - d;
    if (CacheMatches(bottomCache, key, CSize(w + d, d + 1)) && CacheMatches(sideCache, key, CSize(d + 1, h + d))) {
        DrawBitmapAt(m_dc, *sideCache, sideX, rect.top, d, h + d);
        DrawBitmapAt(m_dc, *bottomCache, left, rect.bottom, w + d, d);
        return TRUE;
    }
    Forget(bottomCache);
    Forget(sideCache);
    const CRect area(left, rect.top, left + w + d, rect.top + h + d);
    const bool renderer = UsesShadowRenderer(rightSide);
    const BOOL painted = FilterThroughBufferDc(area, [&](CDC& buffer, DWORD* bits, int, int) {
        if (renderer && PaintWithRenderer(buffer, d, brightestPercent, darkestPercent, color, CSize(w, h)))
            return;
        const int step = (darkestPercent - brightestPercent) / d;
        int edgePct = darkestPercent, cornerPct = darkestPercent - d * step;
        const BOOL mirror = !rightSide;
        for (int k = 1; k <= d; ++k) {
            for (int y = h; y <= h + d - k; ++y)
                ShadeShadowPixel(bits, rect, d + k - 1, y, cornerPct, d, color, mirror);
            for (int x = 2 * d - k + 1; x <= w + k - 2; ++x)
                ShadeShadowPixel(bits, rect, x, h + k - 1, edgePct, d, color, mirror);
            for (int y = 2 * d - k + 1; y <= h + k - 1; ++y)
                ShadeShadowPixel(bits, rect, w + k - 1, y, edgePct, d, color, mirror);
            for (int x = w; x <= w + d - k; ++x)
                ShadeShadowPixel(bits, rect, x, d + k - 1, cornerPct, d, color, mirror);
            edgePct -= step;
            cornerPct += step;
        }
    });
    if (!painted)
        return FALSE;
    if (sideCache) {
        FillCache(m_dc, *sideCache, CSize(d + 1, h + d), sideX, rect.top, d, h + d);
        if (sideCache->GetSafeHandle())
            Remember(*sideCache, key);
    }
    if (bottomCache) {
        FillCache(m_dc, *bottomCache, CSize(w + d, d + 1), left, rect.bottom, w + d, d);
        if (bottomCache->GetSafeHandle())
            Remember(*bottomCache, key);
    }
    return TRUE;
}
