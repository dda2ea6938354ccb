// The ways images leave the image store (image lists, icons, the clipboard,
// window regions) and the whole-strip effects that work cell by cell.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/KTToolBarImagesPixels.h"

namespace {

// Mirrors and flips strips cell by cell, turns a bitmap into a window region, and hands images out
// as image lists, icons or clipboard bitmaps. Icons pass through an image list: ExtractIcon
// exports the whole strip and takes one entry. IconSilhouette puts an icon into a temporary list,
// whitens it with AdjustLuminance32 and extracts it again; ExtractIconAtSize and
// IconToScaledBitmap both end there. The mirror, flip and region functions work on the rows in
// memory where they can, and otherwise go through GDI pixel by pixel.
constexpr double kSilhouetteLightness = 0.87;
constexpr UINT kCannotCopyImageString = 16010;  // "Cannot copy bitmap image into the clipboard!"

bool DescribeBitmap(HBITMAP bitmap, BITMAP& description)
{
    return bitmap != nullptr && GetObject(bitmap, sizeof description, &description) == int(sizeof description);
}

// Runs visit(x, y) with a memory DC holding the bitmap, for bitmaps whose
// bits cannot be reached directly.
template <typename Visit>
bool ForEachPixel(HBITMAP bitmap, const BITMAP& description, Visit visit)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return false;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < std::abs(description.bmHeight); ++y)
        for (int x = 0; x < description.bmWidth; ++x) visit(dc, x, y);
    // The bitmap has to leave the DC before the DC is deleted, and a bitmap still selected here
    // could not be selected into another DC.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return true;
}

void ShowCopyFailure(UINT messageId)
{
    char text[256] = {};
    // The size is a count of characters, which equals sizeof because the buffer is char. If the
    // string cannot be loaded, no message appears.
    if (LoadString(KTGetResourceModule(), messageId, text, int(sizeof text)) > 0) AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

}  // namespace

BOOL MirrorBitmapCells(HBITMAP bitmap, int cellWidth)
{
    if (bitmap == nullptr || cellWidth <= 0) return TRUE;
    BITMAP description{};
    if (!DescribeBitmap(bitmap, description)) return FALSE;
    // Only whole cells are mirrored: a strip 50 wide with cells of 16 has 3 cells, and its last 2
    // columns stay as they are.
    const int cells = description.bmWidth / cellWidth;
    CKTBitmapBits bits;
    if (bits.AttachBitmap(bitmap) && bits.BytesPerPixel() == 4) {
        for (int line = 0; line < bits.Height(); ++line) {
            // At 4 bytes a pixel each DWORD is one pixel, so reversing them moves colour and alpha
            // together.
            auto* pixels = reinterpret_cast<DWORD*>(bits.Row(line));
            for (int cell = 0; cell < cells; ++cell)
                std::reverse(pixels + cell * cellWidth, pixels + (cell + 1) * cellWidth);
        }
        return TRUE;
    }
    return ForEachPixel(bitmap, description, [&](HDC dc, int x, int y) {
        const int cellX = x % cellWidth;
        // Only the left half of a cell starts a swap; visiting the right half too would swap the
        // pixels back. The middle column of an odd width stays in place.
        if (x >= cells * cellWidth || cellX >= cellWidth / 2) return;
        // For cells of 16, x = 18 is column 2 of the second cell and gives 18 - 2 + 15 - 2 = 29,
        // the third column from that cell's right end.
        const int other = x - cellX + cellWidth - 1 - cellX;
        const COLORREF left = GetPixel(dc, x, y);
        SetPixel(dc, x, y, GetPixel(dc, other, y));
        SetPixel(dc, other, y, left);
    });
}

BOOL FlipBitmapCellsVertically(HBITMAP bitmap, int cellHeight)
{
    if (bitmap == nullptr || cellHeight <= 0) return TRUE;
    BITMAP description{};
    if (!DescribeBitmap(bitmap, description)) return FALSE;
    // As with mirroring, a remainder is left alone: height 40 with cells of 16 gives 2 bands, and
    // the last 8 rows do not move.
    const int bands = std::abs(description.bmHeight) / cellHeight;
    CKTBitmapBits bits;
    // Whole rows are swapped, so the pixel format does not matter as long as the attached view has
    // the bitmap's own depth.
    if (description.bmBitsPixel >= 16 && bits.AttachBitmap(bitmap) && bits.BytesPerPixel() * 8 == description.bmBitsPixel) {
        const size_t rowBytes = size_t(bits.RowBytes());
        std::vector<BYTE> spare(rowBytes);
        for (int band = 0; band < bands; ++band)
            for (int line = 0; line < cellHeight / 2; ++line) {
                BYTE* upper = bits.Row(band * cellHeight + line);
                BYTE* lower = bits.Row(band * cellHeight + cellHeight - 1 - line);
                std::memcpy(spare.data(), upper, rowBytes);
                std::memcpy(upper, lower, rowBytes);
                std::memcpy(lower, spare.data(), rowBytes);
            }
        return TRUE;
    }
    return ForEachPixel(bitmap, description, [&](HDC dc, int x, int y) {
        const int cellY = y % cellHeight;
        // The upper half of each band does the swapping, for the same reason as in
        // MirrorBitmapCells.
        if (y >= bands * cellHeight || cellY >= cellHeight / 2) return;
        const int other = y - cellY + cellHeight - 1 - cellY;
        const COLORREF upper = GetPixel(dc, x, y);
        SetPixel(dc, x, y, GetPixel(dc, x, other));
        SetPixel(dc, x, other, upper);
    });
}

HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF transparent, CSize extra)
{
    BITMAP description{};
    if (!DescribeBitmap(bitmap, description)) return nullptr;
    const int height = std::abs(description.bmHeight);
    // Starts from the full rectangle and cuts holes into it. The extra size widens it at the right
    // and bottom, and that margin is never cut. The caller owns the returned region.
    HRGN region = CreateRectRgn(0, 0, description.bmWidth + extra.cx, height + extra.cy);
    if (region == nullptr) return nullptr;
    auto cut = [region](int x, int y) {
        HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
        // XOR removes the pixel because it is still inside the region. This relies on visiting
        // each pixel once; a second cut at the same place would put it back.
        CombineRgn(region, region, pixel, RGN_XOR);
        DeleteObject(pixel);
    };
    CKTBitmapBits bits;
    // With 32-bit pixels alpha alone decides and the transparent colour is not used; the GDI path
    // below compares colours instead.
    if (description.bmBitsPixel > 24 && bits.AttachBitmap(bitmap) && bits.BytesPerPixel() == 4) {
        for (int line = 0; line < bits.Height(); ++line) {
            const BYTE* pixel = bits.Row(line);
            for (int x = 0; x < bits.Width(); ++x, pixel += 4)
                if (pixel[3] == 0) cut(x, line);
        }
        return region;
    }
    ForEachPixel(bitmap, description, [&](HDC dc, int x, int y) {
        if (GetPixel(dc, x, y) == transparent) cut(x, y);
    });
    return region;
}

BOOL CKTToolBarImages::AdjustLuminance32()
{
    // A strip recorded with less than 32 bits is left as it is, and that counts as success.
    if (m_strip == nullptr || m_bitsPerPixel < 32) return TRUE;
    const BOOL done = KTImagePixels::ForEachVisiblePixel(m_strip, [](BYTE* pixel) {
        double hue = 0, saturation = 0, lightness = 0;
        KTImagePixels::PremultipliedToHls(pixel, hue, saturation, lightness);
        // Near-white pixels are erased, the rest turn white. An opaque grey of 230 has lightness
        // 230 / 255 = 0.90 and vanishes; one of 200 has 0.78 and stays.
        if (lightness >= kSilhouetteLightness)
            std::memset(pixel, 0, 4);
        else
            pixel[0] = pixel[1] = pixel[2] = pixel[3];  // white at the pixel's own alpha
    });
    if (!done) return FALSE;
    DeleteDerivedBitmaps();
    return TRUE;
}

UINT CKTToolBarImages::ExportFlags(int bitsPerPixel, BOOL forceMask)
{
    // Below 32 bits there is no alpha, so transparency needs a mask. Depths not listed, 0
    // included, fall back to 4-bit colour.
    UINT flags = (bitsPerPixel < 32 || forceMask) ? ILC_MASK : 0;
    switch (bitsPerPixel) {
    case 8: return flags | ILC_COLOR8;
    case 16: return flags | ILC_COLOR16;
    case 24: return flags | ILC_COLOR24;
    case 32: return flags | ILC_COLOR32;
    default: return flags | ILC_COLOR4;
    }
}

BOOL CKTToolBarImages::ExportToImageList(CImageList& imageList, BOOL forceMask) const
{
    // A list the caller already filled is destroyed first, since Create needs an object without a
    // handle.
    if (imageList.GetSafeHandle() != nullptr) imageList.DeleteImageList();
    BITMAP description{};
    if (!DescribeBitmap(m_strip, description)) return FALSE;
    const UINT flags = ExportFlags(m_bitsPerPixel, forceMask);
    if (!imageList.Create(m_imageSize.cx, m_imageSize.cy, flags, 0, 0)) return FALSE;
    CBitmap copy;
    copy.Attach(DuplicateBitmap(m_strip));
    const COLORREF mask = m_transparent == kNoColor ? KTGetGlobalData().clrBtnFace : m_transparent;
    if (copy.GetSafeHandle() == nullptr) {
        CBitmap strip;
        // With no duplicate available, the strip itself is lent to a CBitmap. Detach must follow,
        // or the CBitmap's destructor would delete m_strip.
        strip.Attach(m_strip);
        imageList.Add(&strip, mask);
        strip.Detach();
        return TRUE;
    }
    // 0xFE strips the ILC_MASK bit, so a 32-bit list made with forceMask still takes this branch.
    if ((flags & 0xFE) == ILC_COLOR32) {
        // Image lists expect straight alpha while the strip is premultiplied. The conversion is
        // done on the duplicate so that m_strip keeps its form.
        UnpremultiplyBitmapAlpha(copy);
        imageList.Add(&copy, static_cast<CBitmap*>(nullptr));
    } else {
        imageList.Add(&copy, mask);
    }
    return TRUE;
}

HICON CKTToolBarImages::ExtractIcon(int index) const
{
    if (index < 0 || index >= m_count) return nullptr;
    CImageList imageList;
    if (!ExportToImageList(imageList, FALSE)) return nullptr;
    // The icon is independent of the local list, which goes away on return; the caller must
    // destroy it.
    return imageList.ExtractIcon(index);
}

BOOL CKTToolBarImages::CopyImageToClipboard(int index) const
{
    if (index < 0 || index >= m_count) return FALSE;
    const CSize size = m_imageSize;
    HDC screen = GetDC(nullptr);
    // Made to match the screen, because a bitmap matching a fresh memory DC would be monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(nullptr, screen);
    if (bitmap != nullptr) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        const RECT all{0, 0, size.cx, size.cy};
        // The image is drawn over the button face colour, so its transparent parts show that
        // colour in the copy.
        FillRect(dc, &all, KTGetGlobalData().brBtnFace);
        DrawInRect(dc, CRect(all), index, kNear, kNear);
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    CWnd* main = AfxGetMainWnd();
    if (bitmap == nullptr || !OpenClipboard(main != nullptr ? main->GetSafeHwnd() : nullptr)) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        ShowCopyFailure(kCannotCopyImageString);
        return FALSE;
    }
    // After a successful SetClipboardData the system owns the bitmap and it must not be deleted.
    // In the failure paths it is still ours and is freed.
    const bool copied = EmptyClipboard() && SetClipboardData(CF_BITMAP, bitmap) != nullptr;
    CloseClipboard();
    if (!copied) {
        DeleteObject(bitmap);
        ShowCopyFailure(kCannotCopyImageString);
        return FALSE;
    }
    return TRUE;
}

HICON CKTToolBarImages::IconSilhouette(HICON icon, CSize size)
{
    if (icon == nullptr || size.cx <= 0 || size.cy <= 0) return nullptr;
    CKTToolBarImages images;
    if (images.AddIcon(icon, TRUE) < 0) return nullptr;
    // Must be set before AdjustLuminance32, which does nothing below 32 bits; ExtractIcon also
    // needs it to export with alpha instead of a mask colour.
    images.m_bitsPerPixel = 32;  // icons are taken with their alpha
    if (images.GetImageSize() != size) images.ResampleTo(size);
    images.AdjustLuminance32();
    // Gives a new icon that the caller must destroy. The icon passed in is not destroyed here.
    return images.ExtractIcon(0);
}

HICON CKTToolBarImages::ExtractIconAtSize(int index, CSize size) const
{
    if (index < 0 || index >= m_count || m_bitsPerPixel < 32) return nullptr;
    HICON icon = ExtractIcon(index);
    // A failed ExtractIcon needs no test of its own, as IconSilhouette returns null for a null
    // icon. The intermediate icon is freed only after the silhouette has been made from it.
    HICON silhouette = IconSilhouette(icon, m_imageSize);
    if (icon != nullptr) DestroyIcon(icon);
    (void)size;  // bitmap images keep their own size; only vector sources render at another
    return silhouette;
}

HICON CKTToolBarImages::IconToScaledBitmap(HICON icon, BOOL standardSize)
{
    if (icon == nullptr) return nullptr;
    // Either 16 x 16 scaled by ScaleSizeForWindow, or the icon's own size, in which case
    // IconSilhouette resamples only if the temporary list reports a different one. The result is
    // an icon handle, not a bitmap.
    const CSize size = standardSize ? KTGetGlobalUtils().ScaleSizeForWindow(CSize(16, 16), nullptr)
                                    : CKTGlobalUtils::GetIconSize(icon);
    return IconSilhouette(icon, size);
}
