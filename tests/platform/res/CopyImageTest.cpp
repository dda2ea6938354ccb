/*
 * Checks how CopyImage copies palette bitmaps, 32-bit device bitmaps and icons, and which requests
 * it turns down. Each test builds a small source image in memory, copies it, and reads the copy
 * back through GDI to compare pixels, colour depth or handles. Deleting the source before reading
 * the copy shows that the two share no storage.
 */
#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

namespace {

// Every column x holds palette index x in both rows, so the picture is the same whether rows are
// counted from the top or the bottom. At 8 bits a row of four pixels is exactly 4 bytes, so the
// eight indexes need no row padding.
HBITMAP MakePaletteDib()
{
    // BITMAPINFO declares room for a single colour; this layout puts four directly behind the
    // header, where GDI expects them. The zeroed entry 0 is black.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[4];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 4;
    info.header.biHeight = 2;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biClrUsed = 4;
    // RGBQUAD lists blue, green, red, so this entry is red, which the test later expects at x = 1.
    info.colors[1] = RGBQUAD{0, 0, 255, 0};
    info.colors[2] = RGBQUAD{0, 255, 0, 0};
    info.colors[3] = RGBQUAD{255, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* indexes = static_cast<BYTE*>(bits);
    for (int i = 0; i < 8; ++i) indexes[i] = static_cast<BYTE>(i % 4);
    return bitmap;
}

// The bitmap must not be selected into another DC while this runs. The old object goes back in
// first, so the bitmap is free again and can be deleted.
COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

TEST(CopyImage, PaletteDibSectionStaysOneWithItsColours)
{
    HBITMAP source = MakePaletteDib();
    ASSERT_NE(source, nullptr);
    HBITMAP copy = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(copy, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biBitCount, 8);
    EXPECT_EQ(ds.dsBm.bmWidth, 4);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(PixelOf(copy, x, y), PixelOf(source, x, y)) << x << "," << y;
    EXPECT_EQ(PixelOf(copy, 1, 0), RGB(255, 0, 0));
    DeleteObject(source);
    EXPECT_EQ(PixelOf(copy, 3, 1), RGB(0, 0, 255)) << "the copy owns its own pixels";
    DeleteObject(copy);
}

TEST(CopyImage, DeviceBitmapAndDeletingTheOriginal)
{
    HBITMAP source = CreateBitmap(3, 2, 1, 32, nullptr);
    const std::vector<DWORD> pixels{1, 2, 3, 4, 5, 6};
    // 24 bytes are six pixels of 4 bytes each.
    SetBitmapBits(source, 24, pixels.data());
    HBITMAP copy = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_COPYDELETEORG));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GetObjectType(source), 0u) << "the original went";
    std::vector<DWORD> copied(6);
    EXPECT_EQ(GetBitmapBits(copy, 24, copied.data()), 24);
    EXPECT_EQ(copied, pixels);
    DeleteObject(copy);
}

TEST(CopyImage, IconsAndRefusals)
{
    HBITMAP color = CreateBitmap(8, 8, 1, 32, nullptr);
    // Rows of a monochrome bitmap are padded to 16 bits: 8 rows of 2 bytes give 16.
    std::vector<BYTE> maskBits(16, 0);
    HBITMAP mask = CreateBitmap(8, 8, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    HICON copy = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, icon);
    DestroyIcon(icon);
    ICONINFO copied{};
    EXPECT_TRUE(GetIconInfo(copy, &copied));
    // GetIconInfo creates both bitmaps for the caller, so they are released apart from the icon.
    DeleteObject(copied.hbmColor);
    DeleteObject(copied.hbmMask);
    DestroyIcon(copy);

    // Cleared so that the code checked next can only come from the refused resize.
    SetLastError(0);
    EXPECT_EQ(CopyImage(color, IMAGE_BITMAP, 16, 16, 0), nullptr) << "resizing is not offered";
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(CopyImage(color, IMAGE_BITMAP, 0, 0, LR_MONOCHROME), nullptr);
    EXPECT_EQ(CopyImage(nullptr, IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DeleteObject(color);
    DeleteObject(mask);
}

}  // namespace
