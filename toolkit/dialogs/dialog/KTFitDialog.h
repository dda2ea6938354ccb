// A dialog of any class (a platform dialog too) that is larger than its
// monitor's work area: it comes onto the work area at the work area's size
// and scrolls its controls (the scroll bars, the wheel, the focused control
// brought into view). The window is subclassed for its scroll messages; the
// subclass goes with the window. A dialog that fits is left as it is.
//
// Call from the dialog's initialisation, once its controls exist. The
// toolkit's own dialogs do this by themselves.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

// TRUE when the dialog had to be fitted.
BOOL KTFitDialogOntoWorkArea(HWND dialog);
