/*
 * Finds the work area around a point by its nearest monitor, else the primary monitor's.
 */
#include "toolkit/toolbars/KTWorkArea.h"

CRect KTWorkAreaAt(CPoint point)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfo(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) return CRect(info.rcWork);
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}
