// How look changes reach a themed dialog: a DPI change on a per-monitor
// aware profile, glass margins and backstage mode told to the children.
#include <gtest/gtest.h>

#include <afx.h>

#include <tuple>
#include <utility>

#include "platform/afxwin/CWinApp.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/themes/KTVisualManager.h"

using namespace dlgtest;
using marlevo::testkit::HeadlessDesktop;

namespace {

// A look that counts the DPI changes it is told.
class CountingLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CountingLook)
public:
    // The counter is static because the test hands over a runtime class, not an object, and so has
    // no pointer to the look that gets created.
    static int s_dpiChanges;
    void OnDpiChanged() override
    {
        ++s_dpiChanges;
        // The call goes on to the base class, so counting does not replace the look's normal
        // reaction to a DPI change.
        CKTVisualManager::OnDpiChanged();
    }
};
int CountingLook::s_dpiChanges = 0;
IMPLEMENT_DYNCREATE(CountingLook, CKTVisualManager)

class DpiChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTwoMonitorsAt96And144();
        ASSERT_TRUE(globalData.IsPerMonitorDpiAware());
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CountingLook));
        // Zeroed after the look is installed, so whatever the installation itself triggers is not
        // counted.
        CountingLook::s_dpiChanges = 0;
    }

    // A member of the fixture, so the application object exists before SetUp and outlives each
    // dialog a test makes on its stack.
    CWinApp app{"DialogTests"};
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        CKTVisualManager::SetDefaultManager(nullptr);
        RestoreDefaultScreen();
    }
};

TEST_F(DpiChangeTest, TheNewDpiGetsItsDataAndOnlyTheMainWindowTellsTheLookAndRedraws)
{
    for (const bool mainWindow : {false, true}) {
        SCOPED_TRACE(mainWindow ? "the main window" : "another dialog");
        TemplateDialog dialog(MakeTemplate({{"Button", 1, BS_PUSHBUTTON}}));
        dialog.EnableThemedLook(TRUE, FALSE);
        ASSERT_TRUE(dialog.Make());
        dialog.ShowWindow(SW_SHOW);
        // Painting now uses up the erase that the first show brings. Otherwise a late
        // WM_ERASEBKGND could be taken for the redraw after the DPI change.
        dialog.UpdateWindow();
        // The dialog becomes the main window only after it is made and shown, so both passes start
        // from the same state and differ in this pointer alone.
        if (mainWindow) app.m_pMainWnd = &dialog;
        // The counter runs on across both passes, so the check below uses the difference from this
        // value.
        const int lookBefore = CountingLook::s_dpiChanges;
        SentMessages sent({WM_ERASEBKGND});
        RECT suggested{1100, 10, 1400, 300};
        // Both words of wParam carry the new DPI, 144 across and 144 down, and lParam points to
        // the suggested rectangle. SendMessage returns after the handling, so a rectangle on the
        // stack lives long enough.
        dialog.SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(globalData.mapDpiData.count(144), 1u) << "the per-DPI data exists";
        EXPECT_EQ(CountingLook::s_dpiChanges - lookBefore, mainWindow ? 1 : 0);
        EXPECT_EQ(sent.Count(dialog.GetSafeHwnd(), WM_ERASEBKGND) > 0, mainWindow)
            << "no size grip and no info-tip images: only the main window redraws";
        // Cleared before the dialog leaves scope, since the application would otherwise keep a
        // pointer to a destroyed object.
        app.m_pMainWnd = nullptr;
    }
}

// ---------------------------------------------------------------- glass and backstage

TEST(KTDlgImplLookTest, GlassMarginsAndBackstageModeAreToldToEveryChild)
{
    HeadlessDesktop desktop;
    TemplateDialog dialog(MakeTemplate({{"Button", 1, BS_PUSHBUTTON}, {"Static", 2, 0}, {"Edit", 3, WS_BORDER}}));
    ASSERT_TRUE(dialog.Make());
    std::vector<HWND> children;
    // Walks the direct children from the first sibling on and keeps their handles, so that
    // messages can be counted child by child below.
    for (HWND child = ::GetWindow(dialog.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), 3u);
    {
        // Each block has a spy of its own, so its counts start at zero and hold only the messages
        // of that one call.
        SentMessages sent({VIVI_ONSETCONTROLAERO});
        EXPECT_FALSE(dialog.Impl().m_bThemedControls);
        dialog.Impl().EnableAero(MARGINS{0, 0, 0, 0});
        for (HWND child : children) EXPECT_EQ(sent.Count(child, VIVI_ONSETCONTROLAERO), 1);
        for (const auto& record : sent.Records()) EXPECT_EQ(record.wParam, WPARAM(FALSE)) << "no glass";
        EXPECT_FALSE(dialog.Impl().m_bThemedControls) << "zero margins leave the look as it was";
    }
    {
        SentMessages sent({VIVI_ONSETCONTROLAERO});
        // MARGINS lists left, right, top and bottom, so this asks for 20 pixels of glass along the
        // top. One margin that is not zero is enough to switch the themed look on.
        dialog.Impl().EnableAero(MARGINS{0, 0, 20, 0});
        EXPECT_TRUE(dialog.Impl().m_bThemedControls) << "glass asks for the themed look";
        for (const auto& record : sent.Records())
            EXPECT_EQ(record.wParam, WPARAM(FALSE)) << "the display has no composition, so no child is on glass";
    }
    {
        SentMessages sent({VIVI_ONSETCONTROBACKSTAGEMMODE});
        dialog.Impl().EnableBackstageMode();
        for (HWND child : children) EXPECT_EQ(sent.Count(child, VIVI_ONSETCONTROBACKSTAGEMMODE), 1);
        EXPECT_TRUE(dialog.Impl().m_bBackstageMode);
        EXPECT_FALSE(dialog.Impl().m_bTransparentStatics);
        // The flag is compared with what the current look answers, not with a fixed value, so the
        // test holds for a light and a dark backstage alike.
        EXPECT_EQ(dialog.Impl().m_bLightBackstagePage, CKTVisualManager::Current()->IsRibbonBackstageLight());
    }
}

TEST(KTDialogZOrderTest, AWindowIsBroughtToTheTopOfTheZOrder)
{
    HeadlessDesktop desktop;
    TemplateDialog first(MakeTemplate({}, {0, 0, 100, 60}, WS_POPUP | WS_VISIBLE));
    TemplateDialog second(MakeTemplate({}, {20, 20, 120, 80}, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(first.Make());
    ASSERT_TRUE(second.Make());
    // The window made last starts on top. Without this precondition the check after the call could
    // pass with nothing having moved.
    ASSERT_EQ(::GetWindow(second.GetSafeHwnd(), GW_HWNDFIRST), second.GetSafeHwnd());
    EXPECT_TRUE(BringWindowToTopOfZOrder(&first));
    EXPECT_EQ(::GetWindow(second.GetSafeHwnd(), GW_HWNDFIRST), first.GetSafeHwnd());
    EXPECT_FALSE(BringWindowToTopOfZOrder(nullptr));
}

// What the system keeps of a window's pan and zoom configuration.
std::pair<GESTURECONFIG, GESTURECONFIG> PanAndZoomOf(HWND window)
{
    // The caller fills in the gesture ids, and the system fills in the want and block flags for
    // them. Pan stays at index 0 and zoom at index 1, the order of the returned pair.
    GESTURECONFIG asked[2] = {{GID_PAN, 0, 0}, {GID_ZOOM, 0, 0}};
    UINT count = 2;
    GetGestureConfig(window, 0, 0, &count, asked, sizeof(GESTURECONFIG));
    return {asked[0], asked[1]};
}

TEST(KTDlgImplLookTest, GesturesPanTheDialogAndTheChildrenThatDoNotConfigureThemselves)
{
    HeadlessDesktop desktop;
    TemplateDialog dialog(MakeTemplate({{"Edit", 1, WS_BORDER}}));
    ASSERT_TRUE(dialog.Make());
    marlevo::testkit::MessageSpy spy;
    const HWND own = spy.Create("own", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, dialog.GetSafeHwnd());
    // The spy answers 1 to the configuration question, which marks it as a child that looks after
    // its own gestures. For other messages the handler returns false.
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = 1;
        return message == VIVI_ONGETGESTURECONFIG;  // configures itself
    });
    const HWND edit = dialog.Item(1);
    // Read before the call, so "left alone" means unchanged from whatever the window started with,
    // not equal to zero.
    const GESTURECONFIG ownBefore = PanAndZoomOf(own).first;

    dialog.Impl().ConfigureGestures(TRUE);
    auto [pan, zoom] = PanAndZoomOf(dialog.GetSafeHwnd());
    // The mask 30 is 2 + 4 for one-finger pans down and across, 8 for the gutter and 16 for
    // inertia. The edit below keeps just 8 + 16 = 24, so a single finger stays free for the edit
    // itself.
    EXPECT_EQ(pan.dwWant & 30u, 30u) << "one-finger pans both ways, gutter and inertia";
    EXPECT_EQ(PanAndZoomOf(edit).first.dwWant & 30u, 24u) << "a child that answers 0 pans with gutter and inertia";
    EXPECT_EQ(PanAndZoomOf(own).first.dwWant, ownBefore.dwWant) << "a child that answers is left alone";
    EXPECT_EQ(PanAndZoomOf(own).first.dwBlock, ownBefore.dwBlock);

    dialog.Impl().ConfigureGestures(FALSE);
    // The same two variables are filled again, so the checks below see the state after switching
    // off.
    std::tie(pan, zoom) = PanAndZoomOf(dialog.GetSafeHwnd());
    EXPECT_EQ(pan.dwWant & 30u, 0u);
    EXPECT_NE(zoom.dwBlock & GC_ALLGESTURES, 0u) << "zoom off";
    EXPECT_EQ(PanAndZoomOf(edit).first.dwWant & 30u, 0u);
}

}  // namespace
