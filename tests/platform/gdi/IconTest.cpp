/*
 * Builds small icons, cursors and bitmaps from known pixels, draws them onto a solid-coloured
 * canvas, and compares single pixels with values worked out by hand. The two helpers return icons
 * that the calling test must destroy, after deleting the bitmaps they were made from. The icon
 * tests cover the drawing flags, alpha blending, copying and double-height monochrome masks. The
 * DrawState tests then check the disabled and mono effects on a bitmap and on an image painted by
 * a callback.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

// A 4x4 icon: colour image red, mask set (transparent) on the left half.
HICON MakeMaskedIcon(uint32_t color = 0x00FF0000u)
{
    PixelCanvas image(4, -4, color);
    HBITMAP colorBm = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, colorBm);
    BitBlt(dc, 0, 0, 4, 4, image.dc(), 0, 0, SRCCOPY);
    // Transparent pixels of an AND-mask icon are black in the image.
    PatBlt(dc, 0, 0, 2, 4, BLACKNESS);
    // The bitmap has to leave the DC before it is handed on and deleted, because GDI does not
    // delete a bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    const BYTE rows[8] = {0xC0, 0, 0xC0, 0, 0xC0, 0, 0xC0, 0};  // 16-bit padded rows, left two bits set
    // 0xC0 is binary 11000000, so pixels 0 and 1 of each row are 1 (keep the destination) and
    // pixels 2 and 3 are 0 (draw the image).
    HBITMAP maskBm = CreateBitmap(4, 4, 1, 1, rows);
    ICONINFO ii{TRUE, 0, 0, maskBm, colorBm};
    // CreateIconIndirect copies both bitmaps, so the originals still belong to this function and
    // are deleted below.
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(maskBm);
    DeleteObject(colorBm);
    return icon;
}

// A 2x1 icon with its own alpha: opaque green, then half-transparent blue (straight alpha).
HICON MakeAlphaIcon()
{
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP colorBm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Pixels are 0xAARRGGBB: alpha 0xFF with full green here, alpha 0x80 with unscaled blue 0xFF
    // in the next one.
    static_cast<uint32_t*>(bits)[0] = 0xFF00FF00u;
    static_cast<uint32_t*>(bits)[1] = 0x800000FFu;
    HBITMAP maskBm = CreateBitmap(2, 1, 1, 1, nullptr);
    ICONINFO ii{TRUE, 0, 0, maskBm, colorBm};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(maskBm);
    DeleteObject(colorBm);
    return icon;
}

}  // namespace

TEST(GdiIcon, DrawIconExFlagsTable)
{
    HICON icon = MakeMaskedIcon();
    ASSERT_NE(icon, nullptr);
    struct Case {
        UINT flags;
        uint32_t left, right;  // expected RGB at (0,0) and (3,0) over a grey destination
    };
    // DI_NORMAL computes (destination AND mask) XOR image: on the left 0x808080 AND ones XOR black
    // stays grey, on the right grey AND zeros XOR red gives red. DI_IMAGE and DI_MASK copy one of
    // the two bitmaps alone.
    const Case cases[] = {
        {DI_NORMAL, 0x808080u, 0xFF0000u},
        {DI_IMAGE, 0x000000u, 0xFF0000u},
        {DI_MASK, 0xFFFFFFu, 0x000000u},
    };
    for (const Case& c : cases) {
        PixelCanvas dst(4, -4, 0x00808080u);
        SetTextColor(dst.dc(), RGB(1, 2, 3));  // the DC's colours must not leak into the mask
        SetBkColor(dst.dc(), RGB(4, 5, 6));
        // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size, here 4x4.
        ASSERT_TRUE(DrawIconEx(dst.dc(), 0, 0, icon, 0, 0, 0, nullptr, c.flags)) << c.flags;
        EXPECT_EQ(dst.rgb(0, 0), c.left) << c.flags;
        EXPECT_EQ(dst.rgb(3, 3), c.right) << c.flags;
        EXPECT_EQ(GetTextColor(dst.dc()), RGB(1, 2, 3));
    }
    PixelCanvas dst(8, -8, 0x00808080u);
    EXPECT_FALSE(DrawIconEx(dst.dc(), 0, 0, icon, 0, 0, 0, nullptr, 0));
    // Doubling to 8x8 turns the transparent columns 0-1 into 0-3, so red begins at x = 4.
    ASSERT_TRUE(DrawIconEx(dst.dc(), 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));  // stretched
    EXPECT_EQ(dst.rgb(3, 7), 0x808080u);
    EXPECT_EQ(dst.rgb(4, 0), 0xFF0000u);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(dst.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(GdiIcon, AlphaIconBlendsStraightAlphaOverTheDestination)
{
    HICON icon = MakeAlphaIcon();
    PixelCanvas dst(2, -1, 0x00FF0000u);
    ASSERT_TRUE(DrawIconEx(dst.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(dst.rgb(0, 0), 0x00FF00u);
    EXPECT_EQ(dst.rgb(1, 0), 0x7F0080u);  // half red kept, blue premultiplied to 0x80
    DestroyIcon(icon);
}

TEST(GdiIcon, InfoAndCopyGiveIndependentBitmaps)
{
    HICON icon = MakeMaskedIcon();
    HICON copy = CopyIcon(icon);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, icon);
    // The original goes first, so everything read below must come from bitmaps the copy owns
    // itself.
    DestroyIcon(icon);
    ICONINFO ii{};
    // GetIconInfo creates new bitmaps for the caller, which is why both are deleted further down.
    ASSERT_TRUE(GetIconInfo(copy, &ii));
    EXPECT_TRUE(ii.fIcon);
    // An icon's hotspot is its centre, 4 / 2 = 2, whatever ICONINFO held at creation; the helper
    // passed 0.
    EXPECT_EQ(ii.xHotspot, 2u);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(ii.hbmColor, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ii.hbmMask);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 0, 0));
    SelectObject(dc, ii.hbmColor);
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(ii.hbmMask);
    DeleteObject(ii.hbmColor);
    // An icon is not a GDI object: it has no object type, DeleteObject refuses it, and DestroyIcon
    // has to release it.
    EXPECT_EQ(GetObjectType(copy), 0u);
    EXPECT_FALSE(DeleteObject(copy));
    EXPECT_TRUE(DestroyIcon(copy));
}

TEST(GdiIcon, MonochromeIconFromADoubleHeightMask)
{
    // AND half: all 0 (draw); XOR half: left column 1 (white), rest 0 (black).
    const BYTE rows[8] = {0, 0, 0, 0, 0x80, 0, 0x80, 0};
    HBITMAP maskBm = CreateBitmap(2, 4, 1, 1, rows);
    // Without a colour bitmap the 2x4 mask is split into an AND half above an XOR half, giving a
    // 2x2 image. FALSE makes it a cursor, so the hotspot (1, 0) is kept as given.
    ICONINFO ii{FALSE, 1, 0, maskBm, nullptr};
    HICON cursor = CreateIconIndirect(&ii);
    DeleteObject(maskBm);
    ASSERT_NE(cursor, nullptr);
    PixelCanvas dst(2, -2, 0x00808080u);
    ASSERT_TRUE(DrawIconEx(dst.dc(), 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL));
    // AND 0 clears the grey to black; XOR 1 then gives white in the left column, XOR 0 leaves
    // black in the right.
    EXPECT_EQ(dst.rgb(0, 1), 0xFFFFFFu);
    EXPECT_EQ(dst.rgb(1, 1), 0x000000u);
    ICONINFO back{};
    ASSERT_TRUE(GetIconInfo(cursor, &back));
    EXPECT_EQ(back.hbmColor, nullptr);
    EXPECT_EQ(back.xHotspot, 1u);
    BITMAP bm{};
    GetObjectA(back.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmHeight, 4);
    DeleteObject(back.hbmMask);
    DestroyCursor(cursor);
}

TEST(GdiDrawState, DisabledBitmapIsEmbossedFromItsNonWhitePixels)
{
    // A 3x3 white bitmap with one black pixel in the middle.
    HBITMAP bm = CreateBitmap(3, 3, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    PatBlt(dc, 0, 0, 3, 3, WHITENESS);
    SetPixel(dc, 1, 1, RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);

    PixelCanvas dst(5, -5, 0x00123456u);
    ASSERT_TRUE(DrawStateA(dst.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bm), 0, 1, 1, 0, 0,
                           DST_BITMAP | DSS_DISABLED));
    // Drawn at (1, 1), the black pixel lands on (2, 2) in the shadow colour, with a highlight copy
    // one pixel down and right. PixelOf is needed because a COLORREF keeps red in its low byte,
    // unlike rgb().
    EXPECT_EQ(dst.rgb(2, 2), PixelOf(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(dst.rgb(3, 3), PixelOf(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(dst.count(0x123456u), 23);

    PixelCanvas mono(5, -5, 0x00123456u);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // DSS_MONO paints the non-white pixels with the given brush and leaves the rest alone, so 24
    // of 25 pixels keep their colour.
    ASSERT_TRUE(DrawStateA(mono.dc(), red, nullptr, reinterpret_cast<LPARAM>(bm), 0, 0, 0, 0, 0,
                           DST_BITMAP | DSS_MONO));
    EXPECT_EQ(mono.rgb(1, 1), 0xFF0000u);
    EXPECT_EQ(mono.count(0x123456u), 24);

    PixelCanvas plain(5, -5, 0x00123456u);
    ASSERT_TRUE(DrawStateA(plain.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bm), 0, 0, 0, 0, 0, DST_BITMAP));
    EXPECT_EQ(plain.rgb(0, 0), 0xFFFFFFu);
    EXPECT_EQ(plain.rgb(1, 1), 0x000000u);
    EXPECT_FALSE(DrawStateA(plain.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bm), 0, 0, 0, 0, 0,
                            DST_BITMAP | DSS_UNION));
    DeleteObject(red);
    DeleteObject(bm);
}

TEST(GdiDrawState, ComplexImageDrawsAtTheOffsetThroughTheCallback)
{
    PixelCanvas dst(6, -6, 0x00123456u);
    auto paint = [](HDC hdc, LPARAM, WPARAM, int cx, int cy) -> BOOL {
        const RECT r{0, 0, cx, cy};
        FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return TRUE;
    };
    // The 2x2 image covers (2, 3) to (3, 4) in shadow, and its highlight is shifted by one, so (4,
    // 5) belongs to the highlight alone. The callback paints from (0, 0), so the offset has to
    // come from the DC, whose origin must be back at 0 afterwards.
    ASSERT_TRUE(DrawStateA(dst.dc(), nullptr, paint, 0, 0, 2, 3, 2, 2, DST_COMPLEX | DSS_DISABLED));
    EXPECT_EQ(dst.rgb(2, 3), PixelOf(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(dst.rgb(4, 5), PixelOf(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(dst.rgb(1, 3), 0x123456u);
    POINT org{};
    GetViewportOrgEx(dst.dc(), &org);
    EXPECT_EQ(org.x, 0);
}
