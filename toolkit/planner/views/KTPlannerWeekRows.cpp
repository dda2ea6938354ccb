// Whole-week scrolling and whole-day selections of the week and month views.
#include "toolkit/planner/views/KTPlannerWeekRows.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/planner/KTPlannerDayMath.h"

BOOL PlannerWeekScrollTarget(UINT code, UINT position, int current, int page, int maximum, int& target)
{
    // Line and page codes move relative to current, while the thumb codes take the position sent
    // with the message. With current 50 and page 4, SB_PAGEUP gives 46.
    switch (code) {
    case SB_LINEUP: target = current - 1; return TRUE;
    case SB_LINEDOWN: target = current + 1; return TRUE;
    case SB_PAGEUP: target = current - page; return TRUE;
    case SB_PAGEDOWN: target = current + page; return TRUE;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = static_cast<int>(position); return TRUE;
    case SB_TOP: target = 0; return TRUE;
    case SB_BOTTOM: target = maximum; return TRUE;
    default: return FALSE;
    }
}

BOOL PlannerWeekScrollRecentres(UINT code) { return code != SB_THUMBTRACK; }

void PlannerWholeDaySelection(COleDateTime& start, COleDateTime& end)
{
    // Both times must be valid; otherwise neither is changed.
    if (start.GetStatus() != COleDateTime::valid || end.GetStatus() != COleDateTime::valid) return;
    const COleDateTimeSpan lastSecond(0, 23, 59, 59);
    const COleDateTime startDay = PlannerMidnightOf(start);
    const COleDateTime endDay = PlannerMidnightOf(end);
    // Days are compared without their times: 5 March 09:00 to 5 March 08:00 counts as one day and
    // becomes 00:00:00 to 23:59:59, not a backward selection.
    if (PlannerDayNumber(startDay) <= PlannerDayNumber(endDay)) {
        start = startDay;
        end = endDay + lastSecond;
    } else {
        start = startDay + lastSecond;
        end = endDay;
    }
}
