// The toolkit frame's shadow: made when the look that draws the frame wants
// shadows, shown while the frame is active, hidden by minimising and shown
// again by restoring, gone with a look that wants none.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/frames/KTShadowSideWnd.h"
#include "toolkit/themes/KTVisualManager.h"

// A look that draws the frames' borders, and so wants their shadows.
class CShadowedFrameLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CShadowedFrameLook)

public:
    BOOL IsOwnerDrawnFrame() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CShadowedFrameLook, CKTVisualManager)

namespace {

class FrameShadowTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CShadowedFrameLook));
        frame = new CKTFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 50, 460, 350)));
        frame->SetActiveWindow();
        frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
        CKTVisualManager::SetDefaultManager(nullptr);
        FrameHooksTest::TearDown();
    }
    int VisibleSides() const
    {
        CKTShadowManager* shadow = frame->Impl().GetShadowManager();
        int count = 0;
        for (int side = 0; shadow != nullptr && side < 4; ++side)
            count += shadow->GetSide(side) != nullptr && shadow->GetSide(side)->IsWindowVisible() ? 1 : 0;
        return count;
    }

    CKTFrameWnd* frame = nullptr;
};

TEST_F(FrameShadowTest, ALookThatWantsShadowsGivesTheActiveFrameFourSides)
{
    CKTShadowManager* shadow = frame->Impl().GetShadowManager();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->IsResizable()) << "the frame has a sizing border";
    EXPECT_EQ(VisibleSides(), 4);
    CRect window, left;
    frame->GetWindowRect(window);
    shadow->GetSide(CKTShadowSideWnd::kLeft)->GetWindowRect(left);
    EXPECT_EQ(left.right, window.left);
    EXPECT_EQ(left.Height(), window.Height());
    frame->MoveWindow(80, 70, 400, 300);
    shadow->GetSide(CKTShadowSideWnd::kLeft)->GetWindowRect(left);
    EXPECT_EQ(left.right, 80) << "the shadow moves with the frame";

    CKTVisualManager::SetDefaultManager(nullptr);
    frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
    EXPECT_EQ(frame->Impl().GetShadowManager(), nullptr) << "the base look wants no shadow";
}

TEST_F(FrameShadowTest, SystemCommandsHideAndShowTheShadow)
{
    const struct {
        UINT command;
        int visible;
    } rows[] = {{SC_MINIMIZE, 0}, {SC_RESTORE, 4}, {SC_MINIMIZE | 2, 0}, {SC_RESTORE, 4}};
    for (const auto& row : rows) {
        frame->SendMessage(WM_SYSCOMMAND, row.command, 0);
        if (row.command == SC_RESTORE) frame->SetActiveWindow();
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(VisibleSides(), row.visible) << std::hex << row.command;
    }
}

}  // namespace
