/*
 * Draws one cell of a colour bar, either a plain colour swatch or a text entry such as the
 * automatic or other choice, and supplies its tip and accessible name. Attaching to a parent finds
 * the colour bar, whose enabled state, palette and owner controls then steer the drawing. Paint
 * works out the effective style, draws the background, and passes on to the text or swatch
 * routine. Without a colour bar the button still draws itself with default colours.
 */
#include "toolkit/toolbars/KTToolBarColorButton.h"

#include <algorithm>

#include <afx.h>
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTColorButton.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTColorMenuButton.h"
#include "toolkit/toolbars/KTToolBarClass.h"

// Lets the runtime class create this button through its default constructor, which KTCopyButton
// needs. The 1 is the schema number for archives.
IMPLEMENT_SERIAL(CKTToolBarColorButton, CKTToolbarButton, 1)

CKTToolBarColorButton::CKTToolBarColorButton() : CKTToolbarButton(0, -1, nullptr, FALSE, TRUE) {}

CKTToolBarColorButton::CKTToolBarColorButton(COLORREF color, BOOL automatic, BOOL other, LPCSTR text, BOOL checked,
                                             BOOL document, BOOL custom)
    : CKTToolbarButton(0, -1, text, FALSE, TRUE), m_Color(color), m_bChecked(checked), m_bIsAutomatic(automatic),
      m_bIsOther(other), m_bIsDocument(document), m_bIsCustom(custom)
{
}

void CKTToolBarColorButton::OnAttachToParent(CWnd* parent)
{
    CKTToolbarButton::OnAttachToParent(parent);
    // Null when the parent is some other window, so each use of m_pParentBar tests it first.
    m_pParentBar = dynamic_cast<CKTColorBar*>(parent);
}

// A disabled button or bar gives no tip and leaves the text argument untouched. An empty tip also
// returns FALSE.
BOOL CKTToolBarColorButton::GetTipText(CString& text) const
{
    if ((m_nStyle & kDisabled) != 0 || (m_pParentBar != nullptr && !m_pParentBar->IsBarEnabled())) return FALSE;
    text = IsTextButton() || m_bIsCustom ? m_strText : CString();
    if (!IsTextButton() && m_Color != kNoColor) text = KTGetGlobalUtils().FormatColorName(m_Color);
    return !text.IsEmpty();
}

BOOL CKTToolBarColorButton::GetAccName(CString& name) const
{
    if (m_bIsAutomatic || m_bIsOther || m_bIsDocument || m_bIsCustom) {
        name = m_strText;
        // A custom colour without a label falls through to the colour's name; the other labelled
        // kinds keep even an empty label.
        if (!name.IsEmpty() || !m_bIsCustom) return TRUE;
    }
    name = m_Color != kNoColor ? KTGetGlobalUtils().FormatColorName(m_Color) : CString();
    return TRUE;
}

// Two one-pixel frames with swapped colours, the second shifted by one pixel, look engraved. The
// second reaches one pixel beyond the rectangle at the right and bottom.
void CKTToolBarColorButton::DrawEtchedFrame(CDC* dc, const CRect& rect)
{
    const KTGLOBAL_DATA& colors = KTGetGlobalData();
    CRect frame = rect;
    dc->Draw3dRect(frame, colors.clrBarHilite, colors.clrBarShadow);
    frame.OffsetRect(1, 1);
    dc->Draw3dRect(frame, colors.clrBarShadow, colors.clrBarHilite);
}

// Offers the drawing to the bar, its owner button, its owner grid and its menu button in that
// order. The first to return TRUE ends it; otherwise a filled, framed box is drawn.
void CKTToolBarColorButton::DrawColorBox(CDC* dc, const CRect& rect, COLORREF color) const
{
    if (m_pParentBar != nullptr) {
        if (m_pParentBar->DrawColorBox(dc, rect, color)) return;
        CKTColorButton* owner = m_pParentBar->GetOwnerButton();
        if (owner != nullptr && owner->OnDrawColorBox(dc, rect, color, m_bIsAutomatic, TRUE)) return;
        CKTGridCtrl* grid = m_pParentBar->GetOwnerGrid();
        if (grid != nullptr && grid->OnDrawColorBox(dc, rect, color, m_bIsAutomatic, m_bChecked, !m_pParentBar->IsBarEnabled()))
            return;
        CKTColorMenuButton* menuButton = m_pParentBar->GetColorMenuButton();
        if (menuButton != nullptr &&
            menuButton->DrawColorBox(dc, rect, color, m_bIsAutomatic, m_pParentBar->IsBarEnabled(), m_bChecked))
            return;
    }
    // Palette-relative on a palette display, so the box takes the nearest entry.
    const BOOL paletteDisplay = dc->GetDeviceCaps(BITSPIXEL) <= 8;
    // The high byte 0x02 marks a palette-relative colour: 0x000000FF becomes 0x020000FF.
    CBrush brush(paletteDisplay ? (color | 0x02000000u) : color);
    dc->FillRect(rect, &brush);
    CBrush frame(KTGetGlobalData().clrBarShadow);
    dc->FrameRect(rect, &frame);
}

// The rectangle is passed by value, so making room for the colour box does not move the caller's
// copy. The font, background mode and text colour are put back at the end.
void CKTToolBarColorButton::PaintText(CDC* dc, CRect inner, BOOL disabled, BOOL highlighted)
{
    const int border = ::GetSystemMetrics(SM_CXBORDER);
    if (m_bIsAutomatic && m_Color != kNoColor) {
        CRect box(inner.left, inner.top, inner.left + inner.Height(), inner.bottom);
        box.DeflateRect(border + 1, border + 1);
        if (disabled) DrawEtchedFrame(dc, box);
        else DrawColorBox(dc, box, m_Color);
        // For a 16-pixel-high area starting at x = 4 and a border of 1, the box spans 6 to 18 and
        // the text starts at 19.
        inner.left = box.right + border;
    }
    const int state = highlighted ? 2 : 0;
    const COLORREF text = disabled ? KTGetGlobalData().clrGrayText
                                   : CKTVisualManager::Current()->GetToolbarButtonTextColor(LookState(FALSE), state);
    const COLORREF previousColor = dc->SetTextColor(text);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    CWnd* bar = m_pWndParent;
    CGdiObject* previousFont =
        dc->SelectObject(&KTGetGlobalUtils().GetRegularFont(bar != nullptr ? bar->GetSafeHwnd() : nullptr));
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (m_bIsLabel ? 0u : UINT(DT_CENTER));
    dc->DrawText(m_strText, inner, format);
    dc->SelectObject(previousFont);
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousColor);
}

void CKTToolBarColorButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* /*images*/, BOOL /*horizontal*/,
                                  BOOL customizing, BOOL highlighted, BOOL drawBorder, BOOL /*grayDisabledButtons*/)
{
    // The style is changed for the duration of the painting, so that the drawing calls see a
    // disabled bar or a checked colour in it. The last line restores it, so an early return would
    // leave those flags set.
    const UINT savedStyle = m_nStyle;
    const BOOL disabled = (m_nStyle & kDisabled) != 0 || (m_pParentBar != nullptr && !m_pParentBar->IsBarEnabled());
    if (disabled) m_nStyle |= kDisabled;
    if (m_bChecked && !disabled) m_nStyle |= kChecked;
    CPalette* previousPalette = nullptr;
    if (m_pParentBar != nullptr) previousPalette = m_pParentBar->SelectPalette(dc);

    CRect frame = rect;
    if (m_bIsOther) frame.DeflateRect(0, 1);
    const BOOL hot = highlighted && !m_bIsLabel;
    PaintThemeState(dc, frame, hot);
    if (!disabled && !m_bIsLabel && !customizing && drawBorder) {
        const BOOL pressed = (m_nStyle & (kChecked | kPressed)) != 0;
        if (pressed || hot) {
            CRect interior = frame;
            CKTVisualManager::Current()->FillButtonInterior(dc, LookState(FALSE), interior, pressed ? 1 : 2);
        }
    }
    CRect inner = frame;
    // Two border widths on each side keep the contents clear of the frame drawn for a pressed or
    // hot button.
    inner.DeflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
    if (IsTextButton()) {
        PaintText(dc, inner, disabled, hot);
        if (disabled && m_bIsAutomatic) DrawEtchedFrame(dc, inner);
    } else if (!disabled) {
        DrawColorBox(dc, CRect(inner.left, inner.top, inner.right - 1, inner.bottom - 1), m_Color);
    } else {
        DrawEtchedFrame(dc, inner);
    }
    // Gives the device context its previous palette back once the last colour has been drawn.
    if (previousPalette != nullptr) dc->SelectPalette(previousPalette, FALSE);
    m_nStyle = savedStyle;
}
