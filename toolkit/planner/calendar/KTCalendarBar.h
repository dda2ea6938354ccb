// A month calendar inside a popup-menu bar: the drop-down of a calendar menu
// button (a chosen day becomes the button's date and runs its command), a
// torn-off copy of it floating as a toolbar, or a fixed calendar control in
// a dialog or window (one stretched month with a border). The bar sizes
// itself to the calendar, turns a chosen day into a command and reports
// selection changes.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/COleDateTime.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

class CKTCalendarBar : public CKTPopupMenuBar {
    DECLARE_SERIAL(CKTCalendarBar)
public:
    // Style bits: week numbers shown, multiple selection.
    static constexpr DWORD kWeekNumbers = 2;
    static constexpr DWORD kMultipleSelection = 4;
    static constexpr DWORD kDefaultStyle = 27;
    static constexpr UINT kCalendarId = 1;

    CKTCalendarBar();
    // The drop-down of a calendar menu button: no selection notifications.
    CKTCalendarBar(const COleDateTime& date, UINT command);
    // A torn-off copy showing the other bar's date.
    CKTCalendarBar(CKTCalendarBar& source, UINT command, BOOL multiple);
    ~CKTCalendarBar() override = default;

    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, BOOL multiple = FALSE);
    // A fixed-size calendar control whose commands go to the parent.
    virtual BOOL CreateControl(CWnd* parent, const CRect& rect, UINT id, BOOL multiple = FALSE,
                               DWORD style = WS_CHILD | WS_VISIBLE);
    virtual void NotifySelChanged();
    // A day was clicked: a calendar menu button's pop-up sets the button's
    // date and runs its command; elsewhere the command's calendar buttons
    // and date take the day and the owner gets WM_COMMAND.
    virtual BOOL OnDateSelected(const COleDateTime& date);

    // style = (style AND mask) OR (old AND NOT mask); bit 4 clear empties the selection.
    void SetStyle(DWORD style, DWORD mask);
    DWORD GetCalendarStyle() const { return m_dwCalendarStyle; }
    UINT GetCommand() const { return m_nCommand; }
    BOOL IsNotifySelection() const { return m_bNotifySelection; }
    BOOL IsCreatedAsControl() const { return m_bCreatedAsControl; }
    CKTCalendar& GetCalendar() { return m_wndCalendar; }

    CSize CalcSize() override;
    BOOL HasGutter() const override { return FALSE; }
    void ShowCommandMessage(UINT command) override;
    // Its status prompt: the command's text, or the idle text for id -1.
    void ShowCommandPrompt();
    void Serialize(CArchive& archive) override;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void CommonInit();
    void ApplyStyleToCalendar();
    CWnd* CommandTarget() const;

    CKTCalendar m_wndCalendar;
    UINT m_nCommand = 0;
    BOOL m_bNotifySelection = TRUE;
    DWORD m_dwCalendarStyle = kDefaultStyle;
    BOOL m_bCreatedAsControl = FALSE;
};
