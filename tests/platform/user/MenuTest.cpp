/*
 * Checks menus without a bar: how items are looked up, who owns a submenu, and how a popup tracked
 * with TrackPopupMenu is steered and ended. TrackPopupMenu returns only when its loop is over, so
 * the input has to be arranged beforehand: a handler on spy waits for WM_INITMENUPOPUP and injects
 * keys or clicks, or posts a message, for the loop to take. The flag `opened` keeps such a script
 * from running again when a submenu opens, and a test that tracks again with a guarded handler
 * resets it first. Results are read from the return value, from the recorded messages, or from
 * both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

namespace menu_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using Sequence = std::vector<std::string>;

namespace {

enum : UINT { kOpen = 101, kSave = 102, kRecent = 103, kExit = 104, kFirstRecent = 201, kSecondRecent = 202 };

// File menu: Open, Save, separator, Recent >, Exit (greyed).
struct FileMenu {
    FileMenu()
    {
        // The submenu is built first because its handle is needed for the Recent item. The
        // positions are Open 0, Save 1, separator 2, Recent 3 and Exit 4, and the tests rely on
        // them.
        recent = CreatePopupMenu();
        AppendMenuA(recent, MF_STRING, kFirstRecent, "&First");
        AppendMenuA(recent, MF_STRING, kSecondRecent, "&Second");
        menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, kOpen, "&Open\tCtrl+O");
        AppendMenuA(menu, MF_STRING, kSave, "&Save");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_POPUP, UINT_PTR(recent), "&Recent");
        AppendMenuA(menu, MF_STRING | MF_GRAYED, kExit, "E&xit");
    }
    // Also destroys `recent` as long as it is attached to the menu.
    ~FileMenu() { DestroyMenu(menu); }
    HMENU menu;
    HMENU recent;
};

class Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        PumpUntilIdle();
        spy.Clear();
    }
    void TearDown() override { DestroyWindow(owner); }
    // Runs `script` when the menu opens (the popup loop then takes what it injects).
    void OnOpen(std::function<void()> script)
    {
        spy.SetHandler([this, script](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
            // Opening a submenu sends the same message again; without the flag the script would be
            // injected a second time.
            if (message == WM_INITMENUPOPUP && !opened) {
                opened = true;
                script();
            }
            return false;
        });
    }
    static void Press(BYTE key)
    {
        marlevo::user::InjectKey(key, true);
        marlevo::user::InjectKey(key, false);
    }

    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND owner = nullptr;
    bool opened = false;
};

}  // namespace

TEST_F(Menus, ItemsAreFoundByPositionOrByCommandThroughSubmenus)
{
    FileMenu file;
    EXPECT_EQ(GetMenuItemCount(file.menu), 5);
    EXPECT_EQ(GetMenuItemID(file.menu, 1), kSave);
    EXPECT_EQ(GetMenuItemID(file.menu, 3), UINT(-1)) << "a submenu has no command";
    EXPECT_EQ(GetSubMenu(file.menu, 3), file.recent);
    // For a submenu the high byte holds its number of items, here 2, and the low byte the flags.
    EXPECT_EQ(GetMenuState(file.menu, 3, MF_BYPOSITION), (2u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(file.menu, kExit, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // The return value is the previous state, so 0 means found and unchecked; an item that is not
    // found would give -1.
    EXPECT_EQ(CheckMenuItem(file.menu, kSecondRecent, MF_CHECKED), 0u) << "found inside the submenu";
    EXPECT_EQ(GetMenuState(file.recent, kSecondRecent, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    char text[32];
    // The count covers the ampersand, the tab and the shortcut text: 5 + 1 + 6 = 12, without the
    // terminating zero.
    EXPECT_EQ(GetMenuStringA(file.menu, kOpen, text, sizeof text, MF_BYCOMMAND), 12);
    EXPECT_STREQ(text, "&Open\tCtrl+O");
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    EXPECT_TRUE(GetMenuItemInfoA(file.menu, 1, TRUE, &info));
    EXPECT_EQ(info.cch, 5u) << "without a buffer: the length";
    EXPECT_FALSE(AppendMenuA(file.menu, MF_POPUP, UINT_PTR(file.menu), "self")) << "a menu may not contain itself";
}

TEST_F(Menus, DeleteDestroysTheSubmenuRemoveKeepsItAndStaleHandlesAreRefused)
{
    FileMenu file;
    HMENU detached = GetSubMenu(file.menu, 3);
    // Exit moves up to position 3, so the Recent item appended again below lands at position 4,
    // where DeleteMenu then finds it.
    EXPECT_TRUE(RemoveMenu(file.menu, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(detached));
    // Attaching the submenu again makes the menu responsible for it once more.
    AppendMenuA(file.menu, MF_POPUP, UINT_PTR(detached), "&Recent");
    EXPECT_TRUE(DeleteMenu(file.menu, 4, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(detached));
    HMENU fresh = CreatePopupMenu();
    EXPECT_NE(fresh, detached);
    EXPECT_FALSE(IsMenu(detached)) << "a new menu never answers to an old handle";
    EXPECT_EQ(GetMenuItemCount(detached), -1);
    // Never attached to a menu or window, so it has to be destroyed by hand.
    DestroyMenu(fresh);
}

TEST_F(Menus, KeyboardChoosesSkippingSeparatorsAndReturnsTheCommand)
{
    FileMenu file;
    OnOpen([] {
        Press(VK_DOWN);
        Press(VK_DOWN);
        Press(VK_DOWN);  // Open, Save, (separator skipped) Recent
        // Opens the Recent submenu. The two presses of Down after it go to First and then Second,
        // and Enter picks 202.
        Press(VK_RIGHT);
        Press(VK_DOWN);
        Press(VK_DOWN);
        Press(VK_RETURN);
    });
    const BOOL chosen = TrackPopupMenu(file.menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
    EXPECT_EQ(UINT(chosen), kSecondRecent);
    const Sequence loop = spy.Take({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP});
    // The two popups open one after the other and both close before the loop ends, so the messages
    // are nested in pairs.
    EXPECT_EQ(loop, (Sequence{"owner:WM_ENTERMENULOOP", "owner:WM_INITMENUPOPUP", "owner:WM_INITMENUPOPUP",
                              "owner:WM_UNINITMENUPOPUP", "owner:WM_UNINITMENUPOPUP", "owner:WM_EXITMENULOOP"}));
    EXPECT_EQ(GetCapture(), nullptr);
    PumpUntilIdle();
    EXPECT_EQ(spy.Take({WM_COMMAND}), Sequence{}) << "with TPM_RETURNCMD nothing is posted";
}

TEST_F(Menus, TrackingTheOwnersOwnSystemMenuAnnouncesItAsTheSystemMenu)
{
    FileMenu file;
    HMENU system = GetSystemMenu(owner, FALSE);
    ASSERT_TRUE(IsMenu(system));
    std::vector<int> marks;
    spy.SetHandler([&marks](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_INITMENUPOPUP) {
            // The high word of lParam is 1 when the popup is the window's system menu and 0
            // otherwise, hence the expected marks 0 and 1.
            marks.push_back(HIWORD(lParam));
            // Sent at each opening, as both menus need their own Escape before TrackPopupMenu can
            // return.
            Press(VK_ESCAPE);
        }
        return false;
    });
    EXPECT_EQ(TrackPopupMenu(file.menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    EXPECT_EQ(TrackPopupMenu(system, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    EXPECT_EQ(marks, (std::vector<int>{0, 1}));
    // The handler refers to `marks`, so it is removed while the vector still exists; TearDown
    // sends the owner further messages afterwards.
    spy.SetHandler(nullptr);
}

TEST_F(Menus, EscapeCancelsAndMnemonicsChoose)
{
    FileMenu file;
    OnOpen([] { Press(VK_ESCAPE); });
    EXPECT_EQ(TrackPopupMenu(file.menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    opened = false;
    OnOpen([] { Press('S'); });
    EXPECT_EQ(UINT(TrackPopupMenu(file.menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr)), kSave);
    opened = false;
    // X belongs to the greyed Exit and leaves the menu open, so the Escape is needed to end the
    // loop. Had X chosen the item, the result would be 104.
    OnOpen([] { Press('X'); Press(VK_ESCAPE); });
    EXPECT_EQ(TrackPopupMenu(file.menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0) << "a greyed item is not chosen";
}

TEST_F(Menus, ClickingAnItemPostsItsCommandAndClickingOutsideCloses)
{
    FileMenu file;
    std::vector<WPARAM> commands;
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_INITMENUPOPUP && !opened) {
            opened = true;
            // Items are 20 pixels high, below a one-pixel border and two pixels of padding: the second one.
            marlevo::user::InjectClick(POINT{40, 50 + 1 + 2 + 20 + 10});
        }
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return false;
    });
    EXPECT_TRUE(TrackPopupMenu(file.menu, 0, 30, 50, 0, owner, nullptr));
    // Without TPM_RETURNCMD the command is posted, so it reaches the handler only once the queue
    // is pumped.
    PumpUntilIdle();
    EXPECT_EQ(commands, std::vector<WPARAM>{kSave});
    opened = false;
    OnOpen([] { marlevo::user::InjectClick(POINT{300, 200}); });
    EXPECT_FALSE(TrackPopupMenu(file.menu, 0, 30, 50, 0, owner, nullptr));
}

TEST_F(Menus, CancelModeAndEndMenuCloseTheLoop)
{
    FileMenu file;
    OnOpen([] { EndMenu(); });
    EXPECT_EQ(TrackPopupMenu(file.menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    // A posted message dispatched inside the menu loop cancels the mode of the window holding the capture.
    constexpr UINT kCancelNow = WM_USER + 9;
    bool cancelled = false;
    spy.SetHandler([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
        // Posted, not sent, so that it is handled after the popup is up and the loop is
        // dispatching messages.
        if (message == WM_INITMENUPOPUP)
            PostMessageA(window, kCancelNow, 0, 0);
        if (message == kCancelNow) {
            // Notes whether a window held the capture at that moment; otherwise the WM_CANCELMODE
            // below would have had no target and the test would show nothing.
            cancelled = GetCapture() != nullptr;
            SendMessageA(GetCapture(), WM_CANCELMODE, 0, 0);
        }
        return false;
    });
    EXPECT_EQ(TrackPopupMenu(file.menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(EndMenu()) << "no menu is open any more";
}

// A menu whose owner is closed while it is open ends with no choice: the
// keys that come after it choose nothing for a window that is gone.
TEST_F(Menus, AnOwnerClosedWhileTheMenuIsOpenEndsItWithoutAChoice)
{
    FileMenu file;
    constexpr UINT kCloseNow = WM_USER + 10;
    HWND doomed = spy.Create("doomed", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    spy.SetHandler([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_INITMENUPOPUP && !opened) {
            opened = true;
            // The closing message is retrieved ahead of the injected keys. If the loop went on
            // after the owner was gone, Down and Enter would choose Open and the result would be
            // 101, not 0.
            PostMessageA(window, kCloseNow, 0, 0);
            Press(VK_DOWN);
            Press(VK_RETURN);
        }
        if (message == kCloseNow) DestroyWindow(window);
        return false;
    });
    EXPECT_EQ(TrackPopupMenu(file.menu, TPM_RETURNCMD, 10, 10, 0, doomed, nullptr), 0);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(IsWindow(doomed));
    EXPECT_FALSE(EndMenu()) << "no menu is open any more";
}

TEST_F(Menus, SystemMenuAndMenuBar)
{
    HWND frame = spy.Create("frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150);
    HMENU system = GetSystemMenu(frame, FALSE);
    // Asking again with FALSE gives the same menu, not a new copy.
    EXPECT_EQ(GetSystemMenu(frame, FALSE), system);
    EXPECT_EQ(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_DEFAULT, MF_DEFAULT);
    RECT before, after;
    GetClientRect(frame, &before);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    // From here on the bar belongs to the frame, which is why the test does not call DestroyMenu
    // on it.
    ASSERT_TRUE(SetMenu(frame, bar));
    GetClientRect(frame, &after);
    // The bar has a single short item and so takes one line, which comes off the client area.
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    DestroyWindow(frame);
    EXPECT_FALSE(IsMenu(bar)) << "the menu bar goes with its window";
    EXPECT_FALSE(IsMenu(system));
}

}  // namespace menu_test
