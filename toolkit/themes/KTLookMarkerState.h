// A smart-docking marker's state as a look receives it for painting.
#pragma once

#include "platform/base/Types.h"

struct CKTLookMarkerState {
    BOOL highlighted = FALSE;       // the place the dragged pane would take
    BOOL hot = FALSE;               // under the mouse
    BOOL pressed = FALSE;           // held down
    BOOL highlightOnPress = FALSE;  // a pressed marker is drawn as a hot one
    BOOL enabled = TRUE;
    // Hot, or pressed with the highlight-on-press flag.
    BOOL IsLit() const { return hot || (pressed && highlightOnPress); }
};
