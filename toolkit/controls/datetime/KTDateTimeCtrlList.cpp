// The date-time control's list drop-down: the options it hands over, where
// the popup opens, and the value it applies (a parent grid then ends its
// edit with saving).
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/controls/datetime/KTDateTimeListOptions.h"
#include "toolkit/controls/datetime/KTDateTimeListPopup.h"
#include "toolkit/grid/KTGridCtrl.h"

// Opens the list popup with options taken from the control's own settings and puts the chosen date
// into m_Date. CanDropDownList sees the options just before the popup opens and can change them or
// return FALSE to stop it; this one always allows it. A result of 0 leaves the value alone.
BOOL CKTDateTimeCtrl::CanDropDownList(int /*x*/, int /*y*/, CKTDateTimeListOptions& /*options*/) { return TRUE; }

void CKTDateTimeCtrl::DropDownList(BOOL timePage)
{
    CKTDateTimeListOptions options;
    options.m_bVisualManagerStyle = m_bVisualManagerStyle;
    options.m_bTimePage = timePage;
    options.m_bLargeFont = m_bDropDownOnly;
    options.m_bCaptureMouse = TRUE;
    // 3 stands for date and time, 0 for date only and 1 for the rest; below, -1 stands for a year
    // without a limit.
    options.m_nMode = m_bShowDate && m_bShowTime ? 3 : m_bShowDate ? 0 : 1;
    options.m_nFirstYear = m_MinDate.GetStatus() == COleDateTime::valid ? m_MinDate.GetYear() : -1;
    options.m_nLastYear = m_MaxDate.GetStatus() == COleDateTime::valid ? m_MaxDate.GetYear() : -1;
    options.m_nMonthFormat = m_monthFormat;
    options.m_nDateOrder = m_nDateOrder;
    options.m_n12HourClock = !m_b24HoursFormat;
    options.m_bTodayButton = m_bDropDownTodayButton;

    CRect window;
    GetWindowRect(window);
    const bool rightToLeft = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const int x = rightToLeft ? window.right - m_ptDropDownOffset.x : window.left + m_ptDropDownOffset.x;
    const int y = window.bottom + m_ptDropDownOffset.y;
    if (!CanDropDownList(window.left, window.bottom, options)) return;

    // Messages run while the popup is open and during the notification, and either may destroy the
    // control, so self is tested after both before any member is used.
    const CWeakWnd self(this);
    const DATE result = ShowDateTimeListPopup(this, m_Date, x, y, &options);
    if (!self || result == 0) return;
    m_Date = COleDateTime(result);
    RedrawParts();
    NotifyChanged();
    if (!self) return;
    CWnd* parent = GetParent();
    if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKTGridCtrl))) {
        static_cast<CKTGridCtrl*>(parent)->EndEditItem(TRUE);
    }
}
