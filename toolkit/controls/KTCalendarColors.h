// The colour record of the calendar: the entries the looks write. Kept to
// what the looks fill so far; the calendar grows it.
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
};
