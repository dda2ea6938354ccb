// The toolkit's libraries as the program assembles them: after the window
// library's start-up the seams of the lower libraries are filled; a look
// switch reaches the frames, toolbars and docked panes; a layout goes
// through the registry file and comes back in a second run.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameFixture.h"
#include "platform/afxframe/CControlBar.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/frames/KTShadowSideWnd.h"
#include "toolkit/docking/KTDockingUtilsQueries.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTGaugeLook.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"

// SetUp makes this module the resource handle, so the frame and toolbar resources are loaded from
// it.
HINSTANCE MarlevoResources_frametests();

// A look that fills every bar background in one colour of its own.
class CMarkerLook : public CKTVisualManager {
    // SetDefaultManager is given the runtime class and creates the look from it, which needs
    // dynamic creation.
    DECLARE_DYNCREATE(CMarkerLook)

public:
    // Has to be a colour the base look does not paint; the repaint test checks that before it
    // switches.
    static constexpr COLORREF kMarker = RGB(201, 17, 203);
    void FillBarBackground(CDC* dc, CWnd*, CRect client, CRect fill) override
    {
        // An empty fill rectangle stands for the whole client area.
        if (fill.IsRectEmpty()) fill = client;
        HBRUSH brush = ::CreateSolidBrush(kMarker);
        ::FillRect(dc->GetSafeHdc(), &fill, brush);
        ::DeleteObject(brush);
    }
};
IMPLEMENT_DYNCREATE(CMarkerLook, CKTVisualManager)

// A look whose frames cast drop shadows (the base look's do not).
class CShadowingLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CShadowingLook)

public:
    BOOL IsFrameShadowAllowed() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CShadowingLook, CKTVisualManager)

namespace {

constexpr UINT kMainFrame = 128;
constexpr UINT kInputsToolbar = 165;
constexpr UINT kPaneToolbarImages = 187;
constexpr UINT kPaneId = 0x3001;
// New user toolbars take their control ids from this range. The first gets 1000, which the restore
// test checks.
constexpr UINT kFirstUserToolbar = 1000, kLastUserToolbar = 1003;
constexpr UINT kSaveCommand = 0xE103;
const char* const kSection = "Layout";

// A main frame as the application builds one: a view, a docked toolbar and a
// docked pane, and room for user toolbars.
class AssembledFrame : public CKTFrameWnd {
public:
    // The bars are members, so they live as long as the frame object and are not deleted
    // separately.
    CKTToolBar toolbar;
    CKTDockingControlBar pane;

protected:
    // The order matters: the base class sets the frame up, docking is enabled on the frame before
    // anything docks, and the layout is computed once both bars are in place. Any failure returns
    // -1, which makes window creation fail, and MakeFrame then reports it.
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CKTFrameWnd::OnCreate(cs) == -1) return -1;
        if (!AddPlainView(this)) return -1;
        EnableDockSides(0xF000);
        Impl().SetUserToolbarRange(kFirstUserToolbar, kLastUserToolbar);
        CKTToolBarParams params;
        params.normalId = kPaneToolbarImages;
        // The buttons are loaded only if the toolbar window was created; a failure of either step
        // gives up the frame.
        if (!toolbar.CreateToolBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, AFX_IDW_TOOLBAR) ||
            !toolbar.LoadFromResourceWithParams(kInputsToolbar, params))
            return -1;
        toolbar.EnableDocking(0xF000);
        DockBarAt(&toolbar, 0xE81B);
        if (!DockPaneAtLeft(this, pane, kPaneId)) return -1;
        RecalcLayout();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AssembledFrame, CKTFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// Pixels of the look's marker colour inside a screen rectangle.
int MarkerPixels(const CRect& rect)
{
    // Reads the desktop itself, so it sees what really reached the screen. The right and bottom
    // edges are excluded, and an empty rectangle counts 0.
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) count += marlevo::testkit::HeadlessDesktop::Pixel(x, y) == CMarkerLook::kMarker;
    return count;
}

// Puts the process-wide state the tests touch (resource handle, toolbar globals, current look,
// registry store) into a known condition before each test and back afterwards.
class AssembledToolkitTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_frametests());
        CKTToolBar::CleanUpGlobals();
        CKTVisualManager::SetDefaultManager(nullptr);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A file left by an earlier run would otherwise be read as if the first run of the test
        // had written it.
        std::remove(path.c_str());
    }
    void TearDown() override
    {
        // Normally RunOnTheFile has destroyed the frame by now and the handle is stale. This
        // catches frames made directly by a test and runs that were cut short.
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        CKTVisualManager::SetDefaultManager(nullptr);
        // A failed ASSERT in RunOnTheFile returns before its own detach, so the file is detached
        // here again before it is removed.
        CRegistryStore::Instance().DetachFile();
        CKTToolBar::CleanUpGlobals();
        AfxSetResourceHandle(previousResources);
        std::remove(path.c_str());
        FrameHooksTest::TearDown();
    }

    // Returns null after recording a failure, because an ASSERT cannot be used in a function that
    // returns a value; callers must check the result.
    AssembledFrame* MakeFrame()
    {
        auto* frame = new AssembledFrame;
        if (!frame->LoadFrame(kMainFrame, WS_POPUP | WS_VISIBLE)) {
            ADD_FAILURE() << "the frame did not load";
            return nullptr;
        }
        frameWindow = frame->GetSafeHwnd();
        // Fits inside the 640 x 480 desktop, so the pixels of the whole frame can be read.
        frame->MoveWindow(0, 0, 500, 360);
        return frame;
    }

    // One run of the program on the registry file: the file is read, the
    // run works on the frame, and what the registry holds is written back
    // and forgotten.
    template <class Run>
    void RunOnTheFile(Run run)
    {
        ASSERT_TRUE(CRegistryStore::Instance().AttachFile(path));
        {
            // The workspace lives in an inner scope, so it and the frame are gone before the
            // registry is flushed, and anything they write while closing still reaches the file.
            CKTWorkspace workspace;
            workspace.SetRegistryBase("Settings");
            AssembledFrame* frame = MakeFrame();
            ASSERT_NE(frame, nullptr);
            // An ASSERT inside the run leaves just the lambda, so the frame is still destroyed and
            // the registry still written.
            run(workspace, *frame);
            frame->DestroyWindow();
        }
        ASSERT_TRUE(CRegistryStore::Instance().Flush());
        // Detached before the reset, so that emptying the store is kept apart from the file. After
        // the reset the next run can get its values from the file alone.
        CRegistryStore::Instance().DetachFile();
        CRegistryStore::Instance().Reset();
    }

    HINSTANCE previousResources = nullptr;
    HWND frameWindow = nullptr;
    // The test's name is part of the file name, so tests of this fixture do not share a file.
    const std::string path = std::string(MARLEVO_BINARY_DIR) + "/test-output/assembled-toolkit-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".reg";
};

}  // namespace

TEST_F(AssembledToolkitTest, StartUpLeavesNoSeamOfTheLowerLibrariesEmpty)
{
    const KTCleanUpHooks& cleanUp = KTGetCleanUpHooks();
    // The hooks are listed by name, which cannot notice a member added later. The size check below
    // does: eight pointers for the eight names here.
    for (void (*hook)() : {cleanUp.closeMenuHashHandles, cleanUp.toolBarCleanUpGlobals, cleanUp.commandManagerCleanup,
                           cleanUp.freeKeyboardAccelCache, cleanUp.destroyCurrentLook,
                           cleanUp.freeLook2007StyleResources, cleanUp.stopMenuSounds, cleanUp.deleteToolkitWorkspace})
        EXPECT_NE(hook, nullptr);
    EXPECT_EQ(sizeof(KTCleanUpHooks), 8 * sizeof(void (*)())) << "a new entry belongs in the list above";
    EXPECT_NE(KTGetLookColorChangeHandler(), nullptr) << "the looks hear of system colour changes";

    EXPECT_NE(dynamic_cast<CKTDockingUtilsQueries*>(&KTGetDockingQueries()), nullptr) << "docking answers the utilities";
    EXPECT_NE(KTGetActivePopupMenuQuery(), nullptr);
    // Neither object gets a window, so the answer has to come from the object's class and not from
    // a handle.
    CKTRibbonBar ribbon;
    CWnd plain;
    EXPECT_TRUE(KTGetDockingQueries().IsRibbonBar(&ribbon));
    EXPECT_FALSE(KTGetDockingQueries().IsRibbonBar(&plain));

    // The global data tells the main window's top-level frame about changes.
    AssembledFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // The main window is process-wide state. It is put back because the frame set here is
    // destroyed in TearDown while the application object is still alive.
    CWnd* const previousMain = app.m_pMainWnd;
    app.m_pMainWnd = nullptr;
    EXPECT_EQ(KTGetTopLevelFrame(), nullptr) << "no main window yet";
    app.m_pMainWnd = frame;
    EXPECT_EQ(KTGetTopLevelFrame(), frame->GetSafeHwnd());
    app.m_pMainWnd = previousMain;

    // Gauges that follow the look ask the current look.
    class CountingLook : public CKTVisualManager {
    public:
        void GetCircularGaugeColors(CKTCircularGaugeColors& colors) override
        {
            // Counts and passes on, so the colours are still filled in by the base look.
            ++asked;
            CKTVisualManager::GetCircularGaugeColors(colors);
        }
        int asked = 0;
    };
    // Constructing a look makes it the current one once the old one is gone. FillCircular is
    // handed just the colours and has to find the look by itself, exactly once.
    CKTVisualManager::DestroyCurrent();
    auto* look = new CountingLook;
    CKTCircularGaugeColors colors;
    KTGaugeLook::FillCircular(colors);
    EXPECT_EQ(look->asked, 1);
    // This look was made with new and not by SetDefaultManager, so the test deletes it; TearDown
    // then installs the base look again.
    delete look;
}

TEST_F(AssembledToolkitTest, ALookSwitchRepaintsTheFrameItsToolbarAndItsDockedPane)
{
    AssembledFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // Everything is painted under the base look first. Without that the marker count of zero below
    // would also hold for a screen on which nothing had been drawn.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PumpUntilIdle();
    CRect frameRect, barRect, paneRect;
    frame->GetWindowRect(frameRect);
    frame->toolbar.GetWindowRect(barRect);
    frame->pane.GetWindowRect(paneRect);  // the pane paints its frame and caption through the look
    ASSERT_TRUE(frame->pane.IsVisible());
    // The frame's own dock site: the top row to the right of the toolbar.
    const CRect dockRow(barRect.right, barRect.top, frameRect.right, barRect.bottom);
    ASSERT_FALSE(dockRow.IsRectEmpty());
    ASSERT_FALSE(paneRect.IsRectEmpty());
    // With zero marker pixels in each area beforehand, a single one after the switch proves that
    // the area was painted by the new look.
    for (const CRect& rect : {dockRow, barRect, paneRect}) ASSERT_EQ(MarkerPixels(rect), 0) << "the base look";

    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CMarkerLook));
    // No redraw is asked for here: the switch itself has to invalidate the windows, and pumping
    // just delivers the paint messages.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_GT(MarkerPixels(dockRow), 0) << "the frame's dock site";
    EXPECT_GT(MarkerPixels(barRect), 0) << "the toolbar";
    EXPECT_GT(MarkerPixels(paneRect), 0) << "the docked pane";
}

// The first run hides the pane and makes a user toolbar; the second starts with a new frame in its
// default layout, and both changes have to come from the file.
TEST_F(AssembledToolkitTest, AHiddenPaneAndAUserToolbarComeBackFromTheRegistryFile)
{
    RunOnTheFile([&](CKTWorkspace& workspace, AssembledFrame& frame) {
        frame.ShowControlBar(&frame.pane, FALSE, FALSE, FALSE);
        ASSERT_FALSE(frame.pane.IsVisible());
        // The frame answers the create message with a pointer to the new toolbar, carried in the
        // message result, or zero when none was made. The name travels in lParam.
        auto* mine = reinterpret_cast<CKTToolBar*>(
            frame.SendMessage(CKTToolBar::MessageCreate(), 0, reinterpret_cast<LPARAM>("Mine")));
        ASSERT_NE(mine, nullptr);
        // The toolbar keeps a copy, so a temporary button will do.
        mine->InsertButtonCopy(CKTToolbarButton(kSaveCommand, -1, "Save"));
        EXPECT_TRUE(workspace.SaveStateFor(&frame, kSection));
    });
    ASSERT_TRUE(std::filesystem::exists(path)) << "the first run wrote the file";

    RunOnTheFile([&](CKTWorkspace& workspace, AssembledFrame& frame) {
        // A new frame shows its pane, so the pane found hidden after loading was hidden by the
        // saved state.
        ASSERT_TRUE(frame.pane.IsVisible()) << "shown when it is made";
        EXPECT_TRUE(workspace.LoadStateFor(&frame, kSection));
        EXPECT_FALSE(frame.pane.IsVisible()) << "the pane stays hidden";
        const auto& bars = frame.Impl().UserToolbars();
        ASSERT_EQ(bars.size(), 1u) << "the user toolbar came back";
        ASSERT_TRUE(::IsWindow(bars[0]->GetSafeHwnd()));
        EXPECT_EQ(bars[0]->GetDlgCtrlID(), static_cast<int>(kFirstUserToolbar));
        ASSERT_EQ(bars[0]->GetCount(), 1);
        EXPECT_EQ(bars[0]->GetButton(0)->m_nID, kSaveCommand);
        CString name;
        bars[0]->GetWindowText(name);
        EXPECT_EQ(name, CString("Mine"));
    });
}

namespace {

// A class-library bar of the frame: its visibility goes into the class
// library's dock state.
class ClassicBar : public CControlBar {
public:
    // A width of 32767 is the usual way for a class-library bar to ask for all the room there is;
    // the height is fixed at 20.
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(32767, 20); }
};

// A rebar with two toolbars in its bands and a class-library bar, made the
// same way in both runs.
struct RebarParts {
    CKTReBar rebar;
    CKTToolBar bars[2];
    ClassicBar classic;

    bool Make(CFrameWnd& frame)
    {
        if (!rebar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81D)) return false;
        for (int i = 0; i < 2; ++i) {
            // The two ids, 0xE830 and 0xE831, later tell which toolbar sits in which band.
            if (!bars[i].CreateToolBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE830 + static_cast<UINT>(i)))
                return false;
            bars[i].MoveWindow(0, 0, 60, 22);
            if (!rebar.AddBar(&bars[i])) return false;
        }
        return classic.CreateEx(0, AfxRegisterWndClass(0), "classic", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                                CRect(0, 0, 100, 20), &frame, 0xE840) != FALSE;
    }
    // The parts are locals of the run, and the frame is destroyed only after the run returns.
    // Their windows therefore go here while the objects still exist, the toolbars before the rebar
    // that holds them.
    void Destroy()
    {
        classic.DestroyWindow();
        for (CKTToolBar& bar : bars) bar.DestroyWindow();
        rebar.DestroyWindow();
    }
    UINT BandChildId(int index) const { return static_cast<UINT>(::GetDlgCtrlID(rebar.GetBandChild(index))); }
    UINT BandWidth(int index) const
    {
        REBARBANDINFOA band;
        // A failed query counts as width 0, which no check expects.
        return rebar.GetBandInfo(index, band, RBBIM_SIZE) ? band.cx : 0;
    }
};

}  // namespace

TEST_F(AssembledToolkitTest, RebarBandsAndTheClassLibrarysDockStateComeBackFromTheRegistryFile)
{
    RunOnTheFile([&](CKTWorkspace& workspace, AssembledFrame& frame) {
        RebarParts parts;
        ASSERT_TRUE(parts.Make(frame));
        // The user swaps the bands, widens one, locks the rebar and hides the classic bar.
        ASSERT_TRUE(parts.rebar.SendMessage(RB_MOVEBAND, 1, 0));
        REBARBANDINFOA band{};
        // The control goes by cbSize to tell which layout of the structure it is given, and the
        // mask limits the change to the width.
        band.cbSize = sizeof band;
        band.fMask = RBBIM_SIZE;
        band.cx = 140;
        // Band 0 is now the toolbar 0xE831, because the bands were swapped first. The second run
        // therefore expects both that id and the width of 140 at index 0.
        parts.rebar.SendMessage(RB_SETBANDINFOA, 0, reinterpret_cast<LPARAM>(&band));
        parts.rebar.LockBars(TRUE);
        parts.classic.ShowWindow(SW_HIDE);
        // Saved while the parts still exist; after Destroy there would be no bands to read.
        EXPECT_TRUE(workspace.SaveStateFor(&frame, kSection));
        parts.Destroy();
    });
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The number in the rebar's key is its control id in decimal: 0xE81D is 59421. The two
    // ControlBars keys belong to the class library's dock state.
    for (const char* key : {"\\Layout\\RUDRebar-59421]", "\\Layout\\ControlBars-Summary]", "\\Layout\\ControlBars-Bar0]"})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    RunOnTheFile([&](CKTWorkspace& workspace, AssembledFrame& frame) {
        RebarParts parts;
        ASSERT_TRUE(parts.Make(frame));
        // The bands start in the order they were added and the classic bar starts visible, so the
        // changes seen after loading come from the file.
        ASSERT_EQ(parts.BandChildId(0), 0xE830u);
        ASSERT_TRUE(parts.classic.IsWindowVisible());
        EXPECT_TRUE(workspace.LoadStateFor(&frame, kSection));
        EXPECT_EQ(parts.BandChildId(0), 0xE831u) << "the bands come back in the user's order";
        EXPECT_EQ(parts.BandChildId(1), 0xE830u);
        EXPECT_EQ(parts.BandWidth(0), 140u);
        EXPECT_TRUE(parts.rebar.IsLocked());
        EXPECT_FALSE(parts.classic.IsWindowVisible()) << "the class library's dock state hides it again";
        parts.Destroy();
    });
}

TEST_F(AssembledToolkitTest, AFloatingPaneCastsAFourSidedShadow)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CShadowingLook));
    struct BaseLookAfter {
        // A destructor puts the base look back, so this also happens when an ASSERT leaves the
        // test early.
        ~BaseLookAfter() { CKTVisualManager::SetDefaultManager(nullptr); }
    } restore;
    AssembledFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->pane.FloatBar(CRect(200, 120, 360, 260), kDockShow, TRUE));
    marlevo::testkit::PumpUntilIdle();
    CKTMiniFrameWnd* mini = frame->pane.GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    CKTShadowManager* shadow = mini->GetShadow();
    ASSERT_NE(shadow, nullptr) << "under a shadowing look the program gives floating frames their shadow";
    CRect window;
    // The floating window is measured and not assumed to equal the rectangle passed to FloatBar.
    mini->GetWindowRect(window);
    for (int side = 0; side < 4; ++side) {
        CKTShadowSideWnd* sideWindow = shadow->GetSide(side);
        ASSERT_NE(sideWindow, nullptr);
        EXPECT_TRUE(sideWindow->IsWindowVisible()) << side;
        // The shadow windows must be owned by the floating frame: Windows keeps owned windows
        // above their owner and destroys them with it.
        EXPECT_EQ(::GetWindow(sideWindow->GetSafeHwnd(), GW_OWNER), mini->GetSafeHwnd());
    }
    CRect bottom;
    shadow->GetSide(CKTShadowSideWnd::kBottom)->GetWindowRect(bottom);
    // A window's bottom edge is exclusive, so equal values mean that the shadow starts on the
    // first row below the frame, with neither gap nor overlap.
    EXPECT_EQ(bottom.top, window.bottom);
}
