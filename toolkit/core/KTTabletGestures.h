// The toolkit windows' common answer to WM_TABLET_QUERYSYSTEMGESTURESTATUS:
// press-and-hold switched off for them while the process-wide switch says so.
#pragma once

#include <afx.h>

// The answer's bits: TABLET_DISABLE_PRESSANDHOLD while switched off, else 0.
LRESULT KTQueryTabletSystemGestureStatus();
// UI thread only.
void KTDisableTabletPressAndHold(BOOL off);
BOOL KTIsTabletPressAndHoldDisabled();
