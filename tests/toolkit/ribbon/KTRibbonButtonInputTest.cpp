// A button's answers to the pointer and to key tips: the menu part asks for
// the menu, a click on the command part sends the command at once, key tips
// and the default action post it.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <vector>

#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonMessages.h"

namespace {

using ribbon_fixture::RibbonHost;

// Sent and posted commands are recorded in host.frame->commands under this id, so the expected
// lists below are built from it.
constexpr UINT kSplitId = 5000;

// A split button (a command and a menu) laid out on the bar.
std::unique_ptr<CKTRibbonButton> SplitButton(RibbonHost& host, UINT id)
{
    auto button = std::make_unique<CKTRibbonButton>(id, "Split", 0, -1);
    // The sub-item is what gives this button a menu; together with a real command id it makes a
    // split button with two parts to hit.
    button->AddSubItem(new CKTRibbonButton(5001, "Item"));
    button->SetParentWnd(&host.bar);
    button->SetCompactMode(TRUE);
    button->SetRect(CRect(10, 10, 80, 32));
    CClientDC dc(&host.bar);
    // Parent, compact mode and rectangle are all set before this call, because the tests go on to
    // read the menu and command rectangles of the finished layout.
    button->UpdateAfterLayout(&dc);
    return button;
}

int MenuRequests(const ribbon_fixture::CommandFrame& frame)
{
    // Counts over the whole life of the frame, since nothing here clears the record. A test that
    // looks twice has to expect the running total.
    int count = 0;
    for (const auto& message : frame.registered)
        if (message.message == VIVI_ON_BEFORE_SHOW_RIBBON_ITEM_MENU()) ++count;
    return count;
}

TEST(KTRibbonButtonInput, TheSplitButtonsPartsAnswerPressesClicksAndDoubleClicks)
{
    enum Action { kPress, kClick, kDoubleClick };
    enum Part { kCommandPart, kMenuPart };
    const struct {
        const char* name;
        // UINT(-1) stands for a button without a command. In that row even a press on the command
        // part asks for the menu.
        UINT id;
        BOOL disabled;
        Action action;
        Part part;
        // An exact count, not a flag, so a second request for the same press would fail the row as
        // well.
        int menuRequests;
        // When true, the expected list is exactly one kSplitId and not the row's own id, so a row
        // with another id can only use false.
        bool commandSent;
    } cases[] = {
        {"press on the menu part", kSplitId, FALSE, kPress, kMenuPart, 1, false},
        {"press on the command part", kSplitId, FALSE, kPress, kCommandPart, 0, false},
        {"click on the command part", kSplitId, FALSE, kClick, kCommandPart, 0, true},
        {"click on the menu part", kSplitId, FALSE, kClick, kMenuPart, 0, false},
        {"no command: a press anywhere opens", UINT(-1), FALSE, kPress, kCommandPart, 1, false},
        {"disabled: no menu", kSplitId, TRUE, kPress, kMenuPart, 0, false},
        {"disabled: no click", kSplitId, TRUE, kClick, kCommandPart, 0, false},
        {"double click on the command part", kSplitId, FALSE, kDoubleClick, kCommandPart, 0, true},
        {"double click on the menu part", kSplitId, FALSE, kDoubleClick, kMenuPart, 0, false},
    };
    for (const auto& c : cases) {
        // A fresh host for each row starts both records empty. It is declared before the button,
        // so it is destroyed after it and the parent window outlives the button that points to it.
        RibbonHost host;
        auto button = SplitButton(host, c.id);
        // With an empty menu rectangle its centre would not be a point on the menu part and the
        // rows would prove nothing. A failure here ends the whole test, not just the row.
        ASSERT_FALSE(button->GetMenuRect().IsRectEmpty()) << c.name;
        button->m_bIsDisabled = c.disabled;
        const CPoint point =
            c.part == kMenuPart ? button->GetMenuRect().CenterPoint() : button->GetCommandRect().CenterPoint();
        // No mouse move comes before the action, so the highlight a real pointer would have left
        // is set by hand.
        button->m_bIsHighlighted = TRUE;
        switch (c.action) {
        case kPress:
            button->OnLButtonDown(point);
            break;
        case kClick:
            // The pressed state is set directly instead of through OnLButtonDown, which on the
            // menu part would itself add a request. That is how the menu part row can show that
            // the release alone asks for nothing.
            button->m_bIsPressed = TRUE;
            button->OnLButtonUp(point);
            break;
        case kDoubleClick:
            button->OnDoubleClick(point);
            break;
        }
        // A click sends at once: nothing waits in the queue.
        EXPECT_EQ(MenuRequests(*host.frame), c.menuRequests) << c.name;
        EXPECT_EQ(host.frame->commands, c.commandSent ? std::vector<UINT>({kSplitId}) : std::vector<UINT>())
            << c.name;
    }
}

TEST(KTRibbonButtonInput, KeyTipsAndTheDefaultActionPostTheCommand)
{
    RibbonHost host;
    // No sub-items here, so the button is a plain command and needs no layout of parts before it
    // is used.
    CKTRibbonButton button(kSplitId, "Plain", 0, -1);
    button.SetParentWnd(&host.bar);
    button.SetRect(CRect(10, 10, 60, 32));
    // TRUE means the key tip was taken, not that the command has run: the list is still empty on
    // the next line and fills once Pump has delivered the posted message.
    EXPECT_TRUE(button.OnKeyTip(FALSE));
    EXPECT_TRUE(host.frame->commands.empty());
    RibbonHost::Pump();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>({kSplitId}));
    EXPECT_TRUE(button.DoDefaultAction());
    // Still one command, the one from the key tip. The default action has returned TRUE but its
    // message is waiting for the next Pump.
    EXPECT_EQ(host.frame->commands.size(), 1u);
    RibbonHost::Pump();
    EXPECT_EQ(host.frame->commands.size(), 2u);
    button.m_bIsDisabled = TRUE;
    EXPECT_FALSE(button.OnKeyTip(FALSE));
    // Pumping even after a refusal matters: without it a command posted by mistake would sit in
    // the queue and the count of 2 would hold anyway.
    RibbonHost::Pump();
    EXPECT_EQ(host.frame->commands.size(), 2u);
}

TEST(KTRibbonButtonInput, TheMenuKeyTipAsksForTheMenu)
{
    RibbonHost host;
    auto button = SplitButton(host, kSplitId);
    // The first key belongs to the command and the second to the menu; OnKeyTip(TRUE) below stands
    // for the second.
    button->SetKeys("s", "m");
    // Sub-items are no menu handle: the key tip is not taken as handled.
    EXPECT_FALSE(button->OnKeyTip(TRUE));
    // The request is already recorded before any Pump, unlike the command, which is posted.
    EXPECT_EQ(MenuRequests(*host.frame), 1);
    // Emptying the queue here shows that the menu key tip posted no command alongside its request.
    RibbonHost::Pump();
    EXPECT_TRUE(host.frame->commands.empty());
    // The command key tip of a button with a menu key tip runs the command.
    EXPECT_TRUE(button->OnKeyTip(FALSE));
    RibbonHost::Pump();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>({kSplitId}));
}

TEST(KTRibbonButtonInput, PointerMovesLightThePartUnderIt)
{
    RibbonHost host;
    auto button = SplitButton(host, kSplitId);
    button->m_bIsHighlighted = TRUE;
    button->OnMouseMove(button->GetMenuRect().CenterPoint());
    EXPECT_TRUE(button->IsMenuPartHighlighted());
    EXPECT_FALSE(button->IsCommandPartHighlighted());
    // This move starts from the state the first one left, so it has to clear the menu part as well
    // as light the command part.
    button->OnMouseMove(button->GetCommandRect().CenterPoint());
    EXPECT_FALSE(button->IsMenuPartHighlighted());
    EXPECT_TRUE(button->IsCommandPartHighlighted());
}

}  // namespace

namespace {

TEST(KTRibbonButtonInput, AKeyTipOnACollapsedPanelRunsTheCommandOrOpensThePanelForTheMenu)
{
    RibbonHost host;
    CKTRibbonCategory* category = host.bar.AddCategory("&Home", 0, 0);
    CKTRibbonPanel* panel = category->AddPanel("Panel", nullptr);
    auto* plain = new CKTRibbonButton(kSplitId, "Plain", 0, -1);
    auto* withMenu = new CKTRibbonButton(5002, "Menu", 0, -1);
    withMenu->AddSubItem(new CKTRibbonButton(5003, "Item"));
    panel->Add(plain);
    // Order counts: withMenu is element 1 of the panel, and its copy is looked up at the same
    // index in the popup further down.
    panel->Add(withMenu);
    // Not collapsed and without room: nothing to do.
    EXPECT_FALSE(plain->OnKeyTip(FALSE));
    // The panel gets its rectangle before it is collapsed. The buttons themselves are given none,
    // so their key tips have to work through the panel.
    panel->SetRect(CRect(0, 0, 80, 90));
    CClientDC dc(&host.bar);
    panel->Collapse(&dc);
    ASSERT_TRUE(panel->IsCollapsed());
    EXPECT_TRUE(plain->OnKeyTip(FALSE));
    RibbonHost::Pump();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>({kSplitId}));
    // A button with a menu opens the panel as a popup, where its copy asks for the menu.
    EXPECT_EQ(MenuRequests(*host.frame), 0);
    // The result is not checked; what matters is the popup and the request that follow.
    withMenu->OnKeyTip(FALSE);
    // The popup belongs to the panel's default button, which stands in for the collapsed panel,
    // and not to withMenu.
    auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(panel->GetDefaultButton()->GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->GetSafeHwnd(), nullptr);
    CKTRibbonPanel* copies = popup->GetPanelMenuBar().GetPanel();
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(copies->GetElementCount(), 2);
    // The popup shows copies, and GetOriginal ties each back to the button in the panel. This
    // proves that the second copy is the one made from withMenu.
    EXPECT_EQ(copies->GetElement(1)->GetOriginal(), withMenu);
    // The count was 0 just before the key tip, so this one request came from opening the panel.
    EXPECT_EQ(MenuRequests(*host.frame), 1);
    RibbonHost::Pump();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>({kSplitId}));
    // A hidden button whose host is a popup closes it after its command.
    const HWND popupWindow = popup->GetSafeHwnd();
    // Points the hidden button at the popup's bar, so that its command finds a popup to close. The
    // window handle was saved first because the popup object must not be used once it has closed.
    plain->SetParentMenuBar(&popup->GetPanelMenuBar());
    EXPECT_TRUE(plain->OnKeyTip(FALSE));
    RibbonHost::Pump();
    // The button lives on in its panel after the popup has gone, so the pointer to the popup's bar
    // is cleared before it can dangle.
    plain->SetParentMenuBar(nullptr);
    EXPECT_EQ(host.frame->commands, std::vector<UINT>({kSplitId, kSplitId}));
    EXPECT_FALSE(::IsWindow(popupWindow));
}

// A button whose sub-items never show as plain menu items.
class NoMenuLookButton : public CKTRibbonButton {
public:
    using CKTRibbonButton::CKTRibbonButton;
    BOOL AllowsMenuLook() const override { return FALSE; }
};

TEST(KTRibbonButtonInput, SubItemsShowAsPlainMenuItemsOnlyWhenTheButtonAllowsIt)
{
    RibbonHost host;
    for (BOOL allows : {TRUE, FALSE}) {
        std::unique_ptr<CKTRibbonButton> button;
        // The choice is a virtual method and not a setting, so each case needs an object of its
        // own class; the rest of the loop treats both alike.
        if (allows)
            button = std::make_unique<CKTRibbonButton>(0, "Menu");
        else
            button = std::make_unique<NoMenuLookButton>(0, "Menu");
        button->AddSubItem(new CKTRibbonButton(5010, "First"));
        button->AddSubItem(new CKTRibbonButton(5011, "Second"));
        button->SetParentWnd(&host.bar);
        button->SetRect(CRect(10, 10, 80, 32));
        ASSERT_EQ(button->ShowPopupMenu(), 1) << allows;
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(button->GetPopupMenu());
        ASSERT_NE(popup, nullptr) << allows;
        // The image column marks the plain menu look, so it has to follow what AllowsMenuLook
        // returned.
        EXPECT_EQ(popup->GetPanelMenuBar().m_bMenuImageColumn, allows);
        // Closed and pumped inside the loop, while the button and its host still exist, so that
        // messages left over from the closing do not reach a destroyed button.
        button->ClosePopupMenu();
        RibbonHost::Pump();
    }
}

}  // namespace
