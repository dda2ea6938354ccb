#include "toolkit/toolbars/KTColorPopup.h"

#include "toolkit/dialogs/KTColorButton.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_DYNAMIC(CColorPopup, CKTPopupMenu)

BEGIN_MESSAGE_MAP(CColorPopup, CKTPopupMenu)
ON_WM_CREATE()
END_MESSAGE_MAP()

CColorPopup::CColorPopup(const CArray<COLORREF, COLORREF>& colors, COLORREF selected, LPCSTR automaticText,
                         LPCSTR otherText, LPCSTR documentText, const CList<COLORREF, COLORREF>& documentColors,
                         int columns, int horzDockRows, int vertDockColumns, COLORREF automaticColor,
                         UINT commandId, CKTColorButton* owner)
    : m_wndColorBar(colors, selected, automaticText, otherText, documentText, documentColors, columns, horzDockRows,
                    vertDockColumns, automaticColor, commandId, owner)
{
}

CColorPopup::~CColorPopup() = default;

int CColorPopup::OnCreate(LPCREATESTRUCT create)
{
    // Not while the toolbars are customised, unless the bar works then.
    if (KTToolBarClass::IsCustomizeMode() && !m_wndColorBar.m_bInternal) return -1;
    return CKTPopupMenu::OnCreate(create);
}

CWnd* CColorPopup::GetParentArea(CRect& rect) const
{
    CKTColorButton* owner = const_cast<CKTColorBar&>(m_wndColorBar).GetOwnerButton();
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr) {
        owner->GetClientRect(rect);
        return owner;
    }
    return CKTPopupMenu::GetParentArea(rect);
}
