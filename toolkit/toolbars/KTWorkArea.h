// Where popups may go: the work area of the monitor nearest to a point.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"

// The monitor's work area, or the system work area when the monitor
// cannot be asked.
CRect KTWorkAreaAt(CPoint point);
