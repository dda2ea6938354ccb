// The look of the toolkit's tooltips, copied whole between the tooltip
// manager, the looks and the tooltip controls. Colours of -1 leave the
// choice to the look or the system colours.
#pragma once

#include <windows.h>

struct CKTToolTipParams {
    BOOL balloon = FALSE;
    BOOL drawIcon = TRUE;
    BOOL drawDescription = TRUE;
    int maxDescWidth = 200;               // pixels
    BOOL roundedCorners = FALSE;          // carried along; the tooltip control does not use it
    BOOL boldLabel = TRUE;                // bold label when a description is shown
    COLORREF fillColor = static_cast<COLORREF>(-1);
    COLORREF fillGradientColor = static_cast<COLORREF>(-1);  // -1: plain fill
    int gradientAngle = -1;               // degrees; -1 is 90
    COLORREF textColor = static_cast<COLORREF>(-1);
    COLORREF borderColor = static_cast<COLORREF>(-1);
    BOOL drawSeparator = FALSE;           // between label and description
    BOOL useLookColors = FALSE;           // the look fills the colours each time the tip shows
    int marginX = 0;                      // extra pixels
    int marginY = 0;
    int autoPopDelay = 0;                 // ms; 0 is the system's
    int initialDelay = 0;
    int reshowDelay = 0;
    int automaticDelay = 0;               // ms; 0 unused, else overrides the three above
    HICON hintIcon = nullptr;             // not owned
    BOOL hideDuplicateDescription = FALSE;

    bool operator==(const CKTToolTipParams& other) const = default;
};
