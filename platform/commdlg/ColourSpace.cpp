/*
 * Converts between RGB colours and the dialog's whole-number hue, saturation and luminance,
 * working in fractions from 0 to 1. Both directions round, so a round trip may shift a channel
 * slightly.
 */
#include "platform/commdlg/ColourSpace.h"

#include <algorithm>
#include <cmath>

namespace marlevo::commdlg {

namespace {

constexpr int kHueRange = 240;
constexpr int kScale = 240;

double HueToChannel(double low, double high, double hue)
{
    // FromHsl passes the hue a third of a turn up or down, so one step either way brings it back
    // into 0 to 1.
    if (hue < 0) hue += 1;
    if (hue > 1) hue -= 1;
    if (hue < 1.0 / 6) return low + (high - low) * 6 * hue;
    if (hue < 0.5) return high;
    if (hue < 2.0 / 3) return low + (high - low) * (2.0 / 3 - hue) * 6;
    return low;
}

}  // namespace

Hsl ToHsl(COLORREF colour)
{
    const double r = GetRValue(colour) / 255.0;
    const double g = GetGValue(colour) / 255.0;
    const double b = GetBValue(colour) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double lum = (high + low) / 2;
    // A grey has no hue, and the divisions by delta below would divide by zero.
    if (high == low) return Hsl{0, 0, int(std::lround(lum * kScale))};
    const double delta = high - low;
    const double sat = lum <= 0.5 ? delta / (high + low) : delta / (2 - high - low);
    double hue = high == r ? (g - b) / delta : high == g ? 2 + (b - r) / delta : 4 + (r - g) / delta;
    hue /= 6;
    if (hue < 0) hue += 1;
    // A hue just under a full turn can round to 240, which the remainder brings back to 0. Blue
    // gives 4 / 6 of a turn, so 160.
    return Hsl{int(std::lround(hue * kHueRange)) % kHueRange, int(std::lround(sat * kScale)),
               int(std::lround(lum * kScale))};
}

COLORREF FromHsl(Hsl hsl)
{
    const double hue = std::clamp(hsl.hue, 0, kHueRange - 1) / double(kHueRange);
    const double sat = std::clamp(hsl.saturation, 0, kScale) / double(kScale);
    const double lum = std::clamp(hsl.luminance, 0, kScale) / double(kScale);
    auto byte = [](double v) { return BYTE(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    if (sat == 0) return RGB(byte(lum), byte(lum), byte(lum));
    const double high = lum <= 0.5 ? lum * (1 + sat) : lum + sat - lum * sat;
    const double low = 2 * lum - high;
    return RGB(byte(HueToChannel(low, high, hue + 1.0 / 3)), byte(HueToChannel(low, high, hue)),
               byte(HueToChannel(low, high, hue - 1.0 / 3)));
}

}  // namespace marlevo::commdlg
