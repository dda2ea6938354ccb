/*
 * Checks that a toolbar image list can rebuild itself from where its images came from, and that
 * edits of the pixels behave as asked. The reload tests load a list from resources or a saved
 * bitmap file, change it by greying, inverting, mirroring or scaling, call ReloadFromSource and
 * compare the strip with a second list or with computed pixels. File-based tests first write their
 * own bitmap through a list and remove it when the scope ends. The right-to-left switch belongs to
 * the class and not to one list, so it is held by a scope object and set only after the reference
 * strips exist.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace kt_tool_bar_images_reload_test {

using toolbartest::Dib;
using toolbartest::PixelAt;

namespace {

// Two 16 x 16 bitmaps of 4 bits in the toolkit's resources.
constexpr UINT IDB_KT_PICK_COLOR = 17046;
constexpr UINT IDB_KT_SEARCH = 17136;

// Ties a file in the test's temporary directory to a scope. The destructor removes it also when a
// failed ASSERT leaves the test early, so no run finds a file left by the one before. It has to be
// declared outside the block that writes the file.
struct TempFile {
    explicit TempFile(const char* name) : path(::testing::TempDir() + name) {}
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

// Compares pixel by pixel, alpha included, and stops at the first difference. Both strips must
// cover width by height, where the width is that of the whole strip: two images of 16 need 32.
bool SameStrips(HBITMAP first, HBITMAP second, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (PixelAt(first, x, y) != PixelAt(second, x, y)) return false;
    return true;
}

}  // namespace

TEST(KTToolBarImagesReload, ResourcesAreReloadedWithTheirGreying)
{
    CKTToolBarImages list, expected;
    for (CKTToolBarImages* images : {&list, &expected}) {
        images->SetImageSize(CSize(16, 16));
        ASSERT_TRUE(images->LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule(), TRUE));
        ASSERT_TRUE(images->LoadById(IDB_KT_SEARCH, KTGetResourceModule(), TRUE));
    }
    // The two lists differ only in the second argument. The list given TRUE must come back grey by
    // itself from the reload, while the other is never reloaded and serves as the reference.
    list.MakeGrayscale(1.0, TRUE);
    expected.MakeGrayscale(1.0, FALSE);
    list.InvertColors();  // an edit that a reload undoes
    list.ReloadFromSource();
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(SameStrips(list.GetImageWell(), expected.GetImageWell(), 32, 16));
}

// Right-to-left on for the scope.
struct RightToLeft {
    RightToLeft() { CKTToolBarImages::SetRightToLeft(TRUE); }
    ~RightToLeft() { CKTToolBarImages::SetRightToLeft(FALSE); }
};

// A right-to-left list shows each image mirrored once: appended resources
// are mirrored as they come in and stay so through reloads, a file's strip
// is mirrored by the reload, and an image copied from another list is taken
// as that list shows it.
TEST(KTToolBarImagesReload, ARightToLeftListMirrorsEachImageOnceThroughReloads)
{
    // The reference strips are made before right-to-left is switched on, so that MirrorAll is the
    // one mirroring this list gets.
    CKTToolBarImages mirrored;
    mirrored.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(mirrored.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule(), TRUE));
    CKTToolBarImages plain;
    ASSERT_TRUE(mirrored.CopyTo(plain));
    ASSERT_TRUE(mirrored.MirrorAll());
    // If the picture were symmetric, every later comparison would also pass for a strip that was
    // never mirrored or was mirrored twice.
    ASSERT_FALSE(SameStrips(plain.GetImageWell(), mirrored.GetImageWell(), 16, 16)) << "the image is not symmetric";
    TempFile file("store_mirror.bmp");
    // The file holds the unmirrored picture, so any mirroring seen in the last part must come from
    // the list that loads it.
    ASSERT_TRUE(plain.SaveToFile(file.path.c_str()));

    // From here to the end of the test the switch applies to each list. The destructor turns it
    // off again, also when an ASSERT returns early, so that later tests start left-to-right.
    RightToLeft rightToLeft;
    CKTToolBarImages resources;
    resources.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(resources.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule(), TRUE));
    EXPECT_TRUE(SameStrips(resources.GetImageWell(), mirrored.GetImageWell(), 16, 16)) << "mirrored as added";
    // Two rounds are needed because a second mirroring undoes the first: a reload that flipped the
    // strip it already had would look right every other time.
    for (int reload = 1; reload <= 2; ++reload) {
        SCOPED_TRACE(reload);
        resources.ReloadFromSource();
        ASSERT_EQ(resources.GetCount(), 1);
        EXPECT_TRUE(SameStrips(resources.GetImageWell(), mirrored.GetImageWell(), 16, 16)) << "not flipped back";
    }
    CKTToolBarImages copied;
    // The switch is still on here, so a copy that mirrored once more would show the plain picture.
    ASSERT_EQ(copied.AddImageFrom(resources, 0), 0);
    EXPECT_TRUE(SameStrips(copied.GetImageWell(), mirrored.GetImageWell(), 16, 16)) << "taken as it is shown";

    CKTToolBarImages fromFile;
    fromFile.SetImageSize(CSize(16, 16));
    fromFile.SetMapTo3DColors(FALSE);  // the colours as saved
    ASSERT_TRUE(fromFile.LoadFromFile(file.path.c_str()));
    for (int reload = 1; reload <= 2; ++reload) {
        SCOPED_TRACE(reload);
        fromFile.ReloadFromSource();
        EXPECT_TRUE(SameStrips(fromFile.GetImageWell(), mirrored.GetImageWell(), 16, 16)) << "mirrored once";
    }
}

TEST(KTToolBarImagesReload, AScaledFileListReturnsToItsOwnSize)
{
    TempFile file("store_reload.bmp");
    {
        CKTToolBarImages writer;
        writer.SetImageSize(CSize(4, 4));
        // Two images of 4 x 4, told apart by colour. Both colours have three different channels,
        // so greying them shows.
        HBITMAP strip = Dib(8, 4, [](int x, int) { return x < 4 ? 0xFF112233u : 0xFF445566u; });
        writer.AddImage(strip);
        DeleteObject(strip);
        ASSERT_TRUE(writer.SaveToFile(file.path.c_str()));
    }
    CKTToolBarImages list;
    list.SetImageSize(CSize(4, 4));
    ASSERT_TRUE(list.LoadFromFile(file.path.c_str()));
    // The images are now 8 x 8. The reload has to drop this scale and yet keep the greying that
    // follows.
    ASSERT_TRUE(list.ScaleBy(2.0));
    ASSERT_TRUE(list.ConvertToGray(100));
    list.ReloadFromSource();
    EXPECT_EQ(list.GetImageSize(), CSize(4, 4));
    EXPECT_DOUBLE_EQ(list.GetScale(), 1.0);
    EXPECT_EQ(list.GetCount(), 2);
    // Column 5 lies in the second image, columns 4 to 7, whose saved colour is 0x445566. Without
    // the greying its channels would differ.
    const DWORD pixel = PixelAt(list.GetImageWell(), 5, 1);
    EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "grey again after the reload";
    EXPECT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF);
    EXPECT_EQ(pixel >> 24, 0xFFu);
}

TEST(KTToolBarImagesReload, GreyKeepsTheAlphaAndScalesTheLightness)
{
    CKTToolBarImages list;
    // With images of 1 x 1, the 2 x 1 strip counts as two images, one for each colour.
    list.SetImageSize(CSize(1, 1));
    // Opaque red (lightness 0.5) and half-transparent blue.
    HBITMAP strip = Dib(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0x80000080u; });
    list.AddImage(strip);
    DeleteObject(strip);
    ASSERT_TRUE(list.ConvertToGray(100));
    // Pure red has the channels 255 and 0 as its extremes, so its lightness is 255 / 2 = 127.5;
    // the tolerance of 1 leaves the rounding open.
    const DWORD red = PixelAt(list.GetImageWell(), 0, 0);
    EXPECT_NEAR(int(red & 0xFF), 128, 1) << "lightness 0.5 at 100 %";
    // Multiplying by 0x010101 repeats the blue byte in all three channels: 0x80 becomes 0x808080,
    // and with the alpha 0xFF808080.
    EXPECT_EQ(red, (red & 0xFF) * 0x010101u | 0xFF000000u) << "grey and opaque";
    const DWORD blue = PixelAt(list.GetImageWell(), 1, 0);
    EXPECT_EQ(blue >> 24, 0x80u);
    EXPECT_EQ(blue & 0xFF, (blue >> 16) & 0xFF) << "grey, premultiplied";
    // In a premultiplied pixel no channel may exceed the alpha, here 0x80.
    EXPECT_LE(blue & 0xFF, 0x80u);
}

TEST(KTToolBarImagesReload, ReplacingAndCopyingSingleImages)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(4, 4));
    HBITMAP strip = Dib(8, 4, [](int, int) { return 0xFF0000FFu; });
    list.AddImage(strip);
    HBITMAP small = Dib(2, 2, [](int, int) { return 0xFF00FF00u; });
    EXPECT_FALSE(list.ReplaceImage(1, small)) << "only lists loaded from a file";

    TempFile file("store_replace.bmp");
    ASSERT_TRUE(list.SaveToFile(file.path.c_str()));
    CKTToolBarImages loaded;
    loaded.SetImageSize(CSize(4, 4));
    ASSERT_TRUE(loaded.LoadFromFile(file.path.c_str()));
    // The same small bitmap that the added list refused is accepted here. TRUE asks for it to be
    // centred.
    ASSERT_TRUE(loaded.ReplaceImage(1, small, TRUE));
    EXPECT_TRUE(loaded.IsModified());
    // 2 x 2 centred in the 4 x 4 cell at x 4: columns 5 and 6, rows 1 and 2.
    EXPECT_EQ(PixelAt(loaded.GetImageWell(), 4, 0), 0u) << "the cell is cleared around a centred image";
    EXPECT_EQ(PixelAt(loaded.GetImageWell(), 7, 3), 0u);
    EXPECT_EQ(PixelAt(loaded.GetImageWell(), 5, 1), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(loaded.GetImageWell(), 6, 2), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(loaded.GetImageWell(), 1, 1), 0xFF0000FFu) << "other cells stay";
    // The file gave two images, so index 2 is one past the end.
    EXPECT_FALSE(loaded.ReplaceImage(2, small));

    CKTToolBarImages copy;
    // A refused index leaves the empty list empty, as the next call still returns index 0.
    EXPECT_EQ(copy.AddImageFrom(loaded, 2), -1);
    EXPECT_EQ(copy.AddImageFrom(loaded, 1), 0);
    // No size was set on this list; it took that of the list the image came from.
    EXPECT_EQ(copy.GetImageSize(), CSize(4, 4));
    // Column 1 and row 2 of the copied cell were column 5 and row 2 in the source strip, inside
    // the green square.
    EXPECT_EQ(PixelAt(copy.GetImageWell(), 1, 2), 0xFF00FF00u);
    DeleteObject(small);
    DeleteObject(strip);
}

}  // namespace kt_tool_bar_images_reload_test
