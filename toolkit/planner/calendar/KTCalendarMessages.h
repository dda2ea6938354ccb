// The month calendar's notifications to its owner (else its parent):
// wParam the control id, lParam the window handle.
#pragma once

#include "toolkit/core/KTRegisteredMessage.h"

extern KTRegisteredMessage VIVI_CALENDAR_ON_SELCHANGED;
extern KTRegisteredMessage VIVI_CALENDAR_ON_MONTHCHANGED;
