// The layered shadow window: where a shape given in its owner's coordinates
// lands, the active state as the alpha it is drawn with (rendered again only
// when it changes) and the shape cut out of the shadow on the composed
// screen.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Layered.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTShadowWnd.h"

using marlevo::testkit::HeadlessDesktop;

namespace {

constexpr int kDepth = 6;

int g_updates = 0;

BOOL CountingUpdate(HWND window, HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                    COLORREF key, BLENDFUNCTION* blend, DWORD flags)
{
    ++g_updates;
    return ::UpdateLayeredWindow(window, screen, position, size, source, sourcePoint, key, blend, flags);
}

class KTShadowWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKTVisualManager::DestroyCurrent();
        const char* white = AfxRegisterWndClass(0, nullptr, HBRUSH(::GetStockObject(WHITE_BRUSH)));
        // A white screen to cast the shadow on.
        ASSERT_TRUE(backdrop.CreateEx(0, white, "backdrop", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 240), nullptr, 0));
        ASSERT_TRUE(owner.CreateEx(0, white, "owner", WS_POPUP | WS_VISIBLE, CRect(40, 30, 140, 110), nullptr, 0));
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        KTGetGlobalData().pfnUpdateLayeredWindow = savedUpdate;
        owner.DestroyWindow();
        backdrop.DestroyWindow();
    }
    // A made and placed shadow of the owner; deleted by the caller.
    CKTShadowWnd* Shadow()
    {
        auto* shadow = new CKTShadowWnd(&owner, kDepth);
        if (!shadow->Create()) {
            ADD_FAILURE() << "no shadow window";
            delete shadow;
            return nullptr;
        }
        shadow->UpdatePosition();
        return shadow;
    }
    static void Destroy(CKTShadowWnd* shadow)
    {
        shadow->DestroyWindow();
        delete shadow;
    }
    // Screen points in the right and the bottom shadow strips.
    CPoint RightStrip() const { return CPoint(140 + kDepth / 2, 70); }
    CPoint BottomStrip() const { return CPoint(90, 110 + kDepth / 2); }

    HeadlessDesktop desktop{320, 240};
    CWnd backdrop, owner;
    FARPROC savedUpdate = KTGetGlobalData().pfnUpdateLayeredWindow;
};

// A polygon (20, 20)-(40, 40) of the owner: moved left (right in right-to-
// left layout) by the depth, by 2 more across a side beak (grow), otherwise
// 2 more up.
TEST_F(KTShadowWndTest, AShapeIsMovedByTheDepthAndTwoMoreOnOneAxis)
{
    struct Row {
        BOOL rtl;
        BOOL grow;
        int dx, dy;
    };
    const Row rows[] = {
        {FALSE, TRUE, -(kDepth + 2), -kDepth},
        {FALSE, FALSE, -kDepth, -(kDepth + 2)},
        {TRUE, TRUE, kDepth + 2, -kDepth},
        {TRUE, FALSE, kDepth, -(kDepth + 2)},
    };
    const POINT square[] = {{20, 20}, {40, 20}, {40, 40}, {20, 40}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "rtl " << row.rtl << " grow " << row.grow);
        owner.ModifyStyleEx(row.rtl ? 0 : WS_EX_LAYOUTRTL, row.rtl ? WS_EX_LAYOUTRTL : 0);
        CKTShadowWnd shadow(&owner, -kDepth);
        EXPECT_EQ(shadow.GetShapeRegion().GetSafeHandle(), nullptr) << "no shape until one is given";
        shadow.SetShapeFromPolygon(square, 4, row.grow);
        const CRgn& shape = shadow.GetShapeRegion();
        ASSERT_NE(shape.GetSafeHandle(), nullptr);
        EXPECT_TRUE(shape.PtInRegion(20 + row.dx, 20 + row.dy)) << "the first corner";
        EXPECT_TRUE(shape.PtInRegion(39 + row.dx, 39 + row.dy)) << "the last pixel";
        EXPECT_FALSE(shape.PtInRegion(19 + row.dx, 20 + row.dy));
        EXPECT_FALSE(shape.PtInRegion(20 + row.dx, 19 + row.dy));
        EXPECT_FALSE(shape.PtInRegion(40 + row.dx, 39 + row.dy));
        EXPECT_FALSE(shape.PtInRegion(39 + row.dx, 40 + row.dy));
    }
    owner.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

// A new shadow draws at full strength; the state is its alpha: 0 clears it,
// and telling the stored state again draws nothing.
TEST_F(KTShadowWndTest, TheActiveStateRendersOnlyWhenItChanges)
{
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    const COLORREF bare = HeadlessDesktop::Pixel(RightStrip().x, RightStrip().y);
    KTGetGlobalData().pfnUpdateLayeredWindow = reinterpret_cast<FARPROC>(&CountingUpdate);
    CKTShadowWnd* shadow = Shadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetActiveState(), 0xFF);
    const COLORREF shaded = HeadlessDesktop::Pixel(RightStrip().x, RightStrip().y);
    EXPECT_LT(GetRValue(shaded), GetRValue(bare)) << "the right strip is shaded";

    struct Step {
        BYTE state;
        int renders;
        bool visible;
    };
    const Step steps[] = {{0xFF, 0, true}, {0, 1, false}, {0, 0, false}, {0xFF, 1, true}, {100, 1, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "state " << int(step.state));
        g_updates = 0;
        shadow->SetActive(step.state);
        EXPECT_EQ(g_updates, step.renders);
        EXPECT_EQ(shadow->GetActiveState(), step.state);
        const COLORREF now = HeadlessDesktop::Pixel(BottomStrip().x, BottomStrip().y);
        if (step.visible) EXPECT_NE(now, bare);
        else EXPECT_EQ(now, bare) << "alpha 0: nothing is cast";
    }
    const COLORREF half = HeadlessDesktop::Pixel(RightStrip().x, RightStrip().y);
    EXPECT_GT(GetRValue(half), GetRValue(shaded)) << "a lower alpha shades less";
    EXPECT_LT(GetRValue(half), GetRValue(bare));
    Destroy(shadow);
}

// A shape over the owner's right edge keeps the shadow out of that band of
// the right strip; the rest of the strip is shaded as before.
TEST_F(KTShadowWndTest, TheShapeIsCutOutOfTheShadow)
{
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    const COLORREF bare = HeadlessDesktop::Pixel(RightStrip().x, RightStrip().y);
    auto* shadow = new CKTShadowWnd(&owner, kDepth);
    // Owner coordinates: rows 30 to 50 (screen 60 to 80), past the right edge.
    const POINT band[] = {{90, 30}, {110, 30}, {110, 50}, {90, 50}};
    shadow->SetShapeFromPolygon(band, 4, TRUE);
    ASSERT_TRUE(shadow->Create());
    shadow->UpdatePosition();
    EXPECT_EQ(HeadlessDesktop::Pixel(RightStrip().x, 70), bare) << "inside the band";
    EXPECT_NE(HeadlessDesktop::Pixel(RightStrip().x, 95), bare) << "below the band";
    EXPECT_NE(HeadlessDesktop::Pixel(BottomStrip().x, BottomStrip().y), bare);
    Destroy(shadow);
}

// The shadow follows the owner's window rectangle less its insets, moved
// by the depth (to the left in right-to-left layout); the owner stays on top.
TEST_F(KTShadowWndTest, TheShadowFollowsTheOwnerLessItsInsets)
{
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    struct Row {
        CRect insets;
        BOOL rtl;
        CRect expected;
    };
    const Row rows[] = {
        {CRect(0, 0, 0, 0), FALSE, CRect(40 + kDepth, 30 + kDepth, 140 + kDepth, 110 + kDepth)},
        {CRect(2, 3, 4, 5), FALSE, CRect(42 + kDepth, 33 + kDepth, 136 + kDepth, 105 + kDepth)},
        {CRect(2, 3, 4, 5), TRUE, CRect(42 - kDepth, 33 + kDepth, 136 - kDepth, 105 + kDepth)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "insets " << row.insets.left << " rtl " << row.rtl);
        owner.ModifyStyleEx(row.rtl ? 0 : WS_EX_LAYOUTRTL, row.rtl ? WS_EX_LAYOUTRTL : 0);
        auto* shadow = new CKTShadowWnd(&owner, kDepth);
        ASSERT_TRUE(shadow->Create());
        shadow->SetInsets(row.insets);
        shadow->UpdatePosition();
        CRect placed;
        shadow->GetWindowRect(placed);
        EXPECT_EQ(placed, row.expected);
        EXPECT_TRUE(owner.IsWindowVisible()) << "the owner's redrawing is on again";
        EXPECT_EQ(::GetWindow(owner.GetSafeHwnd(), GW_HWNDNEXT), shadow->GetSafeHwnd()) << "the owner above its shadow";
        Destroy(shadow);
    }
    owner.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

}  // namespace
