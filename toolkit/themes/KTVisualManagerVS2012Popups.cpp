// The 2012 studio look's notification popups and floating and docking
// parts: the popup's face, border, caption with its seven dots, links and
// buttons; floating frames' captions and borders; auto-hide buttons'
// strips; splitter boxes and the smart-docking style.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/themes/KTAutoHideButtonLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// The loop in DrawPopupWindowLink runs from minus half to plus half of this count, so it has to be
// odd: 7 gives k from -3 to 3, while 8 would give -4 to 4 and draw nine dots.
constexpr int kVs12LinkDots = 7;
constexpr int kVs12AutoHideStrip = 6, kVs12AutoHideInset = 3;
// Single-bit masks, tested with & against the bar's alignment in DrawAutoHideButtonBorder.
constexpr DWORD kVs12StripLeft = 0x1000, kVs12StripTop = 0x2000, kVs12StripRight = 0x4000,
                kVs12StripBottom = 0x8000;

// Accepts null, so callers can pass on an optional window without testing it first.
HWND Vs12HandleOf(CWnd* window) { return window != nullptr ? window->GetSafeHwnd() : nullptr; }

}  // namespace

// ---- notification popups ----

void CKTVisualManagerVS2012::FillPopupWindow(CDC* dc, CWnd* popup, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillPopupWindow(dc, popup, rect);
        return;
    }
    // The popup itself plays no part in this fill, so DrawPopupWindowButtonBackground can call it
    // to repaint the face behind a button.
    ktlook::FillWithBrush(dc, rect, m_brDialogBkgnd);
}

void CKTVisualManagerVS2012::DrawPopupWindowBorder(CDC* dc, CWnd* popup, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawPopupWindowBorder(dc, popup, rect);
        return;
    }
    dc->Draw3dRect(rect, m_clrAccent, m_clrAccent);
}

COLORREF CKTVisualManagerVS2012::GetPopupWindowTextColor(CWnd* popup)
{
    return IsNormalColorMode() ? m_clrAccent : CKTVisualManagerVS2010::GetPopupWindowTextColor(popup);
}

void CKTVisualManagerVS2012::DrawPopupWindowCaption(CDC* dc, CRect& rect, int corner)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawPopupWindowCaption(dc, rect, corner);
        return;
    }
    // std::max keeps the pen at least one pixel wide whatever the scaling yields.
    CPen pen(PS_SOLID, std::max(1, globalUtils.ScaleIntForWindow(1, KTPaintingWindow())), m_clrAccent);
    CPen* oldPen = dc->SelectObject(&pen);
    // With the null brush RoundRect draws the outline alone and leaves the face already painted
    // inside it.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->RoundRect(rect, CPoint(corner + 1, corner + 1));
    // The old objects go back before the function returns, because the local pen is destroyed
    // there and GDI does not delete a pen that is still selected into a device context.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

COLORREF CKTVisualManagerVS2012::DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::DrawPopupWindowLink(dc, rect, popup);
    const auto* window = dynamic_cast<CKTPopupWindow*>(popup);
    // The dots are laid out by the rect as it was passed in; the caller's rect then grows over the
    // beak, and only the background fill uses the grown one.
    const CRect given = rect;
    if (window != nullptr && window->IsBeakAtLeft()) rect.left -= window->m_nBeakSize;
    if (window != nullptr && window->IsBeakAtTop()) rect.top -= window->m_nBeakSize;
    // The test for a null dc comes after the beak adjustment, so a call without a dc still hands
    // back the grown rect and the text colour.
    if (dc == nullptr) return globalData.clrBarText;
    ktlook::FillWithBrush(dc, rect, m_brDialogBkgnd);
    const int h = given.Height();
    if (window == nullptr || !window->m_bCaptionGripper || h <= 0) return globalData.clrBarText;
    // The dots stand one caption height apart, so capping their diameter at that height keeps
    // neighbours from overlapping.
    const int d = std::min(h, globalUtils.ScaleIntForWindow(3, Vs12HandleOf(popup)));
    const CPoint centre = given.CenterPoint();
    const COLORREF color = IsDark() ? m_clrAccentHilight : m_clrAccent;
    CKTDrawManager draw(*dc);
    for (int k = -(kVs12LinkDots / 2); k <= kVs12LinkDots / 2; ++k) {
        // For a given rect of 0,0,200,10 and a diameter of 3, the centre is 100,5. The first dot
        // has x = 70 and covers 71 to 74 across and 4 to 7 down; the last has x = 130 and covers
        // 131 to 134.
        const int x = centre.x + k * h;
        draw.PaintEllipse(CRect(x + d / 2, centre.y - d / 2, x + d / 2 + d, centre.y - d / 2 + d), color, COLORREF(-1));
    }
    return globalData.clrBarText;
}

COLORREF CKTVisualManagerVS2012::GetPopupWindowHyperlinkColor(CWnd* popup, BOOL hot)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPopupWindowHyperlinkColor(popup, hot);
    return hot ? m_clrAccentText : m_clrAccent;
}

void CKTVisualManagerVS2012::DrawPopupWindowButtonBackground(CDC* dc, CRect rect, CWnd* popup, CWnd* button,
                                                             BOOL pushed, BOOL highlighted)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawPopupWindowButtonBackground(dc, rect, popup, button, pushed, highlighted);
        return;
    }
    // The pushed state shows only together with the highlight; a button that is pushed but not
    // highlighted gets the popup's plain face below.
    if (highlighted) {
        CBrush* brush = &m_brHighlight;
        if (pushed) brush = IsLight() ? &m_brHighlightChecked : &m_brHighlightPressed;
        FillWithBrushColor(dc, rect, brush, nullptr);
        return;
    }
    // The popup's client area is converted to the button's coordinates so the background lines up
    // with the popup around it. In a 200 by 100 popup a button at 150,20 gets -150,-20,50,80. If
    // either window is missing, the button's own rect is filled instead.
    CRect parent = rect;
    if (popup != nullptr && popup->GetSafeHwnd() != nullptr && button != nullptr && button->GetSafeHwnd() != nullptr) {
        popup->GetClientRect(parent);
        popup->MapWindowPoints(button, parent);
    }
    // The fill covers the whole popup area, so it is clipped to the button's rect first; RestoreDC
    // then takes that clip away again.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rect);
    FillPopupWindow(dc, popup, parent);
    dc->RestoreDC(saved);
}

void CKTVisualManagerVS2012::DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd* button, BOOL pushed,
                                                         BOOL highlighted, BOOL focused)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawPopupWindowButtonBorder(dc, rect, button, pushed, highlighted, focused);
        return;
    }
    if (pushed || highlighted || focused) dc->Draw3dRect(rect, m_clrAccent, m_clrAccent);
}

// ---- floating frames, auto-hide buttons, splitter boxes, smart docking ----

COLORREF CKTVisualManagerVS2012::FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active,
                                                      BOOL holdsToolBar)
{
    // The blue variant keeps the 2010 caption even in normal colour mode. Below this point a null
    // dc skips the painting, but the returned text colour still matches the fill that the state
    // calls for.
    if (!IsNormalColorMode() || IsBlue())
        return CKTVisualManagerVS2010::FillMiniFrameCaption(dc, miniFrame, rect, active, holdsToolBar);
    // A frame that holds a toolbar gets the bar face even while it is active.
    if (!active || holdsToolBar) {
        if (dc != nullptr) ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
        return globalData.clrBarText;
    }
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, m_brAccent);
    return TextOnAccent();
}

void CKTVisualManagerVS2012::DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize,
                                                 int previewKind)
{
    if (dc == nullptr || !IsNormalColorMode() || IsBlue()) {
        CKTVisualManagerVS2010::DrawMiniFrameBorder(dc, miniFrame, rect, borderSize, previewKind);
        return;
    }
    CRect inner = rect;
    inner.DeflateRect(borderSize);
    const int saved = dc->SaveDC();
    // Cutting the inner area out of the clip lets the fills below cover the full rect and still
    // touch only the ring. A rect of 0,0,100,80 with a border of 4 by 4 excludes 4,4,96,76.
    dc->ExcludeClipRect(inner);
    const HWND window = Vs12HandleOf(miniFrame);
    // GetActiveWindow reports the active window of the calling thread, so a frame without a
    // handle, or one while another thread's window is active, is drawn as inactive.
    const bool active = window != nullptr && ::GetActiveWindow() == window;
    if (!active) {
        ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
    } else if (m_bLightAccent) {
        dc->FillSolidRect(rect, m_clrAccentHilight);
    } else {
        ktlook::FillWithBrush(dc, rect, m_brAccent);
    }
    dc->RestoreDC(saved);
    // On this path the dc is left with no clip region at all, so a caller that had set one must
    // select it again.
    dc->SelectClipRgn(nullptr);
}

void CKTVisualManagerVS2012::DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect borderWidths, CWnd* button)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawAutoHideButtonBorder(dc, rect, borderWidths, button);
        return;
    }
    const auto* bar = dynamic_cast<CKTBaseControlBar*>(button);
    // A button that is not a control bar gets alignment 0, matches none of the masks and has its
    // whole rect filled.
    const DWORD alignment = bar != nullptr ? bar->GetCurrentAlignment() : 0;
    const int strip = kVs12AutoHideStrip, inset = kVs12AutoHideInset;
    CRect face = rect;
    // The strip lies along the aligned edge and is shortened at both ends. A top-aligned rect of
    // 0,0,100,24 gives 3,0,97,6. If several bits are set, the first match in the order left, top,
    // right, bottom decides.
    if (alignment & kVs12StripLeft) face = CRect(rect.left, rect.top + inset, rect.left + strip, rect.bottom - inset);
    else if (alignment & kVs12StripTop) face = CRect(rect.left + inset, rect.top, rect.right - inset, rect.top + strip);
    else if (alignment & kVs12StripRight)
        face = CRect(rect.right - strip, rect.top + inset, rect.right, rect.bottom - inset);
    else if (alignment & kVs12StripBottom)
        face = CRect(rect.left + inset, rect.bottom - strip, rect.right - inset, rect.bottom);
    const CKTAutoHideButtonLookQueries* queries = CKTAutoHideButtonLookQueries::Of(button);
    FillAutoHideButtonFace(dc, face, queries != nullptr && queries->IsPaneActive());
}

COLORREF CKTVisualManagerVS2012::GetAutoHideButtonTextColor(CWnd* button)
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::GetAutoHideButtonTextColor(button);
    const CKTAutoHideButtonLookQueries* queries = CKTAutoHideButtonLookQueries::Of(button);
    return queries != nullptr && queries->IsPaneActive() ? m_clrAccentText : globalData.clrBarText;
}

void CKTVisualManagerVS2012::FillSplitterBox(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillSplitterBox(dc, rect);
        return;
    }
    CWnd* window = CKTGlobalUtils::GetPaintingWindow();
    CWnd* parent = window != nullptr ? window->GetParent() : nullptr;
    // The painting window is passed on along with its rect when its parent is a control bar;
    // without such a parent the box gets a flat shadow colour.
    if (KTIsWindowOfClass(parent, "CKTControlBar")) FillEnvironmentBackground(dc, rect, window);
    else dc->FillSolidRect(rect, globalData.clrBarShadow);
}

BOOL CKTVisualManagerVS2012::IsSmartDockingThemed()
{
    if (!IsNormalColorMode() || globalData.pfnUpdateLayeredWindow == nullptr)
        return CKTVisualManagerVS2010::IsSmartDockingThemed();
    // The BOOL carries a number, 3 or 4. Both count as true, but neither equals TRUE, so callers
    // must not compare against it.
    return IsBlue() ? 3 : 4;
}
