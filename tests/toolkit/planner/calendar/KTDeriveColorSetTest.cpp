/*
 * Derives a grid's colour set from one base colour and compares the result with fixed shades.
 * Derived does the work for the direct tests: it plants a marker in three entries, runs the
 * derivation and returns the whole set, so a test can see both what was written and what was left
 * alone. The last test goes through a visual manager instead and uses Derived as the reference for
 * what the look keeps.
 */
#include <gtest/gtest.h>

#include "toolkit/core/DrawManager.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/planner/calendar/KTDeriveColorSet.h"

namespace {

// Its three channels differ while the shades expected below are pure greys, so an entry that still
// holds it was not written.
constexpr COLORREF kSentinel = RGB(1, 2, 3);

CKTGridColorSet Derived(COLORREF base)
{
    CKTGridColorSet colors;
    colors.backColor = colors.lightColor = colors.dataColor2 = kSentinel;
    DeriveColorSetFromBase(base, colors);
    return colors;
}

TEST(KTDeriveColorSetTest, GreysAndWhite)
{
    struct Row {
        const char* why;
        COLORREF base;
        COLORREF expected[8];  // positions 1, 2, 3, 5, 6, 7, 8, 9
    };
    const COLORREF grey[8] = {RGB(216, 216, 216), RGB(203, 203, 203), RGB(89, 89, 89),   RGB(165, 165, 165),
                              RGB(198, 198, 198), RGB(102, 102, 102), RGB(32, 32, 32),   RGB(68, 68, 68)};
    const Row rows[] = {
        {"grey 128", RGB(128, 128, 128), {}},
        {"black: raised to the same lightness", RGB(0, 0, 0), {}},
        {"white",
         RGB(255, 255, 255),
         {RGB(255, 255, 255), RGB(242, 242, 242), RGB(127, 127, 127), RGB(204, 204, 204), RGB(207, 207, 207),
          RGB(111, 111, 111), RGB(38, 38, 38), RGB(76, 76, 76)}},
    };
    for (const Row& row : rows) {
        // Grey 128 and black share one table, so their rows leave expected zeroed and unread. A
        // new row with a base other than white would also be compared with grey, whatever its own
        // table says.
        const COLORREF* expected = row.base == RGB(255, 255, 255) ? row.expected : grey;
        const CKTGridColorSet colors = Derived(row.base);
        // The order must follow the positions listed in Row, since entries are matched by index.
        const COLORREF actual[8] = {colors.evenRowColor,   colors.oddRowColor,  colors.borderColor,
                                    colors.selColor,       colors.selBorderColor, colors.selTextColor,
                                    colors.shadowColor,    colors.dataColor1};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], actual[i]) << row.why << ", entry " << i;
        EXPECT_EQ(kSentinel, colors.backColor) << row.why;     // position 0
        EXPECT_EQ(kSentinel, colors.lightColor) << row.why;    // position 4
        EXPECT_EQ(kSentinel, colors.dataColor2) << row.why;    // position 10
    }
}

TEST(KTDeriveColorSetTest, ALightBaseKeepsItsLightness)
{
    const COLORREF base = RGB(230, 240, 250);  // lightness 0.94, above 0.85
    double hue = 0.0;
    double saturation = 0.0;
    double lightness = 0.0;
    CKTDrawManager::RgbToHls(Derived(base).evenRowColor, hue, saturation, lightness);
    // HLS lightness is the mean of the largest and smallest channel: (250 + 230) / 2 = 240, or
    // 0.941. The tolerance of one channel step allows for rounding to bytes, while a value lowered
    // to 0.85 would miss by about 0.09.
    EXPECT_NEAR(240.0 / 255.0, lightness, 1.0 / 255.0);  // not lowered to 0.85
}

// The base look's grid colour set: a grid derives it from the base colour
// first, then the look writes its own entries; what it leaves (the
// selection text, position 7) keeps the derived shade.
TEST(KTDeriveColorSetTest, TheBaseLooksGridColourSetStartsFromTheDerivation)
{
    CKTVisualManager look(TRUE);
    CKTGridCtrl grid;
    CKTGridColorSet colors;
    look.GetGridAlternateColors(&grid, colors, RGB(128, 128, 128));
    EXPECT_EQ(RGB(102, 102, 102), colors.selTextColor);
    CKTGridColorSet expected = Derived(RGB(128, 128, 128));
    EXPECT_EQ(expected.selTextColor, colors.selTextColor);
    EXPECT_NE(expected.evenRowColor, colors.evenRowColor) << "the look's own entry wins";
}

}  // namespace
