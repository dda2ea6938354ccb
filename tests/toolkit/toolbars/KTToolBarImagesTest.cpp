/*
 * Checks how a toolbar image list stores, scales, places and recolours the images of one
 * horizontal strip. The tests build strips from solid colours, add them to a list and then look at
 * the count, the index returned, the strip's pixels or a canvas that was drawn on. Because an
 * image's place in the strip is its index times the image width, the image size is set before
 * strips are added. The strips belong to the tests, which delete them once the list has taken the
 * images. Other tests follow alpha through PNG files, GDI bitmaps and colour changes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/testkit/PixelCanvas.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTPngImage.h"
#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "toolkit/graphics/KTToolBarImages.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

// A strip of n square images of the size, image i filled with colours[i] (opaque).
HBITMAP Strip(int size, const std::vector<COLORREF>& colours)
{
    PixelCanvas canvas(size * int(colours.size()), size);
    for (size_t i = 0; i < colours.size(); ++i) {
        // The right edge is exclusive, as FillRect expects, so neighbouring cells touch without
        // overlapping.
        const RECT cell{LONG(i) * size, 0, LONG(i + 1) * size, size};
        HBRUSH brush = CreateSolidBrush(colours[i]);
        FillRect(canvas.dc(), &cell, brush);
        DeleteObject(brush);
    }
    // The duplicate outlives the canvas and the caller has to release it. GDI fills do not write
    // an opaque alpha; the duplication makes such a bitmap opaque.
    return DuplicateBitmapPremultiplied(canvas.bitmap());
}

TEST(KTToolBarImages, AddingStripsCountsImagesOfTheImageSize)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(4, 4));
    HBITMAP two = Strip(4, {RGB(255, 0, 0), RGB(0, 255, 0)});
    // The result is the index of the last image added, not the count: 1 after two images, 3 after
    // four.
    EXPECT_EQ(list.AddImage(two), 1);
    EXPECT_EQ(list.AddImage(two), 3) << "appended after the first two";
    EXPECT_EQ(list.GetCount(), 4);
    DeleteObject(two);
    // The four images of 4 x 4 become one of 16 x 4, and later counts use that width.
    list.UseWholeBitmapAsOneImage();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetImageSize(), CSize(16, 4));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetImageWell(), nullptr);
    EXPECT_EQ(list.AddImage(nullptr), -1);
}

// A list scaled for 144 DPI takes an image of its unscaled size scaled as
// its own: one more image, in its own colour, and the next index.
TEST(KTToolBarImages, AnUnscaledImageJoinsAScaledListScaled)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(16, 16));
    HBITMAP first = Strip(16, {RGB(255, 0, 0), RGB(0, 255, 0)});
    ASSERT_EQ(list.AddImage(first), 1);
    DeleteObject(first);
    // 16 * 1.5 = 24. From now on a 16-pixel strip no longer matches the list's image size.
    ASSERT_TRUE(list.ScaleBy(1.5));
    ASSERT_EQ(list.GetImageSize(), CSize(24, 24));
    HBITMAP added = Strip(16, {RGB(0, 0, 255)});
    EXPECT_EQ(list.AddImage(added), 2);
    DeleteObject(added);
    EXPECT_EQ(list.GetCount(), 3);
    // The third cell covers columns 48 to 71, so this is its middle, column 60.
    EXPECT_EQ(toolbartest::PixelAt(list.GetImageWell(), 2 * 24 + 12, 12) & 0xFFFFFFu, 0x0000FFu)
        << "the new cell is filled by the blue image, scaled";
    // Column 70 and row 22 lie near the cell's far corner. An unscaled 16-pixel image would end at
    // column 63 and row 15, so only a scaled one reaches this pixel.
    EXPECT_EQ(toolbartest::PixelAt(list.GetImageWell(), 2 * 24 + 22, 22) & 0xFFFFFFu, 0x0000FFu);
}

TEST(KTToolBarImages, DrawInRectPlacesClipsAndStretches)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(4, 4));
    HBITMAP strip = Strip(4, {RGB(255, 0, 0), RGB(0, 0, 255)});
    list.AddImage(strip);
    DeleteObject(strip);
    // The alignments are 0 near, 1 centred, 2 far and 3 stretched. In a destination from 2 to 12,
    // a 4-pixel image is centred at 2 + (10 - 4) / 2 = 5 and lies far at 12 - 4 = 8.
    struct Case {
        const char* why;
        int index, horizontal, vertical;
        RECT destination;
        RECT expected;  // where the blue image lands
    } cases[] = {
        {"near", 1, 0, 0, {2, 2, 12, 12}, {2, 2, 6, 6}},
        {"centred", 1, 1, 1, {2, 2, 12, 12}, {5, 5, 9, 9}},
        {"far", 1, 2, 2, {2, 2, 12, 12}, {8, 8, 12, 12}},
        {"stretched", 1, 3, 3, {2, 2, 12, 12}, {2, 2, 12, 12}},
        {"clipped to the destination", 1, 0, 0, {2, 2, 4, 4}, {2, 2, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PixelCanvas canvas(16, -16);
        ASSERT_TRUE(list.DrawInRect(canvas.dc(), CRect(c.destination), c.index, c.horizontal, c.vertical));
        // The bounds of everything that is not white catch drawing to the left of or below the
        // expected place, which the check of the rectangle's own colour would miss.
        EXPECT_EQ(canvas.boundsExcept(PixelOf(RGB(255, 255, 255))).left, c.expected.left);
        EXPECT_EQ(canvas.boundsExcept(PixelOf(RGB(255, 255, 255))).bottom, c.expected.bottom);
        EXPECT_TRUE(canvas.rectIs(c.expected, PixelOf(RGB(0, 0, 255))));
    }
    PixelCanvas canvas(16, -16);
    EXPECT_FALSE(list.DrawInRect(canvas.dc(), CRect(0, 0, 8, 8), 2, 0, 0)) << "no image 2";
    EXPECT_FALSE(list.DrawInRect(canvas.dc(), CRect(0, 0, 8, 8), -1, 0, 0));
    EXPECT_FALSE(list.DrawInRect(canvas.dc(), CRect(0, 0, 8, 8), 0, 0, 0, CRect(10, 10, 12, 12))) << "source outside";
    // A source part of image 0 at half opacity over white.
    ASSERT_TRUE(list.DrawInRect(canvas.dc(), CRect(0, 0, 2, 2), 0, 0, 0, CRect(2, 2, 4, 4), 128));
    // Image 0 is red, so its blue channel is 0 and the paper alone supplies 255 * (255 - 128) /
    // 255 = 127.
    EXPECT_NEAR(int(canvas.rgb(1, 1) & 0xFF), 127, 2);
}

TEST(KTToolBarImages, PngFilesLoadPremultiplied)
{
    HBITMAP straight = Strip(2, {RGB(200, 100, 0)});
    CKTBitmapBits bits;
    ASSERT_TRUE(bits.AttachBitmap(straight));
    // Red 200 above alpha 128 is impossible in a premultiplied pixel. After the load it must be
    // about 200 * 128 / 255 = 100.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) bits.Row(y)[x * 4 + 3] = 128;  // straight alpha, as a PNG holds it
    CKTPngImage png;
    png.Attach(straight);
    BYTE* encoded = nullptr;
    // The encoder allocates the buffer and the test frees it with delete[] once the file is
    // written.
    const UINT size = CKTPngImage::EncodePng(&png, encoded);
    ASSERT_GT(size, 0u);
    const std::string path = ::testing::TempDir() + "store_alpha.png";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(encoded, 1, size, file);
    std::fclose(file);
    delete[] encoded;
    // Reading the file with the PNG class first separates a bad file from a fault in the list, and
    // gives the decoder's own message.
    CKTPngImage check;
    ASSERT_TRUE(check.LoadFromFile(path.c_str())) << check.GetLastError().m_message.GetString();
    CKTToolBarImages list;
    ASSERT_TRUE(list.LoadFromFile(path.c_str()));
    CKTBitmapBits loaded;
    ASSERT_TRUE(loaded.AttachBitmap(list.GetImageWell()));
    EXPECT_EQ(loaded.Row(0)[3], 128);
    EXPECT_LE(loaded.Row(0)[2], 128) << "colours premultiplied";
    EXPECT_FALSE(list.LoadFromFile((::testing::TempDir() + "none.png").c_str()));
    EXPECT_NE(list.GetImageWell(), nullptr) << "a failed load keeps the images";
    std::remove(path.c_str());
}

TEST(KTToolBarImages, CopiesAreIndependent)
{
    CKTToolBarImages list, copy;
    list.SetImageSize(CSize(3, 3));
    HBITMAP strip = Strip(3, {RGB(1, 2, 3)});
    list.AddImage(strip);
    DeleteObject(strip);
    ASSERT_TRUE(list.CopyTo(copy));
    EXPECT_NE(copy.GetImageWell(), list.GetImageWell());
    EXPECT_EQ(copy.GetCount(), 1);
    // If the two lists shared one bitmap, clearing the first would take it from the copy.
    list.Clear();
    EXPECT_NE(copy.GetImageWell(), nullptr);
}

TEST(KTToolBarImages, GdiDrawnBitmapsWithoutAlphaCountAsOpaque)
{
    PixelCanvas canvas(2, 2, 0x00FF0000);  // red, alpha 0
    HBITMAP copy = DuplicateBitmapPremultiplied(canvas.bitmap());
    CKTBitmapBits bits;
    ASSERT_TRUE(bits.AttachBitmap(copy));
    EXPECT_EQ(bits.Row(0)[3], 255);
    EXPECT_EQ(bits.Row(0)[2], 255);
    DeleteObject(copy);
}

}  // namespace

TEST(KTToolBarImages, InvertAndReplaceColoursKeepTheAlpha)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(3, 3));
    HBITMAP strip = Strip(3, {RGB(0, 0, 0), RGB(10, 200, 30)});
    list.AddImage(strip);
    DeleteObject(strip);
    // Draws one image onto a background that no test colour uses. A failed draw or a pixel that
    // lost its alpha would let 0x123456 show in the result.
    const auto pixelOf = [&list](int image) {
        PixelCanvas canvas(3, 3, 0x123456u);
        list.DrawInRect(canvas.dc(), CRect(0, 0, 3, 3), image, CKTToolBarImages::kNear, CKTToolBarImages::kNear);
        return canvas.rgb(1, 1);
    };
    ASSERT_TRUE(list.ReplaceColor(RGB(0, 0, 0), RGB(50, 60, 70)));
    EXPECT_EQ(pixelOf(0), PixelOf(RGB(50, 60, 70))) << "black takes the new colour";
    EXPECT_EQ(pixelOf(1), PixelOf(RGB(10, 200, 30))) << "other colours stay";
    ASSERT_TRUE(list.InvertColors());
    // Each channel is 255 minus its value, and the colour inverted is the replaced one: 255 - 50 =
    // 205, 255 - 60 = 195 and 255 - 70 = 185.
    EXPECT_EQ(pixelOf(0), PixelOf(RGB(205, 195, 185)));
    EXPECT_EQ(pixelOf(1), PixelOf(RGB(245, 55, 225)));
    CKTToolBarImages empty;
    // Without images there is nothing to change, and both edits say so by returning FALSE.
    EXPECT_FALSE(empty.InvertColors());
    EXPECT_FALSE(empty.ReplaceColor(0, 1));
}
