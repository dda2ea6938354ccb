// Text drawn with the popup menus' highlighted words (the words a command
// search looks for): menu, ribbon and toolbar buttons draw their labels
// through it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Dc.h"

// The text as DrawText would draw it, except that the first of the words
// (in list order, case-insensitively) found in it is drawn on the words'
// background in their text colour. Returns the height drawn.
int DrawTextWithHighlights(CDC* dc, const CString& text, CRect rect, UINT format);
