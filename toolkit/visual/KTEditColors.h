// Colours of the edit box hosted in a visual container; -1 is the look's
// colour. The last one colours the edit's second browse-button images and
// is not part of descriptions.
#pragma once

#include <windows.h>

struct CKTEditColors {
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

    COLORREF backgroundColor = kNoColor;
    COLORREF textColor = kNoColor;
    COLORREF promptColor = kNoColor;
    COLORREF borderColor = kNoColor;
    COLORREF borderFocusedColor = kNoColor;
    COLORREF browseImageColor = kNoColor;

    bool operator==(const CKTEditColors& other) const = default;
};
