/*
 * Draws the backstage close image as it is, as a re-tinted copy, or split between the two at the
 * right edge of the clip rectangle, and closes the view on a click. The brightness of the look's
 * backstage text colour decides whether the copy is used throughout.
 */
#include "toolkit/ribbon/KTRibbonBackstageCloseButton.h"

#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonBackstageCloseButton, CKTRibbonButton)

namespace {

constexpr COLORREF kImageColor = RGB(255, 255, 255), kTintColor = RGB(127, 127, 127);
constexpr int kDarkTextLuminance = 143;
constexpr BYTE kHighlightedAlpha = 127;

int Luminance(COLORREF color)
{
    // Brightness from 0 to 255: pure green gives 255 * 59 / 100 = 150, above the limit of 143, and
    // pure red gives 76, below it.
    return (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
}

}  // namespace

CKTRibbonBackstageCloseButton::CKTRibbonBackstageCloseButton() { m_strText = "BackstageView Close Button"; }

CKTToolBarImages& CKTRibbonBackstageCloseButton::GetTintedImage()
{
    // While the source has no images the copy stays empty, and a later call tries again.
    if (m_Tinted.GetCount() == 0 && m_pImages != nullptr && m_pImages->GetCount() > 0) {
        m_pImages->CopyTo(m_Tinted);
        m_Tinted.RecolorImages(kImageColor, kTintColor);
    }
    return m_Tinted;
}

CSize CKTRibbonBackstageCloseButton::GetRegularSize(CDC*)
{
    return m_pImages != nullptr ? m_pImages->GetImageSize() : CSize(0, 0);
}

void CKTRibbonBackstageCloseButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty() || m_pImages == nullptr || m_pImages->GetCount() == 0) return;
    const BYTE alpha = m_bIsHighlighted ? kHighlightedAlpha : 255;
    CKTToolBarImages& tinted = GetTintedImage();
    if (Luminance(CKTVisualManager::Current()->GetRibbonBackstageTextColor()) < kDarkTextLuminance) {
        tinted.DrawInRect(dc->GetSafeHdc(), m_rect, 0, 0, 0, CRect(), alpha);
        return;
    }
    if (m_rectClip.IsRectEmpty()) {
        m_pImages->DrawInRect(dc->GetSafeHdc(), m_rect, 0, 0, 0, CRect(), alpha);
        return;
    }
    // Over the strip the white image; right of it (the strip scrolled away) the greyed one.
    const int saved = dc->SaveDC();
    CRect onStrip;
    onStrip.IntersectRect(m_rect, m_rectClip);
    dc->IntersectClipRect(onStrip);
    m_pImages->DrawInRect(dc->GetSafeHdc(), m_rect, 0, 0, 0, CRect(), alpha);
    dc->RestoreDC(saved);
    // Both passes draw into the whole button rectangle and differ only in their clipping, so the
    // two halves meet without a shift.
    if (m_rect.right > m_rectClip.right) {
        const int again = dc->SaveDC();
        dc->IntersectClipRect(CRect(m_rectClip.right, m_rect.top, m_rect.right, m_rect.bottom));
        tinted.DrawInRect(dc->GetSafeHdc(), m_rect, 0, 0, 0, CRect(), alpha);
        dc->RestoreDC(again);
    }
}

void CKTRibbonBackstageCloseButton::OnClick(CPoint)
{
    if (CKTRibbonBar* bar = GetOwnerRibbonBar()) bar->CloseBackstageOrPopup();
}
