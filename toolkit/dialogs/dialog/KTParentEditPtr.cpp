/*
 * Passes text, closing and position requests from a popup's dialog on to the edit that opened it.
 * Each operation first asks Alive for the edit and does nothing without one.
 */
#include "toolkit/dialogs/dialog/KTParentEditPtr.h"

#include "toolkit/controls/KTEdit.h"

CKTEdit* CKTParentEditPtr::Alive() const
{
    return m_pEdit != nullptr && ::IsWindow(m_pEdit->GetSafeHwnd()) ? m_pEdit : nullptr;
}

void CKTParentEditPtr::ClosePopup(LPCSTR text, UINT command, DWORD_PTR)
{
    CKTEdit* edit = Alive();
    // An empty text is still set; only a null text or a zero command leaves the edit unchanged.
    if (edit != nullptr && text != nullptr && command != 0) edit->SetWindowText(text);
}

void CKTParentEditPtr::OnPopupClosed()
{
    CKTEdit* edit = Alive();
    if (edit == nullptr) return;
    // Cleared before the redraw, which paints at once.
    edit->m_pPopupDialog = nullptr;
    edit->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void* CKTParentEditPtr::GetParentRect(CRect& rect)
{
    CKTEdit* edit = Alive();
    if (edit == nullptr) return nullptr;
    edit->GetWindowRect(rect);
    edit->ScreenToClient(rect);
    return edit;
}

void CKTParentEditPtr::GetText(CString& text)
{
    if (CKTEdit* edit = Alive()) edit->GetWindowText(text);
}

void CKTParentEditPtr::SetText(LPCSTR text)
{
    if (CKTEdit* edit = Alive()) edit->SetWindowText(text);
}
