/*
 * Puts a month calendar bar into a popup window and can copy it into a docking toolbar. The base
 * class does the window work; the calendar is styled once that window exists, and the button that
 * opened the popup supplies the command for the copy.
 */
#include "toolkit/toolbars/KTCalendarPopup.h"

#include "toolkit/toolbars/KTCalendarMenuButton.h"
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
    // Returning -1 makes the window creation fail; the test comes first so that the base sets
    // nothing up for a refused popup.
    if (KTToolBarClass::IsCustomizeMode() && !m_bForCustomize) return -1;
    if (CKTPopupMenu::OnCreate(create) == -1) return -1;
    constexpr DWORD kSingleDayNoWeekNumbers = 24;
    m_wndCalendarBar.SetStyle(kSingleDayNoWeekNumbers, 0xFFFFFFFFu);
    return 0;
}

CKTToolBar* CCalendarPopup::CreateTearOffBar(CFrameWnd* frame, UINT id, LPCSTR title)
{
    auto* button = dynamic_cast<CKTCalendarMenuButton*>(GetParentButton());
    if (button == nullptr || frame == nullptr) return nullptr;
    constexpr DWORD kTornOffStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_GRIPPER |
                                    CBRS_HIDE_INPLACE;
    auto* bar = new CKTCalendarBar(m_wndCalendarBar, button->m_nID, FALSE);
    if (!bar->Create(frame, kTornOffStyle, id)) {
        // Without a window the bar was not handed to the caller, so it is freed here.
        delete bar;
        return nullptr;
    }
    bar->SetWindowText(title);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}
