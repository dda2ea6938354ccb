// Colours of a window hosted in a visual container; -1 is the look's
// colour. The generic host only keeps and hands them on.
#pragma once

#include <windows.h>

struct CKTWndHostColors {
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

    COLORREF backgroundColor = kNoColor;
    COLORREF textColor = kNoColor;
    COLORREF borderColor = kNoColor;
    COLORREF highlightedColor = kNoColor;
    COLORREF textHighlightedColor = kNoColor;

    bool operator==(const CKTWndHostColors& other) const = default;
};
