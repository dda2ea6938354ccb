// Toolbar images from SVG documents: loaded before their PNG twin, drawn
// from their source at any size, greyed when disabled, and a damaged
// document giving way to the twin.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTToolBarImages.h"

using marlevo::testkit::PixelCanvas;

namespace {

// The first resource exists as an SVG document and as a PNG, the second as a damaged document with
// a PNG to fall back on.
constexpr UINT kGlyphs = 930, kDamaged = 931;
// Colours are written 0xRRGGBB, the order in which PixelCanvas::rgb returns them.
constexpr uint32_t kInset = 0xC02080u, kFull = 0x2080C0u, kTwinRed = 0xFF0000u;

// Draws one image at the size into a white canvas of that size.
std::unique_ptr<PixelCanvas> Drawn(CKTToolBarImages& images, int index, int side, BOOL disabled = FALSE)
{
    auto canvas = std::make_unique<PixelCanvas>(side, -side, 0xFFFFFFFFu);
    ImageDrawContext context;
    // When BeginDraw fails the canvas stays white and the caller's colour check reports it.
    // EndDraw is only called after a BeginDraw that succeeded.
    if (images.BeginDraw(context, CSize(side, side))) {
        images.DrawAt(canvas->dc(), 0, 0, index, FALSE, disabled);
        images.EndDraw(context);
    }
    return canvas;
}

}  // namespace

TEST(KTToolBarImagesSvgTest, AnSvgResourceLoadsWhenAskedForAndDrawsFromItsSource)
{
    // Declared first so that it is destroyed last, after the lists and canvases that draw on it.
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    CKTToolBarImages images;
    images.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(images.LoadById(kGlyphs, MarlevoResources_toolbartests(), FALSE, "svg"));
    EXPECT_EQ(images.GetCount(), 2) << "two glyphs, not the twin's one picture";
    EXPECT_EQ(images.GetSvgCount(), 2);
    EXPECT_TRUE(images.IsAllSvg());
    EXPECT_EQ(images.GetBitsPerPixel(), 32);
    // The list keeps its size of 16 throughout; 24 and 32 check that the drawing follows the
    // requested size with sharp edges.
    for (const int side : {16, 24, 32}) {
        SCOPED_TRACE(side);
        const auto inset = Drawn(images, 0, side);
        EXPECT_EQ(inset->rgb(side / 2, side / 2), kInset);
        EXPECT_EQ(inset->rgb(0, 0), 0xFFFFFFu) << "the inset's margin, scaled";
        // For sides of 16, 24 and 32 the margin is 2, 3 and 4 pixels. The pixel on the margin's
        // corner must have the full colour and the one before it must still be paper.
        const int margin = side * 2 / 16;
        EXPECT_EQ(inset->rgb(margin, margin), kInset) << "the inset starts at 2/16 of the side";
        EXPECT_EQ(inset->rgb(margin - 1, margin - 1), 0xFFFFFFu);
        const auto full = Drawn(images, 1, side);
        EXPECT_EQ(full->rgb(0, 0), kFull);
        EXPECT_EQ(full->rgb(side - 1, side - 1), kFull);
    }
    // Disabled: grey, at alpha 100 over the white paper.
    const auto disabled = Drawn(images, 1, 16, TRUE);
    const uint32_t pixel = disabled->rgb(8, 8);
    const int red = int(pixel >> 16) & 0xFF, green = int(pixel >> 8) & 0xFF, blue = int(pixel) & 0xFF;
    // The source colour has the channels 0x20, 0x80 and 0xC0, far apart. A sum of 2 only leaves
    // room for rounding.
    EXPECT_LE(std::abs(red - green) + std::abs(green - blue), 2) << std::hex << pixel;
    // Even black at alpha 100 over white leaves 255 * (255 - 100) / 255 = 155, so no grey drawn at
    // that alpha can be darker. The 2 is for rounding.
    EXPECT_GT(red, 255 * 155 / 255 - 2) << "mostly paper";
    EXPECT_LT(red, 255);
    // A shadow of an SVG image draws nothing and succeeds.
    PixelCanvas shadow(16, -16, 0xFFFFFFFFu);
    ImageDrawContext context;
    ASSERT_TRUE(images.BeginDraw(context, CSize(16, 16)));
    EXPECT_TRUE(images.DrawAt(shadow.dc(), 0, 0, 1, FALSE, FALSE, FALSE, TRUE));
    images.EndDraw(context);
    // All 256 pixels are still white, which shows that the TRUE returned above did not come with
    // any drawing.
    EXPECT_EQ(shadow.count(0xFFFFFFu), 16 * 16);
    // Greying the list greys its sources.
    images.MakeGrayscale(1.0);
    const uint32_t grey = Drawn(images, 1, 16)->rgb(8, 8);
    EXPECT_EQ(grey >> 16, grey & 0xFF) << std::hex << grey;
    EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
}

// The strip's cells are drawn afresh from the sources (after something
// painted over the strip's own pixels).
TEST(KTToolBarImagesSvgTest, RebuildingFromTheSourcesRedrawsEveryCellOfTheStrip)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    CKTToolBarImages images;
    images.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(images.LoadById(kGlyphs, MarlevoResources_toolbartests(), FALSE, "svg"));
    CKTBitmapBits strip;
    // This attaches to the list's own bitmap and not to a copy, so wiping the rows below wipes the
    // list's strip.
    ASSERT_TRUE(strip.AttachBitmap(images.GetImageWell()));
    ASSERT_EQ(strip.BytesPerPixel(), 4);
    // Reads the strip afresh on each call, so the same lambda serves before the wipe and after the
    // rebuild. Copying four bytes with memcpy avoids reading a byte buffer through a pointer of
    // another type.
    const auto pixel = [&strip](int x, int y) {
        uint32_t value = 0;
        std::memcpy(&value, strip.Row(y) + size_t(x) * 4, 4);
        return value;
    };
    // One sample from the middle of each cell; the second cell starts at column 16.
    const uint32_t inset = pixel(8, 8), full = pixel(16 + 8, 8);
    // The wipe sets pixels to 0, so a sample of 0 here could not tell a redrawn cell from a wiped
    // one.
    ASSERT_NE(inset, 0u);
    ASSERT_NE(full, 0u);
    for (int y = 0; y < strip.Height(); ++y) std::memset(strip.Row(y), 0, size_t(strip.Width()) * 4);

    // No size or resource is passed: the cells come back from the sources the list holds.
    images.RebuildFromSVG();
    EXPECT_EQ(pixel(8, 8), inset);
    EXPECT_EQ(pixel(16 + 8, 8), full);
    EXPECT_EQ(Drawn(images, 1, 16)->rgb(8, 8), kFull);
}

TEST(KTToolBarImagesSvgTest, TheAutomaticOrderTakesTheSvgBeforeItsPngTwin)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    // The PNG twin is one 2-pixel picture; the documents draw at any size.
    struct Case {
        const char* why;
        UINT id;
        const char* type;
        int svgCount;
        int side;
    } cases[] = {{"automatic", kGlyphs, nullptr, 2, 24},
                 {"a damaged document", kDamaged, nullptr, 0, 2},
                 {"PNG asked for", kGlyphs, "png", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTToolBarImages images;
        // The size follows the expected outcome. A list of 2-pixel images counts the PNG as one
        // image, while the documents can be drawn at 24.
        images.SetImageSize(CSize(c.side, c.side));
        ASSERT_TRUE(images.LoadById(c.id, MarlevoResources_toolbartests(), FALSE, c.type));
        EXPECT_EQ(images.GetSvgCount(), c.svgCount);
        // No SVG image in the list means that the PNG was taken, either as asked or because the
        // document could not be read.
        if (c.svgCount == 0) {
            EXPECT_EQ(images.GetCount(), 1);
            EXPECT_EQ(Drawn(images, 0, 2)->rgb(1, 1), kTwinRed);
        } else {
            EXPECT_EQ(images.GetCount(), 2);
            EXPECT_EQ(Drawn(images, 1, 24)->rgb(12, 12), kFull);
        }
    }
    // The strip itself holds the documents drawn at the list's size.
    CKTToolBarImages strip;
    strip.SetImageSize(CSize(24, 24));
    ASSERT_TRUE(strip.LoadById(kGlyphs, MarlevoResources_toolbartests()));
    CKTBitmapBits bits;
    ASSERT_TRUE(bits.AttachBitmap(strip.GetImageWell()));
    // Two cells of 24 pixels each.
    ASSERT_EQ(bits.Width(), 48);
    // Four bytes per pixel in the order blue, green, red, alpha, so column 12 starts at byte 48
    // and the red value is at index 2.
    const BYTE* inset = bits.Row(12) + 12 * 4;
    EXPECT_EQ(RGB(inset[2], inset[1], inset[0]), RGB(0xC0, 0x20, 0x80)) << "the inset's centre";
    EXPECT_EQ(inset[3], 255);
    // At a side of 24 the inset starts at 24 * 2 / 16 = 3, so pixel (1, 1) is margin and its alpha
    // must be 0.
    EXPECT_EQ(bits.Row(1)[1 * 4 + 3], 0) << "its margin is clear";
    const BYTE* full = bits.Row(0) + 24 * 4;
    EXPECT_EQ(RGB(full[2], full[1], full[0]), RGB(0x20, 0x80, 0xC0)) << "the second cell's corner";
    CKTToolBarImages svgOnly;
    EXPECT_FALSE(svgOnly.LoadById(kDamaged, MarlevoResources_toolbartests(), FALSE, "svg"))
        << "only SVG asked for, and it is damaged";
    // The failed load leaves no half-read images behind.
    EXPECT_EQ(svgOnly.GetCount(), 0);
}

// A file, copies and shared views keep the sources (and free each once).
TEST(KTToolBarImagesSvgTest, FilesCopiesAndSharedViews)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    CKTToolBarImages images;
    images.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(images.LoadFromFile(std::string(MARLEVO_SOURCE_DIR "/tests/toolkit/toolbars/fixtures/glyphs.svg").c_str()));
    EXPECT_EQ(images.GetSvgCount(), 2);
    EXPECT_EQ(images.GetCount(), 2);
    CKTToolBarImages damaged;
    // A damaged file makes the load fail as a whole.
    EXPECT_FALSE(damaged.LoadFromFile(std::string(MARLEVO_SOURCE_DIR "/tests/toolkit/toolbars/fixtures/damaged.svg").c_str()));

    CKTToolBarImages copy;
    ASSERT_TRUE(images.CopyTo(copy));
    EXPECT_EQ(copy.GetSvgCount(), 2);
    EXPECT_NE(copy.GetSvgImage(0), images.GetSvgImage(0)) << "a copy owns copies of the sources";
    // Drawn at 24 from a list of 16, so the copy uses its sources and not only the copied strip.
    EXPECT_EQ(Drawn(copy, 1, 24)->rgb(12, 12), kFull);
    {
        // The block destroys the view before the original is drawn again. If the view freed the
        // sources it shares, that drawing would use freed objects.
        CKTToolBarImages view;
        images.MakeSharedCopy(view);
        EXPECT_EQ(view.GetSvgImage(1), images.GetSvgImage(1)) << "a shared view shows the same sources";
        images.MakeSharedCopy(view);  // made again: still nothing of its own to free
    }
    EXPECT_EQ(Drawn(images, 1, 16)->rgb(8, 8), kFull) << "the sources outlive the view";
    images.Clear();
    EXPECT_EQ(images.GetSvgCount(), 0);
    // After Clear an index that was valid gives null.
    EXPECT_EQ(images.GetSvgImage(0), nullptr);
}

// DrawInRect places a source drawing like any image: at the image's size
// where it is aligned, over the whole rectangle where it is stretched.
TEST(KTToolBarImagesSvgTest, DrawInRectPlacesASourceDrawingLikeAnImage)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    CKTToolBarImages images;
    images.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(images.LoadById(kGlyphs, MarlevoResources_toolbartests(), FALSE, "svg"));
    PixelCanvas centred(32, -32, 0xFFFFFFFFu);
    ASSERT_TRUE(images.DrawInRect(centred.dc(), CRect(0, 0, 32, 32), 1, CKTToolBarImages::kCentre,
                                  CKTToolBarImages::kCentre));
    // The 16-pixel image is centred in 32: it starts at (32 - 16) / 2 = 8 and its last pixel is
    // 23, so 7 and 24 must stay white.
    EXPECT_EQ(centred.rgb(8, 8), kFull);
    EXPECT_EQ(centred.rgb(23, 23), kFull);
    EXPECT_EQ(centred.rgb(7, 7), 0xFFFFFFu) << "outside the centred image";
    EXPECT_EQ(centred.rgb(24, 24), 0xFFFFFFu);
    PixelCanvas stretched(32, -32, 0xFFFFFFFFu);
    ASSERT_TRUE(images.DrawInRect(stretched.dc(), CRect(0, 0, 32, 32), 1, CKTToolBarImages::kStretch,
                                  CKTToolBarImages::kStretch));
    // Stretched, the same image reaches both opposite corners.
    EXPECT_EQ(stretched.rgb(0, 0), kFull);
    EXPECT_EQ(stretched.rgb(31, 31), kFull);
}
