/*
 * Checks what an image holds (a resource ID, an icon, a bitmap or a path), how it limits its
 * settings, and who owns its handles after a copy. The ownership tests build real GDI objects,
 * pass them to images and then ask the system whether the handles are still alive. Tests of native
 * images go through a RecordingGraphicsManager, which counts the calls it receives. The last test
 * applies effects straight to the pixels of a bitmap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/core/KTImage.h"

namespace {

HICON MakeIcon(int size)
{
    // One byte per pixel is more than a 1-bit mask needs at the sizes used here: a 16 by 16 mask
    // takes 32 bytes and the buffer has 256.
    std::vector<BYTE> maskBits(static_cast<std::size_t>(size * size), 0);
    HBITMAP color = CreateBitmap(size, size, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps into the icon, so the originals are still ours to
    // delete.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

bool IconAlive(HICON icon)
{
    ICONINFO info{};
    // GetIconInfo fails on a destroyed icon, which makes it a test of life. On success it creates
    // new bitmaps that the caller has to delete, or each check would leak two GDI objects.
    if (!GetIconInfo(icon, &info)) return false;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return true;
}

HBITMAP MakeDibSection(int width, int height, DWORD fill)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so pixels[0] is the top left pixel.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    // Rows of 32-bit pixels have no padding, so one index covers the whole image. Each pixel gets
    // its own value, which exposes a copy with shifted or swapped rows: a 5 by 3 section filled
    // from 0x00102030 ends at 0x0010203E.
    for (int i = 0; i < width * height; ++i) pixels[i] = fill + static_cast<DWORD>(i);
    return bitmap;
}

TEST(KTImage, EmptyWithoutIdIconBitmapOrPath)
{
    EXPECT_TRUE(CKTImage().IsEmpty());
    EXPECT_FALSE(CKTImage(17136, nullptr).IsEmpty());
    CKTImage path;
    path.SetPathString("images/logo.png");
    EXPECT_FALSE(path.IsEmpty());
    RecordingGraphicsManager manager;
    CKTImage none;
    manager.CreateImage(none);
    EXPECT_TRUE(none.IsEmpty()) << "a native object does not make an image";
}

TEST(KTImage, EffectValuesAreClampedToTheirRanges)
{
    // The setters write one shared value that is split into bands: darken uses 0 to 1, lighten 1
    // to 2 and lightness 2 to 3. An amount is clamped within its setter's band, so lightening by
    // 0.25 gives 1.25 and by 5 gives 2. SetEffectValue takes the combined value directly and stops
    // at 3.
    struct Case {
        void (CKTImage::*set)(double);
        double amount;
        double effect;
    } const cases[] = {
        {&CKTImage::SetLightenEffect, 5, 2},     {&CKTImage::SetLightenEffect, 0.25, 1.25},
        {&CKTImage::SetLightenEffect, -1, 1},    {&CKTImage::SetDarkenEffect, -1, 0},
        {&CKTImage::SetDarkenEffect, 1, 1},      {&CKTImage::SetDarkenEffect, 0.4, 0.4},
        {&CKTImage::SetLightnessEffect, 0.5, 2.5}, {&CKTImage::SetLightnessEffect, 9, 3},
        {&CKTImage::SetEffectValue, 0.5, 0.5},   {&CKTImage::SetEffectValue, 1.5, 1.5},
        {&CKTImage::SetEffectValue, 2.75, 2.75}, {&CKTImage::SetEffectValue, 7, 3},
        // Not a number: no effect (a stored description may carry one).
        {&CKTImage::SetDarkenEffect, std::nan(""), 1}, {&CKTImage::SetLightenEffect, std::nan(""), 1},
        {&CKTImage::SetLightnessEffect, std::nan(""), 2}, {&CKTImage::SetEffectValue, std::nan(""), 1},
    };
    for (const Case& c : cases) {
        CKTImage image(1, nullptr);
        (image.*c.set)(c.amount);
        EXPECT_DOUBLE_EQ(image.GetEffectValue(), c.effect) << c.amount;
    }
    CKTImage reset(1, nullptr);
    reset.SetColorTheme(CKTColor(1, 0, 0, 0.5));
    reset.SetDarkenEffect(0.2);
    reset.ResetEffects();
    EXPECT_TRUE(reset.GetColorTheme().IsEmpty());
    EXPECT_EQ(reset.GetEffectValue(), 1.0);
}

TEST(KTImage, ARequestedSideThatNoBitmapCanHaveMeansTheImagesOwn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // A side of 0 stands for the image's own size. The two sides are judged separately, so -5 x 16
    // is kept as 0 x 16. The limit is inclusive: kLargestSide is accepted and one more becomes 0.
    const struct {
        double cx, cy;
        double keptCx, keptCy;
    } cases[] = {
        {32, 24, 32, 24},          {0, 16, 0, 16},           {-5, 16, 0, 16},
        {nan, 16, 0, 16},          {16, inf, 16, 0},         {1e300, -inf, 0, 0},
        {CKTImage::kLargestSide, 1, CKTImage::kLargestSide, 1}, {CKTImage::kLargestSide + 1, 1, 0, 1},
    };
    for (const auto& c : cases) {
        CKTImage image(1, nullptr);
        image.SetRequestedSize(CKTSize(c.cx, c.cy));
        EXPECT_EQ(image.GetRequestedSize().cx, c.keptCx) << c.cx << " x " << c.cy;
        EXPECT_EQ(image.GetRequestedSize().cy, c.keptCy) << c.cx << " x " << c.cy;
    }
}

TEST(KTImage, CopyOfAnOwningIconImageOwnsItsOwnIcon)
{
    HICON icon = MakeIcon(16);
    ASSERT_NE(icon, nullptr);
    // The last argument passes ownership of the handle to the image. The image lives in a
    // unique_ptr so that the test can choose when its destructor runs.
    auto original = std::make_unique<CKTImage>(icon, TRUE, TRUE);
    EXPECT_EQ(original->GetIconSize().cx, 16);
    EXPECT_EQ(original->GetIconSize().cy, 16);
    CKTImage copy(*original);
    ASSERT_NE(copy.GetIcon(), nullptr);
    EXPECT_NE(copy.GetIcon(), icon);
    EXPECT_TRUE(copy.OwnsHandles());
    EXPECT_FALSE(copy == *original) << "different handles";
    original.reset();
    EXPECT_FALSE(IconAlive(icon)) << "the owner destroyed its icon";
    EXPECT_TRUE(IconAlive(copy.GetIcon())) << "the copy's icon lives on";
    CKTImage third;
    third = copy;
    // The handle is saved first because the image no longer holds it after Clear.
    const HICON copied = copy.GetIcon();
    copy.Clear();
    EXPECT_FALSE(IconAlive(copied));
    EXPECT_TRUE(IconAlive(third.GetIcon()));
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_FALSE(copy.OwnsHandles());
}

TEST(KTImage, NonOwningCopiesShareTheHandle)
{
    HICON icon = MakeIcon(8);
    {
        const CKTImage borrowed(icon, FALSE, FALSE);
        const CKTImage copy(borrowed);
        EXPECT_EQ(copy.GetIcon(), icon);
        EXPECT_TRUE(copy == borrowed);
    }
    // Both images are gone at this point, so a destructor that freed a borrowed handle would show
    // here.
    EXPECT_TRUE(IconAlive(icon)) << "not owned, not destroyed";
    DestroyIcon(icon);
    EXPECT_FALSE(CKTImage(static_cast<HBITMAP>(nullptr), FALSE, TRUE).OwnsHandles()) << "nothing to own";
}

TEST(KTImage, CopyOfAnOwningBitmapImageDuplicatesThePixels)
{
    for (bool dib : {true, false}) {
        HBITMAP bitmap = dib ? MakeDibSection(5, 3, 0x00102030) : CreateBitmap(5, 3, 1, 32, nullptr);
        ASSERT_NE(bitmap, nullptr);
        if (!dib) {
            std::vector<DWORD> pixels(15);
            for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x00405060 + static_cast<DWORD>(i);
            // CreateBitmap was given no bits, so the contents are undefined until this fills them.
            // The size is 5 * 3 pixels of 4 bytes, 60 in all.
            SetBitmapBits(bitmap, 60, pixels.data());
        }
        std::vector<BYTE> before(60), after(60);
        // The pixels are read now because the original image will delete this bitmap before the
        // comparison.
        GetBitmapBits(bitmap, 60, before.data());
        auto original = std::make_unique<CKTImage>(bitmap, TRUE, TRUE);
        const CKTImage copy(*original);
        ASSERT_NE(copy.GetBitmap(), nullptr);
        EXPECT_NE(copy.GetBitmap(), bitmap);
        EXPECT_EQ(copy.GetBitmapFlag(), TRUE);
        original.reset();
        EXPECT_EQ(GetObjectType(bitmap), 0u) << "the owner deleted its bitmap";
        DIBSECTION ds{};
        // GetObject fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns
        // the size of a BITMAP. The return value therefore tells which kind the copy is.
        EXPECT_EQ(GetObject(copy.GetBitmap(), sizeof ds, &ds), dib ? int(sizeof ds) : int(sizeof(BITMAP)))
            << "a DIB section stays one";
        EXPECT_EQ(GetBitmapBits(copy.GetBitmap(), 60, after.data()), 60);
        EXPECT_EQ(before, after);
    }
}

TEST(KTImage, CopyTakesANativeImageThroughTheManager)
{
    RecordingGraphicsManager manager;
    CKTImage source(3, nullptr);
    manager.CreateImage(source);
    CKTImage copy(source);
    EXPECT_EQ(copy.GetManager(), &manager);
    EXPECT_NE(copy.GetNativeObject(), nullptr);
    EXPECT_NE(copy.GetNativeObject(), source.GetNativeObject()) << "its own native image";
    EXPECT_EQ(manager.CountOf("CopyImage all"), 1);
    CKTImage plain(4, nullptr);
    // The assigned image has no native object, so the copy must give up its own through the
    // manager. The single DestroyImage call shows that the source's native image was left alone.
    copy = plain;
    EXPECT_EQ(copy.GetNativeObject(), nullptr) << "the old native image went first";
    EXPECT_EQ(manager.CountOf("DestroyImage"), 1);
}

TEST(KTImage, RequestedSizeAndResourceRelease)
{
    RecordingGraphicsManager manager;
    CKTImage image(3, nullptr);
    manager.CreateImage(image);
    image.SetRequestedSize(CKTSize());
    EXPECT_NE(image.GetNativeObject(), nullptr) << "same size";
    image.SetRequestedSize(CKTSize(16, 16));
    EXPECT_EQ(image.GetNativeObject(), nullptr);
    // The native image is created again so that SetResource has something to release.
    manager.CreateImage(image);
    EXPECT_TRUE(manager.IsRegistered(&image));
    image.SetResource(4, "PNG");
    EXPECT_EQ(image.GetNativeObject(), nullptr);
    EXPECT_FALSE(manager.IsRegistered(&image)) << "the back end's release unlists it";
    EXPECT_STREQ(image.GetResourceType(), "PNG");
}

TEST(KTImage, SizeComesFromAManager)
{
    HICON icon = MakeIcon(24);
    const CKTImage image(icon, TRUE, TRUE);
    EXPECT_EQ(image.GetSize(), CKTSize()) << "no manager";
    RecordingGraphicsManager manager;
    EXPECT_EQ(image.GetSize(&manager), CKTSize(24, 24));
}

}  // namespace

TEST(KTImage, ImageFromBitmapAppliesColouriseAndBrightness)
{
    HBITMAP bitmap = MakeDibSection(2, 1, 0xFF808080u);
    CKTImage plain(bitmap, TRUE, FALSE);
    EXPECT_FALSE(CKTGraphicsManager::ImageFromBitmap(plain, bitmap)) << "nothing to apply";
    EXPECT_FALSE(CKTGraphicsManager::ImageFromBitmap(CKTImage(), bitmap));
    CKTImage darker(bitmap, TRUE, FALSE);
    darker.SetEffectValue(0.5);
    EXPECT_FALSE(CKTGraphicsManager::ImageFromBitmap(darker, nullptr));
    ASSERT_TRUE(CKTGraphicsManager::ImageFromBitmap(darker, bitmap));
    DIBSECTION section{};
    // bmBits points at the section's live memory, so the same pointer also shows the result of the
    // second call below.
    GetObject(bitmap, sizeof section, &section);
    const DWORD pixel = static_cast<const DWORD*>(section.dsBm.bmBits)[0];
    // The effect scales each channel: 0x80 * 0.5 = 0x40.
    EXPECT_EQ(pixel & 0xFFu, 0x40u) << "half-way to black";
    CKTImage tinted(bitmap, TRUE, FALSE);
    tinted.SetColorTheme(CKTColor(1, 0, 0, 1));
    ASSERT_TRUE(CKTGraphicsManager::ImageFromBitmap(tinted, bitmap));
    // The tint works on the pixel already darkened above, so the test compares red with blue and
    // expects no exact value.
    const DWORD red = static_cast<const DWORD*>(section.dsBm.bmBits)[0];
    EXPECT_GT((red >> 16) & 0xFFu, red & 0xFFu) << "towards red";
    DeleteObject(bitmap);
}
