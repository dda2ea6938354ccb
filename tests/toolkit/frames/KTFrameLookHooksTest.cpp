// The caption state the two main frame kinds give the looks.
#include <gtest/gtest.h>

#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTLookHooks.h"

namespace {

// The frame library gives the looks its answer when the program starts;
// nothing here installs it.
class KTFrameLookHooksTest : public ::testing::Test {
protected:
    static bool StateOf(CWnd* window, KTFrameCaptionState& state)
    {
        auto hook = KTGetLookHooks().frameCaptionState;
        EXPECT_NE(hook, nullptr) << "filled at start-up";
        return hook != nullptr && hook(window, state);
    }
};

template <class Frame>
void ExpectFrameState()
{
    Frame frame;
    CKTRibbonBar ribbon;
    frame.m_pRibbonBar = &ribbon;
    frame.m_nCaptionExempt = 1;
    KTFrameCaptionState state;
    state.keepsStandardCaption = TRUE;
    ASSERT_TRUE(KTGetLookHooks().frameCaptionState(&frame, state));
    EXPECT_EQ(state.ribbonBar, &ribbon);
    EXPECT_EQ(state.captionExempt, 1);
    // This system's frames paint their own caption when the look draws frames.
    EXPECT_FALSE(state.keepsStandardCaption);
}

}  // namespace

TEST_F(KTFrameLookHooksTest, BothMainFrameKindsGiveTheirCaptionState)
{
    ExpectFrameState<CKTFrameWnd>();
    ExpectFrameState<CKTMDIFrameWnd>();
}

TEST_F(KTFrameLookHooksTest, OtherWindowsAreNoFrames)
{
    KTFrameCaptionState state;
    CFrameWnd plainFrame;
    CMDIFrameWnd plainMdiFrame;
    CWnd window;
    EXPECT_FALSE(StateOf(&plainFrame, state)) << "the class library's frame";
    EXPECT_FALSE(StateOf(&plainMdiFrame, state));
    EXPECT_FALSE(StateOf(&window, state));
    EXPECT_FALSE(StateOf(nullptr, state));
    EXPECT_EQ(state.ribbonBar, nullptr);
}

TEST_F(KTFrameLookHooksTest, MainFramesAreCreatableByName)
{
    for (const char* name : {"CKTFrameWnd", "CKTMDIFrameWnd"}) {
        CRuntimeClass* runtimeClass = CRuntimeClass::FromName(name);
        ASSERT_NE(runtimeClass, nullptr) << name;
        CObject* object = runtimeClass->CreateObject();
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) << name;
        delete object;
    }
}
