/*
 * Drives popup menus on a headless desktop with injected mouse input, sent keys and advanced time,
 * and checks the hot row, the open sub-menus and the messages that reach the owner window. Tests
 * get a popup from Open; the owner's spy handler files commands and prompts in the shared received
 * list, which tests clear when earlier traffic would blur a check. Mouse and timer steps need a
 * pump before their effect can be read. SetUp switches off animation and shadows and fixes the
 * sub-menu delay before a popup opens, and TearDown puts these shared settings back.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Stores the text as the user's menu delay, or removes the value when given null, so that the
// default can be tested.
void SetMenuDelay(const char* value)
{
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    if (value == nullptr)
        ::RegDeleteValueA(key, "MenuShowDelay");
    else
        ::RegSetValueExA(key, "MenuShowDelay", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>(std::strlen(value) + 1));
    ::RegCloseKey(key);
    // This has to follow the write, so that the next SubMenuDelay call picks up the new setting
    // instead of a remembered one.
    CKTPopupMenuBar::ForgetSubMenuDelay();
}

// Items 100.. with mnemonics A, B, C ...; sub-menus where asked.
HMENU TestMenu(int count, const std::vector<int>& subMenus = {})
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i) {
        std::string text = "&" + std::string(1, static_cast<char>('A' + i)) + " item";
        if (std::find(subMenus.begin(), subMenus.end(), i) != subMenus.end()) {
            // The inner command is 200 plus the row number, so row 2 opens a sub-menu holding
            // command 202, while a plain row 2 would be command 102.
            HMENU sub = ::CreatePopupMenu();
            ::AppendMenuA(sub, MF_STRING, 200 + static_cast<UINT>(i), "Inner");
            ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        } else {
            ::AppendMenuA(menu, MF_STRING, 100 + static_cast<UINT>(i), text.c_str());
        }
    }
    return menu;
}

// A popup whose list choice runs a test's action.
class CChoosingPopup : public CKTPopupMenu {
public:
    // The command is stored before the action runs because the action may destroy this popup; no
    // member may be touched after it.
    void OnChooseItem(UINT command) override
    {
        chosen = command;
        if (action) action();
    }
    UINT chosen = 0;
    std::function<void()> action;
};

// A popup that keeps the hot rows its list-mode hook hears.
class CHotKeepingPopup : public CKTPopupMenu {
public:
    void OnChangeHot(int hot) override { heard.push_back(hot); }
    std::vector<int> heard;
};

class KTPopupMenuBarInputTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        // Plain popups: shown at once and without shadow, unless a test asks.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        // The reset comes before SetMenuDelay, which it would otherwise undo.
        CRegistryStore::Instance().Reset();
        SetMenuDelay("400");
        owner = spy.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        // Only the three kinds of message that tests compare are kept, in order of arrival.
        // Returning true consumes a system command, so SC_CLOSE is recorded without closing the
        // owner.
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_COMMAND || message == WM_SYSCOMMAND || message == WM_SETMESSAGESTRING)
                received.emplace_back(message, static_cast<UINT>(wParam));
            return message == WM_SYSCOMMAND;  // the owner stays
        });
    }
    void TearDown() override
    {
        // These settings are shared by the whole process, so leaving them changed would leak into
        // whichever test runs next.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        ::DestroyWindow(owner);
        KTMenuOptions::RecentlyUsedMenus() = FALSE;
        KTToolBarClass::BasicCommands().RemoveAll();
        CKTPopupMenuBar::ForgetSubMenuDelay();
        CRegistryStore::Instance().Reset();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // Takes over the popup it is given: on failure the popup is deleted and null comes back. On
    // success the popup goes away with its window, so tests call DestroyWindow and do not delete
    // it.
    CKTPopupMenu* Open(HMENU menu, CKTPopupMenu* popup = nullptr, int x = 20, int y = 20)
    {
        if (popup == nullptr) popup = new CKTPopupMenu;
        if (!popup->CreatePopup(CWnd::FromHandle(owner), x, y, menu)) {
            delete popup;
            return nullptr;
        }
        PumpUntilIdle();
        return popup;
    }
    // Gives screen coordinates, which the injected mouse needs; messages sent straight to a bar
    // need client coordinates instead.
    static CPoint ItemCentre(CKTPopupMenu* popup, int index)
    {
        CRect rect = popup->GetMenuBar()->GetButton(index)->Rect();
        popup->GetMenuBar()->ClientToScreen(rect);
        return rect.CenterPoint();
    }
    static void MoveTo(CPoint screen)
    {
        marlevo::user::InjectMouseMove(screen);
        PumpUntilIdle();
    }
    // The bar takes no notice of its first move, nor of one where the
    // cursor stood when it opened.
    static void EnterAt(CPoint screen)
    {
        // Two nearby points use up the ignored moves, so that the last one is a true move onto the
        // wanted spot.
        MoveTo(screen + CPoint(1, 0));
        MoveTo(screen + CPoint(2, 0));
        MoveTo(screen);
    }
    static CKTToolbarMenuButton* Item(CKTPopupMenu* popup, int index)
    {
        // The cast is unchecked, so the index must be that of a menu button row.
        return static_cast<CKTToolbarMenuButton*>(popup->GetMenuBar()->GetButton(index));
    }
    // The key is sent and not posted, so changes to the hot row can be checked without a pump.
    static void Key(CKTPopupMenu* popup, UINT key) { popup->SendMessage(WM_KEYDOWN, key, 0); }
    // The mouse rests on the row until its sub-menu opens (the 400 ms delay).
    static CKTPopupMenu* RestOn(CKTPopupMenu* popup, int index)
    {
        // Relies on the 400 ms delay from SetUp, and returns null if the row opened no sub-menu.
        EnterAt(ItemCentre(popup, index));
        HeadlessDesktop::AdvanceTime(400);
        PumpUntilIdle();
        return Item(popup, index)->GetPopupMenu();
    }

    // Declared before the spy, so the desktop is built first and destroyed last.
    HeadlessDesktop desktop{320, 240};
    MessageSpy spy;
    HWND owner = nullptr;
    // Message and command id, in order of arrival.
    std::vector<std::pair<UINT, UINT>> received;
};

}  // namespace

TEST_F(KTPopupMenuBarInputTest, TheMenuDelayComesFromTheUsersSetting)
{
    // Values above 5000 are held at 5000 and a missing value gives 500. Text without a number
    // counts as 0, while a negative number lands on the upper limit and not on 0.
    const struct {
        const char* value;
        int delay;
    } rows[] = {{"400", 400}, {"0", 0}, {"9000", 5000}, {nullptr, 500}, {"text", 0}, {"-5", 5000}};
    for (const auto& row : rows) {
        SetMenuDelay(row.value);
        EXPECT_EQ(CKTPopupMenuBar::SubMenuDelay(), row.delay) << (row.value != nullptr ? row.value : "missing");
    }
}

TEST_F(KTPopupMenuBarInputTest, SubMenusOpenAtTheDelayAndTheOldOneClosesJustBefore)
{
    CKTPopupMenu* popup = Open(TestMenu(3, {0, 1}));
    ASSERT_NE(popup, nullptr);
    EnterAt(ItemCentre(popup, 0));
    // Stopping at 399 and then adding 1 pins the opening to exactly 400 ms.
    HeadlessDesktop::AdvanceTime(399);
    PumpUntilIdle();
    EXPECT_EQ(Item(popup, 0)->GetPopupMenu(), nullptr);
    HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    ASSERT_NE(Item(popup, 0)->GetPopupMenu(), nullptr) << "opens at 400 ms";

    // The bar is already following the mouse, so one plain move is enough here. The steps of 398,
    // 1 and 1 ms separate the closing of the old sub-menu at 399 from the opening of the new one
    // at 400; in between, neither is open.
    MoveTo(ItemCentre(popup, 1));
    HeadlessDesktop::AdvanceTime(398);
    PumpUntilIdle();
    EXPECT_NE(Item(popup, 0)->GetPopupMenu(), nullptr);
    HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    EXPECT_EQ(Item(popup, 0)->GetPopupMenu(), nullptr) << "the old one closes at 399 ms";
    EXPECT_EQ(Item(popup, 1)->GetPopupMenu(), nullptr);
    HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    EXPECT_NE(Item(popup, 1)->GetPopupMenu(), nullptr) << "the new one opens at 400 ms";
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuBarInputTest, WithoutADelaySubMenusFollowAtOnce)
{
    SetMenuDelay("0");
    CKTPopupMenu* popup = Open(TestMenu(3, {0, 1}));
    ASSERT_NE(popup, nullptr);
    EnterAt(ItemCentre(popup, 0));
    // Windows timers run no faster than USER_TIMER_MINIMUM, so even a delay of 0 needs this much
    // time before the sub-menu appears.
    HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
    PumpUntilIdle();
    ASSERT_NE(Item(popup, 0)->GetPopupMenu(), nullptr);
    MoveTo(ItemCentre(popup, 1));
    HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
    PumpUntilIdle();
    EXPECT_EQ(Item(popup, 0)->GetPopupMenu(), nullptr);
    EXPECT_NE(Item(popup, 1)->GetPopupMenu(), nullptr);
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuBarInputTest, ComingBackWithinTheDelayKeepsTheSubMenu)
{
    CKTPopupMenu* popup = Open(TestMenu(3, {0}));
    ASSERT_NE(popup, nullptr);
    CKTPopupMenu* sub = RestOn(popup, 0);
    ASSERT_NE(sub, nullptr);
    const HWND subWindow = sub->GetSafeHwnd();
    MoveTo(ItemCentre(popup, 1));
    // 200 ms is well short of the 399 at which the old sub-menu would close. The 1000 ms after the
    // return would run out that wait if coming back had not cancelled it.
    HeadlessDesktop::AdvanceTime(200);
    PumpUntilIdle();
    MoveTo(ItemCentre(popup, 0));
    HeadlessDesktop::AdvanceTime(1000);
    PumpUntilIdle();
    // The window is checked as well as the pointer, since a sub-menu closed and opened anew could
    // land at the same address.
    EXPECT_TRUE(::IsWindow(subWindow)) << "the same sub-menu stays";
    EXPECT_EQ(Item(popup, 0)->GetPopupMenu(), sub);
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuBarInputTest, TheReleaseOfTheOpeningClickChoosesNothing)
{
    CKTPopupMenu* popup = Open(TestMenu(3));
    ASSERT_NE(popup, nullptr);
    // The handle is taken now because the popup object may be gone once the menu closes;
    // afterwards only the handle can be asked about.
    const HWND window = popup->GetSafeHwnd();
    // A single move and a release without a press stand for the end of the click that opened the
    // menu.
    marlevo::user::InjectMouseMove(ItemCentre(popup, 1));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_TRUE(received.empty());

    marlevo::testkit::ClickAt(ItemCentre(popup, 1));
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window)) << "a real click chooses and closes";
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), std::make_pair(UINT(WM_COMMAND), 101u));
}

TEST_F(KTPopupMenuBarInputTest, KeysMoveTheHotItem)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 1, "One");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, 2, "Two");
    ::AppendMenuA(menu, MF_STRING, 3, "Three");
    CKTPopupMenu* popup = Open(menu);
    ASSERT_NE(popup, nullptr);
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    // Row 1 is the separator, so Down from 0 lands on 2. A menu wraps from 3 to 0, while a list
    // stops at its ends. With a page size of 2, paging down from 0 ends on 3, as two steps over
    // the selectable rows would (0, 2, 3), and paging up from 3 ends on 0.
    const struct {
        UINT key;
        BOOL list;
        int from, to;
    } rows[] = {
        {VK_DOWN, FALSE, -1, 0}, {VK_DOWN, FALSE, 0, 2},  {VK_DOWN, FALSE, 3, 0}, {VK_UP, FALSE, 0, 3},
        {VK_UP, FALSE, 2, 0},    {VK_HOME, FALSE, 3, 0},  {VK_END, FALSE, 0, 3},  {VK_TAB, FALSE, 2, 3},
        {VK_DOWN, TRUE, 3, 3},   {VK_UP, TRUE, 0, 0},     {VK_END, TRUE, 0, 3},   {VK_NEXT, TRUE, 0, 3},
        {VK_PRIOR, TRUE, 3, 0},
    };
    bar->m_nPageSize = 2;
    for (const auto& row : rows) {
        bar->m_bListMode = row.list;
        // Starting from -1 works only while the mouse is off the rows, because clearing the
        // highlight keeps a row under the mouse hot.
        bar->SetHot(row.from);
        Key(popup, row.key);
        EXPECT_EQ(bar->GetHot(), row.to) << "key " << row.key << " from " << row.from << (row.list ? " list" : "");
    }
    bar->m_bListMode = FALSE;
    // ProcessKey is called directly because its result is the point: FALSE says that a plain menu
    // did not take the key.
    EXPECT_FALSE(bar->ProcessKey(VK_NEXT)) << "paging is for lists";
    popup->DestroyWindow();
}

// The row the keys or the mouse move to shows its command's prompt in the
// owner's status bar; a sub-menu row, or the mouse between rows, the idle one.
TEST_F(KTPopupMenuBarInputTest, TheHotRowShowsItsCommandsPrompt)
{
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 9, "Nine");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 100, "One");
    ::AppendMenuA(menu, MF_STRING, 101, "Two");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");
    CKTPopupMenu* popup = Open(menu);
    ASSERT_NE(popup, nullptr);
    // Returns the prompts since the last call and empties the whole list, commands included, so
    // each check sees only its own step.
    const auto prompts = [this] {
        std::vector<UINT> ids;
        for (const auto& [message, id] : received)
            if (message == WM_SETMESSAGESTRING) ids.push_back(id);
        received.clear();
        return ids;
    };
    // Drops whatever opening the menu sent.
    received.clear();
    Key(popup, VK_DOWN);
    Key(popup, VK_DOWN);
    Key(popup, VK_DOWN);
    EXPECT_EQ(prompts(), (std::vector<UINT>{100, 101})) << "the sub-menu row has no command to tell";
    EnterAt(ItemCentre(popup, 0));
    EXPECT_EQ(prompts(), std::vector<UINT>{100});
    MoveTo(ItemCentre(popup, 2));
    // Only the last prompt is pinned; how many arrive on the way to the row is left open.
    const std::vector<UINT> overSubMenu = prompts();
    ASSERT_FALSE(overSubMenu.empty());
    EXPECT_EQ(overSubMenu.back(), 0xE001u);
    // The same open popup is switched to list mode, so the next move shows the effect of the flag
    // alone: command 101 would have been prompted without it.
    popup->GetMenuBar()->m_bListMode = TRUE;
    MoveTo(ItemCentre(popup, 1));
    EXPECT_EQ(prompts(), std::vector<UINT>{0xE001u}) << "a list shows the idle prompt";
    popup->GetMenuBar()->m_bListMode = FALSE;
    popup->DestroyWindow();
}

// A drop-down list's hook hears each new hot row once, whether a key or
// the mouse moved it; a menu that is no list says nothing.
TEST_F(KTPopupMenuBarInputTest, AListHearsEveryNewHotRowByKeyOrMouse)
{
    HMENU menu = ::CreatePopupMenu();
    for (UINT id : {100u, 101u, 102u}) ::AppendMenuA(menu, MF_STRING, id, "Row");
    auto* popup = new CHotKeepingPopup;
    // Open hands back the popup it was given, so equality also proves that it was created.
    ASSERT_EQ(Open(menu, popup), popup);
    popup->GetMenuBar()->m_bListMode = TRUE;
    Key(popup, VK_DOWN);
    Key(popup, VK_DOWN);
    Key(popup, VK_DOWN);
    Key(popup, VK_DOWN);  // the last row: a list does not wrap
    EXPECT_EQ(popup->heard, (std::vector<int>{0, 1, 2}));
    popup->heard.clear();
    // The keys left row 2 hot, so row 0 is news. The three moves of EnterAt and the one-pixel move
    // after them stay in that row and must add up to one report.
    EnterAt(ItemCentre(popup, 0));
    MoveTo(ItemCentre(popup, 0) + CPoint(0, 1));
    EXPECT_EQ(popup->heard, std::vector<int>{0});
    popup->GetMenuBar()->m_bListMode = FALSE;
    popup->heard.clear();
    MoveTo(ItemCentre(popup, 1));
    EXPECT_TRUE(popup->heard.empty());
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuBarInputTest, MnemonicsRunCommandsAndOpenSubMenus)
{
    CKTPopupMenu* popup = Open(TestMenu(3, {2}));
    ASSERT_NE(popup, nullptr);
    // C is the mnemonic of row 2, the only row with a sub-menu.
    Key(popup, 'C');
    CKTPopupMenu* sub = Item(popup, 2)->GetPopupMenu();
    ASSERT_NE(sub, nullptr) << "a sub-menu's mnemonic opens it";
    EXPECT_EQ(sub->GetMenuBar()->GetHot(), 0) << "with its first item hot";
    EXPECT_EQ(popup->GetMenuBar()->GetHot(), 2);
    // The key goes to the sub-menu's own window, and the parent must outlive it for the steps that
    // follow.
    Key(sub, VK_LEFT);
    EXPECT_EQ(Item(popup, 2)->GetPopupMenu(), nullptr) << "Left closes only the sub-menu";

    const HWND window = popup->GetSafeHwnd();
    received.clear();  // the sub-menu's hot row showed its prompt
    Key(popup, 'B');
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
    // Only the first and the last message are checked: the prompt is reset before the command goes
    // out, and the command comes last.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received.front(), std::make_pair(UINT(WM_SETMESSAGESTRING), 0xE001u)) << "the idle prompt first";
    EXPECT_EQ(received.back(), std::make_pair(UINT(WM_COMMAND), 101u));
}

TEST_F(KTPopupMenuBarInputTest, AHiddenItemsMnemonicStillRunsItsCommand)
{
    // Marking only command 100 as basic makes command 101 the rarely used one that gets hidden.
    KTToolBarClass::BasicCommands().AddTail(100);
    KTMenuOptions::RecentlyUsedMenus() = TRUE;
    auto* popup = new CKTPopupMenu;
    CKTToolbarMenuButton opener(0, nullptr, -1, "Menu");
    // The opener is set before the popup is created, so it is already known when the rows are
    // chosen.
    popup->SetParentButton(&opener);
    ASSERT_NE(Open(TestMenu(2), popup), nullptr);
    // The opener is a local object and the rows are already built, so the link is cut before the
    // key closes the menu.
    popup->SetParentButton(nullptr);
    ASSERT_EQ(popup->GetMenuBar()->GetCount(), 2) << "item B is rarely used: item A and the show-all row";
    Key(popup, 'B');
    PumpUntilIdle();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), std::make_pair(UINT(WM_COMMAND), 101u));
}

TEST_F(KTPopupMenuBarInputTest, SystemCommandsGoAsSystemCommands)
{
    // The table pins both ends of the system range: 0xF000 is inside it and 0xF1F0 is the first
    // value outside. 0xE100 lies below it.
    const struct {
        UINT command;
        UINT message;
    } rows[] = {{SC_CLOSE, WM_SYSCOMMAND}, {0xF1F0, WM_COMMAND}, {0xF000, WM_SYSCOMMAND}, {0xE100, WM_COMMAND}};
    // One owner serves all the rows, which works only because the spy's handler swallows SC_CLOSE.
    for (const auto& row : rows) {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, row.command, "&Do");
        CKTPopupMenu* popup = Open(menu);
        ASSERT_NE(popup, nullptr);
        received.clear();
        popup->GetMenuBar()->SetHot(0);
        Key(popup, VK_RETURN);
        PumpUntilIdle();
        ASSERT_GE(received.size(), 2u);
        EXPECT_EQ(received.front().first, UINT(WM_SETMESSAGESTRING));
        EXPECT_EQ(received.back(), std::make_pair(row.message, row.command)) << std::hex << row.command;
    }
}

TEST_F(KTPopupMenuBarInputTest, CommandsThatDestroyTheirMenusLeaveTheSurvivorsClean)
{
    // The whole chain goes while the command runs.
    auto* outer = new CChoosingPopup;
    ASSERT_NE(Open(TestMenu(2, {0}), outer), nullptr);
    // In list mode the choice goes to OnChooseItem, and that is where the test's action runs.
    outer->GetMenuBar()->m_bListMode = TRUE;
    outer->action = [outer] { outer->DestroyWindow(); };
    outer->GetMenuBar()->SetHot(1);
    Key(outer, VK_RETURN);
    EXPECT_EQ(CKTPopupMenuBar::LastChosenIndex(), -1) << "the menu went away";

    // Only the sub-menu goes: the parent survives with in-command cleared.
    auto* parent = new CKTPopupMenu;
    ASSERT_NE(Open(TestMenu(2, {0}), parent), nullptr);
    CKTToolbarMenuButton* item = Item(parent, 0);
    auto* sub = new CChoosingPopup;
    // The sub-menu is built by hand so that it can be a CChoosingPopup. Setting the parent's row
    // as its button first is what links it into the chain, as the check on GetParentPopupMenu
    // confirms.
    sub->SetParentButton(item);
    ASSERT_TRUE(sub->CreatePopup(parent->GetMenuBar(), 100, 20, item->CreateMenu()));
    ASSERT_EQ(CKTPopupMenu::GetParentPopupMenu(sub), parent);
    sub->GetMenuBar()->m_bListMode = TRUE;
    sub->action = [sub, parent] {
        EXPECT_TRUE(parent->GetMenuBar()->IsInCommand()) << "the whole chain is in the command";
        // This must come before DestroyWindow: it keeps the parent open when the sub-menu goes,
        // and the sub-menu may not be used afterwards.
        sub->SetCloseParents(FALSE);
        sub->DestroyWindow();
    };
    const HWND parentWindow = parent->GetSafeHwnd();
    // 200 is the inner command of row 0. The sub-menu is destroyed inside this call, so only the
    // parent is looked at from here on.
    sub->GetMenuBar()->ExecuteCommand(200, sub->GetMenuBar()->GetButton(0));
    // The handle is checked first because the parent pointer is good only while its window exists.
    ASSERT_TRUE(::IsWindow(parentWindow));
    EXPECT_FALSE(parent->GetMenuBar()->IsInCommand());
    parent->DestroyWindow();
}

TEST_F(KTPopupMenuBarInputTest, AReleaseOverTheParentMenuRunsItsItemAndClosesTheChainSafely)
{
    CKTPopupMenu* popup = Open(TestMenu(3, {0}));
    ASSERT_NE(popup, nullptr);
    // Opened directly, so no delay has to pass.
    ASSERT_TRUE(Item(popup, 0)->OpenPopupMenu());
    CKTPopupMenu* sub = Item(popup, 0)->GetPopupMenu();
    ASSERT_NE(sub, nullptr);
    const HWND popupWindow = popup->GetSafeHwnd(), subWindow = sub->GetSafeHwnd();
    // Pressed in the sub-menu, released over the parent's second item.
    CPoint press = ItemCentre(sub, 0);
    sub->GetMenuBar()->ScreenToClient(&press);
    sub->GetMenuBar()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    // Expressed in the sub-menu's coordinates, since that bar receives the release even though the
    // point lies over the parent.
    CPoint release = ItemCentre(popup, 1);
    sub->GetMenuBar()->ScreenToClient(&release);
    // A bar that has seen no press ignores a release, as with the click that opens a menu, so the
    // parent needs one of its own.
    popup->GetMenuBar()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);  // the parent saw a press too
    // Coordinates outside the sub-menu can be negative. The cast keeps the low 16 bits, so an x of
    // -80 travels as 0xFFB0 and reads as -80 again when taken as a signed word.
    sub->GetMenuBar()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(release.x), static_cast<WORD>(release.y)));
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(subWindow));
    EXPECT_FALSE(::IsWindow(popupWindow));
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), std::make_pair(UINT(WM_COMMAND), 101u));
}

// Clearing the highlight keeps the row under the mouse hot; away from the
// rows it clears.
TEST_F(KTPopupMenuBarInputTest, ClearingTheHighlightKeepsTheRowUnderTheMouse)
{
    CKTPopupMenu* popup = Open(TestMenu(3));
    ASSERT_NE(popup, nullptr);
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    EnterAt(ItemCentre(popup, 1));
    ASSERT_EQ(bar->GetHot(), 1);
    bar->SetHot(-1);
    EXPECT_EQ(bar->GetHot(), 1) << "the mouse is over it";
    // The point is on the 320 by 240 desktop but away from the popup, which opened at 20, 20.
    MoveTo(CPoint(300, 230));
    // A row is made hot first, so that the clearing has something to clear.
    bar->SetHot(2);
    bar->SetHot(-1);
    EXPECT_EQ(bar->GetHot(), -1) << "the mouse is elsewhere";
    popup->DestroyWindow();
}

// A double click on a row whose sub-menu is open leaves the sub-menu open
// and runs nothing.
TEST_F(KTPopupMenuBarInputTest, ADoubleClickOnAnOpenSubMenuRowKeepsItOpen)
{
    CKTPopupMenu* popup = Open(TestMenu(3, {0}));
    ASSERT_NE(popup, nullptr);
    CKTPopupMenu* sub = RestOn(popup, 0);
    ASSERT_NE(sub, nullptr);
    const HWND subWindow = sub->GetSafeHwnd();
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    // The rectangle is already in the bar's client coordinates, as the message below needs, so
    // nothing is converted.
    const CRect row = bar->GetButton(0)->Rect();
    received.clear();  // the hot row's prompt
    bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row.CenterPoint().x, row.CenterPoint().y));
    PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(subWindow));
    EXPECT_EQ(Item(popup, 0)->GetPopupMenu(), sub);
    // Prompts may still arrive; only a command would be wrong.
    for (const auto& message : received) EXPECT_NE(message.first, UINT(WM_COMMAND)) << "no command";
    popup->DestroyWindow();
}

// A mnemonic is the character the key gives: the keypad's 2 is the row "&2".
TEST_F(KTPopupMenuBarInputTest, AKeypadDigitRunsTheRowOfThatDigit)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 301, "&1 One");
    ::AppendMenuA(menu, MF_STRING, 302, "&2 Two");
    CKTPopupMenu* popup = Open(menu);
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->GetSafeHwnd();
    // Key codes are not characters: VK_F5 has the value of a lower-case t and VK_NUMPAD2 that of a
    // lower-case b. The row "&2" is found only if the key is first turned into the digit it types.
    Key(popup, VK_F5);
    EXPECT_TRUE(::IsWindow(window)) << "a key without a character runs nothing";
    Key(popup, VK_NUMPAD2);
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), std::make_pair(UINT(WM_COMMAND), 302u));
}
