// The frame shadow: the four layered side windows around a target, their
// creation parameters, their places, what a press on them resizes, their
// showing and hiding with the target, and the pixels they put on screen.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/frames/KTShadowSideWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using marlevo::testkit::HeadlessDesktop;

// The top-level windows of the shadow sides' class.
int SideWindowsOnScreen()
{
    int count = 0;
    for (HWND window = ::GetWindow(::GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = ::GetWindow(window, GW_HWNDNEXT)) {
        char name[64] = {};
        ::GetClassNameA(window, name, sizeof name);
        count += std::string(name) == CKTShadowSideWnd::kClassName ? 1 : 0;
    }
    return count;
}

class ShadowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                                    "target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 80, 400, 280), nullptr, 0));
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        shadow.reset();
        if (::IsWindow(target.GetSafeHwnd())) target.DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
    CKTShadowManager& Make(BOOL resizable, CSize size = CSize(6, 6))
    {
        shadow = std::make_unique<CKTShadowManager>(&target, resizable);
        EXPECT_TRUE(shadow->Create(size, 0, 100));
        shadow->UpdateShadows();
        marlevo::testkit::PumpUntilIdle();
        return *shadow;
    }
    static CRect WindowRect(const CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(rect);
        return rect;
    }
    int VisibleSides() const
    {
        int count = 0;
        for (int side = 0; side < 4; ++side) count += shadow->GetSide(side)->IsWindowVisible() ? 1 : 0;
        return count;
    }

    HeadlessDesktop desktop{640, 480};
    CWnd target;
    std::unique_ptr<CKTShadowManager> shadow;
};

TEST_F(ShadowManagerTest, CreateClampsItsParameters)
{
    const CSize border =
        globalUtils.CalcFrameBorderForStyle(target.GetStyle(), globalUtils.GetWindowDpi(target.GetSafeHwnd()));
    const struct {
        CSize size;
        int minimum, maximum;
        CSize shadowSize;
        int keptMinimum, keptMaximum;
    } rows[] = {
        {CSize(0, 5), 10, 90, border, 10, 90},  // one value not positive: the border's size
        {CSize(3, 3), 0, 100, CSize(3, 3), 0, 100},
        {CSize(3, 3), 0, 150, CSize(3, 3), 0, 100},
        {CSize(3, 3), 0, -1, CSize(3, 3), 0, 100},
        {CSize(3, 3), -5, 60, CSize(3, 3), 0, 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.maximum);
        CKTShadowManager manager(&target, TRUE);
        EXPECT_FALSE(manager.IsEnabled());
        EXPECT_TRUE(manager.Create(row.size, row.minimum, row.maximum));
        EXPECT_EQ(manager.GetShadowSize(), row.shadowSize);
        EXPECT_EQ(manager.GetMinimumPercent(), row.keptMinimum);
        EXPECT_EQ(manager.GetMaximumPercent(), row.keptMaximum);
        EXPECT_TRUE(manager.IsEnabled());
        EXPECT_EQ(manager.GetAlpha(), 255);
        char className[32] = {};
        ::GetClassNameA(manager.GetSide(0)->GetSafeHwnd(), className, sizeof className);
        EXPECT_STREQ(className, "DAVIShadowSideWnd");
        EXPECT_EQ(::GetWindow(manager.GetSide(0)->GetSafeHwnd(), GW_OWNER), target.GetSafeHwnd());
    }
}

TEST_F(ShadowManagerTest, TheFourSidesLieAroundTheTarget)
{
    CKTShadowManager& manager = Make(TRUE);
    const CRect expected[] = {
        CRect(94, 80, 100, 280),   // left
        CRect(94, 74, 406, 80),    // top
        CRect(400, 80, 406, 280),  // right
        CRect(94, 280, 406, 286),  // bottom
    };
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(WindowRect(manager.GetSide(side)), expected[side]) << "side " << side;
        EXPECT_TRUE(manager.GetSide(side)->IsWindowVisible());
        EXPECT_NE(manager.GetSide(side)->GetExStyle() & WS_EX_LAYERED, 0u);
    }
    target.MoveWindow(120, 100, 300, 200);
    manager.UpdateShadows();
    EXPECT_EQ(WindowRect(manager.GetSide(2)), CRect(420, 100, 426, 300)) << "the sides follow the target";
}

TEST_F(ShadowManagerTest, HitCodesOfTheSides)
{
    CKTShadowManager& manager = Make(TRUE);
    const struct {
        int side;
        CPoint point;
        UINT hit;
    } rows[] = {
        {CKTShadowSideWnd::kLeft, CPoint(96, 82), HTTOPLEFT},     {CKTShadowSideWnd::kRight, CPoint(402, 82), HTTOPRIGHT},
        {CKTShadowSideWnd::kLeft, CPoint(96, 278), HTBOTTOMLEFT}, {CKTShadowSideWnd::kRight, CPoint(402, 278), HTBOTTOMRIGHT},
        {CKTShadowSideWnd::kLeft, CPoint(96, 180), HTLEFT},       {CKTShadowSideWnd::kRight, CPoint(402, 180), HTRIGHT},
        {CKTShadowSideWnd::kTop, CPoint(250, 76), HTTOP},         {CKTShadowSideWnd::kBottom, CPoint(250, 284), HTBOTTOM},
        {CKTShadowSideWnd::kTop, CPoint(96, 76), HTTOPLEFT},      {CKTShadowSideWnd::kBottom, CPoint(404, 284), HTBOTTOMRIGHT},
        {CKTShadowSideWnd::kTop, CPoint(250, 300), 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(manager.GetSide(row.side)->HitTest(row.point), row.hit)
            << "side " << row.side << " at " << row.point.x << "," << row.point.y;
    }
    CKTShadowManager& fixed = Make(FALSE);
    for (const auto& row : rows) {
        EXPECT_EQ(fixed.GetSide(row.side)->HitTest(row.point), row.hit == 0 ? 0u : UINT(HTBORDER))
            << "a target that cannot be resized";
    }
}

TEST_F(ShadowManagerTest, ADragOnACornerShadowResizesTheTarget)
{
    CKTShadowManager& manager = Make(TRUE);
    // Just past the target's bottom-right corner, where the shadow is strongest.
    const CPoint press(401, 281);
    ASSERT_EQ(manager.GetSide(CKTShadowSideWnd::kBottom)->HitTest(press), UINT(HTBOTTOMRIGHT));
    marlevo::testkit::Drag(press, {CPoint(411, 291), CPoint(431, 311)});
    marlevo::testkit::PumpUntilIdle();
    const CRect after = WindowRect(&target);
    EXPECT_EQ(after.TopLeft(), CPoint(100, 80));
    EXPECT_EQ(after.right, 430);
    EXPECT_EQ(after.bottom, 310);
}

TEST_F(ShadowManagerTest, MinimisingHidesTheSidesAndRestoringShowsThem)
{
    CKTShadowManager& manager = Make(TRUE);
    ASSERT_EQ(VisibleSides(), 4);
    target.ShowWindow(SW_MINIMIZE);
    manager.UpdateShadows();
    EXPECT_EQ(VisibleSides(), 0);
    target.ShowWindow(SW_RESTORE);
    manager.UpdateShadows();
    EXPECT_EQ(VisibleSides(), 4);
    EXPECT_EQ(WindowRect(manager.GetSide(0)), CRect(94, 80, 100, 280));
    manager.Enable(FALSE);
    EXPECT_EQ(VisibleSides(), 0) << "disabled with the target's activation";
    manager.Enable(TRUE);
    EXPECT_EQ(VisibleSides(), 4);
}

TEST_F(ShadowManagerTest, AtEightBitsPerPixelThereAreNoSideWindows)
{
    // Made first: a look made later reads the screen's colours and depth again.
    CKTVisualManager::Current();
    const int saved = globalData.nBitsPerPixel;
    globalData.nBitsPerPixel = 8;
    CKTShadowManager manager(&target, TRUE);
    EXPECT_FALSE(manager.Create(CSize(6, 6), 0, 100));
    globalData.nBitsPerPixel = saved;
    for (int side = 0; side < 4; ++side) EXPECT_EQ(manager.GetSide(side), nullptr);
    manager.UpdateShadows();  // harmless without windows
    EXPECT_EQ(SideWindowsOnScreen(), 0);
}

// The right side over the desktop in a black shadow: darkest next to the
// target, fading to the background at its outer edge. Tolerance: 24 per
// channel at the outer edge, where the shadow's alpha is near zero.
TEST_F(ShadowManagerTest, TheSidesDarkenTheScreenTowardsTheTarget)
{
    const COLORREF background = HeadlessDesktop::Pixel(500, 180);
    Make(TRUE, CSize(12, 12)).Repaint(RGB(0, 0, 0));
    marlevo::testkit::PumpUntilIdle();
    const COLORREF inner = HeadlessDesktop::Pixel(400, 180);
    const COLORREF outer = HeadlessDesktop::Pixel(411, 180);
    const auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    EXPECT_LT(brightness(inner), brightness(background) - 30) << "a visible shadow next to the target";
    EXPECT_LE(brightness(inner), brightness(outer));
    EXPECT_LE(std::abs(GetRValue(outer) - GetRValue(background)), 24);
    EXPECT_LE(std::abs(GetGValue(outer) - GetGValue(background)), 24);
    EXPECT_LE(std::abs(GetBValue(outer) - GetBValue(background)), 24);
}


// Next to each corner a side shows the same fade as in its middle: nothing
// meant for under the target shows through (the renderer's corner fills once
// drew solid squares there). Target (100, 80, 400, 280), shadow 12: each
// case compares a pixel a shadow's depth in from the corner with one in the
// middle of the same side at the same distance from the target.
TEST_F(ShadowManagerTest, EachSideFadesEvenlyUpToItsCorners)
{
    Make(TRUE, CSize(12, 12)).Repaint(RGB(0, 0, 0));
    marlevo::testkit::PumpUntilIdle();
    struct Case {
        const char* side;
        CPoint nearCorner, middle;
    } cases[] = {
        {"top", {125, 70}, {250, 70}},      {"top, inner row", {130, 79}, {250, 79}},
        {"bottom", {125, 289}, {250, 289}}, {"bottom, far end", {375, 282}, {250, 282}},
        {"left", {90, 105}, {90, 180}},     {"left, lower end", {98, 255}, {98, 180}},
        {"right", {409, 105}, {409, 180}},  {"right, lower end", {401, 255}, {401, 180}},
    };
    for (const Case& each : cases) {
        const COLORREF nearCorner = HeadlessDesktop::Pixel(each.nearCorner.x, each.nearCorner.y);
        const COLORREF middle = HeadlessDesktop::Pixel(each.middle.x, each.middle.y);
        EXPECT_LE(std::abs(GetGValue(nearCorner) - GetGValue(middle)), 2) << each.side;
        EXPECT_LE(std::abs(GetBValue(nearCorner) - GetBValue(middle)), 2) << each.side;
    }
}

}  // namespace
