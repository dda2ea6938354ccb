// The SDI frame and its frame implementation: the placement restored on
// create, the frame list, the bar commands, closing (state, placement, a
// recorded preview frame), the client pane's place beside docked bars and
// the user-defined toolbars.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/EdgeValues.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/AppBar.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// Drives real toolkit frames on the desktop, through window messages and through direct calls on
// their CKTFrameImpl, and judges them by what is left behind: window rectangles, focus, registry
// keys and message boxes. The fixture owns the workspace whose registry settings a frame reads on
// create and writes on close, so one test can close a frame and see the next come back from the
// stored values. Frames and most helper bars delete themselves with their windows, so the tests
// keep window handles to ask about them later. Show command, taskbar profile, customise mode and
// active popup are process-wide, and the tests that change them put them back or have the fixture
// reset them.
constexpr UINT kTopDockBar = 0xE81B;

// A bar of a fixed size that stands for a toolbar (deletes itself with its window).
class PlainBar : public CKTControlBar {
public:
    // The size swaps with the orientation. A horizontal bar takes a strip 26 pixels high, and the
    // client pane test needs that strip to see the free rectangle start below the client's top.
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override { return horizontal ? CSize(120, 26) : CSize(26, 120); }
    void PostNcDestroy() override { delete this; }
};

// A frame that records the commands it gets (a print preview frame).
class CommandSpyFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    // Returns TRUE without calling the base, so a recorded command has no further effect. A
    // preview frame told to close therefore keeps its window, and the fixture destroys it at the
    // end.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// Starts at -1, which no test passes to SetCheck, so "never asked" can be told apart from
// unchecked (0) and checked (1). The override does not call the base, so no menu or control is
// needed behind it.
class CheckSpy : public CCmdUI {
public:
    int check = -1;
    void SetCheck(int value) override { check = value; }
};

// One message box the notifier saw. The text is copied into a string because the record is read
// after the callback has returned.
struct Box {
    std::string text;
    UINT type = 0;
};
// Global because the notifier lambda captures nothing. SetUp empties it, so each test counts its
// own boxes from zero.
std::vector<Box> g_boxes;

// Gives each test a workspace, a normal show command and an empty list of message boxes. A frame
// made by a test must have its handle in the frames list, or TearDown will not destroy it when the
// test stops early on a failed assertion.
class FrameTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        // The registry paths built by hand further down end in this same name. Changing it here
        // without changing kSection would make those tests look at keys the frame does not use.
        workspace.SetRegistryBase("Settings");
        // Restoring a placement can overwrite this value, and the placement tests set others, so
        // every test starts again from the normal show.
        app.m_nCmdShow = SW_SHOWNORMAL;
        g_boxes.clear();
        SetMessageBoxNotifier([](const char* text, const char*, UINT type) { g_boxes.push_back({text, type}); });
    }
    void TearDown() override
    {
        // Windows go first, while the workspace and the base fixture's hooks still exist. Tests
        // often destroy frames themselves, so a handle may already be dead and is checked before
        // use.
        for (HWND frame : frames) {
            if (::IsWindow(frame)) ::DestroyWindow(frame);
        }
        // Taken away only after the frames are gone, so a box raised while a frame is being
        // destroyed is still recorded instead of shown.
        SetMessageBoxNotifier(nullptr);
        FrameHooksTest::TearDown();
    }

    // A toolkit frame at the rectangle with dock bars on every side (it
    // deletes itself with its window).
    CKTFrameWnd* MakeFrame(const CRect& rect)
    {
        auto* frame = new CKTFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        // The handle is kept and not the pointer: once the frame has closed, the pointer dangles,
        // while IsWindow can still be asked about the handle.
        frames.push_back(frame->GetSafeHwnd());
        EXPECT_TRUE(frame->EnableDockSides(0xF000));
        return frame;
    }
    // Makes a bar and docks it at the top. It is created with an empty rectangle, as its size
    // comes from CalcFixedLayout during layout. Docking is enabled before DockBarAt, and the final
    // RecalcLayout moves the client pane, so callers can measure at once. The bar deletes itself,
    // so callers must not.
    PlainBar* DockBar(CKTFrameWnd* frame, UINT id)
    {
        auto* bar = new PlainBar;
        EXPECT_TRUE(bar->CreateBar(nullptr, WS_CHILD | WS_VISIBLE | 0x2000, CRect(0, 0, 0, 0), frame, id, 0));
        bar->EnableDocking(0xF000);
        frame->DockBarAt(bar, kTopDockBar);
        frame->RecalcLayout();
        return bar;
    }

    // Not handed to the frames by the tests: PlacedOnCreate builds an implementation without
    // mentioning it and still gets what was written through it.
    CKTWorkspace workspace;
    std::vector<HWND> frames;
};

CRect WorkArea()
{
    MONITORINFO info{};
    // GetMonitorInfo fails unless the structure's size is filled in first.
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return CRect(info.rcWork);
}

// Rectangles are compared as text so that a failed check prints all four edges. Four 32-bit
// numbers of at most 11 characters and 5 punctuation marks make 49 characters, which fits the
// buffer with its terminator.
std::string Describe(const CRect& rect)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld,%ld,%ld)", static_cast<long>(rect.left), static_cast<long>(rect.top),
                  static_cast<long>(rect.right), static_cast<long>(rect.bottom));
    return text;
}

// ---- placement on create ----------------------------------------------------------------------

// The rectangle a new frame asked for, after the stored placement had its say.
CRect PlacedOnCreate(const CRect& requested)
{
    // Built without a frame: the outcome is read from the CREATESTRUCT and from app.m_nCmdShow, so
    // the placement rules can be checked without creating a window.
    CKTFrameImpl impl(nullptr);
    CREATESTRUCT cs{};
    cs.hInstance = reinterpret_cast<HINSTANCE>(1);
    cs.x = requested.left;
    cs.y = requested.top;
    cs.cx = requested.Width();
    cs.cy = requested.Height();
    impl.RestorePlacementOnCreate(cs);
    // A CREATESTRUCT holds a position and a size, so the edges are rebuilt by adding. The request
    // (5,6,205,156) goes in as 200 by 150 at (5,6) and comes back the same when nothing is
    // restored.
    return CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
}

// Each case stores a placement, sets the command line's show and looks at both results. A
// placement partly outside keeps its size: (-50,-20,250,180) is 300 by 200 and is moved to the
// work area's corner. A refused rectangle takes its show state with it: the empty one was stored
// as maximised, yet the show stays normal.
TEST_F(FrameTest, PlacementOnCreateFollowsTheStoredPlacement)
{
    const CRect work = WorkArea();
    const CRect requested(5, 6, 205, 156);
    struct Case {
        const char* why;
        CRect stored;
        int storedShow;
        int commandLineShow;
        CRect expected;
        int expectedShow;
    } cases[] = {
        {"a minimised placement comes back normal", CRect(40, 30, 340, 230), SW_SHOWMINIMIZED, SW_SHOWNORMAL,
         CRect(40, 30, 340, 230), SW_SHOWNORMAL},
        {"the command line's minimised show is kept", CRect(40, 30, 340, 230), SW_SHOWNORMAL, SW_SHOWMINNOACTIVE,
         CRect(40, 30, 340, 230), SW_SHOWMINNOACTIVE},
        {"outside the work area nothing moves", CRect(5000, 5000, 5100, 5100), SW_SHOWNORMAL, SW_SHOWNORMAL,
         requested, SW_SHOWNORMAL},
        {"partly outside: moved in at the top left", CRect(-50, -20, 250, 180), SW_SHOWNORMAL, SW_SHOWNORMAL,
         CRect(work.left, work.top, work.left + 300, work.top + 200), SW_SHOWNORMAL},
        {"maximised takes the whole work area", CRect(40, 30, 340, 230), SW_SHOWMAXIMIZED, SW_SHOWNORMAL, work,
         SW_SHOWMAXIMIZED},
        {"an empty rectangle is refused", CRect(40, 30, 40, 230), SW_SHOWMAXIMIZED, SW_SHOWNORMAL, requested,
         SW_SHOWNORMAL},
        {"an inverted rectangle is refused", CRect(340, 230, 40, 30), SW_SHOWNORMAL, SW_SHOWMAXIMIZED, requested,
         SW_SHOWMAXIMIZED},
        {"a rectangle larger than the screen is refused", CRect(0, 0, 20000, 300), SW_SHOWMAXIMIZED, SW_SHOWNORMAL,
         requested, SW_SHOWNORMAL},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(workspace.WriteWindowPlacement(c.stored, 0, c.storedShow));
        // Set again for every case, because the call on the next line may replace it with the
        // stored show state and the following case would then start from that.
        app.m_nCmdShow = c.commandLineShow;
        EXPECT_EQ(Describe(PlacedOnCreate(requested)), Describe(c.expected)) << c.why;
        EXPECT_EQ(app.m_nCmdShow, c.expectedShow) << c.why;
    }
}

// A stored rectangle wider or taller than an int holds never reaches the
// new frame: its size would wrap to a negative or tiny width.
TEST_F(FrameTest, PlacementOnCreateRefusesARectangleNoIntSpans)
{
    namespace edge = marlevo::testkit::edge;
    const CRect requested(5, 6, 205, 156);
    for (const auto& span : edge::kWideSpans) {
        for (const bool wide : {true, false}) {
            SCOPED_TRACE(std::string(wide ? "wide " : "tall ") + span.name);
            // Only one axis is too long at a time. The wide rectangle is an ordinary 200 high and
            // the tall one an ordinary 300 wide, so the width and the height must each be refused
            // on their own.
            const CRect stored = wide ? CRect(edge::SpanStart(span.value), 30, edge::SpanEnd(span.value), 230)
                                      : CRect(40, edge::SpanStart(span.value), 340, edge::SpanEnd(span.value));
            ASSERT_TRUE(workspace.WriteWindowPlacement(stored, 0, SW_SHOWNORMAL));
            app.m_nCmdShow = SW_SHOWNORMAL;
            EXPECT_EQ(Describe(PlacedOnCreate(requested)), Describe(requested));
        }
    }
}

TEST_F(FrameTest, PlacementOnCreateNeedsAPersistentFrameAndAStoredPlacement)
{
    CREATESTRUCT cs{};
    cs.hInstance = reinterpret_cast<HINSTANCE>(1);
    cs.cx = 100;
    cs.cy = 80;
    CKTFrameImpl impl(nullptr);
    // The same structure goes through three calls. With nothing stored the width stays 100, and
    // with a stored placement but an embedded frame it still stays 100. Only the last call, with
    // the flag cleared, takes the stored width of 310 - 10 = 300.
    impl.RestorePlacementOnCreate(cs);  // nothing stored
    EXPECT_EQ(cs.cx, 100);
    ASSERT_TRUE(workspace.WriteWindowPlacement(CRect(10, 10, 310, 210), 0, SW_SHOWNORMAL));
    impl.m_bEmbedded = TRUE;
    impl.RestorePlacementOnCreate(cs);
    EXPECT_EQ(cs.cx, 100);
    impl.m_bEmbedded = FALSE;
    impl.RestorePlacementOnCreate(cs);
    EXPECT_EQ(cs.cx, 300);
}

// ---- the frame list, closing ----------------------------------------------------------------------

TEST_F(FrameTest, FramesAreListedWhileTheirWindowsLive)
{
    CKTFrameWnd* first = MakeFrame(CRect(0, 0, 300, 200));
    CKTFrameWnd* second = MakeFrame(CRect(10, 10, 310, 210));
    ASSERT_EQ(ToolkitFrameList().size(), 2u);
    EXPECT_EQ(ToolkitFrameList()[0], first);
    // Creating the frame has already put it in the list, so this second registration must leave
    // the count at two.
    CKTFrameImpl::RegisterFrame(first);  // no duplicate
    EXPECT_EQ(ToolkitFrameList().size(), 2u);
    // Destroying the window also deletes the frame object, so the list must drop the pointer by
    // then. From here on the test must not use it.
    first->DestroyWindow();
    ASSERT_EQ(ToolkitFrameList().size(), 1u);
    EXPECT_EQ(ToolkitFrameList()[0], second);
    second->DestroyWindow();
    EXPECT_TRUE(ToolkitFrameList().empty());
}

TEST_F(FrameTest, ALoadedFrameTellsTheToolkitWhetherItLaysOutRightToLeft)
{
    // The flag is shared by the whole process, so its value is saved here and put back at the end.
    const BOOL before = globalData.bIsRTL;
    for (const DWORD exStyle : {DWORD(WS_EX_LAYOUTRTL), DWORD(0)}) {
        auto* frame = new CKTFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr,
                                  exStyle));
        frames.push_back(frame->GetSafeHwnd());
        // Set to the opposite of the expected answer, so the check passes only if OnAfterLoadFrame
        // really writes the flag. For a right-to-left frame it starts FALSE and must become TRUE;
        // for the other it must go back to FALSE.
        globalData.bIsRTL = exStyle == 0;
        frame->Impl().OnAfterLoadFrame();
        EXPECT_EQ(globalData.bIsRTL, exStyle != 0 ? TRUE : FALSE) << "extended style " << exStyle;
        frame->DestroyWindow();
    }
    globalData.bIsRTL = before;
}

TEST_F(FrameTest, ClosingSavesTheStateAndPlacementAndTheNextFrameComesBackThere)
{
    CKTFrameWnd* frame = MakeFrame(CRect(60, 40, 460, 340));
    // SendMessage returns after the close has been handled, so the window is already gone on the
    // next line and the frame pointer is dead. That is why the handle in the list is asked.
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frames.back()));
    CRect rect;
    int flags = -1;
    int show = 0;
    ASSERT_TRUE(workspace.ReadWindowPlacement(rect, flags, show));
    EXPECT_EQ(Describe(rect), Describe(CRect(60, 40, 460, 340)));
    EXPECT_EQ(show, SW_SHOWNORMAL);
    // Closing stores the bar state as well as the placement. The default of -1 would show up here
    // if the value had not been written.
    EXPECT_EQ(workspace.ReadSectionInt("RUDControlBarVersion", "Major", -1), 33);

    // Asks for 100 by 100 at the origin, but the stored placement wins and the window comes up 400
    // by 300 at (60,40).
    CKTFrameWnd* next = MakeFrame(CRect(0, 0, 100, 100));
    CRect window;
    next->GetWindowRect(window);
    EXPECT_EQ(Describe(window), Describe(CRect(60, 40, 460, 340)));
}

TEST_F(FrameTest, CloseWithARecordedPreviewFrameClosesThePreviewOnly)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 300, 200));
    auto* preview = new CommandSpyFrame;
    ASSERT_TRUE(preview->Create(nullptr, "Preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100)));
    frames.push_back(preview->GetSafeHwnd());
    // With a preview recorded, closing the frame is turned into a close command for the preview.
    // The frame stays open, is not marked as closing and forgets the preview.
    frame->m_pPrintPreviewFrame = preview;
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    EXPECT_FALSE(frame->m_bClosing);
    EXPECT_EQ(preview->commands, std::vector<UINT>{AFX_ID_PREVIEW_CLOSE});
    EXPECT_EQ(frame->m_pPrintPreviewFrame, nullptr);
    CRect rect;
    int flags = 0, show = 0;
    // The close was passed on before anything was saved, so no placement may be stored.
    EXPECT_FALSE(workspace.ReadWindowPlacement(rect, flags, show));
}

// ---- bars and the client pane -----------------------------------------------------------------------

TEST_F(FrameTest, ViewBarCommandsToggleTheBarOrPassOn)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    // No bar exists yet. The commands must be passed on as not handled and the update must leave
    // the check mark alone, which the spy shows by keeping its -1.
    for (UINT id : {static_cast<UINT>(ID_VIEW_TOOLBAR), static_cast<UINT>(ID_VIEW_STATUS_BAR), 0xE804u}) {
        EXPECT_FALSE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
        CheckSpy spy;
        spy.m_nID = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &spy, nullptr);
        EXPECT_EQ(spy.check, -1) << id;
    }
    // The standard toolbar's control ID and the ID_VIEW_TOOLBAR command are the same number in the
    // class library. That ties this bar to the command that shows and hides it.
    PlainBar* bar = DockBar(frame, AFX_IDW_TOOLBAR);
    ASSERT_TRUE(bar->IsWindowVisible());
    EXPECT_TRUE(frame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(bar->IsWindowVisible());
    CheckSpy hidden;
    hidden.m_nID = ID_VIEW_TOOLBAR;
    EXPECT_TRUE(frame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &hidden, nullptr));
    EXPECT_EQ(hidden.check, 0);
    EXPECT_TRUE(frame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(bar->IsWindowVisible());
    CheckSpy shown;
    shown.m_nID = ID_VIEW_TOOLBAR;
    frame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &shown, nullptr);
    EXPECT_EQ(shown.check, 1);
}

TEST_F(FrameTest, TheClientPaneTakesTheFreeRectangle)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    CWnd* pane = new CWnd;
    // Created at 10 by 10 and without the clipping styles, so both the final rectangle and the
    // styles checked below must come from the frame's layout.
    ASSERT_TRUE(pane->Create(AfxRegisterWndClass(0), "Pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    DockBar(frame, AFX_IDW_TOOLBAR);
    CRect free;
    frame->DockManager().GetClientAreaBounds(free);
    CRect client;
    frame->GetClientRect(client);
    EXPECT_GT(free.top, client.top);
    CRect paneRect;
    pane->GetWindowRect(paneRect);
    // The window rectangle is in screen coordinates and the free rectangle in the frame's client
    // coordinates, so one is converted before they are compared.
    frame->ScreenToClient(paneRect);
    EXPECT_EQ(Describe(paneRect), Describe(free));
    EXPECT_EQ(pane->GetStyle() & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));

    // Hiding the bar lays the frame out again: the pane takes the whole client area.
    ASSERT_TRUE(frame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_COMMAND, nullptr, nullptr));
    pane->GetWindowRect(paneRect);
    frame->ScreenToClient(paneRect);
    EXPECT_EQ(Describe(paneRect), Describe(client));
    // A plain CWnd does not delete itself. Its window is destroyed first and the object deleted
    // afterwards, before the fixture destroys the parent frame.
    pane->DestroyWindow();
    delete pane;
}

// ---- user-defined toolbars ----------------------------------------------------------------------------

TEST_F(FrameTest, FindFreeUserToolbarIdTakesTheLowestFreeIdInTheRange)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    std::vector<CKTToolBar*> made;
    // Makes real toolbars with the given IDs and remembers them for deletion at the end. Bars from
    // earlier cases live on, so several can share an ID under this frame. That does no harm,
    // because the search looks at the list it is given.
    auto bars = [&](std::vector<UINT> ids) {
        std::vector<CKTToolBar*> list;
        for (UINT id : ids) {
            auto* bar = new CKTToolBar;
            EXPECT_TRUE(bar->CreateToolBar(frame, WS_CHILD, id));
            made.push_back(bar);
            list.push_back(bar);
        }
        return list;
    };
    // The search returns the lowest ID no listed bar uses, or 0 when there is none: with 1000 and
    // 1002 taken in 1000 to 1002 it gives 1001. Having as many bars as the range has IDs also
    // gives 0, even if one lies outside: 1000 and 2000 fill the range 1000 to 1001 although 1001
    // is unused.
    struct Case {
        const char* why;
        int first;
        int last;
        std::vector<UINT> used;
        UINT expected;
    } cases[] = {
        {"no range", -1, -1, {}, 0},
        {"no first id", -1, 1001, {}, 0},
        {"an empty range list takes the first", 1000, 1001, {}, 1000},
        {"the first used", 1000, 1001, {1000}, 1001},
        {"a gap in the middle", 1000, 1002, {1000, 1002}, 1001},
        {"the range is full", 1000, 1001, {1000, 1001}, 0},
        {"as many bars as ids, one outside", 1000, 1001, {1000, 2000}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CKTFrameImpl::FindFreeUserToolbarId(c.first, c.last, bars(c.used)), c.expected) << c.why;
    }
    // The range includes both ends: 1000 and 1001 belong to it, 999 and 1002 do not.
    frame->Impl().SetUserToolbarRange(1000, 1001);
    EXPECT_TRUE(frame->Impl().IsUserToolbarId(bars({1000})[0]));
    EXPECT_TRUE(frame->Impl().IsUserToolbarId(bars({1001})[0]));
    EXPECT_FALSE(frame->Impl().IsUserToolbarId(bars({1002})[0]));
    EXPECT_FALSE(frame->Impl().IsUserToolbarId(bars({999})[0]));
    for (CKTToolBar* bar : made) {
        bar->DestroyWindow();
        delete bar;
    }
}

TEST_F(FrameTest, UserToolbarsAreMadeAndDeletedThroughTheirMessages)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    frame->Impl().SetUserToolbarRange(1000, 1001);
    const UINT create = CKTToolBar::MessageCreate();
    const UINT remove = CKTToolBar::MessageDelete();
    // The message carries the toolbar's name and answers with a pointer to the new bar, or with 0
    // when none was made. IDs are given out from the low end, so the first bar gets 1000 and the
    // second 1001.
    auto* first = reinterpret_cast<CKTToolBar*>(frame->SendMessage(create, 0, reinterpret_cast<LPARAM>("Mine")));
    auto* second = reinterpret_cast<CKTToolBar*>(frame->SendMessage(create, 0, reinterpret_cast<LPARAM>("More")));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetDlgCtrlID(), 1000);
    EXPECT_EQ(second->GetDlgCtrlID(), 1001);
    CString name;
    first->GetWindowText(name);
    EXPECT_STREQ(name, "Mine");
    EXPECT_EQ(first->GetBarStyle() & 0x34u, 0x34u);
    EXPECT_EQ(first->GetMRULength(), 32767) << "floated, it keeps its buttons in one row until sized";
    EXPECT_TRUE(g_boxes.empty());

    // The range 1000 to 1001 has room for 1001 - 1000 + 1 = 2 bars. The third request must answer
    // 0, tell the user the limit and leave the list at two.
    EXPECT_EQ(frame->SendMessage(create, 0, reinterpret_cast<LPARAM>("Third")), 0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "You cannot create more than 2 user-defined toolbars!");
    EXPECT_EQ(g_boxes[0].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(frame->Impl().UserToolbars().size(), 2u);

    // Never added to the frame, so the delete message must refuse it and leave the frame's own
    // bars alone.
    CKTToolBar stranger;
    EXPECT_EQ(frame->SendMessage(remove, 0, reinterpret_cast<LPARAM>(&stranger)), 0);
    EXPECT_EQ(frame->SendMessage(remove, 0, reinterpret_cast<LPARAM>(first)), 1);
    ASSERT_EQ(frame->Impl().UserToolbars().size(), 1u);
    // Deleting the first bar freed 1000, and the lowest free ID is taken again while the other bar
    // keeps 1001.
    auto* again = reinterpret_cast<CKTToolBar*>(frame->SendMessage(create, 0, reinterpret_cast<LPARAM>("Again")));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDlgCtrlID(), 1000);
}

// A toolbar knows it floats while a mini frame holds it: a new user toolbar
// floats at once, and docking it again makes it a docked bar.
TEST_F(FrameTest, AToolbarFloatsWhileItsMiniFrameHoldsIt)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    frame->Impl().SetUserToolbarRange(1000, 1001);
    auto* bar = reinterpret_cast<CKTToolBar*>(
        frame->SendMessage(CKTToolBar::MessageCreate(), 0, reinterpret_cast<LPARAM>("Mine")));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsFloating());
    CKTMiniFrameWnd* miniFrame = bar->GetParentMiniFrame();
    ASSERT_NE(miniFrame, nullptr);
    EXPECT_EQ(miniFrame->GetCaptionText(), "Mine");
    // After docking, the bar no longer has a parent mini frame, so the pointer fetched above must
    // not be used from here on.
    frame->DockBarAt(bar, kTopDockBar);
    EXPECT_FALSE(bar->IsFloating()) << "docked again";
    EXPECT_EQ(bar->GetParentMiniFrame(), nullptr);
    bar->FloatBar(CRect(100, 100, 200, 130), kDockShow);
    EXPECT_TRUE(bar->IsFloating()) << "floated from its dock bar";
    EXPECT_NE(bar->GetParentMiniFrame(), nullptr);
}

TEST_F(FrameTest, UserToolbarsComeBackFromTheirSavedStateAndADeletedOneDoesNot)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    frame->Impl().SetUserToolbarRange(1000, 1003);
    const UINT create = CKTToolBar::MessageCreate();
    std::vector<CKTToolBar*> made;
    for (const char* name : {"Mine", "Gone", "More"})
        made.push_back(reinterpret_cast<CKTToolBar*>(frame->SendMessage(create, 0, reinterpret_cast<LPARAM>(name))));
    for (CKTToolBar* bar : made) ASSERT_NE(bar, nullptr);
    made[0]->InsertButtonCopy(CKTToolbarButton(0xE103, -1, "Save"));
    made[2]->InsertButtonCopy(CKTToolbarButton(0xE101, -1, "Open"));
    made[2]->InsertButtonCopy(CKTToolbarButton(0xE102, -1, "Close"));
    // Saved while all three bars exist, so the one deleted next has stored data that the deletion
    // must remove. The bars hold 1000, 1001 and 1002; without 1001 the next frame must bring back
    // 1000 with one button and 1002 with two.
    frame->Impl().SaveUserToolbars(FALSE);
    // Deleting a bar deletes what it stored.
    EXPECT_EQ(frame->SendMessage(CKTToolBar::MessageDelete(), 0, reinterpret_cast<LPARAM>(made[1])), 1);
    frame->DestroyWindow();

    CKTFrameWnd* again = MakeFrame(CRect(0, 0, 400, 300));
    again->Impl().SetUserToolbarRange(1000, 1003);
    again->Impl().LoadUserToolbars();
    again->Impl().LoadUserToolbars();  // a second load makes no second bar
    const auto& bars = again->Impl().UserToolbars();
    ASSERT_EQ(bars.size(), 2u);
    const int ids[] = {1000, 1002};
    const int counts[] = {1, 2};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(::IsWindow(bars[i]->GetSafeHwnd()));
        EXPECT_EQ(bars[i]->GetDlgCtrlID(), ids[i]);
        EXPECT_EQ(bars[i]->GetCount(), counts[i]);
        EXPECT_EQ(bars[i]->GetBarStyle() & 0x34u, 0x34u);
    }
    // The second button is still the one inserted second, so the order of the buttons survives
    // saving and loading.
    EXPECT_EQ(bars[1]->GetButton(1)->m_nID, 0xE102u);
}

// ---- torn-off bars ----------------------------------------------------------------------------------------

const char* const kSection = "SOFTWARE\\Korvadel\\Marlevo\\Settings\\";

CString TearOffKey(int n)
{
    CString key;
    key.Format("%sControlBars-TearOff-%d", kSection, n);
    return key;
}

bool KeyExists(const CString& path)
{
    CKTRegistryHolder holder;
    // Opens the key and does not create it, so asking about a missing key does not bring it into
    // being.
    return holder.Open(FALSE, TRUE).Open(path) != FALSE;
}

// Writes by hand the three values the loader reads for a torn-off bar. The state can be any
// object, which lets a test store one of the wrong class. It returns nothing because ASSERT_TRUE
// needs a void function, and a failure there leaves only this helper, not the calling test.
void StoreBarKey(int n, int id, CObject* state)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    ASSERT_TRUE(registry.CreateKey(TearOffKey(n)));
    registry.Write("ID", id);
    registry.Write("Name", "Stale");
    registry.Write("State", state);
}

// Makes a toolbar and puts it in the frame's list as a torn-off one. Saving goes by the bar's
// visibility, so the flag decides whether it will be stored.
CKTToolBar* TornOffBar(CKTFrameWnd* frame, UINT id, const char* name, bool visible)
{
    auto* bar = new CKTToolBar;
    EXPECT_TRUE(bar->CreateToolBar(frame, WS_CHILD | (visible ? WS_VISIBLE : 0) | 0x2000, id));
    bar->SetWindowText(name);
    frame->Impl().AddToWindowList(bar);
    return bar;
}

TEST_F(FrameTest, TornOffBarsSaveTheVisibleOnesAndComeBack)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    CKTToolBar stale;
    // Leftovers at 2 and 5. The hidden bar is skipped and the numbers close up, so 7001 goes to
    // key 0 and 7003 to key 1. Key 2 is then stale, and the clean-up must also get past the
    // missing 3 and 4 to reach 5.
    StoreBarKey(2, 7002, &stale);
    StoreBarKey(5, 7005, &stale);
    TornOffBar(frame, 7000, "Hidden", false);
    TornOffBar(frame, 7001, "Second", true);
    TornOffBar(frame, 7003, "Third", true);
    frame->Impl().SaveTearOffBars(FALSE);
    EXPECT_TRUE(KeyExists(TearOffKey(0)));
    EXPECT_TRUE(KeyExists(TearOffKey(1)));
    EXPECT_FALSE(KeyExists(TearOffKey(2))) << "a stale key left by an earlier save";
    EXPECT_FALSE(KeyExists(TearOffKey(5))) << "a stale key beyond a gap";

    frame->Impl().LoadTearOffBars();
    const auto& bars = frame->Impl().TearOffBars();
    // Three bars were in the list before loading and two are in it now: it holds what was stored,
    // without the hidden bar and without doubles.
    ASSERT_EQ(bars.size(), 2u);
    const char* names[] = {"Second", "Third"};
    const int ids[] = {7001, 7003};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(::IsWindow(bars[i]->GetSafeHwnd()));
        EXPECT_EQ(bars[i]->GetDlgCtrlID(), ids[i]);
        CString name;
        bars[i]->GetWindowText(name);
        EXPECT_STREQ(name, names[i]);
        EXPECT_EQ(bars[i]->GetBarStyle() & 0x34u, 0x34u);
        ASSERT_NE(bars[i]->GetParentDockBar(), nullptr) << "docked in the frame's dock bar at its side";
        EXPECT_EQ(bars[i]->GetParentDockBar()->GetParent(), frame);
    }
}

TEST_F(FrameTest, ATornOffBarStoredAsAnotherClassIsRefused)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    CKTToolBar bar;
    CKTToolbarButton button;
    StoreBarKey(0, 7000, &bar);
    // A button where a toolbar should be. Loading stops there instead of skipping it: 7000 is
    // loaded, while 7002 behind it is not, though its own key is good.
    StoreBarKey(1, 7001, &button);
    StoreBarKey(2, 7002, &bar);
    // The refusal is reported on the error stream, so the capture must surround the load and be
    // read back before the checks.
    testing::internal::CaptureStderr();
    frame->Impl().LoadTearOffBars();
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    ASSERT_EQ(frame->Impl().TearOffBars().size(), 1u);
    EXPECT_EQ(frame->Impl().TearOffBars()[0]->GetDlgCtrlID(), 7000);
    EXPECT_NE(diagnostics.find("ControlBars-TearOff-1"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("not a toolbar"), std::string::npos) << diagnostics;
}

// A menu torn off a popup of a toolkit frame becomes one of the frame's
// torn-off bars, floating once the user lets it go; tearing it off again
// moves that bar; a tear-off given up leaves the frame's list; a plain frame
// keeps no torn-off bars and gets none.
TEST_F(FrameTest, AMenuTornOffAPopupBecomesOneOfTheFramesBars)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    CFrameWnd* plain = new CFrameWnd;
    ASSERT_TRUE(plain->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100)));
    frames.push_back(plain->GetSafeHwnd());
    HMENU items = ::CreatePopupMenu();
    ::AppendMenuA(items, MF_STRING, 100, "&Open");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(items), "&Tools");
    // The button builds its own command list from the menu, so the menu can be destroyed on the
    // next line. That also destroys the submenu, which belongs to it by then.
    CKTToolbarMenuButton owner(0, menu, -1, "Menu");
    ::DestroyMenu(menu);
    auto* item = static_cast<CKTToolbarMenuButton*>(owner.GetCommands().GetHead());
    // The torn-off bar takes this number as its control ID. It is also how a second tear-off of
    // the same menu finds the bar that already exists.
    item->SetTearOffId(0xEA00);
    // A popup deletes itself with its window: only its handle is kept.
    HWND popupWindow = nullptr;
    // The parent button is set before the window is created. popupWindow becomes null when
    // creation fails, and the returned pointer may be used only while that handle is a live
    // window.
    auto openPopup = [&](CFrameWnd* owning) {
        auto* popup = new CKTPopupMenu;
        popup->SetParentButton(item);
        popupWindow = popup->CreatePopup(owning, 20, 20, item->CreateMenu()) ? popup->GetSafeHwnd() : nullptr;
        return popup;
    };
    auto closePopup = [&](CKTPopupMenu* popup) {
        // A successful tear-off closes the menu and so deletes the popup object. The handle is
        // checked first, because the pointer may be dead by now.
        if (!::IsWindow(popupWindow)) return;
        popup->SetParentButton(nullptr);
        popup->DestroyWindow();
    };
    // Called before TearOff, not after it, because TearOff's result already tells how the drag
    // ended. Its mouse input must be waiting when it starts: a right button going down gives up, a
    // left button coming up lets the bar go.
    auto release = [](marlevo::user::MouseButton button, bool down) {
        marlevo::user::InjectMouseMove(POINT{300, 200});
        marlevo::user::InjectMouseButton(button, down);
    };

    CKTPopupMenu* popup = openPopup(plain);
    ASSERT_NE(popupWindow, nullptr);
    EXPECT_FALSE(popup->TearOff(CPoint(250, 150))) << "a plain frame keeps no torn-off bars";
    closePopup(popup);

    popup = openPopup(frame);
    ASSERT_NE(popupWindow, nullptr);
    release(marlevo::user::MouseButton::Right, true);
    EXPECT_FALSE(popup->TearOff(CPoint(250, 150))) << "given up";
    EXPECT_TRUE(frame->Impl().TearOffBars().empty()) << "the given-up bar left the list";
    EXPECT_TRUE(popup->IsWindowVisible());
    // Lets the right button up again and empties the queue, so the next attempt does not meet
    // input left from this one. The popup is still open and is used again.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Right, false);
    marlevo::testkit::PumpUntilIdle();

    release(marlevo::user::MouseButton::Left, false);
    ASSERT_TRUE(popup->TearOff(CPoint(250, 150)));
    EXPECT_FALSE(::IsWindow(popupWindow)) << "the menu closes";
    ASSERT_EQ(frame->Impl().TearOffBars().size(), 1u);
    CKTToolBar* bar = frame->Impl().TearOffBars()[0];
    EXPECT_EQ(UINT(bar->GetDlgCtrlID()), 0xEA00u);
    // The submenu's items became the bar's buttons: its first one is command 100, the "&Open"
    // entry.
    EXPECT_EQ(bar->GetItemID(0), 100u);
    EXPECT_NE(dynamic_cast<CKTMiniFrameWnd*>(bar->GetParent()), nullptr) << "it floats";

    popup = openPopup(frame);
    EXPECT_TRUE(popup->TearOff(CPoint(260, 160)));
    EXPECT_EQ(frame->Impl().TearOffBars().size(), 1u) << "the same bar moves";
    closePopup(popup);
}

// ---- the maximised frame -----------------------------------------------------------------------------------

TEST_F(FrameTest, AMaximisedFrameTakesTheWorkAreaLessTheAutoHideTaskbarsStrip)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    CRect screen(info.rcWork);
    // The expected rectangle is measured from the monitor's own corner. For a monitor at the
    // origin the shift is zero.
    screen.OffsetRect(-info.rcMonitor.left, -info.rcMonitor.top);
    // The frame gives up two pixels on the taskbar's edge and nothing elsewhere, so the strip
    // there stays uncovered. An edge of -1 stands for no auto-hide taskbar.
    struct Case {
        const char* why;
        int edge;
        CRect expected;
    } cases[] = {
        {"no taskbar", -1, screen},
        {"bottom", ABE_BOTTOM, CRect(screen.left, screen.top, screen.right, screen.bottom - 2)},
        {"top", ABE_TOP, CRect(screen.left, screen.top + 2, screen.right, screen.bottom)},
        {"left", ABE_LEFT, CRect(screen.left + 2, screen.top, screen.right, screen.bottom)},
        {"right", ABE_RIGHT, CRect(screen.left, screen.top, screen.right - 2, screen.bottom)},
    };
    for (const auto& c : cases) {
        marlevo::user::SetProfileAutoHideTaskbar(c.edge);
        auto* frame = new CKTFrameWnd;
        // A popup style without a caption. The limit applies to this kind of frame, while the next
        // test shows that an ordinary overlapped frame is left alone.
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MAXIMIZEBOX | WS_VISIBLE,
                                  CRect(20, 20, 320, 220)));
        frames.push_back(frame->GetSafeHwnd());
        frame->ShowWindow(SW_MAXIMIZE);
        CRect window;
        frame->GetWindowRect(window);
        EXPECT_EQ(Describe(window), Describe(c.expected)) << c.why;
        frame->DestroyWindow();
    }
    marlevo::user::SetProfileAutoHideTaskbar(-1);
}

TEST_F(FrameTest, AFrameWithASystemBorderIsNotLimited)
{
    // A taskbar is set on purpose: with nothing to subtract, an unchanged size would prove little.
    marlevo::user::SetProfileAutoHideTaskbar(ABE_BOTTOM);
    CKTFrameWnd* frame = MakeFrame(CRect(20, 20, 320, 220));
    // Larger than the screen, so any limiting would show as a smaller number.
    int cx = 5000;
    int cy = 5000;
    EXPECT_FALSE(frame->Impl().LimitToMaximizedRect(cx, cy));
    EXPECT_EQ(cx, 5000);
    MINMAXINFO info{};
    info.ptMaxSize = {1, 1};
    frame->Impl().OnGetMinMaxInfo(&info);
    EXPECT_EQ(info.ptMaxSize.x, 1);
    marlevo::user::SetProfileAutoHideTaskbar(-1);
}

// ---- commands and keys ---------------------------------------------------------------------------------------

// Counts the commands that reach the class library's routing.
class RoutingFrame : public CKTFrameWnd {
public:
    int routed = 0;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // Counts the one command under test and leaves out the update queries that come the same
        // way. The base is still called, so routing goes on as usual.
        if (code == CN_COMMAND && id == 32900) ++routed;
        return CKTFrameWnd::OnCmdMsg(id, code, extra, info);
    }
};

TEST_F(FrameTest, CommandsCountAcceleratorUseAndSkipDeadControls)
{
    auto* frame = new RoutingFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    frames.push_back(frame->GetSafeHwnd());
    CCmdUsageCount& usage = CKTToolBar::UsageCounter();
    usage.Reset();
    // A handle value meant to belong to no window, standing for a control destroyed after it sent
    // its command.
    const HWND dead = reinterpret_cast<HWND>(0x7FFF0);
    // In WM_COMMAND the high word is 1 for an accelerator and 0 for a menu, and lParam holds the
    // window of a sending control. Only the accelerator adds to the usage count, though the menu
    // command is routed as well.
    struct Case {
        const char* why;
        WPARAM wParam;
        LPARAM lParam;
        BOOL customizing;
        UINT counted;
        int routed;
    } cases[] = {
        {"an accelerator counts its use", MAKEWPARAM(32900, 1), 0, FALSE, 1, 1},
        {"a menu command is not counted here", MAKEWPARAM(32900, 0), 0, FALSE, 0, 1},
        {"a command from a control that is gone is dropped", MAKEWPARAM(32900, 0), reinterpret_cast<LPARAM>(dead),
         FALSE, 0, 0},
        {"customisation mode routes nothing", MAKEWPARAM(32900, 0), 0, TRUE, 0, 0},
    };
    for (const auto& c : cases) {
        usage.Reset();
        frame->routed = 0;
        KTToolBarClass::SetCustomizeMode(c.customizing);
        frame->SendMessage(WM_COMMAND, c.wParam, c.lParam);
        // Switched off right after the message, before the checks, because the mode is shared by
        // all toolbars.
        KTToolBarClass::SetCustomizeMode(FALSE);
        EXPECT_EQ(usage.GetCount(32900), c.counted) << c.why;
        EXPECT_EQ(frame->routed, c.routed) << c.why;
    }
    usage.Reset();
}

class RingPane : public CKTDockingControlBar {
public:
    void PostNcDestroy() override { delete this; }
};

TEST_F(FrameTest, NextPaneCyclesThroughTheViewAndTheVisiblePanes)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 500, 400));
    auto* view = new CWnd;
    ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), "View", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10),
                             frame, AFX_IDW_PANE_FIRST));
    view->SetFocus();
    // With no panes the ring holds a single entry, so there is nowhere to go and the call answers
    // FALSE.
    EXPECT_FALSE(frame->Impl().CyclePanes(FALSE)) << "one entry in the ring";

    std::vector<CWnd*> panes;
    for (UINT id : {301u, 302u}) {
        auto* pane = new RingPane;
        ASSERT_TRUE(pane->CreatePaneSized("Pane", frame, CSize(120, 120), TRUE, id,
                                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x1000, 0x20, 0x0F));
        pane->EnableDocking(0xF000);
        ASSERT_TRUE(pane->DockAtFrameSide(id == 301 ? 0x1000 : 0x4000));
        panes.push_back(pane);
    }
    // The view is not a class-library view: the frame itself heads the ring.
    auto focusedPane = [&]() -> int {
        for (size_t i = 0; i < panes.size(); ++i) {
            const HWND pane = panes[i]->GetSafeHwnd();
            // The focus may sit on a child inside a pane, which counts as that pane. The answer is
            // -1 when the focus is in neither.
            if (::GetFocus() == pane || ::IsChild(pane, ::GetFocus())) return static_cast<int>(i);
        }
        return -1;
    };
    ASSERT_TRUE(frame->Impl().CyclePanes(FALSE));
    // The test does not fix which pane comes first. It notes the first one and expects the other
    // next: 1 - 0 is 1 and 1 - 1 is 0.
    const int first = focusedPane();
    ASSERT_NE(first, -1) << "focus " << ::GetFocus();
    ASSERT_TRUE(frame->Impl().CyclePanes(FALSE));
    const int second = focusedPane();
    EXPECT_EQ(second, 1 - first);
    ASSERT_TRUE(frame->Impl().CyclePanes(FALSE));
    EXPECT_EQ(::GetFocus(), frame->GetSafeHwnd()) << "wraps to the head of the ring";
    ASSERT_TRUE(frame->Impl().CyclePanes(TRUE));
    EXPECT_EQ(focusedPane(), second) << "backwards wraps to the last";
    // Hides the pane that was last in the ring, which leaves the frame and the first pane. Two
    // steps from the view must then reach that pane and come back to the frame.
    panes[static_cast<size_t>(second)]->ShowWindow(SW_HIDE);
    view->SetFocus();
    ASSERT_TRUE(frame->Impl().CyclePanes(FALSE));
    EXPECT_EQ(focusedPane(), first);
    ASSERT_TRUE(frame->Impl().CyclePanes(FALSE));
    EXPECT_EQ(::GetFocus(), frame->GetSafeHwnd()) << "hidden panes are left out";
    view->DestroyWindow();
    delete view;
}

TEST_F(FrameTest, AltF4ClosesAMinimisedFrame)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 300, 200));
    frame->ShowWindow(SW_MINIMIZE);
    // Brought back to the front from the taskbar, still minimised.
    ::SetActiveWindow(frame->GetSafeHwnd());
    frame->SetFocus();
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(frame->IsIconic());
    ASSERT_EQ(::GetActiveWindow(), frame->GetSafeHwnd());
    // Without Alt held, F4 is not consumed. The chord that follows goes through the input queue,
    // so the messages must be pumped before the window can be expected to be gone.
    EXPECT_FALSE(frame->Impl().ProcessKeyboard(VK_F4));
    marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, VK_F4);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(frames.back()));
}

// ---- DPI and looks --------------------------------------------------------------------------------------------

class LookSpyBar : public PlainBar {
public:
    // Counts the look messages and still passes them to the base, so the bar handles them as it
    // otherwise would.
    int lookChanges = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_CHANGEVISUALMANAGER) ++lookChanges;
        return PlainBar::WindowProc(message, wParam, lParam);
    }
};

TEST_F(FrameTest, ADpiChangeInASystemAwareProcessRunsOnlyTheDefault)
{
    // The test means something only in a process that does not follow each monitor's DPI, so this
    // is checked before anything else.
    ASSERT_FALSE(globalData.IsPerMonitorDpiAware());
    CKTFrameWnd* frame = MakeFrame(CRect(10, 10, 410, 310));
    auto* bar = new LookSpyBar;
    ASSERT_TRUE(bar->CreateBar(nullptr, WS_CHILD | WS_VISIBLE | 0x2000, CRect(0, 0, 0, 0), frame, 400, 0));
    bar->EnableDocking(0xF000);
    frame->DockBarAt(bar, kTopDockBar);
    marlevo::testkit::PumpUntilIdle();

    // Sent first to show that the spy is reached. Only then does a count that stays at 1 after the
    // DPI message prove that the bars were not told again.
    frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
    EXPECT_EQ(bar->lookChanges, 1) << "a change of look reaches the bars";

    // The size a window of 400 by 300 would have at 144 DPI: 144 / 96 is 1.5, giving 600 by 450.
    // The window must keep its old rectangle in spite of it.
    RECT suggested{0, 0, 600, 450};
    frame->SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    marlevo::testkit::PumpUntilIdle();
    CRect window;
    frame->GetWindowRect(window);
    EXPECT_EQ(Describe(window), Describe(CRect(10, 10, 410, 310)));
    EXPECT_EQ(bar->lookChanges, 1);
}

// ---- what toolbar buttons ask their frame ---------------------------------------------------------------------

class AnsweringFrame : public CKTFrameWnd {
public:
    int badgesDrawn = 0;
    BOOL GetMenuItemTooltip(const CKTToolbarButton& button, CString& text) override
    {
        text.Format("Frame tip %u", button.m_nID);
        return TRUE;
    }
    CSize GetBadgeSizeHook(UINT, ULONGLONG owner, const CKTToolbarButton&) override
    {
        // 77 is the owner value the test gives to SetBadge. The size of 9 by 7 comes back only if
        // that value travelled unchanged from the command manager to the frame's hook.
        return owner == 77 ? CSize(9, 7) : CSize(-1, -1);
    }
    void OnDrawBadge(CDC*, const CRect&, const CKTToolbarButton&, UINT, ULONGLONG owner) override
    {
        if (owner == 77) ++badgesDrawn;
    }
};

TEST_F(FrameTest, ButtonsAskTheToolkitFrameThatOwnsTheirBar)
{
    auto* frame = new AnsweringFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    frames.push_back(frame->GetSafeHwnd());
    auto* plain = new CFrameWnd;
    ASSERT_TRUE(plain->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    frames.push_back(plain->GetSafeHwnd());

    CKTToolBar owned;
    CKTToolBar stray;
    ASSERT_TRUE(owned.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | 0x2000, 500));
    ASSERT_TRUE(stray.CreateToolBar(plain, WS_CHILD | WS_VISIBLE | 0x2000, 501));
    for (CKTToolBar* bar : {&owned, &stray}) {
        CKTToolbarButton button(32950, 0, nullptr, FALSE, TRUE);
        bar->InsertButtonCopy(button);
        ASSERT_EQ(bar->GetCount(), 1);
        bar->GetButton(0)->m_pWndParent = bar;
    }
    // The badge belongs to the command, and both bars hold a button for it. Only the bar under the
    // toolkit frame gets a size from its frame; the one under the plain frame gets zero.
    TheCommandManager()->SetBadge(32950, 0, CKTCommandManager::kDefaultBadgeColor, 77);

    CString tip;
    EXPECT_TRUE(owned.GetButtonTooltipText(*owned.GetButton(0), tip));
    EXPECT_STREQ(tip, "Frame tip 32950");
    EXPECT_FALSE(stray.GetButtonTooltipText(*stray.GetButton(0), tip)) << "no toolkit frame";
    EXPECT_EQ(owned.GetButton(0)->GetBadgeSize(), CSize(9, 7));
    EXPECT_EQ(stray.GetButton(0)->GetBadgeSize(), CSize(0, 0));

    marlevo::testkit::PixelCanvas canvas(40, 40);
    CDC* dc = CDC::FromHandle(canvas.dc());
    owned.GetButton(0)->SetRect(CRect(0, 0, 23, 22));
    owned.GetButton(0)->DrawBadge(dc);
    EXPECT_EQ(frame->badgesDrawn, 1);
    // The command manager outlives this test, so the badge is taken off before the bars go.
    TheCommandManager()->RemoveBadge(32950);
    owned.DestroyWindow();
    stray.DestroyWindow();
}

// ---- keys before translation ------------------------------------------------------------------------------------

class KeySpyPopup : public CKTPopupMenu {
public:
    std::vector<WPARAM> keys;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Records only key-down messages that reach the popup's window, which shows whether the
        // frame passed a key on to it.
        if (message == WM_KEYDOWN) keys.push_back(wParam);
        return CKTPopupMenu::WindowProc(message, wParam, lParam);
    }
};

TEST_F(FrameTest, KeysBeforeTranslation)
{
    CKTFrameWnd* frame = MakeFrame(CRect(0, 0, 400, 300));
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | 0x2000, 600));
    CWnd edit;
    ASSERT_TRUE(edit.Create(AfxRegisterWndClass(0), "Edit", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &bar, 601));
    bar.InsertButtonObject(new HostingButton(32960, edit.GetSafeHwnd()));
    CWnd other;
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), "Other", WS_CHILD | WS_VISIBLE, CRect(0, 50, 60, 70), frame, 602));
    auto* popup = new KeySpyPopup;  // deletes itself with its window
    ASSERT_TRUE(popup->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 200), frame, 0));

    // "consumed" is the call's result, and "translate" is a flag the call may clear. A hosted
    // control's key is not consumed but must not be translated either, so that it reaches the
    // control unchanged. When the focus is already inside the popup, the key is not forwarded, as
    // it will arrive there by itself.
    struct Case {
        const char* why;
        CWnd* focus;
        bool popupOpen;
        UINT key;
        BOOL consumed;
        BOOL translate;
        size_t popupKeys;
    } cases[] = {
        {"a plain key goes on to translation", &other, false, 'S', FALSE, TRUE, 0},
        {"F1 goes on: no ribbon to minimise", &other, false, VK_F1, FALSE, TRUE, 0},
        {"a hosted control keeps its keys untranslated", &edit, false, 'S', FALSE, FALSE, 0},
        {"an open popup takes the key", &other, true, VK_DOWN, TRUE, FALSE, 1},
        {"the focus inside the popup keeps the key there", popup, true, VK_DOWN, FALSE, FALSE, 0},
        {"no key", &other, false, 0, FALSE, TRUE, 0},
    };
    for (const auto& c : cases) {
        c.focus->SetFocus();
        CKTPopupMenu::SetActiveMenu(c.popupOpen ? popup : nullptr);
        // Cleared after the focus has moved, so only keys passed on by the call below are counted.
        popup->keys.clear();
        // Starts as TRUE for each case, so a FALSE afterwards can only have been written by the
        // call.
        BOOL translate = TRUE;
        EXPECT_EQ(frame->Impl().ProcessKeyboard(c.key, &translate), c.consumed) << c.why;
        EXPECT_EQ(translate, c.translate) << c.why;
        EXPECT_EQ(popup->keys.size(), c.popupKeys) << c.why;
    }
    // Cleared before the popup is destroyed: the popup deletes itself with its window, and the
    // shared pointer would be left dangling.
    CKTPopupMenu::SetActiveMenu(nullptr);
    EXPECT_FALSE(frame->Impl().ProcessSysKeyUp(VK_MENU, 0));
    popup->DestroyWindow();
    other.DestroyWindow();
    // The edit window is a child of the bar and goes before it, so each local object ends its own
    // window while the parent still exists.
    edit.DestroyWindow();
    bar.DestroyWindow();
}

}  // namespace
