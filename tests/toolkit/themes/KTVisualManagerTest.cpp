/*
 * Checks the life cycle, class switching, frame states and drawing helpers of CKTVisualManager,
 * whose current look is shared by the whole process. Because that look and the stored class
 * outlive a test, the fixture clears both before and after the test body. The tests drive a simple
 * path: SetDefaultManager stores a runtime class, Current makes a look from it on demand, and
 * DestroyCurrent or the exit hook removes it. Small look classes and a failing runtime class feed
 * that path, while pixel canvases and a message-counting window make painting measurable.
 */
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::CountingWnd;
using themetest::DcOf;

// A look of the tests: counts its colour refreshes.
class CTestLook : public CKTVisualManager {
    // DYNCREATE gives the runtime class a create function, so Current can make this look from the
    // stored class alone.
    DECLARE_DYNCREATE(CTestLook)

public:
    void UpdateColors() override
    {
        // Counts first and then calls the base, so the normal refresh still takes place.
        ++updates;
        CKTVisualManager::UpdateColors();
    }
    int updates = 0;
};
IMPLEMENT_DYNCREATE(CTestLook, CKTVisualManager)

// A look that cannot be made at run time.
class CFixedLook : public CKTVisualManager {
    // DYNAMIC supplies type information but no create function, so the class passes a derivation
    // check and yet cannot be instantiated through its runtime class.
    DECLARE_DYNAMIC(CFixedLook)
};
IMPLEMENT_DYNAMIC(CFixedLook, CKTVisualManager)

namespace {

// Isolates the tests from each other, since a look or stored class left behind would change what
// the next test gets from Current.
class KTVisualManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::UseDistinctColors();
        // FALSE removes a look even if it was not auto-created, such as one a test made with new.
        CKTVisualManager::DestroyCurrent(FALSE);
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
    void TearDown() override
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        themetest::RestoreSystem();
    }
};

// A create function that exists but yields null, which lets a runtime class look creatable until
// it is used.
CObject* CreateNothing() { return nullptr; }

}  // namespace

TEST_F(KTVisualManagerTest, CurrentIsMadeOnceAndMarkedAutoCreated)
{
    ASSERT_EQ(CKTVisualManager::CurrentOrNull(), nullptr);
    CKTVisualManager* look = CKTVisualManager::Current();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->GetRuntimeClass(), RUNTIME_CLASS(CKTVisualManager));
    EXPECT_TRUE(look->m_bAutoCreated);
    EXPECT_EQ(CKTVisualManager::Current(), look) << "a second call gives the same look";

    // Switching only destroys the old look; the new one is not made until the next call to
    // Current, so the pointer in look is dead from here on.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CTestLook));
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), nullptr) << "the switch destroyed the look";
    auto* test = dynamic_cast<CTestLook*>(CKTVisualManager::Current());
    ASSERT_NE(test, nullptr) << "made from the stored class";
    EXPECT_EQ(test->updates, 1) << "Current refreshes the colours through the override";
    EXPECT_TRUE(test->m_bAutoCreated);
}

TEST_F(KTVisualManagerTest, LifecycleOfPrimaryAndSecondaryLooks)
{
    // A primary look made before anyone asks becomes current, and the exit
    // clean-up leaves it to its owner.
    auto* own = new CKTVisualManager;
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), own);
    EXPECT_FALSE(own->m_bAutoCreated);
    // The hook goes by m_bAutoCreated, which is FALSE for a look made with new.
    KTGetCleanUpHooks().destroyCurrentLook();
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), own) << "only a look Current made is destroyed at exit";

    // A secondary look never becomes current, and its end changes nothing.
    auto* secondary = new CKTVisualManager(TRUE);
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), own);
    delete secondary;
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), own);

    // Another primary look made while one is current: deleting it leaves the current one current.
    auto* other = new CKTVisualManager;
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), own);
    delete other;
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), own) << "the current look stays alive and current";
    EXPECT_EQ(CKTVisualManager::Current(), own);

    // TRUE spares a look that was not auto-created, while FALSE removes it regardless. The test
    // therefore never deletes own itself.
    CKTVisualManager::DestroyCurrent(TRUE);
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), own);
    CKTVisualManager::DestroyCurrent(FALSE);
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), nullptr);

    CKTVisualManager::Current();
    KTGetCleanUpHooks().destroyCurrentLook();
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), nullptr) << "an auto-created look goes at exit";
}

TEST_F(KTVisualManagerTest, ClassesThatCannotBeMadeAreRefusedAndCurrentNeverFails)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CTestLook));
    CKTVisualManager* before = CKTVisualManager::Current();
    const struct {
        CRuntimeClass* lookClass;
        const char* why;
    } refused[] = {
        {RUNTIME_CLASS(CWnd), "not a look"},
        {RUNTIME_CLASS(CFixedLook), "a look without run-time creation"},
    };
    // A refusal must leave both the stored class and the live look untouched, so a bad class
    // cannot cost the program its current look.
    for (const auto& r : refused) {
        CKTVisualManager::SetDefaultManager(r.lookClass);
        EXPECT_EQ(CKTVisualManager::GetStoredClass(), RUNTIME_CLASS(CTestLook)) << r.why;
        EXPECT_EQ(CKTVisualManager::CurrentOrNull(), before) << r.why << ": the look stays";
    }

    // A class whose creation fails: Current falls back to a base look.
    CRuntimeClass failing = {"CFailingLook", sizeof(CKTVisualManager), 0xFFFF, &CreateNothing,
                             RUNTIME_CLASS(CKTVisualManager)};
    CKTVisualManager::SetDefaultManager(&failing);
    CKTVisualManager* look = CKTVisualManager::Current();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->GetRuntimeClass(), RUNTIME_CLASS(CKTVisualManager));
    // The runtime class is a local variable, so it is taken out of the manager before it goes out
    // of scope.
    CKTVisualManager::SetDefaultManager(nullptr);
}

TEST_F(KTVisualManagerTest, FrameActiveStatesAreStoredAndPainted)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    CountingWnd frame;
    // A real window is needed, because a CWnd without a handle reports state 0 instead of the
    // default 1.
    ASSERT_TRUE(frame.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_EQ(look->GetStoredFrameState(nullptr), 0) << "no frame";
    CWnd unmade;
    EXPECT_EQ(look->GetStoredFrameState(&unmade), 0) << "no handle";
    EXPECT_EQ(look->GetStoredFrameState(&frame), 1) << "never stored: active";

    look->OnFrameDeactivated(&frame);
    EXPECT_TRUE(look->m_mapFrameActive.empty()) << "deactivating an unknown frame adds nothing";

    look->SetFrameActiveState(&frame, 0);
    EXPECT_EQ(look->GetStoredFrameState(&frame), 0);
    EXPECT_EQ(frame.Count(WM_NCPAINT), 1) << "the frame repaints its caption";
    look->SetFrameActiveState(&frame, 1);
    EXPECT_EQ(look->GetStoredFrameState(&frame), 1);
    // Now that the frame has an entry, deactivating it overwrites the stored 1 with 0.
    look->OnFrameDeactivated(&frame);
    EXPECT_EQ(look->GetStoredFrameState(&frame), 0);
    // Destroying the frame erases its entry, so the lookup below falls back to the default of 1
    // rather than the last stored 0.
    look->OnFrameDestroyed(&frame);
    EXPECT_TRUE(look->m_mapFrameActive.empty());
    EXPECT_EQ(look->GetStoredFrameState(&frame), 1);
    frame.DestroyWindow();
}

TEST_F(KTVisualManagerTest, WindowBorderSize)
{
    const struct {
        DWORD style;
        DWORD exStyle;
        int expected;
        const char* why;
    } cases[] = {
        {WS_POPUP, 0, -1, "borderless"},
        {WS_POPUP | WS_BORDER, 0, 0, "thin border"},
        {WS_POPUP | WS_THICKFRAME, 0, 3, "thick frame, at most 3"},
        {WS_POPUP, WS_EX_CLIENTEDGE, 1, "client edge"},
    };
    EXPECT_EQ(CKTVisualManager::GetWindowBorderSize(nullptr), 0);
    for (const auto& c : cases) {
        CWnd window;
        ASSERT_TRUE(window.CreateEx(c.exStyle, "Static", "", c.style, CRect(0, 0, 80, 60), nullptr, 0));
        EXPECT_EQ(CKTVisualManager::GetWindowBorderSize(&window), c.expected) << c.why;
        window.DestroyWindow();
    }
}

TEST_F(KTVisualManagerTest, DpiPixelStepAndDpiFrame)
{
    const struct {
        int dpi;
        int step;
    } cases[] = {{96, 1}, {144, 2}, {192, 2}};
    for (const auto& c : cases) {
        themetest::UseScreen(c.dpi);
        EXPECT_EQ(CKTVisualManager::GetDpiPixelStep(nullptr), c.step) << c.dpi;
        PixelCanvas canvas(12, 12, 0xFF000000u);
        DcOf dc(canvas.dc());
        CKTVisualManager::DrawDpiFrame(dc.get(), CRect(1, 1, 11, 11), RGB(255, 0, 0), RGB(0, 0, 255), nullptr);
        // The rectangle is 10 by 10, or 100 pixels. Its outer ring has 100 - 64 = 36 pixels and
        // the next ring 64 - 36 = 28, so a step of 2 paints 64 and leaves 36 for the fill.
        const int frame = c.step == 1 ? 36 : 36 + 28;
        EXPECT_EQ(canvas.count(PixelOf(RGB(255, 0, 0))), frame) << c.dpi << ": a frame of the pixel step's thickness";
        EXPECT_EQ(canvas.count(PixelOf(RGB(0, 0, 255))), 100 - frame) << c.dpi << ": the fill once, inside";

        PixelCanvas untouched(12, 12, 0xFF000000u);
        DcOf dc2(untouched.dc());
        // COLORREF(-1) stands for no colour, so neither frame nor fill is drawn. The second call
        // has real colours but a rectangle of zero width, from 5 to 5.
        CKTVisualManager::DrawDpiFrame(dc2.get(), CRect(1, 1, 11, 11), COLORREF(-1), COLORREF(-1), nullptr);
        CKTVisualManager::DrawDpiFrame(dc2.get(), CRect(5, 5, 5, 9), RGB(255, 0, 0), RGB(0, 0, 255), nullptr);
        EXPECT_TRUE(untouched.rectIs(CRect(0, 0, 12, 12), PixelOf(0))) << c.dpi << ": no colours or an empty rect";
    }
}
