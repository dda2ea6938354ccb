// The 2010 studio look's dialogs: the blue-grey background, rounded push
// buttons, tab-control tabs and group boxes, the themed control frames, and
// the list and tree selection colours.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/themes/KTGroupLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace {

using ktlook::kNoColor;
// These are compared as whole values, not tested as bits, so a combination such as 65 would match
// none of them.
constexpr int kControlPressed = 1, kControlHot = 64, kControlOtherHot = 2048;

// A pen and a brush selected into the DC for one rounded rectangle.
class Vs2010RoundedShape {
public:
    // A null brush means outline only. The DC, pen and brush are borrowed and must outlive this
    // object.
    Vs2010RoundedShape(CDC* dc, CPen* pen, CBrush* brush) : m_dc(dc)
    {
        m_oldPen = dc->SelectObject(pen);
        m_oldBrush = brush != nullptr ? dc->SelectObject(brush) : dc->SelectStockObject(NULL_BRUSH);
    }
    // Puts the old objects back. Callers declare the shape after their local pen, so it is
    // destroyed first and the pen is no longer selected when it is deleted in its turn.
    ~Vs2010RoundedShape()
    {
        m_dc->SelectObject(m_oldBrush);
        m_dc->SelectObject(m_oldPen);
    }
    // A copy would restore the old pen and brush a second time, perhaps after something else had
    // been selected.
    Vs2010RoundedShape(const Vs2010RoundedShape&) = delete;
    Vs2010RoundedShape& operator=(const Vs2010RoundedShape&) = delete;
    void Draw(const CRect& rect, int corner) { m_dc->RoundRect(rect, CPoint(corner, corner)); }

private:
    CDC* m_dc;
    CPen* m_oldPen;
    // Held as the base class because the old object comes either from selecting a brush or from
    // selecting a stock object.
    CGdiObject* m_oldBrush;
};

}  // namespace

// ---- backgrounds ----

BOOL CKTVisualManagerVS2010::FillDialogBackground(CDC* dc, CWnd* dialog, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode() || !HasOwnColors())
        return CKTVisualManagerVS2008::FillDialogBackground(dc, dialog, rect);
    // The brush comes from GetDialogBackgroundBrush, which applies the same two conditions, so the
    // painted background and the brush handed to others agree. TRUE tells the caller that the
    // background is done.
    ktlook::FillWithBrush(dc, rect, GetDialogBackgroundBrush(dialog));
    return TRUE;
}

CBrush& CKTVisualManagerVS2010::GetDialogBackgroundBrush(CWnd* dialog)
{
    if (!IsNormalColorMode() || !HasOwnColors()) return CKTVisualManagerVS2008::GetDialogBackgroundBrush(dialog);
    return m_brDialogBkgnd;
}

// ---- push buttons, tab-control tabs, group boxes ----

void CKTVisualManagerVS2010::DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text)
{
    // Any window may be passed. One that is not a CKTButton leaves this null, and only the checks
    // for own colours and highlighting are lost.
    const auto* own = dynamic_cast<const CKTButton*>(button);
    // The fallback here is the XP look, not the 2008 one, and a button with its own colours takes
    // it in every mode.
    if (dc == nullptr || !IsNormalColorMode() || !HasOwnColors() || (own != nullptr && own->m_bOwnColors)) {
        CKTVisualManagerXP::DrawButtonBackground(dc, rect, button, text);
        return;
    }
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    // The parent's background goes down first because the rounded rectangle leaves the corners of
    // the rect uncovered.
    if (handle != nullptr) globalData.DrawParentBackground(handle, dc, &rect);
    // A disabled button, or one without a window, keeps this pen and the bar face brush, since the
    // tests below run only for an enabled window.
    CPen shadow(PS_SOLID, 1, globalData.clrBarShadow);
    CPen* pen = &shadow;
    CBrush* brush = &globalData.brBarFace;
    if (handle != nullptr && ::IsWindowEnabled(handle)) {
        const LRESULT state = ::SendMessage(handle, BM_GETSTATE, 0, 0);
        const bool pushed = (state & BST_PUSHED) != 0, hot = (state & BST_HOT) != 0;
        const bool focused = (state & BST_FOCUS) != 0;
        const bool checked = ::SendMessage(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
        // The order of the cases decides. A checked button shows the checked face only at rest;
        // with focus or under the mouse it takes a highlight instead. Pushed counts only together
        // with hot, so a button held down with the mouse dragged off it falls to the focus case if
        // it has the focus.
        if (checked && !focused && !hot) {
            brush = &m_brHighlightChecked;
            pen = &m_penSeparatorDark;
        } else if (hot && pushed) {
            brush = &m_brHighlightPressed;
            pen = &m_penHighlightBorder;
        } else if (hot || focused) {
            brush = &m_brHighlight;
            pen = &m_penHighlightBorder;
        } else if (own != nullptr && own->IsHighlighted()) {
            // Here only the border changes; the face stays the resting one.
            pen = &m_penHighlightBorder;
        }
    }
    Vs2010RoundedShape shape(dc, pen, brush);
    shape.Draw(rect, 5);
    text = globalData.clrBarText;
}

void CKTVisualManagerVS2010::DrawGroupBox(CDC* dc, CWnd* group, CRect rect, const CString& caption, CRect captionRect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawGroupBox(dc, group, rect, caption, captionRect);
        return;
    }
    constexpr int kCaptionMargin = 6;
    // A group box that knows its caption lays it out and draws it itself.
    CKTGroupLookQueries* queries = CKTGroupLookQueries::Of(group);
    CSize check(0, 0);
    if (queries != nullptr) {
        // The check size must be known first, because the caption rect is worked out from it.
        // Together they replace the caption rect the caller passed in.
        queries->GetCheckSize(check, this);
        queries->CalcCaptionRect(captionRect, dc, caption, rect, check);
    }
    // A box with a check mark but no text still needs its gap and its caption drawing.
    const bool hasCaption = !caption.IsEmpty() || check.cx > 0;
    // The frame's top line moves down by half a text height so that it meets the caption at its
    // middle: with text 16 high, the top moves by 8.
    rect.top += dc->GetTextExtent(CString("A")).cy / 2;
    const int saved = dc->SaveDC();
    // Cutting the caption out of the clip leaves a gap in the frame line, so the line does not run
    // through the text.
    if (hasCaption) dc->ExcludeClipRect(captionRect);
    {
        Vs2010RoundedShape shape(dc, &m_penSeparatorDark, nullptr);
        shape.Draw(rect, 6);
    }
    // The clip must be restored before the caption is drawn, as the caption lies in the very area
    // that was excluded.
    dc->RestoreDC(saved);
    if (!hasCaption) return;
    if (queries != nullptr) {
        queries->DrawCaption(dc, captionRect, check, globalUtils.ScaleIntForWindow(kCaptionMargin, KTPaintingWindow()));
        return;
    }
    // Boxes without a queries object get plain centred text here. A null group, or one without a
    // window, is drawn as enabled.
    const bool enabled = group == nullptr || group->GetSafeHwnd() == nullptr || group->IsWindowEnabled();
    const COLORREF oldText = dc->SetTextColor(enabled ? globalData.clrBarText : globalData.clrGrayText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(caption, &captionRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

void CKTVisualManagerVS2010::DrawListBoxExtra(CDC* dc, CWnd* listBox, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode() || !HasOwnColors()) {
        CKTVisualManagerVS2008::DrawListBoxExtra(dc, listBox, rect);
        return;
    }
    ktlook::FillWithBrush(dc, rect, m_brDialogBkgnd);
    // The line runs along the longer side through the middle: a rect 4 wide and 100 high gets a
    // vertical line at x = 2. A square counts as horizontal.
    const bool vertical = rect.Height() > rect.Width();
    CKTDrawManager draw(*dc);
    if (vertical)
        draw.PaintLine(rect.CenterPoint().x, rect.top, rect.CenterPoint().x, rect.bottom, m_clrSeparatorDark);
    else
        draw.PaintLine(rect.left, rect.CenterPoint().y, rect.right, rect.CenterPoint().y, m_clrSeparatorDark);
}

COLORREF CKTVisualManagerVS2010::GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle)
{
    return IsNormalColorMode() ? globalData.clrBarLight
                               : CKTVisualManagerVS2008::GetTabCtrlTextColor(tabCtrl, selected, buttonStyle);
}

void CKTVisualManagerVS2010::DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed,
                                            BOOL separator)
{
    // Separators are left to the 2008 look.
    if (dc == nullptr || !IsNormalColorMode() || separator) {
        CKTVisualManagerVS2008::DrawTabCtrlTab(dc, tabCtrl, rect, selected, hot, pressed, separator);
        return;
    }
    CPen shadow(PS_SOLID, 1, globalData.clrBarShadow);
    CPen* pen = &shadow;
    CBrush* brush = &globalData.brBarFace;
    // Selected wins over hot, so the selected tab does not change under the mouse. The pressed
    // flag is passed on only to the 2008 look.
    if (selected) {
        brush = &m_brHighlightChecked;
        pen = &m_penSeparatorDark;
    } else if (hot) {
        brush = &m_brHighlight;
        pen = &m_penHighlightBorder;
    }
    Vs2010RoundedShape shape(dc, pen, brush);
    shape.Draw(rect, 5);
}

void CKTVisualManagerVS2010::DrawThemedControlFrame(CDC* dc, CWnd* window, CRect rect, int state)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawThemedControlFrame(dc, window, rect, state);
        return;
    }
    rect.DeflateRect(1, 1);
    // In normal colour mode a disabled window gets neither fill nor frame.
    if (window != nullptr && window->GetSafeHwnd() != nullptr && !window->IsWindowEnabled()) return;
    CBrush* brush = nullptr;
    if (state == kControlPressed)
        brush = &m_brHighlightPressed;
    else if (state == kControlHot || state == kControlOtherHot)
        brush = &m_brHighlight;
    // Any state other than the three above draws nothing, so what lies underneath stays visible.
    if (brush == nullptr) return;
    FillWithBrushColor(dc, rect, brush, nullptr);
    // The frame follows the fill, which covers the same rect and would otherwise hide it.
    dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

COLORREF CKTVisualManagerVS2010::GetCodeEditorColor(BOOL flag)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::GetCodeEditorColor(flag);
    return flag ? RGB(255, 215, 0) : RGB(0, 0, 0);
}

// ---- list and tree colours ----

COLORREF CKTVisualManagerVS2010::GetShellItemTextColor(CWnd* list)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::GetShellItemTextColor(list);
    // Only focus on the list window itself counts; focus in a child window gives the unfocused
    // colour.
    const bool focused = list != nullptr && list->GetSafeHwnd() != nullptr && ::GetFocus() == list->GetSafeHwnd();
    return focused ? m_clrHighlightDnGradientDark : globalData.clrBarShadow;
}

COLORREF CKTVisualManagerVS2010::GetShellItemBackColor(CWnd* list)
{
    return IsNormalColorMode() ? globalData.clrBarText : CKTVisualManagerVS2008::GetShellItemBackColor(list);
}

// The active flag is the tree's focus.
COLORREF CKTVisualManagerVS2010::GetTreeItemBackgroundColor(CWnd* tree, BOOL selected, BOOL active, BOOL disabled)
{
    if (!IsNormalColorMode())
        return CKTVisualManagerVS2008::GetTreeItemBackgroundColor(tree, selected, active, disabled);
    // kNoColor says that the look has no colour of its own for an unselected item, so callers must
    // test for it before painting. GetTreeItemTextColor answers the same way.
    if (!selected) return kNoColor;
    return active ? m_clrHighlightDnGradientDark : globalData.clrBarShadow;
}

COLORREF CKTVisualManagerVS2010::GetTreeItemTextColor(CWnd* tree, BOOL selected, BOOL active, BOOL disabled)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::GetTreeItemTextColor(tree, selected, active, disabled);
    // A selected item has the same text colour with or without focus; only its background changes,
    // in GetTreeItemBackgroundColor.
    return selected ? globalData.clrBarText : kNoColor;
}

void CKTVisualManagerVS2010::GetControlBorderColors(CWnd* window, COLORREF& outerTopLeft, COLORREF& outerBottomRight,
                                                    COLORREF& inner)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2008::GetControlBorderColors(window, outerTopLeft, outerBottomRight, inner);
        return;
    }
    outerTopLeft = outerBottomRight = m_clrSeparatorDark;
    inner = globalData.clrWindow;
}
