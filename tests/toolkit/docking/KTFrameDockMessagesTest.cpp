// The toolkit frame's messages that reach its dock manager, its look and the
// global data: idle updates of floating toolbars, the application's
// activation with floating frames, live sizing, theme and power changes,
// print preview, closable bars and removing a bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FloatingFixture.h"
#include "platform/afxframe/CPrintPreviewState.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/gdi/UserDraw.h"
#include "platform/testkit/WindowTree.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace dockingtest {
namespace {

// DockToolbar adds the two commands in this order, so button 0 of each test toolbar is the
// disabled command and button 1 the enabled one.
constexpr UINT kDisabledCommand = 0x8101;
constexpr UINT kEnabledCommand = 0x8102;
constexpr UINT kThemeChanged = 0x031A;
constexpr UINT kPowerBroadcast = 0x0218;

// A frame whose command handlers disable one command and enable another.
class CommandFrame : public TestFrame {
protected:
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateEnabled(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

// The map names TestFrame as its base, so a message with no entry here still reaches the handlers
// of the plain test frame.
BEGIN_MESSAGE_MAP(CommandFrame, TestFrame)
    ON_UPDATE_COMMAND_UI(kDisabledCommand, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kEnabledCommand, OnUpdateEnabled)
END_MESSAGE_MAP()

// A look that counts how often it derives its colours again.
// A look that counts how often it was made (the resume makes it anew).
class ResumeCountingLook : public CKTVisualManager {
    DECLARE_DYNCREATE(ResumeCountingLook)

public:
    ResumeCountingLook() { ++made; }
    // Static, because the object counted is itself replaced on a resume. Nothing sets it back to
    // zero, so a test has to compare with a value it read earlier.
    static int made;
};
int ResumeCountingLook::made = 0;
IMPLEMENT_DYNCREATE(ResumeCountingLook, CKTVisualManager)

class CountingColorsLook : public CKTVisualManager {
public:
    void UpdateColors() override
    {
        ++updates;
        CKTVisualManager::UpdateColors();
    }
    int updates = 0;
};

class FrameDockMessagesTest : public FloatingTest {
protected:
    void SetUp() override
    {
        // Calls the docking fixture's set-up directly and not FloatingTest's, because the steps
        // below save the docking mode themselves and put a CommandFrame in place of the usual
        // frame. The mode has to be read before the next line changes it.
        DockingTest::SetUp();
        savedMode = CKTDockManager::GetDockingMode();
        CKTDockManager::SetDockingMode(kDockModeStandard);
        commandFrame = new CommandFrame;
        ASSERT_TRUE(commandFrame->Make(CRect(0, 0, 640, 480)));
        frames.push_back(commandFrame);
        ASSERT_TRUE(commandFrame->dockManager.EnableDockSides(0xF000));
        // The inherited pointer now names the command frame, so messages a test sends through
        // frame meet the two update handlers above.
        frame = commandFrame;
    }
    void TearDown() override
    {
        // The switch is static and outlives a test. One test turns it off, and setting it here
        // puts it back even when an assertion ends that test early.
        CKTDockManager::s_hideAllBarsInPreview = TRUE;
        FloatingTest::TearDown();
    }

    // A toolbar with the two commands docked at the top, with the style bits given.
    CKTToolBar* DockToolbar(UINT id, DWORD extraStyle = 0)
    {
        toolbars.push_back(std::make_unique<CKTToolBar>());
        CKTToolBar* bar = toolbars.back().get();
        // Checks with EXPECT and not ASSERT, since a fatal assertion returns without a value and
        // so cannot stand in a function that returns a pointer.
        EXPECT_TRUE(bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | extraStyle, id));
        const UINT ids[] = {kDisabledCommand, kEnabledCommand};
        EXPECT_TRUE(bar->SetButtonsFromIds(ids, 2));
        bar->SetControlBarStyle(kBarCanFloat);
        bar->EnableDocking(kBarAlignAny);
        frame->dockManager.DockBarAt(bar, AFX_IDW_DOCKBAR_TOP, nullptr);
        return bar;
    }
    CKTToolBar* FloatToolbar(UINT id, const CRect& at)
    {
        CKTToolBar* bar = DockToolbar(id);
        EXPECT_TRUE(bar->FloatBar(at, kDockShow, TRUE));
        EXPECT_NE(bar->GetParentMiniFrame(), nullptr);
        return bar;
    }
    // Reads the window's own visible bit and ignores its parents, unlike IsWindowVisible. A
    // toolbar inside a hidden dock bar can still count as shown here. A null window counts as not
    // shown.
    static bool Shown(CWnd* window) { return window != nullptr && (window->GetStyle() & WS_VISIBLE) != 0; }

    CommandFrame* commandFrame = nullptr;
    // Owns the toolbars. Each one is allocated separately, so the plain pointers handed to the
    // tests stay good when the vector grows.
    std::vector<std::unique_ptr<CKTToolBar>> toolbars;
};

TEST_F(FrameDockMessagesTest, AnIdleUpdateReachesTheButtonsOfAFloatingToolbar)
{
    CKTToolBar* bar = FloatToolbar(0xE820, CRect(300, 200, 420, 240));
    // The button has to start enabled, or the check after the idle update would pass without the
    // update doing anything.
    ASSERT_EQ(bar->GetButtonStyle(0) & CKTToolbarButton::kDisabled, 0u);
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_NE(bar->GetButtonStyle(0) & CKTToolbarButton::kDisabled, 0u) << "its handler disables the command";
    EXPECT_EQ(bar->GetButtonStyle(1) & CKTToolbarButton::kDisabled, 0u);
}

TEST_F(FrameDockMessagesTest, DeactivatingTheApplicationHidesFloatingToolbarsOnly)
{
    CKTToolBar* bar = FloatToolbar(0xE820, CRect(300, 200, 420, 240));
    Pane* pane = MakePane("Log", 0x3010, CSize(150, 120), CBRS_LEFT);
    ASSERT_TRUE(pane->FloatBar(CRect(100, 150, 260, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* barFrame = bar->GetParentMiniFrame();
    CKTMiniFrameWnd* paneFrame = pane->GetParentMiniFrame();
    ASSERT_NE(barFrame, nullptr);
    ASSERT_NE(paneFrame, nullptr);
    // Goes through hide, show and hide again. The pane's frame stays shown throughout, and the
    // last step leaves the toolbar's frame hidden, which the part after the loop starts from.
    const struct {
        BOOL active;
        bool barShown, paneShown;
    } steps[] = {{FALSE, false, true}, {TRUE, true, true}, {FALSE, false, true}};
    for (const auto& step : steps) {
        frame->SendMessage(WM_ACTIVATEAPP, step.active, 0);
        EXPECT_EQ(Shown(barFrame), step.barShown) << "active " << step.active;
        EXPECT_EQ(Shown(paneFrame), step.paneShown) << "active " << step.active;
    }
    // The toolbar leaves its hidden floating frame meanwhile: the empty frame stays hidden.
    const HWND emptied = barFrame->GetSafeHwnd();
    bar->DestroyWindow();
    // The floating frame's window must still exist at this point: IsWindowVisible answers FALSE
    // for a destroyed window too, and the last check would then prove nothing about the
    // activation.
    ASSERT_TRUE(::IsWindow(emptied));
    frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_FALSE(::IsWindowVisible(emptied));
}

TEST_F(FrameDockMessagesTest, LiveSizingLaysTheDockedPanesOut)
{
    Pane* pane = MakePane("Log", 0x3010, CSize(150, 120), CBRS_LEFT);
    frame->RecalcLayout();
    const int before = WindowRect(pane).Height();
    {
        // The frame grows while no layout runs, as the system sizes it during a drag.
        KTDocking::ScopedSwitch suppress(&KTDocking::Switches::layoutSuppressed, TRUE);
        // Takes the frame from 480 to 400 high at the same width. The switch above ends with this
        // block, before WM_SIZING is sent, so the layout is free to run again by then.
        frame->SetWindowPos(nullptr, 0, 0, 640, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The pane still has its old height, which shows that the later change comes from the sizing
    // message and not from SetWindowPos.
    ASSERT_EQ(WindowRect(pane).Height(), before);
    RECT dragged = {0, 0, 640, 400};
    // WM_SIZING carries a pointer to the dragged rectangle. SendMessage returns after the message
    // is handled, so a local variable lives long enough. The pane then loses the same 480 - 400 =
    // 80 pixels as the frame.
    frame->SendMessage(WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&dragged));
    EXPECT_EQ(WindowRect(pane).Height(), before - 80) << "the docked pane follows the new height";
}

TEST_F(FrameDockMessagesTest, AThemeChangeRefreshesTheLooksColours)
{
    // Clears the current look first. Constructing the new one is enough to make it current, as the
    // assertion shows, and the DestroyCurrent at the end keeps it from reaching the next test.
    CKTVisualManager::DestroyCurrent();
    auto* look = new CountingColorsLook;
    ASSERT_EQ(CKTVisualManager::Current(), look);
    const int before = look->updates;
    frame->SendMessage(kThemeChanged);
    EXPECT_EQ(look->updates, before + 1);
    CKTVisualManager::DestroyCurrent();
}

TEST_F(FrameDockMessagesTest, AResumeFromSuspendReadsTheSystemColoursAgain)
{
    const COLORREF original = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF changed = RGB(12, 34, 56);
    const INT element = COLOR_BTNFACE;
    const struct {
        WPARAM event;
        COLORREF face;
    } rows[] = {{4, original}, {7, changed}};  // a suspend notice changes nothing; the resume does
    // Makes the cached face colour equal to the system's before the system colour is changed. The
    // first row then expects the old value, which proves that neither SetSysColors nor event 4
    // refreshes the cache; event 7 has to read the new one.
    globalData.UpdateSysColors();
    ASSERT_TRUE(::SetSysColors(1, &element, &changed));
    for (const auto& row : rows) {
        frame->SendMessage(kPowerBroadcast, row.event);
        EXPECT_EQ(globalData.clrBtnFace, row.face) << "event " << row.event;
    }
    ::SetSysColors(1, &element, &original);
    // The system colour has just been put back; the cached copy has to follow, since both are
    // shared with the tests that run later.
    globalData.UpdateSysColors();
}

TEST_F(FrameDockMessagesTest, AResumeFromSuspendMakesTheChosenLookAnew)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(ResumeCountingLook));
    ASSERT_NE(dynamic_cast<ResumeCountingLook*>(CKTVisualManager::Current()), nullptr);
    // Read after Current() has made the look, so that first creation is not counted. The suspend
    // must leave the number as it is and the resume must raise it by exactly one.
    const int made = ResumeCountingLook::made;
    frame->SendMessage(kPowerBroadcast, 4);
    EXPECT_EQ(ResumeCountingLook::made, made) << "a suspend notice keeps the look";
    frame->SendMessage(kPowerBroadcast, 7);
    EXPECT_NE(dynamic_cast<ResumeCountingLook*>(CKTVisualManager::Current()), nullptr);
    EXPECT_EQ(ResumeCountingLook::made, made + 1);
    // The default class is reset before the look is destroyed, so that a look asked for later is
    // not made from the counting class again.
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent();
}

TEST_F(FrameDockMessagesTest, RemoveBarTakesTheBarOutOfTheDockManager)
{
    FixedBar* bar = MakeBar(frame, 0xE830, 60, 20);
    ASSERT_TRUE(frame->RegisterBar(bar));
    // Searches the manager's list afresh on each call, so the same lambda serves before and after
    // the removal.
    const auto listed = [&] {
        const auto& bars = frame->dockManager.Bars();
        return std::find(bars.begin(), bars.end(), bar) != bars.end();
    };
    ASSERT_TRUE(listed());
    frame->RemoveBar(bar);
    EXPECT_FALSE(listed());
}

// A print preview hides what allows it and brings back exactly that.
TEST_F(FrameDockMessagesTest, APrintPreviewHidesTheBarsAndBringsBackExactlyThose)
{
    DockToolbar(0xE820);
    CKTToolBar* hidden = DockToolbar(0xE821);
    frame->ShowControlBar(hidden, FALSE, FALSE, FALSE);
    MakePane("Log", 0x3010, CSize(150, 120), CBRS_LEFT);
    CKTToolBar* floating = FloatToolbar(0xE822, CRect(300, 200, 420, 240));
    // Settles the layout before the first dump. The tree is compared as text after the preview, so
    // a layout still due would show up as a difference.
    frame->RecalcLayout();
    CKTMiniFrameWnd* mini = floating->GetParentMiniFrame();
    const std::string before = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());

    CPrintPreviewState state;
    frame->OnSetPreviewMode(TRUE, &state);
    const std::string during = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());
    // Makes sure the preview changed something; without this, a preview that did nothing would
    // pass the comparison at the end.
    EXPECT_NE(during, before);
    for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        EXPECT_FALSE(::IsWindowVisible(child)) << "no bar shows during the preview\n" << during;
    // The loop walks the frame's direct children, so the floating frame is checked through its own
    // pointer.
    EXPECT_FALSE(Shown(mini));

    frame->OnSetPreviewMode(FALSE, &state);
    EXPECT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()), before);
    EXPECT_TRUE(Shown(mini));
    EXPECT_FALSE(Shown(hidden)) << "a bar hidden before the preview stays hidden";
}

TEST_F(FrameDockMessagesTest, WithoutHideAllPanesSlidersAndFloatingFramesStay)
{
    CKTDockManager::s_hideAllBarsInPreview = FALSE;
    CKTToolBar* docked = DockToolbar(0xE820);
    Pane* pane = MakePane("Log", 0x3010, CSize(150, 120), CBRS_LEFT);
    CKTToolBar* floating = FloatToolbar(0xE822, CRect(300, 200, 420, 240));
    CKTSlider* slider = pane->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    CPrintPreviewState state;
    frame->OnSetPreviewMode(TRUE, &state);
    // IsWindowVisible takes the parents into account, so hiding the dock bar is enough to make the
    // toolbar invisible. Shown would look at the toolbar's own bit alone.
    EXPECT_FALSE(docked->IsWindowVisible()) << "its dock bar hides";
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(slider->IsWindowVisible());
    EXPECT_TRUE(Shown(floating->GetParentMiniFrame()));
    frame->OnSetPreviewMode(FALSE, &state);
    EXPECT_TRUE(docked->IsWindowVisible());
}

TEST_F(FrameDockMessagesTest, ClosingDuringAPreviewEndsThePreviewAndKeepsTheFrame)
{
    frame->ClosePrintPreview();
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd())) << "outside a preview nothing happens";
    EXPECT_FALSE(frame->m_bClosing);

    CPrintPreviewState state;
    frame->OnSetPreviewMode(TRUE, &state);
    // During the preview the frame is its own preview frame. ClosePrintPreview finds it set,
    // clears it and leaves the window alive, whereas the call before the preview found nothing to
    // end.
    ASSERT_EQ(frame->m_pPrintPreviewFrame, frame);
    frame->ClosePrintPreview();
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    EXPECT_EQ(frame->m_pPrintPreviewFrame, nullptr) << "the preview was told to close";
    EXPECT_FALSE(frame->m_bClosing);
    frame->OnSetPreviewMode(FALSE, &state);
}

TEST_F(FrameDockMessagesTest, ClosableBarsHideAndComeBackInPlace)
{
    CKTToolBar* closable = DockToolbar(0xE820, CBRS_HIDE_INPLACE);
    CKTToolBar* kept = DockToolbar(0xE821);
    // The bit is cleared by hand, so the test does not depend on the style a toolbar gets when it
    // is created.
    kept->SetBarStyle(kept->GetBarStyle() & ~CBRS_HIDE_INPLACE);  // a bar that stays in place
    // Closable as well, but hidden before the closable bars are. Showing them again must remember
    // which bars it hid itself, not simply show each bar that has the style.
    CKTToolBar* closedBefore = DockToolbar(0xE822, CBRS_HIDE_INPLACE);
    frame->ShowControlBar(closedBefore, FALSE, FALSE, FALSE);
    ASSERT_NE(closable->GetBarStyle() & CBRS_HIDE_INPLACE, 0u);
    frame->ShowClosableBars(FALSE);
    EXPECT_FALSE(Shown(closable));
    EXPECT_TRUE(Shown(kept));
    frame->ShowClosableBars(TRUE);
    EXPECT_TRUE(Shown(closable));
    EXPECT_TRUE(Shown(kept));
    EXPECT_FALSE(Shown(closedBefore)) << "only what was hidden comes back";
}

}  // namespace
}  // namespace dockingtest
