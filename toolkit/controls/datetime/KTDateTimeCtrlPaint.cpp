// The date-time control's painting (background, check box, parts with
// their separators, the focus highlight, the unchecked text, the drop-down
// button), its hover tracking and border, and its accessibility answers.
#include "platform/a11y/Accessible.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// Paints the control as an owner-drawn button and keeps the hover and pressed states that the
// painting reads. DrawItem picks the target, DrawContent fills the background and then draws the
// check box, the parts or the unchecked text, and the drop-down button. The mouse handlers only
// change flags and redraw the rectangles concerned. With m_bVisualManagerStyle the current visual
// manager supplies looks and colours, otherwise the base look and system colours are used. The
// border is handled apart, in the non-client and print handlers.
constexpr UINT kCtrlPartFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

COLORREF CtrlColorOr(COLORREF color, COLORREF fallback)
{
    // A theme may leave a calendar colour at kDefault, which is a marker and not a colour to paint
    // with.
    return color == CKTCalendarColors::kDefault ? fallback : color;
}

}  // namespace

void CKTDateTimeCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    if (drawItem == nullptr) return;
    CDC* target = CDC::FromHandle(drawItem->hDC);
    const CRect rect(drawItem->rcItem);
    const CKTWindowDpiState dpiState(GetSafeHwnd());
    // Only drawing to the control's own window is buffered against flicker; any other device
    // context, such as one for a printout, is drawn to directly.
    if (::WindowFromDC(drawItem->hDC) == GetSafeHwnd()) {
        CKTMemDC memory(*target, rect);
        DrawContent(memory.GetDC(), rect, drawItem->itemState);
    } else {
        DrawContent(*target, rect, drawItem->itemState);
    }
    if (m_pWndSpin != nullptr && m_pWndSpin->GetSafeHwnd() != nullptr) {
        // The spin control is a window of its own, so it is repainted after the content beneath it
        // has changed.
        m_pWndSpin->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CKTDateTimeCtrl::DrawContent(CDC& dc, const CRect& rect, UINT itemState)
{
    // Plain painting, which read-only also brings, leaves out the check box and the button and
    // shows the parts even where the unchecked text would otherwise appear.
    const BOOL plain = m_bPlainPainting || m_bReadOnly;
    COLORREF textColor = globalData.clrWindowText;
    // An explicit background colour wins over the theme, and the theme over the system brushes.
    // The theme's text colour is taken only together with its background.
    if (m_clrBackground != COLORREF(-1)) {
        dc.FillSolidRect(rect, m_clrBackground);
    } else if (m_bVisualManagerStyle) {
        ::FillRect(dc.GetSafeHdc(), rect, CKTVisualManager::Current()->GetControlBackgroundBrush(this));
        textColor = CKTVisualManager::Current()->GetEditTextColor(this);
    } else {
        dc.FillRect(rect, IsWindowEnabled() ? &globalData.brWindow : &globalData.brBtnFace);
    }
    dc.SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetCtrlFont());
    if (!plain) DrawCheckBox(&dc, itemState);
    if (plain || !m_bCheckBoxIsAvailable || m_bChecked || m_strUncheckedText.IsEmpty()) {
        DrawParts(dc, textColor, plain);
    } else {
        DrawUncheckedText(dc);
    }
    if (!plain) DrawDropDownButton(&dc, itemState);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CKTDateTimeCtrl::DrawParts(CDC& dc, COLORREF textColor, BOOL /*plain*/)
{
    const BOOL enabled = IsWindowEnabled();
    // The control's own text colour comes before the theme's, but a disabled or unticked control
    // is grey in any case.
    const COLORREF normal = enabled ? (m_clrText != COLORREF(-1) ? m_clrText : textColor) : globalData.clrGrayText;
    const COLORREF separatorColor = !m_bChecked ? globalData.clrGrayText : enabled ? normal : globalData.clrGrayText;
    const BOOL button = !m_rectDropButton.IsRectEmpty();
    for (int i = FirstValuePart(); i < m_nPartsCount; ++i) {
        CRect part = m_arPartRects[i];
        // Nothing may run under the drop-down button. With the button at 80, a part from 60 to 95
        // is drawn from 60 to 80, and one starting at 85 is skipped.
        if (button && part.left > m_rectDropButton.left) continue;
        if (button && part.right > m_rectDropButton.left) part.right = m_rectDropButton.left;
        const CString text = GetPartText(m_Date, i);
        COLORREF color = normal;
        if (!m_bChecked) {
            color = globalData.clrGrayText;
        } else if (m_bIsFocused && !m_bReadOnly && i == m_iPartNum) {
            DrawFocusHighlight(dc, part, text, color);
        }
        dc.SetTextColor(color);
        dc.DrawText(text, part, kCtrlPartFormat);
        if (i + 1 < m_nPartsCount) {
            // The separator fills the space up to the next part. If the part was cut at the
            // button, the gap is cut to zero width and nothing is drawn.
            CRect gap(part.right, part.top, m_arPartRects[i + 1].left, part.bottom);
            if (button && gap.right > m_rectDropButton.left) gap.right = m_rectDropButton.left;
            if (gap.right > gap.left) {
                dc.SetTextColor(separatorColor);
                dc.DrawText(SeparatorAfter(i), gap, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            }
        }
    }
}

// Fills only the area behind the text, not the whole part, and hands the matching text colour back
// through textColor; it must run before the text is drawn.
void CKTDateTimeCtrl::DrawFocusHighlight(CDC& dc, const CRect& part, const CString& text, COLORREF& textColor)
{
    CRect extent(part.left, part.top, part.left, part.top);
    // DT_CALCRECT measures without drawing; the result is then centred, so text 20 wide in a part
    // 30 wide is moved 5 to the right.
    dc.DrawText(text, extent, kCtrlPartFormat | DT_CALCRECT);
    extent.OffsetRect((part.Width() - extent.Width()) / 2, (m_rectText.Height() - extent.Height()) / 2 - 1);
    COLORREF fill = globalData.clrHilite;
    textColor = globalData.clrTextHilite;
    if (m_bVisualManagerStyle) {
        // The temporary calendar serves only as the argument for asking the theme for its
        // selection colours.
        CKTCalendar probe;
        CKTCalendarColors colors;
        CKTVisualManager::Current()->GetCalendarColors(&probe, colors);
        fill = CtrlColorOr(colors.clrSelected, fill);
        textColor = CtrlColorOr(colors.clrSelectedText, textColor);
    }
    dc.FillSolidRect(extent, fill);
}

void CKTDateTimeCtrl::DrawUncheckedText(CDC& dc)
{
    const int first = FirstValuePart();
    if (first >= m_nPartsCount) return;
    // Spans all value parts, so the text replaces them as one block.
    CRect area(m_arPartRects[first].left, m_arPartRects[first].top, m_arPartRects[m_nPartsCount - 1].right,
               m_arPartRects[first].bottom);
    dc.SetTextColor(globalData.clrGrayText);
    // Text that fits is centred; longer text is left-aligned, so that its start stays readable and
    // the ellipsis falls at the end.
    const bool fits = dc.GetTextExtent(m_strUncheckedText).cx <= area.Width();
    dc.DrawText(m_strUncheckedText, area,
                fits ? kCtrlPartFormat : (DT_END_ELLIPSIS | DT_VCENTER | DT_SINGLELINE));
}

void CKTDateTimeCtrl::DrawCheckBox(CDC* dc, UINT itemState)
{
    if (!m_bCheckBoxIsAvailable) return;
    // The check box is part 0, so it is highlighted when that part has the focus as well as under
    // the mouse.
    const BOOL highlighted = (m_bIsFocused && !m_bReadOnly && m_iPartNum == 0) || m_bCheckBoxHot;
    const BOOL enabled = (itemState & ODS_DISABLED) == 0;
    CKTVisualManager* look = CKTVisualManager::Current();
    // The other branch names the class in the call, which bypasses overrides in a derived theme
    // and gives the base look.
    if (m_bVisualManagerStyle) look->DrawCheckBoxForward(dc, m_rectCheck, m_bChecked, highlighted, enabled);
    else look->CKTVisualManager::DrawCheckBox(dc, m_rectCheck, m_bChecked, highlighted, highlighted, enabled);
}

void CKTDateTimeCtrl::DrawDropDownButton(CDC* dc, UINT itemState)
{
    if (!m_bShowDropButton || !(m_bShowDate || m_bDropDownList) || m_bReadOnly || m_rectDropButton.IsRectEmpty()) {
        return;
    }
    // Without a tick there is no value to choose, so the button looks disabled and shows neither
    // pressed nor hot.
    const BOOL disabled = (itemState & ODS_DISABLED) != 0 || !m_bChecked;
    const BOOL pressed = m_bDropButtonPressed && !disabled;
    const BOOL hot = m_bDropButtonHot && !disabled;
    CKTVisualManager* look = CKTVisualManager::Current();
    // Classic and high-contrast drawing keep the base look's button.
    const BOOL highContrast = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
    if (m_bVisualManagerStyle && !highContrast) {
        look->DrawDateTimeDropButton(dc, m_rectDropButton, disabled, pressed, hot, this);
    } else {
        look->CKTVisualManager::DrawDateTimeDropButton(dc, m_rectDropButton, disabled, pressed, hot, this);
    }
}

void CKTDateTimeCtrl::ReleaseDropDownButton()
{
    // The flag is cleared even without a window, so that a window created later does not start
    // with a pressed button.
    m_bDropButtonPressed = FALSE;
    if (GetSafeHwnd() == nullptr) return;
    CRect rect = m_rectDropButton;
    rect.InflateRect(2, 2);
    RedrawWindow(rect);
}

// ---- hover, release and border ----

void CKTDateTimeCtrl::OnMouseMove(CPoint point)
{
    if (!IsWindowEnabled() || m_bReadOnly) return;
    bool changed = false;
    const BOOL checkHot = m_rectCheck.PtInRect(point);
    // Redraws only when the pointer crosses an edge, not on every move.
    if (checkHot != m_bCheckBoxHot) {
        m_bCheckBoxHot = checkHot;
        RedrawWindow(m_rectCheck);
        changed = true;
    }
    const BOOL buttonHot = m_rectDropButton.PtInRect(point);
    if (buttonHot != m_bDropButtonHot) {
        m_bDropButtonHot = buttonHot;
        RedrawWindow(m_rectDropButton);
        changed = true;
    }
    // Windows sends one leave message per request, so tracking is requested again only after
    // OnMouseLeave has cleared m_bTracked.
    if (changed && !m_bTracked) {
        m_bTracked = CKTGlobalUtils::TrackMouseEventForWindow(GetSafeHwnd(), TME_LEAVE, HOVER_DEFAULT, TRUE);
    }
}

void CKTDateTimeCtrl::OnMouseLeave()
{
    m_bTracked = FALSE;
    // The old states are saved because the flags must be cleared before the redraw reads them.
    const BOOL checkWasHot = m_bCheckBoxHot;
    const BOOL buttonWasHot = m_bDropButtonHot;
    m_bCheckBoxHot = FALSE;
    m_bDropButtonHot = FALSE;
    if (checkWasHot) RedrawWindow(m_rectCheck);
    if (buttonWasHot) RedrawWindow(m_rectDropButton);
}

void CKTDateTimeCtrl::OnCancelMode()
{
    Default();
    // A cancelled mouse action may bring no button release, which would otherwise clear this flag;
    // left set, it would swallow the next press.
    m_bIgnoreNextClick = FALSE;
    if (m_bTracked) OnMouseLeave();
}

void CKTDateTimeCtrl::OnLButtonUp()
{
    if (m_bDropButtonPressed) ReleaseDropDownButton();
    if (GetCapture() == this) ReleaseCapture();
    // The press gave the focus to the control; an open calendar gets it back so that it receives
    // the keys.
    if (m_pPopupCalendar != nullptr && m_pPopupCalendar->GetSafeHwnd() != nullptr) m_pPopupCalendar->SetFocus();
    // The ignored click ends with the release, and the next press counts again.
    m_bIgnoreNextClick = FALSE;
}

void CKTDateTimeCtrl::OnNcCalcSize(LPARAM lParam)
{
    if ((GetStyle() & WS_BORDER) == 0 || (GetExStyle() & WS_EX_CLIENTEDGE) != 0 || lParam == 0) return;
    // The message carries either a RECT or an NCCALCSIZE_PARAMS, whose first member is a RECT, so
    // the cast holds for both. One pixel on each side is kept for the border that OnNcPaint draws.
    RECT* client = reinterpret_cast<RECT*>(lParam);
    ::InflateRect(client, -1, -1);
}

void CKTDateTimeCtrl::OnNcPaint()
{
    if ((GetStyle() & WS_BORDER) == 0) return;
    if (m_bVisualManagerStyle) CKTVisualManager::Current()->DrawControlFrameEx(this);
    else CKTVisualManager::Current()->DrawControlFrameNC(this);
}

void CKTDateTimeCtrl::OnPrint(HDC hdc, LPARAM flags)
{
    if ((flags & PRF_NONCLIENT) == 0 || (GetStyle() & WS_BORDER) == 0 || hdc == nullptr) return;
    CRect window;
    GetWindowRect(window);
    // The border is drawn in coordinates relative to the window's corner, so the screen position
    // is removed.
    window.OffsetRect(-window.left, -window.top);
    CDC* dc = CDC::FromHandle(hdc);
    if (m_bVisualManagerStyle) CKTVisualManager::Current()->DrawControlBorderEx(dc, window, this, FALSE);
    else CKTVisualManager::Current()->DrawControlBorder(dc, window, this, FALSE);
}

LRESULT CKTDateTimeCtrl::OnRoundedCornersAllowed()
{
    CWnd* parent = GetParent();
    // On a toolbar the answer is FALSE; everywhere else, also without a parent, it is TRUE.
    return parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKTToolBar)) ? FALSE : TRUE;
}

// ---- accessibility ----

HRESULT CKTDateTimeCtrl::get_accName(VARIANT child, BSTR* name)
{
    // The control has no accessible children, so these methods answer only for CHILDID_SELF.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) return KTAccessibleText(CString("DateTimeControl"), name);
    return S_OK;
}

HRESULT CKTDateTimeCtrl::get_accValue(VARIANT child, BSTR* value)
{
    // The value is the text as displayed, so assistive tools read out what the user sees.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) return KTAccessibleText(GetDisplayText(), value);
    return S_FALSE;
}

HRESULT CKTDateTimeCtrl::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr || child.vt != VT_I4 || child.lVal != CHILDID_SELF) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_TEXT;
    return S_OK;
}

HRESULT CKTDateTimeCtrl::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr || child.vt != VT_I4 || child.lVal != CHILDID_SELF) return E_INVALIDARG;
    state->vt = VT_I4;
    state->lVal = STATE_SYSTEM_FOCUSABLE;
    // Focus is asked of Windows at the time of the call and not taken from m_bIsFocused, which
    // drop-down-only mode does not set.
    if (GetFocus() == this) state->lVal |= STATE_SYSTEM_FOCUSED;
    return S_OK;
}
