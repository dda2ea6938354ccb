/*
 * Lets a parent's painting show through a child by making the child's corner, mapped into the
 * parent, the window origin for one paint call.
 */
#include "toolkit/core/KTChildBackground.h"

#include "toolkit/core/KTGlobalData.h"

BOOL KTPaintUnderChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam,
                       const std::function<void(CDC*)>& paint)
{
    if (message != VIVI_ONERASECHILDCONTROLBACKGROUND || wParam == 0 || lParam == 0) return FALSE;
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    CPoint origin(0, 0);
    ::MapWindowPoints(reinterpret_cast<HWND>(lParam), parent, &origin, 1);
    // With the child at (20, 30), the parent's point (20, 30) lands on device point (0, 0).
    const CPoint previous = dc->SetWindowOrg(origin);
    paint(dc);
    dc->SetWindowOrg(previous);
    return TRUE;
}
