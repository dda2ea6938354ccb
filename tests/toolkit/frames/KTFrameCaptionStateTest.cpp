// The caption state the two main frame kinds give the looks.
#include <gtest/gtest.h>

#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"

namespace {

// StateOf is public and static so that the free template ExpectFrameState can call it without a
// fixture object.
class KTFrameCaptionStateTest : public ::testing::Test {
public:
    // What the look reads from a window: the caption state of a main frame.
    static bool StateOf(CWnd* window, KTFrameCaptionState& state)
    {
        // The cast gives null for a null window as well as for one without the query interface, so
        // both return false and leave state untouched.
        const auto* queries = dynamic_cast<const CKTFrameCaptionLookQueries*>(window);
        if (queries == nullptr) return false;
        state = queries->GetCaptionState();
        return true;
    }
};

template <class Frame>
void ExpectFrameState()
{
    // No window is created: the members are set directly and the answer comes from the object
    // alone.
    Frame frame;
    CKTRibbonBar ribbon;
    frame.m_pRibbonBar = &ribbon;
    frame.m_nCaptionExempt = 1;
    KTFrameCaptionState state;
    // Starts as TRUE so that the FALSE expected below can only come from the frame's answer.
    state.keepsStandardCaption = TRUE;
    ASSERT_TRUE(KTFrameCaptionStateTest::StateOf(&frame, state));
    EXPECT_EQ(state.ribbonBar, &ribbon);
    EXPECT_EQ(state.captionExempt, 1);
    // This system's frames paint their own caption when the look draws frames.
    EXPECT_FALSE(state.keepsStandardCaption);
}

}  // namespace

TEST_F(KTFrameCaptionStateTest, BothMainFrameKindsGiveTheirCaptionState)
{
    ExpectFrameState<CKTFrameWnd>();
    ExpectFrameState<CKTMDIFrameWnd>();
}

TEST_F(KTFrameCaptionStateTest, OtherWindowsAreNoFrames)
{
    KTFrameCaptionState state;
    CFrameWnd plainFrame;
    CMDIFrameWnd plainMdiFrame;
    CWnd window;
    EXPECT_FALSE(StateOf(&plainFrame, state)) << "the class library's frame";
    EXPECT_FALSE(StateOf(&plainMdiFrame, state));
    EXPECT_FALSE(StateOf(&window, state));
    EXPECT_FALSE(StateOf(nullptr, state));
    // None of the failed queries wrote to state, so it still holds its initial null pointer.
    EXPECT_EQ(state.ribbonBar, nullptr);
}

TEST_F(KTFrameCaptionStateTest, MainFramesAreCreatableByName)
{
    for (const char* name : {"CKTFrameWnd", "CKTMDIFrameWnd"}) {
        CRuntimeClass* runtimeClass = CRuntimeClass::FromName(name);
        ASSERT_NE(runtimeClass, nullptr) << name;
        CObject* object = runtimeClass->CreateObject();
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) << name;
        // CreateObject hands over a heap object; without a window no PostNcDestroy runs that could
        // delete it, so the test does.
        delete object;
    }
}
