// The date-time list in a popup menu window, run by ShowDateTimeListPopup
// with a local message loop until OK, Cancel, Enter, Escape, a click
// outside or the owner's destruction closes it.
// Thread contract: user-interface thread only; one popup at a time (the
// result is shared).
#pragma once

#include <afx.h>

#include "platform/mfc/COleDateTime.h"
#include "toolkit/controls/datetime/KTDateTimeList.h"
#include "toolkit/controls/datetime/KTDateTimeListOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CKTDateTimeListPopup : public CKTPopupMenu {
    DECLARE_DYNAMIC(CKTDateTimeListPopup)

public:
    // Null options take the defaults.
    CKTDateTimeListPopup(const COleDateTime& value, const CKTDateTimeListOptions* options, HFONT font);
    ~CKTDateTimeListPopup() override = default;
    CKTDateTimeListPopup(const CKTDateTimeListPopup&) = delete;
    CKTDateTimeListPopup& operator=(const CKTDateTimeListPopup&) = delete;

    CKTPopupMenuBar* GetMenuBar() override { return &m_wndList; }
    CKTDateTimeList& GetList() { return m_wndList; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreatePopup(LPCREATESTRUCT create);

    CKTDateTimeList m_wndList;
    HFONT m_hListFont = nullptr;
    BOOL m_bCaptureMouse = FALSE;
};

// Runs the popup at (x, y) for the owner and returns the confirmed value's
// date number, 0 when nothing was chosen (cancelled, failed, owner gone,
// WM_QUIT, which stays queued).
DATE ShowDateTimeListPopup(CWnd* owner, const COleDateTime& value, int x, int y,
                           const CKTDateTimeListOptions* options);
