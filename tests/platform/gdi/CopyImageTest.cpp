// CopyImage: bitmaps (device bitmaps, DIB sections of any depth, resizing,
// monochrome), icons and cursors, and the flags that return or delete the original.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;

namespace {

// A 32-bit DIB section with the given pixels (0xAARRGGBB, image rows top first).
HBITMAP MakeDib(int width, int height, bool topDown, const std::vector<uint32_t>& pixels)
{
    BITMAPINFO bi{};
    // A negative biHeight is how a DIB header asks for the top row to be stored first.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, topDown ? -height : height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* out = static_cast<uint32_t*>(bits);
    // Bottom-up sections store image row y at height - 1 - y, so row 0 of four goes to stored row
    // 3. Rows of 32-bit pixels need no padding, which lets width serve as the stride.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[(topDown ? y : height - 1 - y) * width + x] = pixels[size_t(y * width + x)];
    return bm;
}

// Pixel (x, y) of a 32-bit DIB section, image row 0 at the top, alpha included.
uint32_t DibPixel(HBITMAP bm, int x, int y)
{
    DIBSECTION ds{};
    // GetObject fills a whole DIBSECTION only for a DIB section; a device bitmap yields just the
    // size of BITMAP. Such a bitmap, or another depth, gives the marker value, which matches no
    // pixel expected in these tests.
    if (GetObjectA(bm, sizeof ds, &ds) != int(sizeof ds) || ds.dsBm.bmBitsPixel != 32)
        return 0xDEADBEEFu;
    const bool topDown = ds.dsBmih.biHeight < 0;
    const int row = topDown ? y : ds.dsBm.bmHeight - 1 - y;
    return static_cast<const uint32_t*>(ds.dsBm.bmBits)[row * ds.dsBm.bmWidth + x];
}

// RGB of any bitmap at (x, y), read through a memory DC.
COLORREF PixelOfBitmap(HBITMAP bm, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A bitmap can sit in one memory DC at a time, so bm must not be selected elsewhere. It is
    // taken out again below, otherwise the caller could not delete it.
    HGDIOBJ old = SelectObject(dc, bm);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

// Four 2x2 quadrants: red, green / blue, white, each with its own alpha byte.
std::vector<uint32_t> Quadrants()
{
    std::vector<uint32_t> p(16);
    // The four alpha bytes differ as well as the colours, so lost alpha, swapped rows and mirrored
    // columns each show up in a comparison.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p[size_t(y * 4 + x)] = y < 2 ? (x < 2 ? 0x10FF0000u : 0x2000FF00u) : (x < 2 ? 0x300000FFu : 0x40FFFFFFu);
    return p;
}

// Builds a square icon or cursor whose right half shows color and whose left half lets the
// background through. The caller owns the result and frees it with DestroyIcon; the hotspot
// matters only when cursor is true.
HICON MakeIcon(int side, uint32_t color, bool cursor = false, POINT hotspot = {0, 0})
{
    std::vector<uint32_t> pixels(size_t(side * side), color);
    HBITMAP colorBm = MakeDib(side, side, true, pixels);
    // Transparent (mask 1) on the left half; the image is black there.
    HBITMAP maskBm = CreateBitmap(side, side, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, maskBm);
    PatBlt(dc, 0, 0, side / 2, side, WHITENESS);
    // Selecting the colour bitmap also releases the mask from the DC. Black under mask 1 leaves
    // the screen as it is, where another colour would be XORed into it.
    SelectObject(dc, colorBm);
    PatBlt(dc, 0, 0, side / 2, side, BLACKNESS);
    // Both bitmaps must be out of the DC before they are handed over and deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    ICONINFO ii{cursor ? FALSE : TRUE, DWORD(hotspot.x), DWORD(hotspot.y), maskBm, colorBm};
    HICON icon = CreateIconIndirect(&ii);
    // CreateIconIndirect makes its own copies of the two bitmaps, so these are still ours to
    // delete.
    DeleteObject(maskBm);
    DeleteObject(colorBm);
    return icon;
}

}  // namespace

TEST(GdiCopyImage, SameSizeDibSectionCopyKeepsEveryByte)
{
    for (bool topDown : {true, false}) {
        HBITMAP source = MakeDib(4, 4, topDown, Quadrants());
        // Width and height 0 without LR_DEFAULTSIZE mean the size of the source.
        HBITMAP copy = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, source);
        DIBSECTION ds{};
        ASSERT_EQ(GetObjectA(copy, sizeof ds, &ds), int(sizeof ds)) << "a DIB section";
        EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
        EXPECT_NE(ds.dsBm.bmBits, nullptr);
        // DibPixel allows for the row order of the copy, so what is compared is the picture with
        // its alpha, for a bottom-up source as well as a top-down one.
        const std::vector<uint32_t> expected = Quadrants();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(DibPixel(copy, x, y), expected[size_t(y * 4 + x)]) << x << "," << y << " top-down " << topDown;
        DeleteObject(copy);
        DeleteObject(source);
    }
}

TEST(GdiCopyImage, PaletteDibCopyKeepsIndexesAndColourTable)
{
    // A header followed by a table of exactly four entries, as biClrUsed says. RGBQUAD stores blue
    // first, so the first entry is red and the third is blue.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[4];
    } info{{sizeof(BITMAPINFOHEADER), 4, 2, 1, 8, BI_RGB, 0, 0, 0, 4, 0},
           {{0, 0, 0xFF, 0}, {0, 0xFF, 0, 0}, {0xFF, 0, 0, 0}, {0x40, 0x40, 0x40, 0}}};
    void* bits = nullptr;
    HBITMAP source = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    // Four 8-bit pixels fill a 4-byte row with no padding, so these eight bytes are the whole
    // image and can be copied and compared in one go.
    const BYTE indexes[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    std::memcpy(bits, indexes, sizeof indexes);
    HBITMAP copy = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectA(copy, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
    EXPECT_EQ(std::memcmp(ds.dsBm.bmBits, indexes, sizeof indexes), 0) << "indexes byte for byte";
    HDC dc = CreateCompatibleDC(nullptr);
    // GetDIBColorTable reads the table of the section selected in the DC, so the copy has to be
    // selected first.
    HGDIOBJ old = SelectObject(dc, copy);
    RGBQUAD table[4] = {};
    EXPECT_EQ(GetDIBColorTable(dc, 0, 4, table), 4u);
    EXPECT_EQ(table[3].rgbRed, 0x40);
    EXPECT_EQ(table[0].rgbRed, 0xFF);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(copy);
    DeleteObject(source);
}

TEST(GdiCopyImage, DefaultCopyKeepsTheKindOfBitmap)
{
    HBITMAP section = MakeDib(4, 4, true, Quadrants());
    // The new size is what turns the section into a device bitmap here; at its own size, further
    // down, the same flag keeps a section.
    HBITMAP device = static_cast<HBITMAP>(CopyImage(section, IMAGE_BITMAP, 8, 8, LR_DEFAULTCOLOR));
    ASSERT_NE(device, nullptr);
    DIBSECTION ds{};
    EXPECT_EQ(GetObjectA(device, sizeof ds, &ds), int(sizeof(BITMAP))) << "resized: a device bitmap";
    // GetObject wrote only the BITMAP part, and a device bitmap has no pixel pointer to give.
    EXPECT_EQ(ds.dsBm.bmBits, nullptr);
    EXPECT_EQ(PixelOfBitmap(device, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(PixelOfBitmap(device, 7, 7), RGB(255, 255, 255));
    HBITMAP again = static_cast<HBITMAP>(CopyImage(device, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    EXPECT_EQ(GetObjectA(again, sizeof ds, &ds), int(sizeof(BITMAP))) << "a device bitmap stays one";
    HBITMAP same = static_cast<HBITMAP>(CopyImage(section, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    ASSERT_EQ(GetObjectA(same, sizeof ds, &ds), int(sizeof ds)) << "a section at its own size stays one";
    EXPECT_LT(ds.dsBmih.biHeight, 0) << "top-down as its source";
    // The alpha 0x40 shows that the stored bytes were copied, not just the visible colour.
    EXPECT_EQ(DibPixel(same, 2, 2), 0x40FFFFFFu);
    DeleteObject(same);
    DeleteObject(again);
    DeleteObject(device);
    DeleteObject(section);
}

TEST(GdiCopyImage, ResizingScalesThePicture)
{
    HBITMAP source = MakeDib(4, 4, true, Quadrants());
    struct Case {
        int cx, cy;
    };
    // Doubling, halving and a stretch of the width alone. At 2x2 each quadrant shrinks to a single
    // pixel, so the four corners checked below are the entire image.
    for (const Case k : {Case{8, 8}, Case{2, 2}, Case{12, 4}}) {
        HBITMAP copy = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, k.cx, k.cy, LR_CREATEDIBSECTION));
        ASSERT_NE(copy, nullptr);
        BITMAP bm{};
        GetObjectA(copy, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, k.cx);
        EXPECT_EQ(bm.bmHeight, k.cy);
        // Each quadrant is one colour, so its corner pixels keep it exactly.
        EXPECT_EQ(PixelOfBitmap(copy, 0, 0), RGB(255, 0, 0)) << k.cx;
        EXPECT_EQ(PixelOfBitmap(copy, k.cx - 1, 0), RGB(0, 255, 0)) << k.cx;
        EXPECT_EQ(PixelOfBitmap(copy, 0, k.cy - 1), RGB(0, 0, 255)) << k.cx;
        EXPECT_EQ(PixelOfBitmap(copy, k.cx - 1, k.cy - 1), RGB(255, 255, 255)) << k.cx;
        DeleteObject(copy);
    }
    DeleteObject(source);
}

TEST(GdiCopyImage, MonochromeCopyKeepsWhiteAsOne)
{
    HBITMAP source = MakeDib(4, 4, true, Quadrants());
    HBITMAP copy = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_MONOCHROME));
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(copy, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // The white quadrant becomes bit 1 and reads back as white, while red, though not black,
    // becomes bit 0.
    EXPECT_EQ(PixelOfBitmap(copy, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(PixelOfBitmap(copy, 0, 0), RGB(0, 0, 0));
    DeleteObject(copy);
    DeleteObject(source);
}

TEST(GdiCopyImage, ReturnOriginalAndDeleteOriginal)
{
    HBITMAP source = MakeDib(4, 4, true, Quadrants());
    // Size and kind already match, so LR_COPYRETURNORG hands back the same handle and there is no
    // second object to delete.
    EXPECT_EQ(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_COPYRETURNORG | LR_CREATEDIBSECTION), source)
        << "already as asked";
    // The size differs, so a real copy is made in spite of LR_COPYRETURNORG.
    HBITMAP bigger = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 8, 8, LR_COPYRETURNORG));
    EXPECT_NE(bigger, source);
    EXPECT_EQ(GetObjectType(source), DWORD(OBJ_BITMAP)) << "the original stays without LR_COPYDELETEORG";
    // After this call source is a dead handle, which is why it is missing from the deletions at
    // the end.
    HBITMAP moved = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_COPYDELETEORG));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GetObjectType(source), 0u) << "the original is gone";
    EXPECT_EQ(PixelOfBitmap(moved, 3, 0), RGB(0, 255, 0));
    // Clears the error code so that the value checked below must come from the refused call.
    SetLastError(0);
    EXPECT_EQ(CopyImage(moved, IMAGE_ICON, 0, 0, 0), nullptr) << "a bitmap is not an icon";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CopyImage(nullptr, IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The known image types are 0, 1 and 2 for bitmap, icon and cursor, so 7 is refused.
    EXPECT_EQ(CopyImage(moved, 7, 0, 0, 0), nullptr);
    // A device bitmap's copy holds the same bits.
    HBITMAP device = CreateBitmap(3, 2, 1, 32, nullptr);
    const std::vector<DWORD> pixels{1, 2, 3, 4, 5, 6};
    // 3 x 2 pixels of 4 bytes make the 24 bytes.
    SetBitmapBits(device, 24, pixels.data());
    // LR_COPYDELETEORG also consumes device, so only the copy is deleted below.
    HBITMAP deviceCopy = static_cast<HBITMAP>(CopyImage(device, IMAGE_BITMAP, 0, 0, LR_COPYDELETEORG));
    std::vector<DWORD> copied(6);
    EXPECT_EQ(GetBitmapBits(deviceCopy, 24, copied.data()), 24);
    EXPECT_EQ(copied, pixels);
    DeleteObject(deviceCopy);
    DeleteObject(moved);
    DeleteObject(bigger);
}

TEST(GdiCopyImage, IconsCopyAndResizeWithTheirMask)
{
    // The alpha byte is 0 in every pixel, so it is the mask that decides what shows. Columns 0 to
    // 7 are transparent.
    HICON icon = MakeIcon(16, 0x000000FFu);
    HICON same = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same, icon);
    // With LR_DEFAULTSIZE and sizes of 0 the copy takes the system's icon size, expected here as
    // 32x32. The flag that deletes the original makes icon invalid from here on.
    HICON big = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_COPYDELETEORG));
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(DestroyIcon(icon)) << "deleted by the copy";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(big, &info));
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmHeight, 32);
    // GetIconInfo creates new bitmaps for each call, and the caller has to delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    PixelCanvas canvas(32, -32, 0x00808080u);
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size.
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, big, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.rgb(2, 16), 0x808080u) << "the mask scaled with the picture";
    // The edge between transparent and blue moves from column 8 to column 16 when the icon
    // doubles, so columns 15 and 16 lie on either side of it.
    EXPECT_EQ(canvas.rgb(15, 16), 0x808080u);
    EXPECT_EQ(canvas.rgb(16, 16), 0x0000FFu);
    EXPECT_EQ(canvas.rgb(31, 31), 0x0000FFu);
    EXPECT_TRUE(DestroyIcon(same));
    EXPECT_TRUE(DestroyIcon(big));
}

TEST(GdiCopyImage, AlphaIconKeepsItsAlphaAndCursorsTheirHotSpot)
{
    HICON alpha = MakeIcon(8, 0x80004000u);
    HICON copy = static_cast<HICON>(CopyImage(alpha, IMAGE_ICON, 16, 16, 0));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(copy, &info));
    // Pixel (12, 8) of the doubled icon comes from (6, 4) of the source, in the right half that
    // MakeIcon did not blacken.
    EXPECT_EQ(DibPixel(info.hbmColor, 12, 8) >> 24, 0x80u) << "alpha survives the resize";
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(copy);
    DestroyIcon(alpha);

    HICON cursor = MakeIcon(16, 0x00FF0000u, true, POINT{4, 8});
    // Doubling 16 to 32 has to move the hot spot too, from (4, 8) to (8, 16), or the cursor would
    // point at another part of its picture.
    HICON scaled = static_cast<HICON>(CopyImage(cursor, IMAGE_CURSOR, 32, 32, 0));
    ICONINFO ci{};
    ASSERT_TRUE(GetIconInfo(scaled, &ci));
    EXPECT_FALSE(ci.fIcon);
    EXPECT_EQ(ci.xHotspot, 8u);
    EXPECT_EQ(ci.yHotspot, 16u);
    DeleteObject(ci.hbmColor);
    DeleteObject(ci.hbmMask);
    DestroyIcon(scaled);
    DestroyIcon(cursor);
}
