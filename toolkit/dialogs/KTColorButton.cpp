#include "toolkit/dialogs/KTColorButton.h"

IMPLEMENT_DYNCREATE(CKTColorButton, CKTButton)

CKTColorButton::CKTColorButton() = default;

void CKTColorButton::SetColor(COLORREF color)
{
    m_Color = color;
    if (GetSafeHwnd() != nullptr) {
        Invalidate();
        UpdateWindow();
    }
}

void CKTColorButton::UpdateColor(COLORREF color)
{
    SetColor(color);
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    if (parent != nullptr)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}
