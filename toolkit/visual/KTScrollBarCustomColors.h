// Custom colours of window-style scroll bars: each colour -1 takes the
// look's own. Fifteen 32-bit values, kept in this order because scroll
// bars and grids copy the record as a whole.
#pragma once

#include <windows.h>

struct CKTScrollBarCustomColors {
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

    COLORREF faceColor = kNoColor;
    COLORREF facePressedColor = kNoColor;
    COLORREF faceHotColor = kNoColor;
    COLORREF borderColor = kNoColor;
    COLORREF buttonColor = kNoColor;
    COLORREF buttonPressedColor = kNoColor;
    COLORREF buttonBorderColor = kNoColor;
    COLORREF buttonBorderPressedColor = kNoColor;
    COLORREF buttonHotColor = kNoColor;
    BOOL highlightEffect = FALSE;
    BOOL effect3D = FALSE;
    COLORREF arrowColor = kNoColor;
    COLORREF arrowPressedColor = kNoColor;
    COLORREF arrowHotColor = kNoColor;
    COLORREF arrowDisabledColor = kNoColor;

    bool operator==(const CKTScrollBarCustomColors& other) const = default;
};
