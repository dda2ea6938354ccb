// The 2012 studio look's breadcrumb: the control's own background colour,
// the accent for the progress fill, and the look's selection colours for
// pressed, hot and other-half-hot items, arrows and the overflow button.
// A breadcrumb that does not draw in the look's style, a colour the control
// was given and any other colour mode keep the inherited drawing.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "platform/controls/CustomDraw.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

constexpr COLORREF kVs12CrumbDefault = COLORREF(-1);

// The breadcrumb a call is for: the window handed in, else the one being painted.
CKTBreadcrumb* Vs12Crumb(CWnd* window)
{
    if (window == nullptr) window = CWnd::FromHandlePermanent(CKTGlobalUtils::GetPaintingWindowHwnd());
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTBreadcrumb)) ? static_cast<CKTBreadcrumb*>(window)
                                                                               : nullptr;
}

bool Vs12CrumbInLookStyle(CWnd* window)
{
    const CKTBreadcrumb* crumb = Vs12Crumb(window);
    return crumb != nullptr && crumb->IsVisualManagerStyle();
}

}  // namespace

bool CKTVisualManagerVS2012::AppliesToBreadcrumb(CWnd* window)
{
    return IsNormalColorMode() && Vs12CrumbInLookStyle(window);
}

COLORREF CKTVisualManagerVS2012::FillBreadcrumbBackground(CDC* dc, CWnd* breadcrumb, CRect rect, COLORREF ownBack)
{
    if (!AppliesToBreadcrumb(breadcrumb) || ownBack != kVs12CrumbDefault)
        return CKTVisualManagerVS2010::FillBreadcrumbBackground(dc, breadcrumb, rect, ownBack);
    if (dc != nullptr) dc->FillRect(rect, &m_brControlBkgnd);
    // A caller without a window is answered for the breadcrumb being painted.
    return Vs12Crumb(breadcrumb)->IsWindowEnabled() ? globalData.clrBarText : m_clrTextDisabled;
}

void CKTVisualManagerVS2012::DrawBreadcrumbProgress(CDC* dc, CWnd* breadcrumb, CRect clip, CRect rect)
{
    if (!AppliesToBreadcrumb(breadcrumb) || IsBlue()) {
        CKTVisualManagerVS2010::DrawBreadcrumbProgress(dc, breadcrumb, clip, rect);
        return;
    }
    CRect fill;
    if (dc == nullptr || rect.IsRectEmpty() || !fill.IntersectRect(&rect, &clip)) return;
    if (ktlook::OnGlass()) {
        CKTDrawManager(*dc).PaintFrameRect(fill, IsDark() ? m_clrAccent : m_clrAccentHilight, kVs12CrumbDefault);
        return;
    }
    dc->FillRect(fill, IsDark() ? &m_brAccent : &m_brAccentHilight);
}

COLORREF CKTVisualManagerVS2012::BreadcrumbFillColor(UINT state, BOOL arrow) const
{
    if (state & CDIS_SELECTED) return m_clrHighlightPressed;
    if (state & CDIS_HOT) return m_clrHighlight;
    if (state & CDIS_OTHERSIDEHOT) return arrow ? m_clrHighlight : m_clrHighlightChecked;
    return kVs12CrumbDefault;
}

// The text, arrow and overflow mark colour in the look's states; the colour
// handed in for the others.
COLORREF CKTVisualManagerVS2012::BreadcrumbMarkColor(UINT state, COLORREF color, BOOL text) const
{
    if (state & CDIS_SELECTED) return IsLight() ? RGB(255, 255, 255) : globalData.clrBarText;
    if (state & CDIS_HOT) return text && IsDark() && m_bLightAccent ? m_clrAccent : m_clrAccentText;
    if (state & CDIS_OTHERSIDEHOT) return globalData.clrBarText;
    return color;
}

bool CKTVisualManagerVS2012::FillBreadcrumbLit(CDC* dc, CRect rect, UINT state, COLORREF color, BOOL arrow)
{
    if (!AppliesToBreadcrumb(nullptr) || color != kVs12CrumbDefault) return false;
    const COLORREF fill = BreadcrumbFillColor(state, arrow);
    if (dc != nullptr && fill != kVs12CrumbDefault) CKTDrawManager(*dc).PaintFrameRect(rect, fill, kVs12CrumbDefault);
    return true;
}

void CKTVisualManagerVS2012::FillBreadcrumbItem(CDC* dc, CRect rect, UINT state, COLORREF color)
{
    if (!FillBreadcrumbLit(dc, rect, state, color, FALSE))
        CKTVisualManagerVS2010::FillBreadcrumbItem(dc, rect, state, color);
}

void CKTVisualManagerVS2012::FillBreadcrumbHighlight(CDC* dc, CRect rect, UINT state, COLORREF color)
{
    if (!FillBreadcrumbLit(dc, rect, state, color, FALSE))
        CKTVisualManagerVS2010::FillBreadcrumbHighlight(dc, rect, state, color);
}

void CKTVisualManagerVS2012::FillBreadcrumbArrow(CDC* dc, CRect rect, UINT state, COLORREF color)
{
    if (!FillBreadcrumbLit(dc, rect, state, color, TRUE))
        CKTVisualManagerVS2010::FillBreadcrumbArrow(dc, rect, state, color);
}

// The three marks are the base drawing in the look's colour (the older
// looks between would turn a lit mark black).
void CKTVisualManagerVS2012::DrawBreadcrumbItemText(CDC* dc, CWnd* breadcrumb, const CString& text, CRect rect,
                                                    UINT state, COLORREF color)
{
    if (!AppliesToBreadcrumb(breadcrumb)) {
        CKTVisualManagerVS2010::DrawBreadcrumbItemText(dc, breadcrumb, text, rect, state, color);
        return;
    }
    CKTVisualManager::DrawBreadcrumbItemText(dc, breadcrumb, text, rect, state, BreadcrumbMarkColor(state, color, TRUE));
}

void CKTVisualManagerVS2012::DrawBreadcrumbArrow(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color)
{
    if (!AppliesToBreadcrumb(window)) {
        CKTVisualManagerVS2010::DrawBreadcrumbArrow(dc, window, rect, state, color);
        return;
    }
    // A disabled control's arrows keep the grey they were handed.
    if (Vs12Crumb(window)->IsWindowEnabled()) color = BreadcrumbMarkColor(state, color, FALSE);
    CKTVisualManager::DrawBreadcrumbArrow(dc, window, rect, state, color);
}

void CKTVisualManagerVS2012::DrawBreadcrumbOverflowMark(CDC* dc, CWnd* window, CRect rect, UINT state,
                                                        COLORREF color)
{
    if (!AppliesToBreadcrumb(window)) {
        CKTVisualManagerVS2010::DrawBreadcrumbOverflowMark(dc, window, rect, state, color);
        return;
    }
    CKTVisualManager::DrawBreadcrumbOverflowMark(dc, window, rect, state, BreadcrumbMarkColor(state, color, FALSE));
}
