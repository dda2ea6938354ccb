// The calendar menu button's drop-down: a popup menu hosting the month
// calendar bar made from the button's date and command (single selection,
// no week numbers); a day chosen in it becomes the button's date. It is always
// created locked, and cannot be opened while toolbars are being customised
// unless it is made for the customisation itself.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/COleDateTime.h"
#include "toolkit/planner/calendar/KTCalendarBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CCalendarPopup : public CKTPopupMenu {
    DECLARE_DYNAMIC(CCalendarPopup)
public:
    CCalendarPopup(const COleDateTime& date, UINT command)
        : CKTPopupMenu(m_wndCalendarBar), m_date(date), m_nCommand(command), m_wndCalendarBar(date, command)
    {
    }
    ~CCalendarPopup() override = default;
    CCalendarPopup(const CCalendarPopup&) = delete;
    CCalendarPopup& operator=(const CCalendarPopup&) = delete;

    BOOL CreatePopup(CWnd* parent, int x, int y, HMENU menu, BOOL locked = FALSE,
                     BOOL ownMessageWindow = FALSE) override;

    const COleDateTime& GetDate() const { return m_date; }
    UINT GetCommand() const { return m_nCommand; }
    CKTCalendarBar& GetCalendarBar() { return m_wndCalendarBar; }
    // Torn off from a calendar menu button: a calendar bar of the button's
    // command showing this bar's date, floating or docking on any side.
    CKTToolBar* CreateTearOffBar(CFrameWnd* frame, UINT id, LPCSTR title) override;
    // Made for the customisation dialog: it opens while customising.
    BOOL m_bForCustomize = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT create);
    DECLARE_MESSAGE_MAP()

    COleDateTime m_date;
    UINT m_nCommand;
    CKTCalendarBar m_wndCalendarBar;
};
