// The themed button's images: two sets of four single-image lists (normal,
// hot, disabled, pressed), made from bitmaps, icons or resources, or one
// menu glyph; and how the state picks the image drawn.
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/graphics/KTPngImage.h"
#include "toolkit/graphics/KTSVGImageList.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Pixels of this grey count as transparent when the caller asks for the grey key, and in bitmaps
// of more than 8 but fewer than 32 bits.
constexpr COLORREF kGreyKey = RGB(192, 192, 192);
// The checked set starts this many lists after the normal one, so the checked hot image is
// m_images[4 + 1].
constexpr int kSetSize = 4;
constexpr UINT kArrowsId = 17328;         // the command link's arrows: left, right
constexpr UINT kStandardIconsId = 17321;  // SVG: info, error, shield, OK, warning, info, about, lamp
// Zero-based positions of the wanted images in the two strips.
constexpr int kRightArrow = 1;
constexpr int kShield = 2;
constexpr int kCommandLinkImage = 16;

int BitsPerPixel(HBITMAP bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || ::GetObject(bitmap, sizeof(info), &info) == 0) return 0;
    return info.bmBitsPixel;
}

CSize BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || ::GetObject(bitmap, sizeof(info), &info) == 0) return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

CSize IconSize(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !::GetIconInfo(icon, &info)) return CSize(0, 0);
    const CSize size = BitmapSize(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask);
    // GetIconInfo creates both bitmaps for the caller, so they are deleted here or each
    // measurement would leak them.
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    return size;
}

}  // namespace

void CKTButton::CleanUpImageSet(BOOL checkedSet)
{
    // The size and the glyph belong to both sets, so emptying either set resets them. The cached
    // icon goes too, because it was extracted from images that may be about to change.
    m_sizeImage = CSize(0, 0);
    m_nGlyph = m_nDisabledGlyph = -1;
    for (int state = 0; state < kSetSize; ++state) m_images[(checkedSet ? kSetSize : 0) + state].Clear();
    if (m_hQueriedIcon != nullptr) {
        ::DestroyIcon(m_hQueriedIcon);
        m_hQueriedIcon = nullptr;
    }
}

void CKTButton::CleanUp()
{
    CleanUpImageSet(FALSE);
    CleanUpImageSet(TRUE);
}

CSize CKTButton::GetImageSize() const
{
    // In a per-monitor process the lists keep their unscaled images and the size is scaled on each
    // call: 16 x 16 becomes 24 x 24 at 150 percent. Otherwise m_sizeImage already holds the size
    // after any ScaleBy and is returned as it is.
    if (m_bAutoScaleImages && globalData.IsPerMonitorDpiAware())
        return KTGetGlobalUtils().ScaleSizeForWindow(m_sizeImage, GetSafeHwnd());
    return m_sizeImage;
}

HICON CKTButton::QueryIcon()
{
    // Without a normal image, as with a glyph button, the result is null. A handle given out
    // earlier dies when the images change, since CleanUpImageSet destroys it.
    if (m_hQueriedIcon == nullptr && m_images[0].GetCount() > 0) m_hQueriedIcon = m_images[0].ExtractIcon(0);
    return m_hQueriedIcon;
}

void CKTButton::SetImagesFromBitmaps(HBITMAP normal, BOOL autoDestroy, HBITMAP hot, BOOL greyKey, BOOL checkedSet,
                                     HBITMAP disabled, HBITMAP pressed)
{
    CleanUpImageSet(checkedSet);
    // Only a command link needs this mark: it keeps LoadCommandLinkImage from replacing the
    // caller's images with the arrow or the shield.
    m_bUserImages = m_bCommandLink;
    // The order must match ImageState, because the index is used as the state below.
    HBITMAP given[kSetSize] = {normal, hot, disabled, pressed};
    if (normal != nullptr) {
        const int bits = BitsPerPixel(normal);
        COLORREF transparent = globalData.clrBtnFace;
        bool premultiply = false;
        // The normal bitmap's depth decides for all four. A 24-bit bitmap is keyed by grey even
        // with greyKey false, and an 8-bit one without greyKey by the button face colour. A 32-bit
        // one without greyKey uses its alpha channel when alpha icons are on, and the button face
        // colour when they are off.
        if (greyKey || (bits > 8 && bits < 32)) {
            transparent = kGreyKey;
        } else if (bits == 32 && globalData.bUseAlphaIcons) {
            transparent = CKTToolBarImages::kNoColor;
            premultiply = true;
        }
        m_sizeImage = BitmapSize(normal);
        for (int state = 0; state < kSetSize; ++state) {
            if (given[state] == nullptr) continue;
            CKTToolBarImages& list = m_images[(checkedSet ? kSetSize : 0) + state];
            list.SetImageSize(BitmapSize(given[state]));
            // This comes before AddImage so that the list receives pixels already multiplied by
            // their alpha.
            if (premultiply) PremultiplyBitmapAlpha(given[state], TRUE);
            list.SetTransparentColor(transparent);
            list.AddImage(given[state]);
            const double scale = globalData.GetDpiScale(GetSafeHwnd());
            // Scaling happens here only when the process does not scale per monitor; there the
            // drawing and GetImageSize do it instead. The layout size follows the normal image, so
            // 16 x 16 at 125 percent is recorded as 20 x 20.
            if (m_bAutoScaleImages && scale != 1.0 && !globalData.IsPerMonitorDpiAware()) {
                list.ScaleBy(scale);
                if (state == IMAGE_NORMAL) m_sizeImage = list.GetImageSize();
            }
        }
    }
    // The handles are released even when no normal bitmap was given and nothing was loaded.
    if (autoDestroy) {
        for (HBITMAP bitmap : given)
            if (bitmap != nullptr) ::DeleteObject(bitmap);
    }
}

void CKTButton::SetImagesFromIcons(HICON normal, BOOL autoDestroy, HICON hot, BOOL checkedSet, HICON disabled,
                                   BOOL alpha, HICON pressed)
{
    CleanUpImageSet(checkedSet);
    m_bUserImages = m_bCommandLink;
    HICON given[kSetSize] = {normal, hot, disabled, pressed};
    if (normal != nullptr) {
        m_sizeImage = IconSize(normal);
        for (int state = 0; state < kSetSize; ++state) {
            if (given[state] == nullptr) continue;
            CKTToolBarImages& list = m_images[(checkedSet ? kSetSize : 0) + state];
            list.SetImageSize(IconSize(given[state]));
            // With alpha the icon brings its own transparency, so no colour key is set.
            if (!alpha) list.SetTransparentColor(globalData.clrBtnFace);
            list.AddIcon(given[state], alpha);
            const double scale = globalData.GetDpiScale(GetSafeHwnd());
            if (m_bAutoScaleImages && scale != 1.0 && !globalData.IsPerMonitorDpiAware()) {
                list.ScaleBy(scale);
                if (state == IMAGE_NORMAL) m_sizeImage = list.GetImageSize();
            }
        }
    }
    if (autoDestroy) {
        for (HICON icon : given)
            if (icon != nullptr) ::DestroyIcon(icon);
    }
}

HBITMAP CKTButton::LoadBitmapFromResource(UINT id, BOOL autoScale, BOOL& scaled)
{
    scaled = FALSE;
    if (id == 0) return nullptr;
    // An SVG drawing of a size comes first, rendered at that size (times the
    // window's scale when the images scale and the process does not do so
    // per monitor); else the PNG, else the bitmap resource of the id.
    CKTSVGImageList svg;
    if (svg.LoadFromResourceId(id, AfxGetResourceHandle()) && svg.GetCount() > 0 && svg.GetAt(0) != nullptr) {
        CKTSVGImage& image = *svg.GetAt(0);
        // A drawing without a positive size of its own cannot be rendered at a factor, so it falls
        // through to the PNG and the bitmap.
        if (image.GetDocument().m_width > 0 && image.GetDocument().m_height > 0) {
            const double dpiScale = globalData.GetDpiScale(GetSafeHwnd());
            const bool scale = autoScale && !globalData.IsPerMonitorDpiAware() && dpiScale != 1.0;
            const double factor = scale ? dpiScale : 1.0;
            if (HBITMAP bitmap = image.ExportToBitmapScaled(factor, CKTSVGImage::kAlphaBackground, factor, FALSE)) {
                // The caller learns of scaling only when the factor really differed from 1, and
                // then must not scale the bitmap again.
                scaled = scale ? TRUE : FALSE;
                return bitmap;
            }
        }
    }
    CKTPngImage png;
    if (png.LoadFromResourceId(id, AfxGetResourceHandle())) return reinterpret_cast<HBITMAP>(png.Detach());
    // A DIB section keeps the resource's colour depth, by which SetImagesFromBitmaps picks the
    // transparent colour. The colour mapping turns the light grey (192, 192, 192) into the button
    // face colour, which is the key used there for bitmaps of up to 8 bits without greyKey.
    return reinterpret_cast<HBITMAP>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0,
                                                 LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
}

// Stops at the first id that does not give a usable drawing, so earlier lists may already be
// filled; after FALSE the caller has to empty the set. Ids of 0 are skipped and do not count as
// failures.
BOOL CKTButton::LoadSvgImageSet(const UINT* ids, BOOL checkedSet)
{
    for (int state = 0; state < kSetSize; ++state) {
        if (ids[state] == 0) continue;
        CKTToolBarImages& list = m_images[(checkedSet ? kSetSize : 0) + state];
        if (!list.LoadById(ids[state], AfxGetResourceHandle(), FALSE, "svg") || list.GetCount() == 0 ||
            list.GetFixedImageCount() != list.GetCount())
            return FALSE;
        list.UseWholeBitmapAsOneImage();
        if (state == IMAGE_NORMAL && !checkedSet) m_sizeImage = list.GetImageSize();
    }
    return TRUE;
}

void CKTButton::LoadImagesFromResource(UINT normal, UINT hot, BOOL checkedSet, UINT disabled, UINT pressed)
{
    CleanUpImageSet(checkedSet);
    const UINT ids[kSetSize] = {normal, hot, disabled, pressed};
    // A process that scales per monitor keeps SVG images as drawings; any
    // failure there falls back to bitmaps.
    if (globalData.IsPerMonitorDpiAware() && normal != 0) {
        if (LoadSvgImageSet(ids, checkedSet)) return;
        CleanUpImageSet(checkedSet);
    }
    HBITMAP bitmaps[kSetSize] = {};
    BOOL anyScaled = FALSE;
    for (int state = 0; state < kSetSize; ++state) {
        BOOL scaled = FALSE;
        bitmaps[state] = LoadBitmapFromResource(ids[state], m_bAutoScaleImages, scaled);
        anyScaled = anyScaled || scaled;
    }
    const BOOL autoScale = m_bAutoScaleImages;
    // An SVG rendered at the window's scale must not be scaled again: 16 pixels at 150 percent
    // came back as 24, and another ScaleBy would make them 36. One scaled drawing switches scaling
    // off for all four bitmaps, and the setting is restored after the call.
    if (anyScaled) m_bAutoScaleImages = FALSE;
    SetImagesFromBitmaps(bitmaps[0], TRUE, bitmaps[1], FALSE, checkedSet, bitmaps[2], bitmaps[3]);
    m_bAutoScaleImages = autoScale;
    if (bitmaps[0] == nullptr) {
        for (HBITMAP bitmap : bitmaps)
            if (bitmap != nullptr) ::DeleteObject(bitmap);
    }
}

void CKTButton::LoadCommandLinkImage()
{
    if (!m_bCommandLink || m_bUserImages) return;
    CKTToolBarImages strip;
    strip.SetImageSize(CSize(kCommandLinkImage, kCommandLinkImage));
    const UINT id = m_bShield ? kStandardIconsId : kArrowsId;
    const int index = m_bShield ? kShield : kRightArrow;
    const BOOL loaded = strip.LoadById(id, KTGetResourceModule());
    // The old images go whether or not the strip was loaded, so a failed load leaves the link
    // without an image and not with an outdated one.
    CleanUp();
    if (!loaded || strip.GetCount() <= index) return;
    if (globalData.IsPerMonitorDpiAware()) {
        // The images stay at 16 x 16, and this flag makes GetImageSize and OnDrawImage scale them
        // to the window.
        m_bAutoScaleImages = TRUE;
    } else {
        const double scale = globalData.GetDpiScale(GetSafeHwnd());
        // The whole strip is scaled before images are taken from it, so the lists and m_sizeImage
        // get the scaled size.
        if (scale != 1.0) strip.ScaleBy(scale);
    }
    // Copies one image of the strip into the list of a state. Recolouring replaces black in a
    // temporary copy, because the strip must still be black when the next state is filled.
    auto fill = [&](ImageState state, COLORREF color) {
        CKTToolBarImages& list = m_images[state];
        list.SetImageSize(strip.GetImageSize());
        if (color == CKTToolBarImages::kNoColor) {
            list.AddImageFrom(strip, index);
            return;
        }
        CKTToolBarImages tinted;
        strip.CopyTo(tinted);
        tinted.RecolorImages(RGB(0, 0, 0), color);
        list.AddImageFrom(tinted, index);
    };
    if (m_bShield) {
        // Only the normal list is filled; OnDrawImage falls back to it when the button is hot or
        // pressed.
        fill(IMAGE_NORMAL, CKTToolBarImages::kNoColor);
    } else {
        CKTVisualManager* look = CKTVisualManager::Current();
        // The look's colours are fixed in the pixels here, so after a change of look the arrows
        // keep the old colours until this method runs again. Hot and pressed share one colour.
        fill(IMAGE_NORMAL, look->GetButtonTextColor(this, FALSE));
        fill(IMAGE_HOT, look->GetButtonTextColor(this, TRUE));
        fill(IMAGE_PRESSED, look->GetButtonTextColor(this, TRUE));
    }
    m_sizeImage = m_images[IMAGE_NORMAL].GetImageSize();
}

void CKTButton::SetGlyphImage(int glyph, COLORREF color, int disabledGlyph, COLORREF disabledColor,
                              COLORREF hotColor, COLORREF pressedColor)
{
    // This has to come first, since it resets the size and the glyph numbers that are set next. It
    // also empties the image lists of both sets.
    CleanUp();
    m_sizeImage = CMenuGlyphs::GlyphSize();
    m_nGlyph = glyph;
    m_clrGlyph = color;
    m_nDisabledGlyph = disabledGlyph;
    m_clrGlyphDisabled = disabledColor;
    m_clrGlyphHot = hotColor;
    m_clrGlyphPressed = pressedColor;
}

void CKTButton::ScaleImagesForDpi()
{
    if (m_bScaledForDpi) return;
    // The flag lets the lists be multiplied only once; a second pass at 150 percent would turn 24
    // pixels into 36. It is set even when there is nothing to scale yet, because images set later
    // scale themselves through m_bAutoScaleImages.
    m_bScaledForDpi = TRUE;
    m_bAutoScaleImages = TRUE;
    if (globalData.IsPerMonitorDpiAware()) return;
    const double scale = globalData.GetDpiScale(GetSafeHwnd());
    if (scale == 1.0 || m_images[0].GetCount() == 0) return;
    for (CKTToolBarImages& list : m_images) {
        if (list.GetCount() > 0) list.ScaleBy(scale);
    }
    m_sizeImage = m_images[0].GetImageSize();
}

void CKTButton::OnDrawImage(CDC* dc, CRect rect, UINT state)
{
    const bool disabled = (state & ODS_DISABLED) && m_bGrayDisabled;
    // A glyph takes precedence over the image lists. Its pressed colour needs both the push and
    // the highlight, and falls back to the hot colour, then to the normal one.
    if (m_nGlyph != -1) {
        int glyph = m_nGlyph;
        COLORREF color = m_clrGlyph;
        if (disabled) {
            if (m_nDisabledGlyph != -1) glyph = m_nDisabledGlyph;
            if (m_clrGlyphDisabled != COLORREF(-1)) color = m_clrGlyphDisabled;
        } else if (m_bPushed && m_bHighlighted) {
            if (m_clrGlyphPressed != COLORREF(-1)) color = m_clrGlyphPressed;
            else if (m_clrGlyphHot != COLORREF(-1)) color = m_clrGlyphHot;
        } else if (m_bHighlighted && m_clrGlyphHot != COLORREF(-1)) {
            color = m_clrGlyphHot;
        }
        CMenuGlyphs::DrawCenteredInColor(dc, glyph, rect, color);
        return;
    }
    // Picks the list of a set in the order disabled, pressed, hot, normal, passing over empty
    // ones. The normal list is returned even when empty, so callers test its count.
    auto choose = [&](int base) -> CKTToolBarImages* {
        if (disabled && m_images[base + IMAGE_DISABLED].GetCount() > 0) return &m_images[base + IMAGE_DISABLED];
        if (m_bPushed && m_images[base + IMAGE_PRESSED].GetCount() > 0) return &m_images[base + IMAGE_PRESSED];
        if (m_bHighlighted && m_images[base + IMAGE_HOT].GetCount() > 0) return &m_images[base + IMAGE_HOT];
        return &m_images[base + IMAGE_NORMAL];
    };
    CKTToolBarImages* list = nullptr;
    int base = 0;
    // A checked button whose checked set offers nothing is drawn with the normal set.
    if (m_bChecked && choose(kSetSize)->GetCount() > 0) {
        base = kSetSize;
        list = choose(kSetSize);
    } else if (choose(0)->GetCount() > 0) {
        list = choose(0);
    }
    if (list == nullptr) return;
    const bool hasDisabledImage = m_images[base + IMAGE_DISABLED].GetCount() > 0;
    ImageDrawContext context;
    // The look's tinted drawing; the normal set may opt out of it.
    const BOOL lookMode = CKTVisualManager::Current()->GetImageDrawMode();
    const BOOL imageMode = base == kSetSize ? lookMode : (m_bNoImageTint ? FALSE : lookMode);
    if (!list->BeginDraw(context, CSize(0, 0), imageMode, m_bAutoScaleImages)) return;
    // The disabled effect is asked for only when the set in use has no disabled image; one that
    // was supplied is drawn as it is.
    list->DrawAt(dc->GetSafeHdc(), rect.left, rect.top, 0, FALSE, disabled && !hasDisabledImage);
    list->EndDraw(context);
}
