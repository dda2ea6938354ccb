/*
 * Measures the font selected in a DC to get dialog base units and scales template rectangles by
 * such units.
 */
#include "platform/gdi/DialogUnits.h"

namespace marlevo::gdi {

namespace {
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Integer x * num / den rounded as MulDiv rounds (half away from zero).
LONG Scale(LONG x, LONG num, LONG den)
{
    const int64_t product = int64_t(x) * num;
    const int64_t half = den / 2;
    return LONG(product >= 0 ? (product + half) / den : (product - half) / den);
}
}  // namespace

SIZE DialogBaseUnits(HDC dc)
{
    SIZE extent{0, 0};
    TEXTMETRICA tm{};
    // A zero size reports that the font could not be measured.
    if (!GetTextExtentPoint32A(dc, kLetters, 52, &extent) || !GetTextMetricsA(dc, &tm))
        return SIZE{0, 0};
    // An extent of 338 gives 13, then (13 + 1) / 2 = 7.
    return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

RECT MapDialogUnits(const RECT& r, SIZE units)
{
    return RECT{Scale(r.left, units.cx, 4), Scale(r.top, units.cy, 8), Scale(r.right, units.cx, 4),
                Scale(r.bottom, units.cy, 8)};
}

}  // namespace marlevo::gdi
