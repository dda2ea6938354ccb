// What a popup menu tells others when it opens and when it goes: the
// dialog that owns it, the hiding of rarely used commands it suspended,
// and the toolbar whose button opened it.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/SystemProfile.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/toolbars/fixtures/menubar.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

HMENU ClosingRows()
{
    HMENU menu = ::CreatePopupMenu();
    for (UINT id : {100u, 101u, 102u}) ::AppendMenuA(menu, MF_STRING, id, "Row");
    return menu;
}

// A dialog that notes every popup it is given as its active one.
class NotedDialog : public CKTDialog {
public:
    void SetActivePopupMenu(CKTPopupMenu* menu) override
    {
        told.push_back(menu);
        CKTDialog::SetActivePopupMenu(menu);
    }
    std::vector<CKTPopupMenu*> told;
};

class KTPopupMenuClosingTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 400, 300)));
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    CKTPopupMenu* Open(CWnd* parent, BOOL locked = FALSE, BOOL ownMessages = FALSE, bool suspend = false)
    {
        auto* popup = new CKTPopupMenu;
        if (suspend) popup->SuspendRecentlyUsed();
        if (!popup->CreatePopup(parent, 50, 50, ClosingRows(), locked, ownMessages)) {
            delete popup;
            return nullptr;
        }
        return popup;
    }

    HeadlessDesktop desktop{800, 600};
    CFrameWnd* frame = nullptr;
};

}  // namespace

// The popup's bar takes the locked argument of its creation.
TEST_F(KTPopupMenuClosingTest, ThePopupBarTakesTheLockedArgument)
{
    for (BOOL locked : {FALSE, TRUE}) {
        CKTPopupMenu* popup = Open(frame, locked);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetMenuBar()->IsLocked(), locked);
        popup->DestroyWindow();
    }
}

// A popup that suspended the hiding of rarely used commands gives the
// option its saved value back when it goes, whatever that value was.
TEST_F(KTPopupMenuClosingTest, RecentlyUsedMenusComesBackWhenThePopupGoes)
{
    const BOOL saved = KTMenuOptions::RecentlyUsedMenus();
    for (BOOL before : {TRUE, FALSE}) {
        SCOPED_TRACE(before);
        KTMenuOptions::RecentlyUsedMenus() = before;
        CKTPopupMenu* popup = Open(frame, FALSE, FALSE, true);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->IsRecentlyUsedSuspended());
        EXPECT_FALSE(KTMenuOptions::RecentlyUsedMenus()) << "off while the popup lives";
        popup->DestroyWindow();
        EXPECT_EQ(KTMenuOptions::RecentlyUsedMenus(), before);
    }
    CKTPopupMenu* plain = Open(frame);
    ASSERT_NE(plain, nullptr);
    KTMenuOptions::RecentlyUsedMenus() = FALSE;
    plain->DestroyWindow();
    EXPECT_FALSE(KTMenuOptions::RecentlyUsedMenus()) << "a popup that suspended nothing restores nothing";
    KTMenuOptions::RecentlyUsedMenus() = saved;
}

// A context menu tracked for a control in a dialog: the dialog hears of it
// while it is open and of none once it closes; a dialog itself gets no
// context menu whose commands would go past it.
TEST_F(KTPopupMenuClosingTest, ATrackedMenuOfAControlIsTheDialogsActivePopup)
{
    NotedDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_POPUP_DIALOG, frame));
    CWnd control;
    ASSERT_TRUE(control.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 60, 20), &dialog, 77));
    CKTContextMenuManager manager;
    HMENU rows = ClosingRows();
    CKTPopupMenu* seen = nullptr;
    size_t toldWhileOpen = 0;
    // A step that runs inside the tracking loop once it takes the posted message.
    constexpr UINT kStep = WM_APP + 9;
    marlevo::testkit::MessageSpy spy;
    const HWND stepper = spy.Create("stepper", WS_POPUP, 0, 0, 10, 10);
    spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message != kStep) return false;
        seen = CKTPopupMenu::GetActiveMenu();
        toldWhileOpen = dialog.told.size();
        manager.SetPendingFlag();
        return true;
    });
    ::PostMessage(stepper, kStep, 0, 0);
    EXPECT_EQ(manager.TrackPopupMenu(rows, 40, 40, &control), 0u);
    ASSERT_NE(seen, nullptr);
    ASSERT_GE(toldWhileOpen, 1u);
    EXPECT_EQ(dialog.told[toldWhileOpen - 1], seen) << "told while the menu is open";
    ASSERT_FALSE(dialog.told.empty());
    EXPECT_EQ(dialog.told.back(), nullptr) << "and that none is open once it closed";

    EXPECT_EQ(manager.ShowPopupMenuHandle(rows, 40, 40, &dialog, FALSE), nullptr)
        << "its commands would go to the frame above the dialog";
    CKTPopupMenu* own = manager.ShowPopupMenuHandle(rows, 40, 40, &dialog, TRUE);
    ASSERT_NE(own, nullptr) << "with its own messages the dialog may have one";
    own->DestroyWindow();
    ::DestroyMenu(rows);
    ::DestroyWindow(stepper);
    dialog.DestroyWindow();
}

// A popup whose commands go to a themed dialog becomes the dialog's active
// popup; the dialog hears "none" once when the popup closes.
TEST_F(KTPopupMenuClosingTest, TheOwningDialogHearsOfThePopup)
{
    NotedDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_POPUP_DIALOG, frame));
    CKTPopupMenu* popup = Open(&dialog, FALSE, TRUE);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(dialog.told.size(), 1u);
    EXPECT_EQ(dialog.told[0], popup);
    CKTPopupMenu::CloseMenu(popup);
    PumpUntilIdle();
    ASSERT_EQ(dialog.told.size(), 2u) << "told once that no popup is active";
    EXPECT_EQ(dialog.told[1], nullptr);

    // A popup whose commands go elsewhere tells the dialog nothing.
    CKTPopupMenu* elsewhere = Open(frame, FALSE, TRUE);
    ASSERT_NE(elsewhere, nullptr);
    elsewhere->DestroyWindow();
    EXPECT_EQ(dialog.told.size(), 2u);
    dialog.DestroyWindow();
}

// The toolbar whose button opened a popup leaves its menu mode when the
// popup goes, unless it has the focus.
TEST_F(KTPopupMenuClosingTest, AParentToolbarWithoutFocusLeavesMenuMode)
{
    CKTToolBar tools;
    ASSERT_TRUE(tools.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800));
    HMENU rows = ClosingRows();
    auto* button = new CKTToolbarMenuButton(0, rows, -1, "Tool");
    ::DestroyMenu(rows);
    button->m_bText = TRUE;
    tools.InsertButtonObject(button);
    tools.RecalcLayout();
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        if (focused)
            tools.SetFocus();
        else
            frame->SetFocus();
        ASSERT_TRUE(tools.OpenMenuButton(button));
        PumpUntilIdle();
        ASSERT_NE(button->GetPopupMenu(), nullptr);
        tools.m_iHighlighted = 0;
        if (focused) tools.SetFocus();
        button->GetPopupMenu()->DestroyWindow();
        PumpUntilIdle();
        EXPECT_EQ(tools.m_iHighlighted, focused ? 0 : -1);
    }
    tools.DestroyWindow();
}

// On a remote display popups never animate, from then on.
TEST_F(KTPopupMenuClosingTest, ARemoteDisplayTurnsAnimationOffForGood)
{
    marlevo::user::UserProfile profile = marlevo::user::GetUserProfile();
    profile.remoteSession = true;
    marlevo::user::SetUserProfile(profile);
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kUnfold);
    CKTPopupMenu* popup = Open(frame);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsAnimationDone()) << "shown at its full size at once";
    EXPECT_EQ(CKTPopupMenu::GetAnimationType(), CKTPopupMenu::kNoAnimation);
    popup->DestroyWindow();
    profile.remoteSession = false;
    marlevo::user::SetUserProfile(profile);
}
