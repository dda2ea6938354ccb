// The base look's side panes and popups: list box items, the text colour on
// a window, tasks pane frames and scroll buttons, property sheet headers and
// list descriptions, smart docking markers, notification popups, the
// application bar caption, the planner's captions, and the frame's active
// state and border colour.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktlook;

namespace {

// Paints with the brushes, pens and colours that globalData shares, which are borrowed and never
// freed here, and puts changed device context settings back before returning. Where a method takes
// its rectangle by reference it may shrink it, so the caller goes on with what is left inside the
// painted edge. Window activation takes another path: OnNcActivate works out a frame's state and
// stores it through SetFrameActiveState, and UpdateFrameBorderColor can read the stored state back
// to colour the window border. Drawing calls with a null device context are ignored.
constexpr UINT kStayActive = 0x20;  // the window flag that keeps a frame drawn active

void PaneFill(CDC* dc, CRect rect, CBrush& brush) { ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(brush)); }

// The null brush keeps the inside of the rectangle as it is; with another brush selected,
// RoundRect would fill it as well as outline it.
void RoundFrame(CDC* dc, const CRect& rect, COLORREF color, int corner)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->RoundRect(rect, CPoint(corner, corner));
    // The pen is deselected before its destructor runs, since GDI cannot delete a selected pen.
    dc->SelectObject(oldPen);
    // SelectStockObject hands back a general CGdiObject, so the old brush is reselected through
    // its raw handle. The pointer is null when the selection failed.
    if (oldBrush != nullptr) dc->SelectObject(static_cast<HGDIOBJ>(oldBrush->GetSafeHandle()));
}

}  // namespace

// Returns the text colour the caller should write with. kNoColor, given for unselected items and
// for a null device context, means to keep the usual one. A disabled selected item gets grey text
// and no highlight behind it.
COLORREF CKTVisualManager::DrawListBoxItem(CDC* dc, CWnd*, CRect rect, BOOL itemEnabled, BOOL focused, BOOL selected)
{
    COLORREF text = kNoColor;
    if (dc == nullptr) return text;
    if (selected) {
        if (itemEnabled) {
            PaneFill(dc, rect, globalData.brHilite);
            text = globalData.clrTextHilite;
        } else {
            text = globalData.clrGrayText;
        }
    }
    // This must follow the fill, which would cover the dots. DrawFocusRect inverts pixels, so a
    // second call on the same rectangle would erase the first.
    if (focused) dc->DrawFocusRect(&rect);
    return text;
}

COLORREF CKTVisualManager::GetTextColorForWindow(CWnd*) { return globalData.clrBarText; }

// One stroke runs down the left side, along the bottom and up the right side. The top stays open
// unless closedTop is set, and expanded groups use the highlight pen.
void CKTVisualManager::DrawTasksPaneGroupFrame(CDC* dc, CRect rect, BOOL expanded, BOOL closedTop)
{
    if (dc == nullptr) return;
    CPen* old = dc->SelectObject(expanded ? &globalData.penHilite : &globalData.penBarFace);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom - 1);
    dc->LineTo(rect.right - 1, rect.bottom - 1);
    dc->LineTo(rect.right - 1, rect.top);
    if (closedTop) dc->LineTo(rect.left, rect.top);
    dc->SelectObject(old);
}

void CKTVisualManager::DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot)
{
    if (dc == nullptr) return;
    CRect fill = rect;
    // The extension widens the fill upwards and nothing else: with top at 20 and an extension of 5
    // the fill starts at 15, while glyph and hot edge stay inside the original rectangle.
    fill.top -= extension;
    PaneFill(dc, fill, globalData.brBarFace);
    if (hot) {
        // The lightening works on pixels already on the surface, so the fill has to come first and
        // the edge and glyph after it.
        CKTDrawManager(*dc).LightenRectPixels(rect, kLightenPercent);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarDkShadow);
    }
    CMenuGlyphs::DrawCentered(dc, glyph, rect, CMenuGlyphs::kBlack);
}

// The int passed by reference is not written, so the caller's value survives the call.
void CKTVisualManager::FillPropertySheetHeader(CDC* dc, CWnd*, CRect rect, int&)
{
    if (dc != nullptr) PaneFill(dc, rect, globalData.brBarFace);
}

void CKTVisualManager::DrawPropertyListDescriptionArea(CDC* dc, CWnd*, CRect rect)
{
    if (dc != nullptr) dc->FillSolidRect(rect, globalData.clrBarLight);
}

// TRUE is returned even when nothing is painted, as for a marker that is disabled or not
// highlighted.
BOOL CKTVisualManager::DrawSmartDockingMarker(CDC* dc, CRect& rect, const CKTLookMarkerState& marker)
{
    if (dc == nullptr || !marker.highlighted || !marker.enabled) return TRUE;
    if (IsHighContrast()) {
        PaneFill(dc, rect, globalData.brHilite);
    } else {
        // The fill leaves a one pixel margin, and the caller sees the smaller rectangle. In high
        // contrast the whole rectangle is filled and keeps its size.
        rect.DeflateRect(1, 1);
        PaneFill(dc, rect, globalData.brLight);
    }
    return TRUE;
}

BOOL CKTVisualManager::DrawSmartDockingMarkerBorder(CDC* dc, CRect rect, const CKTLookMarkerState& marker)
{
    if (dc == nullptr) return TRUE;
    // Highlighted wins over hot. Shadow on the top left makes the marker look sunken, and the
    // swapped colours for hot make it look raised.
    if (marker.highlighted) dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
    else if (marker.hot) dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    return TRUE;
}

// Draws two nested rounded outlines and no text. The outer corner is one larger so that the curves
// run side by side: for a corner of 6 the outer frame uses 7 and the inner 6. The rectangle comes
// back one pixel smaller on each side.
void CKTVisualManager::DrawPopupWindowCaption(CDC* dc, CRect& rect, int corner)
{
    if (dc == nullptr) return;
    RoundFrame(dc, rect, globalData.clrBarShadow, corner + 1);
    rect.DeflateRect(1, 1);
    RoundFrame(dc, rect, globalData.clrBarLight, corner);
}

void CKTVisualManager::DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd*, BOOL pushed, BOOL highlighted,
                                                   BOOL focused)
{
    if (dc == nullptr) return;
    // A button looks pressed when it is both pushed and highlighted; pushed without the highlight,
    // it keeps the raised double edge.
    if (!(pushed && highlighted)) {
        dc->Draw3dRect(rect, globalData.clrBarLight, globalData.clrBarDkShadow);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    } else if (IsHighContrast()) {
        dc->Draw3dRect(rect, globalData.clrHilite, globalData.clrHilite);
    } else {
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarLight);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
    }
    if (!focused) return;
    // The focus dots go inside the edges. A button from 0 to 20 has been shrunk to 1 to 19 by the
    // double edge, so the dots run from 2 to 18; the single high contrast edge puts them at 1 to
    // 19.
    rect.DeflateRect(1, 1);
    // The dotted pattern depends on the text and background colours of the device context, so
    // black on white is set for this call and then undone.
    const COLORREF oldBack = dc->SetBkColor(RGB(255, 255, 255));
    const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
    dc->DrawFocusRect(&rect);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
}

void CKTVisualManager::DrawAppBarCaption(CDC* dc, CWnd* window, CRect rect, const CString& text)
{
    if (dc == nullptr) return;
    PaneFill(dc, rect, globalData.brBarFace);
    // Without a window the one being painted supplies the handle, which decides both the font set
    // and the margin's scaling.
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : KTPaintingWindow();
    DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForWindow(handle);
    // If no data exists for that DPI, the font stays null and the text uses the one already
    // selected.
    CFont* font = data == nullptr ? nullptr : IsLargeCaptionFont() ? &data->fontLarge : &data->fontBold;
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(globalData.clrBarText);
    const int margin = globalUtils.ScaleIntForWindow(4, handle);
    rect.DeflateRect(margin, 0);
    dc->DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}

void CKTVisualManager::DrawPlannerCaption(CDC* dc, CWnd*, CRect rect, const CString& text, COLORREF textColor,
                                          int alignment, BOOL selected)
{
    if (dc == nullptr) return;
    static constexpr UINT kFormats[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    // The clamp keeps the index inside the table: -1 becomes left and 7 becomes right.
    const int align = std::clamp(alignment, 0, 2);
    COLORREF color = textColor;
    if (selected) {
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        // The mark is the text plus 2 pixels on either side, cut to the space available. In a
        // rectangle from 0 to 100, text 30 wide gives a width of 34: centred it runs from 33 to
        // 67, on the left from 1 to 35, on the right from 65 to 99.
        const int width = std::min<int>(dc->GetTextExtent(text).cx + 4, inner.Width());
        CRect mark = inner;
        if (align == 1) mark.left = inner.CenterPoint().x - width / 2;
        else if (align == 2) mark.left = inner.right - width;
        mark.right = mark.left + width;
        PaneFill(dc, mark, globalData.brHilite);
        color = globalData.clrTextHilite;
    }
    const COLORREF oldColor = dc->SetTextColor(color);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    rect.DeflateRect(2, 0);
    dc->DrawText(text, &rect, kFormats[align] | DT_SINGLELINE | DT_VCENTER);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

void CKTVisualManager::FillPlannerWeekDayCaption(CDC* dc, CWnd*, CRect rect)
{
    if (dc == nullptr) return;
    PaneFill(dc, rect, globalData.brBtnFace);
    dc->Draw3dRect(rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
}

void CKTVisualManager::FillPlannerNonWorkingArea(CDC* dc, CWnd*, CRect rect, BOOL, BOOL fill)
{
    if (dc != nullptr && fill) PaneFill(dc, rect, globalData.brWindow);
}

void CKTVisualManager::SetPlannerViewType(int type) { m_nPlannerViewType = type; }

// FALSE says that the look does not draw this frame's caption and no state was stored; TRUE says
// the state has been recorded.
BOOL CKTVisualManager::OnNcActivate(CWnd* frame, BOOL active)
{
    if (frame == nullptr || !IsOwnerDrawnRibbonCaption(frame)) return FALSE;
    int state = active ? 1 : 0;
    if (frame->GetSafeHwnd() != nullptr && !frame->IsWindowEnabled()) state = 0;
    // This test comes last so that the flag outweighs both an inactive call and a disabled window.
    if ((frame->m_nFlags & kStayActive) != 0) state = 1;
    SetFrameActiveState(frame, state);
    return TRUE;
}

void CKTVisualManager::UpdateFrameBorderColor(CWnd* window, int active)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
    // -1 asks for the state stored for the window, and other values are taken as the new state.
    const BOOL state = active == -1 ? GetStoredFrameState(window) : active;
    const BOOL drawnActive = state && window->IsWindowEnabled();
    // A disabled window is coloured as inactive even when its state is active; passing null asks
    // for the inactive caption colour.
    globalData.SetWindowBorderColor(window->GetSafeHwnd(), GetFrameCaptionColor(drawnActive ? window : nullptr));
}
