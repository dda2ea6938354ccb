// The 2010 studio look's smaller parts: combo drop buttons and edit
// borders, caption bars and Outlook bar buttons, notification popup links,
// property-sheet headers and pane dividers, expand boxes, tab-control
// frames, the MDI client, and the sizes it answers in every colour mode.
#include <algorithm>
#include <utility>

#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTCaptionBarLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

using ktlook::kNoColor;
constexpr COLORREF kPartWhite = RGB(255, 255, 255);
constexpr int kDropArrowGlyph = 0;
constexpr int kHeaderLineStyle = 2;

int Vs2010PartScaled(int value) { return globalUtils.ScaleIntForWindow(value, KTPaintingWindow()); }

// A one-colour frame: through the draw manager on glass, else as a 3-D rect.
void Vs2010PartFrame(CDC* dc, const CRect& rect, COLORREF color)
{
    if (ktlook::OnGlass()) {
        CKTDrawManager(*dc).PaintFrameRect(rect, kNoColor, color);
        return;
    }
    dc->Draw3dRect(rect, color, color);
}

// The MDI main window the application shows (or answers as its active frame).
CMDIFrameWnd* Vs2010MdiMainFrame()
{
    CWinApp* app = AfxGetApp();
    CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
    return dynamic_cast<CMDIFrameWnd*>(main);
}

}  // namespace

// ---- combo boxes and edits ----

void CKTVisualManagerVS2010::DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                                 CWnd* button)
{
    if (dc == nullptr || !IsNormalColorMode() || pressed || hot) {
        CKTVisualManager2003::DrawComboDropButton(dc, rect, disabled, pressed, hot, button);
        return;
    }
    CMenuGlyphs::DrawCentered(dc, kDropArrowGlyph, rect, disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack);
}

void CKTVisualManagerVS2010::DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted)
{
    if (dc == nullptr || !IsNormalColorMode() || !KTToolBarClass::IsEditBoxBorder()) {
        CKTVisualManagerXP::DrawEditBoxBorder(dc, rect, disabled, highlighted);
        return;
    }
    Vs2010PartFrame(dc, rect, disabled ? m_clrEditBorderDisabled : highlighted ? m_clrHighlightBorder : m_clrEditBorder);
}

// ---- caption bars and the Outlook bar ----

void CKTVisualManagerVS2010::DrawCaptionBarBorder(CDC* dc, CWnd* bar, CRect rect, COLORREF color, BOOL flat)
{
    const CKTCaptionBarLookQueries* own = CKTCaptionBarLookQueries::Of(bar);
    if (dc == nullptr || !IsNormalColorMode() || color != kNoColor ||
        (own != nullptr && own->GetBackgroundColor() != kNoColor) || KTIsDialogControlOutsideDialogBar(bar)) {
        CKTVisualManager2003::DrawCaptionBarBorder(dc, bar, rect, color, flat);
        return;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrCaptionBarGradientDark, m_clrCaptionBarGradientLight, TRUE);
    if (!flat) dc->Draw3dRect(rect, m_clrDockAreaLight, m_clrToolbarSeparator);
}

COLORREF CKTVisualManagerVS2010::FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode() || (!hot && !pressed))
        return CKTVisualManager2003::FillOutlookScrollButton(dc, rect, hot, pressed);
    FillWithBrushColor(dc, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, nullptr);
    return globalData.clrBarText;
}

COLORREF CKTVisualManagerVS2010::FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManager2003::FillOutlookPageButtonInterior(dc, rect, text);
    rect.right++;
    rect.top--;
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrMiniFrameCaption, m_clrMiniFrameCaptionLight, TRUE);
    text = kPartWhite;
    return text;
}

// White text only for a resting button on the dark caption (the flag the
// 2003 look reads as such); lit buttons and any other take the bar text.
COLORREF CKTVisualManagerVS2010::DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed,
                                                          BOOL darkCaption)
{
    const COLORREF inherited = CKTVisualManager2003::DrawOutlookCaptionButton(dc, rect, highlighted, pressed, darkCaption);
    if (!IsNormalColorMode()) return inherited;
    return highlighted || pressed || !darkCaption ? globalData.clrBarText : kPartWhite;
}

// ---- notification popups ----

COLORREF CKTVisualManagerVS2010::DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup)
{
    const auto* window = dynamic_cast<const CKTPopupWindow*>(popup);
    if (!IsNormalColorMode() || (window != nullptr && window->m_bSmallCaption))
        return CKTVisualManagerVS2008::DrawPopupWindowLink(dc, rect, popup);
    if (window != nullptr && window->IsBeakAtLeft()) rect.left -= window->m_nBeakSize;
    if (window != nullptr && window->IsBeakAtTop()) rect.top -= window->m_nBeakSize;
    if (dc != nullptr) CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrMenuFace, m_clrMenuBkgndCopy, TRUE);
    return globalData.clrBarText;
}

// ---- property sheets, expand boxes, tab controls ----

void CKTVisualManagerVS2010::FillPropertySheetHeader(CDC* dc, CWnd*, CRect rect, int& lineStyle)
{
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    lineStyle = kHeaderLineStyle;
}

void CKTVisualManagerVS2010::DrawPropSheetPaneIcon(CDC* dc, CWnd* pane, CRect rect, BOOL selected)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawPropSheetPaneIcon(dc, pane, rect, selected);
        return;
    }
    FillEnvironmentBackground(dc, rect, selected ? nullptr : pane);
}

void CKTVisualManagerVS2010::DrawExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawExpandBox(dc, rect, expanded, color);
        return;
    }
    if (color == globalData.clrBarText) color = globalData.clrBarDkShadow;
    else if (color == globalData.clrBtnText) color = globalData.clrBtnDkShadow;
    const int side = std::min(rect.Width(), rect.Height());
    CRect box(CPoint(rect.CenterPoint().x - side / 2, rect.CenterPoint().y - side / 2), CSize(side, side));
    box.DeflateRect(1, 1);
    if (box.IsRectEmpty()) return;
    if (expanded) {
        const POINT corners[] = {{box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}};
        CRgn triangle;
        triangle.CreatePolygonRgn(corners, 3, WINDING);
        const int saved = dc->SaveDC();
        dc->SelectClipRgn(&triangle, RGN_AND);
        CKTDrawManager(*dc).PaintFrameRect(box, color, color);
        dc->RestoreDC(saved);
        return;
    }
    int width = box.Height() * 5 / 7;
    if (width % 2 == 0) width--;
    const double shift = box.Height() / 7.0;
    const bool rightToLeft = (dc->GetLayout() & LAYOUT_RTL) != 0;
    const double middleY = box.top + box.Height() / 2.0;
    double baseX = box.left + (box.Width() - width / 2.0) / 2.0 + shift;
    double tipX = baseX + width / 2.0;
    if (rightToLeft) std::swap(baseX, tipX);
    const double topY = middleY - width / 2.0, bottomY = middleY + width / 2.0;
    CKTDrawManager draw(*dc);
    draw.PaintAntialiasedLine(baseX, topY, tipX, middleY, color);
    draw.PaintAntialiasedLine(tipX, middleY, baseX, bottomY, color);
    draw.PaintAntialiasedLine(baseX, bottomY, baseX, topY, color);
}

void CKTVisualManagerVS2010::DrawTabCtrlFrame(CDC* dc, CWnd* tabCtrl, CRect rect, int tab, BOOL active, BOOL hot,
                                              BOOL pressed, BOOL multiRow)
{
    const bool severalRows = multiRow && tabCtrl != nullptr && tabCtrl->GetSafeHwnd() != nullptr &&
                             ::SendMessage(tabCtrl->GetSafeHwnd(), TCM_GETROWCOUNT, 0, 0) >= 2;
    const auto* own = dynamic_cast<const CKTTabCtrl*>(tabCtrl);
    const bool ownFrame = own != nullptr && own->HasOwnTabFrame(tab, hot, pressed);
    if (!IsNormalColorMode() || active || severalRows || ownFrame)
        CKTVisualManagerVS2008::DrawTabCtrlFrame(dc, tabCtrl, rect, tab, active, hot, pressed, multiRow);
}

BOOL CKTVisualManagerVS2010::IsPropertyListThemed() { return IsNormalColorMode(); }
BOOL CKTVisualManagerVS2010::IsDialogControlThemed() { return IsNormalColorMode(); }

// ---- the MDI client ----

BOOL CKTVisualManagerVS2010::FillMDIClientArea(CDC* dc, CRect rect)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::FillMDIClientArea(dc, rect);
    CMDIFrameWnd* frame = Vs2010MdiMainFrame();
    if (dc == nullptr || frame == nullptr) return FALSE;
    FillEnvironmentBackground(dc, rect, CWnd::FromHandle(frame->m_hWndMDIClient));
    return TRUE;
}

COLORREF CKTVisualManagerVS2010::GetMDIClientBackColor()
{
    return IsNormalColorMode() ? RGB(73, 100, 143) : CKTVisualManagerVS2008::GetMDIClientBackColor();
}

// ---- sizes in every colour mode ----

int CKTVisualManagerVS2010::GetToolbarExtraSpacing() { return 3; }
BOOL CKTVisualManagerVS2010::RedrawToolbarButtonsOnSize() { return TRUE; }
CSize CKTVisualManagerVS2010::GetTabAreaOffset() { return CSize(0, 2); }
CSize CKTVisualManagerVS2010::GetRibbonButtonsGroupMargin() { return CSize(2, 2); }

void CKTVisualManagerVS2010::GetMenuImageAreaMargins(CRect& margins)
{
    margins = CRect(Vs2010PartScaled(4), Vs2010PartScaled(2), 0, Vs2010PartScaled(3));
}
