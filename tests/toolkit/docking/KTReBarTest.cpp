// The rebar's plain-background option as the looks read it.
#include <gtest/gtest.h>

#include "toolkit/docking/KTReBar.h"
#include "toolkit/themes/KTLookHooks.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The docking library gives the looks its answer when the program starts;
// nothing here installs it.
class KTReBarTest : public ::testing::Test {};

}  // namespace

TEST_F(KTReBarTest, LookReadsThePlainBackgroundOfRebarsOnly)
{
    ASSERT_NE(KTGetLookHooks().rebarPlainBackground, nullptr) << "filled at start-up";
    CKTVisualManager look(TRUE);
    CKTReBar rebar;
    EXPECT_FALSE(look.IsReBarBackgroundPlain(&rebar));
    rebar.m_bPlainBackground = TRUE;
    EXPECT_TRUE(look.IsReBarBackgroundPlain(&rebar));
    CKTControlBar bar;
    EXPECT_EQ(KTGetLookHooks().rebarPlainBackground(&bar), -1) << "a bar, not a rebar";
    EXPECT_EQ(KTGetLookHooks().rebarPlainBackground(&rebar), 1);
    EXPECT_FALSE(look.IsReBarBackgroundPlain(&bar));
    EXPECT_TRUE(rebar.IsKindOf(RUNTIME_CLASS(CKTControlBar)));
}
