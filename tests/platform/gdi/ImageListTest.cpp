/*
 * Checks image lists by filling them from a small two-image strip, drawing single images onto a
 * solid canvas and reading back one pixel from the masked left half and one from the opaque right
 * half. The fixture gives each of its tests a fresh list of four images, which the tests are free
 * to edit, and destroys it afterwards. Drawing styles, raster operations, overlays, editing calls
 * and the exchange with icons all run against that list. The last test makes its own 32-bit list,
 * since it needs stored alpha instead of a mask.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A strip of two 4x4 images: each has its left half magenta (the key) and
// its right half red (image 0) or green (image 1).
HBITMAP MakeStrip()
{
    // The bits start out undefined; the four rectangles below cover the full 8x4 area, so no such
    // pixel remains.
    HBITMAP bm = CreateBitmap(8, 4, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    const struct {
        RECT r;
        COLORREF c;
    } parts[] = {{{0, 0, 2, 4}, kMagenta}, {{2, 0, 4, 4}, RGB(255, 0, 0)},
                 {{4, 0, 6, 4}, kMagenta}, {{6, 0, 8, 4}, RGB(0, 255, 0)}};
    for (const auto& p : parts) {
        HBRUSH b = CreateSolidBrush(p.c);
        FillRect(dc, &p.r, b);
        DeleteObject(b);
    }
    // The strip must be out of this DC before the list functions can select it into one of their
    // own.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bm;
}

// Holds a list of four 4x4 images: the strip is added twice, so images 0 and 2 are red and 1 and 3
// are green.
class GdiImageList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // There is room for two images at first, so the second strip makes the list grow.
        m_list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 2);
        ASSERT_NE(m_list, nullptr);
        HBITMAP strip = MakeStrip();
        // The width 8 / 4 gives two images per call, and the result is the index of the first one
        // added: 0, then 2.
        ASSERT_EQ(ImageList_AddMasked(m_list, strip, kMagenta), 0);
        ASSERT_EQ(ImageList_AddMasked(m_list, strip, kMagenta), 2);
        DeleteObject(strip);
    }
    void TearDown() override { ImageList_Destroy(m_list); }

    HIMAGELIST m_list = nullptr;
};

}  // namespace

TEST_F(GdiImageList, StyleTable)
{
    EXPECT_EQ(ImageList_GetImageCount(m_list), 4);
    struct Case {
        const char* name;
        int image;
        COLORREF listBk;
        UINT style;
        uint32_t left, right;
    };
    // Masked pixels are stored as black, which shows in the "image only" row. A list background
    // colour fills them under ILD_NORMAL but not under ILD_TRANSPARENT. The last row's red is
    // mixed with the system highlight, so its expected value depends on that colour.
    const Case cases[] = {
        {"transparent", 0, CLR_NONE, ILD_NORMAL, 0x808080u, 0xFF0000u},
        {"second image", 1, CLR_NONE, ILD_NORMAL, 0x808080u, 0x00FF00u},
        {"background colour", 0, RGB(0, 0, 255), ILD_NORMAL, 0x0000FFu, 0xFF0000u},
        {"transparent despite background", 0, RGB(0, 0, 255), ILD_TRANSPARENT, 0x808080u, 0xFF0000u},
        {"mask only", 0, CLR_NONE, ILD_MASK, 0xFFFFFFu, 0x000000u},
        {"image only", 0, CLR_NONE, ILD_IMAGE, 0x000000u, 0xFF0000u},
        {"selected: half way to the highlight", 0, CLR_NONE, ILD_SELECTED, 0x808080u, 0x803C6Bu},
    };
    for (const Case& c : cases) {
        // The list is shared by all rows, so the background is set each time; otherwise blue would
        // carry over into the rows that follow.
        ImageList_SetBkColor(m_list, c.listBk);
        PixelCanvas dst(4, -4, 0x00808080u);
        // Drawing a monochrome mask uses the DC's text and background colours, so odd values here
        // would show up in the result if they were not replaced, and the background must be
        // restored afterwards.
        SetTextColor(dst.dc(), RGB(9, 9, 9));
        SetBkColor(dst.dc(), RGB(7, 7, 7));
        ASSERT_TRUE(ImageList_Draw(m_list, c.image, dst.dc(), 0, 0, c.style)) << c.name;
        EXPECT_EQ(dst.rgb(0, 0), c.left) << c.name;
        EXPECT_EQ(dst.rgb(3, 3), c.right) << c.name;
        EXPECT_EQ(GetBkColor(dst.dc()), RGB(7, 7, 7)) << c.name;
    }
}

TEST_F(GdiImageList, RopDrawsTheImageThroughTheRasterOperation)
{
    PixelCanvas dst(4, -4, 0x0000F0F0u);
    IMAGELISTDRAWPARAMS p{};
    p.cbSize = sizeof p;
    p.himl = m_list;
    p.i = 0;
    p.hdcDst = dst.dc();
    p.fStyle = ILD_ROP;
    p.dwRop = SRCPAINT;
    ASSERT_TRUE(ImageList_DrawIndirect(&p));
    EXPECT_EQ(dst.rgb(0, 0), 0x00F0F0u);  // black under the mask ORs to nothing
    EXPECT_EQ(dst.rgb(3, 0), 0xFFF0F0u);
    // This draws over the result of the first call: 0x00F0F0 AND black is 0, and 0xFFF0F0 AND red
    // is 0xFF0000. The left half changes too, so the mask does not protect it under ILD_ROP.
    p.dwRop = SRCAND;
    ASSERT_TRUE(ImageList_DrawIndirect(&p));
    EXPECT_EQ(dst.rgb(0, 0), 0x000000u);
    EXPECT_EQ(dst.rgb(3, 0), 0xFF0000u);
}

TEST_F(GdiImageList, OverlayPartialSizeAndOffsets)
{
    // Image 1 becomes overlay number 1; overlay numbers start at 1, and INDEXTOOVERLAYMASK puts
    // the number into the draw style.
    ASSERT_TRUE(ImageList_SetOverlayImage(m_list, 1, 1));
    PixelCanvas dst(8, -8, 0x00808080u);
    ASSERT_TRUE(ImageList_Draw(m_list, 0, dst.dc(), 2, 3, INDEXTOOVERLAYMASK(1)));
    EXPECT_EQ(dst.rgb(5, 3), 0x00FF00u);  // the overlay's green over the red
    EXPECT_EQ(dst.rgb(2, 3), 0x808080u);
    PixelCanvas part(4, -4, 0x00808080u);
    // Only the top left 3x2 part is drawn: (2, 1) lies inside, (3, 1) is cut off by the width and
    // (2, 2) by the height.
    ASSERT_TRUE(ImageList_DrawEx(m_list, 0, part.dc(), 0, 0, 3, 2, CLR_NONE, CLR_NONE, ILD_NORMAL));
    EXPECT_EQ(part.rgb(2, 1), 0xFF0000u);
    EXPECT_EQ(part.rgb(3, 1), 0x808080u);
    EXPECT_EQ(part.rgb(2, 2), 0x808080u);
}

TEST_F(GdiImageList, EditingCalls)
{
    HIMAGELIST copy = ImageList_Duplicate(m_list);
    // Later images move down by one, so the green image 1 is now image 0 and the valid indexes end
    // at 2. The duplicate keeps its four.
    ASSERT_TRUE(ImageList_Remove(m_list, 0));
    EXPECT_EQ(ImageList_GetImageCount(m_list), 3);
    PixelCanvas dst(4, -4, 0x00808080u);
    ASSERT_TRUE(ImageList_Draw(m_list, 0, dst.dc(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(dst.rgb(3, 0), 0x00FF00u);
    EXPECT_FALSE(ImageList_Draw(m_list, 3, dst.dc(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(ImageList_GetImageCount(copy), 4);
    ASSERT_TRUE(ImageList_SetImageCount(copy, 6));
    EXPECT_EQ(ImageList_GetImageCount(copy), 6);
    // A new image size empties the list, as the stored images no longer fit it.
    ASSERT_TRUE(ImageList_SetIconSize(copy, 16, 16));
    EXPECT_EQ(ImageList_GetImageCount(copy), 0);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(copy, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_TRUE(ImageList_Destroy(copy));
    EXPECT_FALSE(ImageList_Destroy(copy));
    EXPECT_EQ(ImageList_GetImageCount(copy), 0);
    EXPECT_TRUE(ImageList_RemoveAll(m_list));
    EXPECT_EQ(ImageList_GetImageCount(m_list), 0);
    // Three pixels are less than one image width of 4, so there is no whole image to add and the
    // call returns -1.
    HBITMAP narrow = CreateBitmap(3, 4, 1, 32, nullptr);
    EXPECT_EQ(ImageList_Add(m_list, narrow, nullptr), -1);
    DeleteObject(narrow);
}

TEST_F(GdiImageList, IconsGoInAndComeOutWithTheirMask)
{
    HICON icon = ImageList_GetIcon(m_list, 1, ILD_NORMAL);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ImageList_AddIcon(m_list, icon), 4);
    EXPECT_EQ(ImageList_ReplaceIcon(m_list, 0, icon), 0);
    // Destroying the icon before drawing shows that the list holds its own copy of image and mask.
    DestroyIcon(icon);
    for (int i : {0, 4}) {
        PixelCanvas dst(4, -4, 0x00808080u);
        ASSERT_TRUE(ImageList_Draw(m_list, i, dst.dc(), 0, 0, ILD_NORMAL));
        EXPECT_EQ(dst.rgb(0, 0), 0x808080u) << i;
        EXPECT_EQ(dst.rgb(3, 3), 0x00FF00u) << i;
    }
}

TEST(GdiImageList32, OwnAlphaIsBlended)
{
    HIMAGELIST list = ImageList_Create(1, 1, ILC_COLOR32, 1, 1);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    *static_cast<uint32_t*>(bits) = 0x800000FFu;  // half-transparent blue, straight alpha
    ASSERT_EQ(ImageList_Add(list, bm, nullptr), 0);
    DeleteObject(bm);
    PixelCanvas dst(1, -1, 0x00FF0000u);
    // With alpha 128, red becomes 255 * 127 / 255 = 0x7F and blue 255 * 128 / 255 = 0x80.
    ASSERT_TRUE(ImageList_Draw(list, 0, dst.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(dst.rgb(0, 0), 0x7F0080u);
    PixelCanvas kept(1, -1, 0x00FF0000u);
    ASSERT_TRUE(ImageList_Draw(list, 0, kept.dc(), 0, 0, ILD_IMAGE));
    EXPECT_EQ(kept.pixel(0, 0), 0x800000FFu);  // ILD_IMAGE copies the stored pixel
    ImageList_Destroy(list);
}
