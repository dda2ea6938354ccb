// The MDI frame: window lists in its popup menus (numbering, the active
// child first and checked, children that refuse listing, the more-windows
// and windows-dialog items, choosing an item, an item whose child went),
// Ctrl+F4 ending a capture first, closing with a child in print preview,
// bar commands without the bar, the tooltips' record of a live frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MDIFixture.h"
#include "platform/afxframe/CPrintPreviewState.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTMDIFrameHandles.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

using mditest::ActiveChild;
using mditest::MDITest;
using mditest::NewChild;

// ListOf tests this bit in a toolbar button's m_nStyle to fill ListItem::checked. The ribbon lists
// get the same answer from IsChecked instead.
constexpr DWORD kChecked = 0x10000;

// A child that asks not to be listed in window lists.
class UnlistedChild : public CKTMDIChildWnd {
public:
    // The toolkit asks this while it builds a list. Two tests place such a child between ordinary
    // ones to show that the numbering closes up over it.
    BOOL CanShowOnWindowsList() const override { return FALSE; }
};

// The common form of a toolbar button and a ribbon element, so both kinds of list can be compared
// with one literal. The defaulted equality compares all three fields; {0, "", false} is how a
// separator comes out.
struct ListItem {
    UINT id;
    std::string text;
    bool checked;
    bool operator==(const ListItem&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// ListItem's namespace. The id is printed in hex, and the stream is set back to decimal because
// the caller goes on using it.
void PrintTo(const ListItem& item, std::ostream* out)
{
    *out << "{" << std::hex << item.id << std::dec << ", \"" << item.text << "\"" << (item.checked ? ", checked" : "") << "}";
}

class WindowListTest : public MDITest {
protected:
    // Opens the menu as a popup of the frame, and returns null if that fails. After a success the
    // caller must not delete the popup: it is ended by closing it, through CloseOpenPopup or
    // WM_CLOSE.
    CKTPopupMenu* OpenOnFrame(HMENU menu)
    {
        auto* popup = new CKTPopupMenu;
        // The callers destroy the menu themselves, and one test opens the same menu twice, so the
        // handle has to outlast the popup.
        popup->KeepMenuHandle();
        popup->m_bTrackMode = TRUE;
        // A popup that was not created has no window to close, so it is deleted here by hand.
        if (!popup->CreatePopup(frame, 20, 20, menu, FALSE, TRUE)) {
            delete popup;
            return nullptr;
        }
        return popup;
    }
    // The popup's items after its own: the window list and what follows it.
    std::vector<ListItem> ListOf(std::vector<UINT> ownItems)
    {
        // The whole life of the popup lies inside this call: build the menu, open it, copy the
        // items out, close it, destroy the menu. An empty result means that nothing followed the
        // own items or that the popup did not open.
        HMENU menu = ::CreatePopupMenu();
        for (UINT id : ownItems) ::AppendMenuA(menu, MF_STRING, id, "Item");
        std::vector<ListItem> items;
        CKTPopupMenu* popup = OpenOnFrame(menu);
        if (popup != nullptr) {
            CKTPopupMenuBar* bar = popup->GetMenuBar();
            // Each own id gives one button, so the first added item sits at index ownItems.size().
            // With one own command and two windows the bar holds four buttons, and indexes 1 to 3
            // are returned.
            for (int i = static_cast<int>(ownItems.size()); i < bar->GetCount(); ++i) {
                const CKTToolbarButton* button = bar->GetButton(i);
                // The text is copied into a std::string, so the result stays valid once the popup
                // and its buttons are gone.
                items.push_back({button->m_nID, static_cast<LPCSTR>(button->m_strText), (button->m_nStyle & kChecked) != 0});
            }
            CloseOpenPopup();
        }
        ::DestroyMenu(menu);
        return items;
    }
    // Makes "Doc1" to "Doc<count>" in that order. The tests rely on the newest child being the
    // active one, so the highest number is expected at the head of the list.
    std::vector<CKTMDIChildWnd*> MakeChildren(int count)
    {
        std::vector<CKTMDIChildWnd*> children;
        for (int i = 1; i <= count; ++i) children.push_back(NewChild(*frame, "Doc" + std::to_string(i)));
        return children;
    }
};

TEST_F(WindowListTest, TheListNumbersTheWindowsActiveFirstAndCheckedUpToNine)
{
    // Window ids count up from 0xFF00, so eight windows end at 0xFF07. Nine windows end at 0xFF08,
    // and a further item already follows although all nine are listed: 0xFF09, or the dialog
    // command when one is set. Ten windows give the same last ids.
    struct Case {
        const char* why;
        int children;
        UINT dialogCommand;
        BOOL dialogAlways;
        size_t listed;
        UINT last;  // the id of the last item
    } cases[] = {
        {"eight windows: no more-windows item", 8, 0, FALSE, 8, 0xFF07},
        {"nine windows: the more-windows item", 9, 0, FALSE, 9, 0xFF09},
        {"ten windows: nine listed and the item", 10, 0, FALSE, 9, 0xFF09},
        {"eight windows and a windows dialog: none", 8, 0x8123, FALSE, 8, 0xFF07},
        {"nine windows: the windows-dialog item instead", 9, 0x8123, FALSE, 9, 0x8123},
        {"eight windows, dialog always shown", 8, 0x8123, TRUE, 8, 0x8123},
    };
    for (const Case& c : cases) {
        frame->m_uiWindowsDlgMenuId = c.dialogCommand;
        frame->m_strWindowsDlgMenuText = "&Windows...";
        frame->m_bShowWindowsDlgAlways = c.dialogAlways;
        std::vector<CKTMDIChildWnd*> children = MakeChildren(c.children);
        const std::vector<ListItem> items = ListOf({ID_WINDOW_NEW});
        ASSERT_FALSE(items.empty()) << c.why;
        EXPECT_EQ(items.front().id, 0u) << "a separator leads the list: " << c.why;
        size_t windows = 0;
        // The range holds the nine possible window ids and stops short of 0xFF09, so the
        // more-windows item is not counted as a window. Each true comparison adds one.
        for (const ListItem& item : items) windows += item.id >= 0xFF00 && item.id <= 0xFF08;
        EXPECT_EQ(windows, c.listed) << c.why;
        EXPECT_EQ(items.back().id, c.last) << c.why;
        const std::string active = "Doc" + std::to_string(c.children);
        // Index 0 is the separator, so the windows start at index 1. With ten children the text is
        // "&1 Doc10".
        EXPECT_EQ(items[1], (ListItem{0xFF00, "&1 " + active, true})) << "the active child first, checked: " << c.why;
        // The smallest case has eight children, so a second window is sure to be at index 2.
        EXPECT_FALSE(items[2].checked) << c.why;
        if (c.last == 0xFF09) EXPECT_EQ(items.back().text, "&More Windows...");
        // The frame is shared by all the cases. Children left over from one case would be counted
        // in the next.
        for (CKTMDIChildWnd* child : children) child->MDIDestroy();
    }
}

TEST_F(WindowListTest, AChildThatRefusesListingUsesNoNumber)
{
    NewChild(*frame, "First");
    NewChild<UnlistedChild>(*frame, "Hidden from lists");
    NewChild(*frame, "Last");
    const std::vector<ListItem> items = ListOf({ID_WINDOW_NEW});
    // "Last" was made last and is active, so it takes number 1. "First" follows with number 2 and
    // id 0xFF01, which leaves no gap in the text or in the ids for the child between them.
    EXPECT_EQ(items, (std::vector<ListItem>{{0, "", false}, {0xFF00, "&1 Last", true}, {0xFF01, "&2 First", false}}));
}

TEST_F(WindowListTest, OnlyPopupsWithWindowCommandsGetOneList)
{
    NewChild(*frame, "Doc");
    // With one child a list is two items, the separator and the window. A list added once for each
    // of the three window commands would give six.
    struct Case {
        const char* why;
        std::vector<UINT> own;
        size_t items;
    } cases[] = {
        {"no window command: no list", {0x8001, 0x8002}, 0},
        {"one window command", {0xE131}, 2},
        {"several window commands: one list", {ID_WINDOW_NEW, 0xE131, 0xE13F}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(ListOf(c.own).size(), c.items) << c.why;
}

TEST_F(WindowListTest, ChoosingAnItemActivatesItsChildAndAGoneChildFallsThrough)
{
    CKTMDIChildWnd* first = NewChild(*frame, "First");
    CKTMDIChildWnd* second = NewChild(*frame, "Second");
    // Opening the popup is what ties the ids to the windows. ListOf has closed it again by the
    // time it returns, so the commands below also show that the frame still knows the ids
    // afterwards.
    ASSERT_EQ(ListOf({ID_WINDOW_NEW}).size(), 3u);
    // The list: 0xFF00 the active "Second", 0xFF01 "First".
    first->ShowWindow(SW_MINIMIZE);
    frame->SendMessage(WM_COMMAND, 0xFF01);
    EXPECT_EQ(ActiveChild(*frame), first->GetSafeHwnd());
    EXPECT_FALSE(first->IsIconic()) << "a minimised child is restored";
    ASSERT_EQ(ListOf({ID_WINDOW_NEW}).size(), 3u);
    // 0xFF01 stands for "Second" now; it goes before the choice.
    second->MDIDestroy();
    frame->SendMessage(WM_COMMAND, 0xFF01);
    // "First" was already active before the command, so a stale id must neither fail nor move the
    // activation.
    EXPECT_EQ(ActiveChild(*frame), first->GetSafeHwnd()) << "nothing to activate";
}

// Assistive clients hear of a window-list popup opening and closing, as of
// any popup of the frame; nothing with the accessibility support off.
// A sub-menu of the window menu closes and the window menu is shown again:
// it keeps its one list, whose items still reach their windows.
TEST_F(WindowListTest, APopupShownAgainAsItsSubMenuClosesKeepsItsOneList)
{
    CKTMDIChildWnd* first = NewChild(*frame, "First");
    NewChild(*frame, "Second");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, ID_WINDOW_NEW, "&New Window");
    CKTPopupMenu* popup = OpenOnFrame(menu);
    ASSERT_NE(popup, nullptr);
    // Counts the window items on the bar as it stands at each call, so the same check can run
    // before and after the sub-menu. A list added again would turn the count of two into four.
    const auto windowItems = [popup] {
        int count = 0;
        for (int i = 0; i < popup->GetMenuBar()->GetCount(); ++i)
            count += popup->GetMenuBar()->GetButton(i)->m_nID >= 0xFF00 && popup->GetMenuBar()->GetButton(i)->m_nID <= 0xFF09;
        return count;
    };
    ASSERT_EQ(windowItems(), 2);
    HMENU subMenu = ::CreatePopupMenu();
    ::AppendMenuA(subMenu, MF_STRING, 0x8001, "Sub item");
    // The second popup is opened on the frame directly, not from an item of the first. The test
    // then plays the closing steps itself.
    CKTPopupMenu* sub = OpenOnFrame(subMenu);
    ASSERT_NE(sub, nullptr);
    // What a closing sub-menu does: its parent becomes the shown popup again.
    ASSERT_TRUE(CKTPopupMenu::ActivatePopupMenu(frame, popup));
    // The sub-menu is closed through its own window, because the window menu has just been made
    // the shown popup again and has to stay open.
    sub->SendMessage(WM_CLOSE);
    EXPECT_EQ(windowItems(), 2) << "the list is not added a second time";
    // "Second" is active and holds 0xFF00, so 0xFF01 stands for "First".
    frame->SendMessage(WM_COMMAND, 0xFF01);
    EXPECT_EQ(ActiveChild(*frame), first->GetSafeHwnd()) << "its items still reach their windows";
    CloseOpenPopup();
    ::DestroyMenu(subMenu);
    ::DestroyMenu(menu);
}

TEST_F(WindowListTest, AWindowListPopupTellsAssistiveClientsItStartedAndEnded)
{
    NewChild(*frame, "First");
    NewChild(*frame, "Second");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, ID_WINDOW_NEW, "&New Window");
    // Taking the records also empties the store, so each call sees what came since the last one.
    // Events of other windows and those outside the menu range are dropped, and the rest keep
    // their order.
    auto menuEvents = [](HWND window) {
        std::vector<DWORD> events;
        for (const auto& record : marlevo::user::TakeWinEvents())
            if (record.event >= EVENT_SYSTEM_MENUSTART && record.event <= EVENT_SYSTEM_MENUPOPUPEND && record.window == window)
                events.push_back(record.event);
        return events;
    };
    for (const BOOL accessibility : {TRUE, FALSE}) {
        SCOPED_TRACE(accessibility);
        globalData.bAccessibility = accessibility;
        // Throws away what was recorded before this pass, such as the events of making the
        // children.
        marlevo::user::TakeWinEvents();
        CKTPopupMenu* popup = OpenOnFrame(menu);
        ASSERT_NE(popup, nullptr);
        // The handle is read while the popup is alive. After WM_CLOSE it serves merely as a value
        // to match the records with, and the popup pointer is not used again.
        const HWND window = popup->GetSafeHwnd();
        EXPECT_EQ(popup->GetMenuBar()->GetCount(), 4) << "the item, a separator and two windows";
        popup->SendMessage(WM_CLOSE);
        // The comparison covers order and number: one start followed by one end, or nothing at
        // all.
        const std::vector<DWORD> expected =
            accessibility ? std::vector<DWORD>{EVENT_SYSTEM_MENUPOPUPSTART, EVENT_SYSTEM_MENUPOPUPEND} : std::vector<DWORD>{};
        EXPECT_EQ(menuEvents(window), expected);
    }
    ::DestroyMenu(menu);
}

// The same lists through a ribbon button whose menu holds a window command.
class RibbonWindowListTest : public WindowListTest {
protected:
    void SetUp() override
    {
        // The base comes first because the ribbon and the button below need its frame.
        WindowListTest::SetUp();
        ribbon = std::make_unique<CKTRibbonBar>(TRUE);
        ASSERT_TRUE(ribbon->CreateBar(frame, 0x50002800, 59398));
        frame->RecalcLayout();
        // The button stands alone and belongs to no panel, so the parent window and rectangle that
        // a layout would supply are set by hand before its menu is opened.
        button = std::make_unique<CKTRibbonButton>(0x8100, "Window");
        button->SetParentWnd(ribbon.get());
        button->SetRect(CRect(10, 10, 90, 30));
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, ID_WINDOW_NEW, "&New Window");
        // The menu is destroyed straight after this call, so the button has to work from what it
        // took over here and not from the handle.
        button->SetMenu(menu, FALSE, FALSE, FALSE);
        ::DestroyMenu(menu);
    }
    void TearDown() override
    {
        // The order matters: the open menu goes before the button it belongs to, and the ribbon's
        // window before the base takes the frame down.
        CloseOpenPopup();
        button.reset();
        // The ribbon may have lost its window already, for instance along with the frame, so the
        // handle is checked first.
        if (ribbon->GetSafeHwnd() != nullptr) ribbon->DestroyWindow();
        WindowListTest::TearDown();
    }
    // The button's items after its own, while its menu is open.
    std::vector<ListItem> OpenList()
    {
        std::vector<ListItem> items;
        if (button->ShowPopupMenu() != 1) return items;
        const auto& sub = button->GetSubItems();
        // Index 0 is the button's own "&New Window", so the added items start at 1.
        for (size_t i = 1; i < sub.size(); ++i)
            items.push_back({sub[i]->GetID(), static_cast<LPCSTR>(sub[i]->GetText()), sub[i]->IsChecked() != FALSE});
        return items;
    }
    std::unique_ptr<CKTRibbonBar> ribbon;
    std::unique_ptr<CKTRibbonButton> button;
};

TEST_F(RibbonWindowListTest, TheButtonListsTheWindowsWhileItsMenuIsOpen)
{
    // In a ribbon menu the window items share the id 0xFF00 and do not count up. Eight windows
    // without a dialog item therefore end with 0xFF00, and the windows are counted by equality
    // instead of by a range.
    struct Case {
        const char* why;
        int children;
        BOOL dialogAlways;
        size_t listed;
        UINT last;
    } cases[] = {
        {"eight windows: no windows-dialog item", 8, FALSE, 8, 0xFF00},
        {"nine windows: the windows-dialog item", 9, FALSE, 9, 0x8123},
        {"ten windows: nine listed and the item", 10, FALSE, 9, 0x8123},
        {"eight windows, dialog always shown", 8, TRUE, 8, 0x8123},
    };
    frame->m_uiWindowsDlgMenuId = 0x8123;
    frame->m_strWindowsDlgMenuText = "&Windows...";
    for (const Case& c : cases) {
        frame->m_bShowWindowsDlgAlways = c.dialogAlways;
        std::vector<CKTMDIChildWnd*> children = MakeChildren(c.children);
        const std::vector<ListItem> items = OpenList();
        ASSERT_FALSE(items.empty()) << c.why;
        EXPECT_EQ(items.front().id, 0u) << "a separator leads the list: " << c.why;
        size_t windows = 0;
        for (const ListItem& item : items) windows += item.id == 0xFF00;
        EXPECT_EQ(windows, c.listed) << c.why;
        EXPECT_EQ(items.back().id, c.last) << c.why;
        const std::string active = "Doc" + std::to_string(c.children);
        EXPECT_EQ(items[1], (ListItem{0xFF00, "&1 " + active, true})) << "the active child first, checked: " << c.why;
        // Makes sure the menu is still open, so that the check after closing really sees the items
        // being removed.
        ASSERT_NE(OpenPopup(), nullptr) << c.why;
        CloseOpenPopup();
        // The temporary items are checked once the messages of the closing have run. What remains
        // is the one command from SetUp.
        PumpTranslated();
        EXPECT_EQ(button->GetSubItems().size(), 1u) << "the temporary items are gone with the menu: " << c.why;
        for (CKTMDIChildWnd* child : children) child->MDIDestroy();
    }
}

// A frame whose own flag asks for it lists its windows without marking the active one.
TEST_F(RibbonWindowListTest, TheFramesFlagLeavesTheActiveWindowUnmarked)
{
    NewChild(*frame, "First");
    NewChild(*frame, "Last");
    for (const BOOL flag : {FALSE, TRUE}) {
        frame->m_bFrameFlag = flag;
        const std::vector<ListItem> items = OpenList();
        // The flag changes the mark alone. With FALSE the first window is checked, with TRUE it is
        // not, and the order, numbers and ids stay the same.
        EXPECT_EQ(items, (std::vector<ListItem>{{0, "", false}, {0xFF00, "&1 Last", !flag}, {0xFF00, "&2 First", false}}))
            << "flag " << flag;
        ASSERT_NE(OpenPopup(), nullptr);
        CloseOpenPopup();
        PumpTranslated();
    }
    frame->m_bFrameFlag = FALSE;
}

// A ribbon that draws the frame's caption follows a print preview once the
// preview settled: the frame posts itself the preview's new state.
TEST_F(RibbonWindowListTest, APrintPreviewTellsTheCaptionRibbonAfterwards)
{
    // The ribbon has to be one that replaces the caption, or the posting tested here would not be
    // expected.
    ASSERT_TRUE(ribbon->IsReplaceFrameCaption());
    for (const BOOL preview : {TRUE, FALSE}) {
        CPrintPreviewState state;
        frame->OnSetPreviewMode(preview, &state);
        MSG posted{};
        // The message is looked for in the queue and not dispatched, which shows that it was
        // posted rather than sent. Removing it keeps the first pass from answering for the second.
        ASSERT_TRUE(::PeekMessageA(&posted, frame->GetSafeHwnd(), VIVI_POSTSETPREVIEWFRAME, VIVI_POSTSETPREVIEWFRAME, PM_REMOVE))
            << preview;
        EXPECT_EQ(posted.wParam, static_cast<WPARAM>(preview));
        EXPECT_EQ(frame->DockManager().IsPrintPreviewMode(), preview);
    }
}

// The frame losing the activation ends the ribbon's key tips, as the SDI
// frame's does; gaining it leaves them alone.
TEST_F(RibbonWindowListTest, LosingTheActivationEndsTheRibbonsKeyTips)
{
    // The frame reaches the ribbon through m_pRibbonBar, which registering sets. Without that it
    // would have no ribbon whose key tips it could end.
    frame->RegisterBar(ribbon.get());
    ASSERT_EQ(frame->Impl().m_pRibbonBar, ribbon.get());
    ribbon->ShowKeyTips(nullptr, FALSE);
    // Level 0 means that the first tips are showing, and -1 that none are. Starting from 0 gives
    // the later checks something to lose.
    ASSERT_EQ(ribbon->GetKeyTipLevel(), 0);
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(ribbon->GetKeyTipLevel(), 0);
    frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(ribbon->GetKeyTipLevel(), -1);
}

TEST_F(RibbonWindowListTest, AnItemActivatesItsWindowAndUnlistedChildrenUseNoNumber)
{
    CKTMDIChildWnd* first = NewChild(*frame, "First");
    NewChild<UnlistedChild>(*frame, "Hidden from lists");
    NewChild(*frame, "Last");
    const std::vector<ListItem> items = OpenList();
    EXPECT_EQ(items, (std::vector<ListItem>{{0, "", false}, {0xFF00, "&1 Last", true}, {0xFF00, "&2 First", false}}));
    // The four are the own command, the separator, "Last" and "First", so index 3 is "First".
    ASSERT_EQ(button->GetSubItems().size(), 4u);
    // The ids are all 0xFF00 here, so the window is picked by the element that is executed and not
    // by its id.
    button->GetSubItems()[3]->ExecuteCommand(FALSE);
    PumpTranslated();
    EXPECT_EQ(ActiveChild(*frame), first->GetSafeHwnd());
}

class FrameMessagesTest : public MDITest {};

// A window that records WM_CANCELMODE and when it came.
class CaptureHolder : public CWnd {
public:
    // Points to a vector owned by the test. It has to be set before a WM_CANCELMODE can arrive,
    // because the handler uses it without a check.
    std::vector<std::string>* journal = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CANCELMODE) {
            journal->push_back("cancel mode");
            ReleaseCapture();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(FrameMessagesTest, CtrlF4EndsACaptureBeforeTheChildCloses)
{
    // Declared before the holder, so it is destroyed after it and the holder's pointer stays good
    // to the end.
    std::vector<std::string> journal;
    CKTMDIChildWnd* child = NewChild(*frame, "Doc");
    const HWND childWindow = child->GetSafeHwnd();
    CaptureHolder holder;
    holder.journal = &journal;
    ASSERT_TRUE(holder.Create(AfxRegisterWndClass(0), "Holder", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), frame, 77));
    holder.SetCapture();
    // The capture and the focus are on different windows on purpose: the holder has the mouse,
    // while the key press goes to the child.
    child->SetFocus();
    marlevo::testkit::PressChord(marlevo::testkit::kChordControl, VK_F4);
    PumpTranslated();
    // Exactly one entry is expected, so the capture is cancelled once, and not again as the child
    // closes.
    ASSERT_EQ(journal, (std::vector<std::string>{"cancel mode"}));
    EXPECT_FALSE(::IsWindow(childWindow)) << "then the class library closes the child";
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(FrameMessagesTest, CloseWithAChildInPrintPreviewEndsThePreviewOnly)
{
    class PreviewChild : public CKTMDIChildWnd {
    public:
        std::vector<UINT> commands;
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            // The command is noted before the base class handles it, so it is recorded whatever
            // the base does with it.
            commands.push_back(LOWORD(wParam));
            return CKTMDIChildWnd::OnCommand(wParam, lParam);
        }
    };
    auto* child = NewChild<PreviewChild>(*frame, "Doc");
    // The frame is told directly that this child is in preview, and no real preview is started.
    // Closing is expected to send the child one command and clear the pointer.
    frame->m_pChildInPrintPreview = child;
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd())) << "the frame stays";
    EXPECT_EQ(child->commands, (std::vector<UINT>{AFX_ID_PREVIEW_CLOSE}));
    EXPECT_EQ(frame->m_pChildInPrintPreview, nullptr);
    // The frame must not be left marked as closing, as it goes on living after the refused close.
    EXPECT_FALSE(frame->IsClosing());
}

TEST_F(FrameMessagesTest, BarCommandsWithoutTheBarFallThrough)
{
    // No bars were made for this frame, so both the command and its update query must come back
    // unhandled.
    for (UINT id : {UINT(ID_VIEW_TOOLBAR), UINT(ID_VIEW_STATUS_BAR), 0xE804u}) {
        EXPECT_FALSE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << std::hex << id;
        CCmdUI update;
        update.m_nID = id;
        EXPECT_FALSE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &update, nullptr)) << std::hex << id;
    }
}

// A change of the system's composition reaches every document window, except
// inside tab groups, where the children draw no frames of their own.
TEST_F(FrameMessagesTest, ACompositionChangeReachesTheChildrenOutsideTabGroups)
{
    CKTMDIChildWnd* one = NewChild(*frame, "One");
    CKTMDIChildWnd* two = NewChild(*frame, "Two");
    for (const BOOL groups : {FALSE, TRUE}) {
        SCOPED_TRACE(groups);
        frame->EnableMDITabbedGroups(groups);
        MSG drained{};
        // Switching the tab groups may post the same message. The queue is emptied for all windows
        // of the thread, so what is found below comes from the message sent next.
        while (::PeekMessageA(&drained, nullptr, VIVI_CHANGEVISUALMANAGER, VIVI_CHANGEVISUALMANAGER, PM_REMOVE)) {
        }
        frame->SendMessage(0x031E);
        for (CKTMDIChildWnd* child : {one, two}) {
            MSG posted{};
            // A message is expected for each child with groups off and for neither with groups on.
            EXPECT_EQ(::PeekMessageA(&posted, child->GetSafeHwnd(), VIVI_CHANGEVISUALMANAGER, VIVI_CHANGEVISUALMANAGER,
                                     PM_REMOVE) != FALSE,
                      !groups);
        }
    }
}

TEST_F(FrameMessagesTest, FullScreenLaysTheMDITabsOutAgainBothWays)
{
    frame->EnableMDITabs(TRUE);
    NewChild(*frame, "One", mditest::kTabManagedStyle);
    NewChild(*frame, "Two", mditest::kTabManagedStyle);
    frame->Impl().EnableFullScreenMode(0x8500);
    // Reads the rectangle afresh at each call, in screen coordinates, so it can be compared
    // before, during and after full screen.
    auto tabsRect = [&] {
        CRect rect;
        Area().ClassicTabWnd().GetWindowRect(rect);
        return rect;
    };
    const CRect before = tabsRect();
    frame->Impl().FullScreen().Toggle();
    PumpTranslated();
    ASSERT_TRUE(frame->Impl().IsFullScreen());
    CRect client;
    frame->GetClientRect(client);
    // The client rectangle starts at 0,0 of the frame, while the tabs' rectangle is in screen
    // coordinates. They can be compared after this step.
    frame->ClientToScreen(client);
    EXPECT_EQ(tabsRect().Width(), client.Width()) << "the tabs span the whole screen";
    EXPECT_EQ(tabsRect().top, client.top);
    frame->Impl().FullScreen().Toggle();
    PumpTranslated();
    EXPECT_FALSE(frame->Impl().IsFullScreen());
    EXPECT_EQ(tabsRect(), before) << "back where they were";
}

// An active child that shows nothing keeps the frame out of full-screen mode.
TEST_F(FrameMessagesTest, FullScreenWaitsForAnActiveChildThatShowsSomething)
{
    frame->Impl().EnableFullScreenMode(0x8500);
    // Created directly, so that it starts without a view. AddPlainView supplies one later, and
    // that is the one difference between the refused toggle and the accepted one.
    auto* child = new CKTMDIChildWnd;
    ASSERT_TRUE(child->Create(nullptr, "Empty", mditest::kChildStyle, CRect(20, 20, 220, 160), frame));
    PumpTranslated();
    // The refusal depends on the active child, so the empty child must really be the active one
    // for the check to mean anything.
    ASSERT_EQ(mditest::ActiveChild(*frame), child->GetSafeHwnd());
    frame->Impl().FullScreen().Toggle();
    EXPECT_FALSE(frame->Impl().IsFullScreen()) << "no view, no pane";
    ASSERT_TRUE(AddPlainView(child));
    frame->Impl().FullScreen().Toggle();
    PumpTranslated();
    EXPECT_TRUE(frame->Impl().IsFullScreen()) << "with its view";
    frame->Impl().FullScreen().Toggle();
    PumpTranslated();
    EXPECT_FALSE(frame->Impl().IsFullScreen());
}

// An MDI frame that answers what its bars' buttons ask.
class AnsweringMDIFrame : public CKTMDIFrameWnd {
public:
    int imagesDrawn = 0;
    BOOL GetMenuItemTooltip(const CKTToolbarButton& button, CString& text) override
    {
        text.Format("MDI tip %u", button.m_nID);
        return TRUE;
    }
    BOOL OnDrawMenuImage(CDC* dc, const CKTToolbarMenuButton& button, const CRect& rect) override
    {
        // A detached frame leaves the drawing to the base class, which hands it on to the main
        // frame. The count therefore rises in the frame that really drew.
        if (IsDetached()) return CKTMDIFrameWnd::OnDrawMenuImage(dc, button, rect);
        ++imagesDrawn;
        return TRUE;
    }
};

// A button on a bar of an MDI frame asks that frame for its menu item's
// tooltip and its missing image, as a button of an SDI frame asks its own;
// a detached frame's menus take the main frame's images.
TEST_F(FrameMessagesTest, ButtonsAskTheMDIFrameThatOwnsTheirBar)
{
    // The fixture's plain frame is replaced by one that answers, and the fixture's pointer is
    // moved to it so that the shared teardown works on the live frame.
    frame->DestroyWindow();
    auto* owner = mditest::NewFrame<AnsweringMDIFrame>();
    frame = owner;
    ASSERT_NE(owner, nullptr);
    auto* detached = mditest::NewFrame<AnsweringMDIFrame>(CRect(20, 20, 400, 300));
    ASSERT_NE(detached, nullptr);
    detached->m_bDetached = TRUE;
    // The detached frame's request has to find the main frame, so the application's main window is
    // set to the new owner.
    app.m_pMainWnd = owner;

    for (AnsweringMDIFrame* each : {owner, detached}) {
        CKTToolBar bar;
        ASSERT_TRUE(bar.CreateToolBar(each, WS_CHILD | WS_VISIBLE | 0x2000, 500));
        // The image index -1 leaves the item without an image of its own, and this is what makes
        // the painting ask the frame for one.
        CKTToolbarMenuButton item(32951, nullptr, -1, "Item");
        bar.InsertButtonCopy(item);
        ASSERT_EQ(bar.GetCount(), 1);
        // The bar holds a copy of the item, so the checks have to work on the button fetched from
        // the bar and not on the local one.
        auto* held = dynamic_cast<CKTToolbarMenuButton*>(bar.GetButton(0));
        ASSERT_NE(held, nullptr);
        held->m_pWndParent = &bar;

        CString tip;
        EXPECT_TRUE(bar.GetButtonTooltipText(*held, tip));
        EXPECT_STREQ(tip, "MDI tip 32951");

        marlevo::testkit::PixelCanvas canvas(200, 24);
        CDC dc;
        dc.Attach(canvas.dc());
        held->PaintMenuItem(&dc, CRect(0, 0, 200, 24), nullptr, FALSE, FALSE, TRUE);
        // The canvas owns the device context. A CDC deletes the context it still holds when it is
        // destroyed, so it is detached before it goes out of scope.
        dc.Detach();
        bar.DestroyWindow();
    }
    // One image comes from each pass of the loop: the owner's own item in the first, the detached
    // frame's item in the second.
    EXPECT_EQ(owner->imagesDrawn, 2) << "the main frame drew its own item's image and the detached frame's";
    EXPECT_EQ(detached->imagesDrawn, 0);
    // The detached frame is not known to the fixture, so the test ends it itself.
    detached->DestroyWindow();
}

TEST(MDIFrameRecordTest, TooltipsGoBehindALiveFrameOnly)
{
    // This test uses no fixture, since it watches the frame from its creation to its end. The
    // desktop is declared first and so outlives the application object.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    workspacetest::TestApp app;
    CKTMDIFrameWnd* frame = mditest::NewFrame();
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->GetSafeHwnd();
    // With a single frame, both handles of the record name the same window. Both must be null once
    // it is destroyed, so that nothing keeps a dead handle.
    EXPECT_EQ(KTGetMDIFrameHandles().first, window);
    EXPECT_EQ(KTGetMDIFrameHandles().second, window);
    frame->DestroyWindow();
    EXPECT_EQ(KTGetMDIFrameHandles().first, nullptr);
    EXPECT_EQ(KTGetMDIFrameHandles().second, nullptr);
}

}  // namespace
