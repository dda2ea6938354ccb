// Whether the headless desktop composes its windows: off unless a test
// turns it on to reach its callers' composition paths. While it is on, the
// composition calls succeed and the attributes given to a window are kept
// and read back, as are the margins a window's frame was last extended by
// and the iconic bitmaps it handed over (until the window invalidates them);
// turning it off forgets them.
// Safe from any thread.
#pragma once

#include <windows.h>

#include "platform/theme/Theme.h"

void SetProfileDwmComposition(bool on);
bool IsProfileDwmCompositionOn();
// The margins the window's frame was last extended into its client area by;
// false when it never was while composition was on.
bool GetProfileFrameMargins(HWND window, MARGINS& margins);
// The last thumbnail (or live preview) a window handed over while
// composition was on: its size and, for a live preview, its offset.
struct ProfileIconicBitmap {
    SIZE size{0, 0};
    POINT offset{0, 0};
};
bool GetProfileIconicBitmap(HWND window, bool livePreview, ProfileIconicBitmap& bitmap);
// How often the window invalidated its iconic bitmaps while composition was on.
int GetProfileIconicInvalidations(HWND window);
