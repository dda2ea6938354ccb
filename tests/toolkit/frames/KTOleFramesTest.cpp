// The toolkit's server frames: bar commands without their bar fall
// through, the remembered in-place frame goes back to the one active
// before, a view's double click reaches the active in-place frame, the
// container frame's idle update reaches its floating frames' windows, and
// the docking, frame-implementation and popup lookups know the classes; the
// context-help mode with the toolbars' mouse hook, and the container frame
// dropping toolbars whose windows went from the list of all toolbars.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "FrameFixture.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CCmdUI.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTStatusBar.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTOleCntrFrameWnd.h"
#include "toolkit/frames/KTOleDocIPFrameWnd.h"
#include "toolkit/frames/KTOleIPFrameWnd.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTMouseManager.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

constexpr UINT kDoubleClickCommand = 32771;

// An in-place frame that records the commands it is sent.
template <class Frame>
class RecordingInPlace : public Frame {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The high word is the notification code, which is 0 for a menu command, so control
        // notifications with another code are left out. The command still goes on to the real
        // frame class, whose behaviour is under test.
        if (HIWORD(wParam) == 0) commands.push_back(LOWORD(wParam));
        return Frame::OnCommand(wParam, lParam);
    }
};

// Stands in for a view's ordinary main frame. It records each command and returns TRUE without
// calling the base class, so nothing further happens with it.
class MainFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// Records the idle updates that reach it and their wParam.
class IdleWindow : public CWnd {
public:
    std::vector<WPARAM> updates;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_IDLEUPDATECMDUI) updates.push_back(wParam);
        // Recording does not swallow the message; CWnd still handles it.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a container window with two live in-place frames, one of each toolkit class, so
// the same steps can be run on both. Activation is played by sending WM_ACTIVATE by hand through
// Activate.
class OleFramesTest : public FrameHooksTest {
protected:
    // A plain member, so its window has to be destroyed in TearDown; the two frames are heap
    // objects that delete themselves with their windows.
    CWnd host;
    RecordingInPlace<CKTOleIPFrameWnd>* item = nullptr;
    RecordingInPlace<CKTOleDocIPFrameWnd>* document = nullptr;

    void SetUp() override
    {
        FrameHooksTest::SetUp();
        // In-place frames are windows inside the container's window.
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Container", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(0, 0, 400, 300), nullptr, 0));
        item = new RecordingInPlace<CKTOleIPFrameWnd>;  // delete themselves with their windows
        document = new RecordingInPlace<CKTOleDocIPFrameWnd>;
        ASSERT_TRUE(item->Create(nullptr, "Item", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host));
        ASSERT_TRUE(document->Create(nullptr, "Document", WS_CHILD | WS_VISIBLE, CRect(20, 20, 320, 220), &host));
    }
    void TearDown() override
    {
        // The frames are children of host and are destroyed before it, each through its own
        // object.
        for (CFrameWnd* frame : std::vector<CFrameWnd*>{item, document}) {
            if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        }
        if (::IsWindow(host.GetSafeHwnd())) host.DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
        FrameHooksTest::TearDown();
    }
    // The state goes into wParam and the other window of the switch into lParam, as WM_ACTIVATE
    // defines them. The system sends this message to top-level windows, so for these child frames
    // the test has to send it itself.
    static void Activate(CFrameWnd* frame, UINT state, CFrameWnd* other = nullptr)
    {
        frame->SendMessage(WM_ACTIVATE, state, reinterpret_cast<LPARAM>(other != nullptr ? other->GetSafeHwnd() : nullptr));
    }
};

TEST_F(OleFramesTest, BarCommandsToggleTheirBarAndFallThroughWithoutOne)
{
    for (CFrameWnd* frame : std::vector<CFrameWnd*>{item, document}) {
        // FALSE means the command was not handled, which lets it travel on to other targets. The
        // update request below must fall through in the same way.
        EXPECT_FALSE(frame->OnCmdMsg(ID_VIEW_STATUS_BAR, CN_COMMAND, nullptr, nullptr)) << "no status bar: unhandled";
        CCmdUI probe;
        probe.m_nID = ID_VIEW_STATUS_BAR;
        EXPECT_FALSE(frame->OnCmdMsg(ID_VIEW_STATUS_BAR, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    }
    CKTStatusBar bar;
    ASSERT_TRUE(bar.Create(item));
    // The bar is registered with item alone. The first command then hides it and the second shows
    // it again, and both report that they were handled.
    item->RegisterBar(&bar);
    EXPECT_TRUE(item->OnCmdMsg(ID_VIEW_STATUS_BAR, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_TRUE(item->OnCmdMsg(ID_VIEW_STATUS_BAR, CN_COMMAND, nullptr, nullptr));
    // Reads the bar's own style bit, which does not depend on whether its parents are visible, as
    // IsWindowVisible does.
    EXPECT_NE(bar.GetStyle() & WS_VISIBLE, 0u);
    // The bar is a local, so it is taken off the frame's list before it goes out of scope.
    item->RemoveBar(&bar);
}

TEST_F(OleFramesTest, DeactivatingOneInPlaceFrameAfterAnotherHandsTheRememberedFrameBack)
{
    // The remembered frame is shared state outside the fixture. The test starts from null, so what
    // it sees below comes from its own activations.
    ASSERT_EQ(KTGetLastInPlaceFrame(), nullptr);
    Activate(item, WA_ACTIVE);
    EXPECT_EQ(KTGetLastInPlaceFrame(), item);
    EXPECT_EQ(KTGetTopLevelFrameRecord(), item);
    Activate(document, WA_ACTIVE, item);
    EXPECT_EQ(KTGetLastInPlaceFrame(), document);
    // This handle is the way back: document keeps item's window here while it is the active one.
    EXPECT_EQ(document->m_hwndLastTopLevelFrame, item->GetSafeHwnd());
    // The steps unwind like a stack: item, then document on top of item; document's deactivation
    // uncovers item, and item's own deactivation leaves null because nothing was active before it.
    Activate(document, WA_INACTIVE, item);
    EXPECT_EQ(KTGetLastInPlaceFrame(), item) << "handed back to the earlier frame";
    EXPECT_EQ(KTGetTopLevelFrameRecord(), item);
    Activate(item, WA_INACTIVE);
    EXPECT_EQ(KTGetLastInPlaceFrame(), nullptr);
    EXPECT_EQ(KTGetTopLevelFrameRecord(), nullptr);
}

TEST_F(OleFramesTest, AViewDoubleClickSendsItsCommandToTheActiveInPlaceFrame)
{
    auto* main = new MainFrame;  // deletes itself with its window
    ASSERT_TRUE(main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CWnd view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), main, 1));
    CKTWorkspace workspace;
    CKTMouseManager mouse;
    // The 1 is the key that joins the two sides: the command is stored under it here, and
    // OnViewDoubleClick below passes the same number.
    mouse.SetCommandForView(1, kDoubleClickCommand);

    Activate(item, WA_ACTIVE);
    EXPECT_TRUE(workspace.OnViewDoubleClick(&view, 1));
    // Exactly one command, and none for main: the active in-place frame takes precedence over the
    // frame that owns the view.
    EXPECT_EQ(item->commands, std::vector<UINT>({kDoubleClickCommand}));
    EXPECT_TRUE(main->commands.empty());
    Activate(item, WA_INACTIVE);
    EXPECT_TRUE(workspace.OnViewDoubleClick(&view, 1));
    EXPECT_EQ(main->commands, std::vector<UINT>({kDoubleClickCommand})) << "no in-place frame: the view's own frame";
    // The view is a local inside main, so its window goes first, while its parent still exists.
    view.DestroyWindow();
    main->DestroyWindow();
}

TEST_F(OleFramesTest, TheContainerFramesIdleUpdateReachesItsFloatingFramesWindows)
{
    auto* plain = new COleCntrFrameWnd;
    ASSERT_TRUE(plain->Create(nullptr, "Container", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    // Saved now because OnCreateControlBars moves the window to another C++ object. The plain
    // pointer is not used after that; the handle proves below that the window itself stayed the
    // same.
    const HWND window = plain->GetSafeHwnd();
    ASSERT_TRUE(item->OnCreateControlBars(plain));  // takes the window over
    CKTOleCntrFrameWnd* container = item->GetContainerFrame();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetSafeHwnd(), window);
    EXPECT_EQ(KTDocking::DockManagerOf(container), &container->DockManager());
    EXPECT_EQ(container->DockManager().GetDockSite(), container);

    auto* floating = new CKTMiniFrameWnd;  // deletes itself with its window
    // The result is kept instead of asserted, so that a failure still reaches
    // container->DestroyWindow() at the end. EXPECT_TRUE(made) reports it there.
    const BOOL made = floating->CreateFrame("Floating", WS_POPUP | WS_CAPTION, CRect(50, 50, 200, 150), container);
    CWnd holder;
    IdleWindow inner;
    if (made) {
        // Creating the floating frame with container as its parent is enough to enter it in the
        // container's dock manager.
        EXPECT_EQ(container->DockManager().MiniFrames(), std::vector<CKTMiniFrameWnd*>({floating}));
        EXPECT_TRUE(holder.Create(AfxRegisterWndClass(0), "holder", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50),
                                  floating, 1));
        // A window two levels below the floating frame: the update has to go down through holder,
        // not just to direct children.
        EXPECT_TRUE(inner.Create(AfxRegisterWndClass(0), "inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &holder, 2));
        // FALSE is sent to item, but inner records a single TRUE. The update that arrives is
        // therefore a new one made on the way down and not the sent message passed along.
        item->SendMessage(WM_IDLEUPDATECMDUI, FALSE, 0);
        EXPECT_EQ(inner.updates, std::vector<WPARAM>({TRUE})) << "through the in-place frame to the container";
        // Innermost first: inner and holder are locals, so their windows are closed through their
        // own objects before the floating frame deletes itself.
        inner.DestroyWindow();
        holder.DestroyWindow();
        floating->DestroyWindow();
    }
    EXPECT_TRUE(made);
    container->DestroyWindow();  // deletes itself
}

TEST_F(OleFramesTest, TheDockingAndFrameLookupsKnowTheInPlaceFrames)
{
    // The lookups take a frame and must return that frame's own members. Comparing addresses shows
    // that neither frame is mistaken for the other or given a copy.
    EXPECT_EQ(KTDocking::DockManagerOf(item), &item->DockManager());
    EXPECT_EQ(KTDocking::DockManagerOf(document), &document->DockManager());
    EXPECT_EQ(item->DockManager().GetDockSite(), item);
    EXPECT_EQ(document->DockManager().GetDockSite(), document) << "bound when the window was made";
    EXPECT_EQ(KTFrameImplOf(item), &item->Impl());
    EXPECT_EQ(KTFrameImplOf(document), &document->Impl());
    CKTStatusBar bar;
    ASSERT_TRUE(bar.Create(document));
    // The search starts from a control bar here, whose parent is document, and must end at
    // document's dock manager.
    EXPECT_EQ(KTDocking::FindDockManager(&bar), &document->DockManager());
}

TEST_F(OleFramesTest, ContextHelpEntersTheModeWithTheToolbarsMouseHook)
{
    for (CFrameWnd* frame : std::vector<CFrameWnd*>{item, document}) {
        SCOPED_TRACE(frame == item ? "item" : "document");
        // A hook left over from the round before would make the check after the command pass for
        // nothing.
        ASSERT_FALSE(CKTToolBar::IsMouseHookInstalled());
        frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP, 0);
        EXPECT_TRUE(frame->m_bHelpMode);
        EXPECT_TRUE(CKTToolBar::IsMouseHookInstalled()) << "a toolbar button may be the help target";
        // The two pointers have different class types, so the field is read through the matching
        // one. By now SendMessage has returned, and the flag must be back at 0.
        const int running = frame == item ? item->m_bContextHelp : document->m_bContextHelp;
        EXPECT_EQ(running, 0) << "only while the mode is being entered";

        // Each round makes two help calls. The one with 0x20042 is counted by the application; the
        // one with data 0 while m_bContextHelp is 1 is not, so the difference is 1. The flag is
        // set by hand to play the moment of entry and is cleared again after the call.
        const int before = app.m_nHelpRequests;
        if (frame == item) {
            item->WinHelp(0x20042);
            item->m_bContextHelp = 1;
            item->WinHelp(0);
            item->m_bContextHelp = 0;
        } else {
            document->HtmlHelp(0x20042);
            document->m_bContextHelp = 1;
            document->HtmlHelp(0);
            document->m_bContextHelp = 0;
        }
        EXPECT_EQ(app.m_nHelpRequests - before, 1) << "data 0 belongs to the mode being entered";
        frame->ExitHelpMode();
        EXPECT_FALSE(CKTToolBar::IsMouseHookInstalled()) << "the hook goes with the mode";
        // Makes sure the hook is off for the next round even if the expectation above failed.
        CKTToolBar::InstallMouseHook(FALSE);
    }
}

TEST_F(OleFramesTest, TheContainerFrameDropsToolbarsWhoseWindowsWentFromTheList)
{
    auto* plain = new COleCntrFrameWnd;
    ASSERT_TRUE(plain->Create(nullptr, "Container", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(item->OnCreateControlBars(plain));
    CKTOleCntrFrameWnd* container = item->GetContainerFrame();
    ASSERT_NE(container, nullptr);
    // Two toolbars with different parents: kept belongs to item and lost to the container, so the
    // container's end should touch just one of them.
    CKTToolBar kept, lost;
    ASSERT_TRUE(kept.CreateToolBar(item));
    ASSERT_TRUE(lost.CreateToolBar(container));
    // The list holds non-const pointers, so the constness is cast away for the search; nothing is
    // changed through the pointer.
    const auto listed = [](const CKTToolBar& bar) { return CKTToolBar::GetAllToolBars().Find(const_cast<CKTToolBar*>(&bar)) != nullptr; };
    ASSERT_TRUE(listed(lost));
    // The window leaves its object without the object hearing of it.
    const HWND orphan = lost.Detach();
    EXPECT_TRUE(listed(lost));
    container->DestroyWindow();  // deletes itself
    EXPECT_FALSE(listed(lost)) << "its window object is gone";
    EXPECT_TRUE(listed(kept));
    // The orphan is a child of the container and normally goes with it; this destroys it if it did
    // not.
    if (::IsWindow(orphan)) ::DestroyWindow(orphan);
    // The local toolbar's window is closed while its parent item is still there, before TearDown
    // destroys that frame.
    kept.DestroyWindow();
}

}  // namespace
