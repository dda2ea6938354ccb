// The rebar's plain-background option as the looks read it.
#include <gtest/gtest.h>

#include "toolkit/docking/KTReBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

class KTReBarTest : public ::testing::Test {};

}  // namespace

TEST_F(KTReBarTest, LookReadsThePlainBackgroundOfRebarsOnly)
{
    CKTVisualManager look(TRUE);
    CKTReBar rebar;
    EXPECT_FALSE(look.IsReBarBackgroundPlain(&rebar));
    rebar.m_bPlainBackground = TRUE;
    EXPECT_TRUE(look.IsReBarBackgroundPlain(&rebar));
    CKTControlBar bar;
    EXPECT_FALSE(look.IsReBarBackgroundPlain(&bar)) << "a bar, not a rebar";
    rebar.m_bPlainBackground = FALSE;
    EXPECT_FALSE(look.IsReBarBackgroundPlain(&rebar));
    EXPECT_TRUE(rebar.IsKindOf(RUNTIME_CLASS(CKTControlBar)));
}
