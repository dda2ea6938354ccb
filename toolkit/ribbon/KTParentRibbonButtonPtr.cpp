/*
 * Passes a popup dialog's close, position and text requests on to the ribbon button behind it, and
 * drops them when there is no button.
 */
#include "toolkit/ribbon/KTParentRibbonButtonPtr.h"

#include "toolkit/ribbon/KTRibbonButton.h"

void CKTParentRibbonButtonPtr::ClosePopup(LPCSTR text, UINT command, DWORD_PTR)
{
    if (m_pButton != nullptr) m_pButton->ClosePopupDialog(text, command != 0);
}

void CKTParentRibbonButtonPtr::OnPopupClosed()
{
    if (m_pButton != nullptr) m_pButton->OnPopupDialogClosed();
}

void* CKTParentRibbonButtonPtr::GetParentRect(CRect& rect)
{
    if (m_pButton == nullptr) return nullptr;
    CWnd* host = m_pButton->GetHostWindow();
    // Both null returns leave the rectangle untouched, so a caller must test the result before
    // using it.
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return nullptr;
    rect = m_pButton->GetMenuRect().IsRectEmpty() ? m_pButton->GetRect() : m_pButton->GetMenuRect();
    return host;
}

void CKTParentRibbonButtonPtr::GetText(CString& text)
{
    if (m_pButton != nullptr) m_pButton->GetEditText(text);
}

void CKTParentRibbonButtonPtr::SetText(LPCSTR text)
{
    if (m_pButton != nullptr) m_pButton->SetEditText(text);
}
