// The answer of a window that keeps its own text to WM_GETTEXT.
// Thread contract: none; works on the caller's buffer only.
#pragma once

#include <afx.h>

// Copies as much of the text as `size` bytes hold with the terminating NUL
// (any size, also one beyond the int range) and answers the bytes copied
// without the NUL; 0 and nothing written for no buffer or no room.
LRESULT KTAnswerGetText(const CString& text, WPARAM size, LPSTR buffer);
