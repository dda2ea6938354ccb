/*
 * Draws a popup window's caption button by asking the owning CKTPopupWindow first and the current
 * visual manager second. GetPopupWindow finds the owner for the three drawing overrides, which
 * also work without one.
 */
#include "toolkit/controls/KTPopupWndButton.h"

#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTPopupWndButton, CKTButton)

CKTPopupWindow* CKTPopupWndButton::GetPopupWindow()
{
    // The search runs until it succeeds and the result is then kept. The grandparent is tried
    // before the parent, so it wins when both are popup windows.
    if (m_pPopup != nullptr || GetSafeHwnd() == nullptr) return m_pPopup;
    CWnd* parent = GetParent();
    if (parent == nullptr) return nullptr;
    if (CWnd* grand = parent->GetParent()) m_pPopup = dynamic_cast<CKTPopupWindow*>(grand);
    if (m_pPopup == nullptr) m_pPopup = dynamic_cast<CKTPopupWindow*>(parent);
    return m_pPopup;
}

void CKTPopupWndButton::OnFillBackground(CDC* dc, const CRect& rect)
{
    CKTPopupWindow* popup = GetPopupWindow();
    if (popup != nullptr && popup->FillButtonBackground(dc, this, rect)) return;
    CKTVisualManager::Current()->DrawPopupWindowButtonBackground(dc, rect, popup, this, IsPushed(), IsHighlighted());
}

void CKTPopupWndButton::OnDrawBorder(CDC* dc, CRect& rect, UINT state)
{
    CKTPopupWindow* popup = GetPopupWindow();
    if (popup != nullptr && popup->DrawButtonBorder(dc, this, rect)) return;
    CKTVisualManager::Current()->DrawPopupWindowButtonBorder(dc, rect, this, IsPushed(), IsHighlighted(),
                                                             (state & ODS_FOCUS) != 0);
}

void CKTPopupWndButton::DrawContent(CDC* dc, CRect rect, UINT state)
{
    CKTPopupWindow* popup = GetPopupWindow();
    // Without a popup window the look's own theme is assumed. The base class draws the content in
    // other themes, or when the look has not themed this button.
    const int theme = popup != nullptr ? popup->GetTheme() : CKTPopupWindow::kThemeLook;
    if ((theme == CKTPopupWindow::kThemeLook || theme == CKTPopupWindow::kThemeToolTip) &&
        CKTVisualManager::Current()->IsPopupWindowButtonThemed(this))
        return;
    CKTButton::DrawContent(dc, rect, state);
}
