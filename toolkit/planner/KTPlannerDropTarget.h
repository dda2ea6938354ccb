// The drop target of a planner window, or of a month calendar linked to
// one: drags that carry appointments in the planner's clipboard format go
// to the planner (or the calendar); other data is refused.
#pragma once

#include "platform/afxole/COleDropTarget.h"

class CKTCalendar;
class CKTPlannerManagerCtrl;

class CKTPlannerDropTarget : public COleDropTarget {
public:
    // Registers the planner's (or the calendar's) window.
    BOOL Register(CKTPlannerManagerCtrl* planner);
    BOOL Register(CKTCalendar* calendar);

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* window, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* window) override;
    DROPEFFECT OnDragScroll(CWnd* window, DWORD keyState, CPoint point) override;

    CKTPlannerManagerCtrl* m_pPlanner = nullptr;
    CKTCalendar* m_pCalendar = nullptr;

private:
    // The scroll code of the point (0xFFFF when none may scroll).
    UINT ScrollCode(CPoint point) const;

    UINT m_nScrollCode = 0xFFFF;
    DWORD m_dwScrollStart = 0;
    UINT m_nScrollDelay = 0;
};
