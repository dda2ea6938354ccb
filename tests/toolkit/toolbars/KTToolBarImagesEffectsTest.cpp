/*
 * Checks what a CKTToolBarImages list does with pixels it already holds, and how it hands them out
 * as image lists, icons, clipboard bitmaps or a detached strip. A test builds a wide strip with
 * Dib, whose lambda returns 0xAARRGGBB for a column and row, gives it to a list and reads the
 * result back from the image well with PixelAt. The cell size decides how the strip is cut into
 * images, so it is set before the strip goes in. After a refusal the tests look at the well, size
 * or count again, because a failed call must not leave the list half changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/core/ToolkitResources.h"
#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "toolkit/graphics/KTToolBarImages.h"

using toolbartest::Dib;
using toolbartest::PixelAt;

namespace {

// Two 16 x 16 bitmaps of 4 bits in the toolkit's resources.
constexpr UINT IDB_KT_PICK_COLOR = 17046;
constexpr UINT IDB_KT_SEARCH = 17136;

}  // namespace

TEST(KTToolBarImagesEffects, ScalingResamplesAndRemembersTheUnscaledSize)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(16, 16));
    HBITMAP strip = Dib(32, 16, [](int, int) { return 0xFF336699u; });
    list.AddImage(strip);
    DeleteObject(strip);
    // Set here so that the later comparison with kNoColor shows that scaling drops the transparent
    // colour.
    list.SetTransparentColor(RGB(255, 0, 255));
    ASSERT_EQ(list.GetBitsPerPixel(), 32);
    ASSERT_TRUE(list.ScaleBy(1.5));
    EXPECT_EQ(list.GetImageSize(), CSize(24, 24));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetBitsPerPixel(), 32);
    EXPECT_EQ(list.GetTransparentColor(), CKTToolBarImages::kNoColor);
    EXPECT_DOUBLE_EQ(list.GetScale(), 1.5);
    // Column 30 lies in the second image, which covers columns 24 to 47 after scaling.
    EXPECT_EQ(PixelAt(list.GetImageWell(), 30, 12), 0xFF336699u) << "a flat image stays flat";
    // Factors multiply: 1.5 and then 2.0 give 3.0, and 16 * 3 = 48. The unscaled size stays at 16,
    // which is what Clear goes back to.
    ASSERT_TRUE(list.ScaleBy(2.0));
    EXPECT_EQ(list.GetImageSize(), CSize(48, 48));
    EXPECT_DOUBLE_EQ(list.GetScale(), 3.0);
    EXPECT_EQ(list.GetImageSize(TRUE), CSize(16, 16));
    list.Clear();
    EXPECT_EQ(list.GetImageSize(), CSize(16, 16)) << "clearing returns to the unscaled size";
}

TEST(KTToolBarImagesEffects, AFactorNoBitmapCouldHoldLeavesTheImages)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(16, 16));
    HBITMAP strip = Dib(32, 16, [](int, int) { return 0xFF336699u; });
    list.AddImage(strip);
    DeleteObject(strip);
    const HBITMAP before = list.GetImageWell();
    // Each factor fails in its own way: 16 * 2049 = 32784 is just past 32768, and 600 would need a
    // strip of 19200 x 9600, about 737 million bytes at 32 bits. NaN compares false with every
    // number, so a test such as "factor <= 0" does not catch it.
    for (double factor : {std::numeric_limits<double>::infinity(), 1e12, 2048.0 + 1.0, 600.0,
                          std::numeric_limits<double>::quiet_NaN(), -2.0}) {
        EXPECT_FALSE(list.ScaleBy(factor)) << factor;
        // The same handle means that the strip was not replaced.
        EXPECT_EQ(list.GetImageWell(), before) << factor;
        EXPECT_EQ(list.GetImageSize(), CSize(16, 16)) << factor;
        EXPECT_DOUBLE_EQ(list.GetScale(), 1.0) << factor;
    }
    // The list must still be usable after the refusals, and its scale must still start from 1.0.
    ASSERT_TRUE(list.ScaleBy(4.0)) << "a bitmap of 128 x 64 is fine";
    EXPECT_EQ(list.GetImageSize(), CSize(64, 64));
}

TEST(KTToolBarImagesEffects, PaletteListsRefuseToScale)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(list.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule()));
    ASSERT_EQ(list.GetBitsPerPixel(), 4);
    const HBITMAP before = list.GetImageWell();
    EXPECT_FALSE(list.ScaleBy(1.5));
    EXPECT_EQ(list.GetImageWell(), before);
    EXPECT_EQ(list.GetImageSize(), CSize(16, 16));
}

TEST(KTToolBarImagesEffects, WhiteSilhouetteTable)
{
    // Pixels are premultiplied, so red at alpha 0x80 is stored as 0x80800000 and white at that
    // alpha as 0x80808080. Lightness decides the outcome: 0xE6 is 230, and 230 / 255 = 0.90 is
    // light enough to vanish, while pure red has lightness 0.5 and turns white. The transparent
    // row guards against treating colour 0 as black and painting it white.
    struct Case {
        const char* why;
        DWORD in, out;
    } cases[] = {
        {"white becomes transparent", 0xFFFFFFFFu, 0x00000000u},
        {"black becomes white", 0xFF000000u, 0xFFFFFFFFu},
        {"half-transparent red becomes white at its alpha", 0x80800000u, 0x80808080u},
        {"light grey (lightness 0.9) becomes transparent", 0xFFE6E6E6u, 0x00000000u},
        {"transparent stays", 0x00000000u, 0x00000000u},
    };
    CKTToolBarImages list;
    // Cells of one pixel make each case an image of its own, at the column equal to its index.
    list.SetImageSize(CSize(1, 1));
    HBITMAP strip = Dib(int(std::size(cases)), 1, [&](int x, int) { return cases[x].in; });
    list.AddImage(strip);
    DeleteObject(strip);
    ASSERT_TRUE(list.AdjustLuminance32());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_EQ(PixelAt(list.GetImageWell(), int(i), 0), cases[i].out);
    }
}

TEST(KTToolBarImagesEffects, ExportFlagsFollowTheDepth)
{
    // A 32-bit image carries its own alpha, so it gets a mask just when one is forced. The lower
    // depths in the table get ILC_MASK without being asked.
    struct Case {
        int depth;
        BOOL force;
        UINT flags;
    } cases[] = {
        {32, FALSE, ILC_COLOR32}, {32, TRUE, ILC_COLOR32 | ILC_MASK}, {24, FALSE, ILC_COLOR24 | ILC_MASK},
        {8, FALSE, ILC_COLOR8 | ILC_MASK}, {4, FALSE, ILC_COLOR4 | ILC_MASK}, {16, FALSE, ILC_COLOR16 | ILC_MASK},
    };
    for (const Case& c : cases) EXPECT_EQ(CKTToolBarImages::ExportFlags(c.depth, c.force), c.flags) << c.depth;

    CKTToolBarImages list;
    list.SetImageSize(CSize(4, 4));
    // Image 1 is transparent but for its corner.
    HBITMAP strip = Dib(12, 4, [](int x, int y) {
        // Image 0 is opaque blue, image 1 has a single red pixel at its top left, and image 2 is
        // opaque green.
        return x < 4 ? 0xFF0000FFu : (x < 8 ? (x == 4 && y == 0 ? 0xFFFF0000u : 0u) : 0xFF00FF00u);
    });
    list.AddImage(strip);
    DeleteObject(strip);
    CImageList imageList;
    ASSERT_TRUE(list.ExportToImageList(imageList));
    EXPECT_EQ(imageList.GetImageCount(), 3);
    marlevo::testkit::PixelCanvas canvas(4, 4, 0xFFFFFFFFu);
    ASSERT_TRUE(ImageList_Draw(imageList, 1, canvas.dc(), 0, 0, ILD_TRANSPARENT));
    // Pixel (1, 1) avoids the red corner at (0, 0), so it must still show the white canvas.
    EXPECT_EQ(canvas.rgb(1, 1), 0xFFFFFFu) << "the transparent image leaves the background";
    // The same canvas serves again, since the draw before left the tested pixel white.
    ASSERT_TRUE(ImageList_Draw(imageList, 2, canvas.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(canvas.rgb(1, 1), 0x00FF00u);
    HICON icon = list.ExtractIcon(0);
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
    // Valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(list.ExtractIcon(3), nullptr);
    CKTToolBarImages empty;
    EXPECT_FALSE(empty.ExportToImageList(imageList));
}

TEST(KTToolBarImagesEffects, MirroringReversesEachCellInPlace)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(16, 2));
    // Pixel value = its column, so every cell can be checked.
    HBITMAP strip = Dib(48, 2, [](int x, int) { return 0xFF000000u | DWORD(x); });
    list.AddImage(strip);
    DeleteObject(strip);
    ASSERT_TRUE(list.MirrorAll());
    // Column x of a cell must now hold what was at 15 - x in the same cell: in cell 1, column 5
    // holds 16 + 15 - 5 = 26. Mirroring the whole strip at once would also swap the cells and give
    // other values.
    for (int cell = 0; cell < 3; ++cell)
        for (int x : {0, 5, 15}) EXPECT_EQ(PixelAt(list.GetImageWell(), cell * 16 + x, 1) & 0xFFu, DWORD(cell * 16 + 15 - x));
    HBITMAP rows = Dib(1, 6, [](int, int y) { return 0xFF000000u | DWORD(y); });
    // Six rows in cells of three go from 0 1 2 3 4 5 to 2 1 0 5 4 3. Flipping the whole bitmap
    // would put 5 in row 0.
    ASSERT_TRUE(FlipBitmapCellsVertically(rows, 3));
    EXPECT_EQ(PixelAt(rows, 0, 0) & 0xFFu, 2u);
    EXPECT_EQ(PixelAt(rows, 0, 3) & 0xFFu, 5u);
    DeleteObject(rows);
    // A null bitmap counts as success.
    EXPECT_TRUE(MirrorBitmapCells(nullptr, 16));
}

TEST(KTToolBarImagesEffects, RegionsLeaveOutTransparentPixels)
{
    HBITMAP bitmap = Dib(4, 2, [](int x, int y) { return (x == 1 && y == 0) ? 0u : 0xFF000000u; });
    // With kNoColor there is no colour key, so alpha alone leaves pixel (1, 0) out. The extra
    // width of 2 extends the region from 4 columns to 6: column 5 is inside and column 6 is
    // outside.
    HRGN region = RegionFromBitmap(bitmap, CKTToolBarImages::kNoColor, CSize(2, 0));
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(PtInRegion(region, 1, 0));
    EXPECT_TRUE(PtInRegion(region, 1, 1));
    EXPECT_TRUE(PtInRegion(region, 5, 1)) << "the extra size";
    EXPECT_FALSE(PtInRegion(region, 6, 0));
    DeleteObject(region);
    DeleteObject(bitmap);
}

TEST(KTToolBarImagesEffects, AnImageGoesToTheClipboardOnTheButtonFace)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(4, 4));
    // Image 1: a transparent cell with one opaque red pixel.
    HBITMAP strip = Dib(8, 4, [](int x, int y) { return x == 5 && y == 1 ? 0xFFFF0000u : 0u; });
    list.AddImage(strip);
    DeleteObject(strip);
    // Image 1 starts at strip column 4, so its red pixel at (5, 1) arrives at (1, 1).
    ASSERT_TRUE(list.CopyImageToClipboard(1));
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard owns this bitmap, so the test does not delete it and reads it before
    // EmptyClipboard invalidates the handle.
    auto* bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 0), KTGetGlobalData().clrBtnFace) << "the face shows through";
    // The bitmap must leave the device context before the clipboard frees it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(list.CopyImageToClipboard(2)) << "no image 2";
}

TEST(KTToolBarImagesEffects, AttachingAndDetachingTheStrip)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(4, 4));
    EXPECT_FALSE(list.AttachBitmap(nullptr));
    HBITMAP strip = Dib(12, 4, [](int, int) { return 0xFF204060u; });
    // A successful attach hands the strip to the list, so the test does not delete it until
    // DetachBitmap gives it back.
    ASSERT_TRUE(list.AttachBitmap(strip));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetBitsPerPixel(), 32);
    HBITMAP another = Dib(8, 8, [](int, int) { return 0u; });
    // A refused attach leaves the bitmap with the caller, which is why it can be attached further
    // down.
    EXPECT_FALSE(list.AttachBitmap(another, CSize(8, 8))) << "the list has a strip";
    EXPECT_EQ(list.GetCount(), 3);
    HBITMAP taken = list.DetachBitmap();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(PixelAt(taken, 11, 3), 0xFF204060u) << "the pixels leave with the strip";
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetImageWell(), nullptr);
    ASSERT_TRUE(list.AttachBitmap(another, CSize(8, 8))) << "empty again";
    EXPECT_EQ(list.GetImageSize(), CSize(8, 8));
    EXPECT_EQ(list.GetCount(), 1);
    DeleteObject(taken);
}

TEST(KTToolBarImagesEffects, ColourDepthOnlyRises)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(list.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule()));
    ASSERT_EQ(list.GetBitsPerPixel(), 4);
    // Its size of 2 x 2 differs from the list's cells, as the bitmap serves just to give a depth.
    HBITMAP deep = Dib(2, 2, [](int, int) { return 0xFF000000u; });
    EXPECT_FALSE(list.IncreaseColorDepth(nullptr));
    EXPECT_TRUE(list.IncreaseColorDepth(deep));
    EXPECT_EQ(list.GetBitsPerPixel(), 32);
    EXPECT_FALSE(list.IncreaseColorDepth(deep)) << "not deeper than the list";
    DeleteObject(deep);
}

TEST(KTToolBarImagesEffects, ImageListsAndIconsComeBackAsImages)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(4, 4));
    // Image 0 dark and opaque, image 1 light on the left and dark on the right.
    HBITMAP strip = Dib(8, 4, [](int x, int) { return x < 4 || x >= 6 ? 0xFF102030u : 0xFFF0F0F0u; });
    ASSERT_GE(list.AddImage(strip), 0);
    DeleteObject(strip);
    ASSERT_EQ(list.GetBitsPerPixel(), 32);

    CImageList exported;
    ASSERT_TRUE(list.ExportToImageList(exported));
    CKTToolBarImages loaded;
    ASSERT_TRUE(loaded.LoadFromImageList(exported));
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetImageSize(), CSize(4, 4));
    // The mask drops the alpha byte, so this compares colour alone.
    EXPECT_EQ(PixelAt(loaded.GetImageWell(), 1, 1) & 0xFFFFFFu, 0x102030u);
    CImageList empty;
    // Unlike a failed load from a file, a failed load from an image list leaves the list empty.
    EXPECT_FALSE(loaded.LoadFromImageList(empty));
    EXPECT_EQ(loaded.GetCount(), 0);

    EXPECT_EQ(list.ExtractIconAtSize(2), nullptr) << "past the count";
    HICON icon = list.ExtractIconAtSize(0);
    ASSERT_NE(icon, nullptr);
    CKTToolBarImages silhouette;
    silhouette.AddIcon(icon);
    EXPECT_EQ(PixelAt(silhouette.GetImageWell(), 1, 1), 0xFFFFFFFFu) << "dark pixels turn white";
    DestroyIcon(icon);
    icon = list.ExtractIconAtSize(1);
    // Without clearing, the pixels read below would still be those of the first icon.
    silhouette.Clear();
    silhouette.AddIcon(icon);
    // In image 1, columns 0 and 1 are 0xF0F0F0, with lightness 240 / 255 = 0.94, and vanish.
    // Columns 2 and 3 are dark and turn white.
    EXPECT_EQ(PixelAt(silhouette.GetImageWell(), 1, 1), 0u) << "light pixels go";
    EXPECT_EQ(PixelAt(silhouette.GetImageWell(), 3, 1), 0xFFFFFFFFu);

    // Despite its name the function returns an icon, a new one that the caller destroys. The
    // source icon stays valid and is used again below.
    HICON scaled = CKTToolBarImages::IconToScaledBitmap(icon, TRUE);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(scaled), CSize(16, 16)) << "the standard size at 96 DPI";
    DestroyIcon(scaled);
    scaled = CKTToolBarImages::IconToScaledBitmap(icon, FALSE);
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(scaled), CSize(4, 4)) << "the icon's own size";
    DestroyIcon(scaled);
    DestroyIcon(icon);
    EXPECT_EQ(CKTToolBarImages::IconToScaledBitmap(nullptr, TRUE), nullptr);
}
