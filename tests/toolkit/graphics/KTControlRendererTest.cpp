/*
 * Checks two renderers by the pixels they leave: one cuts a skin image into corners, sides and
 * interior, the other builds a shadow image of its own and draws it in the same way. Source
 * bitmaps are painted so that a colour tells which part of the image a pixel came from. They are
 * drawn onto white canvases, and the tests then look for exact colours in rectangles or compare
 * two canvases. Shadow tests also compare image handles and bytes to tell a reused image from a
 * rebuilt one. Tests that change the global drawing direction or bar colour put it back, since
 * others share it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/EdgeValues.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/graphics/KTShadowRenderer.h"
#include "toolkit/graphics/KTToolBarImages.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

// Distinct colours, so that two swapped corners cannot pass for each other.
constexpr COLORREF kCornerColours[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
constexpr COLORREF kSideColour = RGB(0, 200, 200);
constexpr COLORREF kInteriorColour = RGB(90, 90, 90);
// Opaque white. The checks ask for 0xFFFFFF, the same colour without its top byte.
constexpr uint32_t kPaper = 0xFFFFFFFFu;

// An opaque 32-bit bitmap painted by a function of the pixel; the caller deletes it.
HBITMAP PaintedBitmap(int width, int height, const std::function<COLORREF(int x, int y)>& colour)
{
    // May be null, in which case null is returned; a bitmap whose bits cannot be attached comes
    // back unpainted.
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(width, height), nullptr);
    CKTBitmapBits bits;
    if (bitmap == nullptr || !bits.AttachBitmap(bitmap)) return bitmap;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            // A COLORREF keeps red in its low byte, while a pixel of a 32-bit DIB keeps blue
            // there, so PixelOf reorders the channels. The top byte is set to 255 to make the
            // pixel opaque.
            const DWORD pixel = 0xFF000000u | PixelOf(c);
            std::memcpy(bits.Row(y) + x * 4, &pixel, 4);
        }
    return bitmap;
}

// A square skin image of side n with corners of c: the four corners in
// their own colours (top-left, top-right, bottom-left, bottom-right), the
// sides in one colour, the interior in another.
COLORREF NinePieceColour(int x, int y, int n, int c)
{
    // With n = 6 and c = 2, columns 0 and 1 are left, 4 and 5 are right, and 2 and 3 lie between.
    // Corner pixels also count as side pixels, so the corners must be tested first.
    const bool left = x < c, right = x >= n - c, top = y < c, bottom = y >= n - c;
    if (top && left) return kCornerColours[0];
    if (top && right) return kCornerColours[1];
    if (bottom && left) return kCornerColours[2];
    if (bottom && right) return kCornerColours[3];
    if (left || right || top || bottom) return kSideColour;
    return kInteriorColour;
}

// Owns the bitmap, while the renderer draws from a copy. The bitmap is declared first because
// members are built in that order and the constructor body hands it to Create.
struct Skin {
    HBITMAP bitmap;
    CKTControlRenderer renderer;
    Skin(int n, int c, BOOL flip = FALSE)
        : bitmap(PaintedBitmap(n, n, [=](int x, int y) { return NinePieceColour(x, y, n, c); }))
    {
        const CKTControlRendererParams params(bitmap, CKTControlRendererParams::kNoTransparentColor, CRect(0, 0, n, n),
                                              CRect(c, c, c, c));
        EXPECT_TRUE(renderer.Create(params, flip));
    }
    ~Skin() { DeleteObject(bitmap); }
};

// A white canvas with a CDC attached to its device context. The canvas owns that context, so the
// destructor detaches it first; otherwise the CDC would delete a context it does not own.
struct Target {
    PixelCanvas canvas;
    CDC dc;
    Target(int width, int height) : canvas(width, -height, kPaper) { dc.Attach(canvas.dc()); }
    ~Target() { dc.Detach(); }
};

// The destination is 20 by 16. Corners stay 2 by 2, so the sides stretch to 16 across and 12 down,
// and the interior to 16 by 12. The bounds at the end show that nothing was painted left of or
// below the rectangle.
TEST(KTControlRenderer, DrawPlacesCornersAtTheirSizeAndStretchesSidesAndInterior)
{
    Skin skin(6, 2);
    Target target(24, 20);
    skin.renderer.Draw(&target.dc, CRect(2, 2, 22, 18));
    const PixelCanvas& c = target.canvas;
    EXPECT_TRUE(c.rectIs(RECT{2, 2, 4, 4}, PixelOf(kCornerColours[0])));
    EXPECT_TRUE(c.rectIs(RECT{20, 2, 22, 4}, PixelOf(kCornerColours[1])));
    EXPECT_TRUE(c.rectIs(RECT{2, 16, 4, 18}, PixelOf(kCornerColours[2])));
    EXPECT_TRUE(c.rectIs(RECT{20, 16, 22, 18}, PixelOf(kCornerColours[3])));
    for (const RECT side : {RECT{4, 2, 20, 4}, RECT{4, 16, 20, 18}, RECT{2, 4, 4, 16}, RECT{20, 4, 22, 16}})
        EXPECT_TRUE(c.rectIs(side, PixelOf(kSideColour))) << side.left << "," << side.top;
    EXPECT_TRUE(c.rectIs(RECT{4, 4, 20, 16}, PixelOf(kInteriorColour)));
    EXPECT_EQ(c.boundsExcept(0xFFFFFF).left, 2);
    EXPECT_EQ(c.boundsExcept(0xFFFFFF).bottom, 18);
}

// A corner is drawn when at least one of the two sides it touches is chosen. With right and bottom
// set, three corners appear and the top-left one does not.
TEST(KTControlRenderer, SideFlagsChooseSidesAndTheCornersTouchingThem)
{
    Skin skin(6, 2);
    Target target(20, 20);
    skin.renderer.SetSideFlags(CKTControlRenderer::kRight | CKTControlRenderer::kBottom);
    skin.renderer.DrawFrame(&target.dc, CRect(0, 0, 20, 20));
    const PixelCanvas& c = target.canvas;
    EXPECT_TRUE(c.rectIs(RECT{0, 0, 2, 2}, 0xFFFFFF)) << "top-left touches neither side";
    EXPECT_TRUE(c.rectIs(RECT{18, 0, 20, 2}, PixelOf(kCornerColours[1])));
    EXPECT_TRUE(c.rectIs(RECT{0, 18, 2, 20}, PixelOf(kCornerColours[2])));
    EXPECT_TRUE(c.rectIs(RECT{18, 2, 20, 18}, PixelOf(kSideColour)));
    EXPECT_TRUE(c.rectIs(RECT{0, 2, 2, 18}, 0xFFFFFF)) << "no left side";
    EXPECT_TRUE(c.rectIs(RECT{2, 2, 18, 18}, 0xFFFFFF)) << "the frame has no interior";
}

// Two corners of 2 take up the whole width of 4 and leave no room for a side. All 64 pixels of the
// canvas must still be white.
TEST(KTControlRenderer, ADestinationNoLargerThanTheCornersGetsNoFrame)
{
    Skin skin(6, 2);
    Target target(8, 8);
    skin.renderer.DrawFrame(&target.dc, CRect(0, 0, 4, 4));
    EXPECT_EQ(target.canvas.count(0xFFFFFF), 64);
}

TEST(KTControlRenderer, FramesStackedDownwardsAreSelectedAndIndexesPastThemDrawNothing)
{
    constexpr COLORREF kFrames[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    // One image of 4 by 12 holding three frames of 4 by 4. The image list sees a single image
    // because it counts across the width, so the frame index has to be turned into an offset
    // downwards.
    HBITMAP strip = PaintedBitmap(4, 12, [&](int, int y) { return kFrames[y / 4]; });
    CKTControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(CKTControlRendererParams(strip, CKTControlRendererParams::kNoTransparentColor,
                                                         CRect(0, 0, 4, 4), CRect(1, 1, 1, 1))));
    ASSERT_EQ(renderer.GetImages().GetCount(), 1);
    for (UINT index = 0; index < 3; ++index) {
        Target target(10, 10);
        renderer.Draw(&target.dc, CRect(0, 0, 10, 10), index);
        // A frame has one colour, so all 100 pixels must match; a stray row from a neighbouring
        // frame would lower the count.
        EXPECT_EQ(target.canvas.count(PixelOf(kFrames[index])), 100) << "frame " << index;
    }
    // 3 is the first index past the frames. The two huge values test the arithmetic: multiplied by
    // the frame height of 4 in 32 bits, both wrap to -4, which a check of the offset alone could
    // take for a place in the image.
    for (UINT index : {3u, 4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        Target target(10, 10);
        renderer.Draw(&target.dc, CRect(0, 0, 10, 10), index);
        renderer.FillInterior(&target.dc, CRect(0, 0, 10, 10), 0, 0, index);
        EXPECT_EQ(target.canvas.count(0xFFFFFF), 100) << "index " << index << " is past the frames";
    }
    // Scaling keeps every stacked frame, each scaled on its own.
    ASSERT_TRUE(renderer.ScaleImages(2.0));
    for (UINT index = 0; index < 3; ++index) {
        Target target(10, 10);
        renderer.Draw(&target.dc, CRect(0, 0, 10, 10), index);
        // Scaling the strip as a whole would blend the rows where two frames meet, and the count
        // would then fall below 100.
        EXPECT_EQ(target.canvas.count(PixelOf(kFrames[index])), 100) << "scaled frame " << index;
    }
    DeleteObject(strip);

    // Images side by side: an index past the list draws nothing either.
    HBITMAP row = PaintedBitmap(8, 4, [&](int x, int) { return kFrames[x / 4]; });
    // The same renderer is created again from another bitmap and must drop the strip. Here the
    // list has two images, and the index picks between them.
    ASSERT_TRUE(renderer.Create(CKTControlRendererParams(row, CKTControlRendererParams::kNoTransparentColor,
                                                         CRect(0, 0, 4, 4), CRect(1, 1, 1, 1))));
    ASSERT_EQ(renderer.GetImages().GetCount(), 2);
    Target second(10, 10), past(10, 10);
    renderer.Draw(&second.dc, CRect(0, 0, 10, 10), 1);
    renderer.Draw(&past.dc, CRect(0, 0, 10, 10), 2);
    EXPECT_EQ(second.canvas.count(PixelOf(kFrames[1])), 100);
    EXPECT_EQ(past.canvas.count(0xFFFFFF), 100);
    DeleteObject(row);
}

// A failed load must leave no trace: no rectangle is kept, and drawing paints nothing. Empty
// parameters are different, since Create succeeds although there is no image, so its result alone
// does not say that there is something to draw.
TEST(KTControlRenderer, CreateAnswersFalseWhenANamedImageDidNotLoad)
{
    CKTControlRenderer renderer;
    EXPECT_FALSE(renderer.Create(CKTControlRendererParams("NO_SUCH_SKIN", CRect(0, 0, 8, 8), CRect(2, 2, 2, 2))));
    EXPECT_FALSE(renderer.IsValid());
    EXPECT_TRUE(renderer.GetParams().m_rectImage.IsRectEmpty()) << "the renderer stays empty";
    EXPECT_FALSE(renderer.Create(CKTControlRendererParams(4711u, CRect(0, 0, 8, 8), CRect(2, 2, 2, 2))));
    Target target(10, 10);
    renderer.Draw(&target.dc, CRect(0, 0, 10, 10));
    EXPECT_EQ(target.canvas.count(0xFFFFFF), 100);

    EXPECT_TRUE(renderer.Create(CKTControlRendererParams())) << "nothing named: nothing to load";
    EXPECT_FALSE(renderer.IsValid());
}

// Margins of 4, 10, 4 and 27 in an image of 10 by 40 leave the interior (4, 10, 6, 13). The flip
// swaps the top and bottom margins and turns rows 10 to 13 into 40 - 13 = 27 to 40 - 10 = 30.
TEST(KTControlRenderer, CreateCompletesSidesAndInteriorAndFlipsVertically)
{
    HBITMAP bitmap = PaintedBitmap(10, 40, [](int, int y) { return y < 4 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
    CKTControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(CKTControlRendererParams(bitmap, CKTControlRendererParams::kNoTransparentColor,
                                                         CRect(0, 0, 10, 40), CRect(4, 10, 4, 27)),
                                TRUE));
    EXPECT_EQ(renderer.GetParams().m_rectCorners, CRect(4, 27, 4, 10));
    EXPECT_EQ(renderer.GetParams().m_rectSides, CRect(4, 27, 4, 10)) << "sides of 0 take the corners";
    EXPECT_EQ(renderer.GetParams().m_rectInter, CRect(4, 27, 6, 30)) << "(4, 10, 6, 13) flipped in a height of 40";
    Target target(10, 40);
    renderer.FillInterior(&target.dc, CRect(0, 0, 10, 40), CKTToolBarImages::kNear, CKTToolBarImages::kNear);
    // Near alignment places the interior at its own size instead of stretching it, so its 2 by 3
    // pixels are all that is painted.
    EXPECT_EQ(target.canvas.count(PixelOf(RGB(0, 0, 255))), 2 * 3);
    Target whole(10, 40);
    renderer.Draw(&whole.dc, CRect(0, 0, 10, 40));
    EXPECT_TRUE(whole.canvas.rectIs(RECT{0, 36, 10, 40}, PixelOf(RGB(255, 0, 0)))) << "the red top is now the bottom";
    DeleteObject(bitmap);
}

// Mirror returns the new state, so a second call answers FALSE and restores the skin.
TEST(KTControlRenderer, MirrorTogglesAndCopyToRefusesItself)
{
    Skin skin(6, 2);
    EXPECT_TRUE(skin.renderer.Mirror());
    Target mirrored(12, 12);
    skin.renderer.Draw(&mirrored.dc, CRect(0, 0, 12, 12));
    EXPECT_TRUE(mirrored.canvas.rectIs(RECT{0, 0, 2, 2}, PixelOf(kCornerColours[0])))
        << "a mirrored skin still puts each corner in its place";
    EXPECT_FALSE(skin.renderer.Mirror());
    EXPECT_FALSE(skin.renderer.CopyTo(skin.renderer));
    CKTControlRenderer copy;
    // Set to something other than the default, so that the check after the copy proves the flags
    // were overwritten.
    copy.SetSideFlags(1);
    ASSERT_TRUE(skin.renderer.CopyTo(copy));
    EXPECT_EQ(copy.GetSideFlags(), DWORD(CKTControlRenderer::kAllSides));
    Target a(12, 12), b(12, 12);
    skin.renderer.Draw(&a.dc, CRect(0, 0, 12, 12));
    copy.Draw(&b.dc, CRect(0, 0, 12, 12));
    // The tolerance is 0 and no pixel may differ: a copy draws exactly as its source.
    EXPECT_EQ(marlevo::testkit::CompareImages(*marlevo::gdi::BitmapSurface(a.canvas.bitmap()),
                                              *marlevo::gdi::BitmapSurface(b.canvas.bitmap()), 0)
                  .mismatches,
              0);
}

TEST(KTControlRenderer, ReloadReadsTheSourceAgainAndKeepsMirrorAndScale)
{
    HBITMAP bitmap = PaintedBitmap(4, 4, [](int x, int) { return x < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
    CKTControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(CKTControlRendererParams(bitmap, CKTControlRendererParams::kNoTransparentColor,
                                                         CRect(0, 0, 4, 4), CRect(1, 1, 1, 1))));
    ASSERT_TRUE(renderer.Mirror());
    ASSERT_TRUE(renderer.ScaleImages(2.0));
    // The source changes in place: its left half turns green.
    CKTBitmapBits bits;
    // Writes into the caller's bitmap, not into the renderer's copy, so the change shows only
    // after a reload. The reload must then apply the mirror and the scale of 2 again to the fresh
    // image.
    ASSERT_TRUE(bits.AttachBitmap(bitmap));
    const DWORD green = 0xFF000000u | PixelOf(RGB(0, 255, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) std::memcpy(bits.Row(y) + x * 4, &green, 4);
    renderer.ReloadImages();
    EXPECT_TRUE(renderer.IsMirror());
    EXPECT_EQ(renderer.GetParams().m_rectImage, CRect(0, 0, 8, 8)) << "still scaled";
    Target target(8, 8);
    renderer.FillInterior(&target.dc, CRect(0, 0, 8, 8), CKTToolBarImages::kNear, CKTToolBarImages::kNear);
    // The interior (2, 2, 6, 6) of the scaled image, reflected: blue, then the new green (resampling
    // softens where they meet).
    const uint32_t first = target.canvas.rgb(0, 0), last = target.canvas.rgb(3, 0);
    // Shift 0 is blue, 8 is green and 16 is red. The test compares channels with each other
    // because scaling blends blue and green where they meet, so exact colours cannot be expected.
    auto channel = [](uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); };
    EXPECT_GT(channel(first, 0), channel(first, 8)) << "mirrored: blue comes first";
    EXPECT_GT(channel(last, 8), channel(last, 0)) << "then green";
    EXPECT_LT(channel(last, 16), 32) << "the old red is gone";
    DeleteObject(bitmap);

    CKTControlRenderer empty;
    empty.ReloadImages();
    EXPECT_FALSE(empty.IsValid()) << "nothing held, nothing reloaded";
}

// The renderer still knows the source only by a handle that is now dead. The reload must find this
// out before it gives up the old image, and must leave mirror state and margins alone as well.
TEST(KTControlRenderer, AReloadWhoseSourceIsGoneKeepsTheSkin)
{
    HBITMAP bitmap = PaintedBitmap(4, 4, [](int x, int) { return x < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
    CKTControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(CKTControlRendererParams(bitmap, CKTControlRendererParams::kNoTransparentColor,
                                                         CRect(0, 0, 4, 4), CRect(1, 1, 1, 1))));
    ASSERT_TRUE(renderer.Mirror());
    // Taken after the mirroring, so the comparison at the end also shows that the image is still
    // reflected.
    Target before(8, 8);
    renderer.Draw(&before.dc, CRect(0, 0, 8, 8));
    // The caller is done with its bitmap: the renderer holds its own copy.
    DeleteObject(bitmap);
    renderer.ReloadImages();
    ASSERT_TRUE(renderer.IsValid()) << "the skin is not emptied";
    EXPECT_TRUE(renderer.IsMirror());
    EXPECT_EQ(renderer.GetParams().m_rectCorners, CRect(1, 1, 1, 1));
    Target after(8, 8);
    renderer.Draw(&after.dc, CRect(0, 0, 8, 8));
    EXPECT_EQ(marlevo::testkit::CompareImages(*marlevo::gdi::BitmapSurface(before.canvas.bitmap()),
                                              *marlevo::gdi::BitmapSurface(after.canvas.bitmap()), 0)
                  .mismatches,
              0);
}

// A clockwise quarter turn: 8 by 4 becomes 4 by 8, and the margins move with their edges. The left
// margin of 2 goes to the top, the right one of 3 to the bottom, and the two red columns become
// the two top rows.
TEST(KTControlRenderer, RotateTurnsTheImageAndItsMargins)
{
    HBITMAP bitmap = PaintedBitmap(8, 4, [](int x, int) { return x < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
    CKTControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(CKTControlRendererParams(bitmap, CKTControlRendererParams::kNoTransparentColor,
                                                         CRect(0, 0, 8, 4), CRect(2, 1, 3, 1))));
    renderer.Rotate(TRUE);
    EXPECT_EQ(renderer.GetParams().m_rectImage, CRect(0, 0, 4, 8));
    EXPECT_EQ(renderer.GetParams().m_rectCorners, CRect(1, 2, 1, 3)) << "(l, t, r, b) becomes (b, l, t, r)";
    Target target(4, 8);
    renderer.FillInterior(&target.dc, CRect(0, 0, 4, 8), CKTToolBarImages::kNear, CKTToolBarImages::kNear);
    Target whole(4, 8);
    renderer.Draw(&whole.dc, CRect(0, 0, 4, 8));
    EXPECT_TRUE(whole.canvas.rectIs(RECT{0, 0, 4, 2}, PixelOf(RGB(255, 0, 0)))) << "the red left went to the top";
    EXPECT_TRUE(whole.canvas.rectIs(RECT{0, 2, 4, 8}, PixelOf(RGB(0, 0, 255))));
    DeleteObject(bitmap);
}

// Scaling by 1.5 turns a side of 8 into 12, corners of 2 into 3 and the interior (2, 2, 6, 6) into
// (3, 3, 9, 9). A skin built with those sizes from the start serves as the reference. A factor of
// 1.0 is answered with FALSE, as there is nothing to do.
TEST(KTControlRenderer, ScaledSkinMatchesOneMadeFromAStripDrawnAtThatScale)
{
    Skin scaled(8, 2);
    EXPECT_FALSE(scaled.renderer.ScaleImages(1.0));
    ASSERT_TRUE(scaled.renderer.ScaleImages(1.5));
    EXPECT_TRUE(scaled.renderer.IsScaled());
    EXPECT_EQ(scaled.renderer.GetParams().m_rectImage, CRect(0, 0, 12, 12));
    EXPECT_EQ(scaled.renderer.GetParams().m_rectCorners, CRect(3, 3, 3, 3));
    EXPECT_EQ(scaled.renderer.GetParams().m_rectSides, CRect(3, 3, 3, 3));
    EXPECT_EQ(scaled.renderer.GetParams().m_rectInter, CRect(3, 3, 9, 9));

    Skin drawnAtScale(12, 3);
    Target a(40, 30), b(40, 30);
    scaled.renderer.Draw(&a.dc, CRect(0, 0, 40, 30));
    drawnAtScale.renderer.Draw(&b.dc, CRect(0, 0, 40, 30));
    // Resampling softens the edges between pieces by a pixel; the pieces
    // themselves must be the same.
    const auto diff = marlevo::testkit::CompareImages(*marlevo::gdi::BitmapSurface(a.canvas.bitmap()),
                                                      *marlevo::gdi::BitmapSurface(b.canvas.bitmap()), 40);
    // At most 60 of the 1200 pixels may differ by more than the tolerance of 40, which leaves room
    // for soft seams but not for a misplaced piece.
    EXPECT_LE(diff.mismatches, 40 * 30 / 20) << "max delta " << diff.maxDelta;
    // Points well inside the four corners, the top and left sides and the interior, away from the
    // seams, so a tighter allowance of 24 per channel can be used there.
    for (const POINT probe : {POINT{1, 1}, POINT{38, 1}, POINT{1, 28}, POINT{38, 28}, POINT{20, 1}, POINT{1, 15},
                              POINT{20, 15}}) {
        const uint32_t got = a.canvas.rgb(probe.x, probe.y), want = b.canvas.rgb(probe.x, probe.y);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 24)
                << "at " << probe.x << "," << probe.y;
    }
}

// ---- shadow renderer ----

std::vector<BYTE> PixelsOf(HBITMAP bitmap)
{
    // Copies the bytes out, so a picture can still be compared after the renderer has replaced its
    // image. A null or unreadable bitmap gives an empty vector.
    CKTBitmapBits bits;
    std::vector<BYTE> bytes;
    if (bitmap == nullptr || !bits.AttachBitmap(bitmap)) return bytes;
    for (int y = 0; y < bits.Height(); ++y) bytes.insert(bytes.end(), bits.Row(y), bits.Row(y) + bits.RowBytes());
    return bytes;
}

// A shadow image for depth d is a square of 2 * d + 1: corners of d around a single middle pixel.
// Depth 1 is built as if it were 3, which gives a side of 7, corners of 3 and the interior (3, 3,
// 4, 4).
TEST(KTShadowRenderer, SmallDepthsShareTheSmallestImage)
{
    CKTShadowRenderer shadow;
    EXPECT_EQ(shadow.GetSideFlags(), DWORD(CKTControlRenderer::kRight | CKTControlRenderer::kBottom));
    // The plain renderer accepts these same empty parameters; the shadow renderer refuses them,
    // and its image comes from BuildShadow.
    EXPECT_FALSE(shadow.Create(CKTControlRendererParams()));
    EXPECT_FALSE(shadow.BuildShadow(0, RGB(0, 0, 0), 0, 100, FALSE, 1.0, 0.25));
    EXPECT_FALSE(shadow.BuildShadow(4, RGB(0, 0, 0), 0, 0, FALSE, 1.0, 0.25));
    ASSERT_TRUE(shadow.BuildShadow(1, RGB(0, 0, 0), 0, 100, FALSE, 1.0, 0.25));
    EXPECT_EQ(shadow.GetParams().m_rectImage, CRect(0, 0, 7, 7));
    EXPECT_EQ(shadow.GetParams().m_rectCorners, CRect(3, 3, 3, 3));
    EXPECT_EQ(shadow.GetParams().m_rectInter, CRect(3, 3, 4, 4));
}

// A depth beyond the largest shadow is that shadow: the image, the frame's
// layout and the remembered request agree, so the next same request reuses
// the image. No depth at or below 0 builds anything.
TEST(KTShadowRenderer, DepthsAreHeldToTheLargestShadow)
{
    const int largest = CKTDrawManager::kMaxShadowDepth;
    // Two depths beyond the limit are added to the shared edge values, which are then all run
    // through the same checks.
    std::vector<marlevo::testkit::edge::Edge<int>> depths{{"1025", largest + 1}, {"4096", 4096}};
    for (const auto& edge : marlevo::testkit::edge::kInts) depths.push_back(edge);
    for (const auto& depth : depths) {
        SCOPED_TRACE(depth.name);
        CKTShadowRenderer shadow;
        if (depth.value <= 0) {
            EXPECT_FALSE(shadow.BuildShadow(depth.value, RGB(0, 0, 0), 0, 100, FALSE, 1.0, 0.25));
            EXPECT_FALSE(shadow.GetImages().IsValid());
            continue;
        }
        ASSERT_TRUE(shadow.BuildShadow(depth.value, RGB(0, 0, 0), 0, 100, FALSE, 1.0, 0.25));
        // The image has a lower limit of 3, but the remembered depth does not: after a request for
        // 1, GetDepth answers 1 while the image has the size for 3. The upper limit applies to
        // both.
        const int d = std::clamp(depth.value, 3, largest);
        EXPECT_EQ(shadow.GetDepth(), std::min(depth.value, largest));
        EXPECT_EQ(shadow.GetParams().m_rectImage, CRect(0, 0, 2 * d + 1, 2 * d + 1));
        EXPECT_EQ(shadow.GetImages().GetCount(), 1);
        const HBITMAP image = shadow.GetImages().GetImageWell();
        ASSERT_TRUE(shadow.BuildShadow(depth.value, RGB(0, 0, 0), 0, 100, FALSE, 1.0, 0.25));
        EXPECT_EQ(shadow.GetImages().GetImageWell(), image) << "the same request reuses the image";
    }
}

TEST(KTShadowRenderer, RebuiltWhenAnythingShapingThePixelsChanges)
{
    KTGLOBAL_DATA& global = KTGetGlobalData();
    // The bar colour is shared by the whole program, so it is saved here and put back at the end.
    const COLORREF savedFace = global.clrBarFace;
    global.clrBarFace = RGB(200, 40, 40);
    CKTShadowRenderer shadow;
    ASSERT_TRUE(shadow.BuildShadow(5, static_cast<COLORREF>(-1), 0, 100, FALSE, 1.0, 0.25));
    const HBITMAP first = shadow.GetImages().GetImageWell();
    // The pixels are kept as well as the handle, because GDI may give a new bitmap the value of a
    // deleted one; the bytes tell whether the picture itself changed.
    const std::vector<BYTE> pixels = PixelsOf(first);

    ASSERT_TRUE(shadow.BuildShadow(5, static_cast<COLORREF>(-1), 0, 100, FALSE, 1.0, 0.25));
    EXPECT_EQ(shadow.GetImages().GetImageWell(), first) << "the same request reuses the image";

    // The function changes what is not passed as an argument. In the bar colour case the request
    // is the same to the letter, since -1 stands for that colour, and a cache that compared
    // arguments alone would return the old shadow.
    struct Change {
        const char* what;
        std::function<void()> apply;
        double sharpness, colorFactor;
    };
    const Change changes[] = {
        {"sharpness", [] {}, 3.0, 0.25},
        {"colour factor", [] {}, 1.0, 0.75},
        {"bar face colour behind -1", [&] { global.clrBarFace = RGB(40, 40, 200); }, 1.0, 0.25},
    };
    for (const Change& change : changes) {
        // From the first shadow each time.
        global.clrBarFace = RGB(200, 40, 40);
        ASSERT_TRUE(shadow.BuildShadow(5, static_cast<COLORREF>(-1), 0, 100, FALSE, 1.0, 0.25));
        // Returning to the first request must give the first bytes again, so that the difference
        // found below comes from this one change.
        ASSERT_EQ(PixelsOf(shadow.GetImages().GetImageWell()), pixels);
        change.apply();
        ASSERT_TRUE(shadow.BuildShadow(5, static_cast<COLORREF>(-1), 0, 100, FALSE, change.sharpness,
                                       change.colorFactor));
        EXPECT_NE(PixelsOf(shadow.GetImages().GetImageWell()), pixels) << change.what;
    }

    // The mirror request counts when the lists run right to left.
    global.clrBarFace = RGB(200, 40, 40);
    // The direction is a static switch for the lists. With it on, the two requests below differ in
    // the mirror argument alone, and the second must still rebuild the image.
    CKTToolBarImages::SetRightToLeft(TRUE);
    ASSERT_TRUE(shadow.BuildShadow(5, static_cast<COLORREF>(-1), 0, 100, FALSE, 1.0, 0.25));
    EXPECT_FALSE(shadow.IsMirror());
    ASSERT_TRUE(shadow.BuildShadow(5, static_cast<COLORREF>(-1), 0, 100, TRUE, 1.0, 0.25));
    EXPECT_TRUE(shadow.IsMirror()) << "a new mirror request is not answered from the cache";
    CKTToolBarImages::SetRightToLeft(FALSE);
    global.clrBarFace = savedFace;
}

// With depth 4 on a canvas of 30 the shadow is a strip 4 wide at the edge. The rectangles cover
// rows 8 to 22 to stay clear of the corners. Right-to-left drawing moves the strip to the left
// edge, and a mirrored image brings it back to the right.
TEST(KTShadowRenderer, RightToLeftShadowsFallToTheLeftUnlessMirrored)
{
    CKTToolBarImages::SetRightToLeft(TRUE);
    CKTShadowRenderer shadow;
    ASSERT_TRUE(shadow.BuildShadow(4, RGB(0, 0, 0), 0, 100, FALSE, 1.0, 0.25));
    Target target(30, 30);
    shadow.Draw(&target.dc, CRect(0, 0, 30, 30));
    EXPECT_FALSE(target.canvas.rectIs(RECT{0, 8, 4, 22}, 0xFFFFFF)) << "the left edge carries the shadow";
    EXPECT_TRUE(target.canvas.rectIs(RECT{26, 8, 30, 22}, 0xFFFFFF)) << "the right edge does not";
    EXPECT_FALSE(target.canvas.rectIs(RECT{8, 26, 22, 30}, 0xFFFFFF)) << "the bottom still does";

    CKTShadowRenderer mirrored;
    ASSERT_TRUE(mirrored.BuildShadow(4, RGB(0, 0, 0), 0, 100, TRUE, 1.0, 0.25));
    ASSERT_TRUE(mirrored.IsMirror());
    Target plain(30, 30);
    mirrored.Draw(&plain.dc, CRect(0, 0, 30, 30));
    EXPECT_TRUE(plain.canvas.rectIs(RECT{0, 8, 4, 22}, 0xFFFFFF)) << "a mirrored image draws as built";
    EXPECT_FALSE(plain.canvas.rectIs(RECT{26, 8, 30, 22}, 0xFFFFFF));
    CKTToolBarImages::SetRightToLeft(FALSE);
}

TEST(KTShadowRenderer, HalfOpaqueOrMoreFillsTheInnerCornerToo)
{
    CKTShadowRenderer shadow;
    ASSERT_TRUE(shadow.BuildShadow(4, RGB(0, 0, 0), 0, 100, FALSE, 1.0, 0.25));
    const CRect rect(0, 0, 30, 30);
    // The square from 22 to 26 both ways, diagonally inside the 4 by 4 corner of the shadow. It
    // belongs to neither side strip, so it stays white unless it is filled on purpose.
    const RECT innerCorner{30 - 8, 30 - 8, 30 - 4, 30 - 4};
    Target frameOnly(30, 30), withCorner(30, 30);
    // 127 and 128 lie on either side of the threshold: the inner corner is filled from 128
    // upwards.
    shadow.Draw(&frameOnly.dc, rect, 0, 127);
    shadow.Draw(&withCorner.dc, rect, 0, 128);
    EXPECT_TRUE(frameOnly.canvas.rectIs(innerCorner, 0xFFFFFF));
    EXPECT_FALSE(withCorner.canvas.rectIs(innerCorner, 0xFFFFFF));
    EXPECT_TRUE(withCorner.canvas.rectIs(RECT{0, 0, 4, 4}, 0xFFFFFF)) << "no top-left corner by default";
    EXPECT_FALSE(withCorner.canvas.rectIs(RECT{26, 26, 30, 30}, 0xFFFFFF));

    // The copy takes over the depth too. A plain renderer has no place for it, so copying into one
    // is refused.
    CKTShadowRenderer copy;
    EXPECT_TRUE(shadow.CopyTo(copy));
    EXPECT_EQ(copy.GetDepth(), 4);
    CKTControlRenderer plain;
    EXPECT_FALSE(shadow.CopyTo(plain)) << "only a shadow renderer takes a shadow";
}

}  // namespace
