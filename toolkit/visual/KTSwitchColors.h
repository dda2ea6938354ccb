// Colours of the on/off switch: nine solid brushes and two options (the set
// came from the look; the look's highlight-coloured variant is wanted).
#pragma once

#include "toolkit/core/KTBrush.h"

struct CKTSwitchColors {
    // The built-in defaults; sets filled by the look are made by the look.
    CKTSwitchColors();

    CKTBrush outlineBrush;
    CKTBrush backgroundBrush;
    CKTBrush thumbOutlineBrush;
    CKTBrush thumbFillBrush;
    CKTBrush fillOnBrush;
    CKTBrush fillOffBrush;
    CKTBrush labelOnBrush;
    CKTBrush labelOffBrush;
    CKTBrush focusBrush;
    int fromVisualManager = 0;
    int highlightStyle = 0;
};
