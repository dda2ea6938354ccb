// Input injection: the one way input enters the window manager. Tests call
// it directly (headless) and the X11 display turns X events into the same
// calls, so both deliver identical message sequences.
//
// Thread contract: any thread may inject; the event lands in the queue of the
// thread owning the window it is meant for (capture, window under the
// pointer, or focus window for keys) and becomes messages when that thread
// takes it from its queue.
#pragma once

#include <functional>

#include "platform/base/Types.h"

namespace marlevo::user {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

void InjectMouseMove(POINT screen);
// At the current cursor position.
void InjectMouseButton(MouseButton button, bool down);
// Moves, presses and releases: one click.
void InjectClick(POINT screen, MouseButton button = MouseButton::Left);
void InjectMouseWheel(int delta);
void InjectKey(BYTE virtualKey, bool down);
// One byte of a character no key of the layout gives (input methods, pasted
// text): the focus window takes it as WM_CHAR. Non-ASCII characters come as
// their UTF-8 bytes, one message each, in order.
void InjectCharacterByte(BYTE byte);
// Forgets capture, focus, activation, key and tracking state and the input
// no thread has read yet (between tests).
void ResetInputState();
// The double-click time GetDoubleClickTime answers and clicks are paired
// by; 0 (and ResetInputState) restores the default of 500 ms.
void SetDoubleClickTime(UINT milliseconds);
// Runs `call` on the thread owning the window when that thread next takes
// messages, as a message sent to it is served, and waits until it ran (at
// once when called on that thread). What the desktop does to a window (moves
// or sizes it) so happens between the owner's own steps, never inside one of
// them. False when the window or its thread is gone.
bool RunOnWindowThread(HWND window, std::function<void()> call);

}  // namespace marlevo::user
