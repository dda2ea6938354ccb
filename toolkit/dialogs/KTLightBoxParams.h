// The light box's appearance and behaviour, copied whole into a light-box
// dialog (and carried by the message box's record for its light-box form).
#pragma once

#include <windows.h>

struct DAVI_LIGHTBOXPARAMS {
    int nCaptionStyle = 1;                // 0 none, 1 automatic, 2-4 the caption's font and height
    COLORREF clrCaptionText = 0xFF000000;  // 0xFF000000: automatic
    COLORREF clrBorder = 0xFF000000;       // -1 no border, 0xFF000000 automatic
    COLORREF clrLayer = 0x323232;
    BYTE nLayerOpacity = 100;  // 0 counts as 1
    int bDropShadow = 1;
    int nPosition = 0;  // 0 centred, 1 left, 2 right, 3 top, 4 bottom
    int bCloseOnLayerClick = 1;
    int nShowAnimation = 1;  // 0 none, 1 automatic, 2 grow, 3 slide
    int nShowTransition = 1;
    double dblShowDuration = 0.2;  // seconds
    int nHideAnimation = 1;
    int nHideTransition = 1;
    double dblHideDuration = 0.2;
    int bLayerCoversWholeWindow = 0;
};
