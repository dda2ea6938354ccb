// What a main frame tells the look about its caption. The toolkit's single-
// and multi-document frames implement this beside their window classes; the
// look finds it on the window it is given and treats windows without it as
// frames whose caption it does not paint.
#pragma once

#include <windows.h>

#include "toolkit/core/KTRegisteredMessage.h"

class CKTRibbonBar;

// Sent to a frame with scroll bars when the look paints its caption: wParam
// -1, lParam the window DC; the frame redraws its scroll bars into it.
extern KTRegisteredMessage VIVI_REDRAW_SCROLLBAR;

struct KTFrameCaptionState {
    CKTRibbonBar* ribbonBar = nullptr;
    // While set the look neither paints the caption nor sets a region.
    int captionExempt = 0;
    BOOL keepsStandardCaption = TRUE;
};

class CKTFrameCaptionLookQueries {
public:
    virtual ~CKTFrameCaptionLookQueries() = default;

    virtual KTFrameCaptionState GetCaptionState() const = 0;
};
