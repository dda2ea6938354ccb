// Hue, saturation and luminance as the colour dialog shows them: hue
// 0-239, saturation and luminance 0-240; conversions to and from RGB.
#pragma once

#include <windows.h>

namespace marlevo::commdlg {

struct Hsl {
    int hue;
    int saturation;
    int luminance;
    bool operator==(const Hsl&) const = default;
};

Hsl ToHsl(COLORREF colour);
COLORREF FromHsl(Hsl hsl);  // out-of-range parts are clamped

}  // namespace marlevo::commdlg
