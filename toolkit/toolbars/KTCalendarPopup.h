// The calendar menu button's drop-down: a popup menu that will host the
// month calendar bar made from the button's date and command. It is always
// created locked, and cannot be opened while toolbars are being customised
// unless it is made for the customisation itself.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/COleDateTime.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CCalendarPopup : public CKTPopupMenu {
    DECLARE_DYNAMIC(CCalendarPopup)
public:
    CCalendarPopup(const COleDateTime& date, UINT command) : m_date(date), m_nCommand(command) {}
    ~CCalendarPopup() override = default;
    CCalendarPopup(const CCalendarPopup&) = delete;
    CCalendarPopup& operator=(const CCalendarPopup&) = delete;

    BOOL CreatePopup(CWnd* parent, int x, int y, HMENU menu, BOOL locked = FALSE,
                     BOOL ownMessageWindow = FALSE) override;

    const COleDateTime& GetDate() const { return m_date; }
    UINT GetCommand() const { return m_nCommand; }
    // Made for the customisation dialog: it opens while customising.
    BOOL m_bForCustomize = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT create);
    DECLARE_MESSAGE_MAP()

    COleDateTime m_date;
    UINT m_nCommand;
};
