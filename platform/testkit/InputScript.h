// Scripted input for window-manager tests: keys, text and clicks injected as
// the display would deliver them. Nothing happens until the thread owning the
// target window takes its messages (PumpUntilIdle, or a modal loop), except
// in HoldButton, which pumps the calling thread while the clock runs.
#pragma once

#include <string_view>
#include <vector>

#include <windows.h>

#include "platform/user/Inject.h"

namespace marlevo::testkit {

using user::MouseButton;

// Modifier bits of a key chord.
enum ChordModifier : UINT { kChordShift = 1, kChordControl = 2, kChordAlt = 4 };

// Presses and releases one key.
void PressKey(BYTE virtualKey);
// Holds the modifiers (Shift, Ctrl, Alt in that order), presses and releases
// the key, then lets the modifiers go in reverse order: Ctrl+Shift+End.
void PressChord(UINT modifiers, BYTE virtualKey);
// Types UTF-8 text: characters the keyboard has are pressed as keys (with
// Shift where the layout needs it; "\n" is Return, "\t" Tab, "\b" Backspace);
// any other character arrives as its UTF-8 bytes, one WM_CHAR each, as an
// 8-bit window receives characters no key gives.
void TypeText(std::string_view utf8);
// Moves to `point`, then presses and releases `button` `clicks` times there
// (two count as a double click for windows that take them).
void ClickAt(POINT point, int clicks = 1, MouseButton button = MouseButton::Left);
void RightClickAt(POINT point);
void DoubleClickAt(POINT point);
// Presses the left button at `from`, moves through `path` and releases at its last point.
void Drag(POINT from, const std::vector<POINT>& path);
// Moves to `point` and turns the wheel by `delta` (WHEEL_DELTA a notch, positive away from the user).
void WheelAt(POINT point, int delta);
// Presses `button` at `point`, keeps it down while the virtual clock runs
// `milliseconds` in steps of `stepMs` (pumping the calling thread after each,
// so repeat timers fire), then releases it and pumps once more.
void HoldButton(POINT point, DWORD milliseconds, MouseButton button = MouseButton::Left, DWORD stepMs = 10);

}  // namespace marlevo::testkit
