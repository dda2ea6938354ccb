#include "toolkit/controls/KTCalculatorPopup.h"

#include "toolkit/controls/KTEdit.h"

IMPLEMENT_DYNAMIC(CKTCalculatorPopup, CKTPopupMenu)

BEGIN_MESSAGE_MAP(CKTCalculatorPopup, CKTPopupMenu)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CKTCalculatorPopup::CKTCalculatorPopup(double value, UINT flags, CKTEdit* edit)
    : m_wndCalculator(value, flags, edit), m_pEdit(edit), m_hwndEdit(edit != nullptr ? edit->GetSafeHwnd() : nullptr)
{
}

CKTCalculatorPopup::~CKTCalculatorPopup() = default;

void CKTCalculatorPopup::OnDestroy()
{
    // Only an edit whose window is still the one that opened the popup hears it.
    if (m_pEdit != nullptr && m_hwndEdit != nullptr && ::IsWindow(m_hwndEdit) &&
        CWnd::FromHandlePermanent(m_hwndEdit) == m_pEdit)
        m_pEdit->OnCalculatorClosed(this);
    m_pEdit = nullptr;
    CKTPopupMenu::OnDestroy();
}
