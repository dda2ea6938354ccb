// The frame's menu bar and the keys and clicks the frame sees before its
// windows do: Alt and F10 with the menu bar, the OS profiles of the context
// bit, mnemonics, accelerators beside hosted controls, the popups' mouse
// paths, the command search and shortcut texts.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/base/SystemProfile.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTSearchResults.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

// Sends synthetic keys, clicks and wheel turns to a frame window and checks where they end up: at
// the menu bar, in a popup, as a command of the frame or at the window with the focus. The fixture
// builds a frame with a menu bar and a view that records its messages. A test usually injects
// input, pumps the message queue and then reads the recorder, the frame's command list and the
// open popup; some call the frame's Process functions directly to choose the exact parameters. The
// active popup, the mini toolbar, the system profile and the resource handle outlive a single
// test, so changes to them are undone before the next one runs.
HINSTANCE MarlevoResources_frametests();

namespace {

using marlevo::testkit::kChordAlt;
using marlevo::testkit::kChordControl;

constexpr UINT kOpen = 0x8101, kSave = 0x8102, kHelp = 0x8103, kRecentOne = 0x8111, kRecentTwo = 0x8112;
// The long menu numbers its items upward from here: with 40 items the ids run from 0x8200 to
// 0x8227, clear of the ids from 0x8301 on that the command search test uses.
constexpr UINT kFirstLong = 0x8200;
// No test passes this id to CreateMenuBar; the frame has to register its bar under it for
// FindBarById to answer.
constexpr UINT kMenuBarId = 0xE806;
// Has to be more than the screen can hold, because the wheel test needs a popup that scrolls.
constexpr int kLongItems = 40;

// A menu: "&File" (Open, Save, Recent with two items), the command "&Help" and "&Long" (40 items).
HMENU MakeMenu()
{
    // Positions matter as much as ids here. Tests address Open as item 0, Save as item 1 and
    // Recent as item 2 of this popup, so a new entry belongs at the end.
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kOpen, "&Open");
    AppendMenuA(file, MF_STRING, kSave, "&Save");
    HMENU recent = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, kRecentOne, "One");
    AppendMenuA(recent, MF_STRING, kRecentTwo, "Two");
    // Attaching a submenu hands it to its parent: destroying the parent menu destroys it too, so
    // no separate handle has to be kept.
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    HMENU longMenu = CreatePopupMenu();
    for (int i = 0; i < kLongItems; ++i) {
        const std::string text = "Item " + std::to_string(i);
        AppendMenuA(longMenu, MF_STRING, kFirstLong + i, text.c_str());
    }
    HMENU menu = CreateMenu();
    // The order of these three gives the menu bar's button indexes: 0 for File, 1 for Help, 2 for
    // Long.
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(menu, MF_STRING, kHelp, "&Help");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(longMenu), "&Long");
    return menu;
}

// A frame that records the commands it is given.
class MenuFrame : public CKTFrameWnd {
public:
    // In order of arrival. Tests clear it just before the input they examine, so it holds only
    // what that input caused.
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the command id. Dropping the high word makes a command from an
        // accelerator and one from a menu look the same. It is recorded before the base class
        // acts, so a command without a handler is listed as well.
        commands.push_back(LOWORD(wParam));
        return CKTFrameWnd::OnCommand(wParam, lParam);
    }
};

// Takes a rectangle in the window's client coordinates and answers a screen point, which is what
// the input script clicks at. A button at (0, 0, 40, 20) gives (20, 10), shifted by the screen
// position of the window's client area.
CPoint ScreenCentre(CWnd& window, const CRect& clientRect)
{
    CPoint centre = clientRect.CenterPoint();
    window.ClientToScreen(&centre);
    return centre;
}

// Each test starts with the frame active, the focus in the view, the queue pumped and the recorder
// empty. The helpers turn menu bar items and popups into screen points.
class FrameKeysTest : public FramePopupsTest {
protected:
    // The order counts: the menu must be attached before CreateMenuBar, which makes no bar for a
    // frame without one, and the layout is computed once the bar exists.
    void SetUp() override
    {
        FramePopupsTest::SetUp();
        frame = new MenuFrame;
        // The test commands have no handlers: their items stay enabled.
        frame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        // Kept apart from the object because the frame may be gone by the time TearDown runs, and
        // a handle can still be tested with IsWindow when the pointer can no longer be used.
        frameWindow = frame->GetSafeHwnd();
        ::SetMenu(frame->GetSafeHwnd(), MakeMenu());
        ASSERT_TRUE(frame->EnableDockSides(0xF000));
        ASSERT_TRUE(frame->Impl().CreateMenuBar());
        bar = frame->Impl().GetMenuBar();
        ASSERT_NE(bar, nullptr);
        frame->RecalcLayout();
        // Covers the client rows 120 to 220. The wheel test places its pane at 225, just below, so
        // changing this height affects that test.
        view = spy.Create("view", WS_CHILD | WS_VISIBLE, 0, 120, 400, 100, frame->GetSafeHwnd());
        app.m_pMainWnd = frame;
        ::SetActiveWindow(frame->GetSafeHwnd());
        ::SetFocus(view);
        // Handles what creation, activation and the focus change left in the queue; the recorder
        // is emptied afterwards so that none of it counts as a test's result.
        PumpTranslated();
        spy.Clear();
    }
    void TearDown() override
    {
        // Cleared before the frame is destroyed, since closing the thread's main window would end
        // the message loop that later tests still need.
        app.m_pMainWnd = nullptr;
        CloseOpenPopup();
        // Skipped when a test has already closed the frame, as the Alt+F4 test does.
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        // Keyboard cues and the system profile are global, so a value left by one test would
        // change how the next one behaves.
        globalData.bShowKeyboardCues = FALSE;
        ResetSystemProfile();
        FramePopupsTest::TearDown();
    }

    // A point of the view that the popup does not cover.
    CPoint ViewPointBeside(const CKTPopupMenu& popup) const
    {
        CRect popupRect;
        popup.GetWindowRect(popupRect);
        const CPoint point = ViewPoint();
        // A failed expectation does not stop the helper: the point is still returned, and the test
        // goes on with a failure recorded.
        EXPECT_FALSE(popupRect.PtInRect(point));
        return point;
    }
    // A point near the right end of the view.
    CPoint ViewPoint() const
    {
        CRect viewRect, client;
        ::GetWindowRect(view, &viewRect);
        // The view is as wide as the whole frame, borders included, so its right end is cut off.
        // The frame's client edge, less five pixels, gives a point that is really visible; only
        // the height comes from the view.
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        return CPoint(client.right - 5, viewRect.CenterPoint().y);
    }
    // Clicks the menu bar's item and answers the popup it opened.
    CKTPopupMenu* OpenMenu(int item)
    {
        // Answers null when the click opened nothing, which the docking marker test relies on. A
        // second click on the same item soon after the first could count as a double click, so
        // callers advance the clock between them.
        marlevo::testkit::ClickAt(ScreenCentre(*bar, bar->GetButton(item)->Rect()));
        PumpTranslated();
        return OpenPopup();
    }

    // Records the messages of the windows made through it, under the names given to Create.
    marlevo::testkit::MessageSpy spy;
    MenuFrame* frame = nullptr;
    HWND frameWindow = nullptr;  // the frame deletes itself with its window
    // Set by SetUp from the frame; the fixture never deletes it.
    CKTMenuBar* bar = nullptr;
    // A plain window without a toolkit object. It stands for the application's content and
    // normally holds the focus.
    HWND view = nullptr;
};

// ---- the menu bar ----------------------------------------------------------------------------------------------

TEST_F(FrameKeysTest, TheMenuBarTakesOverTheFramesMenu)
{
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr) << "the frame shows no menu of its own";
    ASSERT_NE(frame->Impl().GetDefaultMenu(), nullptr);
    EXPECT_EQ(bar->GetDefaultMenu(), frame->Impl().GetDefaultMenu());
    ASSERT_EQ(bar->GetCount(), 3);
    EXPECT_EQ(bar->GetButton(1)->m_nID, kHelp);
    EXPECT_EQ(bar->GetParent(), frame);
    EXPECT_EQ(frame->FindBarById(kMenuBarId), bar) << "registered with the dock manager";
    EXPECT_FALSE(frame->Impl().CreateMenuBar()) << "one menu bar per frame";

    // The idle update could attach the default menu to the window again, which would show a second
    // menu beside the bar.
    frame->OnUpdateFrameMenu(nullptr);
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr) << "the idle menu update does not put the menu back";

    // A frame without a menu gets no bar; the workspace's step makes one for a frame with a menu.
    auto* plain = new CKTFrameWnd;
    ASSERT_TRUE(plain->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    EXPECT_FALSE(plain->Impl().CreateMenuBar());
    EXPECT_EQ(plain->Impl().GetMenuBar(), nullptr);
    ::SetMenu(plain->GetSafeHwnd(), MakeMenu());
    {
        CKTWorkspace workspace;
        // LoadStateFor creates the bar only as a result of this flag here; nothing else calls
        // CreateMenuBar after the menu has been attached.
        workspace.m_createMenuBarOnLoad = TRUE;
        workspace.LoadStateFor(plain, "MenuBarOnLoad");
    }
    ASSERT_NE(plain->Impl().GetMenuBar(), nullptr);
    EXPECT_EQ(plain->Impl().GetMenuBar()->GetCount(), 3);
    // This frame was never given to the fixture, so TearDown would not close it.
    plain->DestroyWindow();
}

// ---- Alt, F10 and the context bit ----------------------------------------------------------------------------

TEST_F(FrameKeysTest, AltOrF10FocusesTheMenuBarAndASecondReleaseGivesTheFocusBack)
{
    // Both keys go through the same two steps. The first press and release moves the focus from
    // the view to the bar and makes an item hot; the second returns it to the view and leaves no
    // hot item, which shows as a negative index.
    for (BYTE key : {BYTE(VK_MENU), BYTE(VK_F10)}) {
        ::SetFocus(view);
        marlevo::testkit::PressKey(key);
        PumpTranslated();
        EXPECT_EQ(::GetFocus(), bar->GetSafeHwnd()) << int(key);
        EXPECT_GE(bar->GetHot(), 0) << "its first item is hot";
        marlevo::testkit::PressKey(key);
        PumpTranslated();
        EXPECT_EQ(::GetFocus(), view) << int(key);
        EXPECT_LT(bar->GetHot(), 0);
    }
}

TEST_F(FrameKeysTest, TheContextBitHoldsTheMenuBarBackOnlyBeforeWindows8)
{
    // Bit 29 of a key message's lParam is the context code, set while Alt is held down.
    constexpr LPARAM kContext = LPARAM(1) << 29;
    // Only the first row expects the focus to stay in the view: version 6.1 with the bit set. The
    // same version without the bit, and 6.2 and 10.0 with it, focus the bar.
    struct Case {
        SystemVersion version;
        LPARAM lParam;
        bool focused;
        const char* why;
    } cases[] = {
        {{6, 1, 7601}, kContext, false, "Windows 7: a release that ends a combination"},
        {{6, 1, 7601}, 0, true, "Windows 7: Alt alone"},
        {{6, 2, 9200}, kContext, true, "Windows 8"},
        {{10, 0, 19045}, kContext, true, "Windows 10"},
    };
    for (const auto& c : cases) {
        // The version is read from the profile, so all the cases can run on one machine; TearDown
        // resets it.
        SetProfileVersion(c.version);
        ::SetFocus(view);
        // Called directly because a scripted key press would not let the test choose the context
        // bit. The result is true in all rows, so it says that the key was consumed, not that the
        // bar took the focus.
        EXPECT_TRUE(frame->Impl().ProcessSysKeyUp(VK_MENU, c.lParam)) << c.why << ": the release is used up";
        EXPECT_EQ(::GetFocus() == bar->GetSafeHwnd(), c.focused) << c.why;
    }
}

TEST_F(FrameKeysTest, AMenuBarShownOnDemandAppearsOnAltAndHidesOnEscape)
{
    // Switching to on-demand display hides the bar at once, which the next assertion checks;
    // without that, the later visibility checks would prove nothing.
    bar->SetShownOnDemand(TRUE);
    ASSERT_FALSE(bar->IsWindowVisible());
    marlevo::testkit::PressKey(VK_MENU);
    PumpTranslated();
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), bar->GetSafeHwnd());
    marlevo::testkit::PressKey(VK_ESCAPE);
    PumpTranslated();
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), view);

    // Shown by the keyboard, it goes again when the user clicks elsewhere.
    marlevo::testkit::PressKey(VK_MENU);
    PumpTranslated();
    ASSERT_TRUE(bar->IsWindowVisible());
    marlevo::testkit::ClickAt(ViewPoint());
    PumpTranslated();
    EXPECT_FALSE(bar->IsWindowVisible()) << "a click elsewhere";

    // Alt with a mnemonic shows it with the menu open.
    ::SetFocus(view);
    marlevo::testkit::PressChord(kChordAlt, 'F');
    PumpTranslated();
    EXPECT_TRUE(bar->IsWindowVisible());
    CKTPopupMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    // The popup's parent button is the File item, so the mnemonic opened it from the bar itself
    // and not as a free popup.
    EXPECT_EQ(static_cast<CKTToolbarButton*>(popup->GetParentButton()), bar->GetButton(0));
}

TEST_F(FrameKeysTest, AltLeavesAMinimisedFrameMinimisedAndAltF4ClosesIt)
{
    // On demand, Alt has to show the bar first. That makes this the case in which it might also
    // restore the frame.
    bar->SetShownOnDemand(TRUE);
    frame->ShowWindow(SW_MINIMIZE);
    ::SetActiveWindow(frameWindow);
    frame->SetFocus();
    PumpTranslated();
    ASSERT_TRUE(frame->IsIconic());
    marlevo::testkit::PressKey(VK_MENU);
    PumpTranslated();
    EXPECT_TRUE(frame->IsIconic()) << "Alt alone brings nothing back";
    app.m_pMainWnd = nullptr;  // closing the main window would end the test's message loop
    marlevo::testkit::PressChord(kChordAlt, VK_F4);
    PumpTranslated();
    // Only the handle may be used here, because the frame object deletes itself with its window.
    EXPECT_FALSE(::IsWindow(frameWindow));
}

// ---- mnemonics and accelerators ------------------------------------------------------------------------------

TEST_F(FrameKeysTest, AltWithAMnemonicRunsTheTopLevelCommandOrOpensTheMenu)
{
    // A command of 0 means that none is expected. It becomes an empty list below, so Q fails if
    // any command at all arrives.
    struct Case {
        BYTE key;
        UINT command;
        bool popup;
        const char* why;
    } cases[] = {
        {'H', kHelp, false, "a top-level command item posts its command"},
        {'F', 0, true, "a menu item opens its menu"},
        {'Q', 0, false, "no item has the mnemonic"},
    };
    for (const auto& c : cases) {
        frame->commands.clear();
        ::SetFocus(view);
        marlevo::testkit::PressChord(kChordAlt, c.key);
        PumpTranslated();
        const std::vector<UINT> expected = c.command != 0 ? std::vector<UINT>{c.command} : std::vector<UINT>{};
        EXPECT_EQ(frame->commands, expected) << c.why;
        CKTPopupMenu* popup = OpenPopup();
        EXPECT_EQ(popup != nullptr, c.popup) << c.why;
        // Checked only where no menu opens, since an open popup may hold the focus itself.
        if (!c.popup) {
            EXPECT_EQ(::GetFocus(), view) << c.why << ": the release of Alt ends the combination";
        }
        if (popup != nullptr) {
            EXPECT_EQ(static_cast<CKTToolbarButton*>(popup->GetParentButton()), bar->GetButton(0)) << c.why;
            // The popup must be gone before the next row, or OpenPopup would report this one for a
            // key that opened nothing.
            popup->SendMessage(WM_CLOSE);
            PumpTranslated();
        }
    }
    // The menu character the window manager asks about goes the same way.
    frame->commands.clear();
    // A matched character gives a nonzero answer and an unmatched one gives 0. The unsigned
    // constant stays positive when it is widened to a 64-bit LRESULT, so the comparison has no
    // sign extension to allow for.
    EXPECT_EQ(frame->SendMessage(WM_MENUCHAR, 'H'), static_cast<LRESULT>(0xFFFF0002u));
    EXPECT_EQ(frame->SendMessage(WM_MENUCHAR, 'Q'), 0);
    // The mnemonic posts its command instead of sending it, so the list fills only once the queue
    // has been pumped.
    PumpTranslated();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kHelp});
}

TEST_F(FrameKeysTest, AcceleratorsBesideAFocusedHostedControl)
{
    // With FVIRTKEY the key field is a virtual key code. The second entry has no modifier, so
    // plain F6 matches it.
    ACCEL records[] = {{FVIRTKEY | FCONTROL, 'S', kSave}, {FVIRTKEY, VK_F6, ID_NEXT_PANE}};
    frame->m_hAccelTable = CreateAcceleratorTable(records, 2);
    CKTToolBar toolbar;
    ASSERT_TRUE(toolbar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | 0x2000, 600));
    // The recorder's window is a child of the toolbar and is wrapped in a hosting button. That is
    // what sets it apart from the view, which gets its accelerators translated.
    const HWND edit = spy.Create("edit", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, toolbar.GetSafeHwnd());
    toolbar.InsertButtonObject(new HostingButton(32960, edit));

    // keysAtFocus leaves out the modifier's own key message, which is added when the count is
    // compared. A key turned into a command never arrives as a key message, so a row has either a
    // command or a key at the focus.
    struct Case {
        HWND focus;
        UINT modifiers;
        BYTE key;
        std::vector<UINT> commands;
        int keysAtFocus;
        const char* why;
    } cases[] = {
        {view, kChordControl, 'S', {kSave}, 0, "an accelerator is translated"},
        {edit, kChordControl, 'S', {}, 1, "a hosted control keeps the key untranslated"},
        {view, kChordControl, VK_F1, {}, 1, "Ctrl+F1 without a ribbon goes on"},
        {view, 0, VK_F6, {ID_NEXT_PANE}, 0, "F6 with one entry in the pane ring is left to the class library"},
    };
    for (const auto& c : cases) {
        frame->commands.clear();
        ::SetFocus(c.focus);
        spy.Clear();
        marlevo::testkit::PressChord(c.modifiers, c.key);
        PumpTranslated();
        EXPECT_EQ(frame->commands, c.commands) << c.why;
        const char* name = c.focus == edit ? "edit" : "view";
        int keys = 0;
        // Records begin with the window's name, and finding that name at position 0 is a prefix
        // test. Ctrl+S in the edit control gives two matches, one for Ctrl and one for S; F6 in
        // the view gives none.
        for (const std::string& record : spy.Take({WM_KEYDOWN})) keys += record.rfind(name, 0) == 0 ? 1 : 0;
        // The modifier itself reaches the focus too.
        EXPECT_EQ(keys, c.keysAtFocus + (c.modifiers != 0 ? 1 : 0)) << c.why;
        EXPECT_EQ(::GetFocus(), c.focus) << c.why;
    }
    // The toolbar is a local object, while the frame lives until TearDown, so its window is closed
    // here while the object still exists.
    toolbar.DestroyWindow();
}

// ---- popups and the mouse --------------------------------------------------------------------------------------

TEST_F(FrameKeysTest, ClicksAndAltWithPopupsOpen)
{
    enum Action { kShadow, kOutside, kItem, kAlt, kOwnItem };
    // The item index is used only by kItem and refers to the parent popup, even in rows with a
    // submenu open. viewPresses tells a click that went on to the view from one that was used up
    // in closing the popups.
    struct Case {
        bool subMenu;
        Action action;
        int item;
        int viewPresses;
        std::vector<UINT> commands;
        bool frameFocused;
        const char* why;
    } cases[] = {
        {false, kShadow, 0, 0, {}, true, "its shadow strip closes the chain and refocuses the frame"},
        {false, kOutside, 0, 1, {}, false, "a click outside closes it and goes on"},
        {false, kItem, 1, 0, {kSave}, false, "a click inside is the popup's (it runs the item)"},
        {false, kAlt, 0, 0, {}, false, "Alt closes it"},
        {false, kOwnItem, 0, 0, {}, false, "its own item on the menu bar closes it"},
        {true, kShadow, 0, 0, {}, true, "the parent's shadow strip closes the whole chain"},
        {true, kOutside, 0, 1, {}, false, "a click outside both closes them and goes on"},
        {true, kItem, 0, 0, {kOpen}, false, "a click in the parent is the parent's"},
    };
    for (const auto& c : cases) {
        ::SetFocus(view);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // single clicks only
        CKTPopupMenu* root = OpenMenu(0);
        ASSERT_NE(root, nullptr) << c.why;
        // Without a shadow, the kShadow click would land on the popup's own border and test
        // something else.
        ASSERT_GT(root->GetShadowDepth(), 0);
        CKTPopupMenuBar* items = root->GetMenuBar();
        // Handles instead of pointers, because the popups are expected to be destroyed before they
        // are looked at again.
        std::vector<HWND> windows{root->GetSafeHwnd()};
        if (c.subMenu) {
            marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
            // Item 2 of the File popup is Recent, the only one there with a submenu.
            marlevo::testkit::ClickAt(ScreenCentre(*items, items->GetButton(2)->Rect()));
            PumpTranslated();
            CKTPopupMenu* sub = OpenPopup();
            ASSERT_NE(sub, nullptr) << c.why;
            ASSERT_EQ(CKTPopupMenu::GetParentPopupMenu(sub), root) << c.why;
            windows.push_back(sub->GetSafeHwnd());
        }
        // Opening the popups took clicks too, so the records are emptied here to leave only the
        // effect of the action.
        frame->commands.clear();
        spy.Clear();
        CRect rootRect;
        root->GetWindowRect(rootRect);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        switch (c.action) {
        case kShadow:
            // Two pixels above the bottom edge is inside the popup's window but within its shadow
            // strip, so the window is hit without any item being hit.
            marlevo::testkit::ClickAt(CPoint(rootRect.left + 10, rootRect.bottom - 2));
            break;
        case kOutside:
            // The helper compares the point with the parent popup only. If a submenu covered it,
            // the press would not reach the view and the expected count of 1 would fail.
            marlevo::testkit::ClickAt(ViewPointBeside(*root));
            break;
        case kItem:
            marlevo::testkit::ClickAt(ScreenCentre(*items, items->GetButton(c.item)->Rect()));
            break;
        case kAlt:
            marlevo::testkit::PressKey(VK_MENU);
            break;
        case kOwnItem:
            marlevo::testkit::ClickAt(ScreenCentre(*bar, bar->GetButton(0)->Rect()));
            break;
        }
        PumpTranslated();
        for (HWND window : windows) EXPECT_FALSE(::IsWindow(window)) << c.why;
        EXPECT_EQ(OpenPopup(), nullptr) << c.why;
        EXPECT_EQ(spy.Count("view", WM_LBUTTONDOWN), c.viewPresses) << c.why;
        EXPECT_EQ(frame->commands, c.commands) << c.why;
        // The focus is checked only for the shadow rows. A false value makes no statement about
        // where it goes.
        if (c.frameFocused) {
            EXPECT_EQ(::GetFocus(), frame->GetSafeHwnd()) << c.why;
        }
    }
}

TEST_F(FrameKeysTest, NoPopupOpensWhileAPaneIsDockedByMarkersAndADisabledFrameClosesIt)
{
    CKTSmartDockingManager* smart = frame->DockManager().GetSmartDockingManagerPermanent();
    ASSERT_NE(smart, nullptr);
    smart->Start(frame);
    smart->ShowMarkers(TRUE);
    // Confirms that the frame sees the markers; otherwise the refusal below could have some other
    // cause.
    ASSERT_TRUE(frame->Impl().IsSmartDocking());
    EXPECT_EQ(OpenMenu(0), nullptr) << "refused while the markers show";
    smart->Stop();

    // The refused click hit the same button, so time has to pass for the next one to count as a
    // single click.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    CKTPopupMenu* popup = OpenMenu(0);
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->GetSafeHwnd();
    frame->EnableWindow(FALSE);
    PumpTranslated();
    EXPECT_FALSE(::IsWindow(window)) << "a modal window takes over";
    EXPECT_EQ(OpenPopup(), nullptr);
    // Enabled again so that the frame is in its normal state when TearDown closes it.
    frame->EnableWindow(TRUE);
}

TEST_F(FrameKeysTest, TheWheelScrollsAScrollablePopupAndMovesElsewhereAreHeld)
{
    CKTPopupMenu* popup = OpenMenu(2);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsScrollable()) << "40 items do not fit the screen";
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 0);
    const CPoint beside = ViewPointBeside(*popup);
    // One notch towards the user, with the pointer outside the popup. The popup scrolls all the
    // same, from offset 0 to 1, because while it is open the wheel belongs to it.
    marlevo::testkit::WheelAt(beside, -WHEEL_DELTA);
    PumpTranslated();
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 1) << "the wheel scrolled the popup a row";

    spy.Clear();
    // Moved by one pixel so that the pointer really changes position from where the wheel turned.
    marlevo::user::InjectMouseMove(CPoint(beside.x - 1, beside.y));
    PumpTranslated();
    EXPECT_EQ(spy.Count("view", WM_MOUSEMOVE), 0) << "the view does not track while the popup is open";
    EXPECT_EQ(OpenPopup(), popup);
}

// While the ribbon's mini toolbar is open, the pointer over it stays the
// mini toolbar's even when a popup it opened holds the chain; with no mini
// toolbar open, a move outside the open popup waits.
TEST_F(FrameKeysTest, AMoveOverTheMiniToolbarThatOpenedThePopupGoesOn)
{
    // Opens a popup for a menu handle at a screen position and answers null if creation fails.
    // KeepMenuHandle leaves the handle with the test, which destroys both menus at the end.
    const auto open = [this](int x, int y, HMENU menu) {
        auto* popup = new CKTPopupMenu;
        popup->KeepMenuHandle();
        popup->m_bTrackMode = TRUE;
        return popup->CreatePopup(frame, x, y, menu, FALSE, TRUE) ? popup : nullptr;
    };
    HMENU first = ::CreatePopupMenu();
    ::AppendMenuA(first, MF_STRING, 0x8001, "Bold");
    HMENU second = ::CreatePopupMenu();
    ::AppendMenuA(second, MF_STRING, 0x8002, "Size");
    CKTPopupMenu* mini = open(20, 20, first);
    ASSERT_NE(mini, nullptr);
    // The flag alone is not enough: until SetMiniToolbar names this popup, a move over it still
    // waits, as the first expectation shows.
    mini->m_bOpenedForMiniToolbar = TRUE;
    CKTPopupMenu* opened = open(250, 150, second);
    ASSERT_NE(opened, nullptr);
    // The second popup hangs from the mini toolbar's item and holds the chain.
    opened->SetParentButton(dynamic_cast<CKTToolbarMenuButton*>(mini->GetMenuBar()->GetButton(0)));
    // Makes the second popup the active one, so the mini toolbar is no longer the end of the chain
    // and a move over it counts as outside the open popup.
    CKTPopupMenu::SetActiveMenu(opened);
    CRect over;
    mini->GetWindowRect(over);
    ASSERT_FALSE(over.PtInRect(CPoint(250, 150)));
    // The mini toolbar's frame, outside its bar (over the bar the chain's bar rule applies).
    const CPoint edge = over.TopLeft();
    // This local rectangle hides the fixture's menu bar pointer of the same name for the rest of
    // the test.
    CRect bar;
    mini->GetMenuBar()->GetWindowRect(bar);
    ASSERT_FALSE(bar.PtInRect(edge));

    // True means that the move is held back and false that it goes on to its window. The same
    // point is tried before and after the mini toolbar is registered, so registration is the only
    // difference.
    EXPECT_TRUE(frame->Impl().ProcessMouseMove(edge)) << "no mini toolbar open: the move waits";
    CKTPopupMenu::SetMiniToolbar(mini);
    EXPECT_EQ(CKTPopupMenu::FindFlaggedPopup(), mini);
    EXPECT_FALSE(frame->Impl().ProcessMouseMove(edge)) << "over the mini toolbar: it goes on";
    EXPECT_TRUE(frame->Impl().ProcessMouseMove(CPoint(over.right + 100, over.bottom + 100))) << "elsewhere: waits";
    // This pointer is class-wide and must not go on naming a popup that is about to close.
    CKTPopupMenu::SetMiniToolbar(nullptr);
    EXPECT_EQ(CKTPopupMenu::FindFlaggedPopup(), nullptr);

    // Taken down from the end of the chain: the second popup is detached from the mini toolbar's
    // item and closed, then the mini toolbar is made active so that CloseOpenPopup finds it.
    opened->SetParentButton(nullptr);
    opened->SendMessage(WM_CLOSE);
    CKTPopupMenu::SetActiveMenu(mini);
    CloseOpenPopup();
    ::DestroyMenu(first);
    ::DestroyMenu(second);
}

// A click in the popup that the mini toolbar's item opened, while a deeper
// popup holds the chain, keeps that popup open on its own: the mini toolbar
// closes and the popup becomes the open one.
TEST_F(FrameKeysTest, AClickInThePopupTheMiniToolbarOpenedKeepsItAndClosesTheMiniToolbar)
{
    // Three menus, each inside the next, give a chain of three popups. Only the outermost is
    // destroyed at the end, since destroying a menu destroys its submenus too.
    HMENU points = ::CreatePopupMenu();
    ::AppendMenuA(points, MF_STRING, 0x8003, "10");
    HMENU size = ::CreatePopupMenu();
    ::AppendMenuA(size, MF_POPUP, reinterpret_cast<UINT_PTR>(points), "Points");
    HMENU top = ::CreatePopupMenu();
    ::AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(size), "Size");
    auto* mini = new CKTPopupMenu;
    mini->KeepMenuHandle();
    mini->m_bTrackMode = TRUE;
    ASSERT_TRUE(mini->CreatePopup(frame, 20, 20, top, FALSE, TRUE));
    mini->m_bOpenedForMiniToolbar = TRUE;
    // Saved now because the mini toolbar is expected to be closed by the click, after which its
    // object must not be used.
    const HWND miniWindow = mini->GetSafeHwnd();
    // Opens the popup of the first item of a popup and answers it.
    const auto openFirst = [](CKTPopupMenu& popup) -> CKTPopupMenu* {
        // The cast gives null for an item that has no menu, and that is answered in the same way
        // as a popup that failed to open.
        auto* item = dynamic_cast<CKTToolbarMenuButton*>(popup.GetMenuBar()->GetButton(0));
        return item != nullptr && item->OpenPopupMenu(popup.GetMenuBar()) ? item->GetPopupMenu() : nullptr;
    };
    CKTPopupMenu* sizes = openFirst(*mini);
    ASSERT_NE(sizes, nullptr);
    CKTPopupMenu* deeper = openFirst(*sizes);
    ASSERT_NE(deeper, nullptr);
    // The innermost popup holds the chain, so the click below lands in the middle one, between the
    // mini toolbar and the active popup.
    CKTPopupMenu::SetActiveMenu(deeper);
    CKTPopupMenu::SetMiniToolbar(mini);
    ASSERT_EQ(CKTPopupMenu::FindFlaggedPopup(), mini);
    CRect sizesRect, deeperRect, miniRect;
    sizes->GetWindowRect(sizesRect);
    deeper->GetWindowRect(deeperRect);
    mini->GetWindowRect(miniRect);
    // A point of the popup that neither the mini toolbar nor the deeper popup covers.
    CPoint inSizes(-1, -1);
    // Scans upward from the bottom row, left to right, and stops at the first free point. An x of
    // -1 means that none was found, which the assertion after the loops catches.
    for (int y = sizesRect.bottom - 2; y > sizesRect.top && inSizes.x < 0; --y)
        for (int x = sizesRect.left + 1; x < sizesRect.right - 1 && inSizes.x < 0; ++x)
            if (!deeperRect.PtInRect(CPoint(x, y)) && !miniRect.PtInRect(CPoint(x, y))) inSizes = CPoint(x, y);
    ASSERT_GE(inSizes.x, 0);

    // Called directly with the middle popup's window. The false result lets the click go on, and
    // the closing of the mini toolbar shows after the queue has been pumped.
    EXPECT_FALSE(frame->Impl().ProcessMouseClick(WM_LBUTTONDOWN, inSizes, sizes->GetSafeHwnd()))
        << "the click goes on to the popup";
    PumpTranslated();
    EXPECT_FALSE(::IsWindow(miniWindow)) << "the mini toolbar closed";
    ASSERT_TRUE(::IsWindow(sizes->GetSafeHwnd())) << "the popup it opened stays";
    // The button it hung from belonged to the mini toolbar, so a link left in place would point at
    // something that no longer exists.
    EXPECT_EQ(sizes->GetParentButton(), nullptr) << "on its own";
    EXPECT_EQ(OpenPopup(), sizes);
    CKTPopupMenu::SetMiniToolbar(nullptr);
    CloseOpenPopup();
    PumpTranslated();
    ::DestroyMenu(top);
}

TEST_F(FrameKeysTest, TheApplicationMayLetTheWheelScrollTheToolkitWindowUnderThePointer)
{
    // A toolkit pane beside the view that has the focus.
    CWnd pane;
    // Attaching gives the window a CWnd object, which the view lacks. That difference decides
    // whether the wheel may go to the window under the pointer.
    pane.Attach(spy.Create("pane", WS_CHILD | WS_VISIBLE, 10, 225, 100, 20, frame->GetSafeHwnd()));
    CRect paneRect;
    pane.GetWindowRect(paneRect);
    const CPoint overPane = paneRect.CenterPoint();
    // Makes sure that no other window covers the pane; otherwise the wheel would be offered to the
    // wrong one.
    ASSERT_EQ(::WindowFromPoint(overPane), pane.GetSafeHwnd());
    // Never handed to the frame, yet its option steers the frame's wheel handling, so it has to
    // stay alive throughout the test.
    CKTWorkspace workspace;
    // Each turn of the wheel reaches exactly one of the two windows, so the two counts add up to 1
    // in every row.
    const struct {
        const char* why;
        BOOL option;
        bool overThePane;
        int viewWheels, paneWheels;
    } cases[] = {
        {"by default the wheel goes to the focus", FALSE, true, 1, 0},
        {"with the option the pane under the pointer takes it", TRUE, true, 0, 1},
        {"a window without a toolkit object leaves it to the focus", TRUE, false, 1, 0},
    };
    for (const auto& c : cases) {
        workspace.m_wheelToWindowUnderPointer = c.option;
        ::SetFocus(view);
        PumpTranslated();
        spy.Clear();
        marlevo::testkit::WheelAt(c.overThePane ? overPane : ViewPoint(), -WHEEL_DELTA);
        PumpTranslated();
        EXPECT_EQ(spy.Count("view", WM_MOUSEWHEEL), c.viewWheels) << c.why;
        EXPECT_EQ(spy.Count("pane", WM_MOUSEWHEEL), c.paneWheels) << c.why;
    }

    // A disabled frame (a modal window is up) routes nothing.
    workspace.m_wheelToWindowUnderPointer = TRUE;
    ::SetCursorPos(overPane.x, overPane.y);
    PumpTranslated();
    spy.Clear();
    frame->EnableWindow(FALSE);
    // The high word of wParam carries the signed distance: -120 as a WORD is 0xFF88. The position
    // is in screen coordinates. The same call succeeds once the frame is enabled, so the disabled
    // state alone makes the difference.
    EXPECT_FALSE(frame->Impl().ProcessMouseWheel(MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(overPane.x, overPane.y)));
    EXPECT_EQ(spy.Count("pane", WM_MOUSEWHEEL), 0);
    frame->EnableWindow(TRUE);
    EXPECT_TRUE(frame->Impl().ProcessMouseWheel(MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(overPane.x, overPane.y)));
    EXPECT_EQ(spy.Count("pane", WM_MOUSEWHEEL), 1);
    pane.DestroyWindow();
}

// ---- the command search ----------------------------------------------------------------------------------------

// A button that counts how often the search asks it.
class CountingButton : public CKTToolbarButton {
public:
    CountingButton(UINT command, LPCSTR text, int* asked) : CKTToolbarButton(command, -1, text), m_asked(asked) {}
    BOOL MatchSearchWords(const CStringList& words, const CString& prefix, CKTSearchResults& results,
                          int limit) const override
    {
        ++*m_asked;
        return CKTToolbarButton::MatchSearchWords(words, prefix, results, limit);
    }

private:
    int* m_asked;
};

TEST_F(FrameKeysTest, TheCommandSearchStopsAtItsLimitAndSearchesTheMenuBarOnce)
{
    // The menu bar was made first, so the search meets it before the toolbar.
    int menuBarAsked = 0;
    // Adds a fourth button to the menu bar. Its counter shows how many times the search went
    // through the bar, which the results alone would not reveal.
    bar->InsertButtonObject(new CountingButton(0x8301, "Zebra menu", &menuBarAsked));
    CKTToolBar tools;
    ASSERT_TRUE(tools.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | 0x2000, 610));
    tools.InsertButtonObject(new CKTToolbarButton(0x8401, -1, "Zebra one"));
    // Must never turn up: it does not contain the word searched for, so its absence shows that the
    // texts are really compared.
    tools.InsertButtonObject(new CKTToolbarButton(0x8402, -1, "Lion"));
    tools.InsertButtonObject(new CKTToolbarButton(0x8403, -1, "Zebra two"));
    CStringList words;
    // Lower case on purpose, while the button texts have a capital: the match ignores case.
    words.AddTail("zebra");

    // With limit 2 and the menu bar owned by the frame, the bar gives 0x8301 and the toolbar
    // 0x8401, and the search stops before 0x8403. Owned elsewhere, the toolbar fills both places
    // and the bar is not asked at all.
    struct Case {
        int limit;
        bool menuBarOwnedElsewhere;
        std::vector<UINT> found;
        int menuBarAsked;
        const char* why;
    } cases[] = {
        {2, true, {0x8401, 0x8403}, 0, "the limit ends the whole search, the second pass too"},
        {2, false, {0x8301, 0x8401}, 1, "the limit stops within a bar"},
        {10, false, {0x8301, 0x8401, 0x8403}, 1, "the menu bar among the frame's bars: no second pass"},
        {10, true, {0x8401, 0x8403, 0x8301}, 1, "the frame's menu bar owned elsewhere: the second pass"},
    };
    for (const auto& c : cases) {
        menuBarAsked = 0;
        // The owner decides whether the bar is found among the frame's bars or only in the second
        // pass, and so also the order of the results: 0x8301 comes first in one case and last in
        // the other.
        bar->SetOwner(c.menuBarOwnedElsewhere ? static_cast<CWnd*>(&tools) : static_cast<CWnd*>(frame));
        CKTSearchResults results;
        frame->SearchCommands(words, results, c.limit);
        std::vector<UINT> found;
        for (int i = 0; i < results.GetCount(); ++i) found.push_back(results[i].command);
        EXPECT_EQ(found, c.found) << c.why;
        EXPECT_EQ(menuBarAsked, c.menuBarAsked) << c.why;
    }
    // The toolbar is about to go, so the menu bar must not keep it as its owner.
    bar->SetOwner(frame);
    tools.DestroyWindow();
}

// ---- shortcut texts ------------------------------------------------------------------------------------------------

TEST_F(FrameKeysTest, MenuItemsShowTheFramesShortcutsWithKeyNames)
{
    ACCEL records[] = {{FVIRTKEY | FCONTROL, 'O', kOpen}, {FVIRTKEY | FCONTROL | FSHIFT, VK_F5, kSave}};
    // Set before the menu is opened, so that the popup's items can find their shortcuts in it.
    frame->m_hAccelTable = CreateAcceleratorTable(records, 2);
    CKTPopupMenu* popup = OpenMenu(0);
    ASSERT_NE(popup, nullptr);
    CKTPopupMenuBar* items = popup->GetMenuBar();
    // Item 1 shows that modifiers are written in a fixed order, Ctrl before Shift, and that a
    // function key appears by name.
    struct Case {
        int item;
        const char* text;
    } cases[] = {{0, "Ctrl+O"}, {1, "Ctrl+Shift+F5"}};
    for (const auto& c : cases) {
        CString text;
        ASSERT_TRUE(items->GetButton(c.item)->GetShortcutText(text)) << c.text;
        EXPECT_STREQ(text, c.text);
    }
    CString none;
    EXPECT_FALSE(bar->GetButton(1)->GetShortcutText(none)) << "Help has no shortcut";
}


// ---- Escape, Alt+click, focus and prompts ----------------------------------------------------------------------

// A floating frame that counts the cancel-mode messages it gets.
using CancelSpyMiniFrame = MessageCounting<CKTMiniFrameWnd, WM_CANCELMODE>;

TEST_F(FrameKeysTest, EscapeEndsTheDragOfAFloatingFrameThatHoldsTheMouse)
{
    auto* floating = new CancelSpyMiniFrame;  // deletes itself with its window
    ASSERT_TRUE(floating->CreateFrame("Float", WS_POPUP | WS_VISIBLE, CRect(200, 200, 300, 260), frame));
    // Escape goes to one place only: with the mouse captured, the floating frame gets one cancel
    // message and the view no key; without capture it is the other way round.
    struct Case {
        bool captured;
        int cancels;
        int viewEscapes;
    } cases[] = {{true, 1, 0}, {false, 0, 1}};
    for (const auto& c : cases) {
        floating->count = 0;
        if (c.captured) floating->SetCapture();
        ::SetFocus(view);
        spy.Clear();
        marlevo::testkit::PressKey(VK_ESCAPE);
        PumpTranslated();
        EXPECT_EQ(floating->count, c.cancels) << c.captured;
        EXPECT_EQ(spy.Count("view", WM_KEYDOWN), c.viewEscapes) << c.captured;
        ::ReleaseCapture();
    }
    floating->DestroyWindow();
}

// A toolbar that counts the presses it is sent.
using PressCountingBar = MessageCounting<CKTToolBar, WM_LBUTTONDOWN>;

TEST_F(FrameKeysTest, AltClickOnAHostedControlGoesToItsToolbar)
{
    PressCountingBar toolbar;
    ASSERT_TRUE(toolbar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | 0x2000, 620));
    toolbar.MoveWindow(0, 60, 200, 30);
    const HWND edit = spy.Create("edit", WS_CHILD | WS_VISIBLE, 10, 5, 60, 20, toolbar.GetSafeHwnd());
    toolbar.InsertButtonObject(new HostingButton(32961, edit));
    // The same area as the hosted window, which is 60 by 20 at (10, 5), so the button and its
    // control cover each other exactly.
    toolbar.GetButton(0)->SetRect(CRect(10, 5, 70, 25));
    CRect editRect;
    ::GetWindowRect(edit, &editRect);
    for (bool alt : {false, true}) {
        toolbar.count = 0;
        spy.Clear();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // two single clicks, no double click
        // Alt goes down before the click and comes up after it, so the click falls within the time
        // it is held.
        if (alt) marlevo::user::InjectKey(VK_MENU, true);
        marlevo::testkit::ClickAt(editRect.CenterPoint());
        if (alt) marlevo::user::InjectKey(VK_MENU, false);
        PumpTranslated();
        EXPECT_EQ(toolbar.count, alt ? 1 : 0) << alt;
        EXPECT_EQ(spy.Count("edit", WM_LBUTTONDOWN), alt ? 0 : 1) << alt;
        ::ReleaseCapture();
    }
    toolbar.DestroyWindow();
}

TEST_F(FrameKeysTest, TheMenuBarCountsAsFocusedWhileItOrAPopupHasTheFocus)
{
    EXPECT_FALSE(frame->Impl().IsMenuBarFocused());
    bar->SetFocus();
    EXPECT_TRUE(frame->Impl().IsMenuBarFocused());
    ::SetFocus(view);
    EXPECT_FALSE(frame->Impl().IsMenuBarFocused());
    auto* popup = new CKTPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(popup->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 200), frame, 0));
    // The view still has the focus as far as the test has set it; registering the popup as the
    // active one is what turns the answer to true.
    CKTPopupMenu::SetActiveMenu(popup);
    EXPECT_TRUE(frame->Impl().IsMenuBarFocused()) << "a popup is open";
    // Cleared before the popup is destroyed, so the class-wide pointer does not outlive the
    // object.
    CKTPopupMenu::SetActiveMenu(nullptr);
    popup->DestroyWindow();
}

TEST_F(FrameKeysTest, PromptsComeFromTheResourcesBelowTheToolkitsOwnIds)
{
    // The resource handle is global to the module state, so it is saved here and put back at the
    // end.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_frametests());
    struct Case {
        UINT id;
        const char* prompt;
    } cases[] = {{32860, "Add Input"}, {0xFFFFFF90u, ""}, {0xFFFFFF87u, ""}};
    for (const auto& c : cases) {
        // The string starts with a text so that an empty result proves it was overwritten, and not
        // just left alone.
        CString prompt("stale");
        frame->GetMessageString(c.id, prompt);
        EXPECT_STREQ(prompt, c.prompt) << c.id;
    }
    AfxSetResourceHandle(previous);
}

}  // namespace
