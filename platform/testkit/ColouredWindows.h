// Spied windows that paint their client area in one colour, kept in their
// user data (GWLP_USERDATA), for painting and composition tests.
#pragma once

#include <windows.h>

#include "platform/testkit/MessageSpy.h"

namespace marlevo::testkit {

// Creates a spied window whose colour is `colour`.
HWND CreateColouredWindow(MessageSpy& spy, const char* name, DWORD style, int x, int y, int width, int height,
                          HWND parent, COLORREF colour);
// Fills the window's client area, through `dc`, with its colour.
void FillWithWindowColour(HWND window, HDC dc);
// A spy handler that answers WM_PAINT with BeginPaint, the fill and EndPaint.
MessageSpy::Handler PaintInWindowColour();

}  // namespace marlevo::testkit
