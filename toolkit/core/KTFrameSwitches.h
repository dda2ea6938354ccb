// Process-wide switches of the global data that toolkit frames read and
// write while they draw their own non-client area. They sit beside
// globalData rather than in it, so that they grow without touching what
// every toolkit source includes.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/base/Types.h"

struct KTFrameSwitches {
    // The application lets the system offer its snap layouts over the
    // maximise button where the system has them (Windows 11).
    BOOL bSnapLayoutsOption = TRUE;
    // Frames paint no caption of their own while it is on (a frame that is
    // being captured or moved in bulk).
    BOOL bSuspendFramePainting = FALSE;
    // Raised once a frame of the process has moved to another DPI: what
    // was made for one DPI only can no longer be trusted.
    BOOL bDpiChanged = FALSE;
};

KTFrameSwitches& KTGetFrameSwitches();

// The system offers snap layouts and the application lets it.
BOOL KTIsSnapLayoutsOn();
