// The planner's options the looks give: the base answers, and the
// skinned look's drawing flags in each of its styles (the base answer when
// no style is loaded).
#include <gtest/gtest.h>

#include "Look2007TestSupport.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace kt_look_planner_options_test {

class KTLookPlannerOptionsTest : public look2007test::Look2007AppStylesTest {};

TEST_F(KTLookPlannerOptionsTest, TheBaseLookAnswersThePlannersDefaults)
{
    CKTVisualManager look;
    EXPECT_EQ(0u, look.GetPlannerDrawFlags());
    EXPECT_EQ(1, look.GetPlannerWeekBarType());
    EXPECT_EQ(0, look.GetPlannerCaptionExtraHeight());
    EXPECT_FALSE(look.IsPlannerCaptionPerRow());
    EXPECT_EQ(0xFF000000u, look.GetPlannerTimeTextColor(nullptr, TRUE, TRUE, 0));
}

TEST_F(KTLookPlannerOptionsTest, TheSkinnedLookImposesItsFlagsWhileItsStyleIsInUse)
{
    CKTVisualManager2007 unstyled(TRUE);
    EXPECT_EQ(0u, unstyled.GetPlannerDrawFlags()) << "no style loaded";
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        CKTVisualManager2007* look = Load(style);
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->m_bStyleLoaded);
        EXPECT_EQ(0x6F1Fu, look->GetPlannerDrawFlags());
    }
}

}  // namespace kt_look_planner_options_test
