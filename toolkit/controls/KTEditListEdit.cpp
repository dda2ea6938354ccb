/*
 * Passes a browse click to the attached owner and, while attached, keeps the label edit at the
 * size EditItem gave it.
 */
#include "toolkit/controls/KTEditListEdit.h"

#include "toolkit/controls/KTEditListBase.h"

void CKTEditListEdit::OnBrowse()
{
    if (m_pOwner == nullptr) return;
    // Copied first, because the hook may end the edit, and Attach(nullptr) would then clear
    // m_pOwner.
    CKTEditListBase* owner = m_pOwner;
    owner->OnBrowse();
    if (::IsWindow(owner->GetSafeHwnd())) owner->SetFocus();
}

LRESULT CKTEditListEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        // The list view may move the edit, never resize it.
        if (m_bActive) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOSIZE;
        break;
    case WM_NCCALCSIZE:
        if (m_bActive) return 0;
        break;
    case WM_NCLBUTTONDOWN:
    case WM_WINDOWPOSCHANGED: return DefWindowProc(message, wParam, lParam);
    default: break;
    }
    return CKTEdit::WindowProc(message, wParam, lParam);
}
