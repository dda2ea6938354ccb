// The colour record of the month calendar: what the looks write, and what
// the calendar falls back on (system colours) for an entry left at kDefault.
#pragma once

#include "platform/base/Types.h"

struct CKTCalendarColors {
    static constexpr COLORREF kDefault = 0xFF000000;

    COLORREF clrBackground = kDefault;
    COLORREF clrText = kDefault;
    COLORREF clrSelected = kDefault;
    COLORREF clrSelectedText = kDefault;
    COLORREF clrTodayBorder = kDefault;
    COLORREF clrCaption = kDefault;
    COLORREF clrCaptionText = kDefault;
    COLORREF clrSeparator = kDefault;
    // Days of neighbouring months, day names and week numbers.
    COLORREF clrSecondaryText = kDefault;
};
