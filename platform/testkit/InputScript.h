// Scripted input for window-manager tests: keys and clicks injected as the
// display would deliver them. Nothing happens until the thread owning the
// target window takes its messages (PumpUntilIdle, or a modal loop).
#pragma once

#include <vector>

#include <windows.h>

namespace marlevo::testkit {

// Presses and releases one key.
void PressKey(BYTE virtualKey);
// Moves to `point`, then presses and releases the left button `clicks` times
// there (two count as a double click for windows that take them).
void ClickAt(POINT point, int clicks = 1);
// Presses the left button at `from`, moves through `path` and releases at its last point.
void Drag(POINT from, const std::vector<POINT>& path);

}  // namespace marlevo::testkit
