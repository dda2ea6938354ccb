// The caret: one per thread, owned by a window of that thread. It is drawn
// by inverting its rectangle in the window's client area and blinks on the
// thread's timer (the virtual clock in tests). ShowCaret and HideCaret
// count: the caret shows when every HideCaret was matched. BeginPaint hides
// it and EndPaint shows it again, so painting never leaves half a caret.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/user/Window.h"

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
BOOL SetCaretBlinkTime(UINT milliseconds);
UINT GetCaretBlinkTime();

// Whether a retrieved message is the caret's blink timer (idle detection
// leaves it out, as it does WM_PAINT).
BOOL IsCaretBlinkMessage(const MSG* message);
