// The tool record of tooltips, as window hit tests fill it, comes with the
// common controls; the class library adds its own flags.
#pragma once

#include <windows.h>

#include "platform/controls/CommCtrl.h"

// The class library's own tool flags: the tool is not a button (no click
// closes the tip), its text was allocated by the hit test.
#define TTF_NOTBUTTON 0x80000000u
#define TTF_ALWAYSTIP 0x40000000u

// Frees text a hit test allocated (malloc) and marks it gone; leaves the
// callback marker and null alone.
void AfxFreeToolInfoText(TOOLINFOA* toolInfo);
