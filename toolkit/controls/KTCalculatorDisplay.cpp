/*
 * Paints the calculator's text as the bar's first button and reports it to accessibility clients
 * as read-only text. The label m_strText serves both as the painted number and as the reported
 * value, while memorySet switches the M indicator. The calculator draws the background and chooses
 * the text colour, so nothing is painted until OnAttachToParent has found it.
 */
#include "toolkit/controls/KTCalculatorDisplay.h"

#include "toolkit/controls/KTCalculator.h"
#include "toolkit/core/KTAccessibility.h"

IMPLEMENT_SERIAL(CCalculatorDisplay, CKTToolbarButton, 1)

namespace {

// The display is no command: the toolbar presses nothing for it.
constexpr UINT kDisplayButtonCommand = 0;
constexpr int kDisplayTextInsetX = 4, kDisplayTextInsetY = 2;
constexpr int kAccRoleText = 42;
constexpr int kAccStateReadOnlyText = 0x100000, kAccStateFocusableDisplay = 0x4;

}  // namespace

CCalculatorDisplay::CCalculatorDisplay() : CKTToolbarButton(kDisplayButtonCommand, -1, nullptr, FALSE, TRUE) {}

void CCalculatorDisplay::OnAttachToParent(CWnd* parent)
{
    CKTToolbarButton::OnAttachToParent(parent);
    if (auto* bar = dynamic_cast<CKTCalculator*>(parent)) calculator = bar;
}

void CCalculatorDisplay::Paint(CDC* dc, const CRect& rect, CKTToolBarImages*, BOOL, BOOL, BOOL, BOOL, BOOL)
{
    if (calculator == nullptr || dc == nullptr) return;
    if (!calculator->DrawDisplay(dc, rect, m_strText, memorySet)) return;
    const COLORREF color = calculator->DisplayTextColor();
    // A colour of -1 keeps the one the DC has; reading it here lets the restore at the end run in
    // both cases.
    const COLORREF oldColor = color != COLORREF(-1) ? dc->SetTextColor(color) : dc->GetTextColor();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect text = rect;
    text.DeflateRect(kDisplayTextInsetX, kDisplayTextInsetY);
    CRect indicator = text;
    if (memorySet) {
        // The number gives up the width of the M, so a long one is clipped before it reaches the
        // indicator.
        text.left += dc->GetTextExtent("M").cx;
        dc->DrawText("M", indicator, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    dc->DrawText(m_strText, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

BOOL CCalculatorDisplay::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    // The base class is not called, so every reported field has to be set here.
    data.Clear();
    data.m_nAccRole = kAccRoleText;
    data.m_bAccState = kAccStateReadOnlyText;
    if (HasFocus() || (window != nullptr && window->GetSafeHwnd() != nullptr && CWnd::GetFocus() == window))
        data.m_bAccState |= kAccStateFocusableDisplay;
    data.m_strAccValue = m_strText;
    data.m_strAccName = "CalcEditbox";
    data.m_strAccDefAction = "Edit";
    data.m_rectAccLocation = Rect();
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->ClientToScreen(&data.m_rectAccLocation);
    return TRUE;
}
