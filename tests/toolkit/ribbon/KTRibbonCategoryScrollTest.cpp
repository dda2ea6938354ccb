// The category's scroll buttons: held down they repeat, a click scrolls once
// by the step, and they name themselves for accessibility.
#include <gtest/gtest.h>

#include <afx.h>

#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"

namespace {

using ribbon_fixture::RibbonHost;

// Four panels of 200 cannot fit into 300, and both of their steps are equally wide, so narrowing
// gains nothing and the category has to scroll. The offset then goes one step by repeat, two by a
// click, and back to one by the left button.
TEST(KTRibbonCategoryScroll, TheButtonsScrollByTheStepAndRepeatWhileHeld)
{
    RibbonHost host;
    CKTRibbonCategory category(&host.bar, "Wide", 0, 0);
    for (int i = 0; i < 4; ++i) category.InsertPanel(new CFakeRibbonPanel({200, 200}));
    category.SetRect(CRect(0, 0, 300, 100));
    category.RecalcLayout(nullptr);
    CKTRibbonCategoryScroll& left = category.GetScrollButton(TRUE);
    CKTRibbonCategoryScroll& right = category.GetScrollButton(FALSE);
    ASSERT_FALSE(right.GetRect().IsRectEmpty());
    // At offset 0 nothing is hidden on the left, so that button gets no room.
    EXPECT_TRUE(left.GetRect().IsRectEmpty());
    int delay = 100;
    EXPECT_TRUE(right.QueryAutoRepeat(delay));
    EXPECT_TRUE(right.OnAutoRepeat());
    EXPECT_EQ(category.GetScrollOffset(), CKTRibbonCategory::kScrollStep);
    right.OnClick(right.GetRect().CenterPoint());
    EXPECT_EQ(category.GetScrollOffset(), 2 * CKTRibbonCategory::kScrollStep);
    // The left button got its rectangle through the scrolling above, and its centre is used for
    // the click.
    ASSERT_FALSE(left.GetRect().IsRectEmpty());
    left.OnClick(left.GetRect().CenterPoint());
    EXPECT_EQ(category.GetScrollOffset(), CKTRibbonCategory::kScrollStep);
    // The highlight follows the pointer.
    right.OnMouseMove(right.GetRect().CenterPoint());
    EXPECT_TRUE(right.IsHighlighted());
    right.OnMouseMove(CPoint(-5, -5));
    EXPECT_FALSE(right.IsHighlighted());
    // In the simplified ribbon the buttons do not repeat or scroll.
    right.SetSimplifiedMode(TRUE);
    EXPECT_FALSE(right.QueryAutoRepeat(delay));
    EXPECT_FALSE(right.OnAutoRepeat());
    // The offset is still the one step left by the click on the left button, so the refused repeat
    // moved nothing.
    EXPECT_EQ(category.GetScrollOffset(), CKTRibbonCategory::kScrollStep);
}

// The category is never given a rectangle, so its buttons stay empty and must report themselves
// invisible along with their names. The last two rows use the same right button, whose name
// changes with the simplified mode.
TEST(KTRibbonCategoryScroll, AccessibleNames)
{
    RibbonHost host;
    CKTRibbonCategory category(&host.bar, "Wide", 0, 0);
    const struct {
        BOOL left, simplified;
        const char* name;
    } cases[] = {{TRUE, FALSE, "Scroll Left"}, {FALSE, FALSE, " Scroll Right"}, {FALSE, TRUE, "More commands"}};
    for (const auto& c : cases) {
        CKTRibbonCategoryScroll& button = category.GetScrollButton(c.left);
        button.SetSimplifiedMode(c.simplified);
        CKTAccessibilityData data;
        button.FillAccessibilityData(&host.bar, data);
        EXPECT_STREQ(data.m_strAccName, c.name);
        EXPECT_NE(data.m_bAccState & STATE_SYSTEM_INVISIBLE, 0);  // no room given yet
    }
}

}  // namespace
