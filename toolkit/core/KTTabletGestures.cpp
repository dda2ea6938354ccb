/*
 * A single flag, initially off, holds the state: the setter stores it, and both readers take their
 * answer from it.
 */
#include "toolkit/core/KTTabletGestures.h"

#include "platform/user/Gesture.h"

namespace {

BOOL g_pressAndHoldOff = FALSE;  // UI thread only

}  // namespace

LRESULT KTQueryTabletSystemGestureStatus()
{
    return g_pressAndHoldOff ? TABLET_DISABLE_PRESSANDHOLD : 0;
}

void KTDisableTabletPressAndHold(BOOL off) { g_pressAndHoldOff = off; }

BOOL KTIsTabletPressAndHoldDisabled() { return g_pressAndHoldOff; }
