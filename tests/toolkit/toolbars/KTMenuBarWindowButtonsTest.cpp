// A maximised MDI child on the menu bar: its system-menu icon first, its
// caption buttons packed against the end of the bar, their clicks sent to
// the child, and the buttons kept across a change of menu.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/base/Sound.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Menu.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolbarMenuButtonsButton.h"
#include "toolkit/toolbars/KTToolbarSystemMenuButton.h"

using marlevo::testkit::PumpUntilIdle;

namespace {

// Keeps the system commands it gets instead of acting on them.
class CKeepingChild : public CMDIChildWnd {
public:
    // System commands stop here and never reach CMDIChildWnd, so a click on Close or Minimise
    // leaves the child's window standing. That is what lets one test click several caption buttons
    // in a row on the same child and then read the whole list.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND) {
            // The low four bits of a WM_SYSCOMMAND wParam belong to the system, so they are
            // cleared before the command is kept: 0xF063 would be stored as 0xF060, which compares
            // equal to SC_CLOSE.
            commands.push_back(UINT(wParam & 0xFFF0));
            return 0;
        }
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

// Keeps the commands the bar sends.
class CKeepingFrame : public CMDIFrameWnd {
public:
    // Answering TRUE for everything marks each command as handled, so the base frame never gets to
    // act on it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Menu and accelerator commands carry no window in lParam. A notification from a control
        // carries its handle there and is left out of the list.
        if (lParam == 0) commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> commands;
};

// Builds a menu bar of two popups with one item each. Only the first caption varies, so a test can
// tell from the text which of two such menus is on the bar. The caller owns the result; destroying
// it destroys both popups too.
HMENU TwoMenus(LPCSTR first)
{
    HMENU menu = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, 101, "&Open");
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenuA(edit, MF_STRING, 201, "&Copy");
    ::AppendMenuA(menu, MF_POPUP, UINT_PTR(file), first);
    ::AppendMenuA(menu, MF_POPUP, UINT_PTR(edit), "&Edit");
    return menu;
}

// Sets up a visible frame, a menu bar docked in it and two menus, with the first menu already on
// the bar. Tests make a child, hand it to the bar and then look at the bar's buttons by type,
// since the icon, the menus and the caption buttons share one list. Clicks are sent as mouse
// messages, and the two recording windows show where the resulting command went.
class KTMenuBarWindowButtonsTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        ::ClearRecordedSounds();
        frame = new CKeepingFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
        menu = TwoMenus("&File");
        // This second menu stays off the bar until a test puts it there to force a change of menu.
        other = TwoMenus("&Document");
        ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE));
        bar.SetWindowPos(nullptr, 0, 0, 360, 24, SWP_NOZORDER);  // within the frame
    }
    // The bar's window is destroyed while its parent still exists; the frame would otherwise take
    // it down and then delete itself. The menus were made by the fixture and are destroyed by it
    // once both windows are gone.
    void TearDown() override
    {
        bar.DestroyWindow();
        frame->DestroyWindow();
        ::DestroyMenu(menu);
        ::DestroyMenu(other);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // Answers null when the window can't be created, so callers check the result before using it.
    // The child belongs to the frame and goes with it unless the test destroys it earlier.
    CKeepingChild* MakeChild(DWORD style)
    {
        auto* made = new CKeepingChild;  // deletes itself with its window
        if (!made->Create(nullptr, "Child", WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 200, 100), frame)) return nullptr;
        PumpUntilIdle();
        return made;
    }
    // The system commands of the caption buttons, in bar order.
    std::vector<UINT> CaptionCommands() const
    {
        std::vector<UINT> commands;
        // The cast fails for menus and for the system-menu icon, so only caption buttons are
        // collected, and the order of the result is their order on the bar.
        for (int index = 0; index < bar.GetCount(); ++index)
            if (auto* caption = dynamic_cast<CKTToolbarMenuButtonsButton*>(bar.GetButton(index)))
                commands.push_back(caption->GetSystemCommand());
        return commands;
    }
    bool IconFirst() const { return dynamic_cast<CKTToolbarSystemMenuButton*>(bar.GetButton(0)) != nullptr; }
    // Finds the caption button by its system command, not its position, because the positions
    // shift with the child's style. The answer is null when the bar has no such button.
    CKTToolbarButton* Caption(UINT command) const
    {
        for (int index = 0; index < bar.GetCount(); ++index)
            if (auto* caption = dynamic_cast<CKTToolbarMenuButtonsButton*>(bar.GetButton(index)))
                if (caption->GetSystemCommand() == command) return caption;
        return nullptr;
    }
    // A press and release on the button, as the bar receives them (the
    // frame here keeps no layout, so its MDI client may lie over the bar).
    void Click(const CKTToolbarButton* button)
    {
        // The button's rectangle is in the bar's client coordinates, which is also what mouse
        // messages carry, so no conversion is needed.
        const CPoint point = button->Rect().CenterPoint();
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        // The messages above are sent and so handled at once; pumping afterwards lets anything
        // they posted arrive before the test looks at the results.
        PumpUntilIdle();
    }

    // Declared before the bar, so the desktop is constructed first and outlives the bar object.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CKeepingFrame* frame = nullptr;
    CKTMenuBar bar;
    HMENU menu = nullptr, other = nullptr;
};

}  // namespace

TEST_F(KTMenuBarWindowButtonsTest, TheChildsStyleDecidesWhichButtonsShow)
{
    // The system menu style is the gate: the last row has both boxes but no WS_SYSMENU and shows
    // nothing at all. With it, the close button is there, and the minimise and maximise boxes each
    // add their own. The maximise box yields a Restore button, as the buttons stand for a
    // maximised child.
    const struct {
        DWORD style;
        bool shown;
        std::vector<UINT> captions;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, true, {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}},
        {WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, true, {SC_RESTORE, SC_CLOSE}},
        {WS_CAPTION | WS_SYSMENU, true, {SC_CLOSE}},
        {WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        CKeepingChild* child = MakeChild(c.style);
        ASSERT_NE(child, nullptr);
        bar.SetWindowButtons(TRUE, child);
        EXPECT_EQ(bar.AreWindowButtonsShown(), BOOL(c.shown));
        EXPECT_EQ(IconFirst(), c.shown);
        EXPECT_EQ(CaptionCommands(), c.captions);
        EXPECT_EQ(bar.GetWindowButtonCount(), int(c.captions.size()));
        // Two menus are on the bar throughout. The rows give 2 + 3 + 1 = 6, 2 + 2 + 1 = 5, 2 + 1 +
        // 1 = 4 and, with nothing shown, 2.
        EXPECT_EQ(bar.GetCount(), 2 + int(c.captions.size()) + (c.shown ? 1 : 0)) << "the menus stay";

        bar.SetWindowButtons(FALSE);
        EXPECT_FALSE(bar.AreWindowButtonsShown());
        EXPECT_EQ(bar.GetCount(), 2);
        EXPECT_TRUE(CaptionCommands().empty());
        // Each row ends with its child gone, so the next row's child is the only one in the frame.
        child->DestroyWindow();
        PumpUntilIdle();
    }
    // Asking for buttons without a child must leave the bar as it was, not put up an icon with
    // nothing behind it.
    bar.SetWindowButtons(TRUE, nullptr);
    EXPECT_FALSE(bar.AreWindowButtonsShown()) << "no child: nothing";
    EXPECT_EQ(bar.GetCount(), 2);
}

TEST_F(KTMenuBarWindowButtonsTest, CloseIsDisabledWhenTheSystemMenuGreysOrLacksIt)
{
    CKeepingChild* child = MakeChild(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(child, nullptr);
    // With FALSE this is the child's own copy of the system menu, so changing it touches no other
    // window.
    HMENU system = ::GetSystemMenu(child->GetSafeHwnd(), FALSE);
    const struct {
        const char* name;
        void (*change)(HMENU);
        bool disabled;
    } cases[] = {
        {"as made", [](HMENU) {}, false},
        {"greyed", [](HMENU m) { ::EnableMenuItem(m, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED); }, true},
        {"removed", [](HMENU m) { ::DeleteMenu(m, SC_CLOSE, MF_BYCOMMAND); }, true},
    };
    // The rows build on one another, as all change the same menu: Close is first left alone, then
    // greyed, then deleted. Deleting must not drop the button from the bar; it stays there
    // disabled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(system);
        bar.SetWindowButtons(TRUE, child);
        CKTToolbarButton* close = Caption(SC_CLOSE);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ((close->GetStyle() & CKTToolbarButton::kDisabled) != 0, c.disabled);
        // The state of Close must not spill over to its neighbours.
        EXPECT_EQ(Caption(SC_MINIMIZE)->GetStyle() & CKTToolbarButton::kDisabled, 0u);
        // Taking the buttons off makes the next row build them afresh from the menu as it has just
        // been changed.
        bar.SetWindowButtons(FALSE);
    }
}

TEST_F(KTMenuBarWindowButtonsTest, TheCaptionButtonsArePackedAgainstTheEndOfTheBar)
{
    CKeepingChild* child = MakeChild(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(child, nullptr);
    bar.SetWindowButtons(TRUE, child);
    CRect client;
    bar.GetClientRect(client);
    const int side = KTGetGlobalUtils().GetSystemMetricsForWindow(bar.GetSafeHwnd(), SM_CXMENUSIZE);
    int right = client.right;
    // Walks from the end of the bar inwards, so the commands are in the reverse of bar order. If
    // the client area ended at 360 and the side were 18, Close would span 342 to 360, Restore 323
    // to 341 and Minimise 304 to 322.
    for (UINT command : {SC_CLOSE, SC_RESTORE, SC_MINIMIZE}) {
        SCOPED_TRACE(command);
        const CRect box = Caption(command)->Rect();
        EXPECT_EQ(box.right, right);
        EXPECT_EQ(box.Size(), CSize(side, side));
        EXPECT_GE(box.top, client.top);
        EXPECT_LE(box.bottom, client.bottom);
        // One pixel is left free between neighbouring buttons.
        right = box.left - 1;
    }
    // The icon comes first and the menus follow it, clear of the buttons.
    const CRect icon = bar.GetButton(0)->Rect();
    EXPECT_EQ(icon.left, client.left + 1);
    // With the icon at index 0, the two menus are at 1 and 2.
    EXPECT_GE(bar.GetButton(1)->Rect().left, icon.right);
    EXPECT_LE(bar.GetButton(2)->Rect().right, Caption(SC_MINIMIZE)->Rect().left);
}

TEST_F(KTMenuBarWindowButtonsTest, ACaptionButtonsClickGoesToTheActiveChildAsASystemCommand)
{
    CKeepingChild* child = MakeChild(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(child, nullptr);
    bar.SetWindowButtons(TRUE, child);
    // Close comes last, but since the child only records it, the child is still alive for the
    // second half of the test.
    for (UINT command : {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}) Click(Caption(command));
    EXPECT_EQ(child->commands, (std::vector<UINT>{SC_MINIMIZE, SC_RESTORE, SC_CLOSE}));
    EXPECT_TRUE(frame->commands.empty()) << "no command goes to the frame";

    ::EnableMenuItem(::GetSystemMenu(child->GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The buttons are taken off and put back so that Close is built from the greyed system menu.
    bar.SetWindowButtons(FALSE);
    bar.SetWindowButtons(TRUE, child);
    Click(Caption(SC_CLOSE));
    // The three commands of the first half are still in the list, so an unchanged size shows that
    // this click sent nothing.
    EXPECT_EQ(child->commands.size(), 3u) << "a disabled close does nothing";
}

TEST_F(KTMenuBarWindowButtonsTest, WithoutAnMdiFrameACaptionButtonBeeps)
{
    // The button is on no bar; it is passed straight to the handler, which needs only its system
    // command.
    CKTToolbarMenuButtonsButton close(SC_CLOSE);
    CKTMenuBar alone;  // no window, so no frame
    // TRUE means the click was dealt with, even though there was no child to send it to and a beep
    // was all that came of it.
    EXPECT_TRUE(alone.HandleButtonClick(close));
    const std::vector<SoundRecord> sounds = ::RecordedSounds();
    // SetUp cleared the recorder, so this one record must come from the click above.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].beep);
    CKTToolbarButton plain(101, -1, "Open");
    EXPECT_FALSE(alone.HandleButtonClick(plain)) << "other buttons are the toolbar's";
}

TEST_F(KTMenuBarWindowButtonsTest, TheButtonsFollowTheChildAcrossMenusAndComeBackAfterTheBarWasEmptied)
{
    CKeepingChild* child = MakeChild(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(child, nullptr);
    bar.SetWindowButtons(TRUE, child);

    // A different menu replaces the menu buttons, while the icon and the caption buttons are
    // carried over to it.
    ASSERT_TRUE(bar.CreateFromMenu(other));
    EXPECT_TRUE(bar.AreWindowButtonsShown());
    EXPECT_TRUE(IconFirst());
    EXPECT_EQ(bar.GetButton(1)->m_strText, "&Document");
    EXPECT_EQ(CaptionCommands(), (std::vector<UINT>{SC_MINIMIZE, SC_RESTORE, SC_CLOSE}));

    ASSERT_TRUE(bar.CreateFromMenu(other));
    EXPECT_FALSE(bar.AreWindowButtonsShown()) << "the same menu again takes them off";
    EXPECT_EQ(bar.GetCount(), 2);

    bar.SetWindowButtons(TRUE, child);
    // This takes the menus away as well as the window buttons. Restoring brings back only the
    // latter, hence the count of 4 below: the icon and three caption buttons, no menus.
    bar.RemoveAllButtons();
    bar.RestoreWindowButtons();
    EXPECT_TRUE(IconFirst());
    EXPECT_EQ(CaptionCommands(), (std::vector<UINT>{SC_MINIMIZE, SC_RESTORE, SC_CLOSE}));
    bar.RestoreWindowButtons();
    EXPECT_EQ(bar.GetCount(), 4) << "restoring twice adds nothing";
}

// Each menu's buttons are kept while another shows; the caption buttons are
// the child's, so they come back once on a kept menu and are never kept
// with it.
TEST_F(KTMenuBarWindowButtonsTest, AKeptMenuGetsTheCaptionButtonsBackButNeverKeepsThem)
{
    CKeepingChild* child = MakeChild(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(child, nullptr);
    bar.SetWindowButtons(TRUE, child);

    // Going to the other menu and back makes the second call reuse the first menu's kept buttons
    // instead of a fresh set, which is where a second icon or second set of caption buttons could
    // creep in.
    ASSERT_TRUE(bar.CreateFromMenu(other));
    ASSERT_TRUE(bar.CreateFromMenu(menu));  // kept while the other showed
    EXPECT_TRUE(bar.AreWindowButtonsShown());
    EXPECT_TRUE(IconFirst());
    EXPECT_EQ(bar.GetButton(1)->m_strText, "&File");
    EXPECT_EQ(CaptionCommands(), (std::vector<UINT>{SC_MINIMIZE, SC_RESTORE, SC_CLOSE}));
    EXPECT_EQ(bar.GetCount(), 6) << "the icon, two menus and three caption buttons, once";

    // The other menu's buttons were put aside while the caption buttons were showing. With those
    // switched off now, any that had been stored along with the menu would turn up again after the
    // next call.
    bar.SetWindowButtons(FALSE);
    ASSERT_TRUE(bar.CreateFromMenu(other));
    EXPECT_FALSE(IconFirst());
    EXPECT_TRUE(CaptionCommands().empty()) << "the kept buttons hold no caption button";
    EXPECT_EQ(bar.GetCount(), 2);
    EXPECT_EQ(bar.GetButton(0)->m_strText, "&Document");
}

// From the keyboard the first menu is hot, not the child's icon, and the
// keys walk the icon and the menus but never the caption buttons.
TEST_F(KTMenuBarWindowButtonsTest, TheKeysPassTheCaptionButtonsBy)
{
    CKeepingChild* child = MakeChild(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(child, nullptr);
    bar.SetWindowButtons(TRUE, child);
    // Index 0 is the icon, 1 and 2 are the menus, and 3 to 5 are the caption buttons, which no
    // step below may reach.
    ASSERT_EQ(bar.GetCount(), 6);
    bar.ActivateByKeyboard();
    EXPECT_EQ(bar.GetHot(), 1);
    // Starting from 1, Left gives 0, then wraps past 5, 4 and 3 straight to 2, then 1, then 0
    // again.
    const int expected[] = {0, 2, 1, 0};  // Left: the icon, then round to the last menu
    for (int hot : expected) {
        bar.MoveToMenu(-1, FALSE);
        EXPECT_EQ(bar.GetHot(), hot);
    }
    // Three steps right from the icon: 1, 2 and back to 0.
    bar.MoveToMenu(1, FALSE);
    bar.MoveToMenu(1, FALSE);
    bar.MoveToMenu(1, FALSE);
    EXPECT_EQ(bar.GetHot(), 0) << "Right from the last menu wraps to the icon";
    bar.Deactivate();
}
