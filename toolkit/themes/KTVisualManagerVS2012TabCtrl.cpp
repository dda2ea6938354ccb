// The 2012 studio look's tab controls (flat tabs framed in the bar's shadow,
// the active one in the accent), a tab group's resize strip and the colour
// a tab window's area takes.
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

bool Vs12IsFlatTabWindow(CWnd* tabs)
{
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const int style = q != nullptr ? q->GetTabStyleNumber() : 0;
    return style == 1 || style == 2;
}

// A dialog-control tab window neither in the look's style nor let paint.
bool Vs12IsPlainDialogTabs(CWnd* tabs)
{
    const CKTBaseTabWnd* wnd = dynamic_cast<const CKTBaseTabWnd*>(tabs);
    return wnd != nullptr && wnd->IsDialogControl() && !wnd->IsVisualManagerStyle() && !wnd->IsDialogControlPainted();
}

}  // namespace

COLORREF CKTVisualManagerVS2012::GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle)
{
    if (!IsNormalColorMode()) return CKTVisualManager2003::GetTabCtrlTextColor(tabCtrl, selected, buttonStyle);
    return IsBlue() ? globalData.clrBarHilite : globalData.clrBarLight;
}

COLORREF CKTVisualManagerVS2012::GetTabCtrlTabColor(CWnd* tabCtrl, BOOL selected, BOOL hot, BOOL pressed,
                                                    BOOL separator)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetTabCtrlTabColor(tabCtrl, selected, hot, pressed, separator);
    if (selected) return m_clrAccentText;
    // The other tabs in the dialog's text colour: the bar light colour of
    // the tab control's text is the face it stands on in every style.
    CWnd* parent = tabCtrl != nullptr && tabCtrl->GetSafeHwnd() != nullptr ? tabCtrl->GetParent() : nullptr;
    return GetDialogTextColor(parent);
}

void CKTVisualManagerVS2012::DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot,
                                            BOOL pressed, BOOL separator)
{
    if (dc == nullptr || !IsNormalColorMode() || separator) {
        CKTVisualManagerVS2010::DrawTabCtrlTab(dc, tabCtrl, rect, selected, hot, pressed, separator);
        return;
    }
    COLORREF border = IsDark() ? globalData.clrBarShadow : globalData.clrBarDkShadow;
    CBrush* brush = IsBlue() ? &globalData.brBarFace : &m_brControlBkgnd;
    if (selected) {
        brush = &m_brHighlightChecked;
        border = m_clrAccent;
    } else if (pressed) {
        brush = &m_brHighlightPressed;
    } else if (hot) {
        brush = &m_brHighlight;
    }
    CPen pen(PS_SOLID, 1, border);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(brush);
    dc->Rectangle(rect);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CKTVisualManagerVS2012::DrawTabsAreaFrame(CDC* dc, CWnd* tabs, CRect rect, CBrush* brush, CPen* pen,
                                               BOOL leftEdge)
{
    if (dc == nullptr || !IsNormalColorMode() || Vs12IsFlatTabWindow(tabs)) {
        CKTVisualManagerVS2010::DrawTabsAreaFrame(dc, tabs, rect, brush, pen, leftEdge);
        return;
    }
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
}

COLORREF CKTVisualManagerVS2012::GetTabAreaColor(CWnd* tabs)
{
    if (!IsNormalColorMode() || Vs12IsPlainDialogTabs(tabs) || !IsDark()) return ktlook::kNoColor;
    return Vs12IsFlatTabWindow(tabs) ? globalData.clrBarLight : m_clrDialogBkgnd;
}
