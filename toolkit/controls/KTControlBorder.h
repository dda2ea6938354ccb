#pragma once

#include <afx.h>

// The look's border over a bordered control's own non-client paint (WM_NCPAINT)
// or non-client print (WM_PRINT with PRF_NONCLIENT); call it after the control's
// own handling of the message. Other messages and borderless controls are left alone.
void DrawLookBorderAfter(CWnd* control, UINT message, WPARAM wParam, LPARAM lParam);
