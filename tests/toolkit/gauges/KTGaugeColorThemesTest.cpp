/*
 * Tests a list of colour themes that stands beside one live set of colours. Selecting a theme
 * copies it into the live set, and the list remembers the current index, with -1 for none. An
 * optional owner tells whether the gauge is being edited and which theme index applies; edits to
 * the live colours go back into the list only in edit mode or by an explicit Store.
 */
#include <gtest/gtest.h>

#include "toolkit/gauges/KTGaugeColorThemes.h"
#include "toolkit/gauges/KTGaugeColors.h"

namespace {

using Themes = CKTGaugeColorThemes<CKTGaugeScaleColors>;

// Puts the same number into two different brushes, so that a copy which misses one of them can be
// noticed.
CKTGaugeScaleColors Colors(double red)
{
    CKTGaugeScaleColors colors;
    colors.m_brFill.SetColor(CKTColor(red, 0, 0));
    colors.m_brTickMarkMinorOutline.SetColor(CKTColor(0, red, 0));
    return colors;
}

double Red(const CKTGaugeScaleColors& colors)
{
    return colors.m_brFill.GetColor().r;
}

class Owner : public IKTGaugeColorThemeOwner {
public:
    BOOL IsContainerInEditMode() const override { return m_bEditMode; }
    int GetColorTheme() const override { return m_nTheme; }

    BOOL m_bEditMode = FALSE;
    int m_nTheme = -1;
};

TEST(GaugeColorThemesTest, AddOnAnEmptyListStoresTheLiveColoursFirst)
{
    Themes themes;
    const CKTGaugeScaleColors live = Colors(0.5);
    // The returned index is 1 because the live colours took place 0 first. Adding does not select
    // anything.
    EXPECT_EQ(themes.Add(5, live), 1);
    ASSERT_EQ(themes.GetCount(), 2);
    EXPECT_EQ(Red(themes.GetAt(0)), 0.5);
    EXPECT_EQ(Red(themes.GetAt(1)), 0.5);
    EXPECT_EQ(themes.GetCurrent(), -1);
}

TEST(GaugeColorThemesTest, SelectCopiesTheThemeIntoTheLiveColours)
{
    Themes themes;
    themes.Append(Colors(0.1));
    themes.Append(Colors(0.2));
    CKTGaugeScaleColors live = Colors(0.9);
    // With two themes, 2 is just past the end. A refused index leaves the live colours untouched.
    EXPECT_FALSE(themes.Select(2, live));
    EXPECT_FALSE(themes.Select(-1, live));
    EXPECT_EQ(Red(live), 0.9);
    EXPECT_TRUE(themes.Select(1, live));
    EXPECT_EQ(Red(live), 0.2);
    EXPECT_EQ(live.m_brTickMarkMinorOutline.GetColor().g, 0.2);
    EXPECT_EQ(themes.GetCurrent(), 1);
}

TEST(GaugeColorThemesTest, RemovingTheCurrentThemeFailsAndLowerOnesShiftIt)
{
    Themes themes;
    for (double red : {0.1, 0.2, 0.3})
        themes.Append(Colors(red));
    CKTGaugeScaleColors live;
    ASSERT_TRUE(themes.Select(2, live));
    EXPECT_FALSE(themes.Remove(2));
    EXPECT_FALSE(themes.Remove(3));
    // Removing theme 0 moves the current theme from 2 to 1. The index must follow, or it would
    // point past the two themes left.
    EXPECT_TRUE(themes.Remove(0));
    EXPECT_EQ(themes.GetCurrent(), 1);
    EXPECT_EQ(Red(themes.GetAt(1)), 0.3);
    EXPECT_EQ(themes.GetCount(), 2);
}

TEST(GaugeColorThemesTest, ResizeFillsWithLiveColoursAndTakesTheOwnersIndex)
{
    Themes themes;
    themes.Append(Colors(0.1));
    // The two new places take the live colours; the existing theme keeps its own.
    themes.SetCount(3, Colors(0.7));
    ASSERT_EQ(themes.GetCount(), 3);
    EXPECT_EQ(Red(themes.GetAt(0)), 0.1);
    EXPECT_EQ(Red(themes.GetAt(2)), 0.7);
    EXPECT_EQ(themes.GetCurrent(), -1);

    // Zero and negative counts are ignored, so the list stays at three.
    themes.SetCount(0, Colors(0.8));
    themes.SetCount(-2, Colors(0.8));
    EXPECT_EQ(themes.GetCount(), 3);

    Owner owner;
    owner.m_nTheme = 0;
    themes.SetOwner(&owner);
    // Shrinking keeps the first theme, and the current index changes from -1 to the owner's 0.
    themes.SetCount(1, Colors(0.8));
    EXPECT_EQ(themes.GetCount(), 1);
    EXPECT_EQ(Red(themes.GetAt(0)), 0.1);
    EXPECT_EQ(themes.GetCurrent(), 0);
}

struct EditCase {
    bool hasOwner;
    BOOL editMode;
    double expectedAfterReturn;
};

class GaugeColorThemesEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(GaugeColorThemesEditTest, EditsAreWrittenBackOnlyInEditMode)
{
    Owner owner;
    owner.m_bEditMode = GetParam().editMode;
    Themes themes;
    if (GetParam().hasOwner)
        themes.SetOwner(&owner);
    themes.Append(Colors(0.1));
    themes.Append(Colors(0.2));
    CKTGaugeScaleColors live;
    ASSERT_TRUE(themes.Select(0, live));
    // Edits only the live colours. Selecting theme 1 writes them back to theme 0 in edit mode, and
    // the return to theme 0 shows 0.6; otherwise it shows the stored 0.1.
    live.m_brFill.SetColor(CKTColor(0.6, 0, 0));
    ASSERT_TRUE(themes.Select(1, live));
    ASSERT_TRUE(themes.Select(0, live));
    EXPECT_EQ(Red(live), GetParam().expectedAfterReturn);
}

// The last case shows that without an owner the list does not count as being edited.
INSTANTIATE_TEST_SUITE_P(Cases, GaugeColorThemesEditTest,
                         ::testing::Values(EditCase{true, TRUE, 0.6}, EditCase{true, FALSE, 0.1},
                                           EditCase{false, TRUE, 0.1}));

TEST(GaugeColorThemesTest, StoreWritesTheLiveColoursIntoTheCurrentTheme)
{
    Themes themes;
    CKTGaugeScaleColors live = Colors(0.4);
    // With no current theme there is no place to store to, and no theme is created.
    themes.Store(live);
    EXPECT_EQ(themes.GetCount(), 0);
    themes.Append(Colors(0.1));
    ASSERT_TRUE(themes.Select(0, live));
    live.m_brFill.SetColor(CKTColor(0.5, 0, 0));
    themes.Store(live);
    EXPECT_EQ(Red(themes.GetAt(0)), 0.5);
}

}  // namespace
