// The bitmap cache: items keyed on size, one image per frame of the skin,
// and cached frames drawn as the renderer draws them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Look2007TestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "ThemeTestSupport.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/themes/KTBitmapCache.h"

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace {

constexpr uint32_t kCacheBackground = 0xFF102030u;

// The test set's caption-button background: three 8 x 8 frames stacked
// downwards, the first clear, the others with a translucent middle.
class KTBitmapCacheTest : public look2007test::Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        ASSERT_TRUE(renderer.Create(CKTControlRendererParams("T3_SYS_BTN_BACK", CRect(0, 0, 8, 8), CRect(2, 2, 2, 2))));
    }
    CKTControlRenderer renderer;
};

// Pixels of a frame drawn by the renderer itself and from the cache.
void ExpectSameCachePixels(PixelCanvas& direct, PixelCanvas& cached)
{
    for (int y = 0; y < direct.height(); ++y) {
        for (int x = 0; x < direct.width(); ++x) {
            ASSERT_EQ(cached.pixel(x, y), direct.pixel(x, y)) << x << "," << y;
        }
    }
}

}  // namespace

TEST_F(KTBitmapCacheTest, ItemsAreKeyedOnTheirSize)
{
    CKTBitmapCache cache;
    EXPECT_EQ(cache.Cache(CSize(20, 10), renderer), 0);
    EXPECT_EQ(cache.Cache(CSize(30, 10), renderer), 1);
    EXPECT_EQ(cache.Cache(CSize(20, 10), renderer), -1);
    EXPECT_EQ(cache.GetCount(), 2);
    EXPECT_EQ(cache.FindSize(CSize(20, 10)), 0);
    EXPECT_EQ(cache.FindSize(CSize(30, 10)), 1);
    EXPECT_EQ(cache.FindSize(CSize(10, 20)), -1);
    EXPECT_EQ(cache.CacheHeight(12, renderer), 2);
    EXPECT_EQ(cache.FindSize(CSize(8, 12)), 2);
    for (int index : {-1, 3}) EXPECT_EQ(cache.GetItem(index), nullptr) << index;
    ASSERT_NE(cache.GetItem(0), nullptr);
    EXPECT_TRUE(cache.GetItem(0)->IsKindOf(RUNTIME_CLASS(CObject)));
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(cache.FindSize(CSize(20, 10)), -1);
}

TEST_F(KTBitmapCacheTest, StackedFramesGiveOneImageEachAndNoImageNone)
{
    CKTBitmapCache cache;
    const CKTBitmapCache::CBitmapCacheItem* item = cache.GetItem(cache.Cache(CSize(20, 10), renderer));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Images().GetCount(), 3);
    EXPECT_EQ(item->Images().GetImageSize(), CSize(20, 10));
    CKTControlRenderer empty;
    const CKTBitmapCache::CBitmapCacheItem* none = cache.GetItem(cache.Cache(CSize(5, 5), empty));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Images().GetCount(), 0);
}

// Each frame, cached at a size, draws exactly what the renderer draws at
// that size, translucent pixels included.
TEST_F(KTBitmapCacheTest, ACachedFrameDrawsAsTheRenderer)
{
    const CSize size(21, 13);
    CKTBitmapCache cache;
    const CKTBitmapCache::CBitmapCacheItem* item = cache.GetItem(cache.Cache(size, renderer));
    ASSERT_NE(item, nullptr);
    for (UINT frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        PixelCanvas direct(size.cx, -size.cy, kCacheBackground), cached(size.cx, -size.cy, kCacheBackground);
        DcOf directDc(direct.dc()), cachedDc(cached.dc());
        renderer.Draw(directDc.get(), CRect(CPoint(0, 0), size), frame);
        item->Draw(cachedDc.get(), CPoint(0, 0), frame);
        ExpectSameCachePixels(direct, cached);
    }
}

// Three parts: the ends at their own width, the middle stretched; from a
// mirrored renderer the ends come from the other side, and the renderer is
// mirrored again afterwards. The skin's columns are three red, three green,
// two blue.
TEST_F(KTBitmapCacheTest, ThreePartsFromPlainAndMirroredRenderers)
{
    constexpr uint32_t kRed = 0xFF0000u, kGreen = 0x00FF00u, kBlue = 0x0000FFu, kBack = kCacheBackground & 0xFFFFFFu;
    const struct {
        const char* name;
        bool mirrored;
        int width;
        CSize ends;
        std::vector<std::pair<int, uint32_t>> pixels;  // column, colour
        int background;                                // pixels left as they were
    } cases[] = {
        {"plain", false, 30, CSize(3, 2), {{0, kRed}, {2, kRed}, {3, kGreen}, {27, kGreen}, {28, kBlue}, {29, kBlue}}, 0},
        {"mirrored", true, 30, CSize(3, 2), {{0, kGreen}, {1, kBlue}, {2, kBlue}, {15, kGreen}, {28, kRed}, {29, kRed}}, 0},
        {"ends wider than the rectangle", false, 4, CSize(3, 3), {{0, kRed}, {1, kGreen}, {2, kBlue}, {3, kBlue}}, 0},
        {"no middle", false, 30, CSize(4, 4), {{0, kRed}, {3, kGreen}, {4, kBack}, {25, kBack}, {26, kGreen}, {29, kBlue}},
         22 * 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTControlRenderer skin;
        ASSERT_TRUE(skin.Create(CKTControlRendererParams("T3_TEST_ENDS", CRect(0, 0, 8, 8), CRect())));
        if (c.mirrored) skin.Mirror();
        CKTBitmapCache cache;
        const CKTBitmapCache::CBitmapCacheItem* item = cache.GetItem(cache.Cache(CSize(8, 8), skin));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsMirrored() != FALSE, c.mirrored);
        EXPECT_EQ(skin.IsMirror() != FALSE, c.mirrored);
        PixelCanvas canvas(c.width, -8, kCacheBackground);
        DcOf dc(canvas.dc());
        item->Draw3Parts(dc.get(), CRect(0, 0, c.width, 8), c.ends, 0);
        for (const auto& [x, colour] : c.pixels) EXPECT_EQ(canvas.rgb(x, 4), colour) << x;
        EXPECT_EQ(canvas.count(kBack), c.background);
    }
}
