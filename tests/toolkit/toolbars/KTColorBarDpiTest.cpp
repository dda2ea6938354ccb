// A colour bar made as a control answers its owner's DPI: on two monitors
// of 96 and 144 DPI, a bar lying on the 144 monitor inside an owner that
// lies mostly on the 96 monitor scales as its owner does; a bar of its own
// moved to the other monitor takes that monitor's scale.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTColorBar.h"

namespace kt_color_bar_dpi_test {

namespace {

// Two monitors side by side at 96 and 144 DPI in a process that follows
// each monitor's DPI; the display as it was once the test ends.
class KTColorBarDpiTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 460}, 96, true},
                           {RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 460}, 144, false}};
        marlevo::display::Screen::instance().configure(config);
        ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        KTRebuildGlobalDataForTest();
    }
    void TearDown() override
    {
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        KTRebuildGlobalDataForTest();
        toolbartest::ToolbarResourcesTest::TearDown();
    }

    marlevo::testkit::HeadlessDesktop desktop{1280, 480};
};

}  // namespace

TEST_F(KTColorBarDpiTest, AControlTakesItsOwnersDpiWhereverItLies)
{
    const struct {
        const char* where;
        CRect owner;    // screen
        UINT ownerDpi;
    } rows[] = {
        {"the owner on the 144 monitor", CRect(700, 100, 1000, 300), 144},
        // 240 of its 300 pixels on the 96 monitor; the bar at its right end lies wholly on the 144 one.
        {"the owner across both, mostly on the 96 monitor", CRect(400, 100, 700, 300), 96},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, row.owner, nullptr, 0));
        ASSERT_EQ(::GetDpiForWindow(owner.GetSafeHwnd()), row.ownerDpi);
        CKTColorBar bar;
        CRect client;
        owner.GetClientRect(client);
        ASSERT_TRUE(bar.CreateControl(&owner, CRect(client.right - 50, 10, client.right, 60), 42));
        CRect screen;
        bar.GetWindowRect(screen);
        EXPECT_GE(screen.left, 640) << "the bar lies on the 144 monitor";
        EXPECT_EQ(::GetDpiForWindow(bar.GetSafeHwnd()), row.ownerDpi);
        EXPECT_EQ(KTGetGlobalUtils().ScaleIntForWindow(16, bar.GetSafeHwnd()), int(16 * row.ownerDpi / 96));
        bar.DestroyWindow();
        owner.DestroyWindow();
    }
}

// A bar of its own (toolbar mode) moved to the other monitor sizes its boxes
// for that monitor's DPI and lays them out again.
TEST_F(KTColorBarDpiTest, ABarOfItsOwnSizesItsBoxesForTheNewMonitor)
{
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Colours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 450, 350)));
    CArray<COLORREF, COLORREF> colours;
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)}) colours.Add(colour);
    CList<COLORREF, COLORREF> none;
    const CKTColorBar model(colours, COLORREF(-1), nullptr, nullptr, nullptr, none, 2, -1, -1, COLORREF(-1), 77,
                            nullptr);
    CKTColorBar bar(model, 77);
    ASSERT_TRUE(bar.IsToolbarMode());
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 77));
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(::GetDpiForWindow(bar.GetSafeHwnd()), 96u);
    const CSize before = bar.GetBoxSize();
    frame->MoveWindow(700, 50, 400, 300);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(::GetDpiForWindow(bar.GetSafeHwnd()), 144u);
    const CSize after = bar.GetBoxSize();
    EXPECT_GE(after.cx, before.cx * 3 / 2) << "boxes at the new scale";
    EXPECT_GE(after.cy, before.cy * 3 / 2);
    ASSERT_GT(bar.GetCount(), 0);
    EXPECT_EQ(bar.GetButton(0)->Rect().Size(), after) << "laid out again with the new boxes";
    bar.DestroyWindow();
    frame->DestroyWindow();
}

}  // namespace kt_color_bar_dpi_test
