// Pre-rendered frames of one skin at fixed sizes. A skin stretched to the
// same size many times (ribbon category and panel backgrounds, default
// buttons) is cut and stretched once per size and then copied. The cache is
// keyed on the size alone, so one cache serves exactly one skin; nothing is
// evicted until Clear.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTControlRenderer;

class CKTBitmapCache : public CObject {
    DECLARE_DYNCREATE(CKTBitmapCache)

public:
    // The frames of one skin at one size, each a 32-bit image with its alpha.
    class CBitmapCacheItem : public CObject {
        DECLARE_DYNCREATE(CBitmapCacheItem)

    public:
        CBitmapCacheItem() = default;
        ~CBitmapCacheItem() override = default;

        // Draws every frame of the renderer at the size; a renderer without
        // an image leaves the item empty. A bitmap that cannot be made ends
        // the loop, keeping the frames made so far.
        void Cache(const CSize& size, CKTControlRenderer& renderer);
        void Draw(CDC* dc, CPoint point, UINT frame, BYTE alpha = 255) const;
        // The frame's two ends at their own widths against the rectangle's
        // edges and its middle stretched between them (ends taken from the
        // other side when the source renderer was mirrored).
        void Draw3Parts(CDC* dc, const CRect& rect, const CSize& ends, UINT frame, BYTE alpha = 255) const;

        const CKTToolBarImages& Images() const { return m_Images; }
        BOOL IsMirrored() const { return m_bMirrored; }

    private:
        CKTToolBarImages m_Images;
        BOOL m_bMirrored = FALSE;
    };

    CKTBitmapCache() = default;
    ~CKTBitmapCache() override;
    CKTBitmapCache(const CKTBitmapCache&) = delete;
    CKTBitmapCache& operator=(const CKTBitmapCache&) = delete;

    // The index of the new item, or -1 when the size is cached already.
    int Cache(const CSize& size, CKTControlRenderer& renderer);
    // Cache at the width of the renderer's image rectangle.
    int CacheHeight(int height, CKTControlRenderer& renderer);
    int FindSize(const CSize& size) const;
    // Null for an index outside the items.
    CBitmapCacheItem* GetItem(int index) const;
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    void Clear();

private:
    std::vector<std::unique_ptr<CBitmapCacheItem>> m_Items;
    std::vector<CSize> m_Sizes;
};
