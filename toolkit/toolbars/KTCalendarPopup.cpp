#include "toolkit/toolbars/KTCalendarPopup.h"

#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_DYNAMIC(CCalendarPopup, CKTPopupMenu)

BEGIN_MESSAGE_MAP(CCalendarPopup, CKTPopupMenu)
ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL CCalendarPopup::CreatePopup(CWnd* parent, int x, int y, HMENU menu, BOOL, BOOL ownMessageWindow)
{
    return CKTPopupMenu::CreatePopup(parent, x, y, menu, TRUE, ownMessageWindow);
}

int CCalendarPopup::OnCreate(LPCREATESTRUCT create)
{
    if (KTToolBarClass::IsCustomizeMode() && !m_bForCustomize) return -1;
    if (CKTPopupMenu::OnCreate(create) == -1) return -1;
    constexpr DWORD kSingleDayNoWeekNumbers = 24;
    m_wndCalendarBar.SetStyle(kSingleDayNoWeekNumbers, 0xFFFFFFFFu);
    return 0;
}
