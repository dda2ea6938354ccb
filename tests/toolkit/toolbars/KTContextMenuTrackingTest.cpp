// Context menus shown and tracked through the toolkit's popup menus.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

namespace {

// Opens context menus in a blocking tracking loop and acts on them from inside that loop. A test
// stores a step, posts kStep to the owner window and then starts tracking; the loop dispatches the
// message, the spy's handler runs the step, and the step chooses an item or makes the menu close.
// Results are checked once the tracking call has returned. The later tests reach the same loop
// through a tab window's list of tabs, and the last one does without a manager.
constexpr UINT kStep = WM_APP + 7;  // runs the test's step inside the tracking loop

HMENU ContextMenu()
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 501, "&Cut");
    ::AppendMenuA(menu, MF_STRING, 502, "C&opy");
    return menu;
}

class KTContextMenuTrackingTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        owner = spy.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        spy.SetHandler([this](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
            // The handler reports kStep as handled and lets other messages go on to their normal
            // processing.
            if (message == kStep && step) step();
            return message == kStep;
        });
        menu = ContextMenu();
    }
    void TearDown() override
    {
        // A test may have destroyed the owner already. The menu is the fixture's own, because
        // tracking a handle does not pass it to the manager.
        if (::IsWindow(owner)) ::DestroyWindow(owner);
        ::DestroyMenu(menu);
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // The step runs once the loop takes the posted message.
    void WhileTracking(std::function<void()> action)
    {
        // This has to be called before tracking starts, since the tracking call does not return
        // until the menu closes. The message waits in the queue until the loop fetches it.
        step = std::move(action);
        ::PostMessage(owner, kStep, 0, 0);
    }
    static CKTPopupMenu* Tracked() { return CKTPopupMenu::GetActiveMenu(); }

    HeadlessDesktop desktop{320, 240};
    MessageSpy spy;
    HWND owner = nullptr;
    HMENU menu = nullptr;
    std::function<void()> step;
    CKTContextMenuManager manager;
};

}  // namespace

TEST_F(KTContextMenuTrackingTest, TrackingHandsBackTheChosenCommand)
{
    HWND seen = nullptr;
    WhileTracking([&seen] {
        CKTPopupMenu* popup = Tracked();
        ASSERT_NE(popup, nullptr);
        // The raw handle is kept because the popup object is not to be used after tracking; the
        // handle can still be given to IsWindow.
        seen = popup->GetSafeHwnd();
        // Row 1 is the second item, command 502, and Return then chooses the hot row.
        popup->GetMenuBar()->SetHot(1);
        popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_EQ(manager.TrackPopupMenu(menu, 20, 20, CWnd::FromHandle(owner)), 502u);
    EXPECT_EQ(manager.GetResult(), 502u);
    EXPECT_FALSE(::IsWindow(seen));
    EXPECT_FALSE(manager.IsTracking());
    EXPECT_EQ(spy.Count("owner", WM_COMMAND), 0) << "handed back, not sent";
    EXPECT_TRUE(::IsMenu(menu)) << "the caller keeps its menu";
}

TEST_F(KTContextMenuTrackingTest, CommandStatesStayCurrentWhileTheMenuIsOpen)
{
    // The application's idle work runs after each message the loop handles.
    struct CountingApp : CWinApp {
        using CWinApp::CWinApp;
        BOOL OnIdle(LONG count) override
        {
            counts.push_back(count);
            // FALSE says that no more idle work is wanted, so the count does not go on for the
            // same idle period.
            return FALSE;
        }
        std::vector<LONG> counts;
    } app{"tracking"};
    // The step closes the menu without a choice, so tracking returns 0 and the test can look at
    // the recorded idle counts.
    WhileTracking([this] { manager.SetPendingFlag(); });
    EXPECT_EQ(manager.TrackPopupMenu(menu, 20, 20, CWnd::FromHandle(owner)), 0u);
    ASSERT_FALSE(app.counts.empty());
    EXPECT_EQ(app.counts.front(), 0) << "counted from 0";
}

TEST_F(KTContextMenuTrackingTest, QuitEndsTrackingLikeAnyOtherExit)
{
    HWND seen = nullptr;
    WhileTracking([&seen] {
        seen = Tracked() != nullptr ? Tracked()->GetSafeHwnd() : nullptr;
        ::PostQuitMessage(3);
    });
    EXPECT_EQ(manager.TrackPopupMenu(menu, 20, 20, CWnd::FromHandle(owner)), 0u);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(::IsWindow(seen)) << "the popup is gone";
    EXPECT_FALSE(manager.IsTracking());
    EXPECT_FALSE(manager.IsCancelRequested());
    MSG message{};
    // The loop has to take WM_QUIT to end, yet the program's outer loop needs it too, so it must
    // be back in the queue with its exit code 3. PM_REMOVE takes it out again, or it would end a
    // message loop in a later test.
    ASSERT_TRUE(::PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "posted again";
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(KTContextMenuTrackingTest, ANonClientPressClosesTheMenuAndStillReachesItsWindow)
{
    HWND seen = nullptr;
    WhileTracking([this, &seen] {
        // Posted from inside the step, the press is fetched by the tracking loop itself, after the
        // popup is open.
        seen = Tracked()->GetSafeHwnd();
        ::PostMessage(owner, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    });
    EXPECT_EQ(manager.TrackPopupMenu(menu, 20, 20, CWnd::FromHandle(owner)), 0u);
    EXPECT_FALSE(::IsWindow(seen));
    marlevo::testkit::PumpUntilIdle();
    // Exactly one: the press that closed the menu is neither swallowed nor delivered twice.
    EXPECT_EQ(spy.Count("owner", WM_NCLBUTTONDOWN), 1);
}

TEST_F(KTContextMenuTrackingTest, ThePendingFlagAndTheWatchedOwnerCloseTheMenu)
{
    WhileTracking([this] { manager.SetPendingFlag(); });
    EXPECT_EQ(manager.TrackPopupMenu(menu, 20, 20, CWnd::FromHandle(owner)), 0u);
    EXPECT_EQ(CKTPopupMenu::ActivePopup(), nullptr);
    // The request is used up by the menu it closed; left set, it would also close the next one.
    EXPECT_FALSE(manager.IsCancelRequested());

    HWND other = spy.Create("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    manager.SetWatchOwner(TRUE);
    // The menu belongs to a second window here, while the step still runs through the first, which
    // survives and can receive messages.
    WhileTracking([other] { ::DestroyWindow(other); });
    ::PostMessage(owner, kStep, 0, 0);
    // The extra kStep posted above gives the loop one more message to handle after the window is
    // gone. The step then runs again, and its second DestroyWindow merely fails on the dead
    // handle.
    EXPECT_EQ(manager.TrackPopupMenu(menu, 20, 20, CWnd::FromHandle(other)), 0u);
    EXPECT_EQ(CKTPopupMenu::ActivePopup(), nullptr);
    manager.SetWatchOwner(FALSE);
}

TEST_F(KTContextMenuTrackingTest, AKeyboardContextMenuOpensBesideTheOwnersClientOrigin)
{
    HMENU bar = ::CreateMenu();
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(ContextMenu()), "Edit");
    ASSERT_TRUE(manager.AddMenu("Edit", 32768, bar));
    EXPECT_FALSE(manager.ShowPopupMenu(1234, -1, -1, CWnd::FromHandle(owner)));
    // The position -1, -1 is what WM_CONTEXTMENU carries when the menu was asked for from the
    // keyboard. The call returns while the popup is still open, so the popup has to be searched
    // for below.
    ASSERT_TRUE(manager.ShowPopupMenu(32768, -1, -1, CWnd::FromHandle(owner)));
    CPoint origin(0, 0);
    ::ClientToScreen(owner, &origin);
    // A lambda passed as a window callback cannot capture, but it can use a static. The separate
    // assignment below clears the static on each run, as its initialiser runs just once.
    static CWnd* popup = nullptr;
    popup = nullptr;
    ::EnumWindows(
        [](HWND window, LPARAM) -> BOOL {
            // FromHandlePermanent yields null for a window with no C++ object, and the cast turns
            // null or another class into null, so only toolkit popups are taken.
            if (auto* candidate = dynamic_cast<CKTPopupMenu*>(CWnd::FromHandlePermanent(window))) popup = candidate;
            return TRUE;
        },
        0);
    ASSERT_NE(popup, nullptr);
    CRect rect;
    popup->GetWindowRect(rect);
    // The popup opens 5 pixels right of and 5 below the top-left corner of the owner's client
    // area.
    EXPECT_EQ(rect.TopLeft(), origin + CPoint(5, 5));
    popup->DestroyWindow();
    EXPECT_TRUE(::IsMenu(bar)) << "the manager keeps its menus";
}

// A tab window's list of its tabs is tracked through the manager: the
// chosen tab comes to the front.
TEST_F(KTContextMenuTrackingTest, TheDockingLibraryTracksThroughTheManager)
{
    CKTTabWnd tabs;
    ASSERT_TRUE(tabs.CreateTabs(CKTTabWnd::TabStyle3DScroll, CRect(0, 0, 280, 150), CWnd::FromHandle(owner), 7));
    CWnd pages[2];
    const char* const labels[] = {"First", "Second"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pages[i].CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, UINT(20 + i)));
        tabs.AddTab(&pages[i], labels[i], -1, FALSE);
    }
    // The first tab is in front to begin with, so choosing row 1 makes a visible change.
    ASSERT_EQ(tabs.GetActiveTab(), 0);
    HWND seen = nullptr;
    WhileTracking([&seen] {
        CKTPopupMenu* popup = Tracked();
        ASSERT_NE(popup, nullptr);
        seen = popup->GetSafeHwnd();
        popup->GetMenuBar()->SetHot(1);
        popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    });
    // The call blocks in the tracking loop; the step stored above runs before it returns.
    tabs.ShowTabsListMenu(CPoint(30, 30));
    EXPECT_NE(seen, nullptr) << "the list was tracked";
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    // The tab window takes its child pages with it, so it is destroyed while the page objects
    // still exist.
    tabs.DestroyWindow();
}

// A 16-pixel icon of one opaque colour.
HICON SolidIcon(COLORREF colour)
{
    constexpr int kSide = 16;
    // A COLORREF keeps red in its low byte, while a 32-bit bitmap pixel keeps blue there, so the
    // channels are put together anew under full alpha: RGB(200, 0, 0) becomes 0xFFC80000.
    std::vector<DWORD> pixels(size_t(kSide * kSide),
                              0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
    HBITMAP bits = ::CreateBitmap(kSide, kSide, 1, 32, pixels.data());
    HBITMAP mask = ::CreateBitmap(kSide, kSide, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, bits};
    // CreateIconIndirect copies both bitmaps, so they are deleted here. The icon itself is the
    // caller's to destroy.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(bits);
    ::DeleteObject(mask);
    return icon;
}

// Each row of a tab window's list shows the small icon of its tab's window
// in the image column.
TEST_F(KTContextMenuTrackingTest, TheTabListShowsEachWindowsIconInItsRow)
{
    CKTTabWnd tabs;
    ASSERT_TRUE(tabs.CreateTabs(CKTTabWnd::TabStyle3DScroll, CRect(0, 0, 280, 150), CWnd::FromHandle(owner), 7));
    CWnd pages[2];
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 0, 200)};
    HICON icons[2] = {SolidIcon(colours[0]), SolidIcon(colours[1])};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pages[i].CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, UINT(20 + i)));
        // WM_SETICON does not hand over ownership, so the test destroys the icons itself, after
        // the windows that show them are gone.
        pages[i].SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons[i]));
        tabs.AddTab(&pages[i], i == 0 ? "First" : "Second", -1, FALSE);
    }
    std::vector<uint32_t> middles;
    WhileTracking([&middles] {
        CKTPopupMenu* popup = Tracked();
        ASSERT_NE(popup, nullptr);
        CKTPopupMenuBar* bar = popup->GetMenuBar();
        for (int row = 0; row < bar->GetCount(); ++row) {
            auto* item = dynamic_cast<CKTToolbarMenuButton*>(bar->GetButton(row));
            ASSERT_NE(item, nullptr);
            const CRect rect(0, 0, 120, 22);
            // Each row is painted alone on a fresh white canvas, so a row without its icon would
            // not pick up the colour of the one before.
            marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height(), 0xFFFFFFu);
            item->PaintMenuItem(CDC::FromHandle(canvas.dc()), rect, nullptr, FALSE, FALSE, TRUE);
            middles.push_back(canvas.rgb(12, rect.Height() / 2));  // inside the image column
        }
        // Escape ends the tracking without choosing a tab, which lets ShowTabsListMenu return.
        popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    });
    tabs.ShowTabsListMenu(CPoint(30, 30));
    // 200 is 0xC8, so the red icon reads 0xC80000 and the blue one 0x0000C8.
    EXPECT_EQ(middles, (std::vector<uint32_t>{0xC80000u, 0x0000C8u})) << "the rows in label order";
    tabs.DestroyWindow();
    for (HICON icon : icons) ::DestroyIcon(icon);
}

// Without a manager a control bar shows no window-position menu.
TEST(KTContextMenuHookTest, WithoutAManagerTheDockingLibraryHasNoMenus)
{
    // A plain TEST is used because the fixture above holds a manager of its own, which would set
    // this pointer.
    ASSERT_EQ(g_pContextMenuManager, nullptr);
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    CKTControlBar bar;
    ASSERT_TRUE(bar.CreateBar(nullptr, WS_CHILD | WS_VISIBLE | kBarAlignTop, CRect(0, 0, 100, 20), &host, 9,
                              kBarCanFloat | kBarCanClose));
    bar.EnableDocking(0xF000);
    EXPECT_FALSE(bar.ShowPositionMenu(CPoint(10, 10)));
    bar.DestroyWindow();
    host.DestroyWindow();
}
