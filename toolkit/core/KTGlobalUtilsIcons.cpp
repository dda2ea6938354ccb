// Window icons, grey icons and the search glyph of the global utilities.
#include <algorithm>
#include <cstring>

#include "platform/gdi/ImageList.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

// The window class name that Windows gives its standard dialogs.
constexpr const char* kDialogClass = "#32770";
// The three weights add up to 1, so white stays 255 and a grey keeps its level.
constexpr double kRedWeight = 0.299;
constexpr double kGreenWeight = 0.587;
constexpr double kBlueWeight = 0.114;
constexpr UINT kSearchBitmapId = 17136;       // the magnifier for low colour depths
constexpr UINT kSearchAlphaImageId = 17137;   // the same with alpha
constexpr int kLowestAlphaDepth = 16;         // alpha images from 16 bits per pixel up
constexpr COLORREF kSearchGlyphColor = RGB(89, 115, 157);
constexpr COLORREF kHighContrastGlyphColor = RGB(200, 200, 200);

bool IsDialogWindow(HWND window)
{
    // The buffer starts empty, so a failed call compares as no dialog. A longer class name is cut
    // to 15 characters and still can't equal the short one.
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, kDialogClass) == 0;
}

// The big icon shrunk to the small icon size of the window's DPI.
HICON ShrinkIcon(HICON big, CSize size)
{
    const HIMAGELIST list = ImageList_Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 1, 0);
    if (list == nullptr) return nullptr;
    HICON small = nullptr;
    // ImageList_GetIcon makes a new icon that outlives the list destroyed below; whoever receives
    // it must destroy it.
    if (ImageList_AddIcon(list, big) >= 0 && ImageList_GetImageCount(list) == 1)
        small = ImageList_GetIcon(list, 0, ILD_NORMAL);
    ImageList_Destroy(list);
    return small;
}

// The magnifier as one image, derived strips for the current button face.
BOOL LoadSearchImage(CKTToolBarImages& images)
{
    // Both the setting and the colour depth must allow alpha; otherwise the plain bitmap is
    // loaded.
    const bool alpha = globalData.bUseAlphaIcons && globalData.nBitsPerPixel >= kLowestAlphaDepth;
    if (!images.LoadById(alpha ? kSearchAlphaImageId : kSearchBitmapId, KTGetResourceModule(), FALSE,
                         alpha ? "png" : "bitmap"))
        return FALSE;
    images.UseWholeBitmapAsOneImage();
    if (images.GetFaceColor() != globalData.clrBtnFace) images.TakeFaceColor(globalData.clrBtnFace);
    return TRUE;
}

// The colour the glyph is drawn in: light grey in black high contrast, the
// 2012 look's edit colour there, else its own blue.
COLORREF TakeSearchGlyphColor(CKTToolBarImages& images)
{
    COLORREF wanted = kSearchGlyphColor;
    if (globalData.bIsBlackHighContrast) {
        wanted = kHighContrastGlyphColor;
    } else if (images.GetBitsPerPixel() == 32) {
        const COLORREF edit = KTGetDockingQueries().GetLookSearchGlyphColor();
        // A colour of all one bits means that the look supplies none, and the glyph keeps its
        // blue.
        if (edit != static_cast<COLORREF>(-1)) wanted = edit;
    }
    // The returned colour is the one now in the image. CreateSearchIcons needs it to find the
    // glyph's pixels when it recolours them in grey.
    if (wanted != kSearchGlyphColor) images.ReplaceColor(kSearchGlyphColor, wanted);
    return wanted;
}

}  // namespace

// Leaves both handles untouched when the image can't be loaded. On success the extracted icons are
// passed to the caller.
BOOL CKTGlobalUtils::CreateSearchIcons(HICON& icon, HICON& disabled, HWND window) const
{
    CKTToolBarImages images;
    if (!LoadSearchImage(images)) return FALSE;
    GetScaledImageSize(images, window);
    const COLORREF inUse = TakeSearchGlyphColor(images);
    // The normal icon has to be extracted before the recolouring below, which changes the same
    // image.
    icon = images.ExtractIcon(0);
    COLORREF grey = globalData.clrGrayText;
    KTGetDockingQueries().GetLookGrayTextColor(grey);
    images.ReplaceColor(inUse, grey);
    disabled = images.ExtractIcon(0);
    return TRUE;
}

BOOL CKTGlobalUtils::DrawSearchIcon(CDC* dc, const CRect& rect, BOOL enabled, HWND window, BOOL fit) const
{
    const HICON icon = globalData.GetDpiDataForWindow(window)->GetSearchIcon(enabled, window);
    if (icon == nullptr || dc == nullptr) return FALSE;
    CSize size = GetIconSize(icon);
    // Fitting only shrinks. The icon becomes a square on the rectangle's shorter side, so 32 by 32
    // in a 20 by 16 rectangle is drawn at 16 by 16.
    if (fit && (size.cx > rect.Width() || size.cy > rect.Height())) {
        const int side = std::min(rect.Width(), rect.Height());
        size = CSize(side, side);
    }
    // Centres with halves rounded up: a space of 20 and an extent of 17 give 1.5 + 0.5 = 2. An
    // icon larger than its space starts at the edge instead of before it.
    const auto offset = [](int space, int extent) { return std::max(0, int((space - extent) * 0.5 + 0.5)); };
    return DrawIconEx(dc->GetSafeHdc(), rect.left + offset(rect.Width(), size.cx),
                      rect.top + offset(rect.Height(), size.cy), icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
}

// Asks the window first, then its class, and last falls back to the application icon. When created
// comes back TRUE the caller must destroy the icon; in the other cases it is borrowed and must be
// left alone.
HICON CKTGlobalUtils::GetWindowIcon(HWND window, BOOL& created, BOOL noDefault) const
{
    created = FALSE;
    if (window == nullptr || !IsWindow(window)) return nullptr;
    if (auto icon = reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, ICON_SMALL, 0))) return icon;
    if (auto big = reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, ICON_BIG, 0))) {
        // If shrinking fails, the search goes on to the class icons instead of returning the big
        // icon.
        if (const HICON small = ShrinkIcon(big, GetSmallIconSize(window))) {
            created = TRUE;
            return small;
        }
    }
    if (auto icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM))) return icon;
    if (auto icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON))) return icon;
    // A dialog without an icon gets none, even when the caller accepts the default.
    if (noDefault || IsDialogWindow(window)) return nullptr;
    return globalData.hiconApp;
}

// Returns a new icon for the caller to destroy, or null on failure; the source icon is left as it
// was.
HICON CKTGlobalUtils::CreateGrayscaleIcon(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return nullptr;
    const CSize size = GetIconSize(icon);
    HICON grey = nullptr;
    LPVOID bits = nullptr;
    // An icon without a colour bitmap has size 0 by 0, so no copy is made and the result is null.
    const HBITMAP copy = size.cx > 0 ? CKTDrawManager::CreateDibSection32(size, &bits) : nullptr;
    if (copy != nullptr && bits != nullptr) {
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ previous = SelectObject(dc, copy);
        DrawIconEx(dc, 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        // The bitmap must be out of the device context before the context is deleted and the
        // bitmap goes into the new icon.
        SelectObject(dc, previous);
        DeleteDC(dc);
        // Premultiplied pixels stay premultiplied: a grey of premultiplied
        // channels is the premultiplied grey.
        auto* pixels = static_cast<DWORD*>(bits);
        for (long i = 0, n = static_cast<long>(size.cx) * size.cy; i < n; ++i) {
            const DWORD p = pixels[i];
            const double luminance =
                kRedWeight * ((p >> 16) & 0xFF) + kGreenWeight * ((p >> 8) & 0xFF) + kBlueWeight * (p & 0xFF);
            // For example, 0xFF336699 has channels 51, 102 and 153; the weighted sum 92.565 rounds
            // to 93, and the pixel becomes 0xFF5D5D5D with its alpha kept.
            const DWORD g = static_cast<DWORD>(luminance + 0.5) & 0xFF;
            pixels[i] = (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
        }
        ICONINFO made{};
        made.fIcon = TRUE;
        made.hbmColor = copy;
        // The source's mask is reused, so the transparent area stays the same.
        made.hbmMask = info.hbmMask;
        grey = CreateIconIndirect(&made);
    }
    // CreateIconIndirect copies its bitmaps, so the DIB section and both bitmaps from GetIconInfo
    // are released here whether or not an icon was made.
    if (copy != nullptr) DeleteObject(copy);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return grey;
}
