// The toolbar menu button that picks a date from a calendar popup. Every
// calendar button of one command shows the same date: a date set with
// notification reaches all the others and the calendar bars torn off for
// the command, and the last date per command is
// kept process-wide. A button loaded from a saved toolbar takes the date of
// a live button of its command.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/COleDateTime.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTCalendarMenuButton : public CKTToolbarMenuButton {
    DECLARE_SERIAL(CKTCalendarMenuButton)
public:
    // The four archived settings after construction.
    static constexpr int kSettingCount = 4;

    CKTCalendarMenuButton();
    CKTCalendarMenuButton(UINT command, int image, LPCSTR text = nullptr);

    // Keeps the date, records it for the command and redraws the button;
    // with notifyOthers every other calendar button of the command gets it.
    virtual void SetDate(const COleDateTime& date, BOOL notifyOthers = TRUE);
    const COleDateTime& GetDate() const { return m_date; }
    // The date last recorded for a command; FALSE when none.
    static BOOL GetDateByCmdID(UINT command, COleDateTime& date);
    // Records a date for a command, with or without a button of it.
    static void SetDateByCmdID(UINT command, const COleDateTime& date);
    static void ForgetDates();

    void OnAttachToParent(CWnd* parent) override;
    int PaintInList(CDC* dc, const CRect& rect, BOOL selected) override;
    BOOL HasBadge() const override { return FALSE; }
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    CKTPopupMenu* CreatePopupMenu() override;
    // The whole button opens the calendar: no arrow part of its own.
    BOOL OnClick(CWnd* window, BOOL delayed = TRUE) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    void CopyFrom(const CKTToolbarButton& other) override;
    void SerializeButton(CArchive& archive) override;

    int m_nSettings[kSettingCount] = {-1, -1, -1, 0};  // kept and archived; read by nothing else

protected:
    COleDateTime m_date;
};
