// What a popup menu answers about itself: idle once its animation is over,
// its parent area, and whether Escape closed it.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Opens popup menus over a frame on a headless desktop, either directly through the fixture or
// from a menu button on a toolbar, and compares their answers with the bar, button or row they
// come from. The fixture switches animation and menu shadows off, and a test that needs an
// animation switches it on before opening. A popup is ended through its window or its button,
// never with delete once it is created, so its pointer is dead afterwards. What must be known
// after that goes through a static.
HMENU QueryRows(int count)
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i)
        ::AppendMenuA(menu, MF_STRING, 100 + static_cast<UINT>(i), ("Row " + std::to_string(i)).c_str());
    return menu;
}

// Remembers, as it goes, whether Escape closed it.
class WatchedPopup : public CKTPopupMenu {
public:
    // The popup deletes itself while closing, so the test has no object left to ask. The
    // destructor is the last place where the answer can be read, and the static keeps it.
    ~WatchedPopup() override { lastClosedByEscape = IsClosedByEscape() ? 1 : 0; }
    static int lastClosedByEscape;
};
// -1 means that no popup has been destroyed yet, which matches neither expected answer, 0 or 1.
int WatchedPopup::lastClosedByEscape = -1;

class KTPopupMenuQueriesTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        // This setting and the shadow switch are static and would outlast the test, so TearDown
        // has to set both again.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 300, 200)));
    }
    void TearDown() override
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        frame->DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    template <typename Popup = CKTPopupMenu>
    Popup* Open(int x, int y, int rows)
    {
        auto* popup = new Popup;
        // Until its window exists nothing else will free the popup, so a failed creation deletes
        // it here and the caller sees only nullptr.
        if (!popup->CreatePopup(frame, x, y, QueryRows(rows))) {
            delete popup;
            return nullptr;
        }
        return popup;
    }

    // As a member, the desktop is built before SetUp creates the frame and outlives the frame's
    // destruction in TearDown.
    HeadlessDesktop desktop{640, 480};
    CFrameWnd* frame = nullptr;
};

}  // namespace

TEST_F(KTPopupMenuQueriesTest, APopupIsIdleOnceItsAnimationEnds)
{
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kUnfold);
    CKTPopupMenu* popup = Open(20, 20, 8);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsIdle()) << "unfolding";
    // The clock moves only when told to. At most 50 steps of 15 ms, 750 ms in all, are allowed, so
    // an animation that never ends fails the assertion below instead of hanging the test.
    for (int tick = 0; tick < 50 && !popup->IsAnimationDone(); ++tick) {
        HeadlessDesktop::AdvanceTime(15);
        PumpUntilIdle();
    }
    ASSERT_TRUE(popup->IsAnimationDone());
    EXPECT_TRUE(popup->IsIdle());
    EXPECT_EQ(popup->GetBarMetric(), popup->GetMenuBar()->GetRowHeight());
    EXPECT_FALSE(popup->UsesScrollBar());
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuQueriesTest, TheParentAreaIsTheParentButtonOnItsBar)
{
    CKTPopupMenu* context = Open(20, 20, 2);
    ASSERT_NE(context, nullptr);
    // One rectangle serves both calls. Its contents are checked only after the second, where there
    // is a parent button to describe.
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(context->GetParentArea(rect), nullptr) << "a context menu has no parent area";
    context->DestroyWindow();

    CKTToolBar tools;
    ASSERT_TRUE(tools.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800));
    HMENU items = QueryRows(2);
    // The menu handle is destroyed straight after construction, so the popup opened later has to
    // come from what the button took in its constructor.
    auto* button = new CKTToolbarMenuButton(0, items, -1, "Tool");
    ::DestroyMenu(items);
    button->m_bText = TRUE;
    tools.InsertButtonObject(button);
    tools.SetWindowPos(nullptr, 0, 0, 200, 24, SWP_NOZORDER);
    // Runs once the button is inserted and the bar has its size, so that the button has a placed
    // rectangle to compare with the popup's answer.
    tools.RecalcLayout();
    ASSERT_TRUE(tools.OpenMenuButton(button));
    CKTPopupMenu* popup = button->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetParentArea(rect), &tools);
    EXPECT_EQ(rect, button->Rect()) << "in the bar's client coordinates";
    // The popup is closed and the messages pumped before the bar goes, because the bar holds the
    // button that the popup hangs from.
    button->CloseDropDown();
    PumpUntilIdle();
    tools.DestroyWindow();
}

TEST_F(KTPopupMenuQueriesTest, OnlyEscapeMarksAPopupClosedByEscape)
{
    struct Case {
        const char* why;
        bool escape;
    } cases[] = {{"Escape", true}, {"closed otherwise", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Without this reset, a popup that failed to go away would be judged by the answer of the
        // case before.
        WatchedPopup::lastClosedByEscape = -1;
        WatchedPopup* popup = Open<WatchedPopup>(20, 20, 3);
        ASSERT_NE(popup, nullptr);
        // Escape arrives as a key press, the other case as a plain WM_CLOSE. The popup may already
        // be gone when this returns, so only the static is read below.
        popup->SendMessage(c.escape ? WM_KEYDOWN : WM_CLOSE, c.escape ? VK_ESCAPE : 0, 0);
        PumpUntilIdle();
        EXPECT_EQ(WatchedPopup::lastClosedByEscape, c.escape ? 1 : 0);
    }
}

// What the looks read of a button: its kind, its bar and its open popup.
TEST_F(KTPopupMenuQueriesTest, ButtonsTellTheLookTheirKindBarAndPopup)
{
    CKTToolBar tools;
    ASSERT_TRUE(tools.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800));
    HMENU items = QueryRows(2);
    auto* menuButton = new CKTToolbarMenuButton(0, items, -1, "Tool");
    ::DestroyMenu(items);
    menuButton->m_bText = TRUE;
    tools.InsertButtonObject(menuButton);
    auto* plain = new CKTToolbarButton(700, -1, "Go", FALSE, TRUE);
    tools.InsertButtonObject(plain);
    tools.SetWindowPos(nullptr, 0, 0, 200, 24, SWP_NOZORDER);
    tools.RecalcLayout();

    // A state is a snapshot held by value: the menu button has to be asked again after its popup
    // opens, as the earlier one still says closed.
    const CKTLookButtonState plainState = plain->LookState(FALSE);
    EXPECT_EQ(plainState.kind, CKTLookButtonState::kToolbarButton);
    EXPECT_EQ(plainState.bar, &tools);
    CKTLookButtonState closed = menuButton->LookState(FALSE);
    EXPECT_EQ(closed.kind, CKTLookButtonState::kToolbarMenuButton);
    EXPECT_FALSE(closed.dropped);
    EXPECT_FALSE(closed.popupVisible);

    ASSERT_TRUE(tools.OpenMenuButton(menuButton));
    CKTPopupMenu* popup = menuButton->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    const CKTLookButtonState open = menuButton->LookState(FALSE);
    EXPECT_TRUE(open.dropped);
    EXPECT_TRUE(open.popupVisible);
    EXPECT_TRUE(open.IsDroppedMenuButton());
    EXPECT_EQ(open.dropDirection, popup->GetDropDirection());
    EXPECT_EQ(open.popupSize, popup->GetFinalSize());
    EXPECT_TRUE(open.popupNoShadow) << "the fixture turns menu shadows off";
    // A row is itself a button, but on the popup's own menu bar, so its state names that bar and
    // not the toolbar.
    const CKTLookButtonState row = popup->GetMenuBar()->GetButton(0)->LookState(FALSE);
    EXPECT_EQ(row.kind, CKTLookButtonState::kMenuItem);
    EXPECT_EQ(row.bar, popup->GetMenuBar());
    menuButton->CloseDropDown();
    PumpUntilIdle();
    tools.DestroyWindow();
}
