/*
 * Drives a menu bar, built from a real menu handle inside a live frame, by focus and key messages,
 * and checks which item is hot, which popup is open and which commands reach the frame. Key()
 * stands for the keyboard: it hands the key to the deepest open popup, or to the bar if no menu is
 * open, and then pumps messages so that posted work is done before the test looks. Animation,
 * shadows and the filtering of menus are static settings, so the code that changes them puts them
 * back. The bar goes before its frame, and the menu handle last.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// A frame that keeps the commands it receives.
class CCommandFrame : public CFrameWnd {
public:
    // A zero lParam marks a command from a menu or shortcut; notifications from controls carry a
    // window handle there and are not recorded. Returning TRUE ends the handling here, so the base
    // class does not act on the command.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam == 0) commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> commands;
    // Undo is greyed, Zoom is checked; the others have no handler.
    void OnUpdateUndo(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateZoom(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

// 200 is "&Undo" and 300 is "&Zoom" in MainMenu below.
BEGIN_MESSAGE_MAP(CCommandFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(200, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(300, OnUpdateZoom)
END_MESSAGE_MAP()

// "&File" (New, Open, a "&Recent" sub-menu), "&Edit" (Undo), "&View" (Zoom).
HMENU MainMenu()
{
    // An appended popup belongs to the menu it hangs in, so destroying the returned menu destroys
    // all of them. Each menu has its own hundred of ids, which lets a test tell by the first
    // command (100, 200 or 300) which one is open.
    HMENU recent = ::CreatePopupMenu();
    ::AppendMenuA(recent, MF_STRING, 110, "First");
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, 100, "&New");
    ::AppendMenuA(file, MF_STRING, 101, "&Open");
    ::AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenuA(edit, MF_STRING, 200, "&Undo");
    ::AppendMenuA(edit, MF_STRING, 201, "&Cut");
    HMENU view = ::CreatePopupMenu();
    ::AppendMenuA(view, MF_STRING, 300, "&Zoom");
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    return menu;
}

class KTMenuBarTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        KTMenuOptions::MenuShadows() = FALSE;
        frame = new CCommandFrame;
        frame->m_bAutoMenuEnable = FALSE;  // commands without a handler stay enabled
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
        menu = MainMenu();
        ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE));
        // Gives the bar a known size and lays out its buttons, as several tests take positions
        // from the button rectangles.
        bar.SetWindowPos(nullptr, 0, 0, 300, 24, SWP_NOZORDER);
        bar.RecalcLayout();
        // Set only now, so that a test can see that keys switch it off and back.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kFade);
    }
    void TearDown() override
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        // The bar is a child of the frame, so it is destroyed first, while its parent still
        // exists.
        bar.DestroyWindow();
        frame->DestroyWindow();
        ::DestroyMenu(menu);
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // Returns null while no item of the bar is open. Ask again after each key: a popup fetched
    // earlier may be closed by then.
    CKTPopupMenu* OpenPopup() const
    {
        CKTToolbarMenuButton* item = bar.OpenItem();
        return item != nullptr ? item->GetPopupMenu() : nullptr;
    }
    // The open menu told by what it holds (its first command), never by its
    // address: a closed popup's memory may well hold the next one.
    UINT OpenMenuFirstCommand() const
    {
        CKTPopupMenu* popup = OpenPopup();
        // 0 means no open menu or an empty one; none of the commands in MainMenu has that id.
        if (popup == nullptr || popup->GetMenuBar()->GetCount() == 0) return 0;
        return popup->GetMenuBar()->GetButton(0)->m_nID;
    }
    // Delivers one key press as the program would see it, then lets the posted messages run.
    // Without the pump, a chosen command would not yet have reached the frame when the test checks
    // it.
    void Key(UINT key)
    {
        MSG message{bar.GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {0, 0}};
        if (CKTPopupMenu* popup = OpenPopup()) {
            while (true) {  // the deepest open sub-menu takes the key
                const int hot = popup->GetMenuBar()->GetHot();
                // A sub-menu is followed as long as the hot item is a menu button with an open
                // popup. With File open and "&Recent" open in it, the key goes to the popup that
                // holds "First"; with "&New" hot it goes to the File popup.
                auto* item = hot >= 0 ? dynamic_cast<CKTToolbarMenuButton*>(popup->GetMenuBar()->GetButton(hot)) : nullptr;
                if (item == nullptr || item->GetPopupMenu() == nullptr) break;
                popup = item->GetPopupMenu();
            }
            // The key may close the popup, so the pointer is not used after this line.
            popup->SendMessage(WM_KEYDOWN, key, 0);
        } else {
            // With no menu open, the bar takes keys before they are dispatched, so the message
            // goes to PreTranslateMessage directly.
            bar.PreTranslateMessage(&message);
        }
        PumpUntilIdle();
    }

    // Declared before the bar, so it is constructed first and destroyed last.
    HeadlessDesktop desktop{320, 240};
    CCommandFrame* frame = nullptr;
    CKTMenuBar bar;
    HMENU menu = nullptr;
};

}  // namespace

TEST_F(KTMenuBarTest, TheMenuBecomesARowOfMenuButtons)
{
    ASSERT_EQ(bar.GetCount(), 3);
    const auto* file = dynamic_cast<CKTToolbarMenuButton*>(bar.GetButton(0));
    ASSERT_NE(file, nullptr);
    // New, Open and the sub-menu, which counts as one; its own command is not included.
    EXPECT_EQ(file->GetCommands().GetCount(), 3);
    EXPECT_TRUE(file->m_bText);
    EXPECT_FALSE(file->m_bDrawDownArrow) << "menus of the bar show no arrow";
    CString text;
    // Command 110 lies two levels down, in "&Recent" under "&File", so the search has to go into
    // sub-menus.
    EXPECT_TRUE(CKTMenuBar::FindMenuItemText(menu, 110, text));
    EXPECT_STREQ(text.GetString(), "First");
    EXPECT_FALSE(CKTMenuBar::FindMenuItemText(menu, 999, text));
    EXPECT_FALSE(bar.CreateFromMenu(reinterpret_cast<HMENU>(0x4321)));
    EXPECT_EQ(bar.GetCount(), 3) << "a handle that is no menu changes nothing";
}

TEST_F(KTMenuBarTest, TheKeysWalkTheBar)
{
    bar.SetFocus();
    EXPECT_EQ(bar.GetHot(), 0) << "focus makes the first item hot";
    // Each row starts from the hot item the row before left. From 0, Left wraps round to 2 and
    // Right wraps back to 0; Tab goes on to 1, Shift+Tab returns to 0, and Right ends at 1.
    const struct {
        UINT key;
        BOOL shift;
        int hot;
    } rows[] = {{VK_LEFT, FALSE, 2}, {VK_RIGHT, FALSE, 0}, {VK_TAB, FALSE, 1}, {VK_TAB, TRUE, 0}, {VK_RIGHT, FALSE, 1}};
    for (const auto& row : rows) {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        // The high bit of a key's byte means that it is down. The whole state is read first, so
        // that Shift is the one key that changes.
        state[VK_SHIFT] = row.shift ? 0x80 : 0;
        ::SetKeyboardState(state);
        Key(row.key);
        EXPECT_EQ(bar.GetHot(), row.hot) << row.key << (row.shift ? " shift" : "");
    }
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // Shift was up in the last row too; setting it again leaves the thread's key state clean
    // whatever the order of the rows.
    state[VK_SHIFT] = 0;
    ::SetKeyboardState(state);

    bar.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    Key(VK_LEFT);
    // Item 1 was hot, so 2 means that Left moved forward; read from left to right it would have
    // gone to 0.
    EXPECT_EQ(bar.GetHot(), 2) << "right to left: Left goes on";
    bar.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

TEST_F(KTMenuBarTest, MenusOpenByKeyAndTheKeysMoveBetweenThem)
{
    bar.SetFocus();
    Key(VK_DOWN);
    CKTPopupMenu* file = OpenPopup();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuBar()->GetHot(), 0) << "Down opens with the first item hot";

    // The sub-menu opens with Right and closes alone with Left.
    Key(VK_UP);  // wraps to "&Recent"
    // From the first of three items, Up goes round to the last.
    EXPECT_EQ(file->GetMenuBar()->GetHot(), 2);
    Key(VK_RIGHT);
    auto* recent = static_cast<CKTToolbarMenuButton*>(file->GetMenuBar()->GetButton(2));
    ASSERT_NE(recent->GetPopupMenu(), nullptr);
    // Goes to the sub-menu, the deepest open popup. The File menu stays open, and the hot item of
    // the bar does not move.
    Key(VK_LEFT);
    EXPECT_EQ(recent->GetPopupMenu(), nullptr);
    EXPECT_EQ(OpenMenuFirstCommand(), 100u) << "only the sub-menu closed";
    EXPECT_EQ(bar.GetHot(), 0);

    // Right on a command item opens the next menu at once.
    Key(VK_HOME);
    // After Home the hot item is "&New", which has no sub-menu, so Right passes on to the next
    // menu of the bar. On "&Recent" the same key would open the sub-menu.
    Key(VK_RIGHT);
    CKTPopupMenu* edit = OpenPopup();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(OpenMenuFirstCommand(), 200u) << "the Edit menu replaced the File menu";
    EXPECT_EQ(bar.GetHot(), 1);
    // SetUp chose fading, so an opening menu would normally be animated. Moving between menus by
    // key switches that off for the one opening and then puts the setting back.
    EXPECT_TRUE(edit->IsAnimationDone()) << "no opening animation";
    EXPECT_EQ(CKTPopupMenu::GetAnimationType(), CKTPopupMenu::kFade) << "the setting is back";
    Key(VK_LEFT);
    EXPECT_EQ(bar.GetHot(), 0);

    // Esc closes the menu, then deactivates the bar.
    Key(VK_ESCAPE);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(bar.GetHot(), 0);
    // The first Esc left item 0 hot, so the bar was still active; it takes this second one to
    // leave no hot item.
    Key(VK_ESCAPE);
    EXPECT_EQ(bar.GetHot(), -1);
}

// The look joins an open menu button to its menu on the side the menu lies;
// the bar tells when the menu lies against the button's top edge.
TEST_F(KTMenuBarTest, AMenuLyingAboveItsButtonAdjoinsItsTop)
{
    EXPECT_FALSE(bar.IsPopupAdjoiningTop()) << "no open menu";
    bar.SetFocus();
    Key(VK_DOWN);
    CKTPopupMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(bar.IsPopupAdjoiningTop()) << "opened below the bar";
    // The button's rectangle is in the bar's client coordinates and the popup's is on the screen,
    // so it is converted before the two are compared.
    CRect button = bar.OpenItem()->Rect();
    bar.ClientToScreen(button);
    // Hides the fixture's menu handle of the same name for the rest of this test.
    CRect menu;
    popup->GetWindowRect(menu);
    // A top of button.top less the menu's height puts the menu's bottom edge on the button's top
    // edge. SWP_NOSIZE makes the two zeros for the size irrelevant.
    popup->SetWindowPos(nullptr, menu.left, button.top - menu.Height(), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(bar.IsPopupAdjoiningTop());
    // The height is the same, but the menu starts five pixels right of the button: touching the
    // line of the top edge is not enough, the two must also overlap sideways.
    popup->SetWindowPos(nullptr, button.right + 5, button.top - menu.Height(), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(bar.IsPopupAdjoiningTop()) << "above, but beside the button";
    Key(VK_ESCAPE);
}

TEST_F(KTMenuBarTest, TheFramesUpdateHandlersSetTheItemsOfAnOpeningMenu)
{
    bar.SetFocus();
    Key('E');
    CKTPopupMenu* edit = OpenPopup();
    ASSERT_NE(edit, nullptr);
    // The frame's OnUpdateUndo set this while the menu opened; the menu itself was built with the
    // item enabled.
    EXPECT_NE(edit->GetMenuBar()->GetButton(0)->GetStyle() & CKTToolbarButton::kDisabled, 0u);
    Key(VK_RETURN);
    EXPECT_NE(OpenPopup(), nullptr) << "a disabled item is not chosen";
    EXPECT_TRUE(frame->commands.empty());
    Key(VK_ESCAPE);
    // Works without a new SetFocus, as the Esc before it closed the menu but left the bar active.
    Key('V');
    CKTPopupMenu* view = OpenPopup();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetMenuBar()->GetButton(0)->GetStyle() & CKTToolbarButton::kChecked, 0u);
}

TEST_F(KTMenuBarTest, AMnemonicOpensItsMenuAndEnterPostsTheCommand)
{
    bar.SetFocus();
    Key('F');
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_EQ(bar.GetHot(), 0);
    Key(VK_ESCAPE);
    Key('E');
    CKTPopupMenu* edit = OpenPopup();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(bar.GetHot(), 1);
    EXPECT_EQ(edit->GetMenuBar()->GetHot(), 0);
    Key(VK_DOWN);
    // "&Undo" is disabled and was hot; Down moved on to "&Cut", so Enter has an enabled item to
    // choose. Comparing the whole list also shows that the command arrives once.
    Key(VK_RETURN);
    EXPECT_EQ(OpenPopup(), nullptr) << "the chosen command closes the menu";
    EXPECT_EQ(frame->commands, std::vector<UINT>{201});
}

TEST_F(KTMenuBarTest, ABarShownOnDemandHidesAgain)
{
    bar.SetShownOnDemand(TRUE);
    EXPECT_FALSE(bar.IsWindowVisible());
    bar.ActivateByKeyboard();
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetHot(), 0);
    ASSERT_TRUE(bar.OpenHotMenu());
    // Asking the bar to end its activation does not hide it under an open menu. It then takes two
    // Escs, one for the menu and one for the bar, before it disappears.
    bar.EndKeyboardActivation();
    EXPECT_TRUE(bar.IsWindowVisible()) << "not while a menu is open";
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_FALSE(bar.IsWindowVisible());
}

TEST_F(KTMenuBarTest, RestingOnAFilteredMenusItemShowsAllItsCommands)
{
    // Command 100 is the one basic command, so the filtered File menu leaves out others and adds a
    // row for showing all.
    KTToolBarClass::BasicCommands().AddTail(100);
    KTMenuOptions::RecentlyUsedMenus() = TRUE;
    bar.SetFocus();
    Key(VK_DOWN);
    CKTPopupMenu* file = OpenPopup();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->GetMenuBar()->AreAllCommandsShown());
    const int filtered = file->GetMenuBar()->GetCount() - 1;  // less the show-all row
    CRect item = bar.GetButton(0)->Rect();
    bar.ClientToScreen(item);
    ::SetCursorPos(item.CenterPoint().x, item.CenterPoint().y);
    // The wait is 5000 milliseconds. At 4999 the menu must still be filtered, and the single
    // millisecond below completes the time.
    HeadlessDesktop::AdvanceTime(4999);
    PumpUntilIdle();
    EXPECT_EQ(file->GetMenuBar()->GetCount(), filtered + 1);
    HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    EXPECT_GT(file->GetMenuBar()->GetCount(), filtered) << "after five seconds all commands show";
    EXPECT_TRUE(file->GetMenuBar()->AreAllCommandsShown());
    // The menu is closed before the static settings and the command list are put back, so that no
    // open popup sees them change.
    Key(VK_ESCAPE);
    KTMenuOptions::RecentlyUsedMenus() = FALSE;
    KTMenuOptions::ShowAllCommands() = FALSE;
    KTToolBarClass::BasicCommands().RemoveAll();
}

TEST_F(KTMenuBarTest, MenusHaveNoTooltipOtherButtonsHaveTheToolbars)
{
    // A command the application names, so that the toolbar has a tip for it.
    constexpr UINT kNamed = 32860;
    ASSERT_FALSE(CKTToolbarButton::CommandTip(kNamed).IsEmpty());
    // Becomes the fourth button, index 3: a plain command among the menu buttons.
    bar.InsertButtonObject(new CKTToolbarButton(kNamed, -1, "&Help", FALSE, TRUE));
    // The new button needs its rectangle before the hit test below can be aimed at its centre.
    bar.RecalcLayout();
    const struct {
        const char* why;
        int index;
        INT_PTR hit;
    } cases[] = {{"a menu", 0, -1}, {"another menu", 2, -1}, {"a command", 3, INT_PTR(kNamed)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TOOLINFO info{};
        info.cbSize = sizeof info;
        // -1 is the answer for "no tool here"; otherwise the command id comes back as the tool's
        // id.
        EXPECT_EQ(bar.OnToolHitTest(bar.GetButton(c.index)->Rect().CenterPoint(), &info), c.hit);
        // Releases the text that a hit may have attached to the structure; each case starts with a
        // zeroed one.
        AfxFreeToolInfoText(&info);
    }
}

// Needs neither frame nor desktop, as no window is created. Asking through base class pointers
// shows that the answer comes from the object's own class.
TEST(KTMenuBarListing, TheBarsMenuListsToolbarsButNotTheMenuBar)
{
    CKTMenuBar menuBar;
    CKTToolBar toolBar;
    const CKTControlBar* bars[] = {&menuBar, &toolBar};
    EXPECT_FALSE(bars[0]->AllowsListingInBarsMenu());
    EXPECT_TRUE(bars[1]->AllowsListingInBarsMenu());
}
