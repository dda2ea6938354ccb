/*
 * Passes text, closing and position requests from a popup's dialog on to the menu button that
 * opened it. Each operation first asks Alive for the button and does nothing without one.
 */
#include "toolkit/dialogs/dialog/KTParentMenuButtonPtr.h"

#include "toolkit/controls/KTMenuButton.h"

CKTMenuButton* CKTParentMenuButtonPtr::Alive() const
{
    return m_pButton != nullptr && ::IsWindow(m_pButton->GetSafeHwnd()) ? m_pButton : nullptr;
}

void CKTParentMenuButtonPtr::ClosePopup(LPCSTR text, UINT command, DWORD_PTR extra)
{
    CKTMenuButton* button = Alive();
    if (button == nullptr) return;
    if (text != nullptr && command != 0) button->SetWindowText(text);
    // Called for a zero command or a null text too, and after the new text is in place.
    button->OnDropDownClosed(command, extra);
}

void CKTParentMenuButtonPtr::OnPopupClosed()
{
    CKTMenuButton* button = Alive();
    if (button == nullptr) return;
    button->ForgetPopupMenu();
    button->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void* CKTParentMenuButtonPtr::GetParentRect(CRect& rect)
{
    CKTMenuButton* button = Alive();
    if (button == nullptr) return nullptr;
    button->GetWindowRect(rect);
    // With a border the origin turns negative: a client area starting 2 pixels inside the window
    // gives left and top of -2.
    button->ScreenToClient(rect);
    return button;
}

void CKTParentMenuButtonPtr::GetText(CString& text)
{
    if (CKTMenuButton* button = Alive()) button->GetWindowText(text);
}

void CKTParentMenuButtonPtr::SetText(LPCSTR text)
{
    if (CKTMenuButton* button = Alive()) button->SetWindowText(text);
}
