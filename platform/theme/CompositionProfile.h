// Whether the headless desktop composes its windows: off unless a test
// turns it on to reach its callers' composition paths. While it is on, the
// composition calls succeed and the attributes given to a window are kept
// and read back; turning it off forgets them.
// Safe from any thread.
#pragma once

void SetProfileDwmComposition(bool on);
bool IsProfileDwmCompositionOn();
