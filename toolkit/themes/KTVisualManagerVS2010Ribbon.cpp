// The 2010 studio look's ribbon: the category page with its open top edge
// and shadow, the dark status bar with its white text and light links, and
// the slider colours.
#include "platform/afxgdi/Dc.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace {

using ktlook::kNoColor;
constexpr COLORREF kRibbonWhite = RGB(255, 255, 255);

}  // namespace

void CKTVisualManagerVS2010::FillRibbonCategoryBackground(CDC* dc, CKTRibbonCategory* category, CRect& rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::FillRibbonCategoryBackground(dc, category, rect);
        return;
    }
    rect.right -= 2;
    rect.bottom -= 2;
    ktlook::FillWithBrush(dc, rect, m_brMenuFace);
    const COLORREF edge = globalData.clrBarShadow;
    const CRect tab = category != nullptr ? category->GetTabRect() : CRect();
    if (tab.IsRectEmpty()) {
        ktlook::Line(dc, rect.left, rect.top, rect.right - 1, rect.top, edge);
    } else {
        ktlook::Line(dc, rect.left, rect.top, tab.left + 1, rect.top, edge);
        ktlook::Line(dc, tab.right - 2, rect.top, rect.right - 1, rect.top, edge);
    }
    ktlook::Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1, edge);
    ktlook::Line(dc, rect.right - 1, rect.bottom - 1, rect.left, rect.bottom - 1, edge);
    ktlook::Line(dc, rect.left, rect.bottom - 1, rect.left, rect.top, edge);
    CKTDrawManager draw(*dc);
    draw.PaintShadow(rect, 2, 100, 75, nullptr, nullptr, m_clrMenuShadow);
}

COLORREF CKTVisualManagerVS2010::DrawRibbonCaptionBorder(CDC* dc, CKTRibbonBar* bar, CRect rect)
{
    return IsNormalColorMode() ? kNoColor : CKTVisualManagerVS2008::DrawRibbonCaptionBorder(dc, bar, rect);
}

COLORREF CKTVisualManagerVS2010::DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane)
{
    if (!IsNormalColorMode() || pane == nullptr) return CKTVisualManagerVS2008::DrawRibbonStatusBarPane(dc, bar, pane);
    if (!pane->IsHighlighted()) return kRibbonWhite;
    if (dc != nullptr) {
        CRect rect = pane->GetRect();
        rect.DeflateRect(1, 1);
        CKTVisualManagerXP::FillWithBrushColor(dc, rect, pane->IsPressed() ? &m_brHighlightPressed : &m_brHighlight,
                                               nullptr);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    }
    return kNoColor;
}

void CKTVisualManagerVS2010::GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled,
                                                   COLORREF& line, COLORREF& fill)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2008::GetRibbonSliderColors(slider, hot, pressed, disabled, line, fill);
        return;
    }
    if (disabled) {
        line = globalData.clrBarShadow;
        return;
    }
    line = globalData.clrBarDkShadow;
    fill = hot ? (pressed ? m_clrHighlightPressed : m_clrHighlight) : globalData.clrBarFace;
}

COLORREF CKTVisualManagerVS2010::GetRibbonHyperlinkColor(CKTBaseRibbonElement* element)
{
    const bool onStatusBar =
        element != nullptr && dynamic_cast<const CKTRibbonStatusBar*>(element->GetParentWnd()) != nullptr;
    if (!IsNormalColorMode() || !onStatusBar || element->IsDisabled())
        return CKTVisualManagerVS2008::GetRibbonHyperlinkColor(element);
    return element->IsHighlighted() ? RGB(174, 222, 241) : RGB(135, 206, 235);
}

COLORREF CKTVisualManagerVS2010::GetRibbonStatusBarTextColor(CWnd* bar)
{
    return IsNormalColorMode() ? kRibbonWhite : CKTVisualManagerVS2008::GetRibbonStatusBarTextColor(bar);
}

COLORREF CKTVisualManagerVS2010::GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab)
{
    if (IsNormalColorMode() && tab != nullptr && tab->IsActive()) return m_clrMenuBarGradientLight;
    return CKTVisualManagerVS2008::GetRibbonMDITabTextColor(tab);
}

int CKTVisualManagerVS2010::GetRibbonButtonExtra5(CKTBaseRibbonElement* element)
{
    if (element == nullptr) return 1;
    if (element->IsDroppedDown() || element->IsPressed()) return 0;
    return element->IsHighlighted() && !element->IsFocused() ? 0 : 1;
}
