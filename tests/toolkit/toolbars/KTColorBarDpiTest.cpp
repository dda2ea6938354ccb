// A colour bar made as a control answers its owner's DPI: on two monitors
// of 96 and 144 DPI, a bar lying on the 144 monitor inside an owner that
// lies mostly on the 96 monitor scales as its owner does.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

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

}  // namespace kt_color_bar_dpi_test
