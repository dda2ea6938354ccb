/*
 * Paints drop shadows around rectangles on a white 40 x 40 canvas and checks where they fall, how
 * they are cached and which of two drawing paths is taken. Two flags in globalData choose the
 * path: layered windows on a platform that is not legacy send right-hand shadows through the
 * renderer, and the other combinations tested draw strips by hand. Scene switches layered windows
 * off for its lifetime, so most tests see the manual path. The last test sets both flags itself
 * and uses the plain DrawScene.
 */
#include <gtest/gtest.h>

#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "tests/toolkit/core/DrawScene.h"

namespace draw_manager_shadow_test {

using DM = CKTDrawManager;
using marlevo::testkit::PixelCanvas;

namespace {
constexpr uint32_t kWhite = 0x00FFFFFFu;

// Draws shadows by hand: without layered windows the renderer is not used.
struct Scene : DrawScene {
    // The old flag is stored in the initializer list, before the body overwrites it. Scenes that
    // live side by side are destroyed in reverse order, so the first one puts the original value
    // back last.
    explicit Scene(BOOL layered = FALSE) : DrawScene(40, 40, kWhite), m_layered(globalData.bLayeredWindows)
    {
        globalData.bLayeredWindows = layered;
    }
    ~Scene() { globalData.bLayeredWindows = m_layered; }

private:
    BOOL m_layered;
};
}  // namespace

TEST(DrawManagerShadow, NothingForNoDepthOrADepthAsWideAsTheRectangle)
{
    // The rectangle is 10 wide, so 10 is the first depth that is too large. Such a call still
    // reports success and leaves all 40 x 40 = 1600 pixels white.
    for (int depth : {0, 10, 12}) {
        Scene s;
        EXPECT_TRUE(s.dm.PaintShadow(CRect(5, 5, 15, 25), depth, 100, 50, nullptr, nullptr));
        EXPECT_EQ(s.canvas.count(kWhite), 1600) << "depth " << depth;
    }
}

TEST(DrawManagerShadow, PaintsBelowAndBesideAndFillsTheCaches)
{
    Scene s;
    CBitmap bottom, side;
    // The rectangle ends before column and row 25, so a depth of 4 shades columns and rows 25 to
    // 28 and leaves 29 white.
    ASSERT_TRUE(s.dm.PaintShadow(CRect(5, 5, 25, 25), 4, 100, 40, &bottom, &side));
    EXPECT_TRUE(s.canvas.rectIs(CRect(5, 5, 25, 25), kWhite)) << "the rectangle itself is not shaded";
    EXPECT_NE(s.canvas.rgb(26, 15), kWhite) << "beside";
    EXPECT_NE(s.canvas.rgb(15, 25), kWhite) << "right below";
    EXPECT_NE(s.canvas.rgb(15, 28), kWhite) << "down to the depth";
    EXPECT_EQ(s.canvas.rgb(15, 29), kWhite);
    EXPECT_EQ(s.canvas.rgb(2, 15), kWhite) << "nothing on the left for a right-side shadow";
    // On white a darker pixel has a smaller blue byte, so this compares the column at the edge
    // with the outermost one.
    EXPECT_LT(s.canvas.rgb(25, 15) & 0xFF, s.canvas.rgb(28, 15) & 0xFF) << "darkest next to the rectangle";
    ASSERT_NE(bottom.GetSafeHandle(), nullptr);
    ASSERT_NE(side.GetSafeHandle(), nullptr);
    BITMAP bm{};
    side.GetObject(sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 5);
    // The strip covers the 20 rows of the rectangle plus the depth of 4.
    EXPECT_EQ(bm.bmHeight, 24);

    // A second call with the same parameters only copies the cached strips:
    // the shadow comes back exactly, not darkened twice.
    const uint32_t shaded = s.canvas.rgb(26, 15);
    // An unchanged handle shows that the second call reused the strip and did not make a new one.
    const HGDIOBJ sideHandle = side.GetSafeHandle();
    ASSERT_TRUE(s.dm.PaintShadow(CRect(5, 5, 25, 25), 4, 100, 40, &bottom, &side));
    EXPECT_EQ(s.canvas.rgb(26, 15), shaded);
    EXPECT_EQ(side.GetSafeHandle(), sideHandle);
}

TEST(DrawManagerShadow, CacheIsKeyedByEverythingThatChangesThePixels)
{
    Scene s;
    // The same two caches serve all three calls, while each call paints on a clean canvas, so
    // differences come from the cache and not from earlier shading.
    CBitmap bottom, side;
    ASSERT_TRUE(s.dm.PaintShadow(CRect(5, 5, 25, 25), 4, 100, 40, &bottom, &side));
    // A taller rectangle needs longer strips: the cache is repainted, not stretched.
    Scene other;
    ASSERT_TRUE(other.dm.PaintShadow(CRect(5, 5, 25, 33), 4, 100, 40, &bottom, &side));
    BITMAP bm{};
    side.GetObject(sizeof bm, &bm);
    // The rectangle is now 28 high, and 28 + 4 = 32.
    EXPECT_EQ(bm.bmHeight, 32);
    // A strip of 24 rows set at the top of the rectangle, row 5, would end at row 28, so shading
    // on row 30 needs the longer one.
    EXPECT_NE(other.canvas.rgb(26, 30), kWhite);
    // Another colour repaints too.
    Scene tinted;
    // Size, depth and brightness are as before; only the colour differs, and that alone must make
    // the strips outdated.
    ASSERT_TRUE(tinted.dm.PaintShadow(CRect(5, 5, 25, 33), 4, 100, 40, &bottom, &side, RGB(255, 0, 0)));
    EXPECT_NE(tinted.canvas.rgb(26, 15), other.canvas.rgb(26, 15));
}

TEST(DrawManagerShadow, LeftShadowMirrors)
{
    Scene s;
    // The last argument selects the side. The shadow now lies in columns 6 to 9, and column 32,
    // which a right-hand shadow would cover, stays white.
    ASSERT_TRUE(s.dm.PaintShadow(CRect(10, 5, 30, 25), 4, 100, 40, nullptr, nullptr, COLORREF(-1), FALSE));
    EXPECT_NE(s.canvas.rgb(8, 15), kWhite) << "beside, on the left";
    EXPECT_EQ(s.canvas.rgb(32, 15), kWhite);
}

TEST(DrawManagerShadow, LeftShadowIsTheRightShadowMirroredPixelForPixel)
{
    // The rectangle sits in the middle of the 40-pixel canvas, so mirroring
    // about it maps column x to column 39 - x everywhere.
    for (const int depth : {1, 4, 7}) {
        // Both sides are drawn without caches, so neither can take over strips made for the other.
        Scene right, left;
        ASSERT_TRUE(right.dm.PaintShadow(CRect(10, 5, 30, 25), depth, 100, 40, nullptr, nullptr));
        ASSERT_TRUE(left.dm.PaintShadow(CRect(10, 5, 30, 25), depth, 100, 40, nullptr, nullptr, COLORREF(-1), FALSE));
        EXPECT_TRUE(left.canvas.rectIs(CRect(10, 5, 30, 25), kWhite)) << "depth " << depth;
        // Column 10 - depth is the far end of the shadow, column 3 for a depth of 7. An offset of
        // one column would leave it white.
        EXPECT_NE(left.canvas.rgb(10 - depth, 15), kWhite) << "the outermost column is shaded, depth " << depth;
        int differing = 0;
        // Compares the whole canvas, the white parts included, so stray pixels count as well as
        // wrong shades.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (left.canvas.rgb(x, y) != right.canvas.rgb(39 - x, y)) ++differing;
        EXPECT_EQ(differing, 0) << "depth " << depth;
    }
}

TEST(DrawManagerShadow, LayeredWindowsDrawRightShadowsThroughTheRenderer)
{
    // Right-hand shadows take the renderer's soft disc; left-hand ones and a
    // legacy platform keep the manual strips.
    const auto paint = [](DrawScene& scene, BOOL layered, BOOL legacy, BOOL right) {
        const BOOL savedLayered = globalData.bLayeredWindows, savedLegacy = globalData.bLegacyPlatformB;
        globalData.bLayeredWindows = layered;
        globalData.bLegacyPlatformB = legacy;
        const BOOL painted = scene.dm.PaintShadow(CRect(6, 6, 30, 30), 6, 100, 40, nullptr, nullptr, COLORREF(-1), right);
        globalData.bLayeredWindows = savedLayered;
        globalData.bLegacyPlatformB = savedLegacy;
        return painted;
    };
    // Each comparison adds 1 for a pixel that differs, so 0 means two identical pictures.
    const auto differing = [](const DrawScene& a, const DrawScene& b) {
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) count += a.canvas.rgb(x, y) != b.canvas.rgb(x, y);
        return count;
    };
    // Same rectangle, depth and colours on both canvases; the layered flag is the only difference
    // between the two calls.
    DrawScene manual(40, 40, kWhite), renderer(40, 40, kWhite);
    ASSERT_TRUE(paint(manual, FALSE, FALSE, TRUE));
    ASSERT_TRUE(paint(renderer, TRUE, FALSE, TRUE));
    EXPECT_TRUE(renderer.canvas.rectIs(CRect(6, 6, 30, 30), kWhite)) << "the rectangle itself is untouched";
    EXPECT_TRUE(renderer.canvas.rectIs(CRect(0, 0, 40, 6), kWhite)) << "nothing above";
    EXPECT_TRUE(renderer.canvas.rectIs(CRect(0, 0, 6, 40), kWhite)) << "nothing on the left";
    EXPECT_GT(differing(renderer, manual), 0) << "the renderer's shadow is not the manual one";
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/core/shadow_renderer_path.png";
    // The stored image pins down how the renderer's shadow looks, which the checks above leave
    // open. The surface is made from the canvas's own pixels, so it has to be used while the
    // canvas is alive.
    auto surface = marlevo::gdi::Surface::wrap(reinterpret_cast<uint8_t*>(renderer.canvas.bits()), 40, 40, 32, true);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*surface, golden, 2, "shadow_renderer_path"));

    // Each row holds one condition that rules the renderer out although layered windows are on.
    const struct {
        BOOL legacy, right;
        const char* why;
    } manualCases[] = {{FALSE, FALSE, "a left-hand shadow"}, {TRUE, TRUE, "a legacy platform"}};
    for (const auto& c : manualCases) {
        // Both canvases get the same side and platform and differ only in the layered flag, so
        // equal pictures prove that the flag has no effect in these cases.
        DrawScene layered(40, 40, kWhite), byHand(40, 40, kWhite);
        ASSERT_TRUE(paint(layered, TRUE, c.legacy, c.right));
        ASSERT_TRUE(paint(byHand, FALSE, c.legacy, c.right));
        EXPECT_EQ(differing(layered, byHand), 0) << c.why << " draws by hand";
    }
}

}  // namespace draw_manager_shadow_test
