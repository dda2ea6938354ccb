/*
 * Works a grid colour set out of one base colour, using shades of its hue and blends of the
 * lightest shade.
 */
#include "toolkit/planner/calendar/KTDeriveColorSet.h"

#include <algorithm>

#include "toolkit/core/DrawManager.h"

namespace {

constexpr double kLeastLightness = 0.85;
// The ratios of the blends with black and the darkest grey are the
// single-precision values nearest to 0.85 and 0.8, used as doubles.
constexpr double kBlackRatio = static_cast<double>(0.85f);
constexpr double kDarkGreyRatio = static_cast<double>(0.8f);
constexpr double kGreyRatio = 0.75;

}  // namespace

void DeriveColorSetFromBase(COLORREF base, CKTGridColorSet& colors)
{
    double hue = 0.0;
    double saturation = 0.0;
    double lightness = 0.0;
    CKTDrawManager::RgbToHls(base, hue, saturation, lightness);
    // The floor makes dark bases usable: a lightness of 0.30 becomes 0.85, and the shades below
    // then get 0.80, 0.65 and 0.35. It also keeps the largest step, 0.5, from going below zero.
    lightness = std::max(lightness, kLeastLightness);
    // The order differs between the two conversions: RgbToHls returns saturation before lightness,
    // HlsToRgb takes lightness before saturation.
    const COLORREF lightest = CKTDrawManager::HlsToRgb(hue, lightness, saturation);
    colors.evenRowColor = lightest;                                                       // 1
    colors.oddRowColor = CKTDrawManager::HlsToRgb(hue, lightness - 0.05, saturation);     // 2
    colors.borderColor = CKTDrawManager::HlsToRgb(hue, lightness - 0.5, saturation);      // 3
    colors.selColor = CKTDrawManager::HlsToRgb(hue, lightness - 0.2, saturation);         // 5
    colors.shadowColor = CKTDrawManager::BlendColors(lightest, RGB(0, 0, 0), kBlackRatio);  // 8
    colors.selBorderColor = CKTDrawManager::BlendColors(lightest, RGB(192, 192, 192), kGreyRatio);  // 6
    colors.selTextColor = CKTDrawManager::BlendColors(lightest, RGB(64, 64, 64), kGreyRatio);       // 7
    colors.dataColor1 = CKTDrawManager::BlendColors(lightest, RGB(32, 32, 32), kDarkGreyRatio);     // 9
}
